/*
 * Uses the inventions as a player would and checks what they do to the world: damage, shots in
 * flight, objects taken in, inventory counts and the targeter. The fixture fills the Lua tables
 * for inventions, projectiles and inhalables, loads the shots' graphs and runs the matching init
 * calls. A test then spawns a holder, activates an invention by name and casts the held thing to
 * its class. Work that is spread over time goes through the scheduler, so tests alternate calls
 * with tick() and often set the holder's Attack1 animation, which an inhalable waits for.
 * Targeter, projectiles and button bindings are shared, so tests put them back.
 */
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/BonedInvention.h"
#include "main/items/Bopper.h"
#include "main/items/Inhalable.h"
#include "main/items/Inhaler.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/ProjectileData.h"
#include "main/items/SimpleInventions.h"
#include "main/player/Targeter.h"
#include "support/game/CritterWorld.h"
#include "support/game/Dummy.h"
#include "support/game/MessageLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

using support::Dummy;

class InventionUseTest : public support::CritterWorldTest {
protected:
    InventionUseTest() {
        lua.run(R"(
            inventions = {inhaler = {refireTime = 1, exhaleSpeed = 15}, bopper = {}}
            projectiles = {["inventions/inhaler/fx_apple"] = {damage = 2, size = 0.5},
                           ["inventions/popper/fx_peppermint"] = {damage = 3, size = 0.5},
                           ["inventions/ocular/fx_ocular_beam"] = {damage = 5, size = 1}}
            inhalables = {apple = {type = "ammoInhalable", ammoCount = 3,
                                   projectile = "inventions/inhaler/fx_apple"},
                          key = {type = "collectionInhalable", collectibleName = "puzzle_01"},
                          odd = {type = "noSuchKind"}})");
        // A shot flies only while an effect of its kind's name runs.
        vorn::initNodesModule();
        disc.load(R"(file:graph{name = "inventions/inhaler/fx_apple", {"transform", "root"}}
                     file:graph{name = "inventions/popper/fx_peppermint", {"transform", "root"}})");
        // These read the tables set by the script above and so must follow it. A test that changes
        // an inhalable later has to run Inhalable::init again.
        InventionData::init();
        ProjectileData::init();
        Inhalable::init();
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
    }
    // Shots are kept in a list that outlives the test, so any still in flight are removed here
    // before the next test counts them.
    ~InventionUseTest() override {
        Projectile::cleanup();
        Inhalable::uninit();
    }
};

// Takes each invention through its whole life with a few ticks in between, so that work left in
// the scheduler by one that has been put away would run into trouble. The final checks make sure
// that none leaves its own aim settings in the shared targeter.
TEST_F(InventionUseTest, EveryInventionIsMadeByNameUsedAndPutAway) {
    Critter& holder = spawn("hench", {0, 0, 1});
    for (const char* name : {"bopper", "inhaler", "inhaler_bag", "popper", "ocular", "flashlight", "yarn", "flute",
                             "umbrella", "grapple"}) {
        holder.activateInvention(name);
        Invention* held = holder.getHeldThing();
        ASSERT_NE(held, nullptr) << name;
        EXPECT_STREQ(held->getInventionName(), name);
        // Not each invention can be used in this bare world, but putting it away has to work
        // whether or not it was activated.
        if (held->canActivate())
            held->activate();
        tick(3);
        held->deactivate();
        holder.deactivateInvention();
        EXPECT_EQ(holder.getHeldThing(), nullptr) << name;
        tick();
    }
    EXPECT_EQ(Targeter::getGlobalTargeter()->coneAngle, Targeter::kDefaultConeAngle);
    EXPECT_EQ(Targeter::getGlobalTargeter()->verticalReach, 0.0f);
}

TEST_F(InventionUseTest, AnEmptyInhalerDamagesWhatStandsRightInFrontAndFiresNothing) {
    Critter& holder = spawn("hench", {0, 0, 1});
    // A slab from 0.8 to 1.2 ahead of the holder, too close for a shot to be launched. It takes
    // the projectile's damage of 2 at once, and no projectile comes into being.
    Dummy wall({{-1, 0.8f, 0}, {1, 1.2f, 2}});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    inhaler->activate();
    ASSERT_EQ(wall.damages.size(), 1u);
    EXPECT_EQ(wall.damages[0].amount, 2);
    EXPECT_EQ(wall.damages[0].damageType, DamageType::Shot);
    EXPECT_EQ(Projectile::liveCount(), 0);
    // The refire time of 1 second has just begun.
    EXPECT_FALSE(inhaler->canActivate());
}

