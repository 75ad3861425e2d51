/*
 * Runs the pushing of a block as a state machine: the child walks to the middle of the nearest
 * face, takes hold, and moves the block in strokes of a set length, straight away from her. Setup
 * fixes the axis, the standing point and the stroke length that the later states rely on. Between
 * strokes decide() reads the button and the stick and chooses to push on, hold or finish. After
 * each tested step the ground below is probed, and a block past a ledge slides on and drops
 * without her. Followers are held back meanwhile, and the camera stays locked on the block.
 */
#include "main/player/PlayerMissionPush.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MovementMissions.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/items/Inventory.h"
#include "main/objects/WendleNodes.h"
#include "main/objects/WendlePlatform.h"
#include "main/objects/WendlePlatformNode.h"
#include "main/player/ActionTester.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Marks a probe that found no floor. It is compared for equality and also takes part in the height
// differences, so it must lie far below any real floor.
constexpr float kNoHeight = -99.0f;
// Squared: the child may end her walk up to about 0.32 units from the standing point.
constexpr float kArrivalDistanceSquared = 0.1f;
constexpr float kArrivalRadius = 0.05f;
// Squared: the stick must be tilted by more than half.
constexpr float kStickPushSquared = 0.25f;
// A cosine: the stick may point up to about 37 degrees away from straight into the block.
constexpr float kStickIntoBlock = -0.8f;
constexpr float kLevelTolerance = 0.1f;
constexpr float kLedgeStep = 0.05f;
constexpr float kProbeAbove = 0.32f;
constexpr float kProbeBelow = 0.05f;
constexpr float kTipSpeed = 1.5f;  ///< units per second while the block slides over the ledge
constexpr float kDropProbeAbove = 2.0f;
constexpr float kDropProbeLength = 10.0f;
constexpr float kRestingSkin = 0.01f;  ///< of the block's bottom left out of the collision test

constexpr const char* kJetPusher = "pim_extinguisher";

struct Options {
    kesh::DebugOption snapToGround{"snap pushables to ground", 1, 0, 1};
    kesh::DebugOption ignoreCollisions{"ignore pushable collisions", 0, 0, 1};
    kesh::DebugOption debugMission{"debug push mission", 0, 0, 1};
    kesh::DebugOption drawMarker{"Push: draw marker", 0, 0, 1};
    kesh::DebugOption drawBox{"render/pushable debug", 0, 0, 1};
    vorn::GameStateVar ignoreController;
    vorn::GameStateVar jumper;

    Options() {
        ignoreController.init("ignoreController", 0);
        jumper.init("jumper", 0);
    }
};

/// Made on first use and never destroyed, so that no exit-time destructor reaches the options or the shared values.
Options& options() {
    static Options* values = new Options;
    return *values;
}

/// Species keys of the push, with their defaults.
struct PushTuning {
    // Reads the species table each time one is made. The speed and the jet's repeat are thus
    // looked up during the push, while setup() keeps the stroke length for the whole of it.
    explicit PushTuning(const Species& species)
        : offset(species.configTable.getFloat("pushOffset", 0.0f)),
          maxDistance(species.configTable.getFloat("pushMaxDist", 0.5f)),
          speedScale(species.configTable.getFloat("pushSpeedScale", 0.5f)),
          jetRepeat(species.configTable.getFloat("jetPackFxRepeat", 0.5f)) {}

    float offset;
    float maxDistance;
    float speedScale;
    float jetRepeat;
};

// Null without a sim, with another kind of camera stack, or when the default camera is of another
// kind; callers must test for it.
PlayerCamera* playerCamera() {
    const auto* stack = vorn::g_sim ? dynamic_cast<const WendleCamStack*>(vorn::g_sim->cameraStack) : nullptr;
    return stack ? dynamic_cast<PlayerCamera*>(stack->getDefaultCamera()) : nullptr;
}

float groundDistanceSquared(const kesh::Vec3f& a, const kesh::Vec3f& b) {
    return (a.xy() - b.xy()).lengthSquared();
}

}  // namespace

