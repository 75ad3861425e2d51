/*
 * Drives Pim down slopes as a mission in a player dispatch: one update per tick turns path, pad
 * and ground contact into a velocity, a pose, animations and sounds. The first update that finds a
 * critter runs the setup, which reads the tuning from the species table. After that, update
 * settles the heading and probes the ground, then the animation, effect and wind helpers run, and
 * last the forces are summed and the move is made. Grounded and airborne ticks take separate
 * branches for drag, animation and target orientation. The current animation id doubles as state:
 * landing, tumbling and jumping are recognised by it, so the order of animation changes matters.
 */
#include "main/player/PimSlideControl.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/FontResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/ui/Text.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/objects/WendlePlatform.h"
#include "main/player/PimGroundControlMode.h"
#include "main/player/PlayerDispatch.h"

#include <cmath>

namespace game {

namespace {

// Radians per degree. The speed table and the stats work in degrees while the trigonometry needs
// radians, so a slope of 30 becomes about 0.524 before its sine is taken.
constexpr float kDegrees = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
// Share of the remaining turn made per second: at 60 ticks a second the slerp covers about a sixth
// of the way to the target each tick, so she eases into a new slope.
constexpr float kTurnRate = 10.0f;
/// Ground steeper than this (normal z below it) holds her out along its normal.
constexpr float kSteepNormalZ = 0.7f;
// Bottom of the wind's volume scale, on which 0 is full volume. It matches the target formula in
// updateWindSound, which gives -100 at the minimum speed.
constexpr float kSilent = -100.0f;
constexpr const char* kDefaultEffect = "characters/pim_extinguisher/fx_pim_slide_hedge";
constexpr const char* kDefaultSound = "characters/pim_extinguisher/slide_wood_loop";
constexpr const char* kStatsFont = "interface/hud/fonts/centuryschoolbook20b";
constexpr const char* kLandingSound = "characters/pim_extinguisher/slide_landing";
constexpr const char* kWindSound = "characters/pim_extinguisher/slide_wind_loop";

kesh::DebugOption& slideStats() {
    static kesh::DebugOption option("pim/slide stats", 0, 0, 2);
    return option;
}

// The id is looked up by name at each use, and an unknown name is added, so the pose checks can
// compare against these ids without keeping them in fields.
int slideAnim(const char* name) {
    return critteranim::findOrAdd(name, critteranim::None, {});
}

// Clears the caller's pointer as well, so a second call does nothing and a null pointer later
// means that the loop has to be started again.
void stopAndRelease(vorn::Sound*& sound) {
    if (!sound)
        return;
    sound->stop();
    sound->release();
    sound = nullptr;
}

// The caller owns the returned sound and gives it back through stopAndRelease. The result is null
// when no sound could be made.
vorn::Sound* startLoop(const plim::SoundDataResource* data) {
    vorn::Sound* sound = vorn::Sound::make(data, vorn::Sound::kLooping);
    if (sound)
        sound->play();
    return sound;
}

/// The surface name of the platform under her, or null.
const char* surfaceUnder(const AIDispatch& dispatch) {
    vorn::Thing* ground = dispatch.getReferenceFrame();
    auto* platform = ground ? dynamic_cast<WendlePlatform*>(ground->isPlatform()) : nullptr;
    const vorn::PlatformNode* node = platform ? platform->owner() : nullptr;
    const char* name = node ? node->getCustomStringAttr("wendleFootfall") : nullptr;
    // An empty attribute counts as no surface at all, the same as a missing platform.
    return name && *name ? name : nullptr;
}

}  // namespace

PimSlideControl::PimSlideControl() {
    // Called for its side effect: the first call builds the static option, so it exists once a
    // control has been made and not just when stats are first drawn.
    slideStats();
}

PimSlideControl::~PimSlideControl() {
    stopSlideEffects();
    stopAndRelease(windSound);
    // The emote is released without being stopped, unlike the loops above, which have no end of
    // their own.
    if (emoteSound)
        std::exchange(emoteSound, nullptr)->release();
}

void PimSlideControl::readTuning(const Species& species) {
    const vorn::ConfigTable& entry = species.configTable;
    friction = entry.getFloat("slideFriction", 0.1f);
    jumpLaunchSpeed = entry.getFloat("slideJumpLaunchSpeed", 10.0f);
    slopeGravity = entry.getFloat("slideGravity", 20.0f);
    fallGravity = entry.getFloat("slideFallGravity", 20.0f);
    // The drag grows with the square of the speed and equals the fall gravity at this speed. With
    // the defaults it is 20 / (20 * 20) = 0.05, and 0.05 * 20 * 20 gives 20 again.
    const float fallMaxSpeed = entry.getFloat("slideFallMaxSpeed", 20.0f);
    // Without a top speed the fall has no drag.
    fallDrag = fallMaxSpeed != 0 ? fallGravity / (fallMaxSpeed * fallMaxSpeed) : 0.0f;
    boostPercent = entry.getFloat("slideSpeedPercentBoost", 50.0f);
    brakePercent = entry.getFloat("slideSpeedPercentBrake", 50.0f);
    boostOnVerticalAxis = entry.getBool("slideBoostControlVert", false);
    boostFlipped = entry.getBool("slideBoostControlFlipped", false);
    touchdownBlend = entry.getFloat("slideTouchdownAnimBlend", 0.25f);
    slideSoundLowestOctave = entry.getFloat("slideSoundLowestOctave", -1.0f);
    slideSoundOctaveMultiplier = entry.getFloat("slideSoundOctaveMultiplier", 0.25f);
    effectRepeat = entry.getFloat("slideFrictionFXRepeat", 0.25f);
    windLowestOctave = entry.getFloat("slideWindLowestOctave", -1.0f);
    windOctaveMultiplier = entry.getFloat("slideWindOctaveMultiplier", 0.25f);
    windSpeedMin = entry.getFloat("slideWindSpeedMin", 5.0f);
    windSpeedFullVolume = entry.getFloat("slideWindSpeedFullVolume", 10.0f);
    windFadeSpeed = entry.getFloat("slideWindVolumeFadeSpeed", 1.0f);
}

void PimSlideControl::init() {
    // Leaves state 0, so later updates skip the setup and advance the clock instead.
    state = 1;
    const Critter& pim = *critter();
    readTuning(pim.getSpecies());
    buildSlopeDetailsMap(pim.getSpecies().configTable);
    // Starting in the slide pose makes pickSlideAnim treat a first tick on the ground as sliding;
    // another pose would count as a touchdown and play the landing sound and emote.
    owner().setAnim(critteranim::Slide, kPlayLoop);
    jumpHeld = false;
    boostInput = 0;
    statsFont = vorn::findResource<plim::FontResource>(kStatsFont);
    landingSound = vorn::findResource<plim::SoundDataResource>(kLandingSound);
    windSoundData = vorn::findResource<plim::SoundDataResource>(kWindSound);
    emoteSound = nullptr;
    nextEffectTime = 0;
    windVolume = kSilent;
    time = previousTime = 0;
}

// Fills the map from slope angle in degrees to settling speed. Without the sub-table the map stays
// empty, calculateMaxSpeed answers 0 and the slide has no drag.
void PimSlideControl::buildSlopeDetailsMap(const vorn::ConfigTable& species) {
    lua_State* lua = vorn::g_LuaState;
    vorn::ConfigTable speeds(species, nullptr);
    if (!lua || !speeds.findSubTable("slideAngleSpeeds"))
        return;
    vorn::LuaStackGuard guard(lua);
    speeds.push();
    // lua_next needs the previous key on top of the stack, so the step pops just the value. A
    // skipped entry still runs that pop, because continue goes through the loop's step. The types
    // are tested first because entries with other keys or values are not part of the curve.
    for (lua_pushnil(lua); lua_next(lua, -2); lua_pop(lua, 1)) {
        if (lua_type(lua, -2) != LUA_TNUMBER || lua_type(lua, -1) != LUA_TNUMBER)
            continue;
        slopeSpeeds[static_cast<float>(lua_tonumber(lua, -2))] = static_cast<float>(lua_tonumber(lua, -1));
    }
}

kesh::FrameResult PimSlideControl::update() {
    Critter* pim = critter();
    // Without a critter the state stays 0, so the setup waits for the first tick that has one.
    if (!pim)
        return kesh::FrameResult::Yield;
    const kesh::Quat4f q = pim->getOrient();
    kesh::Vec3f facing;
    if (state == 0) {
        init();
        facing = findPimFwdDirection(*pim);
        direction = facing;
    } else {
        facing = q.transformYAxis();
        previousTime = time;
        time += tickSeconds();
    }
    setupPimJetPack(*pim);
    kesh::Vec3f d = facing;
    // The path step may have written to d before failing, so the facing is put back.
    if (!orientAndMovePimToPath(owner(), *pim, facing, d))
        d = facing;
    handleFields();
    handleItems();
    // The critter is fetched again after the field and item handling, and the tick ends here if it
    // is gone. The helpers below use critter() without a check of their own.
    if (!(pim = critter()))
        return kesh::FrameResult::Yield;

    vorn::SimCollisionResult ground;
    bool onGround = probeGround(&ground);
    kesh::Vec3f v = owner().getVelocity();
    const float speed = v.length();
    const float horizontalSpeed = v.xy().length();

    // A new heading turns the horizontal velocity without changing its length and leaves the
    // vertical part alone: (3, 4, -2) turned towards +x becomes (5, 0, -2). The speeds taken above
    // therefore still hold, except for a heading with no horizontal part, which drops the
    // horizontal motion.
    if (d != direction) {
        direction = d;
        const kesh::Vec2f along = d.xy();
        const kesh::Vec2f turned = along == kesh::Vec2f{} ? along : along.normalized() * horizontalSpeed;
        v = {turned.x, turned.y, v.z};
    }

    kesh::Vec3f slide, drag, jump;
    const kesh::ControllerState* pad = this->pad();
    if (pad && pad->isDown(BUTTON_JUMP)) {
        // One jump per press. The held flag is set even when the jump is refused, so a button
        // pressed in the air and kept down does not fire on landing.
        if (!jumpHeld && onGround && !areWeTumbling()) {
            jump.z += jumpLaunchSpeed;
            owner().setAnim(critteranim::SlideJump, kPlayOnce);
            playEmote(jumpEmote);
            // The rest of this tick runs as airborne; otherwise the snap would pull her back to
            // the ground and the slide animation would replace the jump.
            onGround = false;
        }
        jumpHeld = true;
    } else {
        jumpHeld = false;
    }
    if (pad) {
        const float axis = boostOnVerticalAxis ? pad->mainStick.y : pad->mainStick.x;
        boostInput = boostFlipped ? -axis : axis;
    }

    if (onGround) {
        pickSlideAnim();
        snapToGround(ground);
    } else {
        pickFreefallAnim();
    }
    if (onGround && speed != 0)
        updateSlideEffects(speed);
    else
        stopSlideEffects();
    updateWindSound(horizontalSpeed);

    kesh::Quat4f target = q;
    if (onGround) {
        const kesh::Vec3f s = calcSlideDirection(ground.normal, d);
        const kesh::Vec3f pull = calculateSlide(s);
        // The vertical part of the pull is dropped; gravity for the move is handed to tryMoveP
        // below.
        slide = {pull.x, pull.y, 0};
        const float theta = vorn::coords::pitch(s);
        const float slope = theta * kRadiansToDegrees;
        drawStats(speed, horizontalSpeed, &slope);
        if (speed != 0) {
            // When the velocity points below the slope, just its part along the slope counts for
            // drag: at speed 10 and 30 degrees below, that is 10 * cos(30) = 8.66.
            const float p = vorn::coords::pitch(v / speed) - theta;
            const float effective = p < 0 ? speed * std::cos(p) : speed;
            drag = calculateDrag(s, effective, calculateDragCoeff(slope));
        }
        if (s != kesh::Vec3f::zero)
            target = vorn::coords::orient(s, 0);
    } else {
        drawStats(speed, horizontalSpeed, nullptr);
        if (speed != 0)
            drag = (v / speed) * -(fallDrag * speed * speed);
        const kesh::Vec3f upright = calcSlideDirection({0, 0, 1}, d);
        if (upright != kesh::Vec3f::zero)
            target = vorn::coords::orient(upright, 0);
    }
    kesh::Quat4f turned = kesh::slerp(kTurnRate * tickSeconds(), q, target);

    owner().setVelocity(applyForces(v, jump, slide, drag));
    TryMoveInfo info;
    // Starts from the position that snapToGround may have just changed, so the snap has to come
    // first. The velocity that comes back replaces the one asked for and is what the next tick
    // starts from.
    tryMoveP(info, owner().getVelocity(), pim->getPosition(), fallGravity, false);
    owner().setVelocity(info.resultVelocity);

    turned = turned.normalized();
    // A quaternion and its negative are the same rotation; w is kept from being negative so that
    // the stored orientation has one form.
    if (turned.w < 0)
        turned = -turned;
    pim->move(tickSeconds(), info.resultPosition, turned);
    return kesh::FrameResult::Yield;
}

kesh::Vec3f PimSlideControl::applyForces(const kesh::Vec3f& velocity, const kesh::Vec3f& jump, const kesh::Vec3f& slide,
                                         const kesh::Vec3f& drag) const {
    const float dt = tickSeconds();
    // The jump is a change of speed and goes in whole, while slide and drag are accelerations and
    // are scaled by the tick. Drag is kept apart for the clamp below: a component of 3 with a drag
    // step of -5 ends at 0, not at -2.
    const kesh::Vec3f w = velocity + jump + slide * dt;
    const kesh::Vec3f g = drag * dt;
    kesh::Vec3f result;
    for (int i = 0; i < 3; ++i) {
        const float next = w[i] + g[i];
        // Drag slows a component down to zero and never turns it round.
        result[i] = w[i] > 0 ? std::max(next, 0.0f) : std::min(next, 0.0f);
    }
    return result;
}

// Downhill the pull follows s and friction weakens it. Uphill it points back against s with no
// friction, so she slows down and can start to slide back; level ground takes this second branch
// too.
kesh::Vec3f PimSlideControl::calculateSlide(const kesh::Vec3f& s) const {
    const float h = s.xy().length();
    if (s.z < 0)
        return s * calculateAccelaration(std::fabs(s.z), h, friction);
    return -s * calculateAccelaration(std::fabs(s.z), h, 0);
}

// The floor of 0 keeps friction from turning the pull round: where it outweighs the slope there is
// no pull.
float PimSlideControl::calculateAccelaration(float a, float b, float c) const {
    return std::max(calcSlideAccelaration(a, b, c, slopeGravity), 0.0f);
}

// Interpolates between the two nearest table angles and holds the end values outside them. With
// entries 10 to 5 and 30 to 15, an angle of 20 gives 5 + 10 * 10 / 20 = 10. The begin and end
// cases must be handled before std::prev(entry) is read as the lower neighbour.
float PimSlideControl::calculateMaxSpeed(float angle) const {
    if (slopeSpeeds.empty())
        return 0;
    const auto entry = slopeSpeeds.lower_bound(angle);
    if (entry == slopeSpeeds.end())
        return std::prev(entry)->second;
    if (entry->first == angle || entry == slopeSpeeds.begin())
        return entry->second;
    const auto& [fromAngle, fromSpeed] = *std::prev(entry);
    return fromSpeed + (entry->second - fromSpeed) * (angle - fromAngle) / (entry->first - fromAngle);
}

// Chooses the drag so that it cancels the downhill pull exactly at the wanted speed t, which makes
// t the speed she settles at. A pull of 8 and a t of 4 give 0.5, and 0.5 * 4 * 4 is 8 again.
// Uphill there is no drag.
float PimSlideControl::calculateDragCoeff(float slope) const {
    if (slope > 0)
        return 0;
    const float angle = std::fabs(slope) * kDegrees;
    const float pull = calculateAccelaration(std::sin(angle), std::cos(angle), friction);
    const float m = calculateMaxSpeed(std::fabs(slope));
    const float b = boostInput;
    // The stick blends from the table speed m towards a percentage of m, so 100 percent changes
    // nothing. With m = 10, a boost percentage of 150 and the stick at 0.5, t is 10 + 0.5 * (15 -
    // 10) = 12.5; full brake at 50 percent gives 5.
    const float t = b < 0 ? m + b * (m - m * brakePercent / 100) : m + b * (m * boostPercent / 100 - m);
    // A settling speed of 0 would need an endless drag: there is none instead.
    return t != 0 ? pull / (t * t) : 0.0f;
}

kesh::Vec3f PimSlideControl::calculateDrag(const kesh::Vec3f& s, float speed, float k) {
    return s * -(k * speed * speed);
}

// True just while the tumble or spin is still playing. It blocks jumping and keeps both animation
// pickers from cutting the pose short.
bool PimSlideControl::areWeTumbling() const {
    const Critter* pim = critter();
    if (!pim)
        return false;
    const int current = pim->getAnimId();
    return (current == slideAnim("slide_tumble") || current == slideAnim("slide_spin")) && !owner().animFinished();
}

void PimSlideControl::snapToGround(const vorn::SimCollisionResult& ground) {
    Critter& pim = *critter();
    const float zRadius = pim.bodyZRadius();
    // The centre is held one body radius off the contact point. The threshold of 0.7 is a slope of
    // about 45.6 degrees; beyond it a purely vertical offset would leave her body too close to the
    // surface.
    const kesh::Vec3f position = ground.normal.z < kSteepNormalZ ? ground.point + ground.normal * zRadius
                                                                 : ground.point + kesh::Vec3f{0, 0, zRadius};
    pim.move(tickSeconds(), position, pim.getOrient());
}

void PimSlideControl::pickSlideAnim() {
    Critter& pim = *critter();
    const int slowdown = slideAnim("slide_slowdown");
    const int speedup = slideAnim("slide_speedup");
    const int current = pim.getAnimId();
    bool landed = false;
    if (current == critteranim::SlideJumpland) {
        if (!owner().animFinished())
            return;
        landed = true;
    }
    if (areWeTumbling())
        return;
    // A tumble or spin counts as sliding here because the check above has let it through as
    // finished, so it goes back to a loop without a second landing.
    const bool sliding = current == critteranim::Slide || current == slowdown || current == speedup ||
                         current == slideAnim("slide_tumble") || current == slideAnim("slide_spin");
    if (sliding || landed) {
        const int wanted = boostInput > 0 ? speedup : boostInput < 0 ? slowdown : critteranim::Slide;
        if (wanted != current)
            owner().setAnim(wanted, kPlayLoop);
        if (landed)
            if (vorn::Body* body = pim.getBody())
                body->blendTime = touchdownBlend;
        return;
    }
    // Reached from any other pose, such as the jump or the fall, which is how a touchdown is
    // recognised.
    owner().setAnim(critteranim::SlideJumpland, kPlayOnce);
    if (vorn::Sound* landing = vorn::Sound::make(landingSound)) {
        landing->play();
        // Released straight after starting, since nothing here adjusts or stops this sound later.
        landing->release();
    }
    playEmote(landEmote);
}

void PimSlideControl::pickFreefallAnim() {
    const int current = critter()->getAnimId();
    // The held button counts as rising because the jump speed is not in the velocity until
    // applyForces runs at the end of the tick; without it, a jump begun while moving downhill
    // would turn into the fall pose at once.
    const bool rising = owner().getVelocity().z >= 0 || jumpHeld;
    if ((current == critteranim::SlideJump && rising) || current == critteranim::SlideJumpDown || areWeTumbling())
        return;
    owner().setAnim(critteranim::SlideJumpDown, kPlayOnce);
}

// Answers true for "Ouch" even when nothing is started, so the exception counts as handled. A
// tumble still in progress is not restarted and its emote is not repeated.
bool PimSlideControl::handleException(const char* name) {
    if (!name || std::string_view(name) != "Ouch")
        return false;
    Critter* pim = critter();
    const int tumble = slideAnim("slide_tumble");
    if (!pim || (pim->getAnimId() == tumble && !owner().animFinished()))
        return true;
    playEmote(ouchEmote);
    owner().setAnim(tumble, kPlayOnce);
    if (vorn::Body* body = pim->getBody())
        body->blendTime = 0;
    return true;
}

void PimSlideControl::playEmote(const EmotePicker& picker) {
    // The previous emote is passed in and the field takes whatever the picker returns, so the
    // field is the one place that holds the current emote.
    if (const Critter* pim = critter())
        emoteSound = picker.play(&pim->getSpecies(), emoteSound);
}

void PimSlideControl::updateSlideEffects(float speed) {
    Critter& pim = *critter();
    const char* name = surfaceUnder(owner());
    if (!name)
        return;
    vorn::ConfigTable surface("pim_sliding");
    const bool known = surface.findSubTable(name);
    const char* effect = known ? surface.getString("fx", kDefaultEffect) : kDefaultEffect;
    const char* sound = known ? surface.getString("sound", kDefaultSound) : kDefaultSound;
    if (nextEffectTime <= time) {
        slideEffect.init(effect, plim::CellSet::of(pim.getCellId()), vorn::EffectFlag::StopWithDriver, &pim, nullptr,
                         vorn::EffectHandle::kEffectPriority);
        nextEffectTime += effectRepeat;
    }
    // A change of surface ends the old loop so that the next step can start the one for the new
    // surface. On the same surface the loop carries on and just its pitch changes.
    if (surfaceName != name)
        stopAndRelease(slideSound);
    if (!slideSound)
        slideSound = startLoop(vorn::findResource<plim::SoundDataResource>(sound));
    surfaceName = name;
    // Pitch is in octaves and rises with the square root of the speed: with the defaults, speed 16
    // gives -1 + 0.25 * 4 = 0.
    if (slideSound)
        slideSound->adjustPitch(slideSoundLowestOctave + slideSoundOctaveMultiplier * std::sqrt(speed));
}

void PimSlideControl::stopSlideEffects() {
    slideEffect.detach();
    stopAndRelease(slideSound);
}

void PimSlideControl::updateWindSound(float horizontalSpeed) {
    // A new wind loop starts at the silent end and fades up. At or below the minimum speed it is
    // cut off, not faded out.
    if (horizontalSpeed > windSpeedMin) {
        if (!windSound) {
            windSound = startLoop(windSoundData);
            windVolume = kSilent;
        }
    } else {
        stopAndRelease(windSound);
    }
    if (!windSound)
        return;
    windSound->adjustPitch(windLowestOctave + windOctaveMultiplier * std::sqrt(horizontalSpeed));
    const float range = windSpeedFullVolume - windSpeedMin;
    // With no range between the two speeds the wind is at full volume as soon as it blows.
    const float target = range != 0 ? std::min(((horizontalSpeed - windSpeedMin) / range - 1) * 100, 0.0f) : 0.0f;
    // The volume moves by at most windFadeSpeed units per second. With speeds 5 and 10 as the
    // range, 7.5 gives a target of -50; a step that would reach or pass the target lands on it, so
    // the volume does not swing around it.
    const float step = (time - previousTime) * windFadeSpeed;
    if (step < std::fabs(target - windVolume))
        windVolume += target > windVolume ? step : -step;
    else
        windVolume = target;
    windSound->setVolume(windVolume);
}

void PimSlideControl::drawStats(float speed, float horizontalSpeed, const float* slope) const {
    if (!slideStats() || !statsFont)
        return;
    vorn::ui::setupFontShader(statsFont, kesh::Color4f::WHITE);
    vorn::ui::drawText(statsFont, {-200, 150}, kesh::stringprintf("Speed = %.2f", speed), 1.2f);
    vorn::ui::drawText(statsFont, {-200, 130}, kesh::stringprintf("Horiz speed = %.2f", horizontalSpeed), 1.2f);
    // The slope line is left out in the air, where update passes null.
    if (slope)
        vorn::ui::drawText(statsFont, {-200, 110}, kesh::stringprintf("Slope = %.2f", *slope), 1.2f);
    gorel::drawing::flush();
}

// The null check comes before the allocation, so no control is made without a dispatch to take it.
void makePimSlideMission(PlayerDispatch* dispatch) {
    if (dispatch)
        dispatch->spawn(new PimSlideControl);
}

// The critter may be attached after this returns, as the control does its setup in its first
// update with a critter and not on construction.
PlayerDispatch* makePimSlideControl(GameLevel* level) {
    auto* dispatch = new PlayerDispatch(level);
    makePimSlideMission(dispatch);
    return dispatch;
}

}  // namespace game
