/*
 * Starts effects with their sounds and forwards calls to the running graph. The overloads that
 * take a name look up the records and end in the one that takes a resource, which creates the
 * graph and holds it; another takes hold of a graph that already exists. The pointer is weak, so
 * it turns null when the world deletes the graph, and forwarded calls then do nothing. Release,
 * assignment and destruction go through `uninit`, which applies the release flags.
 */
#include "elem/vorn/graph/EffectHandle.h"

#include "elem/kesh/util/FString.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"

#include <utility>

namespace vorn {
namespace {

void playEffectSound(const plim::SoundDataResource* sound, const EffectDriver* driver, const kesh::Mat4f* origin) {
    if (!driver && !origin) {
        Sound::playAndRelease(sound);
        return;
    }
    // A given origin wins over the driver's. The identity remains if the driver does not write
    // one.
    kesh::Mat4f place = origin ? *origin : kesh::Mat4f::identity;
    if (!origin)
        driver->getEffectOrigin(&place);
    Sound::playAndRelease(sound, Sound::kPositioned, nullptr, place.translation());
}

}  // namespace

plim::SoundDataResource* findEffectSound(const char* effectName) {
    // An effect named `rain` is paired with the sound `rain_sfx`.
    return findResource<plim::SoundDataResource>(kesh::PathString::formatted("%s_sfx", effectName));
}

// The members are already empty here, so the `uninit` in the assignment has nothing to release.
EffectHandle::EffectHandle(EffectHandle&& other) noexcept {
    *this = std::move(other);
}

EffectHandle& EffectHandle::operator=(EffectHandle&& other) noexcept {
    if (this != &other) {
        uninit();
        // Emptying the source keeps its destructor from stopping or detaching the effect that
        // moved.
        graph = std::exchange(other.graph, nullptr);
        flags = std::exchange(other.flags, {});
    }
    return *this;
}

EffectHandle::~EffectHandle() {
    uninit();
}

void EffectHandle::init(const plim::NodeGraphResource* resource, const plim::SoundDataResource* sound,
                        const plim::CellSet& cells, EffectFlags effectFlags, EffectDriver* driver,
                        const kesh::Mat4f* origin, kesh::Scheduler* scheduler, int priority) {
    // Comes before the null checks: with a null resource the old effect is still released, the
    // sound still plays and the handle ends up empty.
    uninit();
    if (sound)
        playEffectSound(sound, driver, origin);
    if (!resource)
        return;
    kesh::VAllocator* allocator =
        effectFlags.has(EffectFlag::HighPriority) ? g_sim->highPriAllocator : g_sim->lowPriAllocator;
    // The world owns the graph from here on, whether or not it starts.
    auto* effect = new EffectGraph(scheduler, priority == kDefaultPriority ? kEffectPriority : priority);
    if (effect->initEffect(resource, cells, driver, allocator, origin))
        hold(effect, effectFlags);
}

void EffectHandle::init(const char* name, const plim::CellSet& cells, EffectFlags effectFlags, EffectDriver* driver,
                        const kesh::Mat4f* origin, kesh::Scheduler* scheduler, int priority) {
    if (!name || *name == '\0')
        return;
    init(findResource<plim::NodeGraphResource>(name), findEffectSound(name), cells, effectFlags, driver, origin,
         scheduler, priority);
}

void EffectHandle::init(const char* name, const plim::CellSet& cells, EffectFlags effectFlags, EffectDriver* driver,
                        const kesh::Mat4f* origin, int priority) {
    init(name, cells, effectFlags, driver, origin, g_sim->gameScheduler, priority);
}

// The last argument is not used; the graph keeps the priority it was made with.
void EffectHandle::init(EffectGraph* effect, EffectFlags effectFlags, EffectDriver* driver, const kesh::Mat4f* origin,
                        int) {
    // This applies even if `effect` is the graph already held: with `StopOnRelease` among the old
    // flags it is asked to stop before it is held again.
    uninit();
    if (!effect)
        return;
    hold(effect, effectFlags);
    // A null driver must not reach `attach`, which would unbind the one the effect has.
    if (driver)
        attach(driver);
    if (origin)
        setEffectOrigin(*origin);
}

// Overwrites graph and flags without applying the old flags, so callers run `uninit` first.
void EffectHandle::hold(EffectGraph* effect, EffectFlags effectFlags) {
    graph = effect;
    flags = effectFlags;
    // The graph itself watches its driver, so this keeps working after the handle has let go.
    if (flags.has(EffectFlag::StopWithDriver))
        effect->addFlag(NodeGraph::Flag::StopWithDriver);
}

void EffectHandle::uninit() {
    if (flags.has(EffectFlag::StopOnRelease))
        stop(false);
    // If the effect also has `StopWithDriver`, losing its driver here makes its next update
    // request a stop.
    if (flags.has(EffectFlag::DetachOnRelease))
        detach();
    graph = nullptr;
    flags = {};
}

void EffectHandle::stop(bool immediately) {
    if (graph)
        graph->stop(immediately);
}

void EffectHandle::attach(EffectDriver* driver) {
    if (graph)
        graph->setEffectDriver(driver);
}

void EffectHandle::detach() {
    attach(nullptr);
}

void EffectHandle::setEffectOrigin(const kesh::Mat4f& origin) {
    if (graph)
        graph->setEffectOrigin(origin);
}

void EffectHandle::setEffectCells(const plim::CellSet& cells) {
    if (graph)
        graph->setEffectCells(cells);
}

void EffectHandle::setOriginTransform(const char* inputName) {
    if (graph)
        graph->setOriginTransform(inputName);
}

Node* EffectHandle::getGlobalNode(const char* name) const {
    return graph ? graph->getGlobalNode(name) : nullptr;
}

TransformNode* EffectHandle::getInputTransform(const char* name) const {
    return graph ? graph->getInputTransform(name) : nullptr;
}

}  // namespace vorn
