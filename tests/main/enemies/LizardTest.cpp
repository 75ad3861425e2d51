/*
 * Drives the lizard along its path, its touch against the pim, its spit against a child, and a
 * shot against a blocking critter. Each test spawns critters by species and mission words, then
 * ticks the world and reads positions, animations and health. Where a player has to be touched or
 * hurt, the squad controller supplies her from the playerspecies table. Projectile kinds must be
 * in Lua and read by ProjectileData::init before a shot is given one. Teardown clears projectiles,
 * party and critters before the fixture's paths go.
 */
#include "main/enemies/Lizard.h"

#include "elem/vorn/body/Body.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/enemies/PimTouch.h"
#include "main/framework/Globals.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/player/SquadController.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace game {
namespace {

using kesh::Vec3f;

// The playerspecies table names the species behind the party's slots. The lizard borrows the rats'
// specialAI, whose message handler is what answers a squash, and its body is the plain guard's.
constexpr char kSpecies[] = R"(
playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
species = {
    tobrek = {resourceName = "hench", baseCollisionRadius = 0.5},
    maren = {resourceName = "hench", baseCollisionRadius = 0.5},
    pim = {resourceName = "hench", baseCollisionRadius = 0.4},
    lizard = {resourceName = "guard", specialAI = "rat", baseCollisionRadius = 0.3, walkSpeed = 2,
              walkAnimSpeed = 2, turnSpeed = 720, damage = 2, popsicleSizeX = 0.6, popsicleSizeY = 0.6,
              popsicleSizeZ = 0.2},
})";

class LizardTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }
    // Runs before the fixture's members are destroyed, so the critters are gone by the time their
    // paths are.
    void TearDown() override {
        Projectile::cleanup();
        party.uninit();
        removeCritters();
    }

    SquadController party;

    /// Paths outlive the critters that walk them.
    void addPath(const char* name, std::vector<Vec3f> points) {
        paths.push_back(std::make_unique<TestPath>(name, std::move(points)));
    }

    // Held by pointer, so a path keeps its address when the vector grows.
    std::vector<std::unique_ptr<TestPath>> paths;
};

TEST_F(LizardTest, ALizardRunsToTheFarEndSpitsTurnsRestsAndRunsBack) {
    addPath("line", {{0, 0, 1}, {4, 0, 1}});
    Critter& lizard = spawnWith("lizard", "pim_lizard line", {0, 0, 1});
    std::set<int> anims;
    float farthest = 0;
    bool back = false;
    // At most 30 s; the loop stops as soon as the round trip is complete.
    for (int t = 0; t < 900 && !back; ++t) {
        tick();
        anims.insert(lizard.getAnimId());
        farthest = std::max(farthest, lizard.getPosition().x);
        // The far end has to be reached first, because the lizard starts at x = 0 and would
        // otherwise count as back on the first tick.
        back = farthest > 3.9f && lizard.getPosition().x < 0.1f;
    }
    EXPECT_GT(farthest, 3.9f);
    EXPECT_TRUE(back);
    EXPECT_TRUE(anims.count(critteranim::Attack1)) << "the spit";
    EXPECT_TRUE(anims.count(critteranim::Run));
    EXPECT_EQ(Projectile::liveCount(), 0) << "its body has no mouth to spit from";
}

TEST_F(LizardTest, ThePimTouchingItIsBittenUnlessSheStampsAndThenItIsSquashed) {
    // Only the pim's slot is filled, so she is the one player the touch test can meet.
    party.init(nullptr, kSlotPim, 0);
    Critter* pim = party.getPlayer(kSlotPim);
    ASSERT_NE(pim, nullptr);
    addPath("line", {{10, 10, 1}, {14, 10, 1}});
    Critter& lizard = spawnWith("lizard", "pim_lizard line", {10, 10, 1});
    tick();
    // Its touch box is kept clear of the floor, which is a thing in this world. The bites are counted here, not felt:
    // her own knock-back is not what this pins.
    pim->invulnerable = true;
    const Vec3f at = pim->getPosition();
    // 0.3 apart is well within the 0.7 that their two collision radii add up to.
    lizard.warp(at + Vec3f(0.3f, 0, 0), lizard.getOrient(), nullptr);
    EXPECT_EQ(pimTouchTest(lizard, 0x810), PimTouch::Bitten);

    // The animation alone does not decide: Attack3 squashes at 0.1 but is bitten at 0.3, so its
    // stamp counts only early on.
    const struct {
        int anim;
        float time;
        PimTouch outcome;
    } cases[] = {
        {critteranim::Attack2, 0.5f, PimTouch::Squashed},
        {critteranim::Attack3, 0.1f, PimTouch::Squashed},
        {critteranim::Attack3, 0.3f, PimTouch::Bitten},
    };
    for (const auto& c : cases) {
        pim->setAnim(c.anim, vorn::AnimFlag::Restart);
        // Set after setAnim, whose Restart flag would put the time back to the beginning.
        pim->getBody()->setAnimTime(c.time);
        EXPECT_EQ(pimTouchTest(lizard, 0x810), c.outcome) << c.anim << " at " << c.time;
    }
    // The squash went to the lizard: its species' handler plays the squash.
    tick();
    EXPECT_EQ(lizard.getAnimId(), critteranim::findOrAdd("defeat_squash"));
}

