/*
 * Runs a node graph that takes its origin, cells and control values from a driver. Starting it
 * instances the graph, hangs parentless transforms from the origin and matches input nodes to the
 * driver's inputs by name. An update pulls fresh values from the driver before the base class's
 * update runs. The driver is held weakly, so once it is gone the pull is skipped and the last
 * values stay.
 */
#include "elem/vorn/graph/EffectGraph.h"

#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/nodes/EffectNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

GenericTransform readInput(const EffectDriver& driver, int id) {
    GenericTransform transform;
    driver.getEffectInput(id, &transform);
    return transform;
}

}  // namespace

EffectGraph::EffectGraph(kesh::Scheduler* scheduler, int priority) : NodeGraph(scheduler, priority) {
    g_sim->effectGraphs.push_back(this);
}

EffectGraph::~EffectGraph() {
    // The nodes go while the origin that they hang from, and the cells that they may ask for, still exist.
    clearWeakPtrList();
    // Cleared before the nodes go, so that nothing called during `uninit` finds a dangling control
    // node.
    controlNode = nullptr;
    uninit();
}

bool EffectGraph::initEffect(const plim::NodeGraphResource* graphResource, const plim::CellSet& startCells,
                             EffectDriver* startDriver, kesh::VAllocator* allocator, const kesh::Mat4f* startOrigin) {
    if (!graphResource) {
        stop(false);
        return false;
    }
    driver = startDriver;
    cells = startCells;
    // This empties the child list too, so it must come before `findInputs` hangs the new roots
    // here.
    origin.reset();
    if (!init(graphResource, nullptr, cells, startDriver, allocator)) {
        stop(false);
        return false;
    }
    findInputs();
    bindInputsToDriver();
    // Only a starting value when there is a driver: the pass below lets the driver overwrite it.
    if (startOrigin)
        setEffectOrigin(*startOrigin);

    // The effect shows in the tick that starts it.
    unschedule();
    updateTask();
    return true;
}

void EffectGraph::findInputs() {
    inputs.clear();
    for (Node* node : getNodes()) {
        if (TransformNode* transform = node->isTransformNode()) {
            if (transform->isInputNode()) {
                inputs.push_back({transform, EffectDriver::kNoInput});
                transform->overrideLocalTransform(kesh::Mat4f::identity);
            }
            // Transforms with a parent in their record were linked by `DagNode::init`. The others
            // are roots, and through the origin they move and fade with the effect.
            if (!transform->getParent())
                transform->setParent(&origin);
        } else if (EffectControlNode* control = node->isEffectControlNode()) {
            // If there are several control nodes, the last in node order is kept.
            controlNode = control;
        }
    }
}

void EffectGraph::bindInputsToDriver() {
    // The old identifiers stay but are not used, since `updateInputs` returns early without a
    // driver.
    if (!driver)
        return;
    for (Input& input : inputs)
        input.driverInput = driver->findEffectInput(input.node->name());
}

void EffectGraph::updateTask() {
    if (isStopped())
        return;
    // Clearing the flag makes this a single request. The pass still goes on, so that a control
    // node can wind the effect down.
    if (hasFlag(Flag::StopWithDriver) && !driver) {
        clearFlag(Flag::StopWithDriver);
        stop(false);
    }
    updateInputs();
    NodeGraph::updateTask();
}

void EffectGraph::updateInputs() {
    const EffectDriver* source = driver.get();
    if (!source)
        return;

    // The driver starts from the present cells. If it leaves them alone, `setEffectCells` sees no
    // change and does nothing.
    plim::CellSet newCells = cells;
    source->getEffectCells(&newCells);
    setEffectCells(newCells);

    updateOrigin(*source);
    for (const Input& input : inputs)
        input.node->setEffectInputAttrs(readInput(*source, input.driverInput));

    if (controlNode) {
        // Read first, so that values the driver does not overwrite are written back as they were.
        EffectIOArray values = readEffectIO(*controlNode, EffectControlNode::FxIn);
        source->getEffectIOArrayInput(&values);
        writeEffectIO(*controlNode, EffectControlNode::FxIn, values);
    }
}

void EffectGraph::updateOrigin(const EffectDriver& source) {
    kesh::Mat4f transform = getEffectOrigin();
    source.getEffectOrigin(&transform);
    if (originInput != EffectDriver::kNoInput) {
        // The input is relative to the origin, hence the product: an origin at x = 10 and an input
        // offset of 2 along x put the effect at 12.
        if (const GenericTransform input = readInput(source, originInput); input.matrixValid)
            transform = input.matrix * transform;
    }
    setEffectOrigin(transform);
}

void EffectGraph::stop(bool immediately) {
    // A graceful stop leaves `Stopped` unset here, so updates continue in the meantime.
    if (immediately || !controlNode)
        addFlag(Flag::Stopped);
    else
        controlNode->setInputAttr(EffectControlNode::RequestUnload, 1);
}

void EffectGraph::setEffectDriver(EffectDriver* newDriver) {
    driver = newDriver;
    bindInputsToDriver();
    // Identifiers are the driver's own choice, so the old one means nothing to the new driver.
    // Call `setOriginTransform` again after a change of driver.
    originInput = EffectDriver::kNoInput;
}

void EffectGraph::setOriginTransform(const char* inputName) {
    if (driver)
        originInput = driver->findEffectInput(inputName);
}

void EffectGraph::setEffectCells(const plim::CellSet& newCells) {
    if (newCells == cells)
        return;
    cells = newCells;
    setDynamicCells(cells);
}

}  // namespace vorn
