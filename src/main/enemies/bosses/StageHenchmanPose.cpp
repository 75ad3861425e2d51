// The poser: a dancing henchman who runs to his mark on the stage, turns to the camera and holds his pose.
#include "main/enemies/bosses/StageHenchmen.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/Turning.h"
#include "main/critter/AttachedEffect.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/enemies/bosses/StageHenchmanKit.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

using kesh::FrameResult;
using kesh::Vec2f;
using namespace stage;

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kMarkReached = 0.5f;
constexpr float kFacingTolerance = kPi / 4;
constexpr float kMinRunFraction = 0.8f;
// Stays as the shared run time when no poser has a pace above 0.
constexpr float kNoRunTime = 999.0f;
constexpr float kWobbleBlend = 0.2f;

constexpr const char* s_stagePositions[StageHenchmanPose::kStagePositions] = {
    "plStagePosition01", "plStagePosition02", "plStagePosition03", "plStagePosition04",
    "plStagePosition05", "plStagePosition06", "plStagePosition07",
};

}  // namespace

StageHenchmanPose::StageHenchmanPose(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* control)
    : StageHenchmanDance(dispatch, path, control) {
    setVelocity(dispatch->getSpecies().runSpeed);
}

// A new mission loops straight on into its run, so no tick is lost between choosing the mark and
// the first step. Despite its name, started holds the stage: New, Running, then Posing.
FrameResult StageHenchmanPose::update() {
    while (true) {
        switch (started) {
        case New:
            dispatch->getDispatcher().killOtherThreads();
            pickTarget();
            started = Running;
            continue;
        case Running: return updateRun();
        default: return updatePose();
        }
    }
}

// The first poser to get here assigns marks to the whole group; the others then find themselves
// assigned and return. A poser that joins later runs this again and deals out new marks to
// everyone.
void StageHenchmanPose::pickTarget() {
    if (assigned)
        return;
    std::vector<StageHenchmanPose*> posers;
    for (StageHenchmanBoid* member = first(); member; member = member->next())
        if (StageHenchmanPose* poser = member->isStageHenchmanPose(); poser && critterOf(*poser))
            posers.push_back(poser);
    // Left to right; posers that stand level keep their order, and every one of them gets a place.
    std::stable_sort(posers.begin(), posers.end(), [](StageHenchmanPose* a, StageHenchmanPose* b) {
        return critterOf(*a)->getPosition().x < critterOf(*b)->getPosition().x;
    });
    const int n = static_cast<int>(posers.size());
    // Centres small groups on the seven marks: one or two posers start at mark 04, three or four
    // at 03, five at 02, six or more at 01. Three posers thus take 03, 04 and 05, and an eighth
    // finds no mark left.
    int mark = n <= 2 ? 3 : n <= 4 ? 2 : n == 5 ? 1 : 0;
    float runTimeAll = kNoRunTime;
    for (StageHenchmanPose* poser : posers) {
        const Critter& self = *critterOf(*poser);
        // Past the last mark, or where the level lacks one, a poser poses where it stands.
        const vorn::LocatorNode* locator = mark < kStagePositions ? findLocator(s_stagePositions[mark]) : nullptr;
        poser->target = locator ? locator->getWorldPosition().xy() : self.getPosition().xy();
        poser->assigned = true;
        ++mark;
        const float pace = kMinRunFraction * poser->getIdealSpeed();
        // The poser that needs the least time at its slowest pace sets the time for all. With an
        // ideal speed of 5 the slowest pace is 4, so distances of 8 and 16 give 2 and 4 seconds,
        // and 2 is shared.
        if (pace > 0)
            runTimeAll = std::min(runTimeAll, (poser->target - self.getPosition().xy()).length() / pace);
    }
    for (StageHenchmanPose* poser : posers)
        poser->runTime = runTimeAll;
}

// Picks the speed that covers the remaining distance in the remaining shared time, between 0.8 and
// 2 times the ideal. At an ideal of 5, 16 units in 2 seconds needs 8, while 30 units needs 15 and
// is held to 10, so that poser arrives late. Time used up means full speed, and the early return
// avoids dividing by 0.
float StageHenchmanPose::getMaxSpeed() const {
    const float ideal = getIdealSpeed();
    if (runTime <= 0)
        return 2 * ideal;
    return std::clamp(distance / runTime, kMinRunFraction * ideal, 2 * ideal);
}

void StageHenchmanPose::trackCameraHeading() {
    const Critter& self = *critter();
    toCamera = (cameraPosition(self) - self.getPosition()).xy();
    cameraDirection = toCamera.normalized();
    cameraHeading = vorn::coords::heading(cameraDirection);
}

// Fades the earlier movement out linearly: with a blend time of 0.2, three quarters of it remain
// after 0.05 seconds. A configured time of 0 returns before the division.
Vec2f StageHenchmanPose::blendPreviousMovement() const {
    const float blendTime = dispatch->getSpecies().configTable.getFloat("poseBlendTime", 0.2f);
    const float left = blendTime - elapsed;
    return left <= 0 ? Vec2f{} : previousMovement * (left / blendTime);
}

void StageHenchmanPose::calculateRunMovenent() {
    trackCameraHeading();
    // Measured before the steering, while both clocks advance after it, so the blend on this tick
    // still uses the time elapsed up to the previous one.
    distance = (target - critter()->getPosition().xy()).length();
    calculateMovement(stayInTerritory() + avoidWalls() + avoidOtherHenchmen() + headForPoint(target) +
                      blendPreviousMovement());
    const float dt = tickSeconds();
    elapsed += dt;
    runTime -= dt;
}

