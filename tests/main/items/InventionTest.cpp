/*
 * Exercises the life of an invention in a critter's hand: made by name through a registry, shown,
 * replaced and destroyed. A small Gadget class counts constructions, destructions and calls to
 * show(), so the tests can tell a kept object from a new one. The remaining tests cover the idle
 * animation an invention selects, its placement without a bone, the handing over of its effect and
 * the defaults of InventionData.
 */
#include "main/items/Invention.h"

#include "elem/vorn/world/Sim.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/items/InventionData.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// The least invention: it counts how often it is shown.
class Gadget : public Invention {
public:
    Gadget(Critter* owner, const char* name) : Invention(owner, name) { ++made; }
    ~Gadget() override { ++destroyed; }
    void show() override {
        ++shown;
        Invention::show();
    }
    void onInput(kesh::ControllerState&) override {}
    bool isActive() override { return false; }
    bool canActivate() override { return true; }
    bool isWeapon() override { return weapon; }

    // The counts are static because they must be readable after a gadget has been destroyed. They
    // carry over from test to test, so SetUp clears them; `weapon` is not cleared there, and a
    // test that changes it has to set it back.
    static inline int made = 0;
    static inline int destroyed = 0;
    static inline bool weapon = true;
    int shown = 0;
};

// Hands a new object to the caller, which then owns it. The factory calls show() itself, which is
// the single showing that the first test counts after an activation.
Invention* makeGadget(Critter* owner, const char* name) {
    Invention* gadget = new Gadget(owner, name);
    gadget->show();
    return gadget;
}

// Registered first under the same name, so that the held invention stays null unless the later
// registration replaces it.
Invention* makeNothing(Critter*, const char*) {
    return nullptr;
}

class InventionTest : public support::WorldTest {
protected:
    // Species::init reads the Lua table, and the critter needs its species, so the three steps
    // cannot be reordered.
    void SetUp() override {
        lua.run("species = { child = {} }");
        Species::init();
        child = newCritter({.species = findSpecies("child"), .position = {1, 2, 3}});
        Gadget::made = Gadget::destroyed = 0;
    }
    // A test may have lost the critter already, and the weak pointer then reads as null. The
    // critter goes before the species it was made from.
    void TearDown() override {
        if (child)
            child->destroyThing();
        unloadLevel();
        Species::uninit();
    }

    support::TestDisc disc;
    kesh::WeakPtr<Critter> child;
};

TEST_F(InventionTest, TheRegistryMakesInventionsByNameAndTheLastRegistrationWins) {
    Invention::registerInventionFactory("test_gadget", makeNothing);
    Invention::registerInventionFactory("test_gadget", makeGadget);
    ASSERT_TRUE(child);
    EXPECT_EQ(Invention::newInvention("no_such_invention", child.get()), nullptr);

    child->activateInvention("test_gadget");
    Invention* held = child->getHeldThing();
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->getInventionName(), "test_gadget");
    EXPECT_EQ(held->getHolder(), child.get());
    EXPECT_EQ(static_cast<Gadget*>(held)->shown, 1);

    // Asking for the invention already in hand keeps the same object and does not show it again.
    child->activateInvention("test_gadget");
    EXPECT_EQ(child->getHeldThing(), held);
    EXPECT_EQ(static_cast<Gadget*>(held)->shown, 1);
    EXPECT_EQ(Gadget::made, 1);

    // An unknown name empties the hand: the old invention is destroyed even though nothing takes
    // its place.
    child->activateInvention("no_such_invention");
    EXPECT_EQ(child->getHeldThing(), nullptr);
    EXPECT_EQ(Gadget::destroyed, 1);
}

// A held thing that is no weapon gives the plain idle, a weapon the holding idle. Activating an
// unknown name picks no idle, so the animation stays as the last gadget left it.
TEST_F(InventionTest, TheHeldInventionChoosesTheIdleAndAnUnknownOneChoosesNone) {
    Invention::registerInventionFactory("test_gadget", makeGadget);
    ASSERT_TRUE(child);
    Gadget::weapon = false;
    child->activateInvention("test_gadget");
    EXPECT_EQ(child->getAnimId(), critteranim::Idle);
    child->deactivateInvention();
    Gadget::weapon = true;
    child->activateInvention("test_gadget");
    EXPECT_EQ(child->getAnimId(), critteranim::IdleHolding1);

    // Handing over what it already holds keeps it.
    Invention* held = child->getHeldThing();
    // Passing in the held object must not run the usual replacement, which would destroy the very
    // thing being attached.
    child->attachReadyMadeThing(held);
    EXPECT_EQ(child->getHeldThing(), held);
    EXPECT_EQ(Gadget::destroyed, 1) << "only the first gadget, put away";

    child->activateInvention("no_such_invention");
    EXPECT_EQ(child->getHeldThing(), nullptr);
    EXPECT_EQ(child->getAnimId(), critteranim::IdleHolding1);
}

