/*
 * Starts and ends a climb on a ladder. The starting function snaps the child to the ladder and
 * pushes the climb mode, whose update yields until a transition pops it into a fall.
 */
#include "main/player/LadderClimbMode.h"

#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Platform.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/player/FallMode.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"
#include "main/player/Targeter.h"

namespace game {

namespace {

/// Where the child hangs, in the ladder's frame.
constexpr kesh::Vec3f kHangPoint{0, 0.3f, 0};

}  // namespace

kesh::FrameResult BaseClimbMode::update() {
    if (const std::optional<kesh::FrameResult> result = handleTransitions())
        return *result;
    return kesh::FrameResult::Yield;
}

std::optional<kesh::FrameResult> BaseClimbMode::handleTransitions() {
    if (suspended || takePress(BUTTON_JUMP)) {
        fallMode(playerDispatch(), true);
        return kesh::FrameResult::Pop;
    }
    return std::nullopt;
}

void ladderClimbMode(PlayerDispatch* dispatch) {
    Critter* child = dispatch ? dispatch->getCritter() : nullptr;
    Targeter* targeter = Targeter::getGlobalTargeter();
    vorn::Platform* ladder = targeter ? targeter->getActionTargetAsPlatform() : nullptr;
    // Without a child or a platform as target nothing has been changed yet, so the call has no
    // effect.
    if (!child || !ladder)
        return;
    kesh::Vec3f hang = ladder->localToWorld(kHangPoint);
    // The hang point supplies the place in front of the ladder, but the child keeps its own
    // height. The facing is then taken from this point towards the ladder.
    hang.z = child->getPosition().z;
    const kesh::Vec3f toLadder = ladder->getPos() - hang;
    child->move(0, hang, vorn::coords::orient(vorn::coords::heading(toLadder), 0, 0));
    dispatch->push(new LadderClimbMode);
    dispatch->setAnim("climb_mount_1", kPlayOnce);
    playerAnimDeltaMode(dispatch);
}

}  // namespace game
