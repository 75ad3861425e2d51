/*
 * Runs Pim's ground movement one tick at a time. The update settles the direction she may move in,
 * reads the stick against it and tries the transitions; when none is taken, the idle, walking and
 * biting states run, and then the slide on steep ground. The order matters, because the stick
 * reading needs the allowed direction and the states need the speed and heading it leaves. The
 * slide keeps its own velocity, which is added for the move and handed to the owner when she
 * leaves the ground. The stick and path functions are free functions, so the jet-pack jump steers
 * by the same rules.
 */
#include "main/player/PimGroundControlMode.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/items/Inventory.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/player/PimJetPack.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"

#include <cmath>

namespace game {

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr float kStickDeadZone = 0.2f;
// The test is strictly greater, so the walk starts when the count reaches 6 and a brief tap moves
// nothing.
constexpr int kStickTicksToWalk = 5;
constexpr float kStoppedSpeedSquared = 0.0001f;
constexpr float kFoldSpeedSquared = 1.0f;
constexpr float kBiteTurnRate = 6.0f;
constexpr float kWallReach = 1.0f;
constexpr int kBiteAmount = 1;
/// The bite's damage kind, a number that no named kind has.
constexpr auto kBiteDamage = static_cast<DamageType>(3);
constexpr int kFidgetCount = 4;

// Allocated once by each accessor and not deleted, so the references they hold stay good until the
// program ends.
vorn::GameStateVar& sharedVar(const char* name) {
    auto* made = new vorn::GameStateVar;
    made->init(name, 0.0f);
    return *made;
}

vorn::GameStateVar& sideScroller() {
    static vorn::GameStateVar& value = sharedVar("PimSideScroller");
    return value;
}

vorn::GameStateVar& jumperValue() {
    static vorn::GameStateVar& value = sharedVar("jumper");
    return value;
}

// Runs both accessors during static initialization, so the two values exist under their names
// before play first reads them.
const bool kSharedValuesDefined = (sideScroller(), jumperValue(), true);

float speciesKey(const Critter& pim, const char* key, float fallback) {
    return pim.getSpecies().configTable.getFloat(key, fallback);
}

int hopAnim() {
    static const int id = critteranim::findOrAdd("hop", critteranim::None, {});
    return id;
}

int fidgetAnim(int number) {
    return critteranim::findOrAdd(kesh::stringprintf("fidget_%d", number).c_str(), critteranim::None, {});
}

bool playing(const Critter& pim, const AIDispatch& dispatch, int anim) {
    return pim.getAnimId() == anim && !dispatch.animFinished();
}

}  // namespace

bool pimInSideScroller() {
    return sideScroller().get() > 0;
}

// Either source is enough; without an inventory the shared value decides alone.
bool pimHasJetPack() {
    const Inventory* inventory = Inventory::getGlobalInventory();
    return (inventory && inventory->getItemQuantity("jumper") > 0) || jumperValue().get() != 0;
}

// The whole stick, turned by the camera's heading, gives the direction, while x alone gives the
// speed, so a stick pushed straight up yields speed 0. Without a controller or critter the
// direction is not written, and callers must have set it or test the speed first.
void readPimStickState(const PlayerDispatch& dispatch, const kesh::Vec3f& allowed, kesh::Vec3f& direction, float& speed,
                       bool& reversed, float speedScale) {
    const kesh::ControllerState* state = dispatch.controller;
    const Critter* pim = dispatch.getCritter();
    if (!state || !pim) {
        speed = 0;
        reversed = false;
        return;
    }
    const float heading = kesh::wrapAngle(vorn::coords::heading(state->mainStick) + dispatch.cameraHeading);
    const kesh::Vec3f stick = vorn::coords::forwardAxis(heading, 0);
    if (pimInSideScroller()) {
        // The sign of the dot product picks the way along the path: with `allowed` (1, 0, 0), a
        // stick of (-0.8, 0.6, 0) gives -0.8, so she is reversed and heads for (-1, 0, 0).
        reversed = dot(stick, allowed) < 0;
        direction = reversed ? -allowed : allowed;
    } else {
        direction = stick;
    }
    const float x = std::fabs(state->mainStick.x);
    if (x < kStickDeadZone) {
        speed = 0;
        reversed = false;
    } else if (speedScale > 0) {
        // An x of -0.5 with a scale of 8 gives 4; the sign is dropped because the direction
        // carries it.
        speed = x * speedScale;
    } else {
        const Species& species = pim->getSpecies();
        speed = GroundControlBase::stickSpeed(x, species.walkSpeed, species.runSpeed);
    }
}

