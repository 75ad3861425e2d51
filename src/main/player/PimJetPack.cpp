/*
 * Carries Pim through her jet-pack jump, the slam that can cut it short, and her struggle out of
 * goo. Each is a mode pushed on her dispatch, updated tick by tick until it answers `Pop`. A
 * charged jump pushes the bounce and then pops itself, and the last press in the goo ends in the
 * same jump function as a normal take-off. That function pushes the mode first and then sets the
 * launch velocity, which the jump's own steering bends afterwards. Speeds, angles and times come
 * from the species table, with fallbacks given here.
 */
#include "main/player/PimJetPack.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/items/Projectile.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"

namespace game {

namespace {

constexpr float kDegrees = 0.017453292f;
/// No exhaust starts while she sinks faster than this, in units per second.
constexpr float kExhaustSinkLimit = -1.0f;
constexpr float kStuckJumpTween = 0.083f;
constexpr const char* kLaunchSound = "characters/pim_extinguisher/fx_extinguisher_launch_sfx";
constexpr const char* kExhaust = "characters/pim_extinguisher/fx_extinguisher_launch";
constexpr const char* kEndSound = "characters/pim_extinguisher/fx_extinguisher_launch_end_sfx";
constexpr const char* kSlam = "characters/pim_extinguisher/fx_butt_bounce";
constexpr const char* kChargeSound = "characters/pim_extinguisher/fx_extinguisher_charge_sfx";

float speciesKey(const Critter& pim, const char* key, float fallback) {
    return pim.getSpecies().configTable.getFloat(key, fallback);
}

/// An effect on Pim that she drives.
void startOn(vorn::EffectHandle& handle, Critter& pim, const char* name, vorn::EffectFlags flags) {
    handle.init(name, plim::CellSet::of(pim.getCellId()), flags, &pim, nullptr, vorn::EffectHandle::kEffectPriority);
}

}  // namespace

// The allowed direction starts as her facing, so steering has a usable value even if no path is
// found.
PimJetPackJump::PimJetPackJump(const Critter& pim, bool charged)
    : FallMode(pim.getPosition().z, true), allowedDirection(pim.getOrient().transformYAxis()), charged(charged) {
    deathHeight = speciesKey(pim, "FALL_DEATH_HEIGHT", 100.0f);
    deathSpeed = speciesKey(pim, "FALL_DEATH_VELOCITY", 100.0f);
    touchdownBlend = speciesKey(pim, "touchdownAnimBlend", 0.25f);
}

PimJetPackJump::~PimJetPackJump() {
    // The end sound has a handle of its own that lets it play out.
    if (Critter* pim = critter()) {
        vorn::EffectHandle end;
        startOn(end, *pim, kEndSound, {});
    }
}

void PimJetPackJump::init() {
    Critter& pim = *critter();
    state = 1;
    exhaustRepeat = speciesKey(pim, "jetPackFxRepeat", 0.25f);
    owner().setAnim(critteranim::Jump, kPlayOnce);
    if (vorn::Body* body = pim.getBody())
        body->blendTime = speciesKey(pim, "jetPackJumpAnimBlend", 0.05f);
    flightControlSpeed = speciesKey(pim, "flightControlSpeed", 8.0f);
    elapsed = 0;
    // Due at 0, so the first exhaust can start on the launch tick itself.
    nextExhaustTime = 0;
    if (charged)
        startOn(launchSound, pim, kLaunchSound, vorn::EffectFlag::StopOnRelease);
    // The table is read as floats, so the button's number goes through a float and back.
    const float button = speciesKey(pim, "buttBounceTrigger", static_cast<float>(static_cast<int>(BUTTON_ATTACK)));
    bounceButton = kesh::buttonFromNumber(static_cast<int>(button));
    // A button already held at launch must be seen up once before it can trigger the bounce.
    bounceButtonReleased = false;
}

kesh::FrameResult PimJetPackJump::update() {
    Critter* pim = critter();
    if (!pim)
        return kesh::FrameResult::Pop;
    if (state == 0)
        init();
    else
        elapsed += tickSeconds();

    if (nextExhaustTime <= elapsed && owner().getVelocity().z > kExhaustSinkLimit) {
        startExhaust();
        // Advances from the time that was due, not from now, which keeps the rhythm even: 0, 0.25,
        // 0.5 seconds with the fallback repeat.
        nextExhaustTime += exhaustRepeat;
    }

    kesh::Vec3f along;
    // When no path is near, the last direction found stays in force.
    if (orientAndMovePimToPath(owner(), *pim, pim->getOrient().transformYAxis(), along))
        allowedDirection = along;

    const kesh::ControllerState* state = pad();
    if (state && state->buttons[bounceButton] > 0) {
        if (bounceButtonReleased && charged) {
            // The bounce is pushed before this mode pops, so she goes from one straight to the
            // other.
            pimButtBounce(playerDispatch());
            return kesh::FrameResult::Pop;
        }
    } else {
        bounceButtonReleased = true;
    }
    pickAnim();
    return FallMode::update();
}

void PimJetPackJump::startExhaust() {
    Critter& pim = *critter();
    exhaustEffect.init(kExhaust, plim::CellSet::of(pim.getCellId()), vorn::EffectFlag::StopWithDriver, &pim, nullptr,
                       vorn::EffectHandle::kEffectPriority);
}

// Moves from `Jump` to `JumpDown` when she begins to sink, and to the looping `Fall` once that has
// played out. Any other animation is left alone.
void PimJetPackJump::pickAnim() {
    const Critter& pim = *critter();
    const int current = pim.getAnimId();
    if (current == critteranim::Jump && owner().getVelocity().z < 0)
        owner().setAnim(critteranim::JumpDown, kPlayOnce);
    else if (current == critteranim::JumpDown && owner().animFinished())
        owner().setAnim(critteranim::Fall, kPlayLoop);
}

std::optional<kesh::FrameResult> PimJetPackJump::handleTransitions() {
    // While she rises, the fall's transitions are not tried, so the ground she is just leaving
    // cannot end the jump.
    if (owner().getVelocity().z > 0)
        return std::nullopt;
    return FallMode::handleTransitions();
}

// Steers x and y only and leaves z alone. A resting stick changes nothing, so she keeps her
// momentum.
void PimJetPackJump::readStickState() {
    kesh::Vec3f velocity = owner().getVelocity();
    if (const PlayerDispatch* player = playerDispatch()) {
        kesh::Vec3f direction;
        float speed = 0;
        bool reversed = false;
        readPimStickState(*player, allowedDirection, direction, speed, reversed, flightControlSpeed);
        if (speed > 0) {
            kesh::Vec3f target = vorn::coords::forwardAxis(vorn::coords::heading(direction), 0);
            if (target.length() != 0)
                target = target.normalized() * speed;
            const float rate = accelRate() * tickSeconds();
            // Closes a share of the gap each tick: at a rate of 0.1, an x of 0 with a target of 8
            // becomes 0.8.
            velocity.x += (target.x - velocity.x) * rate;
            velocity.y += (target.y - velocity.y) * rate;
            if (velocity.xy() != kesh::Vec2f{})
                playerDispatch()->heading = vorn::coords::heading(velocity);
        }
    }
    owner().setVelocity(velocity);
}

void pimJetPackJump(PlayerDispatch* dispatch, bool charged) {
    Critter* pim = dispatch ? dispatch->getCritter() : nullptr;
    if (!pim)
        return;
    dispatch->push(new PimJetPackJump(*pim, charged));
    const float speed = speciesKey(*pim, charged ? "jetPackLaunchSpeed" : "jetPackSquibSpeed", charged ? 10.0f : 5.0f);
    const float angle =
        speciesKey(*pim, charged ? "jetPackLaunchAngle" : "jetPackSquibAngle", charged ? 70.0f : 90.0f) * kDegrees;
    // Replaces her velocity instead of adding to it. With the fallbacks, a charged launch of 10 at
    // 70 degrees gives about 3.4 forward and 9.4 up, and an uncharged one gives 5 straight up.
    dispatch->setVelocity(vorn::coords::forwardAxis(vorn::coords::heading(pim->getOrient()), angle) * speed);
    // Cuts her loose from a platform she took off from, so its motion no longer carries her.
    dispatch->setReferenceFrame(nullptr);
}

// `Start` falls through into `Hanging`, so ground is checked from the first tick, where the clock
// reads 0. The drop begins on the tick after the clock has passed the pause.
kesh::FrameResult PimButtBounce::update() {
    elapsed = state == Start ? 0 : elapsed + tickSeconds();
    if (!critter())
        return kesh::FrameResult::Pop;
    switch (state) {
    case Start:
        owner().setAnim(critteranim::Attack2, kPlayOnce);
        state = Hanging;
        [[fallthrough]];
    case Hanging: {
        const kesh::FrameResult result = handleFloat();
        if (elapsed > pause)
            state = Dropping;
        return result;
    }
    default: return handleFall();
    }
}

kesh::FrameResult PimButtBounce::handleFloat() {
    Critter& pim = *critter();
    TryMoveInfo info;
    // A move with no velocity and no acceleration, made only to learn whether there is ground. Its
    // resulting position is not applied, so she hangs still.
    tryMoveP(info, kesh::Vec3f::zero, pim.getPosition(), 0, false);
    if (!info.ground)
        return kesh::FrameResult::Yield;
    owner().setAnim(critteranim::Jumpland, kPlayOnce);
    return kesh::FrameResult::Pop;
}

kesh::FrameResult PimButtBounce::handleFall() {
    Critter& pim = *critter();
    TryMoveInfo info;
    tryMoveP(info, owner().getVelocity(), pim.getPosition(), acceleration, false);
    if (info.ground) {
        // The ground point lies at her feet, while her position is one z radius above it.
        pim.move(tickSeconds(), info.groundPoint + kesh::Vec3f{0, 0, pim.bodyZRadius()}, pim.getOrient());
        owner().setVelocity(kesh::Vec3f::zero);
        startAnimWithPhysicsMission(&owner(), critteranim::Attack3, kPlayOnce, 1.0f);
        kesh::Mat4f at = kesh::Mat4f::identity;
        at.setTranslation(info.groundPoint);
        vorn::EffectHandle slam;
        // Placed by a matrix with no driver, so the effect stays where she struck and does not
        // follow her.
        slam.init(kSlam, plim::CellSet::of(pim.getCellId()), {}, nullptr, &at);
        return kesh::FrameResult::Pop;
    }
    owner().setVelocity(info.resultVelocity);
    // Prefers the dispatch's heading, which flight steering keeps up to date, and uses her
    // orientation when there is no player.
    const float heading = playerDispatch() ? playerDispatch()->heading : vorn::coords::heading(pim.getOrient());
    moveChild(info.resultPosition, vorn::coords::orient(heading, 0, 0));
    handleFields();
    handleItems();
    return kesh::FrameResult::Yield;
}

void pimButtBounce(PlayerDispatch* dispatch) {
    const Critter* pim = dispatch ? dispatch->getCritter() : nullptr;
    if (!pim)
        return;
    dispatch->push(new PimButtBounce(speciesKey(*pim, "buttBouncePause", 0.25f),
                                     speciesKey(*pim, "buttBounceAccelaration", 100.0f)));
}

// `PimStuckInGoo` builds on this setup and replaces the animation afterwards.
void PimJetPackLaunch::init() {
    Critter& pim = *critter();
    state = 1;
    owner().setAnim(critteranim::Use, kPlayLoop);
    minChargeTime = speciesKey(pim, "minJumpChargeTime", 0.5f);
    exhaustRepeat = speciesKey(pim, "jetPackFxRepeat", 0.25f);
    chargeTime = 0;
    nextExhaustTime = 0;
    startOn(chargeSound, pim, kChargeSound, vorn::EffectFlag::StopOnRelease);
    setDesiredHeading(vorn::coords::heading(pim.getOrient()));
}

PimStuckInGoo::PimStuckInGoo(Projectile_Goo* goo) : goo(goo) {}

void PimStuckInGoo::init() {
    // Has to come first: it resets the charge values but also starts its own animation, which the
    // stuck idle then replaces.
    PimJetPackLaunch::init();
    escapeCount = 0;
    owner().setAnim(critteranim::StuckIdle, kPlayLoop);
}

void PimStuckInGoo::stopGoo() {
    // The goo may be gone before she is free, so the pointer is tested at each use.
    if (Projectile_Goo* held = goo.get())
        held->stop();
}

// Handles one state per tick. A press leads from `Waiting` through `Pressed` to `Struggling`, and
// the end of that animation leads back to `Stuck`, which restarts the idle. The feature is tested
// first, so clearing it elsewhere frees her on the next update.
kesh::FrameResult PimStuckInGoo::update() {
    Critter* pim = critter();
    if (!pim || !pim->hasAnyFeature(feature::kStuckInGoo)) {
        stopGoo();
        return kesh::FrameResult::Pop;
    }
    switch (state) {
    case Start:
        init();
        // Set after `init`, which leaves the launch's own state number behind.
        state = Stuck;
        break;
    case Stuck:
        owner().setAnim(critteranim::StuckIdle, kPlayLoop);
        state = Waiting;
        break;
    case Waiting:
        if (isHeld(BUTTON_JUMP)) {
            state = Pressed;
            chargeTime += tickSeconds();
        }
        break;
    case Pressed: return hold();
    case Struggling:
        if (owner().animFinished())
            state = Stuck;
        break;
    default: break;
    }
    return kesh::FrameResult::Yield;
}

// Runs while jump is held and counts the press on release, so one long hold counts once.
kesh::FrameResult PimStuckInGoo::hold() {
    handlePlatform();
    const kesh::Vec3f p = groundControlMoveLocal(kesh::Vec3f::zero);
    // Fetched again because the platform and the move come first and may leave the dispatch
    // without a critter.
    Critter* pim = critter();
    if (!pim)
        return kesh::FrameResult::Pop;
    pim->move(0, p, nullptr, p - kesh::Vec3f{0, 0, pim->bodyZRadius()}, pim->getOrient());
    if (isHeld(BUTTON_JUMP))
        return kesh::FrameResult::Yield;
    // The last press launches her, stops the goo and clears the feature together, so she does not
    // leave still marked as stuck.
    if (++escapeCount >= kEscapePresses) {
        pimJetPackJump(playerDispatch(), chargeTime >= minChargeTime);
        chargeEffect.detach();
        stopGoo();
        pim->setFeatures(pim->getFeatures() & ~feature::kStuckInGoo);
        return kesh::FrameResult::Pop;
    }
    owner().setAnim(critteranim::StuckJump, kPlayOnce);
    if (vorn::Body* body = pim->getBody())
        body->blendTime = kStuckJumpTween;
    // The next press is not read until this animation has ended, which limits how fast presses can
    // be counted.
    state = Struggling;
    return kesh::FrameResult::Yield;
}

void pimstuckinGooMission(PlayerDispatch* dispatch, Projectile_Goo* goo) {
    // Without a critter nothing is pushed and the goo is left as it is.
    if (dispatch && dispatch->getCritter())
        dispatch->push(new PimStuckInGoo(goo));
}

}  // namespace game
