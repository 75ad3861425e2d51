// How the game starts an effect and keeps hold of it.
#pragma once

#include "elem/kesh/util/Flags.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CellID.h"

namespace kesh {
struct Mat4f;
class Scheduler;
}  // namespace kesh

namespace plim {
struct NodeGraphResource;
struct SoundDataResource;
}  // namespace plim

namespace vorn {

class EffectDriver;
class EffectGraph;
class Node;
class TransformNode;

/// With no flags an effect is fire-and-forget: it runs until its own graph ends it.
enum class EffectFlag : int {
    StopOnRelease = 1,    ///< the handle stops the effect gracefully when it lets go
    DetachOnRelease = 2,  ///< the handle unbinds the effect's driver when it lets go
    StopWithDriver = 4,   ///< the effect stops gracefully once its driver is gone
    HighPriority = 8,     ///< memory from the world's high-priority allocator
};
KESH_FLAGS(EffectFlag);
using EffectFlags = kesh::Flags<EffectFlag>;

/// The sound that goes with the effect of that name, or null when none is loaded.
plim::SoundDataResource* findEffectSound(const char* effectName);

/// A weak handle on a running effect, which the world owns. Several handles may refer to one effect. All operations
/// are harmless on an empty handle.
class EffectHandle {
public:
    /// The priority on its scheduler that most effects run at.
    static constexpr int kEffectPriority = 9;
    /// Stands for `kEffectPriority`.
    static constexpr int kDefaultPriority = -1;

    EffectHandle() = default;
    EffectHandle(EffectHandle&& other) noexcept;
    EffectHandle& operator=(EffectHandle&& other) noexcept;
    ~EffectHandle();

    /// Lets go of the old effect, plays `sound` and starts `resource`, whose first pass runs before this returns.
    /// Any of resource, sound, driver and origin may be null. The handle is empty when no graph could be started.
    void init(const plim::NodeGraphResource* resource, const plim::SoundDataResource* sound, const plim::CellSet& cells,
              EffectFlags effectFlags, EffectDriver* driver, const kesh::Mat4f* origin, kesh::Scheduler* scheduler,
              int priority);
    /// Starts the loaded graph of that name with its sound. With a null or empty name the handle keeps its effect.
    void init(const char* name, const plim::CellSet& cells, EffectFlags effectFlags, EffectDriver* driver,
              const kesh::Mat4f* origin, kesh::Scheduler* scheduler, int priority);
    /// The same on the world's game scheduler.
    void init(const char* name, const plim::CellSet& cells, EffectFlags effectFlags, EffectDriver* driver,
              const kesh::Mat4f* origin, int priority = kDefaultPriority);
    /// Takes hold of an effect that is running, and gives it the driver and the origin unless they are null.
    void init(EffectGraph* effect, EffectFlags effectFlags, EffectDriver* driver, const kesh::Mat4f* origin,
              int priority = kDefaultPriority);
    /// Lets go of the effect as the flags say.
    void uninit();

    /// A stopped effect still counts until the world has deleted it.
    bool empty() const { return !graph; }
    EffectGraph* getNodeGraph() const { return graph; }

    /// Ends the effect now, or asks it to wind down.
    void stop(bool immediately);
    void attach(EffectDriver* driver);
    void detach();
    void setEffectOrigin(const kesh::Mat4f& origin);
    void setEffectCells(const plim::CellSet& cells);
    /// Has the origin follow the driver's input of that name.
    void setOriginTransform(const char* inputName);
    Node* getGlobalNode(const char* name) const;
    TransformNode* getInputTransform(const char* name) const;

private:
    void hold(EffectGraph* effect, EffectFlags effectFlags);

    kesh::WeakPtr<EffectGraph> graph;
    EffectFlags flags;
};

}  // namespace vorn