bool orientAndMovePimToPath(AIDispatch& /*dispatch*/, Critter& pim, const kesh::Vec3f& facing, kesh::Vec3f& direction) {
    if (!pimInSideScroller()) {
        direction = facing;
        return true;
    }
    const kesh::Vec3f position = pim.getPosition();
    kesh::Vec2f along, foot;
    // On failure `direction` stays unwritten, so the caller has to keep or choose its own.
    if (!gPimNavSystem.findDirectionVector(position, facing.xy(), along, foot))
        return false;
    direction = {along.x, along.y, 0};
    if (dot(direction, facing) < 0)
        direction = -direction;
    const kesh::Vec3f onPath{foot.x, foot.y, position.z};
    // Only x and y snap to the line; her height is kept, so this works in the air too.
    if (onPath != position)
        pim.move(0, onPath, vorn::coords::orient(vorn::coords::heading(direction), 0, 0));
    return true;
}

kesh::Vec3f calcSlideDirection(const kesh::Vec3f& normal, const kesh::Vec3f& direction) {
    if (normal.z == 0)
        return kesh::Vec3f::zero;
    // Solves for the z that makes the result perpendicular to the normal. Normal (0, -0.6, 0.8)
    // with direction (0, 1, 0) gives z 0.75, then (0, 0.8, 0.6) at unit length, so a positive z
    // means uphill. The check above keeps a vertical wall from dividing by zero.
    const kesh::Vec3f lifted{direction.x, direction.y, -(normal.x * direction.x + normal.y * direction.y) / normal.z};
    return lifted == kesh::Vec3f::zero ? lifted : lifted.normalized();
}

float calcSlideAccelaration(float a, float b, float c, float e) {
    // On a 35 degree slope with the fallback values, a is 0.574, b 0.819, c 0.364 and e 20, which
    // gives about 5.5. With a at -0.574 the result is -5.5, so friction shrinks the pull both
    // ways. At 20 degrees the two terms cancel.
    const bool opposite = (a < 0) != (b < 0);
    return opposite ? e * (a + c * b) : e * (a - c * b);
}

void setupPimJetPack(Critter& pim) {
    vorn::Body* body = pim.getBody();
    if (!body || !body->getBone("tank"))
        return;
    body->collapseBone("tank", !pimHasJetPack());
}

// `setUp` puts her own range on the shared targeter, which would outlast this mode if it were not
// restored here.
PimGroundControlMode::~PimGroundControlMode() {
    if (Targeter* targeter = Targeter::getGlobalTargeter())
        targeter->range = targeter->defaultRange;
}

float PimGroundControlMode::nextFidgetTime() const {
    const Critter* pim = critter();
    if (!pim)
        return 0;
    return kesh::rrand(speciesKey(*pim, "fidgetMinTime", 5.0f), speciesKey(*pim, "fidgetMaxTime", 10.0f));
}

// Runs on the first update that has a critter, since the values come from her species. Angles
// become the ratios that `updateSliding` compares: a start angle of 30 degrees is a sine of 0.5, a
// stop angle of 20 degrees a tangent of 0.364.
void PimGroundControlMode::setUp() {
    const Critter& pim = *critter();
    if (Targeter* targeter = Targeter::getGlobalTargeter())
        targeter->range = speciesKey(pim, "detectRange", 0.5f);
    state = Idle;
    fidgetTimer = nextFidgetTime();
    slideStartSine = std::sin(speciesKey(pim, "standingSlideMinAngle", 30.0f) * kDegrees);
    slideStopTangent = std::tan(speciesKey(pim, "standingSlideStopAngle", 20.0f) * kDegrees);
    walkOverrideSine = std::sin(speciesKey(pim, "walkingOveridesSlideAngle", 10.0f) * kDegrees);
}

