// The base of everything that drives a critter, be it the AI or the player.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/kesh/memory/Heaps.h"

namespace vorn {
struct CameraTargetInfo;
struct DamageMessage;
struct Message;
class Thing;
}  // namespace vorn

namespace game {

class Critter;
struct CritterInit;

/// A critter keeps the state and its controller does the deciding. Controllers that are tasks run at
/// `kUpdatePriority`, between the critter's two passes.
class CritterControl : public kesh::HeapObject {
public:
    static constexpr int kUpdatePriority = 7;

    virtual ~CritterControl() = default;

    /// Called once, when the critter has its body, first animation, features and health but has not been placed.
    virtual void initCritter(Critter*, const CritterInit&) {}
    /// Gets every message that the critter does not drop.
    virtual void onMessage(const vorn::Message&) {}
    /// The body has just been drawn in the opaque pass.
    virtual void onRender() {}
    virtual void getCameraTargetInfo(vorn::CameraTargetInfo*) const {}
    /// False keeps a distant critter awake.
    virtual bool sleepOK() { return true; }
    /// True when it has dealt with the damage.
    virtual bool handleDamage(const vorn::DamageMessage&) { return false; }

    /// World units per second.
    virtual const kesh::Vec3f& getVelocity() const { return velocity; }
    virtual void setVelocity(const kesh::Vec3f& newVelocity) { velocity = newVelocity; }
    /// The thing that the critter stands on, if any.
    virtual vorn::Thing* getReferenceFrame() const { return nullptr; }

    /// Called from the critter's destructor, while it still has its body. An override ends by calling this one.
    virtual void critterDestroyed() { delete this; }

protected:
    kesh::Vec3f velocity;
};

}  // namespace game