// A null platform or a missing parent node leaves the node pointers null, and the first update
// ends the push. The options are made here, so the script variables are set up before update()
// reads them.
PlayerMissionPush::PlayerMissionPush(WendlePlatform* pushed, vorn::MessageHandler* listenerA,
                                     vorn::MessageHandler* listenerB)
    : platform(pushed), listeners{listenerA, listenerB} {
    ownerNode = pushed ? dynamic_cast<WendlePlatformNode*>(pushed->owner()) : nullptr;
    transformNode = ownerNode ? dynamic_cast<WendleTransformNode*>(ownerNode->getParent()) : nullptr;
    options();
}

// Ends the lock on whatever way the push came to its end, such as a walk that fell short or a
// block that has landed; decide() only ends it earlier.
PlayerMissionPush::~PlayerMissionPush() {
    if (PlayerCamera* camera = playerCamera())
        camera->endLockOn();
    jetEffect.uninit();
}

// Both slots are replaced together, null included, since the old pointers may belong to controls
// that are gone.
void PlayerMissionPush::onMessage(const vorn::Message& message) {
    if (const auto* missions = message.as<FollowerMissionsMessage>()) {
        listeners[0] = missions->missions[0];
        listeners[1] = missions->missions[1];
    }
}

void PlayerMissionPush::drawDebug() const {
    Options& values = options();
    if (values.drawBox.get() != 0)
        gorel::queueDebugBox(platform->getBooBounds(), kesh::Color4f::YELLOW, kesh::Mat4f::identity);
    if (values.drawMarker.get() != 0)
        gorel::queueDebugPoint(standPoint, kesh::Color4f::GREEN);
    if (values.debugMission.get() != 0) {
        const kesh::Vec3f centre = platform->getBooBounds().center();
        gorel::queueDebugLine(centre, centre - pushNormal, kesh::Color4f::RED);
    }
}

kesh::FrameResult PlayerMissionPush::update() {
    // NastyHackMission grants this flag in its own update, so it is cleared every tick, not just
    // once at the start.
    if (SquadController* party = SquadController::getController())
        party->stateFlags &= ~SquadController::kMaySwitch;
    if (options().ignoreController.get() != 0) {
        setBeingPushed(0);
        return kesh::FrameResult::Pop;
    }
    // Without the child, the block or the node that moves it there is nothing to push.
    if (!critter() || !platform || !transformNode) {
        // Before Setup has run nobody was told to hold, so there is nobody to release.
        if (state != Setup)
            tellListeners(vorn::MessageType::ResumeFollowing);
        setBeingPushed(0);
        return kesh::FrameResult::Pop;
    }
    // Drawn only after the test above, as it reads the platform.
    drawDebug();
    switch (state) {
    case Setup: return setup();
    case Arrival: return arrive();
    // The first stroke waits until the grip animation has played out.
    case Starting:
        if (!dispatch->animFinished())
            return kesh::FrameResult::Yield;
        state = Deciding;
        return kesh::FrameResult::RunAgain;
    case Pushing: return onUpdatePush();
    case Holding: return hold();
    case Deciding: return decide();
    case Finishing:
        if (!dispatch->animFinished())
            return kesh::FrameResult::Yield;
        setBeingPushed(0);
        return kesh::FrameResult::Pop;
    // She lets go here and the followers are released, while the mission lives on to bring the
    // block down.
    case BeginTipping:
        dispatch->setAnim(critteranim::PushFinish, kPlayOnce);
        setBeingPushed(0);
        tellListeners(vorn::MessageType::ResumeFollowing);
        state = Tipping;
        return kesh::FrameResult::Yield;
    case Tipping: return onUpdatePushOff();
    default: return kesh::FrameResult::Yield;
    }
}