kesh::FrameResult PimGroundControlMode::update() {
    Critter* pim = critter();
    if (!pim)
        return kesh::FrameResult::Yield;
    if (state == Unset)
        setUp();
    setupPimJetPack(*pim);
    // Has to come before `readStickState`, which measures the stick against this direction.
    calculateAllowedDirection(pim->getOrient().transformYAxis());

    readStickState();
    updateStickActiveFrames();
    handlePlatform();
    handleFields();
    handleItems();

    if (const std::optional<kesh::FrameResult> transition = handleTransitions()) {
        // A transition ends the tick before the states and the slide run, and withdraws the
        // permission to switch players.
        if (SquadController* party = SquadController::getController())
            party->stateFlags &= ~SquadController::kMaySwitch;
        return *transition;
    }
    handleStates();

    vorn::SimCollisionResult ground;
    if (probeGround(&ground)) {
        updateSliding(ground.normal);
    } else {
        // With no ground the slide joins the owner's velocity, so she keeps its momentum in the
        // air.
        owner().setVelocity(owner().getVelocity() + slideVelocity);
        slideVelocity = kesh::Vec3f::zero;
    }
    return kesh::FrameResult::Yield;
}

// Repeats until the state settles, so leaving `Idle` also runs the first walking step in the same
// tick. `Idle` and `Walking` cannot alternate endlessly, as one change needs a desired speed other
// than 0 and the other needs exactly 0.
void PimGroundControlMode::handleStates() {
    int before;
    do {
        before = state;
        switch (state) {
        case Idle:
            if (desiredSpeed != 0 && stickActiveTicks > kStickTicksToWalk)
                state = Walking;
            else
                handleIdle();
            break;
        case Walking:
            if (owner().getVelocity().xy().lengthSquared() < kStoppedSpeedSquared && desiredSpeed == 0) {
                state = Idle;
                fidgetTimer = nextFidgetTime();
            } else {
                handleWalk();
            }
            break;
        case Biting: handleBite(); break;
        default: break;
        }
    } while (state != before && critter());
}

void PimGroundControlMode::readStickState() {
    const PlayerDispatch* player = playerDispatch();
    if (!player) {
        desiredSpeed = 0;
        return;
    }
    kesh::Vec3f direction = allowedDirection;
    float speed = 0;
    readPimStickState(*player, allowedDirection, direction, speed, reversed, -1.0f);
    desiredSpeed = speed;
    // A resting stick leaves the old heading, so she does not swing round when it is let go.
    if (speed > 0 && direction.xy() != kesh::Vec2f{})
        setDesiredHeading(vorn::coords::heading(direction));
}

std::optional<kesh::FrameResult> PimGroundControlMode::handleTransitions() {
    if (std::optional<kesh::FrameResult> shared = GroundControlMode::handleTransitions())
        return shared;
    probePimTurn();
    return std::nullopt;
}

bool PimGroundControlMode::probePimTurn() {
    Critter* pim = critter();
    if (!reversed || !pim)
        return false;
    const kesh::Quat4f turned = pim->getOrient() * vorn::coords::orient(kesh::kPi, 0, 0);
    const kesh::Vec3f position = pim->getPosition();
    // Position and cells stay the same and only the facing flips; the third argument is her foot
    // point, one z radius below the centre. Next tick the allowed direction follows the new
    // facing, so the same stick no longer counts as reversed.
    pim->warp(position, nullptr, position - kesh::Vec3f{0, 0, pim->bodyZRadius()}, turned, pim->getCell(),
              pim->navCell);
    setDesiredHeading(vorn::coords::heading(turned));
    return false;
}

