/*
 * Runs a stagehand through sidling on, standing idle and sidling off, with hits breaking in at any
 * point. Hits arrive as messages that change the hit points and set the ouch flag; the next update
 * sees the difference from the count it last showed, plays the reaction and, once the prop is
 * broken, replaces the mission with a scarper. Sidle and idle animations run in a forked thread,
 * and `animThread` records that one is alive, so each change of state or health kills it first and
 * lets the next step fork a fitting one. Setup pushes the mission, reads its words and makes the
 * prop last.
 */
#include "main/enemies/bosses/StagePropGuy.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/enemies/bosses/StageHenchmen.h"
#include "main/items/Invention.h"

#include <cmath>
#include <numbers>

namespace game {

using kesh::FrameResult;
using kesh::Vec2f;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr char kPropPoint[] = "m_gun";
constexpr char kDefaultProp[] = "fx_instances/tobrek_theater_fxs/fx_pelicanprop";

/// The prop in a guy's hands; its effect sees the hit points left as input 0.
class Prop : public HeldThing {
public:
    // The count here is a copy for the effect to show; the mission keeps the real one and
    // updateHealth passes it on.
    Prop(Critter* owner, int hitPoints) : HeldThing(owner), hitPoints(hitPoints) {}

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override {
        // The base fills the array first, so that input 0 ends up with the hit points.
        HeldThing::getEffectIOArrayInput(inputs);
        (*inputs)[0] = static_cast<float>(hitPoints);
    }
    void onEffectOutputChanged(const vorn::EffectIOArray&) override {}

