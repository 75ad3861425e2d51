// Every kind goes on without a player: a fight whose child is deleted carries on, or waits, without touching it.
#include "elem/kesh/task/Scheduler.h"
#include "main/enemies/EnemyWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// One species for each kind of behaviour. The short pickTime and throwTime let throwers get shots
// away before the child is deleted, so that projectiles in flight can be caught by it too.
constexpr char kFoes[] = R"(
    hooker = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/ball", pickTime = 0.1, throwTime = 0.3},
    egger = {resourceName = "foe", baseCollisionRadius = 0.5, missileFX = "fx/ball", pickTime = 0.1, throwTime = 0.3},
    cannon = {resourceName = "foe", baseCollisionRadius = 0.5, fxCannonball = "fx/ball"},
    stagehand = {resourceName = "foe", baseCollisionRadius = 0.5, specialAI = "stagehand", runSpeed = 3},
    seamstress = {resourceName = "foe", baseCollisionRadius = 0.5, turnSpeed = 360},
    swordsman = {resourceName = "foe", baseCollisionRadius = 0.5, specialAI = "swordmen", runSpeed = 3},
    bee = {resourceName = "foe", baseCollisionRadius = 0.3, specialAI = "bee3", maxAttackRange = 10},
    lady = {resourceName = "foe", baseCollisionRadius = 0.5, attackRange = 10},
)";

class PlayerGoneTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "inventions/yarn/fx_yarn", {"transform", "root"}}
                     file:graph{name = "inventions/flashlight/fx_flashlight", {"transform", "root"}})");
        defineFoes(kFoes);
        addFloor(0);
        setupGrid({"00000", "00000", "00000"});
    }
};

// Repeats one scene for each pairing of species and mission: enemy and child 3 units apart, a
// fight of 2.5 s, the child's deletion, then 3 s more without her. Much of the check is that these
// last ticks run at all.
TEST_F(PlayerGoneTest, EveryKindCarriesOnWhenThePlayerIsDeletedMidFight) {
    // Declared outside the loop, so it outlives each critter that walks it.
    TestPath beat("beat", {{2, 2, 1}, {8, 2, 1}});
    struct Kind {
        const char* species;
        const char* missions;
    };
    for (Kind kind : {Kind{"hooker", "hook_thrower_patrol"}, Kind{"hooker", "hook_thrower_scarper"},
                      Kind{"egger", "thrower_patrol"}, Kind{"stagehand", "stagehand_patrol beat"},
                      Kind{"stagehand", "flashlight_patrol beat"}, Kind{"seamstress", "seamstress_patrol"},
                      Kind{"swordsman", "sword_idle"}, Kind{"swordsman", "sword_patrol beat"}, Kind{"bee", "bee_type3"},
                      Kind{"lady", "airblast_postup"}, Kind{"cannon", "cannon 1 x"}}) {
        SCOPED_TRACE(kind.missions);
        Critter& child = spawnChild({5, 4, 1});
        // Weak, so an enemy that vanished along with the player fails the assertion below instead
        // of being read after its end.
        kesh::WeakPtr<Critter> enemy = &spawnWith(kind.species, kind.missions, {5, 1, 1});
        tick(static_cast<int>(2.5f / gameScheduler.getFrameTime()));
        // Cleared before the child is destroyed, so that the world does not go on naming a deleted
        // critter as its player.
        sim.activePlayer = nullptr;
        child.destroyThing();
        tick(static_cast<int>(3 / gameScheduler.getFrameTime()));
        ASSERT_TRUE(enemy);
        // Only a live thread is asked for, as what the behaviour does while it waits differs by
        // kind.
        EXPECT_GE(threadCount(*enemy), 1) << "its behaviour waits for a player";
        // The next kind starts without this one's critters or shots.
        removeCritters();
        Projectile::cleanup();
    }
}

}  // namespace
}  // namespace game