// Relies on update() having checked the child, the platform and its transform node.
kesh::FrameResult PlayerMissionPush::setup() {
    Critter& child = *critter();
    inputAttr = ownerNode->lookupCustomNumericAttr("wendleBeingPushed");
    groundResult = Ground::None;

    const kesh::BoundingBox bounds = platform->getBooBounds();
    const kesh::Vec3f centre = bounds.center();
    const kesh::Vec3f size = bounds.max - bounds.min;
    const kesh::Vec3f rel = child.getPosition() - centre;
    // The middle of the X face on the child's side, relative to the block's centre. For a block 2
    // by 2 with the child at (1.5, 0.4), this is (1, 0) at a squared distance of 0.41, against
    // 2.61 for the Y face, so X wins.
    const kesh::Vec3f xFace{std::copysign(size.x / 2, rel.x), 0, 0};
    const kesh::Vec3f yFace{0, std::copysign(size.y / 2, rel.y), 0};
    // On the diagonal the Y face wins.
    const bool nearerX = groundDistanceSquared(rel, xFace) < groundDistanceSquared(rel, yFace);
    axis = nearerX ? kesh::Vec3f::unitX : kesh::Vec3f::unitY;
    const float along = nearerX ? rel.x : rel.y;
    // Points from the block to the child; the block moves the opposite way, along -pushNormal.
    pushNormal = along > 0 ? axis : -axis;

    const PushTuning tuning(child.getSpecies());
    // Measured with `axis`, not `pushNormal`, so that the half size stays positive on either side.
    // A size of 2, a radius of 0.4 and no offset put her 1.4 from the centre, opposite the middle
    // of the face.
    const float distance = kesh::dot(size, axis) / 2 + child.getCollisionRadius() + tuning.offset;
    standPoint = centre + pushNormal * distance;
    // Her own height is kept, as the block's centre lies at some other one.
    standPoint.z = child.getPosition().z;
    pushMaxDistance = tuning.maxDistance;
    pushedDistance = 0;

    tellListeners(vorn::MessageType::HoldFollowing);
    const SpeciesSettings& species = child.getSpecies();
    // Turned from the standing point towards the centre, so she ends up facing the block.
    const float facing = vorn::coords::heading(centre - standPoint);
    walkToPointAndOrientMission(dispatch, standPoint, species.walkSpeed, species.walkAnimSpeed, kArrivalRadius, facing,
                                {.stopIfStuck = true, .ignoreCritters = true, .orientAtEnd = true});
    startAnimMission(dispatch, critteranim::Walk, {.loop = true, .wait = false});
    if (PlayerCamera* camera = playerCamera())
        camera->lockOnThing(platform.get());
    state = Arrival;
    return kesh::FrameResult::RunAgain;
}

kesh::FrameResult PlayerMissionPush::arrive() {
    Critter& child = *critter();
    // The walk stops if she gets stuck, so it may end short. A completed one ends within 0.05
    // units, well inside this limit; otherwise the push is called off and the followers go on.
    if (groundDistanceSquared(child.getPosition(), standPoint) >= kArrivalDistanceSquared) {
        tellListeners(vorn::MessageType::ResumeFollowing);
        setBeingPushed(0);
        return kesh::FrameResult::Pop;
    }
    // Removes what the walk left over, so that every push starts at the same distance from the
    // face.
    child.moveCellPosition(standPoint);
    dispatch->setAnim(critteranim::PushStart, kPlayOnce);
    state = Starting;
    return kesh::FrameResult::RunAgain;
}

kesh::FrameResult PlayerMissionPush::hold() {
    if (options().ignoreController.get() == 0 && pushStickTest()) {
        state = Pushing;
        return kesh::FrameResult::Yield;
    }
    // The reset animation that decide() began plays out first; then she idles against the block
    // and it no longer counts as pushed.
    if (dispatch->animFinished()) {
        dispatch->setAnim(critteranim::PushIdle, kPlayLoop);
        setBeingPushed(0);
    }
    return decide();
}

