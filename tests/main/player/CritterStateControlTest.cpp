/*
 * Drives a stack of control states through real world ticks and compares the order in which the
 * states report their callbacks. Each test spawns a critter whose control knows three states,
 * sends messages through the router, ticks, and then reads the top state, the depth, the previous
 * id or the log. A message sent between two ticks takes effect in the next one, so sending and
 * ticking alternate. The states write to the log through their control pointer, so they work only
 * under the logging control that registers them.
 */
#include "main/player/CritterStateControl.h"
#include "elem/kesh/task/Scheduler.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/player/CSMessageRouter.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// kUnknown is never registered, so a push of it must leave the stack as it is. The other ids also
// appear as digits in the log and in messages such as "go 2".
enum : int { kRest = 1, kWalk = 2, kGhost = 3, kUnknown = 99 };

/// The states of the test write what happens to them into the control's log.
class LoggingControl : public CritterStateControl {
public:
    LoggingControl();
    void note(const std::string& entry) { log.push_back(entry); }

    std::vector<std::string> log;
    // The walk copies this in its movement update, so a test can change it while the state is
    // live. Thirty ticks make a second: at 3 the critter covers 3 units in tick(30).
    kesh::Vec3f walkVelocity{3, 0, 0};
    std::uint32_t walkFlags = 0;
};

// T is the finished state class, handed on to the typed base; kId is the number that starts its
// log entries.
template <class T, int kId>
class LoggedState : public CritterStateTyped<T, kId> {
public:
    // Movement and animation stay out of the log, so a tick on which nothing else happens adds one
    // "update" entry.
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override { log("update"); }
    void init(const CSParamBlock*) override { log("init"); }
    void suspend() override { log("suspend"); }
    void resume() override { log("resume"); }
    void terminate() override { log("terminate"); }

    /// "go N" pushes N at once, "swap N" replaces this state by N, "pop" pops it; each then writes to the state.
    bool handleMessage(const CSMessage& message) override {
        const auto* notify = message.as<CSNotifyMessage>();
        if (!notify)
            return false;
        // Logged before the transition is signalled, so "got" stands ahead of the suspend, init or
        // terminate entries that the message causes.
        log("got " + notify->name);
        const std::string& name = notify->name;
        if (name.starts_with("go "))
            owner().signalTransition(TransitionType::Push, std::stoi(name.substr(3)), nullptr);
        else if (name.starts_with("swap "))
            owner().signalTransition(TransitionType::Replace, std::stoi(name.substr(5)), nullptr);
        else if (name == "pop")
            owner().signalTransition(TransitionType::Pop, 0, nullptr);
        else
            return false;
        // After a swap or a pop this state has already been terminated, so the write relies on the
        // object outliving its own handler.
        ++this->step;
        return true;
    }

protected:
    // The cast is unchecked; it holds because LoggingControl's constructor is what registers these
    // states.
    LoggingControl& owner() const { return *static_cast<LoggingControl*>(this->control); }
    void log(const std::string& what) { owner().note(std::to_string(kId) + " " + what); }
};

class RestState : public LoggedState<RestState, kRest> {};

class WalkState : public LoggedState<WalkState, kWalk> {
public:
    void updateMovement(CSMovementFrame* frame) override {
        frame->velocity = owner().walkVelocity;
        frame->flags = owner().walkFlags;
    }
    // Refuses rest alone, which gives the verify test one id that is turned down and another, the
    // ghost, that goes through.
    bool verifyTransition(int id) override { return id != kRest; }
};

class GhostState : public LoggedState<GhostState, kGhost> {
public:
    /// Pops itself in its first update; the pop waits for the next tick.
    void updateState() override {
        log("update");
        owner().signalTransition(TransitionType::Pop, 0, nullptr);
    }
};

LoggingControl::LoggingControl() {
    registerState(kRest, RestState::creator);
    registerState(kWalk, WalkState::creator);
    registerState(kGhost, GhostState::creator);
    // This names the default without pushing it: getState() stays -1 until the first tick.
    defaultStateId = kRest;
}

