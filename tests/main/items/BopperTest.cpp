/*
 * Puts the bopper in a critter's hand and checks its animations, its effect and its punch. The
 * fixture describes a glove resource with a body, animations and effect graphs, then spawns a
 * holder that activates the invention. Punch tests set the attack animation to a chosen progress,
 * run one tick and read what a dummy or an enemy received.
 */
#include "main/items/Bopper.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Thing.h"
#include "main/ai/AIBase.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/InventionData.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"
#include "support/game/Dummy.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

/// The glove: a body whose bone "glove_2" sits 1 ahead of the effect's origin, with animations of 1 second.
constexpr char kGlove[] = R"(
local file = disc.resources("inventions/bopper.res")
file:body{name = "inventions/bopper", lods = {},
    bones = {{"glove_1"}, {"glove_2", parent = "glove_1", translate = {0, 1, 0}}}}
for _, name in ipairs{"attack_1", "walk", "run", "idle_holding_1", "recoil"} do
    file:anim{name = "inventions/bopper/" .. name, duration = 1}
end
file:graph{name = "inventions/bopper/fx_bopper",
    {"transform", "bopper", global = "bopper", {"body", "glove", body = "inventions/bopper/body"}}}
file:graph{name = "inventions/bopper/sounds/fx_walk", {"transform", "plain"}}
file:graph{name = "inventions/bopper/sounds/fx_walk_a", {"transform", "lettered"}}
file:graph{name = "inventions/bopper/sounds/fx_run_b", {"transform", "unreached"}}
)";

// The setup order matters: the Lua table has to exist before InventionData::init reads it, and the
// glove's file and the species must be there before the holder is spawned and takes the bopper in
// hand.
class BopperTest : public support::CritterWorldTest {
protected:
    BopperTest() {
        vorn::initNodesModule();
        disc.describe(kGlove);
        wendle::loadResFile("inventions/bopper.res", wendle::Cache::Level);
        lua.run("inventions = {bopper = {damage = 4, bopperRadius = 0.25}, inhaler = {}}");
        InventionData::init();
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5, nudgeMaxSpeed = 10, nudgeFriction = 0}})");
        holder = &spawn("hench", {0, 0, 1});
        holder->activateInvention("bopper");
        // The cast is unchecked and relies on the activation above having produced a Bopper.
        bopper = static_cast<Bopper*>(holder->getHeldThing());
    }
    ~BopperTest() override { wendle::unloadResFile("inventions/bopper.res"); }

    /// Plays the punch and holds it at `progress` for the next tick.
    void punchAt(float progress) {
        // Restart makes the attack begin again even if it is already playing; the progress is set
        // afterwards so that it is not lost to the restart.
        bopper->setAnim(critteranim::Attack1, AnimFlag::Restart | AnimFlag::Immediate);
        bopper->setAnimProgress(progress);
    }

    Critter* holder = nullptr;
    Bopper* bopper = nullptr;
};

// The glove copies the holder's animation as long as followsHolder is set. Once it is cleared, the
// holder runs while the glove still walks.
TEST_F(BopperTest, TheGloveBindsItsBodyAndPlaysTheHoldersAnimations) {
    ASSERT_NE(bopper->getBody(), nullptr);
    holder->setAnim(critteranim::Walk, AnimFlag::Loop);
    EXPECT_EQ(bopper->getAnim(), critteranim::Walk);
    bopper->followsHolder = 0;
    holder->setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_EQ(bopper->getAnim(), critteranim::Walk);

    // A loop of the same cycle group carries its progress over; asked for again, it plays on.
    bopper->setAnimProgress(0.4f);
    bopper->setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_NEAR(bopper->animProgress(), 0.4f, 1e-4f);
    bopper->setAnimProgress(0.7f);
    bopper->setAnim(critteranim::Run, AnimFlag::Loop);
    EXPECT_NEAR(bopper->animProgress(), 0.7f, 1e-4f);
    bopper->setAnim(critteranim::Fidget, AnimFlag::Loop);  // the glove has no such animation
    EXPECT_EQ(bopper->getAnim(), critteranim::None);

    // A name that only the holder knows is looked up in the holder.
    const int gun = bopper->findBodyInput("m_gun");
    ASSERT_NE(gun, vorn::EffectDriver::kNoInput);
    vorn::GenericTransform fromGlove, fromHolder;
    bopper->getBodyInput(gun, &fromGlove);
    holder->getEffectInput(holder->findEffectInput("m_gun"), &fromHolder);
    ASSERT_TRUE(fromGlove.matrixValid);
    EXPECT_EQ(fromGlove.matrix.translation(), fromHolder.matrix.translation());

    EXPECT_NEAR(bopper->getBonePos("glove_2").y - holder->getWorldMatrix().translation().y, 1, 0.6f);
}

