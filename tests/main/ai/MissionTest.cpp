/*
 * Checks how a critter's mission text becomes running missions, and how single missions wait,
 * turn, animate and end. Each entry of the text names a registered factory, which may push
 * missions on the critter's thread; the last one pushed runs first. A thread with no missions left
 * is gone, so threadCount tells whether a mission has ended. The probe factories and their
 * missions write to one global log, whose order shows both making and running.
 */
#include "elem/kesh/task/Dispatcher.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "support/game/GuardWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace game {
namespace {

using namespace critteranim;
using kesh::FrameResult;

// The specialAI name is a prefix that is tried first when a mission is looked up: "test" turns
// probe_second into test_probe_second.
constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, turnSpeed = 180, nudgeFriction = 0.5},
    special = {resourceName = "guard", baseCollisionRadius = 0.5, specialAI = "test"},
    slippery = {resourceName = "guard", baseCollisionRadius = 0.5, nudgeFriction = 1.5},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5},
})";

// Global because the factories are plain functions with nowhere to keep state; SetUp clears it, or
// entries of an earlier test would be compared too.
std::vector<std::string> g_log;

// Logs when it runs, and pops.
class LoggingMission : public AIMission {
public:
    explicit LoggingMission(std::string name) : name(std::move(name)) {}
    FrameResult update() override {
        g_log.push_back(std::string("run ").append(name));
        // Popping passes the same tick on to the mission beneath, so a stack of these empties in
        // one tick.
        return FrameResult::Pop;
    }

private:
    std::string name;
};

// Each name gives a function of its own, so a factory knows its name without captured state. The
// name must be a named array, as a string literal cannot be a template argument.
template <const char* Name>
void logging(AIDispatch* dispatch, const char* args) {
    std::string entry = "make ";
    entry.append(Name);
    // Null and empty arguments are logged differently, so a test can tell which one a factory got:
    // "make probe_first|" against "make probe_first null|".
    entry.append(args ? "|" : " null|").append(args ? args : "");
    g_log.push_back(std::move(entry));
    dispatch->push(new LoggingMission(Name));
}

constexpr char kFirst[] = "probe_first";
constexpr char kSecond[] = "probe_second";
constexpr char kSpecialSecond[] = "test_probe_second";
MissionRegistration first(kFirst, logging<kFirst>);
MissionRegistration second(kSecond, logging<kSecond>);
MissionRegistration specialSecond(kSpecialSecond, logging<kSpecialSecond>);

kesh::Vec3f g_seenAt;
float g_seenHeading = 0;
MissionRegistration where("probe_where", [](AIDispatch* dispatch, const char*) {
    g_seenAt = dispatch->getCritter()->getPosition();
    g_seenHeading = vorn::coords::heading(dispatch->getCritter()->getOrient());
});

class MissionTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
        g_log.clear();
    }

    static float headingOf(const Critter& critter) { return vorn::coords::heading(critter.getOrient()); }
};

TEST_F(MissionTest, LaterEntriesRunFirstAndASpecialNameComesBeforeThePlainOne) {
    // Both factories run during the spawn, in the order of the text, and no mission runs until the
    // tick. There is no test_probe_first, so the first entry falls back to the plain name.
    spawnWith("special", "probe_first a b;probe_second c");
    tick();
    EXPECT_THAT(g_log, testing::ElementsAre("make probe_first|a b", "make test_probe_second|c", "run test_probe_second",
                                            "run probe_first"));
}

TEST_F(MissionTest, AFactoryFindsTheCritterWhereItIsPlacedAndFacingAsPlaced) {
    spawnWith("guard", "probe_where", {3, -4, 1}, vorn::coords::orient(1.0f, 0, 0));
    EXPECT_EQ(g_seenAt, (kesh::Vec3f{3, -4, 1}));
    EXPECT_NEAR(g_seenHeading, 1.0f, 1e-5f);
}

TEST_F(MissionTest, AnEntryWithoutABlankGivesItsFactoryTheEmptyText) {
    spawnWith("guard", "probe_first;probe_second ");
    EXPECT_THAT(g_log, testing::ElementsAre("make probe_first|", "make probe_second|"));
}

TEST_F(MissionTest, IdleEndsTheWholeThread) {
    // Idle lies on top and takes the whole thread with it, so probe_first is made but never run.
    Critter& critter = spawnWith("guard", "probe_first;idle");
    tick();
    EXPECT_THAT(g_log, testing::ElementsAre("make probe_first|"));
    EXPECT_EQ(threadCount(critter), 0);
    EXPECT_EQ(critter.getAnimId(), Idle);
}

