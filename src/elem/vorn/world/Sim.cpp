/*
 * Keeps what a running level shares, and answers lookups and deferred deletion over it. Names are
 * sought in the level and effect graphs, and cells in the renderer's graph, so an empty slot
 * yields null or `INVALID`. An effect asked to stop stays listed until one of the delete calls
 * takes it out, and a destroyed thing waits in a queue for `deletePendingThings`.
 */
#include "elem/vorn/world/Sim.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/nodes/PlayerLocationNode.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Thing.h"

#include <algorithm>
#include <utility>

namespace vorn {

Sim* g_sim = nullptr;
float g_updateTicksPerSecond = 0.0f;
float g_secondsPerUpdateTick = 0.0f;
bool g_inUpdate = false;

namespace {

kesh::MallocAllocator s_highPriAllocator;
kesh::MallocAllocator s_lowPriAllocator;

template <class Found>
Found* findInGraphs(const Sim& sim, Found* (NodeGraph::*lookUp)(const char*) const, const char* name) {
    if (!name)
        return nullptr;
    if (Found* found = sim.levelGraph ? (sim.levelGraph->*lookUp)(name) : nullptr)
        return found;
    for (const NodeGraph* effect : sim.effectGraphs) {
        if (Found* found = (effect->*lookUp)(name))
            return found;
    }
    return nullptr;
}

}  // namespace

Sim::Sim() : highPriAllocator(&s_highPriAllocator), lowPriAllocator(&s_lowPriAllocator) {
    addGlobalListener(this);
}

// Defined here, where `HelpTextManager` is a complete type, because the `unique_ptr` to it needs
// that to delete it.
Sim::~Sim() = default;

Node* Sim::getNodeByName(const char* name) const {
    return findInGraphs(*this, &NodeGraph::getNodeByName, name);
}

Node* Sim::getShapeNodeByName(const char* name) const {
    return findInGraphs(*this, &NodeGraph::getShapeNodeByName, name);
}

Node* Sim::getGlobalNode(const char* name) const {
    return findInGraphs(*this, &NodeGraph::getGlobalNode, name);
}

TransformNode* Sim::getInputTransform(const char* name) const {
    return findInGraphs(*this, &NodeGraph::getInputTransform, name);
}

bool Sim::triggerNamedTeleport(const char* name) {
    Node* node = levelGraph && name && *name ? levelGraph->getShapeNodeByName(name) : nullptr;
    PlayerLocationNode* location = node ? node->isPlayerLocationNode() : nullptr;
    if (location)
        location->triggerTeleport();
    return location != nullptr;
}

CellPortalGraph* Sim::getCellGraph() const {
    return renderer ? renderer->getGraph() : nullptr;
}

plim::CellID Sim::getCellID(const Cell* cell) const {
    return cell && getCellGraph() ? getCellGraph()->getCellID(cell) : plim::CellID::INVALID;
}

Cell* Sim::getCell(plim::CellID id) const {
    return getCellGraph() ? getCellGraph()->getCell(id) : nullptr;
}

Cell* Sim::getCell(int id) const {
    // -1 and 65536 give null here instead of being narrowed to some other id; 65535 still goes to
    // the lookup.
    return std::in_range<std::uint16_t>(id) ? getCell(static_cast<plim::CellID>(id)) : nullptr;
}

// The list is walked by index throughout, because stopping or deleting an effect may start others.
void Sim::deleteEndedEffects() {
    for (std::size_t i = 0; i < effectGraphs.size();) {
        EffectGraph* effect = effectGraphs[i];
        if (effect->isStopped()) {
            // Unlisted first, so that nothing run by the destructor finds the dying effect in the
            // list. The next effect slides into slot `i`, so the index stays put.
            effectGraphs.erase(effectGraphs.begin() + i);
            delete effect;
        } else {
            ++i;
        }
    }
}

void Sim::deleteAllEffects() {
    while (!effectGraphs.empty()) {
        EffectGraph* effect = effectGraphs.front();
        effectGraphs.erase(effectGraphs.begin());
        delete effect;
    }
}

bool Sim::stopEffectsIn(const kesh::MonitoredMemoryRange& range, bool immediately) {
    bool foundNone = true;
    for (std::size_t i = 0; i < effectGraphs.size(); ++i) {
        if (range.contains(effectGraphs[i]->getResource())) {
            effectGraphs[i]->stop(immediately);
            // An effect that has stopped but is not yet deleted counts too, so the answer stays
            // false until it has left the list.
            foundNone = false;
        }
    }
    return foundNone;
}

void Sim::deletePendingThings() {
    beingDeleted.insert(beingDeleted.end(), pendingDestroy.begin(), pendingDestroy.end());
    pendingDestroy.clear();
    // Each slot is nulled before its thing dies. If that destructor directly deletes another
    // queued thing, `forgetPending` nulls the other's slot, and the `delete` of null here does
    // nothing.
    for (std::size_t i = 0; i < beingDeleted.size(); ++i)
        delete std::exchange(beingDeleted[i], nullptr);
    beingDeleted.clear();
}

void Sim::purge() {
    deleteEndedEffects();
    deletePendingThings();
}

bool Sim::onSlowUnload(kesh::MonitoredMemoryRange* range) {
    return stopEffectsIn(*range, false);
}

bool Sim::onFastUnload(kesh::MonitoredMemoryRange* range) {
    return stopEffectsIn(*range, true);
}

void Sim::onImmediateUnload(kesh::MonitoredMemoryRange* range) {
    if (onFastUnload(range))
        return;
    purge();
    onFastUnload(range);
}

void Sim::queueForDeletion(Thing* thing) {
    pendingDestroy.push_back(thing);
}

void Sim::forgetPending(Thing* thing) {
    std::erase(pendingDestroy, thing);
    // Nulled and not erased, because `deletePendingThings` may be walking this list by index, and
    // erasing would make it skip a thing.
    std::ranges::replace(beingDeleted, thing, nullptr);
}

void beginUpdate(float secondsPerTick, float ticksPerSecond) {
    // Both are stored as given, so the caller must pass reciprocals, such as 0.05 and 20.
    g_secondsPerUpdateTick = secondsPerTick;
    g_updateTicksPerSecond = ticksPerSecond;
    g_inUpdate = true;
}

void endUpdate() {
    g_inUpdate = false;
}

}  // namespace vorn
