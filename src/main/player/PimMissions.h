// Pim's small missions: held out of the world while she is carried, put down beside her carrier, walking to a
// locator once put down, and the two that level scripts start by name for her jet pack and her bite.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

namespace game {

/// Keeps the walking Pim invisible, out of critter queries and out of collisions while her carried form rides;
/// she comes back when it ends. It never ends by itself.
class PimMission : public AIMission {
public:
    PimMission(Critter* pim, Critter* other);
    ~PimMission() override;

    kesh::FrameResult update() override { return kesh::FrameResult::Yield; }

private:
    kesh::WeakPtr<Critter> pim;
    kesh::WeakPtr<Critter> other;
};

/// Holds the dispatch of a Pim who has just been put down. She becomes invisible again when it ends.
class PimDeployMission : public AIMission {
public:
    PimDeployMission(Critter* pim, Critter* carrier) : pim(pim), carrier(carrier) {}
    ~PimDeployMission() override;

    kesh::FrameResult update() override { return kesh::FrameResult::Yield; }

private:
    kesh::WeakPtr<Critter> pim;
    kesh::WeakPtr<Critter> carrier;
};

/// Shows or hides the jet pack's tank once, and pops.
class PimSetupJetPackMission : public AIMission {
public:
    kesh::FrameResult update() override;
};

/// Waits for a fresh press of the attack button and bites; a second press before the bites end keeps it for good.
class PimWaitForBiteMission : public AIMission {
public:
    kesh::FrameResult update() override;

    int getPressCount() const { return pressCount; }

private:
    int pressCount = 0;
};

/// A Pim who has been put down walks to a point and stays there; its owner removes it.
class PlayerMissionDeployPim : public AIMission {
public:
    explicit PlayerMissionDeployPim(const kesh::Vec3f& target) : target(target) {}

    kesh::FrameResult update() override;

private:
    kesh::Vec3f target;
};

/// Spawns the carried Pim's holder on the dispatch of the walking Pim.
void pimMission(AIDispatch* dispatch, Critter* other);
/// "pim_deploy": Pim appears at her carrier's place, at her own anchor height, facing the carrier's way.
void pimDeployMission(AIDispatch* dispatch, const char* args);
/// "setup_pim_jetpack"
void pimSetupJetPackMission(AIDispatch* dispatch, const char* args);
/// "waitForBite"
void pimWaitForBiteMission(AIDispatch* dispatch, const char* args);
/// Pushes the walk to the named locator, or to the origin when the level has no node of that name.
void makePlayerMissionDeployPim(AIDispatch* dispatch, const char* locator);

}  // namespace game
