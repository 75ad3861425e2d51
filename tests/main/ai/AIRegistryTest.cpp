/*
 * Runs the missions and message handlers that are reached by name, over species that lack parts of
 * what these expect: some have no body, some no animation for an attack. A mission entry is text,
 * a name followed by its arguments, and is given to the critter as it spawns. Much of this passes
 * simply by coming to its end, so the loops are bounded in ticks, and critters are watched through
 * weak pointers because a mission or a message may destroy them.
 */
#include "support/game/GuardWorld.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The guards have 3 hit points, few enough for the blows below to defeat them. "ghost" and
// "ghosthench" name a resource that does not exist and so have no body, while "bare" has one with
// fewer animations.
constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, walkSpeed = 1, runSpeed = 3, turnSpeed = 180,
             hitPoints = 3, damage = 1, sleepDistance = 20, dropPercentChance = 100},
    henchguard = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.5, runSpeed = 3,
                  hitPoints = 3, hearingDistance = 10, ouchVelocity = 2, deathVelocity = 3},
    squashguard = {resourceName = "guard", specialAI = "squashable", baseCollisionRadius = 0.5, hitPoints = 3,
                   squashFX = "fx/none"},
    bare = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 3},
    ghost = {resourceName = "nobody", baseCollisionRadius = 0.5, hitPoints = 3},
    ghosthench = {resourceName = "nobody", specialAI = "henchman", baseCollisionRadius = 0.5, hitPoints = 3},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
})";

// Every mission name that the kit registers, with the argument texts that reach its branches. "route" is a path.
const char* const kEntries[] = {
    "idle",
    "idle_talk",
    "play_anim idle",
    "play_anim walk loop tween=0.5",
    "play_anim run nowait",
    "play_anim attack anchor",
    "play_anim nosuchanim",
    "go_to_locator nosuchlocator walk",
    "follow route",
    "precise_follow route",
    "follow nosuchpath",
    "redshirt",
    "redshirt_follow",
    "recalc_navcell",
    "turn90",
    "turnMinus90",
    "turn180",
    "turnMinus180",
    "face_kids_for_anim detect speed=90 tween=0.5",
    "face_kids_for_anim nosuchanim",
    "fluteblast_postup",
    "butler_patrol route",
    "butler_patrol nosuchpath",
    "rafter_rat route",
    "henchman_demo",
};

class AIRegistryTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
        // A mesh of two rows with four squares each, for the missions that need navigation.
        setupGrid({"0000", "0000"});
    }

    /// Ticks until the critter has no mission left, is gone, or 300 ticks have passed.
    void runOut(Critter& critter) {
        // The mission may destroy its critter during a tick, after which the reference must not be
        // used.
        kesh::WeakPtr<Critter> alive = &critter;
        // The pointer is tested before the threads are counted, since the count needs a living
        // critter.
        for (int i = 0; i < 300 && alive && threadCount(*alive) > 0; ++i)
            tick();
    }

    // The entries find this path by its name, so it has to live as long as the test whose critters
    // follow it.
    TestPath route{"route", {{1, 1, 1}, {5, 1, 1}, {5, 3, 1}}};
};

TEST_F(AIRegistryTest, EveryMissionRunsToItsEndOrForThreeHundredTicks) {
    // Guards the premise of the loop: if the ghost ever got a body, the cases without one would no
    // longer be covered.
    ASSERT_EQ(spawnWith("ghost", nullptr).getBody(), nullptr) << "the ghost is to have no body";
    for (const char* species : {"guard", "bare", "ghost"}) {
        for (bool withChild : {false, true}) {
            for (const char* entry : kEntries) {
                SCOPED_TRACE(std::string(species) + ": " + entry + (withChild ? ", child at hand" : ", no child"));
                if (withChild)
                    spawnChild({2, 2, 1});
                runOut(spawnWith(species, entry, {1, 1, 1}));
                // Each run starts from an empty level, so that neither a child nor a critter left
                // from the last entry can affect the next.
                removeCritters();
            }
        }
    }
}

TEST_F(AIRegistryTest, AnEntryWhoseArgumentIsMissingOrNamesNothingPushesNothing) {
    for (const char* entry :
         {"go_to_locator", "follow", "precise_follow", "play_anim", "rafter_rat", "butler_patrol", "face_kids_for_anim",
          "go_to_locator nosuchlocator", "follow nosuchpath", "precise_follow nosuchpath", "rafter_rat nosuchpath",
          "butler_patrol nosuchpath", "play_anim nosuchanim"}) {
        SCOPED_TRACE(entry);
        Critter& critter = spawnWith("guard", entry);
        // Taken before the tick, to show that an entry without effect leaves the animation alone
        // as well.
        const int anim = critter.getAnimId();
        // Counted before any tick, so the mission was never pushed, as opposed to pushed and
        // finished at once.
        EXPECT_EQ(threadCount(critter), 0);
        tick();
        EXPECT_EQ(critter.getAnimId(), anim);
        EXPECT_EQ(critter.getHeldThing(), nullptr);
    }
}

TEST_F(AIRegistryTest, TheDemoWaitsATickForEachAnimationThatCannotPlay) {
    // The bare body lacks "attack": without the wait, the demo would start it and find it finished for ever.
    Critter& critter = spawnWith("bare", "henchman_demo");
    tick(40);
    // The demo must still be running after 40 ticks; that the ticks return at all shows that it
    // gives up control between animations.
    EXPECT_EQ(threadCount(critter), 1);
}

TEST_F(AIRegistryTest, EveryHandlerTakesEveryKindOfMessage) {
    for (const char* species : {"guard", "henchguard", "squashguard", "ghost", "ghosthench"}) {
        for (bool withChild : {false, true}) {
            SCOPED_TRACE(std::string(species) + (withChild ? ", child at hand" : ", no child"));
            // The sender is a living critter in both cases, 2 away from the target: either the
            // child or a plain critter.
            Critter& sender = withChild ? spawnChild({1, 3, 1}) : spawnWith("bare", "idle", {1, 3, 1});
            Critter& target = spawnWith(species, "butler_patrol route", {1, 1, 1});
            // A copy, taken while the target is sure to be alive; the messages below carry it.
            const kesh::Vec3f at = target.getPosition();
            // The blow is sent twice and the squash once: 1 + 1 + 5 = 7 points against 3 hit
            // points.
            const WendleDamageMessage blow(&sender, at, 1, DamageType::Melee, {0, 1, 0}, 7);
            const WendleDamageMessage squash(&sender, at, 5, DamageType::Squash, {});
            const vorn::Message alert(vorn::MessageType::Alert, &sender);
            const vorn::Message touch(vorn::MessageType::Touch, &sender);
            kesh::WeakPtr<Critter> alive = &target;
            // The element type is spelled out because the list mixes pointers to two message
            // types, from which none could be deduced.
            for (const vorn::Message* message :
                 std::initializer_list<const vorn::Message*>{&alert, &touch, &blow, &blow, &squash}) {
                // An earlier message may have finished the target, and the later ones then have no
                // receiver.
                if (!alive)
                    break;
                alive->onMessage(*message);
                tick(20);
            }
            // A defeated critter does not vanish at once, so it gets up to 300 more ticks.
            for (int i = 0; i < 300 && alive; ++i)
                tick();
            EXPECT_FALSE(alive) << "every handler defeats a guard that has taken 7 points of damage";
            removeCritters();
        }
    }
}

}  // namespace
}  // namespace game