void PimGroundControlMode::calculateAllowedDirection(const kesh::Vec3f& facing) {
    Critter* pim = critter();
    if (!pim)
        return;
    kesh::Vec3f onPath;
    if (orientAndMovePimToPath(owner(), *pim, facing, onPath)) {
        allowedDirection = onPath;
        return;
    }
    // Reached only in side-scroller sections with no path near, because elsewhere the call above
    // answers true.
    const kesh::Vec3f from = pim->getPosition();
    const kesh::Vec3f right{facing.y, -facing.x, 0};
    kesh::Vec3f tangent;
    int walls = 0;
    for (const bool toRight : {true, false}) {
        vorn::SimCollisionResult hit;
        hit.asker = pim;
        const kesh::Vec3f to = from + (toRight ? right : -right) * kWallReach;
        if (!vorn::g_sim->thingTree->collideSegment(pim, from, to, plim::collision::kSolidWorld, &hit))
            continue;
        const kesh::Vec3f& n = hit.normal;
        // A quarter turn of the normal gives a direction along the wall, and the two sides turn
        // opposite ways so that both agree with her facing. Facing (0, 1, 0), a right wall's (-1,
        // 0, 0) and a left wall's (1, 0, 0) each give (0, 1, 0); their sum is made unit length
        // below.
        tangent += toRight ? kesh::Vec3f{n.y, -n.x, 0} : kesh::Vec3f{-n.y, n.x, 0};
        ++walls;
    }
    if (walls == 0 || tangent == kesh::Vec3f::zero)
        allowedDirection = facing;
    else
        allowedDirection = walls == 2 ? tangent.normalized() : tangent;
}

// The base moves her by walk and slide as one motion. The slide is then taken out of the owner's
// velocity again, or it would count as walking speed.
kesh::Vec3f PimGroundControlMode::groundControlMoveLocal(const kesh::Vec3f& velocity) {
    const kesh::Vec3f position = GroundControlBase::groundControlMoveLocal(velocity + slideVelocity);
    owner().setVelocity(owner().getVelocity() - slideVelocity);
    return position;
}

void PimGroundControlMode::updateSliding(const kesh::Vec3f& normal) {
    Critter* pim = critter();
    if (!pim)
        return;
    kesh::Vec3f s = calcSlideDirection(normal, allowedDirection);
    if (s == kesh::Vec3f::zero)
        return;
    const bool sliding = slideVelocity != kesh::Vec3f::zero;
    if (sliding) {
        // Keeps only the part of the slide that lies along the current slope. `s` is then flipped
        // to follow the slide, so g is positive when she slides downhill and negative when uphill.
        const float along = dot(slideVelocity, s);
        slideVelocity = s * along;
        if (along < 0)
            s = -s;
    }
    const float g = -s.z;
    if (sliding) {
        // On ground this flat, a walk faster than 1 unit per second absorbs the slide and ends it.
        if (std::fabs(g) < walkOverrideSine && owner().getVelocity().lengthSquared() > kFoldSpeedSquared) {
            owner().setVelocity(owner().getVelocity() + slideVelocity);
            slideVelocity = kesh::Vec3f::zero;
            return;
        }
    } else if (std::fabs(g) <= slideStartSine) {
        // A slide starts only beyond the start angle but is not braked until the slope is below
        // the stop angle. Between them, a standing Pim stays put.
        return;
    }
    const float a =
        calcSlideAccelaration(g, s.xy().length(), slideStopTangent, speciesKey(*pim, "standingSlideGravity", 20.0f));
    const kesh::Vec3f change = s * (a * tickSeconds());
    // On ground too gentle to start a slide, a step longer than what is left of it could push it
    // through zero and backwards, so it ends here.
    if (a != 0 && std::fabs(g) <= slideStartSine && change.length() > slideVelocity.length())
        slideVelocity = kesh::Vec3f::zero;
    else
        slideVelocity += change;
}

bool PimGroundControlMode::probeJump() {
    if (!takePress(BUTTON_JUMP))
        return false;
    if (pimHasJetPack()) {
        owner().setVelocity(owner().getVelocity() + slideVelocity);
        slideVelocity = kesh::Vec3f::zero;
        pimJetPackJump(playerDispatch(), true);
        return true;
    }
    // The hop is only an animation: she stays in this mode, hence the false answer, and a blend
    // time of 0 starts it at once.
    owner().setAnim(hopAnim(), kPlayOnce);
    if (const Critter* pim = critter())
        if (vorn::Body* body = pim->getBody())
            body->blendTime = 0;
    return false;
}

