#include "support/game/GuardWorld.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIBase.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenReactions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/Item.h"
#include "main/nav/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace game {
namespace {

using namespace critteranim;
using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    henchguard = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.5, walkSpeed = 1,
                  runSpeed = 3, turnSpeed = 360, hitPoints = 3, damage = 1, detectDistance = 6, quitDistance = 8,
                  ouchVelocity = 2, frictionDecc = 20, deathVelocity = 2, deathFadeTime = 1,
                  dropPercentChance = 100, dropItem = "health"},
    strider = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.5, walkSpeed = 3,
               runSpeed = 4, turnSpeed = 360, hitPoints = 3, damage = 1, detectDistance = 6, quitDistance = 8},
    sleeper = {resourceName = "guard", baseCollisionRadius = 0.5, sleepDistance = 20, awakeDistance = 0},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
})";

/// Henchmen walk and run through the world's move probe; a test warps only the child, and a henchman where its
/// walk is not what the test is about.
class HenchmanTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }

    void warpTo(Critter& critter, const Vec3f& position) { critter.warp(position, critter.getOrient(), nullptr); }

    /// Ticks until `done` holds, at most `ticks` times; whether it came to hold.
    template <class Predicate>
    bool tickUntil(Predicate done, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            tick();
            if (done())
                return true;
        }
        return false;
    }

    /// The animations that the critter starts in the next `ticks` ticks, or until it is gone.
    std::set<int> animsOver(Critter& critter, int ticks) {
        kesh::WeakPtr<Critter> alive = &critter;
        std::set<int> seen;
        for (int i = 0; i < ticks && alive; ++i) {
            tick();
            if (alive)
                seen.insert(alive->getAnimId());
        }
        return seen;
    }

    void hit(Critter& target, Critter& sender, int amount, int id) {
        target.onMessage(WendleDamageMessage(&sender, target.getPosition(), amount, DamageType::Melee,
                                             target.getPosition() - sender.getPosition(), id));
    }

    /// The items within a unit of `at`.
    int itemsAround(const Vec3f& at) {
        kesh::StackArray<vorn::Thing*> found;
        sim.thingTree->find(at, 1.0f, found);
        return static_cast<int>(
            std::ranges::count_if(found, [](vorn::Thing* thing) { return dynamic_cast<Item*>(thing) != nullptr; }));
    }

    TestPath patrol{"P", {{3, 5, 1}, {5, 5, 1}}};
};

TEST_F(HenchmanTest, PatrolsChasesTheChildRoundAWallAndWalksBackRoundIt) {
    // The small level's wall runs along y from -5.75 to 5.75 between x = 0.25 and 1.75; the patrol lies east of it.
    loadSmallLevel();
    TestPath east("east", {{4, 0, 1}, {7, 0, 1}});
    Critter& henchman = spawnWith("strider", "butler_patrol east", {4, 0, 1});
    henchman.findCurrentNavCell();

    // It walks its line at 3 a second and idles at the end.
    tick(10);
    EXPECT_EQ(henchman.getAnimId(), Walk);
    EXPECT_NEAR(henchman.getPosition().x, 5, 0.1f);
    ASSERT_TRUE(tickUntil([&] { return AIBase::isGroupedAnim(henchman.getAnimId(), Idle); }, 60));
    EXPECT_NEAR(henchman.getPosition().x, 7, 0.01f);

    // A child within 6: it turns to it with "detect", runs up, winds up and swings until the child has been hit.
    Critter& child = spawnChild({6, 4, 1});
    tick();
    EXPECT_EQ(henchman.getAnimId(), Detect);
    std::set<int> fight;
    ASSERT_TRUE(tickUntil(
        [&] {
            fight.insert(henchman.getAnimId());
            return !childDamage().empty();
        },
        150));
    EXPECT_TRUE(henchman.attacking);
    EXPECT_TRUE(fight.contains(critteranim::Run));
    EXPECT_TRUE(fight.contains(AttackWindup));
    EXPECT_TRUE(fight.contains(Attack));
    EXPECT_EQ(childDamage().front(), 1);

    // The child leads it round the north end of the wall, and it follows and swings at every stop.
    for (const Vec3f& lure : {Vec3f(2.75f, 7.5f, 1), Vec3f(-1.5f, 7.5f, 1), Vec3f(-3, 1, 1)}) {
        SCOPED_TRACE(lure.x);
        warpTo(child, lure);
        const std::size_t hits = childDamage().size();
        ASSERT_TRUE(tickUntil([&] { return childDamage().size() > hits; }, 150));
    }
    EXPECT_LT(henchman.getPosition().x, 0) << "west of the wall";

    // The child runs off beyond the quit distance: the henchman gives up, plans its way back to the nearest patrol
    // point, (4, 0), round one end of the wall, and walks it.
    warpTo(child, {-3, -9.5f, 1});
    ASSERT_TRUE(tickUntil([&] { return !henchman.attacking; }, 90));
    tick();
    const nav::Path& path = *henchman.getNavPath();
    ASSERT_TRUE(path.isBuilt());
    EXPECT_EQ(path.goal, Vec3f(4, 0, 1));
    float farthestOut = 0;
    ASSERT_TRUE(tickUntil(
        [&] {
            farthestOut = std::max(farthestOut, std::abs(henchman.getPosition().y));
            return (henchman.getPosition().xy() - kesh::Vec2f(4, 0)).length() < 0.01f;
        },
        300));
    EXPECT_GT(farthestOut, 6.25f) << "round an end of the wall, with room for its radius";
}

