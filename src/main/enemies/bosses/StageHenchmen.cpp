/*
 * Drives the wedding-round henchmen as missions on a critter's dispatch, with setup functions that
 * parse a mission's words, build the mission and push it. Each tick a flock member works out a
 * velocity, picks an animation from its hit flag, matches the playback rate to its speed and moves
 * under gravity. Damage reaches it in a roundabout way: the message handler raises an exception on
 * the current thread, handleException sets the hit flag, and the next pickAnim answers with an
 * ouch. Members find each other through the linked list they share, which the steering and
 * avoiding loops walk. The mirror flash stands apart from the flock and runs on its own timers.
 */
#include "main/enemies/bosses/StageHenchmen.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/enemies/bosses/StageHenchmanKit.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/nav/Cell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace game {

using kesh::FrameResult;
using kesh::Vec2f;

using namespace stage;

namespace {

// Cells a henchman may walk on: plain floor and restricted cells alike.
constexpr unsigned kNavigationFlags = nav::maskOf(nav::CellType::Floor) | nav::maskOf(nav::CellType::Restricted);
// Distance from the exit at which a scarper counts as having arrived.
constexpr float kScarperArrival = 0.5f;
constexpr float kFlashTween = 0.25f;
// Weight of the random wander when it is compiled with the pushes from edges, walls and other
// henchmen.
constexpr float kMeanderUrgency = 0.5f;

// A tween of 0 makes the pose snap in, as a reaction to a shot should.
void playOuchPose(AIDispatch* dispatch) {
    startAnimMission(dispatch, "wed_ouch_pose", {.tween = 0});
}

}  // namespace

StageHenchmanBoid::StageHenchmanBoid(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control)
    : AIBoidControl(dispatch, path, control) {
    // Navigation may already be on from an earlier mission, so it is enabled, and the current cell
    // looked up, just for a critter that lacks it.
    Critter& self = *dispatch->getCritter();
    if (!self.isNavigationAvailable()) {
        self.enableNavigation(kNavigationFlags);
        self.findCurrentNavCell();
    }
    // Starting from the way the critter already faces avoids a sudden turn on the first tick.
    // StageHenchmanRun also copies this heading as the start of its wander.
    setHeading(headingOf(self));
}

StageHenchmanBoid::~StageHenchmanBoid() = default;

float StageHenchmanBoid::getIdealSpeed() const {
    return dispatch->getSpecies().runSpeed;
}

// Heading alone, with the other two angles zero, so a henchman stays upright whatever the ground
// does.
kesh::Quat4f StageHenchmanBoid::calcOrient() const {
    return vorn::coords::orient(heading, 0, 0);
}

// The order matters: calculateRunMovenent settles this tick's speed, pickAnim turns that speed
// into an animation rate, and the move then uses the same velocity. A mission without a critter
// idles by yielding.
FrameResult StageHenchmanBoid::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    // First tick only: threads left over from earlier missions would fight over the animation, and
    // attaching null at the hold point empties the hands. Subclasses that set `started` themselves
    // skip this block.
    if (!started) {
        dispatch->getDispatcher().killOtherThreads();
        self->attachThing(kHoldPoint, nullptr);
        started = 1;
    }
    calculateRunMovenent();
    pickAnim();
    const Vec2f move = getVelocity2();
    // The velocity is flat, with z at 0; height is left to the gravity move.
    dispatch->tryMoveGravity(calcOrient(), {move.x, move.y, 0}, true, true, true);
    return FrameResult::Yield;
}

bool StageHenchmanBoid::handleException(const char*) {
    // The global holds a float, hence the cast of the id. The exception's name, which carries the
    // damage amount, is not read.
    if (Critter* self = critter())
        s_FinaleR1Result() = static_cast<float>(self->getUniqueId());
    hit = true;
    return true;
}

// Gathers one push per member as headings with urgencies, for movement that steers by heading.
// avoidOtherHenchmen is its counterpart for movement built from summed velocities. Members without
// a critter are skipped.
HeadingPush StageHenchmanBoid::steerFromOtherHenchmen() const {
    HeadingPush push;
    for (StageHenchmanBoid* member = first(); member; member = member->next())
        if (const Critter* other = critterOf(*member))
            push.compile(steerFromThing(other));
    return push;
}

