/*
 * Covers where a dropping spider's attack mission places it and how a blow removes it. The first
 * test constructs missions directly, while the second lets the spider's own AI start one and
 * reaches it through attack(). The spawn index, the active spider count and the party's health are
 * shared beyond a single test, so they are read, set or restored around the checks.
 */
#include "main/enemies/DroppingSpider.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/bosses/MommySpider.h"
#include "main/framework/Globals.h"
#include "main/items/Item.h"
#include "support/game/GuardWorld.h"

#include <array>

namespace game {
namespace {

using kesh::Vec3f;

// A chance of 100 makes the drop certain, so the heart can be checked without luck.
constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    spider = {resourceName = "guard", specialAI = "spider", baseCollisionRadius = 0.3, collisionAspectRatio = 1,
              attackSpinRate = 360, detectDistance = 50, hitPoints = 1, percentageChanceOfGivingHealth = 100},
})";

class DroppingSpiderTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }

    // Looks through each dispatch thread from its top frame down, as the mission may lie beneath
    // others. The result is null while no attack runs, and the pointer is lost with the spider.
    DropSpiderAttackMission* attack(Critter& spider) {
        for (kesh::DispatchThread& thread : dispatchOf(spider).getDispatcher().getThreads())
            for (kesh::DispatchFrame* frame = thread.getTopFrame(); frame; frame = frame->getFrameBelow())
                if (auto* found = dynamic_cast<DropSpiderAttackMission*>(frame))
                    return found;
        return nullptr;
    }
};

TEST_F(DroppingSpiderTest, SpidersMadeAtOneSpotSpreadOverTheSpawnOffsetsAndEachRunsToItsPost) {
    constexpr std::array<float, 8> kOffsets{-2.5f, 0.75f, 2.5f, -0.75f, 1.75f, -1.25f, -1.75f, 1.25f};
    spawnChild({0, 30, 1});
    // Read rather than taken as 0, because missions made by earlier tests have moved it on.
    const int first = DropSpiderAttackMission::nextSpawnIndex();
    for (int i = 0; i < 6; ++i) {
        Critter& spider = spawnWith("spider", "dropping_spider", {10, 0, 0.3f});
        // Constructing the mission moves the spider and advances the index. No tick runs in this
        // loop, so the spiders' own AI makes no missions in between.
        DropSpiderAttackMission mission(&spider);
        const float offset = kOffsets[static_cast<std::size_t>((first + i) % 8)];
        // An offset of -2.5 puts the post at x = 7.5, while the spider starts at three quarters of
        // it, 10 - 1.875 = 8.125, and 4.5 behind in y.
        EXPECT_EQ(mission.getPost(), Vec3f(10 + offset, 2.5f, 0.3f)) << i;
        EXPECT_FLOAT_EQ(spider.getPosition().x, 10 + 0.75f * offset);
        EXPECT_FLOAT_EQ(spider.getPosition().y, -2);
    }
    EXPECT_EQ(DropSpiderAttackMission::nextSpawnIndex(), (first + 6) % 8);
}

TEST_F(DroppingSpiderTest, AnyBlowDefeatsItAndItsFallCountsTheBroodDownAndMayLeaveHealth) {
    spawnChild({0, 6, 1});
    Critter& spider = spawnWith("spider", "dropping_spider", {0, 0, 0.3f});
    tick(40);  // the second of "detect"
    ASSERT_NE(attack(spider), nullptr) << "it has seen the child";
    kesh::WeakPtr<Critter> alive(&spider);
    // Stands for this one spider, so its removal must bring the count to 0.
    giNumSpidersActive = 1;
    globals.setGroupHealth(25);
    spider.onMessage(WendleDamageMessage(nullptr, {}, 1, DamageType::Shot, {}));
    tick(3);
    EXPECT_EQ(attack(spider)->getState(), DropSpiderAttackMission::State::Defeated);
    EXPECT_FALSE(spider.targetable);
    // 41 ticks after the blow the spider still exists; at 49 it is gone.
    tick(38);
    EXPECT_TRUE(alive.get()) << "the flight lasts a second and a half";
    tick(8);
    EXPECT_FALSE(alive.get());
    EXPECT_EQ(giNumSpidersActive, 0);
    kesh::StackArray<vorn::Thing*> things;
    sim.thingTree->find(Vec3f{}, 50, things);
    int hearts = 0;
    for (vorn::Thing* thing : things)
        hearts += dynamic_cast<HealthPickup*>(thing) != nullptr;
    EXPECT_EQ(hearts, 1) << "a sure chance at low health leaves a heart";
    // Party health is global, so the low value must not reach later tests.
    globals.setGroupHealth(globals.maxGroupHealth);
}

}  // namespace
}  // namespace game