// Biting is a state of this mode, so the answer stays false and `handleStates` takes it up.
bool PimGroundControlMode::probeBite() {
    const kesh::ControllerState* pad = this->pad();
    if (pad && pad->isDown(BUTTON_BITE) && !pad->acknowledged[BUTTON_BITE])
        state = Biting;
    return false;
}

// The bite holds until its animation ends; a button still down then starts another, otherwise she
// returns to `Idle`.
void PimGroundControlMode::handleBite() {
    Critter* pim = critter();
    if (!playing(*pim, owner(), critteranim::Attack)) {
        const kesh::ControllerState* pad = this->pad();
        if (!pad || !pad->isDown(BUTTON_BITE) || pad->acknowledged[BUTTON_BITE]) {
            state = Idle;
            return;
        }
        triggerFreshBite();
    }
    const float dt = tickSeconds();
    const float facing = vorn::coords::heading(pim->getOrient());
    // Closes a share of the remaining angle, a tenth per tick at 60 ticks per second, the short
    // way round.
    const float turned = facing + kesh::wrapAngle(desiredHeading() - facing) * dt * kBiteTurnRate;
    owner().setVelocity(kesh::Vec3f::zero);
    desiredSpeed = 0;
    // With no walking velocity the slide still carries her, since the override adds it.
    const kesh::Vec3f position = groundControlMoveLocal(kesh::Vec3f::zero);
    if (Critter* moved = critter())
        moved->move(dt, position, vorn::coords::orient(turned, 0, 0));
}

// Called once per animation, so each bite sends its damage at most once. A critter as target is
// sent nothing from here.
void PimGroundControlMode::triggerFreshBite() {
    owner().setAnim(critteranim::Attack, kPlayOnce);
    Targeter* targeter = Targeter::getGlobalTargeter();
    Critter* pim = critter();
    vorn::Thing* target = targeter ? targeter->attackTarget.get() : nullptr;
    if (!target || target->isCritter())
        return;
    target->onMessage(WendleDamageMessage(pim, pim->getPosition(), kBiteAmount, kBiteDamage, kesh::Vec3f::zero,
                                          vorn::DamageMessage::kNoId));
}

bool PimGroundControlMode::probeFall() {
    if (!GroundControlMode::probeFall())
        return false;
    owner().setAnim(critteranim::Fall, kPlayLoop);
    // Keeps a bite or walk cut off by the fall from resuming afterwards.
    state = Idle;
    return true;
}

void PimGroundControlMode::setWalkAnim(float speed) {
    // Without this check the next walking tick would cut the hop off.
    if (const Critter* pim = critter(); pim && playing(*pim, owner(), hopAnim()))
        return;
    GroundControlMode::setWalkAnim(speed);
}

void PimGroundControlMode::updateIdleAnim() {
    const Critter* pim = critter();
    if (!pim || playing(*pim, owner(), hopAnim()) || playing(*pim, owner(), critteranim::PushFinish))
        return;
    if (fidgetTimer > 0) {
        fidgetTimer -= tickSeconds();
        if (fidgetTimer > 0) {
            GroundControlMode::updateIdleAnim();
            return;
        }
        int number = kesh::irand(1, kFidgetCount);
        // Steps over the last fidget: after 2, a draw of 2 becomes 3 and a draw of 3 becomes 4, so
        // none plays twice running.
        if (number >= lastFidget)
            ++number;
        lastFidget = number;
        owner().setAnim(fidgetAnim(number), kPlayOnce);
        return;
    }
    if (owner().animFinished())
        fidgetTimer = nextFidgetTime();
}

PlayerDispatch* makePimControl(GameLevel* level) {
    auto* dispatch = new PlayerDispatch(level);
    dispatch->spawn(new PimGroundControlMode);
    return dispatch;
}

}  // namespace game