Vec2f StageHenchmanBoid::avoidOtherHenchmen() const {
    Vec2f sum;
    for (StageHenchmanBoid* member = first(); member; member = member->next())
        if (const Critter* other = critterOf(*member))
            sum += avoidThing(other);
    return sum;
}

// The rate is actual speed over the speed the animation was made for, scaled with the critter's
// size so that feet don't slide. With a runAnimSpeed of 4 and a scale of 1.5 the base is 6, so a
// henchman moving at 3 plays at rate 0.5.
void StageHenchmanBoid::pickAnimRate(bool dancing) {
    const Species& species = dispatch->getSpecies();
    // A dance animation may have its own natural speed; without "danceAnimSpeed" the run's value
    // serves.
    const float base =
        dancing ? species.configTable.getFloat("danceAnimSpeed", species.runAnimSpeed) : species.runAnimSpeed;
    const float scale = base * critter()->getScale();
    // A species without an animation speed plays at the animation's own rate.
    dispatch->setAnimRate(scale > 0 ? speed / scale : 1.0f);
}

// Zeroing the body's blend time makes the reaction cut in at once instead of easing out of the
// run.
void StageHenchmanBoid::playOnceUnblended(int anim) {
    if (vorn::Body* body = critter()->getBody())
        body->blendTime = 0;
    dispatch->setAnim(anim, kPlayOnce);
}

// Target and maximum speed both derive from this, so "danceSpeed" changes the whole pace of a
// dancer. Without it he moves at run speed.
float StageHenchmanDance::getIdealSpeed() const {
    const Species& species = dispatch->getSpecies();
    return species.configTable.getFloat("danceSpeed", species.runSpeed);
}

void StageHenchmanDance::pickAnim() {
    Critter& self = *critter();
    const Species& species = self.getSpecies();
    bool dancing = false;
    // The ouch starts once and then plays out. A further hit during it keeps the flag set but does
    // not restart it, because the animation id already matches. When it ends the flag clears, and
    // the block below puts him back to running in the same tick.
    if (hit) {
        const int danceOuch = species.findAnim("wed_ouch_run");
        dancing = danceOuch != critteranim::None;
        const int ouch = dancing ? danceOuch : critteranim::findOrAdd("ouch_run");
        if (self.getAnimId() != ouch) {
            playOnceUnblended(ouch);
            // Reached just when the ouch starts, so the emote is cut once per reaction and not
            // every tick.
            if (isGruskWedding(species))
                stopGruskEmote();
        } else if (dispatch->animFinished()) {
            hit = false;
        }
    }
    // A separate test rather than an else, since the block above may just have cleared the flag.
    // `dancing` is worked out again here because a species may have one "wed_" animation without
    // the other, and the rate must fit the one that plays.
    if (!hit) {
        const int danceRun = species.findAnim("wed_run");
        dancing = danceRun != critteranim::None;
        const int run = dancing ? danceRun : critteranim::findOrAdd("run");
        if (self.getAnimId() != run)
            dispatch->setAnim(run, kPlayLoop);
    }
    pickAnimRate(dancing);
}

StageHenchmanRun::StageHenchmanRun(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control)
    : StageHenchmanDance(dispatch, path, control), meanderHeading(heading) {}

// Compiles all influences into one push before moving. The wander is one voice among them, so a
// henchman near an edge, a wall or a neighbour is still turned by it while he meanders.
void StageHenchmanRun::calculateRunMovenent() {
    HeadingPush push;
    push.compile(steerFromTerritoryEdge());
    push.compile(steerFromOtherHenchmen());
    push.compile(steerFromWalls());
    push.compile({calculateMeander(), kMeanderUrgency});
    calculateMovement(push);
}

// Wanders by a random walk on a heading of its own, which shifts by up to twice the maximum turn
// per tick and persists between ticks. The real heading chases it with a limit of half the maximum
// turn, which smooths the jitter into curves.
float StageHenchmanRun::calculateMeander() {
    const float t = getMaxTurn();
    meanderHeading = wrapAngle(meanderHeading + kesh::rrand(-2 * t, 2 * t));
    return calcTurnToHeading(heading, meanderHeading, t / 2);
}