TEST_F(InventionUseTest, WithTheWayFreeTheInhalerAndThePopperShootAndTheShotHitsAhead) {
    Critter& holder = spawn("hench", {0, 0, 1});
    // Five units ahead, beyond the direct hit of the test above. At an exhaleSpeed of 15 a shot
    // covers that in a third of a second, well inside the 30 ticks allowed.
    Dummy far({{-2, 5, -2}, {2, 6, 4}});
    for (const char* name : {"inhaler", "popper"}) {
        holder.activateInvention(name);
        holder.getHeldThing()->activate();
        EXPECT_EQ(Projectile::liveCount(), 1) << name;
        tick(30);
        EXPECT_EQ(Projectile::liveCount(), 0) << name;
        holder.deactivateInvention();
    }
    // One hit from each, in the order of the loop: the inhaler's shot carries damage 2, the
    // popper's 3, both from the projectiles table.
    ASSERT_EQ(far.damages.size(), 2u);
    EXPECT_EQ(far.damages[0].amount, 2);
    EXPECT_EQ(far.damages[1].amount, 3);
    EXPECT_EQ(far.damages[1].sender, &holder);
}

// An inhalable does not enter the inhaler at once: onInhale() makes it wait until the holder plays
// Attack1. It then supplies three shots, and the fourth exhale adds none. exhale() can be called
// back to back like this because the refire time restrains canActivate(), not exhale() itself.
TEST_F(InventionUseTest, AnAmmunitionInhalableFiresItsShotsThenNothing) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    // Both a kind that no class handles and a name without an entry give null, so callers have to
    // check.
    EXPECT_EQ(Inhalable::newInhalable("odd"), nullptr);
    EXPECT_EQ(Inhalable::newInhalable("absent"), nullptr);
    Inhalable* apple = Inhalable::newInhalable("apple");
    ASSERT_NE(apple, nullptr);
    apple->onInhale(inhaler);
    tick(2);
    EXPECT_EQ(inhaler->getInhalable(), nullptr);  // it waits for the holder's inhale animation
    holder.setAnim(critteranim::Attack1, AnimFlag::Restart);
    tick();
    ASSERT_EQ(inhaler->getInhalable(), apple);
    for (int shot = 0; shot < 4; ++shot)
        inhaler->exhale();
    // No tick has passed since the shots were fired, so none has moved or hit and the count is the
    // number launched.
    EXPECT_EQ(Projectile::liveCount(), 3);
    EXPECT_EQ(apple->isAmmoInhalable()->getAmmoCount(), 0);
    EXPECT_FALSE(apple->isValid());
}

