// The sample disc's inventions, as the game finds them.
#include "elem/records/LuaScriptResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/LuaHost.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/items/Bopper.h"
#include "main/items/Inhalable.h"
#include "main/items/Inhaler.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/ProjectileData.h"
#include "main/levels/LevelType.h"
#include "support/TestDisc.h"
#include "support/World.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

// Loads the disc's invention resources but leaves their Lua settings empty, and gives each test a
// critter to hold the inventions.
class SampleInventionsTest : public support::CritterWorldTest {
protected:
    SampleInventionsTest() {
        // The node types are registered before the resource file brings in graphs built from them.
        vorn::initNodesModule();
        disc.describe(R"(require "inventions"(disc.resources("inventions.res")))");
        wendle::loadResFile("inventions.res", wendle::Cache::Level);
        // InventionData::init reads this global, so it has to be set first; empty tables are
        // enough for it.
        lua.run("inventions = {inhaler = {}, bopper = {}}");
        InventionData::init();
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
        holder = &spawn("hench", {0, 0, 1});
    }
    // Undoes the load in the constructor while the base fixture's world still stands.
    ~SampleInventionsTest() override { wendle::unloadResFile("inventions.res"); }

    // Spawned in the world, which the fixture leaves to delete it.
    Critter* holder = nullptr;
};

TEST_F(SampleInventionsTest, EveryBonedInventionHasABodyOfItsOwn) {
    for (const char* name : {"bopper", "inhaler", "inhaler_bag", "popper", "umbrella", "grapple", "flute"}) {
        holder->activateInvention(name);
        // Gives null for a held thing that has no bones, so the check stops the test before the
        // body is asked for.
        BonedInvention* held = holder->getHeldThing()->isBonedInvention();
        ASSERT_NE(held, nullptr) << name;
        EXPECT_NE(held->getBody(), nullptr) << name;
    }
    // These two are checked through their effect and not through a body.
    for (const char* name : {"flashlight", "yarn"}) {
        holder->activateInvention(name);
        EXPECT_FALSE(holder->getHeldThing()->getEffect()->empty()) << name;
    }
}

TEST_F(SampleInventionsTest, TheGlovePunchesWithItsOwnBoneAndTheInhalerShootsFromItsFunnel) {
    holder->activateInvention("bopper");
    // The cast is unchecked and relies on "bopper" having just been activated.
    auto* bopper = static_cast<Bopper*>(holder->getHeldThing());
    tick(10);  // grown to full size
    // Immediate makes the new animation current within the call, so getAnim reports it before the
    // next tick.
    bopper->setAnim(critteranim::Attack1, AnimFlag::Restart | AnimFlag::Immediate);
    EXPECT_EQ(bopper->getAnim(), critteranim::Attack1);
    // Bone positions follow the animation on a tick, so one is needed before each reading: here at
    // the start, and again after the jump to the halfway point.
    tick();
    const kesh::Vec3f atStart = bopper->getBonePos("glove_2");
    bopper->setAnimProgress(0.5f);
    tick();
    EXPECT_GT((bopper->getBonePos("glove_2") - atStart).length(), 0.5f);  // the glove is thrown forwards

    holder->activateInvention("inhaler");
    // The result tells where the input was found as well as which it is: bit 0x40000000 marks one
    // of the holder's.
    const int funnel = static_cast<Inhaler*>(holder->getHeldThing())->findBodyInput("funnel");
    EXPECT_NE(funnel, vorn::EffectDriver::kNoInput);
    EXPECT_EQ(funnel & 0x40000000, 0) << "found in the holder, not the inhaler";
}

