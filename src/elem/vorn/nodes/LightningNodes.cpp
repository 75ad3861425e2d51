/*
 * Connects graph nodes to the objects that draw trails, bolts and projected textures. Each init
 * allocates the node's object from the graph's allocator, link then resolves shaders and bolt
 * targets, and updates copy transforms and attributes across. The change mask separates movement
 * from attribute changes, so a node that only moves skips most of the copying. Trails and bolts
 * can be given new cells later, while a projector registers its shadow with its cells in init and
 * takes it out again on destruction.
 */
#include "elem/vorn/nodes/LightningNodes.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/records/EffectNodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/particles/LightningThing.h"
#include "elem/vorn/particles/PolyTrailThing.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/ShaderResourceMap.h"
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

const BuiltInNodeType<PolyTrailNode> s_trail("polyTrail");
const BuiltInNodeType<LightningNode> s_lightning("lightning");
const BuiltInNodeType<LightningLocatorNode> s_lightningLocator("lightningLocator");
const BuiltInNodeType<ProjectorNode> s_projector("projector");

// A projection depends on these inputs alone, so other changes do not cause it to be set again.
constexpr unsigned kProjectionChanged =
    Node::attrBit(ProjectorNode::TextureFrame) | Node::attrBit(ProjectorNode::TextureAlpha) | Node::kParentMoved;

/// The graph's cells, or the record's own when the graph has none.
plim::CellSet levelCells(const NodeParams* params, const plim::NodeCellList& own) {
    return params->cells.empty() ? own.toCellSet() : params->cells;
}

// The record's shader serves as a key into the graph's own shader map, and the trail or bolt is
// given what the map holds for it. Null when the record names no shader.
const plim::GameShaderResource* privateShader(const Node& node, const plim::PolyTrailNodeData& data) {
    const plim::GameShaderResource* shader = data.shader.get();
    return shader ? node.getGraph()->getShaderMap().find(shader) : nullptr;
}

}  // namespace

bool PolyTrailNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    trail = kesh::makeAllocated<PolyTrailThing>(*params->allocator);
    if (!trail)
        return false;
    trail->setRendererCells(levelCells(params, getRecord<plim::PolyTrailNodeData>().cells));
    return true;
}

bool PolyTrailNode::link(const NodeParams* /*params*/) {
    if (trail)
        trail->setShader(privateShader(*this, getRecord<plim::PolyTrailNodeData>()));
    return true;
}

void PolyTrailNode::updateNode(unsigned mask) {
    // A disabled trail gets neither the new transform nor a segment. After it is enabled again, it
    // catches up with its parent at the next move.
    if ((mask & kParentMoved) && isOn(Enable)) {
        trail->setLineTransform(getParentWorldTransform());
        trail->addSegment();
    }
    // Movement alone ends here; the attributes below are copied only when some other bit is set.
    if ((mask & ~kParentMoved) == 0)
        return;
    // The attribute is the full width of the ribbon, so a value of 3 puts 1.5 on each side.
    trail->halfWidth = attr(LineLength) * 0.5f;
    trail->maxLength = attr(MaxDistance);
    trail->lifetime = attr(MaxAge);
    trail->startColor = attrVec3(StartColorR);
    trail->endColor = attrVec3(EndColorR);
    // Only eight bits are kept, so the value has to stay within 0 to 255.
    trail->subdivisions = static_cast<std::uint8_t>(kesh::truncateTo(attr(Subdivisions)));
    trail->setParamMode(kesh::truncateTo(attr(ParamMode)));
    trail->cameraFacing = isOn(Billboard);
}

void PolyTrailNode::setDynamicCells(const plim::CellSet& cells) {
    if (trail)
        trail->setRendererCells(cells);
}

bool LightningNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    bolt = kesh::makeAllocated<LightningThing>(*params->allocator);
    if (!bolt)
        return false;
    bolt->setRendererCells(levelCells(params, getRecord<plim::LightningNodeData>().cells));
    return true;
}

bool LightningNode::link(const NodeParams* /*params*/) {
    if (!bolt)
        return true;
    const auto& data = getRecord<plim::LightningNodeData>();
    const auto targets = data.targetList();
    // Room for the targets is reserved once, from the record's count, before the first is added.
    if (!bolt->allocateTargets(static_cast<int>(targets.size())))
        return false;
    for (const std::int32_t index : targets) {
        auto* target = dynamic_cast<LightningLocatorNode*>(getGraph()->findNode(index));
        // An index that finds no node, or a node of another type, fails the whole link instead of
        // leaving a bolt with fewer targets.
        if (!target)
            return false;
        bolt->addTarget(target);
    }
    bolt->setShader(privateShader(*this, data));
    return true;
}

