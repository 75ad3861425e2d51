/*
 * Builds particle systems out of graph nodes and feeds them their attributes. Component nodes
 * (emitters, forces, deflectors, sinks) and renderer nodes allocate their objects in init; a
 * system node collects them by record index in link, so init has to come first across the graph.
 * From then on each node's update writes straight into its own object. All systems share one
 * integrator, and sinks can also send counts back into the graph through output attributes.
 */
#include "elem/vorn/nodes/ParticleNodes.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/EffectNodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/particles/ParticleThing.h"

#include <algorithm>

namespace vorn {
namespace {

const BuiltInNodeType<PSystemNode> s_system("pSystem");
const BuiltInNodeType<PEmitterNode> s_emitter("pEmitter");
const BuiltInNodeType<PBodyEmitterNode> s_bodyEmitter("pBodyEmitter");
const BuiltInNodeType<PBurstEmitterNode> s_burstEmitter("pBurstEmitter");
const BuiltInNodeType<PAccelNode> s_accelerator("pAccelerator");
const BuiltInNodeType<PGravNode> s_gravity("pGravity");
const BuiltInNodeType<PVortexNode> s_vortex("pVortex");
const BuiltInNodeType<PPlaneDeflectorNode> s_planeDeflector("pPlaneDeflector");
const BuiltInNodeType<PSphereDeflectorNode> s_sphereDeflector("pSphereDeflector");
const BuiltInNodeType<PSinkNode> s_sink("pSink");
const BuiltInNodeType<PBoxSinkNode> s_boxSink("pBoxSink");
const BuiltInNodeType<PNullNode> s_null("pNull");
const BuiltInNodeType<PRendererNode> s_renderer("pRenderer");
const BuiltInNodeType<PRendererBNode> s_rendererB("pRendererB");

constexpr unsigned kSystemMoved = Node::attrBits(1, 3) | Node::kParentMoved;
constexpr unsigned kRatesChanged = Node::attrBit(PSystemNode::EmitRate) | Node::attrBit(PSystemNode::UpdateRate);

/// Every system's integrator: one object for the whole program.
PIntegrator& sharedIntegrator() {
    static PIntegrator integrator;
    return integrator;
}

// Null both for an index without a node and for a node that is no particle component; the callers
// fail their link on either.
PComponentNode* componentNodeAt(NodeGraph& graph, int index) {
    return dynamic_cast<PComponentNode*>(graph.findNode(index));
}

}  // namespace

bool PSystemNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    const auto& data = getRecord<plim::PSystemNodeData>();
    // Held here until the thing exists, so a failed allocation frees the system on return.
    auto system = std::make_unique<PSystem>(getGraph()->getScheduler());
    thing = kesh::makeAllocated<ParticleThing>(*params->allocator, system.get());
    if (!thing)
        return false;
    // The thing has the system from here on. Releasing any earlier would leak it when the
    // allocation fails, and not releasing would delete it under the thing.
    system.release();
    thing->setTransform(getParentWorldTransform());
    thing->setRendererCells(getCells());
    thing->maxDrawDistance = data.maxDrawDistance;
    return true;
}

bool PSystemNode::link(const NodeParams* params) {
    if (!Node::link(params))
        return false;
    const auto& data = getRecord<plim::PSystemNodeData>();
    PSystem& system = *getSystem();
    const auto components = data.componentList();
    // The extra place is for the shared integrator: a record with three components asks for four.
    if (!system.init(data.particleLimit, static_cast<int>(components.size()) + 1))
        return false;
    for (const std::int32_t index : components) {
        PComponentNode* node = componentNodeAt(*getGraph(), index);
        if (!node)
            return false;
        // This takes the other node's component as it stands, which is why that node must have
        // been through init already.
        system.addComponent(node->getComponent());
    }
    system.addComponent(&sharedIntegrator());
    // Sorting comes after the last add so that the integrator and the record's components are
    // ordered together, whatever order the record lists them in.
    system.sortComponents();
    // A system may go without a renderer, but a given index that does not lead to a renderer node
    // fails the link.
    if (data.renderer != plim::kNoNode) {
        auto* node = dynamic_cast<PRendererNode*>(getGraph()->findNode(data.renderer));
        if (!node)
            return false;
        system.setRenderer(node->getRenderer());
    }
    return true;
}

// Needs a successful init, because the system and the thing are used without a null check.
void PSystemNode::updateNode(unsigned mask) {
    PSystem& system = *getSystem();
    system.setEnabled(attr(Enable) > 0);
    if (mask & kSystemMoved)
        thing->setTransform(getPlacement());
    if (mask & kRatesChanged) {
        // The thing wants the interval between emissions, not the rate: 20 becomes 0.05. A rate of
        // zero or less keeps the last interval, which also avoids dividing by zero.
        if (attr(EmitRate) > 0)
            thing->setEmitDelta(1 / attr(EmitRate));
        if (attr(UpdateRate) > 0)
            thing->setUpdateDelta(1 / attr(UpdateRate));
    }
    thing->sortOffset = attr(SortOffset);
}