// Variants are the plain name, then _a, _b and so on up to the first gap. Walk has the plain graph
// and _a, which makes two. Run has just _b, so the search stops at the missing _a and finds
// nothing.
TEST_F(BopperTest, AnAnimationsEffectIsOneOfItsVariantsAndAMissingAEndsTheSearch) {
    std::set<const plim::NodeGraphResource*> seen;
    // The pick is random. If both variants are equally likely, the chance of 200 picks showing
    // just one of them is 2 in 2^200.
    for (int pick = 0; pick < 200; ++pick)
        seen.insert(bopper->getAnimEffect(critteranim::Walk));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(bopper->getAnimEffect(critteranim::Run), nullptr);
}

// With its effect stopped the glove reports its animation as finished, at progress 0, so code that
// waits for the end is not left waiting. setAnim still records the animation asked for.
TEST_F(BopperTest, WithoutItsEffectTheGloveHasNoBody) {
    bopper->getEffect()->stop(true);
    tick();
    EXPECT_EQ(bopper->getBody(), nullptr);
    EXPECT_TRUE(bopper->animFinished());
    EXPECT_EQ(bopper->animProgress(), 0.0f);
    bopper->setAnim(critteranim::Walk, AnimFlag::Loop);
    EXPECT_EQ(bopper->getAnim(), critteranim::Walk);
}

TEST_F(BopperTest, APunchHitsEachThingOnceAndOnlyInsideItsWindow) {
    // The box surrounds the glove bone itself, so the glove is in reach throughout and the
    // animation's progress alone decides whether it hits.
    support::Dummy dummy(kesh::BoundingBox::around(bopper->getBonePos("glove_2"), 0.5f));
    bopper->activate();
    // These lie before and after the part of the swing that hits; 0.6 below lies inside it.
    for (const float progress : {0.5f, 0.85f, 0.2f}) {
        punchAt(progress);
        tick();
    }
    EXPECT_TRUE(dummy.damages.empty());
    // Three ticks inside the window still give one hit, since a thing already struck is left out
    // for the rest of the punch.
    for (int i = 0; i < 3; ++i) {
        punchAt(0.6f);
        tick();
    }
    ASSERT_EQ(dummy.damages.size(), 1u);
    EXPECT_EQ(dummy.damages[0].amount, 4);
    EXPECT_EQ(dummy.damages[0].damageType, DamageType::Bopper);
    EXPECT_EQ(dummy.damages[0].sender, holder);

    // Ending the punch and starting another forgets what was struck, so the same dummy can be hit
    // again.
    bopper->deactivate();
    bopper->activate();
    punchAt(0.6f);
    tick();
    EXPECT_EQ(dummy.damages.size(), 2u);
}

TEST_F(BopperTest, APunchedCharacterIsShovedAwayUpToItsSpeciesTopSpeed) {
    tick(10);  // grown to full size
    const Vec3f glove = bopper->getBonePos("glove_2");
    // Placed slightly ahead of the glove, within its reach. The species sets nudgeMaxSpeed to 10,
    // which is the length the shove is cut to, and a friction of 0 so that the tick does not slow
    // it.
    Critter& enemy = spawn("hench", {glove.x, glove.y + 0.3f, 1});
    bopper->activate();
    punchAt(0.6f);
    tick();
    auto* control = dynamic_cast<AIBase*>(enemy.getControl());
    ASSERT_NE(control, nullptr);
    EXPECT_NEAR(control->nudge.length(), 10, 1e-3f);
    Vec3f away = enemy.getPosition() - holder->getPosition();
    away.z = 0;  // straight away from the holder, level
    EXPECT_NEAR(control->nudge.x, 10 * away.normalized().x, 1e-3f);
    EXPECT_NEAR(control->nudge.y, 10 * away.normalized().y, 1e-3f);
    EXPECT_EQ(control->nudge.z, 0.0f);
}

// The targeter is shared, so a cone narrowed or widened for the glove would otherwise go on
// affecting whatever the player holds next.
TEST_F(BopperTest, PuttingTheGloveAwayGivesTheTargeterBackItsCone) {
    holder->deactivateInvention();
    tick();
    EXPECT_EQ(Targeter::getGlobalTargeter()->coneAngle, Targeter::kDefaultConeAngle);
}

}  // namespace
}  // namespace game