    int hitPoints;
};

// Without an active camera this falls back to the critter's own position, which makes the
// direction to the "camera" zero.
Vec2f cameraPoint(const Critter& critter) {
    const vorn::Camera* camera = vorn::activeCamera();
    return (camera ? camera->getPos() : critter.getPosition()).xy();
}

// Brings an angle into the range from 0 up to a full turn. fmod keeps the sign of its input, so a
// quarter turn backwards comes out negative and is lifted to three quarters.
float reduceToTurn(float angle) {
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

}  // namespace

// The axis with the larger offset wins: a camera at (-5, 3) from the point gives (-1, 0). A tie
// goes to y, and with no camera the result is (0, 1).
Vec2f calculateFwdDir(const Vec2f& point) {
    const vorn::Camera* camera = vorn::activeCamera();
    const Vec2f v = camera ? camera->getPos().xy() - point : Vec2f{};
    if (std::abs(v.x) > std::abs(v.y))
        return {v.x < 0 ? -1.0f : 1.0f, 0};
    return {0, v.y < 0 ? -1.0f : 1.0f};
}

StagePropGuy::StagePropGuy(Critter& critter) : startPosition(critter.getPosition().xy()) {}

StagePropGuy::~StagePropGuy() = default;

StagePropGuy* StagePropGuy::find(const Critter* critter) {
    for (StagePropGuy* guy = first(); guy; guy = guy->next())
        if (guy->critter() == critter)
            return guy;
    return nullptr;
}

// A prop is in one place or the other. The held one is a weak pointer, so callers must expect null
// once the critter has let go of it.
HeldThing* StagePropGuy::prop() const {
    return keptProp ? keptProp.get() : heldProp.get();
}

void StagePropGuy::makeStageProp(const char* effectName) {
    Critter& self = *critter();
    auto made = std::make_unique<Prop>(&self, numHits);
    // Counted before the prop is tried, so that hits work the same if init fails and the
    // unique_ptr discards it.
    propHealthSeen = hitPoints = numHits;
    // Without its effect or attach point there is no prop; the guy still counts his hits.
    if (made->init(kPropPoint, effectName) != Critter::ATTACH_RET::Attached)
        return;
    // With "disableProp" the mission owns the prop and the critter never holds it.
    if (self.getSpecies().configTable.getBool("disableProp", false)) {
        keptProp = std::move(made);
        return;
    }
    // The weak pointer must be taken before release(), which leaves `made` null and hands the prop
    // to the critter.
    heldProp = made.get();
    self.attachReadyMadeThing(made.release());
}

FrameResult StagePropGuy::update() {
    if (!critter())
        return FrameResult::Yield;
    // Comes first so that a hit since the last tick starts its reaction before the state gets to
    // move him.
    updateHealth();
    // Loops so that a finished reaction or an arrival flows into the next step within the same
    // tick. While `ouch` is set the state below waits.
    while (true) {
        if (ouch) {
            if (std::optional<FrameResult> result = updateOuch())
                return *result;
            continue;
        }
        switch (state) {
        case Delivering:
            if (!isOverTrapDoor())
                return updateSidle(deliveryPoint);
            // Killing the sidle thread clears `animThread`, so that the next pass through the loop
            // can fork the idle.
            state = Idle;
            killAnimThread();
            continue;
        case Leaving:
            if (!isOverEntrance())
                return updateSidle(startPosition);
            critter()->destroyThing();
            return FrameResult::Pop;
        default: return updateIdle();
        }
    }
}

std::optional<FrameResult> StagePropGuy::updateOuch() {
    // The reaction always plays to its end. With hit points left he then goes back to whatever
    // state he was in; with none he turns into a scarper.
    if (!dispatch->animFinished())
        return FrameResult::Yield;
    if (hitPoints > 0) {
        ouch = false;
        return std::nullopt;
    }
    if (HeldThing* broken = prop(); broken && broken->getEffect())
        broken->getEffect()->stop(true);
    // He passes on his speed scale and any health item he still carries. The target is set before
    // the push because the scarper runs straight for it.
    auto* scarper = new StageHenchmanScarper(dispatch, nullptr, nullptr, scarperRate, carriesHealth);
    scarper->target = exitPoint;
    dispatch->push(scarper);
    // The scarper above takes this mission's place.
    return FrameResult::Pop;
}

// Hits that land between two updates merge into one reaction. With 3 hits, losing one plays
// "ouch_1", two "ouch_2" and the last "ouch_3"; going from 3 to 1 in a single tick plays "ouch_2"
// at once.
void StagePropGuy::updateHealth() {
    if (hitPoints == propHealthSeen)
        return;
    propHealthSeen = hitPoints;
    // The cast holds because makeStageProp is where both pointers are set, and it makes nothing
    // but a Prop.
    if (auto* shown = static_cast<Prop*>(prop()))
        shown->hitPoints = hitPoints;
    // The forked animation has to end first, or it would compete with the reaction set below.
    killAnimThread();
    const char* anim = hitPoints <= 0 ? "ouch_3" : numHits - hitPoints <= 1 ? "ouch_1" : "ouch_2";
    dispatch->setAnim(anim, kPlayOnce);
    if (vorn::Body* body = critter()->getBody())
        body->blendTime = 0;
    ouch = true;
}

// Ends the threads newer than this mission's own, which is the forked animation, and leaves the
// mission running. The zero blend time lets the next animation cut in.
void StagePropGuy::killAnimThread() {
    if (!animThread)
        return;
    animThread = false;
    dispatch->getDispatcher().killNewerThreads(getThread());
    if (vorn::Body* body = critter()->getBody())
        body->blendTime = 0;
}

// Turns him side-on to his path so that he faces the front of the stage while the animation
// carries him along. If the front lies a quarter turn ahead of the way to the goal, `a` is a
// quarter turn, he sidles right and faces a quarter turn on from the goal: the front. At three
// quarters he sidles left and faces it again.
FrameResult StagePropGuy::updateSidle(const Vec2f& goal) {
    Critter& self = *critter();
    const Vec2f here = self.getPosition().xy();
    const float front = vorn::coords::heading(calculateFwdDir(here));
    const float towards = vorn::coords::heading(goal - here);
    const float a = reduceToTurn(front - towards);
    const bool right = a > 0 && a < kPi;
    const float facing = adjustHeading(wrapAngle(right ? towards + kPi / 2 : towards - kPi / 2));
    // Warps him to the spot he is on, so this changes nothing but his facing; the distance comes
    // from the animation's own movement.
    self.warp(self.getPosition(), vorn::coords::orient(facing, 0, 0), self.getCell());
    // The facing is refreshed every tick, but the animation is forked once. Its side and rate are
    // fixed at that moment, until killAnimThread allows a new fork.
    if (animThread)
        return FrameResult::Yield;
    animDeltaXYZMission(dispatch, right ? "sidle_r" : "sidle_l", kPlayLoop, true, 0, sidleRate);
    animThread = true;
    return FrameResult::Fork;
}

// Blends his facing towards the camera as he nears the delivery point: not at all at
// `turnDistance`, fully at the point itself. With a turn distance of 1, a remaining distance of
// 0.25 and 0.8 radians to go, he turns by 0.6. A distance of 0 or less switches this off and
// avoids the division.
float StagePropGuy::adjustHeading(float heading) const {
    const Critter& self = *critter();
    const float turnDistance = self.getSpecies().configTable.getFloat("trapDoorTurnDistance", 1.0f);
    const float r = (deliveryPoint - self.getPosition().xy()).length();
    if (r > turnDistance || turnDistance <= 0)
        return heading;
    const float toCamera = vorn::coords::heading(cameraPoint(self) - self.getPosition().xy());
    const float d = wrapAngle(toCamera - heading);
    return wrapAngle(heading + d * (turnDistance - r) / turnDistance);
}

// The dot product turns negative once he passes the line through the delivery point square to his
// route, so drifting sideways does no harm. From (0, 0) to (4, 0), standing at (3, 1) gives 4, not
// there yet; (4.5, 1) gives -2, past it.
bool StagePropGuy::isOverTrapDoor() const {
    const Vec2f p = critter()->getPosition().xy();
    return kesh::dot(deliveryPoint - startPosition, deliveryPoint - p) < 0;
}

// The same test with the ends swapped, for the way back.
bool StagePropGuy::isOverEntrance() const {
    const Vec2f p = critter()->getPosition().xy();
    return kesh::dot(startPosition - deliveryPoint, startPosition - p) < 0;
}

// The idle shows the damage so far: "idle_1" unhurt, "idle_2" after one hit, "idle_3" from then
// on. It is chosen when forked, and updateHealth kills the old thread, so the next idle fits the
// new count.
FrameResult StagePropGuy::updateIdle() {
    if (animThread)
        return FrameResult::Yield;
    const int damage = numHits - hitPoints;
    const char* idle = damage <= 0 ? "idle_1" : damage == 1 ? "idle_2" : "idle_3";
    startAnimMission(dispatch, idle, {.loop = true});
    animThread = true;
    return FrameResult::Fork;
}

// Touches no animation, since it runs from the message handler; the next update reacts. A hit
// after the prop is broken drops the health item and clears the flag, so the scarper he becomes
// doesn't drop another.
void StagePropGuy::takeHit() {
    if (hitPoints > 0) {
        --hitPoints;
    } else if (carriesHealth) {
        dropHealthPickup(*critter());
        carriesHealth = false;
    }
    ouch = true;
}

void StagePropGuy::leave() {
    state = Leaving;
    // The sidle thread must go, as its side was picked for the way in; the way out needs a fresh
    // choice.
    killAnimThread();
}

void setupStagePropGuy(AIDispatch* dispatch, const char* args) {
    Critter* self = dispatch->getCritter();
    if (!self)
        return;
    auto* guy = new StagePropGuy(*self);
    // Pushed before the rest of the setup, because makeStageProp asks the mission for its critter.
    dispatch->push(guy);
    // Draws from 0 to 100, so the constant reads as a percentage.
    guy->carriesHealth = kesh::rrand(100.0f) < PERCENT_PICKUP_CHANCE;

    std::string propName = kDefaultProp;
    const vorn::LocatorNode* entrance = nullptr;
    const MissionArgs words(args);
    for (const std::string& word : words.all()) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) {
            const std::string key = word.substr(0, equals);
            const char* value = word.c_str() + equals + 1;
            if (key == "sidleRate")
                guy->sidleRate = parseFloat(value);
            else if (key == "scarperRate")
                guy->scarperRate = parseFloat(value);
            else if (key == "numHits")
                guy->numHits = static_cast<int>(parseFloat(value));
            else if (key == "propName")
                propName = value;
            continue;
        }
        // A plain word must name a locator in the scene. The first is the trap door, the second
        // the entrance, and any others are passed over.
        vorn::Node* node = vorn::g_sim ? vorn::g_sim->getShapeNodeByName(word.c_str()) : nullptr;
        const vorn::LocatorNode* locator = node ? node->isLocatorNode() : nullptr;
        if (!locator)
            continue;
        if (!guy->trapDoor)
            guy->trapDoor = locator;
        else if (!entrance)
            entrance = locator;
    }
    if (guy->trapDoor) {
        const Vec2f door = guy->trapDoor->getWorldPosition().xy();
        const float distance = self->getSpecies().configTable.getFloat("distanceFromTrapDoor", 3.0f);
        // He stands `distance` from the door on the camera's side, between the two. With the door
        // at (10, 0), the camera at (10, -20) and a distance of 3, that is (10, -3).
        guy->deliveryPoint = door + (cameraPoint(*self) - door).normalized() * distance;
    }
    guy->exitPoint = entrance ? entrance->getWorldPosition().xy() : guy->startPosition;
    // Has to follow the loop, as "numHits" sets the prop's hit points and "propName" its effect.
    guy->makeStageProp(propName.c_str());
    guy->animThread = false;
}

