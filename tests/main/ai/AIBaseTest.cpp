#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using namespace critteranim;

constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, walkAnimSpeed = 4, runAnimSpeed = 6},
    frozen = {resourceName = "guard", baseCollisionRadius = 0.5, walkAnimSpeed = 0, runAnimSpeed = 6},
})";

class AIBaseTest : public GuardWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }
};

TEST_F(AIBaseTest, TheAnimationRateFollowsTheSpeedOfMovingAnimationsOnly) {
    Critter& guard = spawnWith("guard", nullptr);
    Critter& big = spawnWith("guard", nullptr);
    big.setScale(2);
    Critter& frozen = spawnWith("frozen", nullptr);
    const struct {
        Critter& critter;
        int anim;
        float speed, rate;
    } cases[] = {
        {guard, Walk, 2, 0.5f},
        {guard, critteranim::Run, 3, 0.5f},
        {guard, Jog, 10, 2},
        {guard, Idle, 9, 1},
        {big, Walk, 2, 0.25f},
        {frozen, Walk, 2, 1},
        {frozen, critteranim::Run, 3, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(dispatchOf(c.critter).calcAnimRate(c.anim, c.speed), c.rate) << c.anim;
}

TEST_F(AIBaseTest, PickingAnAnimationNeedsItsGroupExactly) {
    Critter& guard = spawnWith("guard", nullptr);
    AIDispatch& dispatch = dispatchOf(guard);
    constexpr unsigned kIdle = static_cast<unsigned>(AnimKind::Idle);
    // "idle" is also the main idle, so the first that is an idle and nothing else is "idle_1".
    EXPECT_EQ(dispatch.pickAnim(kIdle, Idle, false, false), Idle1);
    EXPECT_EQ(dispatch.pickAnim(kIdle | 0x40000000, Walk, true, false), Walk) << "none qualifies";

    std::set<int> picked;
    for (int i = 0; i < 100; ++i)
        picked.insert(dispatch.pickAnim(kIdle, Idle, true, false));
    EXPECT_EQ(picked, (std::set<int>{Idle1, Idle2, findOrAdd("idle_6")}));

    dispatch.setAnim(Idle2, 0);
    EXPECT_EQ(dispatch.pickAnim(kIdle, Idle, true, true), Idle2);
}

}  // namespace
}  // namespace game