TEST_F(MissionTest, AMissionPushedBetweenTicksGoesOnTheOldestThreadAndRunsOnItsNextTurn) {
    Critter& critter = spawnWith("guard", "none");
    AIDispatch& dispatch = dispatchOf(critter);
    dispatch.push(new LoggingMission("alone"));  // no thread yet: one is made for it
    EXPECT_EQ(threadCount(critter), 1);
    tick();
    EXPECT_THAT(g_log, testing::ElementsAre("run alone"));

    g_log.clear();
    {
        // What is pushed within the scope goes on a thread of its own. The wait outlasts the test,
        // so that thread stays the oldest living one.
        kesh::Dispatcher::ScopedSpawn scope(&dispatch.getDispatcher());
        waitTimeMission(&dispatch, 100);
    }
    dispatch.spawn(new LoggingMission("newer"));
    tick();
    g_log.clear();
    const int threads = threadCount(critter);
    dispatch.push(new LoggingMission("between"));
    EXPECT_EQ(threadCount(critter), threads) << "no thread is made while one lives";
    tick();
    EXPECT_THAT(g_log, testing::ElementsAre("run between"));
}

TEST_F(MissionTest, ANudgeIsDampedAndStopsWhenSmall) {
    const struct {
        const char* species;
        kesh::Vec3f nudge, after;
    } cases[] = {
        {"guard", {0.06f, 0, 0}, {}},  // halved, its square 0.0009 is below the threshold
        {"guard", {1, 0, 0}, {0.5f, 0, 0}},
        {"slippery", {1, 0, 0}, {}},  // friction above 1 stops it after one move
    };
    // Taking 1.5 of a nudge off it would leave -0.5 and push the critter back, so the damping must
    // stop at zero instead.
    for (const auto& c : cases) {
        Critter& critter = spawnWith(c.species, nullptr);
        dispatchOf(critter).nudge = c.nudge;
        tick();
        EXPECT_EQ(dispatchOf(critter).nudge, c.after) << c.species;
    }
}

TEST_F(MissionTest, ARezInFadesTheCritterInOverThreeSecondsBeforeItsMissionsRun) {
    CritterInit init;
    init.species = findSpecies("guard");
    init.missions = "probe_first";
    init.rezIn = true;
    Critter& critter = *newCritter(init);
    // The fade of 3 seconds is 90 ticks: 45 give an alpha of 0.5, after 89 the mission still
    // waits, the 90th completes the fade and the 91st runs the mission.
    tick(45);
    EXPECT_NEAR(critter.alpha, 0.5f, 1e-5f);
    EXPECT_TRUE(g_log.size() == 1) << "made, but not run";
    tick(44);
    EXPECT_TRUE(g_log.size() == 1);
    tick();
    EXPECT_FLOAT_EQ(critter.alpha, 1);
    tick();
    EXPECT_THAT(g_log, testing::ElementsAre("make probe_first|", "run probe_first"));
}

TEST_F(MissionTest, AFarPlayerIsLookedForLessOften) {
    // 1 unit beyond the range, the next look is 0.6 s away; 60 units beyond, 5 s.
    const struct {
        float beyond;
        int ticks;
    } cases[] = {{1, 18}, {60, 150}};
    for (const auto& c : cases) {
        Critter& child = spawnChild({0, 4 + c.beyond, 1});
        Critter& critter = spawnWith("guard", nullptr);
        {
            kesh::Dispatcher::ScopedSpawn scope(&dispatchOf(critter).getDispatcher());
            waitForPlayerInRangeMission(&dispatchOf(critter), 4);
        }
        // This tick takes the first look, at the far child, and sets the delay from it. Only then
        // does the child come into range, unnoticed until 18 or 150 more ticks have passed.
        tick();
        child.warp({0, 3, 1}, child.getOrient(), nullptr);
        tick(c.ticks - 1);
        EXPECT_EQ(threadCount(critter), 1) << c.beyond;
        tick();
        EXPECT_EQ(threadCount(critter), 0) << c.beyond;
        removeCritters();
    }
}