void setPropGuyValues(AIDispatch* dispatch, const char* args) {
    StagePropGuy* guy = StagePropGuy::find(dispatch->getCritter());
    if (!guy)
        return;
    const MissionArgs words(args);
    for (const std::string& word : words.all()) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = word.substr(0, equals);
        // The sidle rate is read when a sidle animation is forked, so one already playing keeps
        // its old pace. The scarper rate is read when the prop breaks.
        if (key == "sidleRate")
            guy->sidleRate = parseFloat(word.c_str() + equals + 1);
        else if (key == "scarperRate")
            guy->scarperRate = parseFloat(word.c_str() + equals + 1);
    }
}

void propGuyMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    if (!message.as<vorn::DamageMessage>())
        return;
    // The lookup succeeds while his prop guy mission is alive. The damage amount plays no part.
    if (StagePropGuy* guy = StagePropGuy::find(dispatch->getCritter())) {
        guy->takeHit();
        return;
    }
    // He has become a scarper, who takes this as a hit.
    if (kesh::DispatchThread* thread = dispatch->getDispatcher().getCurrentThread())
        thread->raiseException("ouch");
}

int removeStageProps(lua_State*) {
    // leave() changes state and threads but removes no guy from the list, so the walk can go on;
    // each one destroys his critter later, in his own update.
    for (StagePropGuy* guy = StagePropGuy::first(); guy; guy = guy->next())
        guy->leave();
    return 0;
}

}  // namespace game
