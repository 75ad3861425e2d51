// The particle record, and the transform holder that particle systems, their components and their targets share.
#pragma once

#include "elem/gorel/Particles.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/memory/Heaps.h"

namespace vorn {

/// One particle, in its system's local space: the record that the particle renderer reads. An emitter may start its
/// age below 0.
struct Particle : gorel::ParticleRecord {

    /// The position as a point, the velocity as a direction.
    void transform(const kesh::Mat4f& m) {
        position = m.transformPoint(position);
        velocity = m.transformVector(velocity);
    }
    static void transformParticles(Particle* first, Particle* last, const kesh::Mat4f& m) {
        for (Particle* p = first; p != last; ++p)
            p->transform(m);
    }
};
static_assert(sizeof(Particle) == sizeof(gorel::ParticleRecord), "particles are drawn from their records in place");

/// A placement in the world (row vectors) with its inverse made when asked for, and a point in its own frame.
class PLocator : public kesh::HeapObject {
public:
    PLocator() = default;
    PLocator(const PLocator&) = delete;
    PLocator& operator=(const PLocator&) = delete;
    virtual ~PLocator() = default;

    /// Only a different matrix makes the inverse stale.
    void setTransform(const kesh::Mat4f& m);
    const kesh::Mat4f& getTransform() const { return transform; }
    const kesh::Mat4f& getInverse() const;
    const kesh::Vec3f& getLocalPosition() const { return localPosition; }
    void setLocalPosition(const kesh::Vec3f& p) { localPosition = p; }
    /// The local position in the world.
    kesh::Vec3f getWorldPosition() const { return transform.transformPoint(localPosition); }

    void worldTranslate(const kesh::Vec3f& v);
    void localTranslate(const kesh::Vec3f& v);
    /// The rotation applies after the transform.
    void worldRotate(const kesh::Quat4f& q);
    /// The rotation applies in the local frame, before the transform.
    void localRotate(const kesh::Quat4f& q);

private:
    kesh::Mat4f transform = kesh::Mat4f::identity;
    mutable kesh::Mat4f inverse = kesh::Mat4f::identity;
    kesh::Vec3f localPosition;
    mutable bool inverseStale = false;
};

}  // namespace vorn
