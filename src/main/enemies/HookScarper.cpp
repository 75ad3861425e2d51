// The henchman who scarpers: he runs from the player while scared, then slows to a stop and idles.
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Boid.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"

namespace game {

using kesh::FrameResult;

namespace {

constexpr nav::TypeMask kScarperCells = 0x11;

// Two steps share the work: runStep moves him in Run and SlowDown, pauseStep idles him in Pause,
// and both call decideState before anything else.
class HookScarperMission : public AIPlayerTrackingBoid {
public:
    enum State { Start = 0, Run = 1, SlowDown = 2, Pause = 3 };

    explicit HookScarperMission(AIDispatch* dispatch) : AIPlayerTrackingBoid(dispatch, nullptr, nullptr) {
        Critter& self = *dispatch->getCritter();
        const Species& species = self.getSpecies();
        panicTime = species.configTable.getFloat("panicTime", 3.0f);
        // A species without its own scared speeds uses its normal running ones.
        runScaredAnimSpeed = species.configTable.getFloat("runScaredAnimSpeed", species.runAnimSpeed);
        runScaredSpeed = species.configTable.getFloat("runScaredSpeed", species.runSpeed);
        // Puts the last scare further back than the panic lasts: with a panicTime of 3 it is -4,
        // which at clock 0 is 4 seconds ago, so he does not start out scared.
        lastScaredTime = -1 - panicTime;
        self.enableNavigation(kScarperCells);
        setHeading(vorn::coords::heading(self.getOrient()));
    }

    FrameResult update() override {
        if (state == Start)
            state = Run;
        while (true) {
            int before = state;
            // A step that hands over to the other has changed the state, so the loop runs the
            // other one within the same tick and RunAgain never leaves this method.
            FrameResult result = state == Pause ? pauseStep() : runStep();
            if (state == before)
                return result;
        }
    }

    float getTargetSpeed() const override { return state == SlowDown ? 0 : runScaredSpeed; }
    float getMaxSpeed() const override { return 2 * runScaredSpeed; }

private:
    // A player within trackingDistance restarts the panic from any state. With a panicTime of 3
    // and the player last near at clock 10, he runs until 13 and then slows; with a runScaredSpeed
    // of 6 he pauses once his speed is below 3.
    void decideState() {
        trackPlayer();
        if (playerDistance <= trackingDistance)
            lastScaredTime = clock;
        if (clock - lastScaredTime < panicTime)
            state = Run;
        else if (state == Run)
            state = SlowDown;
        else if (state == SlowDown && speed < runScaredSpeed * 0.5f)
            state = Pause;
    }

    // Returns at once, without moving, when the decision hands the tick to the pause.
    FrameResult runStep() {
        decideState();
        if (state == Pause)
            return FrameResult::RunAgain;
        HeadingPush push = steerFromPlayer();
        push.compile(steerFromWalls());
        calculateMovement(push);
        Critter& self = *critter();
        const int run = critteranim::findOrAdd("run_scared");
        if (self.getAnimId() != run)
            dispatch->setAnim(run, kPlayLoop);
        const float animSpeed = runScaredAnimSpeed * self.getScale();
        // Fits the animation to the ground speed: a runScaredAnimSpeed of 4 at scale 1.5 makes 6,
        // so a speed of 3 plays at half rate. The test avoids a division by zero.
        dispatch->setAnimRate(animSpeed != 0 ? speed / animSpeed : 1);
        const kesh::Quat4f orient = vorn::coords::orient(heading, 0, 0);
        dispatch->tryMoveGravity(orient, {velocity.x, velocity.y, 0}, true, true, true);
        clock += tickSeconds();
        return FrameResult::Yield;
    }

    FrameResult pauseStep() {
        decideState();
        if (state != Pause)
            return FrameResult::RunAgain;
        dispatch->setAnim(critteranim::Idle1, kPlayLoop);
        return FrameResult::Yield;
    }

    float panicTime;
    float runScaredAnimSpeed;
    float runScaredSpeed;
    float lastScaredTime;  ///< the clock when the player was last near
    float clock = 0;       ///< seconds of running; it stands still in the pause
};

void setupHookThrowerScarper(AIDispatch* dispatch, const char*) {
    if (!dispatch->getCritter())
        return;
    // The other threads are ended first, so that none goes on driving the critter beside this
    // mission.
    dispatch->getDispatcher().killOtherThreads();
    dispatch->push(new HookScarperMission(dispatch));
}

MissionRegistration scarperName("hook_thrower_scarper", setupHookThrowerScarper);

}  // namespace

}  // namespace game
