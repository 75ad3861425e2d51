// What flies through a level on its own once thrown or fired, and the kinds that end by their effect.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/SimCollision.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {
class Thing;
}

namespace game {

class Critter;
struct ProjectileData;

/// How most projectiles and their hits hold an effect: letting go of the handle stops it and unbinds its driver.
inline constexpr vorn::EffectFlags kProjectileEffectFlags =
    vorn::EffectFlag::StopOnRelease | vorn::EffectFlag::DetachOnRelease;

/// A task on the game scheduler that moves itself every tick under a constant acceleration, drawn by the effect
/// named after its kind. It is not a world thing. It hits anything but its owner, damages what is around the impact
/// and deletes itself, as it does when its effect ends by itself; level unload deletes whatever is left (`cleanup`).
/// Positions are in world space, velocities in units a second.
class Projectile : public vorn::EffectDriver, public kesh::Task {
public:
    static constexpr int kPriority = 5;

    /// Unbound and not scheduled; `initWithEffectHandle` launches it.
    static Projectile* make(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& impulse,
                            const kesh::Vec3f& acceleration, vorn::Thing* owner);
    Projectile(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& impulse,
               const kesh::Vec3f& acceleration, vorn::Thing* owner);
    ~Projectile() override;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    /// The launch velocity from `from` to `to` at `angle` (radians above the horizontal) under `gravity` (either
    /// sign), for a kind of mass 1. Zero when the target cannot be reached so.
    static kesh::Vec3f calcImpulse(kesh::Vec3f from, kesh::Vec3f to, float angle, float gravity);
    /// Deletes every live projectile.
    static void cleanup();
    /// How many projectiles live.
    static int liveCount();
    /// Every live projectile, oldest first.
    static const std::vector<Projectile*>& live();

    /// Binds it to its kind and effect and starts it flying; `effect` (owned from now on) may be null, and then the
    /// projectile starts its own. `lifetime` is in ticks, 0 for none. With a null kind it stays inert, and the
    /// handle is stopped and freed.
    virtual void initWithEffectHandle(vorn::EffectHandle* effect, ProjectileData* kind, vorn::EffectFlags effectFlags,
                                      int lifetime);
    virtual void stop();
    virtual void onImpact(const vorn::SimCollisionResult& result);
    virtual void onTimeOut();
    virtual void updateEffectOrigin();
    /// Deletes it: touch nothing of it afterwards.
    void destroy();

    /// At `position`, forward along `direction`, or along the velocity when that is zero.
    void calcMatrix(kesh::Mat4f* matrix, kesh::Vec3f direction) const;
    virtual void createWallHitEffect(kesh::Vec3f direction) const;
    virtual void createCritterHitEffect(kesh::Vec3f direction) const;
    /// Launches a copy back along `normal`, owned by the thing that reflected it.
    void createReflectEffect(kesh::Vec3f normal, vorn::Thing* reflector) const;

    /// Homes on a critter, which cannot be hit for `ticks` flight steps; false, with homing off, for anything else.
    bool trackTarget(vorn::Thing* thing, unsigned ticks);
    /// Homes on the first critter within `radius`; false when there is none.
    bool findTarget(float radius);

    void updateTask() override;
    void getEffectCells(plim::CellSet* cells) const override;

    ProjectileData* kind = nullptr;
    plim::CellID cell;
    std::unique_ptr<vorn::EffectHandle> effect;
    kesh::Vec3f position;
    kesh::Vec3f velocity;
    kesh::Vec3f acceleration;
    bool tracking = false;
    kesh::WeakPtr<vorn::Thing> owner;
    vorn::Thing* target = nullptr;
    kesh::Vec3f targetPosition;
    bool hasLifetime = false;
    std::uint32_t expiryTick = 0;
    int ignoreTargetTicks = 0;
    int ignoreCollisionTicks = 0;
    std::uint32_t trackForceConstant = 0;
    bool stopped = false;
    float collisionRadius = 0.0f;  ///< 0: collisions are tested along the step's segment
    int damage = 1;

protected:
    /// The base flight step.
    void fly();
    void damageAround(const kesh::Vec3f& point) const;
    void playEffect(const std::string& name, kesh::Vec3f direction) const;
    bool ownerIsMaren() const;
};

/// The sticky spit: it slides down walls, and lies on the floor or sticks to the youngest child until its effect,
/// told by input 0 that the time is up, answers with output 0 = 1, and then deletes itself. Its stick effects are
/// driven by it.
class Projectile_Goo : public Projectile {
public:
    using Projectile::Projectile;
    ~Projectile_Goo() override;

    /// Input 0 is 1 once the spit is ending.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void onEffectOutputChanged(const vorn::EffectIOArray& outputs) override;
    void updateEffectOrigin() override;
    void onImpact(const vorn::SimCollisionResult& result) override;
    void onTimeOut() override;
    void stop() override;
    void updateTask() override;

    using Projectile::createCritterHitEffect;
    using Projectile::createWallHitEffect;
    /// Start the kind's effects in the stick handles, at the spit.
    void createWallHitEffect();
    void createCritterHitEffect();

    vorn::EffectHandle wallStickEffect;
    vorn::EffectHandle childStickEffect;
    bool landed = false;
    bool stuckToChild = false;
    bool ending = false;
    bool effectDone = false;
    float stickEndTick = 0.0f;  ///< of the scheduler

    static constexpr float kSlideNormalZ = 0.6f;  ///< surfaces no steeper than this are walls or ceilings

private:
    /// No effect of the spit is left to say that it has ended.
    bool nothingRuns() const;
    void slide(const kesh::Vec3f& normal);
    void stickTo(Critter& child);
    void land();
    void lieOnTheGround();
    void stopFlightEffect();
};

/// Ends when output `endOutput` of its effect equals `endValue`: it stops at once and is deleted on the next tick, so
/// that the effect that told it is never left with a dead driver.
class WhackableProjectile : public Projectile {
public:
    using Projectile::Projectile;

    void onEffectOutputChanged(const vorn::EffectIOArray& outputs) override;
    void updateTask() override;

    int endOutput = 0;
    float endValue = 1.0f;

private:
    bool ended = false;
};

}  // namespace game