TEST_F(HenchmanTest, AButlerRunningIntoAWallLooksRoundForTheChildAndTriesAgain) {
    // East of the small level's wall, with no navigation cell to plan a way round it.
    loadSmallLevel();
    TestPath post("post", {{3, 0, 1}});
    Critter& butler = spawnWith("strider", "butler_patrol post", {3, 0, 1});
    tick(5);
    spawnChild({-1, 0, 1});
    std::vector<int> anims;
    for (int i = 0; i < 120; ++i) {
        tick();
        if (anims.empty() || anims.back() != butler.getAnimId())
            anims.push_back(butler.getAnimId());
    }
    EXPECT_GT(butler.getPosition().x, 1.75f) << "the wall stops it";
    // Detection and the run into the wall; then, blocked each time it tries again, it looks round with "detect" (all
    // but one time in a hundred an idle) and runs no more.
    ASSERT_GE(anims.size(), 3u);
    EXPECT_EQ(anims[0], Detect);
    EXPECT_EQ(anims[1], critteranim::Run);
    for (std::size_t i = 2; i < anims.size(); ++i)
        EXPECT_TRUE(anims[i] == Detect || AIBase::isGroupedAnim(anims[i], Idle)) << anims[i];
    EXPECT_TRUE(butler.attacking);
}