// An object is taken in when it is a platform, has the inhalable feature and names an inhalable
// that can be made. Each refused object fails at least one of these conditions, and none may leave
// the inhaler scheduled.
TEST_F(InventionUseTest, OnlyAMarkedInhalableObjectIsTakenInAndItsShotsAreTheInhalersOnceTheHolderInhales) {
    disc.load(R"(file:collision{name = "box", surfaces = {{boxes = {{{-0.5, -0.5, 0}, {0.5, 0.5, 1}}}}}}
                 file:graph{name = "fx/objects",
                            {"platform", "barrel", collision = "box", custom = {wendleInhalable = "apple"}},
                            {"platform", "stone", collision = "box", custom = {wendleInhalable = "odd"}},
                            {"platform", "empty", collision = "box", custom = {wendleInhalable = ""}},
                            {"platform", "bare", collision = "box"}})");
    vorn::EffectHandle objects;
    objects.init("fx/objects", {}, {}, nullptr, nullptr);
    // Finds a platform by its node's name and also gives it the inhalable feature, so each call
    // marks the platform afresh.
    const auto platform = [&](const char* name) {
        auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName(name));
        EXPECT_NE(node, nullptr) << name;
        vorn::Platform* found = node ? node->getPlatform() : nullptr;
        if (found)
            found->setFeatures(found->getFeatures() | feature::kInhalable);
        return found;
    };
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    Dummy notInhalable({{20, 20, 0}, {21, 21, 1}});
    notInhalable.setFeatures(feature::kInhalable);  // marked, but not a platform
    vorn::Platform* barrel = platform("barrel");
    barrel->setFeatures(barrel->getFeatures() & ~feature::kInhalable);  // named, but without the feature
    const std::vector<vorn::Thing*> refused = {nullptr,           &notInhalable,     barrel,
                                               platform("stone"), platform("empty"), platform("bare")};
    for (vorn::Thing* thing : refused)
        inhaler->inhale(thing);
    // Without this the next check would prove little, since even an accepted object waits for the
    // holder's inhale before it shows up in the inhaler.
    holder.setAnim(critteranim::Attack1, AnimFlag::Restart);
    tick(2);
    EXPECT_EQ(inhaler->getInhalable(), nullptr);
    EXPECT_FALSE(inhaler->isScheduled()) << "nothing was taken in, so nothing woke the inhaler";

    // Leaves the inhale animation so that the waiting stage can be seen when the barrel is taken
    // in.
    holder.setAnim(critteranim::Idle, AnimFlag::Loop);
    // Looking the barrel up again restores the feature removed above, so this time it meets the
    // conditions.
    inhaler->inhale(platform("barrel"));
    EXPECT_TRUE(inhaler->isScheduled());
    tick(2);
    EXPECT_EQ(inhaler->getInhalable(), nullptr) << "it waits for the holder's inhale";
    holder.setAnim(critteranim::Attack1, AnimFlag::Restart);
    tick();
    ASSERT_NE(inhaler->getInhalable(), nullptr);
    ASSERT_NE(inhaler->getInhalable()->isAmmoInhalable(), nullptr);
    EXPECT_EQ(inhaler->getInhalable()->isAmmoInhalable()->getAmmoCount(), 3);
}

// The object becomes an inventory component when the holder's inhale animation ends, not when it
// starts. The item "key" needs two of puzzle_01 and the inhalable yields two, so a single object
// completes one key.
TEST_F(InventionUseTest, ACollectionInhalableTurnsTheObjectIntoItsComponentOnceTheInhaleIsOver) {
    disc.load(R"(file:collision{name = "box", surfaces = {{boxes = {{{-0.5, -0.5, 0}, {0.5, 0.5, 1}}}}}}
                 file:graph{name = "fx/key", {"platform", "key_box", collision = "box"}})");
    lua.run("inventory = {key = {component1 = {name = 'puzzle_01', quantity = 2}}}");
    Inventory::getGlobalInventory()->init();
    // The fixture has already read the table, so the changed quantity takes effect through the
    // second init.
    lua.run("inhalables.key.collectQuantity = 2");
    Inhalable::init();
    vorn::EffectHandle object;
    object.init("fx/key", {}, {}, nullptr, nullptr);
    auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName("key_box"));
    ASSERT_NE(node, nullptr);
    // This is the graph that owns the platform, and so the effect that has to disappear once the
    // object is collected.
    ASSERT_EQ(Inhalable::getEffectGraphFromPlatform(node->getPlatform()), object.getNodeGraph());

    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    // The inhalable learns which object it came from through the targeter, during onInhale(). The
    // target is cleared straight afterwards, so the object must have been remembered for the ticks
    // that follow.
    Targeter::getGlobalTargeter()->actionTarget = node->getPlatform();
    Inhalable::newInhalable("key")->onInhale(static_cast<Inhaler*>(holder.getHeldThing()));
    Targeter::getGlobalTargeter()->actionTarget = nullptr;
    tick(3);
    EXPECT_EQ(Inventory::getGlobalInventory()->getComponentQuantity("puzzle_01"), 0);  // no inhale yet
    holder.setAnim(critteranim::Attack1, AnimFlag::Restart);
    tick(45);  // the holder's animation plays to its end
    EXPECT_EQ(Inventory::getGlobalInventory()->getComponentQuantity("puzzle_01"), 2);
    EXPECT_EQ(Inventory::getGlobalInventory()->getItemQuantity("key"), 1);
    tick();
    EXPECT_TRUE(object.empty());  // the object's effect has been stopped
}

