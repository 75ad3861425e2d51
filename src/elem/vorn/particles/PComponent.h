// The parts of a particle system: emitters make particles, manipulators move them, sinks take them away.
// Each works in its system's local space through M = (own transform) x (inverse of the system transform).
#pragma once

#include "elem/kesh/geometry/Plane4f.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/particles/Particle.h"

#include <memory>

namespace vorn {

class EffectDriver;
class PBlock;
class PSystem;

/// A rate of events a second, handed out in whole events with the fraction carried over.
struct PDiscreteRate {
    /// The whole events in `seconds` more.
    int getCount(float seconds);

    float rate = 0;
    float accumulator = 0;
};

/// The step operations are const to their callers but keep the component's running state: accumulators,
/// previous transforms, counters.
class PComponent : public PLocator {
public:
    virtual void renderSelf(const kesh::Color4f& color) const;
    virtual void manipulate(PBlock&, PSystem&) const {}
    virtual void emit(PBlock&, PSystem&) const {}
    virtual void sink(PBlock&, PSystem&) const {}
    virtual bool isManipulator() const { return false; }
    virtual bool isEmitter() const { return false; }
    virtual bool isSink() const { return false; }
    virtual int getSortOrder() const { return 0; }

    /// This component's frame in the space of `system`'s particles.
    kesh::Mat4f toSystemSpace(const PSystem& system) const;

    bool enabled = true;
};

/// Emits `rate` particles a second, spread evenly over each emission interval and along the emitter's path.
class PEmitter : public PComponent {
public:
    void renderSelf(const kesh::Color4f& color) const override;
    void emit(PBlock& block, PSystem& system) const override;
    bool isEmitter() const override { return true; }

    /// Particles a second; its fraction carries over from one emission to the next.
    mutable PDiscreteRate emission{100};
    kesh::Vec3f positionSpread;  ///< each axis within plus or minus this
    kesh::Vec3f baseVelocity;
    kesh::Vec3f velocitySpread;
    float sizeScaleMin = 1, sizeScaleMax = 1;
    float inheritedVelocityFactor = 0;  ///< of the emitter's own motion

protected:
    /// Where particle `j` of an emission starts, before the spread: the local position here.
    virtual kesh::Vec3f basePoint() const { return getLocalPosition(); }
    /// Takes the next interval's particles; an empty range means nothing is emitted.
    virtual bool beginEmission(PBlock& block, int count, Particle** first, Particle** last) const;

private:
    mutable kesh::Mat4f previousTransform;
    mutable const PSystem* lastSystem = nullptr;
};

/// An emitter that cycles its particles through the inputs of its effect driver (the bones of a body).
/// Without a driver or inputs it emits nothing.
class PBodyEmitter : public PEmitter {
public:
    explicit PBodyEmitter(EffectDriver* driver = nullptr);

protected:
    kesh::Vec3f basePoint() const override;
    bool beginEmission(PBlock& block, int count, Particle** first, Particle** last) const override;

private:
    kesh::WeakPtr<EffectDriver> driver;
    mutable int inputCursor = 0;
    mutable int inputCount = 0;
    mutable int inputBase = 0;
};

/// Bursts of particles strung along kinked, branching curves towards its targets.
class PBurstEmitter : public PComponent {
public:
    PBurstEmitter() = default;
    ~PBurstEmitter() override = default;

    void renderSelf(const kesh::Color4f& color) const override { PComponent::renderSelf(color); }
    void emit(PBlock& block, PSystem& system) const override;
    bool isEmitter() const override { return true; }

    /// False when the array cannot be had.
    bool allocateTargets(int n);
    /// The node adds exactly as many as it allocated.
    void addTarget(PLocator* target) { targets[targetCount++] = target; }
    int getTargetCount() const { return targetCount; }