TEST_F(MissionTest, FacingTheChildForAnAnimationTakesItsSpeedAndTween) {
    spawnChild({-5, 0, 1});  // a quarter turn to the left
    Critter& critter = spawnWith("guard", "face_kids_for_anim detect speed=90 tween=0.5 loud");
    // Ten ticks at 90 degrees a second make 30 degrees, short of the quarter turn; the species'
    // own 180 would have given 60.
    tick(10);
    EXPECT_EQ(critter.getAnimId(), Detect);
    EXPECT_FLOAT_EQ(critter.getBody()->blendTime, 0.5f);
    EXPECT_NEAR(headingOf(critter), kesh::kPi / 6, 1e-4f) << "90 degrees a second for a third of a second";

    // Another animation ends it.
    dispatchOf(critter).setAnim(Walk, 0);
    tick();
    EXPECT_EQ(threadCount(critter), 0);

    // So does an animation that the species lacks, which is never played.
    Critter& lacking = spawnWith("guard", "face_kids_for_anim nosuchanim");
    const int before = lacking.getAnimId();
    tick();
    EXPECT_EQ(threadCount(lacking), 0);
    EXPECT_EQ(lacking.getAnimId(), before);
}

TEST_F(MissionTest, ABlockFacesThePlayerAndHoldsTheBlockForItsAnimation) {
    spawnChild({5, 0, 1});
    Critter& critter = spawnWith("guard", nullptr);
    {
        kesh::Dispatcher::ScopedSpawn scope(&dispatchOf(critter).getDispatcher());
        blockMission(&dispatchOf(critter), "detect");
    }
    tick();
    EXPECT_TRUE(critter.blocking);
    EXPECT_EQ(critter.getAnimId(), Detect);
    EXPECT_NEAR(headingOf(critter), -kesh::kHalfPi, 1e-5f) << "at once, not at the turn speed";
    tick(35);
    EXPECT_FALSE(critter.blocking);
    EXPECT_EQ(threadCount(critter), 0);
}

TEST_F(MissionTest, AnExceptionTakesOffTheMissionsUntilOneHandlesIt) {
    class Catcher : public AIMission {
    public:
        FrameResult update() override { return FrameResult::Yield; }
        // True means handled: the unwinding stops here and this mission stays on its thread.
        bool handleException(const char* name) override {
            caught = name;
            return true;
        }
        std::string caught;
    };
    Critter& critter = spawnWith("guard", nullptr);
    auto* catcher = new Catcher;
    {
        // The catcher lies at the bottom and the exception on top, so the wait between them has to
        // be taken off on the way down.
        kesh::Dispatcher::ScopedSpawn scope(&dispatchOf(critter).getDispatcher());
        dispatchOf(critter).push(catcher);
        waitTimeMission(&dispatchOf(critter), 10);
        exceptionMission(&dispatchOf(critter), "hurt");
    }
    EXPECT_EQ(catcher->caught, "hurt");
    EXPECT_EQ(catcher->getThread()->getTopFrame(), catcher);
}

TEST_F(MissionTest, TurningHalfRoundWrapsTheHeading) {
    // As a level script gives it, once the critter stands in its place.
    Critter& critter = spawnWith("guard", nullptr, {0, 0, 1}, vorn::coords::orient(3.0f, 0, 0));
    dispatchOf(critter).spawnMissions("turn180");
    // The turn takes 30 ticks, so 15 fall in its middle and 35 past its end. 3 + pi is about 6.14,
    // beyond pi, and wraps to about -0.14.
    tick(15);
    EXPECT_EQ(threadCount(critter), 1) << "half a turn at 180 degrees a second takes a second";
    tick(20);
    EXPECT_EQ(threadCount(critter), 0);
    EXPECT_NEAR(headingOf(critter), 3.0f + kesh::kPi - 2 * kesh::kPi, 1e-4f);
}

TEST_F(MissionTest, PlayAnimWaitsOrNot) {
    Critter& waiting = spawnWith("guard", "play_anim detect");
    Critter& hasty = spawnWith("guard", "play_anim detect nowait");
    Critter& looping = spawnWith("guard", "play_anim walk loop tween=0.5");
    // After one tick "nowait" has started its animation and is done. After 40 more "detect" has
    // run out as well, and only the loop still holds its thread.
    tick();
    EXPECT_EQ(hasty.getAnimId(), Detect);
    EXPECT_EQ(threadCount(hasty), 0);
    EXPECT_FLOAT_EQ(looping.getBody()->blendTime, 0.5f);
    tick(40);
    EXPECT_EQ(threadCount(waiting), 0);
    EXPECT_EQ(threadCount(looping), 1);
    EXPECT_EQ(looping.getAnimId(), Walk);
}

TEST_F(MissionTest, FollowingAPathWithoutPointsEndsAtOnce) {
    // With no point to walk to there is no arrival to wait for, so the thread must be gone after
    // one tick.
    TestPath empty("empty", {});
    Critter& critter = spawnWith("guard", "follow empty");
    tick();
    EXPECT_EQ(threadCount(critter), 0);
}

}  // namespace
}  // namespace game
