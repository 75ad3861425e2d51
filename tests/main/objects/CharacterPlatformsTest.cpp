// The platform kinds that act on the characters that touch them.
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/FootFallData.h"
#include "main/framework/GameFeatures.h"
#include "main/objects/PlatformKinds.h"
#include "main/objects/WendleNodes.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"
#include "support/game/MessageLog.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace game {
namespace {

// Platforms come about in two ways here: from nodes of a level graph, when their custom values
// matter, or straight from the factory, when a touch is enough.
class CharacterPlatformsTest : public support::CritterWorldTest {
protected:
    // The node types and the platform factory must be registered before a graph is loaded or a
    // platform made.
    CharacterPlatformsTest() {
        defineSpecies(R"(species = {hench = {}})");
        vorn::initNodesModule();
        initWendleNodes();
        vorn::registerPlatformFactory(nullptr, WendlePlatform::factory);
    }
    // The three party members share the resource of hench, which stays in the table so that it can
    // still be spawned.
    void definePartySpecies() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {tobrek = {resourceName = "hench"}, maren = {resourceName = "hench"},
                       pim = {resourceName = "hench"}, hench = {}})");
        addFloor();
    }
    ~CharacterPlatformsTest() override {
        // The factory is registered globally, so it is taken back for the tests that follow.
        vorn::registerPlatformFactory(nullptr, nullptr);
        // Runs after each test, including those that never called init.
        FootFallData::uninit();
    }

    /// Starts a level graph of that body, which the world deletes with the level.
    void startGraph(const std::string& body, const std::string& records = "") {
        constexpr int kLevelGraphPriority = 9;
        // Extra records, such as effect graphs, are loaded together with the level, so its
        // platforms can find them by name.
        disc.load(records + "\nfile:graph{name = 'level', " + body + "}");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, kLevelGraphPriority);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        // Lets the nodes run, so that their platforms exist when the test asks for them.
        tick(2);
    }
    // A wrong name, a node of another type or a platform of another class ends in an exception
    // that carries the name, not in a null dereference.
    WendlePlatform& surface(const char* name) {
        auto* node = dynamic_cast<vorn::PlatformNode*>(sim.getNodeByName(name));
        auto* platform = node ? dynamic_cast<WendlePlatform*>(node->getPlatform()) : nullptr;
        return platform ? *platform : throw std::invalid_argument(name);
    }

    /// A platform of that type that no node made.
    vorn::Platform& make(const char* type) {
        platforms.emplace_back(vorn::makePlatform({.name = type, .allocator = sim.highPriAllocator}));
        return *platforms.back();
    }
    // Delivers the touch directly at the toucher's place; no collision is needed.
    static void touch(vorn::Platform& platform, vorn::Thing& by) {
        platform.onMessage(vorn::TouchMessage(&by, by.getPos(), nullptr));
    }

    // The platform came from an allocator, so it has to go back to that one; a plain delete would
    // not match.
    struct Deleter {
        void operator()(vorn::Platform* platform) const { kesh::deleteObj(platform->getAllocator(), platform); }
    };
    // As a member this is destroyed before the base fixture, so the platforms go before the world
    // they were made in.
    std::vector<std::unique_ptr<vorn::Platform, Deleter>> platforms;
};

TEST_F(CharacterPlatformsTest, AStealthZoneHidesAnyCharacterThatTouchesIt) {
    Critter& enemy = spawn("hench");
    vorn::Platform& zone = make("stealthzone");
    EXPECT_FALSE(enemy.inStealthZone);
    touch(zone, enemy);
    EXPECT_TRUE(enemy.inStealthZone);
}

TEST_F(CharacterPlatformsTest, AWaterfallSetsOnlyTheChildrenSpinning) {
    Critter& enemy = spawn("hench");
    Critter& child = spawn("hench");
    // Adds the bit and keeps the other features, so that the two characters differ in this feature
    // alone.
    child.setFeatures(child.getFeatures() | feature::kPim);
    vorn::Platform& waterfall = make("waterfall");
    touch(waterfall, enemy);
    touch(waterfall, child);
    const int spin = critteranim::find("slide_spin");
    // Were the animation missing, comparing with its id would prove nothing.
    ASSERT_NE(spin, critteranim::None);
    EXPECT_EQ(child.getAnimId(), spin);
    EXPECT_NE(enemy.getAnimId(), spin);
}

TEST_F(CharacterPlatformsTest, ALightFieldShinesOnChildrenOutsideStealthZonesUntilItHasCaughtOne) {
    const SquadController party;
    support::MessageLog *enemyLog, *hiddenLog, *childLog;
    // The enemy lacks the follower feature, the hidden one has it but is in a stealth zone, and
    // the child meets both conditions.
    Critter& enemy = support::spawnLogged("hench", {}, enemyLog);
    Critter& hidden = support::spawnLogged("hench", {}, hiddenLog);
    Critter& child = support::spawnLogged("hench", {}, childLog);
    // The party takes the children that follow for its own.
    hidden.setFeatures(hidden.getFeatures() | feature::kFollowers);
    hidden.inStealthZone = true;
    child.setFeatures(child.getFeatures() | feature::kFollowers);
    vorn::Platform& beam = make("lightfield");
    for (Critter* each : {&enemy, &hidden, &child})
        touch(beam, *each);
    EXPECT_FALSE(enemyLog->got(vorn::MessageType::InLightField));
    EXPECT_FALSE(hiddenLog->got(vorn::MessageType::InLightField));
    EXPECT_TRUE(childLog->got(vorn::MessageType::InLightField));

    // Clears the message of the first touch, which would otherwise still be found below.
    childLog->types.clear();
    beam.onMessage(vorn::Message(vorn::MessageType::SeenInLight));
    touch(beam, child);
    EXPECT_FALSE(childLog->got(vorn::MessageType::InLightField)) << "caught once, it is done";
}

