// The world: everything that a running level shares.
#pragma once

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/util/Circular.h"
#include "elem/records/CellID.h"
#include "elem/vorn/world/SimSignals.h"

#include <memory>
#include <vector>

namespace kesh {
class Scheduler;
class VAllocator;
}  // namespace kesh

namespace game {
class SleepHandler;
}

namespace vorn {

class AICookieJar;
class CameraStack;
class Cell;
class CellPortalGraph;
class EffectGraph;
class Fader;
class HelpTextManager;
class Node;
class NodeGraph;
class Renderer;
class Thing;
class ThingCleaner;
class ThingTree;
class TransformNode;

/// The game loop makes the world, sets `g_sim`, and fills the slots with objects that it keeps and deletes itself.
class Sim : public kesh::MemoryListener {
public:
    Sim();
    ~Sim() override;

    /// Keeps the first 79 characters.
    void setLevelName(const char* name) { levelName = name; }

    // Each looks in the level graph and then in the effects, oldest first. Null for an unknown or null name.
    Node* getNodeByName(const char* name) const;
    Node* getShapeNodeByName(const char* name) const;
    Node* getGlobalNode(const char* name) const;
    TransformNode* getInputTransform(const char* name) const;

    /// Triggers the level's player-location node of that shape name; false when there is none.
    bool triggerNamedTeleport(const char* name);

    /// The cells of the level; null while the renderer holds none.
    CellPortalGraph* getCellGraph() const;
    /// `INVALID` for null or an unknown cell.
    plim::CellID getCellID(const Cell* cell) const;
    /// Null for `INVALID` or an unknown id.
    Cell* getCell(plim::CellID id) const;
    Cell* getCell(int id) const;

    /// Deletes the effects that have ended, keeping the order of the others.
    void deleteEndedEffects();
    /// For the end of a level.
    void deleteAllEffects();
    /// Deletes the things queued by `Thing::destroyThing`. What their destructors queue waits for the next call.
    void deletePendingThings();
    /// Deletes the ended effects, then the queued things.
    void purge();
    bool hasPendingThings() const { return !pendingDestroy.empty(); }

    // Stop the effects whose records lie in the range; true when there were none.
    bool onSlowUnload(kesh::MonitoredMemoryRange* range) override;
    bool onFastUnload(kesh::MonitoredMemoryRange* range) override;
    void onImmediateUnload(kesh::MonitoredMemoryRange* range) override;

    kesh::FString<80> levelName;
    kesh::FString<84> checkpointName;  ///< the save point that the game was restored at

    kesh::Scheduler* gameScheduler = nullptr;  ///< runs every thing; stands still while the game is paused
    kesh::Scheduler* menuScheduler = nullptr;
    CameraStack* cameraStack = nullptr;
    ThingTree* thingTree = nullptr;
    ThingCleaner* cleaner = nullptr;
    Fader* fader = nullptr;
    Renderer* renderer = nullptr;
    NodeGraph* levelGraph = nullptr;
    AICookieJar* cookieJar = nullptr;
    game::SleepHandler* sleepHandler = nullptr;

    kesh::VAllocator* highPriAllocator;  ///< for the level and for effects that must not fail
    kesh::VAllocator* lowPriAllocator;   ///< for other effects and for trails

    // Both are the character under the player's control: cameras and platforms read the first, the AI the second.
    Thing* playerFocus = nullptr;
    Thing* activePlayer = nullptr;

    std::unique_ptr<HelpTextManager> helpText;
    HelpTextManager* controllerRemovedText = nullptr;

    SimSignals signals;
    kesh::Circular puppetList;               ///< the puppet-master nodes that are switched on
    std::vector<EffectGraph*> effectGraphs;  ///< each adds itself when it is made
    kesh::ClipFrustum viewFrustum;           ///< of the active camera, in world space

private:
    friend class Thing;

    void queueForDeletion(Thing* thing);
    void forgetPending(Thing* thing);
    bool stopEffectsIn(const kesh::MonitoredMemoryRange& range, bool immediately);

    std::vector<Thing*> pendingDestroy;
    std::vector<Thing*> beingDeleted;  ///< null where a thing has gone
};

extern Sim* g_sim;

extern float g_updateTicksPerSecond;
extern float g_secondsPerUpdateTick;
/// True between `beginUpdate` and `endUpdate`.
extern bool g_inUpdate;

/// Opens a pass of the main loop and sets the length of a tick.
void beginUpdate(float secondsPerTick, float ticksPerSecond);
void endUpdate();

}  // namespace vorn
