/*
 * Starts graphs of particle, trail, lightning and projector nodes and checks what their records
 * turn into in the objects behind the nodes. The tests reach through a node to its system,
 * component, thing or locator and compare the values there, which shows where input is clamped,
 * converted or replaced by a default. Where behaviour over time matters, they change an attribute
 * with set, tick, and look at the same object again.
 */
#include "elem/records/EffectNodeData.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/nodes/LightningNodes.h"
#include "elem/vorn/nodes/ParticleNodes.h"
#include "elem/vorn/particles/LightningThing.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/particles/Particle.h"
#include "elem/vorn/particles/ParticlePool.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/particles/PolyTrailThing.h"
#include "support/GraphTest.h"

#include <span>

namespace vorn {
namespace {

using EffectNodesTest = support::GraphTest;

TEST_F(EffectNodesTest, ASystemGathersItsComponentsTheSharedIntegratorAndItsRenderer) {
    start(R"({"pSystem", "sparks", limit = 50, components = {"emit", "drag"}, renderer = "look", enable = true},
             {"pSystem", "bare", enable = true},
             {"pEmitter", "emit", emitRate = -5, enable = true},
             {"pPlaneDeflector", "drag", enable = true},
             {"pRendererB", "look", blendMode = 4, size1 = 0.5, size2 = 2, enable = true})");
    const PSystem& sparks = *node<PSystemNode>("sparks").getSystem();
    const PSystem& bare = *node<PSystemNode>("bare").getSystem();
    // The two named components plus the integrator, which the system adds by itself; bare names
    // none and still has it.
    ASSERT_EQ(sparks.getComponents().size(), 3u);
    ASSERT_EQ(bare.getComponents().size(), 1u);
    EXPECT_EQ(sparks.getComponents()[0], bare.getComponents()[0]) << "one integrator, sorted first";
    EXPECT_EQ(sparks.getComponents()[0]->getSortOrder(), -9);
    EXPECT_EQ(sparks.getComponents()[2], node<PPlaneDeflectorNode>("drag").getComponent()) << "deflectors last";
    EXPECT_EQ(sparks.getRenderer(), node<PRendererBNode>("look").getRenderer());
    // The larger of the two sizes in the record, 0.5 and 2.
    EXPECT_EQ(sparks.getRenderer()->getMaxSize(), 2);
    EXPECT_EQ(node<PEmitterNode>("emit").get()->emission.rate, 0) << "a negative rate is none";
    // The cast is needed because sparks is held as const while getBlock is called on a system that
    // may change. The block takes its capacity from limit.
    EXPECT_EQ(const_cast<PSystem&>(sparks).getBlock().getMaxCount(), 50);
}

TEST_F(EffectNodesTest, ComponentsOfTheWrongKindFailTheGraph) {
    load(R"({"pSystem", "s", components = {"n"}}, {"pNull", "n"})");
    // The same link with a component of the right kind must start, so the failure below can be put
    // down to the changed index.
    EXPECT_NO_THROW(restart());
    // The writer checks kinds by name, so the record is corrupted by hand.
    auto& resource = load(R"({"pSystem", "s", components = {"n"}}, {"pNull", "n"}, {"timer", "t"})");
    const auto& system = static_cast<const plim::PSystemNodeData&>(*resource.nodes[0]);
    // Turns the reference from node 1, the pNull, to node 2, the timer. The index is still in
    // range, so it is the kind of the node that has to be refused.
    const_cast<plim::Be<std::int32_t>&>(system.componentList()[0]) = 2;
    EXPECT_THROW(restart(), std::runtime_error);
}

TEST_F(EffectNodesTest, ABurstStringsItsParticlesTowardsTheComponentsItNames) {
    start(R"({"pSystem", "arc", limit = 200, components = {"zap", "aimless"}, enable = true, emitRate = 30},
             {"pBurstEmitter", "zap", targets = {"goal"}, emitRate = 30, maxCount = 20.9, enable = true},
             {"pBurstEmitter", "aimless", emitRate = 30, enable = true},
             {"pNull", "goal", localPositionX = 4})");
    const PBurstEmitter& zap = *node<PBurstEmitterNode>("zap").get();
    EXPECT_EQ(zap.getTargetCount(), 1);
    // A fractional maxCount is cut off, not rounded: 20.9 gives 20.
    EXPECT_EQ(zap.particlesPerBurst, 20);
    EXPECT_EQ(node<PBurstEmitterNode>("aimless").get()->getTargetCount(), 0);

    tick(4);
    PBlock& block = node<PSystemNode>("arc").getSystem()->getBlock();
    // Stops the test here if nothing was emitted, as the loop below would pass without checking
    // anything.
    ASSERT_GT(block.liveCount(), 0);
    // Without kinks or velocity every particle lies on the straight way from the emitter to its target.
    for (const Particle& particle : std::span(block.getBegin(), block.getLiveEnd())) {
        // The emitter sits at the origin and goal at x = 4, so a particle on the line between them
        // has x from 0 to 4 and y exactly 0.
        EXPECT_GE(particle.position.x, 0);
        EXPECT_LE(particle.position.x, 4);
        EXPECT_EQ(particle.position.y, 0);
    }
}

TEST_F(EffectNodesTest, RatesSetTheStepIntervalsAndZeroKeepsThem) {
    start(R"({"pSystem", "s", emitRate = 30, updateRate = 0, enable = true})");
    const ParticleThing& thing = *node<PSystemNode>("s").getThing();
    EXPECT_FLOAT_EQ(thing.getEmitDelta(), 1.0f / 30);
    // An updateRate of 0 leaves the default interval of 1/15 second in place rather than being
    // used as a divisor.
    EXPECT_FLOAT_EQ(thing.getUpdateDelta(), 1.0f / 15);
    set("s.emitRate", 0);
    tick();
    // Setting the rate to 0 later has the same effect: the interval from the earlier rate of 30
    // stays.
    EXPECT_FLOAT_EQ(thing.getEmitDelta(), 1.0f / 30);
}

TEST_F(EffectNodesTest, ATrailGrowsOnlyWhenItsFrameMoves) {
    start(R"({"transform", "hand", {"polyTrail", "trail", enable = true, lineLength = 2, maxAge = 10}})");
    const PolyTrailThing& trail = *node<PolyTrailNode>("trail").getTrail();
    // lineLength is the full width of the trail, so a length of 2 gives 1 to either side.
    EXPECT_EQ(trail.halfWidth, 1);
    // Start may already have added segments, so the test compares with this count and not with
    // zero.
    const int first = trail.getSegmentCount();
    set("trail.maxAge", 20);
    tick(3);
    EXPECT_EQ(trail.getSegmentCount(), first) << "attributes alone add nothing";
    set("hand.translateX", 1);
    tick();
    // One move gives exactly one more segment, whereas the three ticks before it, with just maxAge
    // changed, gave none.
    EXPECT_EQ(trail.getSegmentCount(), first + 1);
}

TEST_F(EffectNodesTest, LightningCountsItsBoltPeriodInFramesAndTakesItsLocators) {
    start(R"({"lightning", "bolt", updateRate = 4, targets = {"far", "near"}},
             {"lightning", "quick", targets = {}},
             {"lightningLocator", "far", radius = 0.5, localPositionX = 10},
             {"lightningLocator", "near", mainAttractor = false})");
    const LightningThing& bolt = *node<LightningNode>("bolt").getBolt();
    // The period counts frames of 1/60 second: 4 / 60 = 1/15. Parts of a frame are dropped, which
    // is why the default of quick comes out as 0.
    EXPECT_FLOAT_EQ(bolt.boltDuration, 1.0f / 15);
    EXPECT_EQ(node<LightningNode>("quick").getBolt()->boltDuration, 0) << "the default 0.066 frames is none";
    const LightningNodeAttractor& far = *node<LightningLocatorNode>("far").getLocatorNode();
    // The radius is stored a hundred times larger: 0.5 becomes 50.
    EXPECT_EQ(far.reach, 50);
    EXPECT_EQ(far.getLocalPosition().x, 10);
    EXPECT_FALSE(node<LightningLocatorNode>("near").getLocatorNode()->mainTarget);
}

TEST_F(EffectNodesTest, AProjectorWithoutCellsOfItsOwnTakesTheGraphsAndSkipsUnknownOnes) {
    start(R"({"projector", "spot", cells = {3, 9}})");
    EXPECT_EQ(node<ProjectorNode>("spot").getCellIds(), (std::vector<plim::CellID>{plim::CellID{3}, plim::CellID{9}}));
    // The shadow must exist even though there is no renderer and no matching cell to enter it in.
    EXPECT_NE(node<ProjectorNode>("spot").getShadow(), nullptr) << "no renderer, no cells: nothing to list it in";
}

}  // namespace
}  // namespace vorn