TEST_F(InventionTest, WithoutItsBoneAnInventionHangsAtFullSizeOnTheHolder) {
    ASSERT_TRUE(child);
    // Made on the stack and not attached, so the child does not own it and will not try to delete
    // it.
    Gadget gadget(child.get(), "test_gadget");
    // Starts from a place the child is not at, so a call that left the matrix untouched would fail
    // the comparison.
    kesh::Mat4f origin = kesh::Mat4f::fromTranslation({9, 9, 9});
    gadget.getEffectOrigin(&origin);
    const kesh::Mat4f expected = child->getWorldMatrix();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(origin.m[row][column], expected.m[row][column]);
    // The growth factor is still 0, yet the matrix above equals the holder's exactly: without a
    // bone no scaling is applied.
    EXPECT_EQ(gadget.growFactor, 0.0f);

    // The set starts with a cell in it to show that the call replaces the contents and does not
    // merely add to them.
    plim::CellSet cells{plim::CellID{3}};
    gadget.getEffectCells(&cells);
    EXPECT_TRUE(cells.empty());
}

TEST_F(InventionTest, APropNeedsABoneAndALoadedGraph) {
    ASSERT_TRUE(child);
    // Starts as success, so the expected value below can come from nowhere but the call.
    Critter::ATTACH_RET result = Critter::ATTACH_RET::Attached;
    EXPECT_EQ(heldThingFactory(child.get(), "no_bone", "fx/none", result), nullptr);
    EXPECT_EQ(result, Critter::ATTACH_RET::NoSuchJoint);
    EXPECT_EQ(child->attachThing("no_bone", "fx/none"), Critter::ATTACH_RET::NoSuchJoint);
    EXPECT_EQ(child->getHeldThing(), nullptr);
}

// extractEffect() moves ownership to the caller and leaves the invention with none. Destroying the
// gadget while `effect` is alive checks that its destructor copes with that.
TEST_F(InventionTest, AnExtractedEffectOutlivesItsInvention) {
    ASSERT_TRUE(child);
    auto gadget = std::make_unique<Gadget>(child.get(), "test_gadget");
    gadget->show();
    std::unique_ptr<vorn::EffectHandle> effect = gadget->extractEffect();
    EXPECT_NE(effect, nullptr);
    EXPECT_EQ(gadget->getEffect(), nullptr);
    gadget.reset();
}

class InventionDataTest : public support::WorldTest {};

// Values that are given are kept, with 7.9 cut to a whole 7, and the rest take defaults, even
// where the whole `bopper` table is absent. The default angles are in radians: pi / 12 is 15
// degrees and pi / 3 is 60.
TEST_F(InventionDataTest, AbsentSubTablesTakeTheirDefaults) {
    vorn::g_updateTicksPerSecond = 30.0f;
    lua.run("inventions = { inhaler = { exhaleSpeed = 12, inhaleDelay = 7.9 } }");
    InventionData::init();
    const InventionData& data = InventionData::getInventionData();
    EXPECT_EQ(data.inhaler.exhaleSpeed, 12.0f);
    EXPECT_EQ(data.inhaler.inhaleDelay, 7);
    EXPECT_EQ(data.inhaler.maxInhaleTime, 150);
    EXPECT_EQ(data.inhaler.refireTime, 1.0f);
    EXPECT_FLOAT_EQ(data.inhaler.targetAngle, 0.2617994f);
    EXPECT_EQ(data.bopper.damage, 1);
    EXPECT_EQ(data.bopper.targetRange, 3.0f);
    EXPECT_FLOAT_EQ(data.bopper.targetAngle, 1.0471976f);
}

}  // namespace
}  // namespace game