StageHenchmanScarper::StageHenchmanScarper(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control,
                                           float speedScale, bool dropsHealth)
    : StageHenchmanBoid(dispatch, path, control), speedScale(speedScale), dropsHealth(dropsHealth) {}

FrameResult StageHenchmanScarper::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    if (!started) {
        // A scarper keeps what it holds.
        dispatch->getDispatcher().killOtherThreads();
        started = 1;
    }
    // Compares squared lengths, so no root is needed: an arrival of 0.5 means less than 0.25 here.
    // The check comes before the move, and the mission pops straight after destroying its critter
    // so that nothing below touches it.
    if ((self->getPosition().xy() - target).lengthSquared() < kScarperArrival * kScarperArrival) {
        self->destroyThing();
        return FrameResult::Pop;
    }
    return StageHenchmanBoid::update();
}

bool StageHenchmanScarper::handleException(const char*) {
    hit = true;
    return true;
}

// The scale changes the ceiling alone; the target speed stays the ideal speed. With a run speed of
// 3 and a scale of 1.5 the target is 3 and the maximum 9.
float StageHenchmanScarper::getMaxSpeed() const {
    return 2 * getIdealSpeed() * speedScale;
}

void StageHenchmanScarper::pickAnim() {
    Critter& self = *critter();
    const Species& species = self.getSpecies();
    if (hit) {
        const int ouch = species.findAnim("ouch_run");
        // The health pickup falls as the ouch starts, and clearing `dropsHealth` limits it to one
        // per scarper. For a species without "ouch_run" the hit flag clears when the current
        // animation finishes.
        if (ouch != critteranim::None && self.getAnimId() != ouch) {
            playOnceUnblended(ouch);
            if (dropsHealth) {
                dropHealthPickup(self);
                dropsHealth = false;
            }
        } else if (dispatch->animFinished()) {
            hit = false;
        }
    }
    // If the species has no "run" animation, whatever is playing carries on.
    if (!hit) {
        const int run = species.findAnim("run");
        if (run != critteranim::None && self.getAnimId() != run)
            dispatch->setAnim(run, kPlayLoop);
    }
    pickAnimRate(false);
}

void StageHenchmanScarper::calculateRunMovenent() {
    // Sums velocities instead of compiling heading pushes: cruising speed, the shoves from walls
    // and henchmen, and the pull of the exit.
    calculateMovement(cruise() + avoidWalls() + avoidOtherHenchmen() + headForPoint(target));
}

// Without `a`, `b` is not looked at. Distances are measured from where the critter stands now, and
// a tie keeps `a`.
void StageHenchmanScarper::chooseTargetPosn(AIDispatch* owner, const vorn::LocatorNode* a, const vorn::LocatorNode* b) {
    if (!a) {
        target = territoryCentre.xy();
        return;
    }
    target = a->getWorldPosition().xy();
    if (!b)
        return;
    const Vec2f here = owner->getCritter()->getPosition().xy();
    const Vec2f other = b->getWorldPosition().xy();
    if ((other - here).lengthSquared() < (target - here).lengthSquared())
        target = other;
}

StageHenchmanFlash::StageHenchmanFlash(int anim) : FaceChildrenForAnimMission(anim, kPlayOnce, -1, kFlashTween) {}

// Takes the flash's own keys and hands every other key to the base mission, so its parameters work
// here too.
void StageHenchmanFlash::setupParamValue(const std::string& key, const std::string& value) {
    if (key == "flashDelay")
        flashDelay = parseFloat(value.c_str());
    else if (key == "reflectDelay")
        reflectDelay = parseFloat(value.c_str());
    else if (key == "reflectDistance")
        reflectDistance = parseFloat(value.c_str());
    else
        FaceChildrenForAnimMission::setupParamValue(key, value);
}