// The apple holds three shots and one is fired, so two remain. They are written to a shared value
// when the inhaler goes, because the inhaler that counted them is destroyed.
TEST_F(InventionUseTest, PuttingAnInhalerAwayKeepsTheShotsItHeld) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    Inhalable* apple = Inhalable::newInhalable("apple");
    apple->onInhale(inhaler);
    holder.setAnim(critteranim::Attack1, AnimFlag::Restart);
    tick();
    inhaler->exhale();
    holder.deactivateInvention();
    EXPECT_EQ(vorn::SharedValue::find("inhalerTomatoes")->value, 2.0f);
}

// Exhaling and activating both put the inhaler in the scheduler, and so do two showings of the
// flashlight. A single unschedule() must be enough to take it out; a second entry would stay
// behind and point at an object that may be gone.
TEST_F(InventionUseTest, ATaskQueuedAgainIsQueuedOnce) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    inhaler->exhale();
    inhaler->activate();
    inhaler->unschedule();
    EXPECT_FALSE(inhaler->isScheduled());

    holder.activateInvention("flashlight");
    auto* flashlight = dynamic_cast<Flashlight*>(holder.getHeldThing());
    ASSERT_NE(flashlight, nullptr);
    flashlight->show();
    flashlight->unschedule();
    EXPECT_FALSE(flashlight->isScheduled());
    // Runs the scheduler once more, which would stumble over a damaged list.
    tick(2);
}

// Both inhalables still wait for an inhale when the inhaler they belong to is destroyed. No one
// else will release them, so they have to notice this in their next ticks and delete themselves
// without touching the inhaler.
TEST_F(InventionUseTest, AWaitingInhalableEndsItselfOnceTheInhalerIsPutAway) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    for (const char* name : {"apple", "key"}) {
        Inhalable* waiting = Inhalable::newInhalable(name);
        ASSERT_NE(waiting, nullptr);
        waiting->onInhale(static_cast<Inhaler*>(holder.getHeldThing()));
    }
    holder.deactivateInvention();
    tick(2);  // under the sanitizer, a use after free or a leak fails here
    holder.activateInvention("popper");
    holder.getHeldThing()->activate();
    EXPECT_EQ(Projectile::liveCount(), 1);
    unloadLevel();  // with the shot in flight
    // The fixture's destructor calls this again, so a second cleanup with nothing left must do no
    // harm.
    Projectile::cleanup();
}

// While the glove is held the targeter's range is the bopper's own, here the default of 3 because
// its table is empty. A running punch blocks canActivate(), and deactivate() both frees it and
// takes it off the scheduler.
TEST_F(InventionUseTest, TheBopperHoldsTheTargeterToItsReachAndPunchesOnePunchAtATime) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("bopper");
    auto* bopper = static_cast<Bopper*>(holder.getHeldThing());
    EXPECT_EQ(Targeter::getGlobalTargeter()->range, 3.0f);
    EXPECT_TRUE(bopper->canActivate());
    bopper->activate();
    EXPECT_FALSE(bopper->canActivate());
    EXPECT_TRUE(bopper->isActive());
    bopper->activate();  // a second punch while the first runs is queued once
    tick(2);
    bopper->deactivate();
    EXPECT_TRUE(bopper->canActivate());
    EXPECT_FALSE(bopper->isScheduled());
}

// The flashlight stays scheduled while its beam hits something and drops out when there is nothing
// left to hit, so it does not notice a new obstacle by itself. show() starts it again.
TEST_F(InventionUseTest, TheFlashlightTracksWhileItsBeamMeetsSomethingAndAgainOnceShown) {
    Critter& holder = spawn("hench", {0, 0, 1});
    // Held by pointer so that the wall can be removed in the middle of the test.
    auto wall = std::make_unique<Dummy>(kesh::BoundingBox{{-3, 5, -3}, {3, 6, 5}});
    holder.activateInvention("flashlight");
    auto* flashlight = static_cast<Flashlight*>(holder.getHeldThing());
    tick(2);
    EXPECT_TRUE(flashlight->isScheduled());
    wall.reset();
    tick(2);
    EXPECT_FALSE(flashlight->isScheduled());
    flashlight->show();
    EXPECT_TRUE(flashlight->isScheduled());
}

