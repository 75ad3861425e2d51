// Cannons: critters that fire cannonballs, which the player can hit back, at a named locator, once or at intervals.
#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/script/ScriptBindings.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace game {

using kesh::FrameResult;

namespace {

constexpr std::size_t kMaxTargetName = 49;
constexpr std::size_t kMaxCannonArgs = 119;
constexpr char kFireMarker[] = "m_attack";
constexpr char kBarrelMarker[] = "m_gun";
constexpr float kDegrees = 0.017453292f;

std::string targetNameOf(std::string_view text) {
    return std::string(text.substr(0, kMaxTargetName));
}

/// One shot: the attack animation up to its firing marker, then a cannonball at the target and a muzzle flash.
class CannonAttackMission : public AIMission {
public:
    explicit CannonAttackMission(std::string targetName) : targetName(std::move(targetName)) {}

    FrameResult update() override {
        if (step == 0) {
            dispatch->setAnim(critteranim::Attack, kPlayOnce);
            waitForMarkerMission(dispatch, kFireMarker);
            step = 1;
            return FrameResult::RunAgain;
        }
        fire();
        return FrameResult::Pop;
    }

    /// The muzzle flash at the barrel, on the world's game scheduler.
    void doMuzzleEffect() {
        Critter& cannon = *critter();
        const char* muzzle = cannon.getSpecies().configTable.getString("fxMuzzle", "characters/cannon/fx/fx_muzzle");
        new AttachedEffect(muzzle, {}, &cannon, kBarrelMarker, vorn::g_sim->gameScheduler, true);
    }

private:
    // A locator or projectile kind that is missing ends the shot without firing.
    void fire() {
        Critter& cannon = *critter();
        const vorn::ConfigTable& table = cannon.getSpecies().configTable;
        vorn::LocatorNode* target = findLocatorNode(vorn::g_sim->levelGraph, targetName.c_str());
        ProjectileData* kind = ProjectileData::find(table.getString("fxCannonball", "inventions/inhaler/fx_apple"));
        if (!target || !kind)
            return;
        const kesh::Vec3f start = cannon.getLocalTransform(kBarrelMarker).translation();
        const float angle = kind->config.getFloat("launchAngle", 22.5f) * kDegrees;
        const float gravity = kind->config.getFloat("gravity", 5.0f);
        const kesh::Vec3f velocity = Projectile::calcImpulse(start, target->getWorldPosition(), angle, -gravity);
        auto* ball = new WhackableProjectile(start, cannon.getCellId(), velocity, {0, 0, -gravity}, &cannon);
        ball->initWithEffectHandle(nullptr, kind, vorn::EffectFlag::StopOnRelease, 0);
        doMuzzleEffect();
    }

    int step = 0;
    std::string targetName;
};

/// Fires at the target, waits `interval` seconds, and again.
class AICannonMission : public AIMission {
public:
    AICannonMission(float interval, std::string targetName) : interval(interval), targetName(std::move(targetName)) {}

    FrameResult update() override {
        dispatch->push(new CannonAttackMission(targetName));
        waitTimeMission(dispatch, interval);
        return FrameResult::Yield;
    }

private:
    float interval;  ///< seconds
    std::string targetName;
};

// "interval target": an argument without the blank makes no cannon.
void aiCannonMission(AIDispatch* dispatch, const char* args) {
    std::string_view text = args ? args : "";
    text = text.substr(0, kMaxCannonArgs);
    std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos || !dispatch->getCritter())
        return;
    const std::string interval(text.substr(0, blank));
    dispatch->push(
        new AICannonMission(static_cast<float>(std::atoi(interval.c_str())), targetNameOf(text.substr(blank + 1))));
}

void cannonAttackMission(AIDispatch* dispatch, const char* args) {
    if (dispatch->getCritter())
        dispatch->push(new CannonAttackMission(targetNameOf(args ? args : "")));
}

MissionRegistration cannonName("cannon", aiCannonMission);
MissionRegistration cannonAttackName("cannon_attack", cannonAttackMission);

}  // namespace

}  // namespace game
