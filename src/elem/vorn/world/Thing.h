// The base of every object that lives in a level.
#pragma once

#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/Flags.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CellID.h"
#include "elem/vorn/world/Features.h"
#include "elem/vorn/world/SimCollision.h"

#include <cstdint>

namespace plim {
struct FogInfo;
}

namespace game {
class Critter;
}

namespace vorn {

class Cell;
class EffectGraph;
class Platform;
struct Message;

/// What a camera needs of the thing it follows.
struct CameraTargetInfo {
    kesh::Vec3f point;  ///< world space
    kesh::Quat4f orientation;
    bool isPlayer = false;
    bool inAir = false;  ///< the camera tests its height
};

/// The inputs that a thing reacts to.
enum class ThingFlag : std::uint16_t {
    ActionButton = 1,
    Joystick = 2,
    Touch = 4,
};

/// A leaf of the world's thing tree, a task on its game scheduler and a target of weak pointers. Queries find it once
/// it has bounds (`setBooBounds`), and it runs once it queues itself. The world must outlive it.
class Thing : public kesh::BooLeaf, public kesh::Task, public virtual kesh::Weakable, public kesh::HeapObject {
public:
    Thing();
    ~Thing() override;

    void updateTask() override {}

    /// Queues the thing for deletion by the world, once. It keeps running until then, and may still be deleted
    /// directly.
    virtual void destroyThing();

    virtual game::Critter* isCritter() { return nullptr; }
    virtual Platform* isPlatform() { return nullptr; }
    const game::Critter* isCritter() const { return const_cast<Thing*>(this)->isCritter(); }
    const Platform* isPlatform() const { return const_cast<Thing*>(this)->isPlatform(); }
    virtual bool isMovablePlatform() const { return false; }

    virtual kesh::Vec3f worldToLocal(const kesh::Vec3f& point) const { return point; }
    virtual kesh::Vec3f localToWorld(const kesh::Vec3f& point) const { return point; }
    /// The centre of the bounds, unless overridden. See also `getCellPosition`.
    virtual kesh::Vec3f getPos() const;
    virtual kesh::Quat4f getOrient() const;
    /// World units per second.
    virtual kesh::Vec3f getVelocity() const;
    /// The velocity of the part of the thing that is at `point` (world space).
    virtual kesh::Vec3f getPointVelocity(const kesh::Vec3f& point) const;
    virtual Thing* getFocus() const { return nullptr; }
    virtual float getCollisionRadius() const { return 0.0f; }

    // The narrow tests, in world space. Each thing compares `mask` with the collision flags of its own surfaces, and
    // reports a hit by filling `result` and answering true. By default nothing hits.
    virtual bool collideMovingSphere(const MovingSphereCollisionData& sweep, SimCollisionResult* result) const;
    virtual bool containsPoint(Thing* asker, const kesh::Vec3f& point, std::uint32_t mask,
                               plim::PlimCollisionResult* result) const;
    /// `box` and the result are in the box's own frame; `frames` takes that frame to the world, then back.
    virtual bool collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t mask,
                            plim::PlimCollisionResult* result) const;
    virtual bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, SimCollisionResult* result) const;
    virtual bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                               SimCollisionResult* result) const;
    virtual bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                                SimCollisionResult* result) const;

    /// True for a field that has a fog of its own.
    virtual bool getFieldFogParameters(plim::FogInfo* /*fog*/) { return false; }
    virtual void getCameraTargetInfo(CameraTargetInfo* info) const;
    virtual EffectGraph* getContainingEffect() { return nullptr; }
    virtual void onMessage(const Message& /*message*/) {}

    FeatureMask getFeatures() const { return features; }
    void setFeatures(FeatureMask mask) { features = mask; }
    bool hasAnyFeature(FeatureMask mask) const { return (features & mask) != 0; }

    Cell* getCell() const { return cell; }
    /// `INVALID` without a cell.
    plim::CellID getCellId() const;
    /// The point with which the thing was last placed in its cell. For a character, this is its position.
    const kesh::Vec3f& getCellPosition() const { return cellPosition; }

    /// Calls `onCellChanged` when the cell is another one.
    void setThingCell(Cell* newCell);
    /// Places the thing without a path to the place, as for a spawn or a teleport.
    void warpCellPosition(const kesh::Vec3f& position, Cell* newCell);
    /// Follows the portals on the straight way from the cell position. A thing in no cell stays in none.
    void moveCellPosition(const kesh::Vec3f& to);
    /// The same, from `start` in the cell `from`.
    void moveCellPosition(Cell* from, const kesh::Vec3f& start, const kesh::Vec3f& to);

    kesh::Flags<ThingFlag> thingFlags;

protected:
    virtual void onCellChanged(Cell* /*oldCell*/, Cell* /*newCell*/) {}

private:
    friend class Sim;

    Cell* cell = nullptr;
    kesh::Vec3f cellPosition;
    FeatureMask features = feature::kThing;
    bool queuedForDeletion = false;
};

}  // namespace vorn