// The graph's name is built from the holder's species and the sword's name, here
// characters/hench/fx_sabre. The species "plain" has no such graph, so its sword is held but has
// an empty effect.
TEST_F(InventionUseTest, ASwordIsDrawnByItsHoldersSpecies) {
    disc.load(R"(file:graph{name = "characters/hench/fx_sabre", {"transform", "root"}})");
    defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}, plain = {}})");
    for (const auto& [species, drawn] : {std::pair{"hench", true}, std::pair{"plain", false}}) {
        Critter& holder = spawn(species, {0, 0, 1});
        // The holder takes over the new sword and destroys it when it is put away.
        holder.attachReadyMadeThing(new SwordType(&holder, "sabre"));
        EXPECT_EQ(!holder.getHeldThing()->getEffect()->empty(), drawn) << species;
        holder.deactivateInvention();
    }
}

// The beam runs from the camera along its view and meets the wall at (0, 20, 1.5). Things within
// the projectile's size of 1 around that point are damaged too. The nearest point of `beside` is
// (0.5, 19.8, 1.5), about 0.54 away, so it is hit; `far` starts 4 to the side and is not.
TEST_F(InventionUseTest, TheOcularDamagesEverythingAroundWhatLiesUnderTheReticle) {
    Critter& holder = spawn("hench", {0, 0, 1});
    placeCamera({0, 2, 1.5f});  // clear of the holder, whom the beam does not leave out
    Dummy wall({{-2, 20, 0}, {2, 21, 3}});
    Dummy beside({{0.5f, 19.2f, 1}, {1, 19.8f, 2}});
    Dummy far({{4, 19, 1}, {5, 20, 2}});
    holder.activateInvention("ocular");
    holder.getHeldThing()->activate();
    ASSERT_EQ(wall.damages.size(), 1u);
    EXPECT_EQ(wall.damages[0].amount, 5);
    EXPECT_EQ(wall.damages[0].sender, &holder);
    EXPECT_NEAR(wall.damages[0].point.y, 20, 1e-4f);
    EXPECT_EQ(beside.damages.size(), 1u);
    EXPECT_TRUE(far.damages.empty());
    EXPECT_FALSE(static_cast<Inhaler*>(holder.getHeldThing())->canActivate());
}

/// Looks along +Y from (1, 2, 3).
class StillPose : public FirstPersonPositioner {
public:
    Vec3f getPosition() const override { return {1, 2, 3}; }
    kesh::Quat4f getOrient() const override { return {0, 0, 0, 1}; }
};

// In first person the shot leaves from the camera and flies along its view, so it goes where the
// player looks and not where the holder's hand points. The target stands on that line at the same
// height of 1.6. It is sent the warning when the shot is fired, before anything can have reached
// it.
TEST_F(InventionUseTest, InFirstPersonThePuffStartsAtTheEyeAndWarnsWhatTheViewMeets) {
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler");
    auto* inhaler = static_cast<Inhaler*>(holder.getHeldThing());
    placeCamera({0, 0.5f, 1.6f});  // looking along +y, just ahead of the holder
    support::MessageLog* log = nullptr;
    Critter& target = support::spawnLogged("hench", {0, 12, 1.6f}, log);
    globals.firstPersonCameraActive = true;
    inhaler->exhale();
    // Cleared before the first assertion, which may leave the function early and would otherwise
    // leave the flag set for other tests.
    globals.firstPersonCameraActive = false;
    ASSERT_EQ(Projectile::liveCount(), 1);
    EXPECT_EQ(Projectile::live().front()->position, (Vec3f{0, 0.5f, 1.6f})) << "the camera's eye, not the muzzle";
    EXPECT_NEAR(Projectile::live().front()->velocity.normalized().y, 1, 1e-5f);
    EXPECT_TRUE(log->got(Inhaler::kShotWarning));
    EXPECT_EQ(Targeter::getGlobalTargeter()->attackTarget.get(), &target);
    // Firing made the target the targeter's own. Both settings are shared and are put back by
    // hand.
    Targeter::getGlobalTargeter()->attackTarget = nullptr;
    Targeter::getGlobalTargeter()->holdTargets = false;
}