// Serves both Deciding and Holding. Letting go of the button, or a block that no longer passes the
// pushable test, ends the push before the stick is looked at.
kesh::FrameResult PlayerMissionPush::decide() {
    if (!actionHeld() || !PushableFunctionTest(platform.get())) {
        dispatch->setAnim(critteranim::PushFinish, kPlayOnce);
        setBeingPushed(0);
        tellListeners(vorn::MessageType::ResumeFollowing);
        if (PlayerCamera* camera = playerCamera())
            camera->endLockOn();
        state = Finishing;
        return kesh::FrameResult::Yield;
    }
    if (options().ignoreController.get() == 0 && pushStickTest()) {
        state = Pushing;
        return kesh::FrameResult::Yield;
    }
    // Without this return the reset animation would start over on each tick of holding.
    if (state == Holding)
        return kesh::FrameResult::Yield;
    dispatch->setAnim(critteranim::PushAnimReset, kPlayOnce);
    state = Holding;
    return kesh::FrameResult::RunAgain;
}

// Looks at the button alone and not at its acknowledged mark, which probeAction sets on the very
// press that begins the push.
bool PlayerMissionPush::actionHeld() const {
    return getGameController().buttons[BUTTON_ACTION] > 0;
}

bool PlayerMissionPush::pushStickTest() const {
    const kesh::Vec2f stick = getGameController().mainStick;
    if (stick.lengthSquared() <= kStickPushSquared)
        return false;
    const vorn::Camera* camera = vorn::activeCamera();
    const float cameraHeading = camera ? vorn::coords::heading(camera->getOrient()) : 0.0f;
    // The stick is read relative to the camera; without a camera the heading is 0. At 30 degrees
    // off the push direction the product is -0.87 and passes; at 45 degrees it is -0.71 and fails.
    const kesh::Vec3f direction = vorn::coords::forwardAxis(cameraHeading + vorn::coords::heading(stick), 0);
    return kesh::dot(direction, pushNormal) < kStickIntoBlock;
}

// The jet version needs both the one species and the jumper, from the inventory or from the script
// variable. The same child without it gets the older animation.
void PlayerMissionPush::playPushAnim() {
    Critter& child = *critter();
    if (child.getSpecies().name != kJetPusher) {
        dispatch->setAnim(critteranim::Push, kPlayLoop);
        return;
    }
    const Inventory* inventory = Inventory::getGlobalInventory();
    const bool jumper = (inventory && inventory->getItemQuantity("jumper") > 0) || options().jumper.get() != 0;
    if (!jumper) {
        dispatch->setAnim(critteranim::findOrAdd("old_push"), kPlayLoop);
        return;
    }
    const plim::CellSet cells = plim::CellSet::of(child.getCellId());
    const kesh::Mat4f origin = child.getWorldMatrixNoScale();
    // A change of animation marks the start of a jet push. Strokes that follow on without a hold
    // keep the animation, and so the clock runs on across them.
    if (child.getAnimId() != critteranim::Push) {
        jetClock = nextJetTime = 0;
        dispatch->setAnim(critteranim::Push, kPlayLoop);
        jetEffect.init("characters/pim_extinguisher/fx_extinguisher_launch_sfx", cells, {}, &child, &origin);
    } else {
        jetClock += tickSeconds();
    }
    if (jetClock >= nextJetTime) {
        // The burst runs on by itself once its handle lets go.
        vorn::EffectHandle burst;
        burst.init("characters/pim_extinguisher/fx_extinguisher_launch", cells, {}, &child, &origin);
        // Added to the planned time and not to the clock, so late ticks don't stretch the rhythm.
        // With a repeat of 0.5 the bursts fall due at 0, 0.5 and 1 second.
        nextJetTime += PushTuning(child.getSpecies()).jetRepeat;
    }
}

// Adds the step to the stroke and returns the step to take. A pushedDistance of 0 afterwards tells
// the caller that the stroke is done. With a limit of 0.5, 0.49 covered and a step of 0.02, the
// excess is 0.01 and the last step becomes 0.03.
kesh::Vec3f PlayerMissionPush::clampStroke(kesh::Vec3f step, float limit) {
    const float length = step.length();
    pushedDistance += length;
    if (pushedDistance < limit)
        return step;
    // The stroke's last step grows by what it overshot; block puzzles are laid out for that distance.
    const float excess = pushedDistance - limit;
    pushedDistance = 0;
    return length > 0 ? step * ((length + excess) / length) : step;
}