TEST_F(SampleInventionsTest, ShotsAndPickupsHaveTheirEffects) {
    for (const char* name : {"inventions/inhaler/fx_apple", "inventions/popper/fx_peppermint",
                             "inventions/yarn/fx_yarn", "fx/items/health/fx_health", "fx/items/health/fx_health_poof",
                             "fx/items/puzzle_01/fx_puzzle", "fx/items/apple/fx_applecore"})
        EXPECT_NE(vorn::findResource<plim::NodeGraphResource>(name), nullptr) << name;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

/// The sample disc's start-up files in a fresh world, after "lua/init" has run as the game's start-up runs it.
class SampleItemsTest : public support::WorldTest {
protected:
    // The order matters: the disc has to be described before its files load, and "lua/init" comes
    // last because it is a resource itself and runs with the button and level functions already
    // defined.
    SampleItemsTest() {
        // loadstring returns nil and a message when the script does not compile, and assert turns
        // that into a Lua error.
        disc.describe(R"(assert(loadstring(disc.read("startup/startup.lua")))())");
        wendle::loadResFile("startup.res", wendle::Cache::Startup);
        wendle::loadResFile("lua_reloaded.res", wendle::Cache::VirtualMemory);
        defineLuaButtons();
        defineLuaLevelFactories();
        vorn::lua_doresource(vorn::g_LuaState, "lua/init");
    }

    // WorldTest has no disc of its own, while CritterWorldTest brings one.
    support::TestDisc disc;
};

TEST_F(SampleItemsTest, TheStartUpFilesHoldTheInventionsEffects) {
    for (const char* effect : {"inventions/yarn/fx_yarn", "inventions/bopper/fx_bopper"})
        EXPECT_NE(vorn::findResource<plim::NodeGraphResource>(effect), nullptr) << effect;
}

TEST_F(SampleItemsTest, GiveEveryKindOfShotItsDamageAndEveryItemAComponent) {
    ProjectileData::init();
    for (const char* kind : {"inventions/inhaler/fx_apple", "inventions/popper/fx_peppermint",
                             "inventions/yarn/fx_yarn", "characters/hook/fx_barrel", "characters/tkb_boss/fx_barrel",
                             "characters/lizard/fx/fx_lizard_spit", "inventions/ocular/fx_ocular_beam"}) {
        const ProjectileData* found = ProjectileData::find(kind);
        // Stops the test here, as the next checks read through the pointer.
        ASSERT_NE(found, nullptr) << kind;
        EXPECT_GT(found->damage, 0) << kind;
        EXPECT_GT(found->size, 0.0f) << kind;
    }

    Inventory& inventory = *Inventory::getGlobalInventory();
    inventory.init();
    for (const char* item : {"bopper", "inhaler", "inhaler_bag", "popper", "boots", "shoes", "umbrella", "jumper"})
        EXPECT_EQ(inventory.getItemQuantity(item), 0) << item << " is held from the start";
    for (const char* piece : {"puzzle_01", "puzzle_02", "puzzle_03", "puzzle_04", "puzzle_05"})
        EXPECT_STREQ(inventory.getParentItemName(piece), "puzzle") << piece;

    // Here the settings come from the disc's own scripts, so the speeds and radii have real
    // values.
    InventionData::init();
    EXPECT_GT(InventionData::getInventionData().inhaler.exhaleSpeed, 0.0f);
    EXPECT_GT(InventionData::getInventionData().bopper.bopperRadius, 0.0f);

    Inhalable::init();
    // newInhalable hands over a new object that the caller has to delete.
    std::unique_ptr<Inhalable> apple(Inhalable::newInhalable("apple"));
    ASSERT_NE(apple, nullptr);
    ASSERT_NE(apple->isAmmoInhalable(), nullptr);
    EXPECT_EQ(apple->isAmmoInhalable()->getAmmoCount(), 3);
    // Comparing addresses works because find returns the table's own entry; the projectile kinds
    // therefore have to be read before the inhalables are made.
    EXPECT_EQ(apple->isAmmoInhalable()->projectile, ProjectileData::find("inventions/inhaler/fx_apple"));
    // Deleted by hand so that it is gone before uninit(); at the end of the scope it would outlive
    // what init() set up.
    apple.reset();
    Inhalable::uninit();
}

}  // namespace
}  // namespace game