    /// Bursts a second; however many are due in one step, one is made.
    mutable PDiscreteRate bursts{15};
    float spacing = 0.01f;
    int particlesPerBurst = 100;
    kesh::Vec3f baseVelocity;
    kesh::Vec3f velocitySpread;
    float kinkCountMin = 0, kinkCountMax = 0;
    float kinkOffsetMin = 0, kinkOffsetMax = 0;
    float kinkJitterMin = 0, kinkJitterMax = 0;
    float smoothingMin = 0, smoothingMax = 0;
    float forkPointMin = 0, forkPointMax = 1;
    float branchCountMin = 2, branchCountMax = 5;

private:
    struct Burst;

    bool rEmit(Burst& burst, const kesh::Vec3f& from, PLocator** group, int count, int kinks, float carry) const;
    kesh::Vec3f generateKink(int i, int n, const kesh::Vec3f& from, const kesh::Vec3f& to) const;
    bool emitSegment(Burst& burst, const kesh::Vec3f& p0, const kesh::Vec3f& t0, const kesh::Vec3f& p1,
                     const kesh::Vec3f& t1, float& carry) const;

    std::unique_ptr<PLocator*[]> targets;
    int targetCount = 0;
    int targetCapacity = 0;
};

/// Moves every particle by its velocity and ages it. Every system has the shared one, first of its manipulators.
class PIntegrator : public PComponent {
public:
    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }
    int getSortOrder() const override { return -9; }
};

/// Accelerates along its Z axis; with a radius, only within it, from the inner to the outer strength.
class PAccelerator : public PComponent {
public:
    PAccelerator() = default;
    explicit PAccelerator(float strength) : innerStrength(strength), outerStrength(strength) {}
    explicit PAccelerator(const kesh::Vec3f& acceleration);

    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }

    float innerStrength = 5, outerStrength = 5;
    float radius = 0;
};

/// Pulls towards its centre, falling off with the inverse of the distance; with a radius, only within it.
class PGravity : public PComponent {
public:
    PGravity() = default;
    PGravity(const kesh::Vec3f& position, float strength);

    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }

    float strength = 5;
    float radius = 0;
};

/// Keeps particles swirling about its Z axis at the angular speed that they have.
class PVortex : public PComponent {
public:
    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }

    float radius = 0;  ///< 0: no limit
};

/// Bounces particles off the plane through its centre, normal to its Z axis.
class PPlaneDeflector : public PComponent {
public:
    PPlaneDeflector() = default;
    PPlaneDeflector(const kesh::Plane4f& plane, float bounce, float friction);

    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }
    int getSortOrder() const override { return 5; }

    float bounce = 1;    ///< of the normal velocity
    float friction = 1;  ///< the share of the tangential velocity kept
};

/// A solid sphere about its centre that particles bounce off.
class PSphereDeflector : public PComponent {
public:
    void manipulate(PBlock& block, PSystem& system) const override;
    bool isManipulator() const override { return true; }
    int getSortOrder() const override { return 5; }

    float radius = 0.5f;
    float bounce = 1;
    float friction = 1;
};

/// Removes particles older than the maximum age; with a radius, only those within it.
class PSink : public PComponent {
public:
    void sink(PBlock& block, PSystem& system) const override;
    bool isSink() const override { return true; }

    float maxAge = 5;
    float radius = 0;
    mutable unsigned removedLastStep = 0;
    mutable unsigned removedTotal = 0;
};

/// Removes particles inside its box, `size` across about its origin.
class PBoxSink : public PComponent {
public:
    void renderSelf(const kesh::Color4f& color) const override;
    void sink(PBlock& block, PSystem& system) const override;
    bool isSink() const override { return true; }

    kesh::Vec3f size{1, 1, 1};
    mutable unsigned removedLastStep = 0;
    mutable unsigned removedTotal = 0;
};

/// The rows (o, d x o, d) with d the unit direction: its Z axis points along `direction`.
void getUpToDirectionTransform(const kesh::Vec3f& direction, kesh::Mat4f& out);

}  // namespace vorn