// Neither the button nor the stick is read here, so a stroke once begun runs to its end unless
// something blocks it or the ground gives way.
kesh::FrameResult PlayerMissionPush::onUpdatePush() {
    Critter& child = *critter();
    const PushTuning tuning(child.getSpecies());
    playPushAnim();
    setBeingPushed(1);
    const kesh::Vec3f step = -pushNormal * (child.getSpecies().walkSpeed * tuning.speedScale * kStrokeTick);
    const kesh::Vec3f stroke = clampStroke(step, pushMaxDistance);
    if (pushedDistance == 0) {
        // The end of the stroke: its last step is neither tested nor checked for ground.
        moveBy(stroke, false);
        state = Deciding;
        return kesh::FrameResult::Yield;
    }
    // Tests the plain step, which equals the clamped one until the stroke ends. A blocked stroke
    // is dropped, not resumed: the next one starts from 0.
    if (blocked(step, false)) {
        dispatch->setAnimRate(0);
        state = Deciding;
        pushedDistance = 0;
        setBeingPushed(0);
    } else {
        moveBy(step, false);
    }
    // Comes after the blocked branch, so a ledge overrides the Deciding set there.
    if (options().snapToGround.get() != 0 && checkForGround()) {
        state = BeginTipping;
        pushedDistance = 0;
    }
    return kesh::FrameResult::Yield;
}

kesh::FrameResult PlayerMissionPush::onUpdatePushOff() {
    setBeingPushed(1);
    if (options().snapToGround.get() == 0)
        return kesh::FrameResult::Yield;
    // The return value is not needed, as the block is already going over; the switch reads
    // groundResult instead.
    checkForGround();
    switch (groundResult) {
    case Ground::Tipping: {
        // Half a stroke at most is counted here, and reaching it only restarts the count. What
        // ends the slide is a change in the ground or an obstacle.
        const kesh::Vec3f step = clampStroke(-pushNormal * (kTipSpeed * kStrokeTick), pushMaxDistance / 2);
        if (blocked(step, true)) {
            dispatch->setAnimRate(0);
            pushedDistance = 0;
            state = Deciding;
            return kesh::FrameResult::Yield;
        }
        moveBy(step, true);
        break;
    }
    case Ground::None:
    case Ground::Unsupported: {
        const kesh::BoundingBox bounds = platform->getBooBounds();
        const kesh::Vec3f centre = bounds.center();
        // The probe starts 2 units above the centre and reaches 8 below it. If it finds nothing,
        // the block stays where it is for this tick and is probed again on the next.
        const kesh::Vec3f from = centre + kesh::Vec3f{0, 0, kDropProbeAbove};
        vorn::SimCollisionResult hit;
        if (!vorn::g_sim->thingTree->collideSegment(platform.get(), from, from - kesh::Vec3f{0, 0, kDropProbeLength},
                                                    plim::collision::kSolid, &hit))
            break;
        const float done = std::clamp(hit.time, 0.0f, 1.0f);
        const kesh::Vec3f gap{hit.point.x - centre.x, hit.point.y - centre.y, hit.point.z - bounds.min.z};
        // Moves only part of the gap, so the block eases down. For a block 2 high with the floor 5
        // below the probe's start, the gap is -2 and `done` is 0.5, so it sinks by 1; the next
        // tick it sinks by 0.6.
        moveBy(gap * (1 - done), true);
        break;
    }
    // The block has landed or stands level. The followers were already released in BeginTipping.
    case Ground::Level:
        pushedDistance = 0;
        setBeingPushed(0);
        return kesh::FrameResult::Pop;
    }
    return kesh::FrameResult::Yield;
}

// While she pushes, only a surface facing against the step counts, so the block can slide along a
// wall beside it. While it tips, `anyContact` makes every hit count.
bool PlayerMissionPush::blocked(const kesh::Vec3f& step, bool anyContact) const {
    if (options().ignoreCollisions.get() != 0)
        return false;
    kesh::BoundingBox moved = platform->getBooBounds();
    moved.min += step;
    moved.max += step;
    // The block rests on its floor, whose faces would otherwise always be met first and hide a wall.
    moved.min.z += kRestingSkin;
    // The block is named only to be left out: it runs into everything solid, whomever that admits.
    vorn::SimCollisionResult hit;
    return vorn::g_sim->thingTree->collideBox(platform.get(), moved, plim::collision::kSolid, &hit) &&
           (anyContact || kesh::dot(hit.normal, step) < 0);
}