// The vortex runs from the press of the button to its release, and a critter is swallowed while
// the button is held if it is the attack target and a snake. The frog has the same radius and
// stands nearer, so its survival is down to its species.
TEST_F(InventionUseTest, TheBagSwallowsTheSnakeItAimsAtWhileTheInhaleButtonIsDown) {
    disc.load(R"(file:graph{name = "inventions/inhaler/fx_inhaler_vortex", {"transform", "root"}})");
    const auto* vortex = vorn::findResource<plim::NodeGraphResource>("inventions/inhaler/fx_inhaler_vortex");
    // Counts running graphs made from the vortex resource. Stopped ones are left out because they
    // may stay in the list for a while.
    const auto vortices = [&] {
        return std::ranges::count_if(sim.effectGraphs, [&](const vorn::EffectGraph* graph) {
            return graph->getResource() == vortex && !graph->isStopped();
        });
    };
    defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}, snake = {baseCollisionRadius = 0.3},
                                 frog = {baseCollisionRadius = 0.3}})");
    Critter& holder = spawn("hench", {0, 0, 1});
    holder.activateInvention("inhaler_bag");
    Invention& bag = *holder.getHeldThing();
    Critter& frog = spawn("frog", {0, 2, 1});
    Critter& snake = spawn("snake", {0, 3, 1});
    // Being swallowed destroys the critter, and this pointer then reads as null. The plain
    // reference `snake` is not to be used after that.
    const kesh::WeakPtr<Critter> swallowed(&snake);
    // The binding is global, so it is saved here and restored in the last line.
    const auto restore = BUTTON_INHALE;
    BUTTON_INHALE = kesh::Button::Z;
    kesh::ControllerState pad{};
    pad.buttons[BUTTON_INHALE] = 1;
    Targeter& targeter = *Targeter::getGlobalTargeter();
    targeter.attackTarget = &frog;
    bag.onInput(pad);  // pressed: the vortex starts
    // A press is a button that is down now and was up before. Setting the previous state makes the
    // next call see a held button.
    pad.previousButtons[BUTTON_INHALE] = 1;
    bag.onInput(pad);  // held: no second vortex
    EXPECT_EQ(vortices(), 1);
    tick();
    EXPECT_TRUE(swallowed) << "not a snake";
    targeter.attackTarget = &snake;
    bag.onInput(pad);
    tick();
    EXPECT_FALSE(swallowed);
    EXPECT_EQ(static_cast<BonedInvention&>(bag).getAnim(), critteranim::Attack1);
    pad.buttons[BUTTON_INHALE] = 0;
    bag.onInput(pad);
    tick();
    EXPECT_EQ(vortices(), 0) << "the vortex ends with the button";
    targeter.attackTarget = nullptr;
    BUTTON_INHALE = restore;
}

// Without a first-person camera the aim is simply the camera's forward axis, its Y. The gallery
// camera lets the stick move the reticle, and the aim then points through it as a vector of length
// 1.
TEST_F(InventionUseTest, AimingFollowsAFirstPersonReticleElseTheCamerasForwardAxis) {
    placeCamera({0, 0, 2});
    EXPECT_EQ(reticleDirection(), vorn::activeCamera()->getOrient().transformYAxis());

    // The gallery's stick slides the reticle right of centre: the aim leans right of the view's axis.
    ShootingGalleryCamera gallery(new StillPose, false);
    gallery.activate();
    getGameController().mainStick = {1, 0};
    for (int i = 0; i < 10; ++i)
        gallery.handleInput(0.1f);
    // The controller is shared, so the stick is centred again as soon as the camera has read it.
    getGameController().mainStick = {};
    ASSERT_EQ(vorn::activeCamera(), &gallery);
    const Vec3f aim = reticleDirection();
    EXPECT_GT(aim.x, 0.05f);
    EXPECT_GT(aim.y, 0.5f);
    EXPECT_NEAR(aim.length(), 1, 1e-5f);
    // The camera is a local object and must stop being the active one before it goes out of scope.
    gallery.deactivate();
}

// From rest, a unit direction gives a shove of 20. A top speed of 10 cuts that to 10, one of 30
// leaves it at 20, and a direction of zero length yields no shove where normalizing it could have
// divided by zero.
TEST(ShoveTest, AShoveIsHeldToTheSpeciesTopSpeed) {
    const struct {
        Vec3f direction;
        float maxSpeed, expected;
    } cases[] = {{{1, 0, 0}, 10, 10}, {{1, 0, 0}, 30, 20}, {{0, 0, 0}, 10, 0}};
    for (const auto& [direction, maxSpeed, expected] : cases)
        EXPECT_FLOAT_EQ(shoveNudge({}, direction, maxSpeed).length(), expected) << maxSpeed;
}

}  // namespace
}  // namespace game