FrameResult StageHenchmanFlash::update() {
    if (Critter* self = critter()) {
        // Each timer fires once and is then set to -1, the same value that switches it off from
        // the start. `elapsed` is advanced after the checks, so a delay of 0 fires on the first
        // update.
        if (flashDelay != -1 && elapsed >= flashDelay) {
            new AttachedEffect("fx_instances/tobrek_theater_fxs/fx_mirror_flash", {}, self, kHoldPoint,
                               vorn::g_sim->gameScheduler, true);
            flashDelay = -1;
        }
        if (reflectDelay != -1 && elapsed >= reflectDelay) {
            reflectDelay = -1;
            // The reflected hit appears on the line from the critter to the camera,
            // `reflectDistance` along it. At a distance of 2 it sits two units in front of him,
            // however far off the camera is.
            const kesh::Vec3f toCamera = (cameraPosition(*self) - self->getPosition()).normalized();
            const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(self->getPosition() + toCamera * reflectDistance);
            // Released at once, the shot plays out by itself.
            vorn::EffectHandle shot;
            shot.init("fx_instances/tobrek_theater_fxs/fx_reflect_hit", plim::CellSet::of(self->getCellId()), {},
                      nullptr, &origin);
        }
    }
    elapsed += tickSeconds();
    return FaceChildrenForAnimMission::update();
}

void setupStageHenchmanRun(AIDispatch* dispatch, const char* args) {
    const MissionArgs words(args);
    // "ouch" may stand anywhere among the words and is looked for apart from the path name.
    const bool ouch = std::ranges::find(words.all(), std::string("ouch")) != words.all().end();
    dispatch->push(new StageHenchmanRun(dispatch, findPathWord(words), nullptr));
    if (ouch)
        playOuchPose(dispatch);
}

void setupStageHenchmanScarper(AIDispatch* dispatch, const char* args) {
    const MissionArgs words(args);
    bool ouch = false;
    vorn::AIPath* path = nullptr;
    const vorn::LocatorNode* a = nullptr;
    const vorn::LocatorNode* b = nullptr;
    for (const std::string& word : words.all()) {
        if (word == "ouch") {
            ouch = true;
        } else if (vorn::AIPath* named = path ? nullptr : vorn::AIPath::find(word.c_str())) {
            path = named;
        } else if (!a) {
            a = findLocator(word);
        } else {
            b = findLocator(word);
        }
    }
    auto* scarper = new StageHenchmanScarper(dispatch, path, nullptr, 1.0f, false);
    dispatch->push(scarper);
    // The scarper heads for whatever `target` holds, so it has to be chosen here before he starts
    // to run.
    scarper->chooseTargetPosn(dispatch, a, b);
    if (ouch)
        playOuchPose(dispatch);
}

void setupStageHenchmanPose(AIDispatch* dispatch, const char* args) {
    auto* poser = new StageHenchmanPose(dispatch, nullptr, nullptr);
    const MissionArgs words(args);
    for (const std::string& word : words.all()) {
        // Splits "key=value" words at the first equals sign: for "poseTime=2.5" it is at index 8,
        // the key is the 8 characters before it and the value starts at index 9. Words without one
        // are plain switches, and unknown words are ignored.
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            const std::string key = word.substr(0, equals);
            const float value = parseFloat(word.c_str() + equals + 1);
            if (key == "poseTime")
                poser->poseTime = value;
            else if (key == "wobbleTime")
                poser->wobbleTime = value;
        } else if (word == "attachCert") {
            poser->attachCert = true;
        } else if (word == "attachMirror") {
            poser->attachMirror = true;
        }
    }
    // Records how the critter is moving before the poser takes over, as the previous movement it
    // begins with.
    poser->previousMovement = dispatch->getVelocity().xy();
    dispatch->push(poser);
}

void setupStageHenchmanFlash(AIDispatch* dispatch, const char* args) {
    const MissionArgs words(args);
    if (words.empty())
        return;
    // The first word names the animation; the remaining words are parameters.
    auto* flash = new StageHenchmanFlash(dispatch->getSpecies().findAnim(words.first().c_str()));
    for (const std::string& word : words.rest())
        flash->setupParams(word);
    dispatch->push(flash);
}

// Other messages, and damage while no thread is current, are dropped. The flock's handlers shown
// here ignore the name and treat any exception as one hit.
void henchmanMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    const auto* damage = message.as<vorn::DamageMessage>();
    kesh::DispatchThread* thread = dispatch->getDispatcher().getCurrentThread();
    if (!damage || !thread)
        return;
    // Room enough for any 32-bit integer: at most 11 characters with the sign, plus the
    // terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%i", damage->amount);
    thread->raiseException(name);
}

}  // namespace game