class CritterStateControlTest : public support::CritterWorldTest {
protected:
    CritterStateControlTest() {
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5, collisionAspectRatio = 2}})");
        loadSmallLevel();
    }

    // The control is handed over through the init data and never deleted here. The fixture
    // remembers the newest one, so a test with two critters must save the first pointer before it
    // spawns the second.
    Critter& spawnControlled(const kesh::Vec3f& at = {-5, 0, 1}) {
        CritterInit init;
        init.species = findSpecies("hench");
        init.position = at;
        init.control = control = new LoggingControl;
        Critter* made = newCritter(init);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    void send(Critter& critter, TransitionType transition, int id, bool verify = false) {
        CSMessageRouter::sendMessage(&critter, CSTransitionMessage(&critter, transition, id, nullptr, verify, 0), 0);
    }
    void notify(Critter& critter, const char* name) {
        CSMessageRouter::sendMessage(&critter, CSNotifyMessage(&critter, name), 0);
    }
    // Returns the entries so far and leaves the log empty, so that later checks see just what
    // follows.
    std::vector<std::string> takeLog() { return std::exchange(control->log, {}); }

    LoggingControl* control = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(CritterStateControlTest, TheFirstTickPushesTheDefaultState) {
    spawnControlled();
    EXPECT_EQ(control->getState(), -1);
    tick();
    EXPECT_EQ(control->getState(), kRest);
    EXPECT_EQ(control->getPreviousStateId(), -1);
    EXPECT_EQ(takeLog(), (Log{"1 init", "1 update"}));
}

TEST_F(CritterStateControlTest, PushSuspendsAndPopTerminatesAndResumes) {
    Critter& critter = spawnControlled();
    tick();
    takeLog();
    send(critter, TransitionType::Push, kWalk);
    EXPECT_EQ(control->getState(), kRest) << "a message waits for the next tick";
    tick();
    EXPECT_EQ(control->getState(), kWalk);
    EXPECT_EQ(control->stackDepth(), 2u);
    EXPECT_EQ(control->getPreviousStateId(), kRest);
    send(critter, TransitionType::Pop, 0);
    tick();
    EXPECT_EQ(control->getState(), kRest);
    EXPECT_EQ(control->getPreviousStateId(), kWalk);
    // The push tick gives the first three entries and the pop tick the last three. Rest is
    // suspended under the walk, not terminated, and the state that ends up on top is updated in
    // the same tick.
    EXPECT_EQ(takeLog(), (Log{"1 suspend", "2 init", "2 update", "2 terminate", "1 resume", "1 update"}));
}

TEST_F(CritterStateControlTest, OnlyAClearTakesMinusOneForTheDefault) {
    Critter& critter = spawnControlled();
    tick();
    send(critter, TransitionType::Push, kWalk);
    // Neither -1 nor the unregistered 99 adds a state: of the three pushes the walk alone counts,
    // hence depth 2.
    send(critter, TransitionType::Push, -1);
    send(critter, TransitionType::Push, kUnknown);
    tick();
    EXPECT_EQ(control->getState(), kWalk);
    EXPECT_EQ(control->stackDepth(), 2u);
    send(critter, TransitionType::ClearAndPush, -1);
    tick();
    EXPECT_EQ(control->getState(), kRest);
    EXPECT_EQ(control->stackDepth(), 1u);
    EXPECT_EQ(control->getPreviousStateId(), kRest) << "a clear leaves the bottom state's id";
}

TEST_F(CritterStateControlTest, ATransitionFromUpdateWaitsForTheNextTick) {
    Critter& critter = spawnControlled();
    tick();
    send(critter, TransitionType::Push, kGhost);
    tick();
    EXPECT_EQ(control->getState(), kGhost);
    // The tick before pushed the ghost and ran its first update, which queued the pop; this one
    // carries it out.
    tick();
    EXPECT_EQ(control->getState(), kRest);
}

TEST_F(CritterStateControlTest, ATransitionFromAHandlerActsAtOnceAndTheNextMessageSeesIt) {
    Critter& critter = spawnControlled();
    tick();
    takeLog();
    // All three are queued while rest is on top. "go 2" pushes the walk at once, so "pop" reaches
    // the walk and uncovers rest, which then gets "swap 2". The swap replaces the bottom state, so
    // the depth is 1, and the single update comes after the last message.
    notify(critter, "go 2");
    notify(critter, "pop");
    notify(critter, "swap 2");
    tick();
    EXPECT_EQ(control->getState(), kWalk);
    EXPECT_EQ(control->stackDepth(), 1u);
    EXPECT_EQ(takeLog(), (Log{"1 got go 2", "1 suspend", "2 init", "2 got pop", "2 terminate", "1 resume",
                              "1 got swap 2", "1 terminate", "2 init", "2 update"}));
}

TEST_F(CritterStateControlTest, AStackEmptiedByAMessageGetsTheDefaultStateNextTick) {
    Critter& critter = spawnControlled();
    tick();
    send(critter, TransitionType::Pop, 0);
    tick();
    // The tick that empties the stack does not refill it; the default comes at the next one.
    EXPECT_EQ(control->getState(), -1);
    tick();
    EXPECT_EQ(control->getState(), kRest);
}

TEST_F(CritterStateControlTest, AVerifiedTransitionAsksTheTopState) {
    Critter& critter = spawnControlled();
    tick();
    send(critter, TransitionType::Push, kWalk);
    tick();
    send(critter, TransitionType::Replace, kRest, true);
    tick();
    EXPECT_EQ(control->getState(), kWalk) << "the walk refuses to go back to rest";
    send(critter, TransitionType::Replace, kGhost, true);
    tick();
    // The ghost asks to be popped in its first update, but that waits a tick, so it is still on
    // top here.
    EXPECT_EQ(control->getState(), kGhost);
}

TEST_F(CritterStateControlTest, OtherWorldMessagesAreIgnored) {
    Critter& critter = spawnControlled();
    tick();
    takeLog();
    critter.onMessage(vorn::Message(vorn::MessageType::Alert, &critter));
    tick();
    EXPECT_EQ(takeLog(), (Log{"1 update"}));
}

TEST_F(CritterStateControlTest, TheWalkMovesByProbeOrThroughWallsWithoutIt) {
    // The wall spans x = 0.25 to 1.75; the box reaches 0.5 either side of the middle.
    Critter& critter = spawnControlled({-3, 0, 1});
    tick();
    send(critter, TransitionType::Push, kWalk);
    tick(60);
    // With a half width of 0.5 against a face at 0.25, the middle may come no further than -0.25.
    // Unhindered, 60 ticks at 3 a second would have carried it from -3 to 3.
    EXPECT_LE(critter.getPosition().x, -0.25f);
    EXPECT_GT(critter.getPosition().x, -0.4f);
    EXPECT_NEAR(critter.getPosition().z, 1.0f, 1e-3f);
    // The control reports the movement that was achieved: the walk still asks for 3.
    EXPECT_NEAR(control->getVelocity().x, 0.0f, 1e-4f);

    control->walkFlags = CSMovementFrame::kNoCollision;
    const float x = critter.getPosition().x;
    tick(30);
    EXPECT_NEAR(critter.getPosition().x, x + 3.0f, 1e-3f);
    EXPECT_EQ(control->getVelocity().x, 3.0f);
}

TEST_F(CritterStateControlTest, ADelayedMessageReachesOnlyALiveTarget) {
    kesh::Scheduler& system = kesh::getSystemScheduler();
    system.setFrameTiming(kSecondsPerTick, kTicksPerSecond);
    Critter& stays = spawnControlled({-5, 0, 1});
    // The second spawn overwrites control, so the first critter's is kept here for the log.
    LoggingControl* staying = control;
    Critter& leaves = spawnControlled({5, 0, 1});
    tick();
    CSMessageRouter::sendMessage(&stays, CSNotifyMessage(&stays, "first"), 0.5f);
    CSMessageRouter::sendMessage(&stays, CSNotifyMessage(&stays, "second"), 0.5f);
    CSMessageRouter::sendMessage(&leaves, CSNotifyMessage(&leaves, "never"), 0.5f);
    staying->log.clear();
    for (int i = 0; i < 6; ++i)
        system.runFrame();
    leaves.destroyThing();
    tick();
    // The delay of half a second is 15 frames. The first 6 leave the messages pending while the
    // target is destroyed, and these 14 bring the count to 20, past the due time.
    for (int i = 0; i < 14; ++i)
        system.runFrame();
    tick();
    // Two world ticks give two updates; the scheduler's frames add none. Messages due together
    // arrive in the order they were sent.
    EXPECT_EQ(staying->log, (Log{"1 update", "1 got first", "1 got second", "1 update"}));
    EXPECT_EQ(GetMessageRouter().pendingCount(), 0u);
}

}  // namespace
}  // namespace game