TEST_F(CharacterPlatformsTest, ACaughtChildTakesTheBeamsColourAndStartsTheSiren) {
    definePartySpecies();
    SquadController party;
    // Makes Tobrek the controlled character, with Maren as a follower.
    party.init(nullptr, kSlotTobrek, slotBit(kSlotMaren));
    Critter* tobrek = party.getActivePlayer();
    ASSERT_TRUE(tobrek && tobrek->getBody());
    // Starts hidden, so that the check below shows that being caught makes the child visible.
    tobrek->visible = false;
    startGraph(R"({"platform", "beam", type = "lightfield", custom = {wendleLightfieldColorRed = 1,
                  wendleLightfieldColorGreen = 0.5, wendleLightfieldColorBlue = 0, wendleLightfieldColorAlpha = 0.75}})");
    EXPECT_EQ(s_siren.get(), 0.0f);
    surface("beam").onMessage(vorn::Message(vorn::MessageType::SeenInLight));
    EXPECT_EQ(s_siren.get(), 1.0f);
    EXPECT_TRUE(tobrek->visible);
    // Red, green and blue become the tint's colour and alpha its amount, for the diffuse and the
    // emissive tint alike.
    for (const vorn::Body::Tint& tint : {tobrek->getBody()->diffuseTint, tobrek->getBody()->emissiveTint}) {
        EXPECT_EQ(tint.color, kesh::Color3f(1, 0.5f, 0));
        EXPECT_EQ(tint.amount, 0.75f);
    }
    const Critter* maren = party.getPlayer(kSlotMaren);
    EXPECT_EQ(maren->getBody()->diffuseTint.amount, 0.0f) << "only the controlled child is caught";
    party.uninit();
}

TEST_F(CharacterPlatformsTest, EveryChildStepsWithTheFootfallOfTheControlledOne) {
    definePartySpecies();
    // An entry's name joins the surface's footfall and the species with an underscore. Maren's own
    // entry is empty, so an effect on her step can come only from Tobrek's.
    lua.run(R"(footfalls = {grass_tobrek = {fx1 = "step"}, grass_maren = {}})");
    FootFallData::init();
    SquadController party;
    party.init(nullptr, kSlotTobrek, slotBit(kSlotMaren));
    startGraph(R"({"platform", "lawn", type = "lawn", custom = {wendleFootfall = "grass"}})",
               R"(file:graph{name = "step", {"timer", "clock", stopTime = 9, rate = 1, enable = true}})");
    // Counted once the level runs, so that graphs started with it do not matter.
    const std::size_t before = sim.effectGraphs.size();
    surface("lawn").playFootfall(0, party.getPlayer(kSlotMaren), {1, 2, 0});
    EXPECT_EQ(sim.effectGraphs.size(), before + 1) << "Maren follows and steps as Tobrek";
    party.uninit();
}

TEST_F(CharacterPlatformsTest, AFootfallStartsTheEffectThatTheSurfaceAndSpeciesNameWhereTheStepIs) {
    lua.run(R"(footfalls = {grass_hench = {fx1 = "step"}, stone_hench = {}})");
    FootFallData::init();
    startGraph(R"({"platform", "lawn", type = "lawn", custom = {wendleFootfall = "grass"}},
                  {"platform", "flags", type = "flags", custom = {wendleFootfall = "stone"}},
                  {"platform", "bare", type = "bare"})",
               R"(file:graph{name = "step", {"timer", "clock", stopTime = 9, rate = 1, enable = true}})");
    // The walker is at z = 1 and the step at z = 0, so the effect's origin shows which of the two
    // places is used.
    Critter& walker = spawn("hench", {1, 2, 1});
    // A plain thing has no species, so no entry can be named for it.
    vorn::Thing stone;
    const std::size_t before = sim.effectGraphs.size();
    // The flags lead to an entry without effects, and the bare surface names no footfall at all.
    for (const char* quiet : {"flags", "bare"}) {
        surface(quiet).playFootfall(0, &walker, {1, 2, 0});
        surface(quiet).playFootfall(1, &stone, {1, 2, 0});
    }
    EXPECT_EQ(sim.effectGraphs.size(), before) << "an entry without effects, no entry, or no character";

    surface("lawn").playFootfall(1, &walker, {1, 2, 0});
    ASSERT_EQ(sim.effectGraphs.size(), before + 1);
    EXPECT_EQ(sim.effectGraphs.back()->getEffectOrigin().translation(), kesh::Vec3f(1, 2, 0));
}

}  // namespace
}  // namespace game