void LightningNode::updateNode(unsigned mask) {
    if (mask & kParentMoved)
        bolt->setTransform(getParentWorldTransform());
    if ((mask & ~kParentMoved) == 0)
        return;
    bolt->setEnabled(isOn(Enable));
    bolt->widthFlickerMin = attr(WidthMin);
    bolt->widthFlickerMax = attr(WidthMax);
    bolt->startWidth = attr(StartWidth);
    bolt->endWidth = attr(EndWidth);
    bolt->displacementFalloff = attr(Jaginess);
    bolt->branchChance = attr(BranchProb);
    bolt->maxBranchLevel = static_cast<std::uint8_t>(kesh::truncateTo(attr(BranchDepth)));
    bolt->minSegmentLength = attr(SegLength);
    // The rate is cut to whole frames before it becomes seconds: 6.9 counts as 6 frames and gives
    // 0.1 s.
    bolt->boltDuration = float(kesh::truncateTo(attr(UpdateRate))) / 60.0f;
    bolt->startAlpha = attr(StartAlpha);
    bolt->endAlpha = attr(EndAlpha);
    bolt->piecesPerPeriod = kesh::truncateTo(attr(MaxBolts));
    bolt->displacementMax = attr(MaxBoltVariance);
    bolt->displacementMin = attr(MinBoltVariance);
    bolt->branchLengthScale = attr(BranchLengthScale);
}

void LightningNode::setDynamicCells(const plim::CellSet& cells) {
    if (bolt)
        bolt->setRendererCells(cells);
}

LightningLocatorNode::~LightningLocatorNode() = default;

bool LightningLocatorNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    attractor = kesh::makeAllocated<LightningNodeAttractor>(*params->allocator);
    return attractor != nullptr;
}

void LightningLocatorNode::updateNode(unsigned mask) {
    // Written on each update, outside the mask tests, so even an update for movement alone
    // refreshes it.
    attractor->enabled = attr(Enable) > 0;
    if (mask & kParentMoved)
        attractor->setTransform(getParentWorldTransform());
    if (mask & kLocalPositionChanged)
        attractor->setLocalPosition(getLocalPosition());
    if (mask & ~kParentMoved) {
        // The attribute is scaled by 100 on its way to the attractor: a radius of 2 gives a reach
        // of 200.
        attractor->reach = attr(Radius) * 100.0f;
        attractor->mainTarget = attr(MainAttractor) > 0;
        attractor->attractChance = attr(AttractChance);
    }
}

// The cells hold plain pointers to the shadow, so it must leave their lists before the member
// frees it. Without a sim there are no cells to look up, and without a shadow nothing was
// registered.
ProjectorNode::~ProjectorNode() {
    if (!shadow)
        return;
    for (const plim::CellID id : cells)
        if (Cell* cell = g_sim ? g_sim->getCell(id) : nullptr)
            cell->removeShadow(shadow.get());
}

bool ProjectorNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    const auto& data = getRecord<plim::ProjectorNodeData>();
    texture = data.texture.get();
    blend = data.blend;
    shadow = kesh::makeAllocated<Shadow>(*params->allocator);
    if (!shadow)
        return false;
    // The shadow gets its transform and texture before any cell can see it.
    project();
    // The record's own cells win here and the graph's are the fallback, the reverse of
    // `levelCells`. The list is kept because the destructor needs the same cells again.
    const auto own = data.cells.all();
    if (own.empty())
        cells.assign(params->cells.begin(), params->cells.end());
    else
        cells.assign(own.begin(), own.end());
    // A cell that the level does not have gets no shadow.
    for (const plim::CellID id : cells)
        if (Cell* cell = g_sim ? g_sim->getCell(id) : nullptr)
            cell->shadows.push_back(shadow.get());
    return true;
}

void ProjectorNode::project() {
    shadow->setCustomAttributes(getParentWorldTransform(), texture, attr(TextureAlpha), blend,
                                kesh::truncateTo(attr(TextureFrame)));
}

void ProjectorNode::updateNode(unsigned mask) {
    if (mask & kProjectionChanged)
        project();
}

}  // namespace vorn