kesh::Quat4f StageHenchmanPose::calcOrient() const {
    const float current = headingOf(*critter());
    const float turn = wrapAngle(cameraHeading - current);
    // Starts turning to the camera when the turn, at one full circle a second, would take at least
    // as long as the rest of the run. Half a circle takes 0.5 seconds, so at speed 6 it begins 3
    // units from the mark. The step is not cut short at the target and may pass it slightly; at 30
    // ticks a second it is 12 degrees, well inside the 45 that updateRun accepts.
    if (std::abs(turn) * speed >= kTwoPi * distance || distance <= kMarkReached) {
        const float step = kTwoPi * tickSeconds();
        return vorn::coords::orient(wrapAngle(turn > 0 ? current + step : current - step), 0, 0);
    }
    return vorn::coords::orient(heading, 0, 0);
}

FrameResult StageHenchmanPose::updateRun() {
    StageHenchmanBoid::update();
    if (exceptionFlag)
        return FrameResult::Pop;
    const Critter& self = *critter();
    // Position and facing must both be right, so a poser already on its mark keeps turning before
    // it strikes the pose.
    if (distance > kMarkReached || std::abs(wrapAngle(cameraHeading - headingOf(self))) > kFacingTolerance)
        return FrameResult::Yield;
    startPose();
    return updatePose();
}

void StageHenchmanPose::startPose() {
    Critter& self = *critter();
    started = Posing;
    dispatch->setAnim(attachMirror ? "mirror_wed_strike_pose" : "wed_strike_pose", kPlayOnce);
    if (attachCert)
        self.attachThing(kHoldPoint, "fx_instances/tobrek_theater_fxs/fx_certificate");
    if (attachMirror)
        self.attachThing(kHoldPoint, "fx_instances/tobrek_theater_fxs/fx_mirror");
    // The clock that timed the movement blend now starts again to time the pose.
    elapsed = 0;
    if (isGruskWedding(self.getSpecies()))
        s_gruskCurrentEmote = s_gruskIdleEmotes.play(&self.getSpecies(), s_gruskCurrentEmote);
}

FrameResult StageHenchmanPose::updatePose() {
    Critter& self = *critter();
    elapsed += tickSeconds();
    if (exceptionFlag) {
        if (isGruskWedding(self.getSpecies()))
            stopGruskEmote();
        if (attachCert) {
            // Empties the hold point first, so the flame takes the place of the intact certificate
            // instead of burning beside it.
            self.attachThing(kHoldPoint, nullptr);
            new AttachedEffect("fx_instances/fx_certificate_flame", {}, &self, kHoldPoint, vorn::g_sim->gameScheduler,
                               true);
        }
        return FrameResult::Pop;
    }
    // A certificate holder leaves on its own time; the others hold their pose until every poser
    // still in the list has posed long enough.
    if (attachCert ? posedLongEnough() : areAllPosersDone())
        return FrameResult::Pop;
    if (elapsed >= poseTime) {
        const int wobble = self.getSpecies().findAnim(attachMirror ? "mirror_wed_pose_idle_2" : "wed_pose_idle_2");
        // Comparing with the current animation keeps the loop from restarting each tick. A species
        // without the wobble stays in the animation it has.
        if (wobble != critteranim::None && self.getAnimId() != wobble) {
            if (vorn::Body* body = self.getBody())
                body->blendTime = kWobbleBlend;
            dispatch->setAnim(wobble, kPlayLoop);
        }
        return FrameResult::Yield;
    }
    const int strike = critteranim::findOrAdd(attachMirror ? "mirror_wed_strike_pose" : "wed_strike_pose");
    // True just once, because the idle replaces the strike; the blend time of 0 makes that change
    // a straight cut.
    if (self.getAnimId() == strike && dispatch->animFinished()) {
        if (vorn::Body* body = self.getBody())
            body->blendTime = 0;
        dispatch->setAnim(attachMirror ? "mirror_wed_pose_idle" : "wed_pose_idle", kPlayLoop);
    }
    return FrameResult::Yield;
}

// Sets the flag that ends the run or pose on the next update. A mirror carrier sends the blow back
// only while posing: the exception name is read as the damage, so "12" takes 12 from the group's
// health, and a name that is no number takes 0. That path returns before the boss can be hurt. On
// the run it is hit like the others.
bool StageHenchmanPose::handleException(const char* name) {
    exceptionFlag = true;
    if (Critter* self = critter())
        s_FinaleR1Result() = static_cast<float>(self->getUniqueId());
    if (attachMirror && started == Posing) {
        // The mirror turns the blow back on the party.
        const int damage = name ? std::atoi(name) : 0;
        globals.setGroupHealth(globals.getGroupHealth() - static_cast<float>(damage));
        if (globals.getGroupHealth() <= 0)
            resetLevelOnDeath();
        return true;
    }
    hit = true;
    if (attachCert)
        hurtStageBoss();
    return true;
}

bool StageHenchmanPose::areAllPosersDone() {
    for (StageHenchmanBoid* member = first(); member; member = member->next())
        if (const StageHenchmanPose* poser = member->isStageHenchmanPose(); poser && !poser->posedLongEnough())
            return false;
    return true;
}

}  // namespace game
