/*
 * Checks which of two attack animations Tobrek plays when he swings the bopper, depending on his
 * target's height. The fixture gives him a PlayerDispatch as his control, lets him settle on the
 * floor and puts the bopper in his hand. Each test may then set the global targeter's target
 * before swing() starts the attack mode and reads the animation.
 */
#include "elem/kesh/task/Dispatcher.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/CritterInit.h"
#include "main/items/Invention.h"
#include "main/items/InventionData.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerModes.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

/// Tobrek with the bopper in his hand on a floor, and a henchman before him for a target.
class BopperAttackModeTest : public support::CritterWorldTest {
protected:
    BopperAttackModeTest() {
        describeHolder({"idle", "walk", "attack_1", "attack_2", "die"});
        lua.run(R"(inventions = {bopper = {}})");
        InventionData::init();
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "holder", baseCollisionRadius = 0.5},
                target = {resourceName = "holder", baseCollisionRadius = 0.5},
            })");
        addFloor();
        tobrek = &spawnPlayer("tobrek", {0, 0, 1});
        // Takes ownership of the old control, which is deleted when the constructor ends, after
        // its replacement is in place.
        std::unique_ptr<CritterControl> previous(tobrek->getControl());
        control = new PlayerDispatch(nullptr);
        tobrek->setControl(control);
        CritterInit init;
        init.missions = "none";
        control->initCritter(tobrek, init);
        tick(5);
        tobrek->activateInvention("bopper");
    }
    // The targeter is global, so a target left in it would point to a critter of a test that is
    // over.
    ~BopperAttackModeTest() override { Targeter::getGlobalTargeter()->attackTarget = nullptr; }

    /// Swings once, as the ground's attack probe would start it, and answers the animation he then plays.
    int swing() {
        {
            // The mode has to be started under the control's own dispatcher, and the braces close
            // that scope before the ticks run.
            kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
            inhalerAttackMode(control);
        }
        tick(2);
        return tobrek->getAnimId();
    }

    Critter* tobrek = nullptr;
    PlayerDispatch* control = nullptr;
};

TEST_F(BopperAttackModeTest, ASwingActivatesTheBopperAndSwingsHighAtNothing) {
    ASSERT_TRUE(tobrek->isHolding("bopper"));
    EXPECT_EQ(critteranim::info(swing()).name, "attack_1");
    EXPECT_TRUE(tobrek->getHeldThing()->isActive());
}

TEST_F(BopperAttackModeTest, ATargetBelowHimTakesTheLowSwing) {
    Critter& target = spawn("target", {1, 0, 0.5f});
    Targeter::getGlobalTargeter()->attackTarget = &target;
    // He is lifted to z = 2 with the target at 0.5, and the swing follows at once, before he can
    // fall back to its level.
    tobrek->warp({0, 0, 2}, {0, 0, 0, 1}, nullptr);
    EXPECT_EQ(critteranim::info(swing()).name, "attack_2");
}

}  // namespace
}  // namespace game