// Child and block get the same step, which keeps the distance that setup() chose between them.
// With `blockOnly` she stays behind at the ledge.
void PlayerMissionPush::moveBy(const kesh::Vec3f& step, bool blockOnly) {
    if (!blockOnly) {
        Critter& child = *critter();
        child.move(kStrokeTick, child.getPosition() + step, child.getOrient());
    }
    const plim::TransformValues values = transformNode->getValues();
    transformNode->setTranslate(values.translate + step);
}

float PlayerMissionPush::probeDown(const kesh::Vec3f& from, const kesh::Vec3f& to) const {
    vorn::SimCollisionResult hit;
    if (!vorn::g_sim->thingTree->collideSegment(platform.get(), from, to, plim::collision::kSolid, &hit))
        return kNoHeight;
    return hit.point.z;
}

// Probes two opposite bottom corners and the middle, from 0.32 above the bottom to 0.05 below it.
// It returns true only for a block that should tip; every other finding is left in groundResult.
bool PlayerMissionPush::checkForGround() {
    groundResult = Ground::Unsupported;
    const kesh::BoundingBox bounds = platform->getBooBounds();
    const float bottom = bounds.min.z;
    const auto probe = [&](float x, float y) {
        return probeDown({x, y, bottom + kProbeAbove}, {x, y, bottom - kProbeBelow});
    };
    const float zA = probe(bounds.min.x, bounds.min.y);
    const float zB = probe(bounds.max.x, bounds.max.y);
    // The flags add up over calls: corner A missing in one tick and corner B in a later one still
    // make the block unsupported.
    cornerAUnsupported |= zA == kNoHeight;
    cornerBUnsupported |= zB == kNoHeight;
    const bool cornersLevel = std::fabs(zA - zB) < kLevelTolerance;
    // This must be asked before the flags, which stay set during the fall: a landed block is
    // recognized only here. The test of zA is needed because two missed probes differ by 0 and
    // would pass for level.
    if (zA != kNoHeight && cornersLevel) {
        groundResult = Ground::Level;
    } else if (cornerAUnsupported && cornerBUnsupported) {
        groundResult = Ground::Unsupported;
        return false;
    }
    if (cornersLevel)
        groundResult = Ground::Level;
    const kesh::Vec3f middle = bounds.center();
    // Missed probes work in the test below too. Over an open edge, corner A and the middle both
    // give -99 while corner B gives 0: the first two agree, the third is higher, and the block
    // tips.
    const float zC = probe(middle.x, middle.y);
    // The middle and one corner are level while the other corner stands higher: the middle has passed a ledge.
    if ((std::fabs(zA - zC) < kLevelTolerance && zC + kLedgeStep < zB) ||
        (std::fabs(zB - zC) < kLevelTolerance && zC + kLedgeStep < zA)) {
        groundResult = Ground::Tipping;
        return true;
    }
    return false;
}

// Does nothing for a node that lacks the attribute, so blocks without it can be pushed as well.
void PlayerMissionPush::setBeingPushed(float value) const {
    if (ownerNode && inputAttr != vorn::Node::kNoAttr)
        ownerNode->setInputAttr(inputAttr, value);
}

void PlayerMissionPush::tellListeners(vorn::MessageType type) const {
    const vorn::Message message(type);
    for (vorn::MessageHandler* listener : listeners)
        if (listener)
            listener->onMessage(message);
}

// Null for a null platform or one of another class, and the caller must then push nothing.
PlayerMissionPush* makePlayerMissionPush(vorn::Platform* platform, vorn::MessageHandler* listenerA,
                                         vorn::MessageHandler* listenerB) {
    auto* pushable = dynamic_cast<WendlePlatform*>(platform);
    return pushable ? new PlayerMissionPush(pushable, listenerA, listenerB) : nullptr;
}

}  // namespace game
