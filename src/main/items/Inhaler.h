// The inhaler family: it sucks marked objects in and blows them back out as shots, or blows a puff when empty.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/items/BonedInvention.h"
#include "main/items/Inhalable.h"
#include "main/items/Projectile.h"

#include <memory>

namespace game {

/// Held at "m_gun". `activate` fires and starts the refire wait; its task runs until both the wait and the glove's
/// "attack_1" are over. It owns what it holds.
class Inhaler : public BonedInvention, public kesh::Task, public vorn::MessageHandler {
public:
    /// The warning that a shot is coming, sent to the critter aimed at.
    static constexpr vorn::MessageType kShotWarning = vorn::MessageType::StateTransition;
    static constexpr float kVerticalReach = 3.0f;
    static constexpr float kFirstPersonDrop = 0.3f;  ///< of the muzzle below the camera, in its own frame

    static Invention* newInhaler(Critter* owner, const char* name);
    Inhaler(Critter* owner, const char* name = "inhaler");
    ~Inhaler() override;

    void getEffectOrigin(kesh::Mat4f* matrix) const override;
    void show() override;
    void onInput(kesh::ControllerState&) override {}
    void activate() override;
    bool isActive() override { return isScheduled(); }
    /// Also stops the body from following the holder until the next "attack_1" ends.
    bool canActivate() override;
    bool isWeapon() override { return true; }

    virtual void exhale();
    /// Takes the thing in when it is an inhalable movable platform.
    void inhale(vorn::Thing* thing);
    /// Another one replaces, and deletes, the one held.
    void setInhalable(Inhalable* next);
    Inhalable* getInhalable() const { return inhalable.get(); }
    void findMuzzle(kesh::Mat4f* matrix) const;
    /// True when the space right in front of the holder is free; `result` says what is in the way otherwise.
    bool probeExhale(vorn::SimCollisionResult& result) const;
    kesh::Vec3f calcImpulse(kesh::Vec3f target, float angle, float gravity) const;

    void updateTask() override;
    void onMessage(const vorn::Message&) override {}

    float refireTimer = 0.0f;  ///< seconds

protected:
    /// Sets up the task and the targeter as every member of the family does.
    void setUp();
    /// Where a shot starts and which way it goes; warns a critter that is aimed at.
    void aim(kesh::Vec3f* position, kesh::Vec3f* direction, bool warnTarget) const;
    /// A puff of `kind` that hits what stands right in front, or else flies for a while.
    void puff(ProjectileData* kind, const kesh::Vec3f& position, const kesh::Vec3f& velocity,
              vorn::EffectFlags effectFlags);
    void queueFromNextTick();

    std::unique_ptr<Inhalable> inhalable;
};

/// A shot that flies straight for its range and then falls, slowed by drag.
class InhalerAmmo : public Projectile {
public:
    InhalerAmmo(const kesh::Vec3f& start, const plim::CellID& cell, const kesh::Vec3f& velocity,
                const kesh::Vec3f& lateAcceleration, vorn::Thing* owner);

    void initWithEffectHandle(vorn::EffectHandle* effect, ProjectileData* kind, vorn::EffectFlags effectFlags,
                              int lifetime) override;
    void updateTask() override;

    kesh::Vec3f startPosition;
    kesh::Vec3f lateAcceleration;
    float range = 10.0f;
    float dragFactor = 0.8f;
    bool rangeReached = false;
};

/// Shows a suction vortex while the inhale button is held, and swallows snakes.
class InhalerBag : public Inhaler {
public:
    static Invention* newInhalerBag(Critter* owner, const char* name);
    explicit InhalerBag(Critter* owner);
    ~InhalerBag() override;

    void show() override;
    void onInput(kesh::ControllerState& controller) override;
    /// Only while the action button is up.
    void exhale() override;

    vorn::EffectHandle vortexEffect;
};

/// Fires peppermints with no need of ammunition and no refire wait.
class Popper : public Inhaler {
public:
    static Invention* newPopper(Critter* owner, const char* name);
    explicit Popper(Critter* owner);

    void show() override;
    bool canActivate() override { return true; }
    void exhale() override;
};

/// A first-person beam that damages everything around what lies under the reticle. Never drawn.
class Ocular : public Inhaler {
public:
    static constexpr float kReach = 100.0f;
    static constexpr float kWallStandOff = 0.3f;

    static Invention* newOcular(Critter* owner, const char* name);
    explicit Ocular(Critter* owner);

    void show() override {}
    void activate() override;
    void exhale() override;
};

/// From the eye towards the reticle: the first-person camera's, or the active camera's forward axis.
kesh::Vec3f reticleDirection();
/// The active camera's eye; the origin without one.
kesh::Vec3f cameraEye();

}  // namespace game