TEST_F(LizardTest, SpitThatMeetsAChildSticksAtHerAnchorHurtsHerOnceAndThenEnds) {
    disc.load(R"(file:graph{name = "fx/spit", {"transform", "root"}}
                 file:graph{name = "fx/spit_stuck", {"transform", "root"}})");
    lua.run(R"(projectiles = {["fx/spit"] = {damage = 2, critterhit = "fx/spit_stuck"}})");
    ProjectileData::init();
    globals.maxGroupHealth = 10;
    globals.setGroupHealth(10);
    party.init(nullptr, kSlotPim, 0);
    Critter& child = *party.getPlayer(kSlotPim);
    child.warp({3, 0, 1}, child.getOrient(), nullptr);
    auto* spit = new Projectile_Goo({0, 0, 1}, plim::CellID::INVALID, {30, 0, 0}, {}, nullptr);
    // The projectile is not the test's to delete; the weak pointer tells whether it still exists
    // after the ticks.
    const kesh::WeakPtr<vorn::EffectDriver> alive(spit);
    spit->initWithEffectHandle(nullptr, ProjectileData::find("fx/spit"), kProjectileEffectFlags, 0);
    // Where her anchor is as the spit flies at her; she is knocked back once it has stuck.
    Vec3f anchor;
    // At 30 units a second the spit covers one unit a tick and the child is 3 away, so ten ticks
    // are ample.
    for (int i = 0; i < 10 && !spit->stuckToChild; ++i) {
        // Read before the tick, so when the loop ends it holds the anchor from just before the
        // spit stuck.
        anchor = child.getLocalTransform(MARK_ANCHOR).translation();
        tick();
    }
    ASSERT_TRUE(alive);
    ASSERT_TRUE(spit->stuckToChild);
    EXPECT_TRUE(spit->ending);
    EXPECT_EQ(spit->velocity, Vec3f{});
    EXPECT_NEAR((spit->position - anchor).length(), 0, 0.05f) << "at her anchor, not where it met her";
    EXPECT_FALSE(spit->childStickEffect.empty());
    // Zeroed first, so the 1 found below was written by the call.
    vorn::EffectIOArray inputs{};
    spit->getEffectIOArrayInput(&inputs);
    EXPECT_EQ(inputs[0], 1.0f) << "its effect is told to end";
    tick(30);
    // 10 less the spit's 2. A second hurt during these 30 ticks would leave 6.
    EXPECT_EQ(globals.getGroupHealth(), 8.0f) << "hurt once, by the spit's damage";
}

TEST_F(LizardTest, AShotAtABlockingCritterComesBackFromItAsItsOwnShot) {
    disc.load(R"(file:graph{name = "fx/pea", {"transform", "root"}})");
    lua.run(R"(projectiles = {["fx/pea"] = {damage = 1, mass = 2}})");
    ProjectileData::init();
    // The unblocked shot comes first as the plain case: it ends on the critter and leaves nothing
    // behind.
    for (const bool blocking : {false, true}) {
        Critter& guard = spawnWith("lizard", "", {3, 0, 1});
        guard.blocking = blocking;
        Projectile* pea = Projectile::make({0, 0, 1}, plim::CellID::INVALID, {40, 0, 0}, {}, nullptr);
        pea->initWithEffectHandle(nullptr, ProjectileData::find("fx/pea"), kProjectileEffectFlags, 0);
        // The shot that comes back is a new projectile: the first must be gone in both rounds, and
        // the live list is then asked for its successor.
        const kesh::WeakPtr<vorn::EffectDriver> first(pea);
        for (int i = 0; i < 10 && first; ++i)
            tick();
        ASSERT_FALSE(first) << blocking;
        if (!blocking) {
            EXPECT_EQ(Projectile::liveCount(), 0);
        } else {
            ASSERT_EQ(Projectile::liveCount(), 1);
            const Projectile& back = *Projectile::live().front();
            EXPECT_EQ(back.owner.get(), &guard);
            // Its speed of 20 goes back along the normal, and the kind's mass halves it once more.
            EXPECT_NEAR(back.velocity.x, -10, 0.5f);
            EXPECT_EQ(back.acceleration, (Vec3f{0, 0, -20}));
        }
        // Empties the world for the next round, whose count of live projectiles must start from 0.
        Projectile::cleanup();
        removeCritters();
    }
}

TEST_F(LizardTest, WithoutItsPathThereIsNoLizard) {
    Critter& lizard = spawnWith("lizard", "pim_lizard nowhere", {0, 0, 1});
    tick();
    // The critter itself is still spawned; it just has no mission running.
    EXPECT_EQ(threadCount(lizard), 0);
}

}  // namespace
}  // namespace game
