/*
 * Applies one time step of forces, bounces and removals to the live particles of a block, working
 * in the system's space. PIntegrator moves particles by their velocity, while the forces and
 * deflectors mostly change that velocity, so their effect on position shows at the next
 * integration. The deflectors have a higher sort order than the forces, and look one step ahead to
 * bounce a particle before it crosses. Sinks compact the block and keep counts of what they
 * removed.
 */
#include "elem/gorel/DebugLines.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PSystem.h"

#include <algorithm>
#include <limits>

namespace vorn {
namespace {

std::span<Particle> liveParticles(PBlock& block) {
    return {block.getBegin(), static_cast<std::size_t>(block.liveCount())};
}

/// Removes the particles that `doomed` picks, keeping the order of the others; returns how many went.
template <typename Predicate>
unsigned removeParticles(PBlock& block, Predicate doomed) {
    // The survivors move to the front and the live end is pulled back to them: with 10 live and 3
    // doomed, the end moves to begin + 7.
    const std::span<Particle> live = liveParticles(block);
    const auto keptEnd = std::stable_partition(live.begin(), live.end(), [&](const Particle& p) { return !doomed(p); });
    Particle* const kept = live.data() + (keptEnd - live.begin());
    // Must be computed before setLiveEnd, which overwrites the old end it is measured from.
    const auto removed = static_cast<unsigned>(block.getLiveEnd() - kept);
    block.setLiveEnd(kept);
    return removed;
}

}  // namespace

// The three rows are perpendicular unit vectors. The roll about d is whatever orthogonalVector
// yields, so callers should rely on the third row alone.
void getUpToDirectionTransform(const kesh::Vec3f& direction, kesh::Mat4f& out) {
    const kesh::Vec3f d = direction.normalized();
    const kesh::Vec3f o = kesh::orthogonalVector(d).normalized();
    out = kesh::Mat4f::fromAxes(o, cross(d, o), d);
}

void PIntegrator::manipulate(PBlock& block, PSystem& system) const {
    const float dt = system.getUpdateDelta();
    for (Particle& p : liveParticles(block)) {
        p.position += p.velocity * dt;
        p.age += dt;
    }
}

// Splits the vector into a direction, kept as the frame's Z axis, and a length: (0, -10, 0) gives
// the axis (0, -1, 0) and a strength of 10.
PAccelerator::PAccelerator(const kesh::Vec3f& acceleration) {
    kesh::Mat4f frame;
    getUpToDirectionTransform(acceleration, frame);
    setTransform(frame);
    innerStrength = outerStrength = acceleration.length();
}

void PAccelerator::manipulate(PBlock& block, PSystem& system) const {
    if (block.liveCount() == 0)
        return;
    const float dt = system.getUpdateDelta();
    const kesh::Mat4f m = toSystemSpace(system);
    const kesh::Vec3f axis = m.row(2);
    // Without a radius the push is the same everywhere, so it is worked out once for the block.
    if (radius <= 0) {
        const kesh::Vec3f push = axis * (innerStrength * dt);
        for (Particle& p : liveParticles(block))
            p.velocity += push;
        return;
    }
    const kesh::Vec3f centre = m.transformPoint(getLocalPosition());
    for (Particle& p : liveParticles(block)) {
        const float d2 = distanceSquared(p.position, centre);
        if (d2 > radius * radius)
            continue;
        // Linear from centre to rim: inner 10, outer 0 and radius 4 give 7.5 at distance 1. The
        // radius is above zero here, so the division holds.
        const float k = innerStrength + (outerStrength - innerStrength) * std::sqrt(d2) / radius;
        p.velocity += axis * dt * k;
    }
}

PGravity::PGravity(const kesh::Vec3f& position, float strength) : strength(strength) {
    worldTranslate(position);
}

void PGravity::manipulate(PBlock& block, PSystem& system) const {
    const float dt = system.getUpdateDelta();
    const kesh::Vec3f centre = toSystemSpace(system).transformPoint(getLocalPosition());
    for (Particle& p : liveParticles(block)) {
        const kesh::Vec3f w = centre - p.position;
        const float d2 = w.lengthSquared();
        if (radius > 0 && d2 > radius * radius)
            continue;
        // w has the length of the distance, so dividing by its square leaves 1 / distance:
        // strength 5 at distance 2 pulls with about 2.5. The small term keeps the result finite at
        // the centre.
        p.velocity += w * (dt * strength / (d2 + 0.001f));
    }
}

void PVortex::manipulate(PBlock& block, PSystem& system) const {
    const float dt = system.getUpdateDelta();
    const kesh::Mat4f m = toSystemSpace(system);
    const kesh::Vec3f centre = m.transformPoint(getLocalPosition());
    const kesh::Vec3f axis = m.row(2);
    const float limit = radius > 0 ? radius * radius : std::numeric_limits<float>::max();
    for (Particle& p : liveParticles(block)) {
        const kesh::Vec3f rel = p.position - centre;
        // Removing the part along the axis leaves the offset from the axis, so the radius bounds a
        // cylinder rather than a sphere.
        const kesh::Vec3f radial = rel - axis * dot(axis, rel);
        const float d2 = radial.lengthSquared();
        // On the axis there is no angular speed to keep, and the division by d2 below would blow
        // up.
        if (d2 <= 1e-6f || d2 > limit)
            continue;
        const kesh::Vec3f tangent = cross(axis, radial);
        // Angular speed in radians a second: at distance 2 with a tangential speed of 6, the dot
        // product is 12, and 12 / 4 gives 3.
        const float omega = dot(p.velocity, tangent) / d2;
        const kesh::Vec3f rest = p.velocity - tangent * omega;
        const kesh::Vec3f moved = rel + rest * dt;
        kesh::Mat4f turn;
        turn.loadRotate(axis.normalized(), omega * dt);
        p.velocity = turn.transformVector(p.velocity);
        // Takes off the step that PIntegrator will add, so that after the next move of equal
        // length the particle lands on the turned position. It needs the velocity already turned
        // above.
        p.position = centre + turn.transformVector(moved) - p.velocity * dt;
    }
}

PPlaneDeflector::PPlaneDeflector(const kesh::Plane4f& plane, float bounce, float friction)
    : bounce(bounce), friction(friction) {
    kesh::Mat4f frame;
    getUpToDirectionTransform(plane.normal, frame);
    // The origin lies on the plane.
    frame.setTranslation(plane.normal * -plane.d / std::max(plane.normal.lengthSquared(), 1e-30f));
    setTransform(frame);
}

void PPlaneDeflector::manipulate(PBlock& block, PSystem& system) const {
    const float dt = system.getUpdateDelta();
    const kesh::Mat4f m = toSystemSpace(system);
    const kesh::Vec3f n = m.row(2);
    const float offset = -dot(m.transformPoint(getLocalPosition()), n);
    for (Particle& p : liveParticles(block)) {
        const float vn = dot(n, p.velocity);
        // A particle already moving away is left alone, so one that has just bounced is not turned
        // back while still behind the plane.
        if (vn >= 0 || dot(n, p.position + p.velocity * dt) + offset > 0)
            continue;
        const kesh::Vec3f normalPart = n * vn;
        const kesh::Vec3f tangentPart = p.velocity - normalPart;
        // normalPart points into the plane, so subtracting it sends the particle out: (3, -4)
        // against a floor, with both factors 0.5, becomes (1.5, 2).
        p.velocity = tangentPart * friction - normalPart * bounce;
    }
}

void PSphereDeflector::manipulate(PBlock& block, PSystem& system) const {
    const float dt = system.getUpdateDelta();
    const kesh::Vec3f centre = toSystemSpace(system).transformPoint(getLocalPosition());
    for (Particle& p : liveParticles(block)) {
        const kesh::Vec3f w = p.position + p.velocity * dt - centre;
        const float inwards = dot(w, p.velocity);
        const float d2 = w.lengthSquared();
        // A predicted position exactly at the centre has no normal, and would divide by zero
        // below.
        if (inwards >= 0 || d2 > radius * radius || d2 == 0)
            continue;
        // Projects the velocity on w; dividing by the squared length saves normalising w.
        const kesh::Vec3f normalPart = w * (inwards / d2);
        const kesh::Vec3f tangentPart = p.velocity - normalPart;
        p.velocity = tangentPart * friction - normalPart * bounce;
    }
}

void PSink::sink(PBlock& block, PSystem& system) const {
    const kesh::Vec3f centre = toSystemSpace(system).transformPoint(getLocalPosition());
    removedLastStep = removeParticles(block, [&](const Particle& p) {
        // Both conditions must hold: an old particle outside the radius stays until it drifts in.
        return p.age > maxAge && (radius <= 0 || distanceSquared(p.position, centre) <= radius * radius);
    });
    removedTotal += removedLastStep;
}

void PBoxSink::renderSelf(const kesh::Color4f& color) const {
    PComponent::renderSelf(color);
    gorel::drawDebugBox({-size / 2, size / 2}, color, getTransform());
}

void PBoxSink::sink(PBlock& block, PSystem& system) const {
    // Goes from system space to the world and on into the box's own frame, where the box is
    // axis-aligned however the component is turned. A size of 2 reaches 1 to either side.
    const kesh::Mat4f toBox = system.getTransform() * getInverse();
    const kesh::BoundingBox box(-size / 2, size / 2);
    removedLastStep =
        removeParticles(block, [&](const Particle& p) { return box.contains(toBox.transformPoint(p.position)); });
    removedTotal += removedLastStep;
}

}  // namespace vorn