TEST_F(HenchmanTest, IsHurtKnockedBackAndDefeated) {
    Critter& henchman = spawnWith("henchguard", "butler_patrol P", {3, 1, 1});
    Critter& child = spawnChild({3, 30, 1});
    tick(2);

    // Hurt: one point off, and nothing more from the same blow while it slides.
    hit(henchman, child, 1, 1);
    hit(henchman, child, 1, 1);
    EXPECT_EQ(henchman.getHealth(), 2);
    tick();
    EXPECT_EQ(henchman.getAnimId(), Ouch);
    EXPECT_TRUE(henchman.invulnerable);
    EXPECT_FALSE(henchman.targetable);
    tick(30);
    EXPECT_FALSE(henchman.invulnerable);
    EXPECT_TRUE(henchman.targetable);

    // Knocked back from the child: it flies 8 units at 2 a second, slumps, and gets up.
    {
        kesh::Dispatcher& dispatcher = dispatchOf(henchman).getDispatcher();
        kesh::Dispatcher::ScopedSpawn scope(&dispatcher);
        dispatcher.suspendAllThreads();
        knockbackMission(&dispatchOf(henchman), child.getPosition(), 1);
    }
    tick();
    EXPECT_EQ(henchman.getAnimId(), HitFlightIdle);
    EXPECT_EQ(henchman.getHealth(), 1);
    const std::set<int> knockback = animsOver(henchman, 200);
    EXPECT_TRUE(knockback.contains(HitSlump));
    EXPECT_TRUE(knockback.contains(HitSlumpIdle));
    EXPECT_TRUE(knockback.contains(HitGetup));
    EXPECT_TRUE(henchman.targetable);
    EXPECT_FALSE(henchman.invulnerable);

    // The last point: "defeat", its heart left where it stood, a fade over a second, and it is gone.
    kesh::WeakPtr<Critter> alive = &henchman;
    const Vec3f fellAt = henchman.getPosition();
    EXPECT_EQ(itemsAround(fellAt), 0);
    hit(henchman, child, 1, 2);
    EXPECT_EQ(henchman.getHealth(), 0);
    tick();
    EXPECT_EQ(henchman.getAnimId(), Defeat);
    EXPECT_EQ(threadCount(henchman), 1) << "the defeat ends the patrol";
    float lowest = 1;
    for (int i = 0; i < 120 && alive; ++i) {
        lowest = std::min(lowest, alive->alpha);
        tick();
    }
    EXPECT_FALSE(alive);
    EXPECT_LT(lowest, 0.1f);
    EXPECT_EQ(itemsAround(fellAt), 1);
}

TEST_F(HenchmanTest, OnAClosedPathAWalkCoversFiveToThirteenUnitsInWholeLegsBeforeAPause) {
    // The path ends half a unit from where it starts, so it is a loop: legs of 3, 3, 3, 2.5 and 0.5 round it.
    TestPath ring("ring", {{0, 0, 1}, {3, 0, 1}, {3, 3, 1}, {0, 3, 1}, {0, 0.5f, 1}});
    Critter& henchman = spawnWith("strider", "butler_patrol ring", {0, 0, 1});
    tick();
    ASSERT_EQ(henchman.getAnimId(), Walk);
    float travelled = 0;
    Vec3f last = henchman.getPosition();
    for (int i = 0; i < 300 && henchman.getAnimId() == Walk; ++i) {
        tick();
        travelled += (henchman.getPosition() - last).length();
        last = henchman.getPosition();
    }
    EXPECT_NE(henchman.getAnimId(), Walk) << "the walk pauses";
    // The pause comes at the first point at which the legs walked exceed the limit, drawn from [5, 13).
    const float ends[] = {6, 9, 11.5f, 12, 15};
    EXPECT_TRUE(std::ranges::any_of(ends, [&](float end) { return std::fabs(travelled - end) < 0.15f; })) << travelled;
}

TEST_F(HenchmanTest, AnIdleHenchmanFarFromTheCameraSleepsAndWakesWhenItComesNear) {
    // A path of one point: the henchman idles for good.
    TestPath post("post", {{3, 1, 1}});
    Critter& henchman = spawnWith("sleeper", "butler_patrol post", {3, 1, 1});
    tick(2);
    EXPECT_TRUE(henchman.isScheduled()) << "without a camera it stays awake";

    placeCamera({3, 40, 1});
    tick(2);
    EXPECT_FALSE(henchman.isScheduled());
    const float progress = henchman.getBody()->getAnimProgress();
    tick(5);
    EXPECT_EQ(henchman.getBody()->getAnimProgress(), progress) << "asleep, it does not animate";

    placeCamera({3, 10, 1});
    tick();
    EXPECT_TRUE(henchman.isScheduled());
    tick(2);
    EXPECT_NE(henchman.getBody()->getAnimProgress(), progress);

    // Asleep again, it wakes when it spots the child, as that ends its patrol.
    placeCamera({3, 40, 1});
    tick(2);
    ASSERT_FALSE(henchman.isScheduled());
    spawnChild({3, 3, 1});
    tick();
    EXPECT_TRUE(henchman.isScheduled());
}

}  // namespace
}  // namespace game
