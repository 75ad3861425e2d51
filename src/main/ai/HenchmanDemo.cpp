// Small named behaviours for level placements: a henchman showing its animations, and the rafter rat.
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"

#include <vector>

namespace game {

using kesh::FrameResult;

namespace {

// Plays each step's animation its number of times, round and round.
class HenchmenCycleAnimsMission : public AIMission {
public:
    struct Step {
        int anim;
        int repeats;
    };

    explicit HenchmenCycleAnimsMission(std::vector<Step> steps) : steps(std::move(steps)) {}

    FrameResult update() override {
        if (!dispatch->animFinished())
            return FrameResult::Yield;
        const Step& step = steps[pos];
        dispatch->setAnim(step.anim, kPlayOnce);
        if (++count == step.repeats) {
            count = 0;
            pos = (pos + 1) % static_cast<int>(steps.size());
        }
        // Without a body or the animation, it would count as finished at once and spin in this tick.
        if (dispatch->animFinished())
            return FrameResult::Yield;
        waitForAnimDoneMission(dispatch);
        return FrameResult::RunAgain;
    }

private:
    std::vector<Step> steps;
    int pos = 0;
    int count = 0;
};

// Sends the player to a teleport for as long as it touches the character.
class WarpPlayerToSpotOnTouchMission : public AIMission {
public:
    explicit WarpPlayerToSpotOnTouchMission(const char* teleport) : teleport(teleport) {}

    FrameResult update() override {
        vorn::Thing* player = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
        if (player && critter()->getBooBounds().overlaps(player->getBooBounds()))
            vorn::g_sim->triggerNamedTeleport(teleport);
        return FrameResult::Yield;
    }

private:
    const char* teleport;
};

void HenchmanDemoMission(AIDispatch* dispatch, const char*) {
    using namespace critteranim;
    dispatch->push(new HenchmenCycleAnimsMission({{Idle, 4}, {Walk, 4}, {Attack, 4}, {Ouch, 4}}));
}

void RafterRatMission(AIDispatch* dispatch, const char* args) {
    vorn::AIPath* path = args ? vorn::AIPath::find(args) : nullptr;
    if (!path)
        return;
    simpleFollowMission(dispatch, path, 0.001f, false, false);
    dispatch->spawn(new WarpPlayerToSpotOnTouchMission("pimwarp_player"));
}

MissionRegistration demoName("henchman_demo", HenchmanDemoMission);
MissionRegistration rafterRatName("rafter_rat", RafterRatMission);

}  // namespace

}  // namespace game