void PSystemNode::setDynamicCells(const plim::CellSet& cells) {
    // There is no thing yet before init, or after one that failed early; the cells are then
    // dropped.
    if (thing)
        thing->setRendererCells(cells);
}

PSystem* PSystemNode::getSystem() {
    return thing ? thing->getSystem() : nullptr;
}

const PSystem* PSystemNode::getSystem() const {
    return thing ? thing->getSystem() : nullptr;
}

// The shared first step of the component updates. The enable state is written each time, while the
// parent's transform and the local position go over separately, each only when its own bits are
// set.
void PComponentNode::updatePlacement(unsigned mask) {
    PComponent& component = *getComponent();
    component.enabled = attr(Enable) > 0;
    if (mask & kParentMoved)
        component.setTransform(getParentWorldTransform());
    if (mask & kLocalPositionChanged)
        component.setLocalPosition(getLocalPosition());
}

template <class Component>
bool OwnedComponentNode<Component>::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    // Creation goes through `make` so that a node whose component needs more than the allocator
    // can supply its own. The deleter gets the same allocator, so the component returns to where
    // it came from.
    component = kesh::AllocatedPtr<Component>(make(params), {params->allocator});
    return component != nullptr;
}

template <class Component>
Component* OwnedComponentNode<Component>::make(const NodeParams* params) {
    return kesh::newObj<Component>(*params->allocator);
}

// The base class depends on the template parameter, so inherited members are found only through
// `this->`.
template <class Emitter>
void ContinuousEmitterNode<Emitter>::updateNode(unsigned mask) {
    this->updatePlacement(mask);
    Emitter& emitter = *this->component;
    // A negative rate counts as none: -5 becomes 0.
    emitter.emission.rate = std::max(this->attr(EmitRate), 0.0f);
    emitter.positionSpread = this->attrVec3(PositionVarianceX);
    emitter.baseVelocity = this->attrVec3(VelocityBaseX);
    emitter.velocitySpread = this->attrVec3(VelocityVarianceX);
    emitter.sizeScaleMin = this->attr(ScaleRangeMin);
    emitter.sizeScaleMax = this->attr(ScaleRangeMax);
    emitter.inheritedVelocityFactor = this->attr(LocalVelocityFactor);
}

// Replaces only the creation step, because this emitter also takes the effect's driver; the rest
// of init stays shared.
PBodyEmitter* PBodyEmitterNode::make(const NodeParams* params) {
    return kesh::newObj<PBodyEmitter>(*params->allocator, params->driver);
}

bool PBurstEmitterNode::link(const NodeParams* params) {
    if (!Node::link(params))
        return false;
    const auto targets = getRecord<plim::PBurstEmitterNodeData>().targetList();
    // The target list is sized before the loop fills it, and a failure there stops the link.
    if (!component->allocateTargets(static_cast<int>(targets.size())))
        return false;
    for (const std::int32_t index : targets) {
        PComponentNode* node = componentNodeAt(*getGraph(), index);
        if (!node)
            return false;
        component->addTarget(node->getComponent());
    }
    return true;
}

void PBurstEmitterNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    PBurstEmitter& burst = *component;
    burst.bursts.rate = std::max(attr(EmitRate), 0.0f);
    burst.spacing = attr(Spacing);
    // The fraction is dropped, so 7.9 gives 7 particles.
    burst.particlesPerBurst = kesh::truncateTo(attr(MaxCount));
    burst.baseVelocity = attrVec3(VelocityBaseX);
    burst.velocitySpread = attrVec3(VelocityVarianceX);
    burst.kinkCountMin = attr(KinkCountMin);
    burst.kinkCountMax = attr(KinkCountMax);
    // The names differ between node and emitter from here on: radial offsets feed the kink offset,
    // axial offsets the kink jitter, branch levels the fork point, and split counts the branch
    // count.
    burst.kinkOffsetMin = attr(KinkRadialOffsetMin);
    burst.kinkOffsetMax = attr(KinkRadialOffsetMax);
    burst.kinkJitterMin = attr(KinkAxialOffsetMin);
    burst.kinkJitterMax = attr(KinkAxialOffsetMax);
    burst.smoothingMin = attr(KinkSmoothnessMin);
    burst.smoothingMax = attr(KinkSmoothnessMax);
    burst.forkPointMin = attr(BranchLevelMin);
    burst.forkPointMax = attr(BranchLevelMax);
    burst.branchCountMin = attr(SplitCountMin);
    burst.branchCountMax = attr(SplitCountMax);
}

void PAccelNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    // Near and far magnitudes become the strengths at the inner and outer end of the radius.
    component->innerStrength = attr(NearMagnitude);
    component->outerStrength = attr(FarMagnitude);
    component->radius = attr(MaxDistance);
}

void PGravNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->strength = attr(Magnitude);
    component->radius = attr(MaxDistance);
}

void PVortexNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->radius = attr(Radius);
}

void PPlaneDeflectorNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->bounce = attr(NormalFactor);
    component->friction = attr(TangentalFactor);
}

void PSphereDeflectorNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->bounce = attr(NormalFactor);
    component->friction = attr(TangentalFactor);
    component->radius = attr(Radius);
}

// Decides once, at link time, whether the sink has to poll. With either counter connected the mask
// becomes non-zero; otherwise it is left as it is.
template <class Sink>
bool PSinkNodeBase<Sink>::linkCounters(const NodeParams* params, int justSunk, int totalSunk) {
    if (!Node::link(params))
        return false;
    if (this->isConnected(justSunk) || this->isConnected(totalSunk))
        pollMask = Node::kTriggered;
    return true;
}

// The counters are outputs: they wake only the nodes that read them, and a sink that feeds none stays asleep.
template <class Sink>
void PSinkNodeBase<Sink>::publishCounters(int justSunk, int totalSunk) {
    this->setOutputAttr(justSunk, static_cast<float>(this->component->removedLastStep));
    this->setOutputAttr(totalSunk, static_cast<float>(this->component->removedTotal));
    // The counts change inside the component, where the graph does not notice. Marking the node
    // from its own update brings it back to read them again.
    if (pollMask != 0)
        this->markChanged(pollMask);
}

void PSinkNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->maxAge = attr(MaxAge);
    component->radius = attr(MaxDistance);
    publishCounters(JustSunk, TotalSunk);
}

void PBoxSinkNode::updateNode(unsigned mask) {
    updatePlacement(mask);
    component->size = attrVec3(SizeX);
    publishCounters(JustSunk, TotalSunk);
}

bool PRendererNode::init(const NodeParams* params) {
    if (!Node::init(params))
        return false;
    renderer = kesh::makeAllocated<PNodeRenderer>(*params->allocator);
    if (!renderer)
        return false;
    const auto& data = getRecord<plim::PRendererNodeData>();
    renderer->setTextures(data.firstTexture.get(), data.secondTexture.get());
    // Fills in the renderer's settings before the first regular update, so it must follow the
    // allocation. The call is virtual: a `PRendererBNode` runs its own version here.
    updateNode(kEverythingChanged);
    return true;
}

// Takes attribute indices, not values, so that both renderer nodes can use it with their own
// layouts. Each colour index is the first of three in a row, and the second size must directly
// follow `size1`.
void PRendererNode::updateCommon(int color1, int color2, int alpha1, int alpha2, int size1) {
    renderer->enabled = attr(Enable) > 0;
    const kesh::Vec3f start = attrVec3(color1), end = attrVec3(color2);
    renderer->setColors({start.x, start.y, start.z, attr(alpha1)}, {end.x, end.y, end.z, attr(alpha2)});
    renderer->setSizes(attr(size1), attr(size1 + 1));
}

void PRendererNode::updateFlags() {
    // Built up from zero each time, so an attribute that was switched off also clears its flag.
    std::uint32_t flags = 0;
    if (isOn(UseZWrites))
        flags |= PNodeRenderer::ZWrites;
    if (isOn(UseLighting))
        flags |= PNodeRenderer::Lighting;
    if (isOn(UseDepthSort))
        flags |= PNodeRenderer::DepthSort;
    renderer->flags = flags;
}

void PRendererNode::updateNode(unsigned mask) {
    updateCommon(Color1R, Color2R, Alpha1, Alpha2, Size1);
    // One pair of ages drives colour, alpha and size alike; `PRendererBNode` has a separate pair
    // for each.
    const float age1 = attr(PerParticleAge1), age2 = attr(PerParticleAge2);
    renderer->setColorAge(age1, age2);
    renderer->setAlphaAge(age1, age2);
    renderer->setSizeAge(age1, age2);
    // Flags and size mode are refreshed together when any of their attributes changes; colours,
    // sizes and ages above are copied on each update.
    if (mask & (attrBits(UseZWrites, UseDepthSort) | attrBit(MaxSizeMode))) {
        updateFlags();
        renderer->setMaxSizeMode(kesh::truncateTo(attr(MaxSizeMode)));
    }
}

void PRendererBNode::updateNode(unsigned mask) {
    updateCommon(Color1R, Color2R, Alpha1, Alpha2, Size1);
    renderer->setColorAge(attr(ColorAge1), attr(ColorAge2));
    renderer->setAlphaAge(attr(AlphaAge1), attr(AlphaAge2));
    renderer->setSizeAge(attr(SizeAge1), attr(SizeAge2));
    // The range reaches as far as the blend mode here, so a change of that alone also gets
    // through.
    if (mask & (attrBits(UseZWrites, BlendMode) | attrBit(MaxSizeMode))) {
        updateFlags();
        renderer->setBlendMode(kesh::truncateTo(attr(BlendMode)));
        renderer->setMaxSizeMode(kesh::truncateTo(attr(MaxSizeMode)));
    }
}

}  // namespace vorn
