// The box tree of all things, and the queries that test a shape against the whole world.
#pragma once

#include "elem/kesh/geometry/BooTree.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/world/SimCollision.h"

#include <cstdint>
#include <vector>

namespace vorn {

class Thing;

/// Everything is in world space. The `collide` queries skip the asker and the ignored things, and leave it to each of
/// the others to compare `mask` with its surfaces. After a miss, `result` holds nothing of use.
class ThingTree : public kesh::BooTreeBase {
public:
    using IgnoreList = std::vector<Thing*>;

    /// What `checkFields` gives as the height where no field has one.
    static constexpr float kNoFieldHeight = -50.0f;

    // Replace the contents of `things`, which must be the innermost scratch array, by the things whose bounds overlap
    // the shape, and answer their number.
    int find(const kesh::BoundingBox& box, kesh::StackArray<Thing*>& things) const;
    int find(const kesh::OrientedBoundingBox& box, kesh::StackArray<Thing*>& things) const;
    /// Tests the cube around the sphere, not the distance.
    int find(const kesh::Vec3f& centre, float radius, kesh::StackArray<Thing*>& things) const;

    /// Reports the contact nearest to `from`. Only the things whose boxes the segment meets are asked.
    bool collideSegment(const Thing* asker, const IgnoreList* ignored, const kesh::Vec3f& from, const kesh::Vec3f& to,
                        std::uint32_t mask, SimCollisionResult* result) const;
    /// Reports the first hit in the tree's order, which need not be the nearest.
    bool collideBox(const Thing* asker, const IgnoreList* ignored, const kesh::BoundingBox& box, std::uint32_t mask,
                    SimCollisionResult* result) const;
    /// Reports the first hit in the tree's order, which need not be the nearest.
    bool collideSphere(const Thing* asker, const IgnoreList* ignored, const kesh::Vec3f& centre, float radius,
                       std::uint32_t mask, SimCollisionResult* result) const;
    /// Reports the last thing hit and the normalised sum of the normals of all hits.
    bool collideBoxMultiple(const Thing* asker, const IgnoreList* ignored, const kesh::BoundingBox& box,
                            std::uint32_t mask, SimCollisionResult* result) const;

    bool collideSegment(const Thing* asker, const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        SimCollisionResult* result) const {
        return collideSegment(asker, nullptr, from, to, mask, result);
    }
    bool collideBox(const Thing* asker, const kesh::BoundingBox& box, std::uint32_t mask,
                    SimCollisionResult* result) const {
        return collideBox(asker, nullptr, box, mask, result);
    }
    bool collideSphere(const Thing* asker, const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       SimCollisionResult* result) const {
        return collideSphere(asker, nullptr, centre, radius, mask, result);
    }
    bool collideBoxMultiple(const Thing* asker, const kesh::BoundingBox& box, std::uint32_t mask,
                            SimCollisionResult* result) const {
        return collideBoxMultiple(asker, nullptr, box, mask, result);
    }

    /// Merges the ground types of the field volumes around `point` into `ground`: flags and pushes add up, and the last
    /// name wins. `height`, which may be null, gets the point's greatest depth in the fields whose depth counts.
    /// With `notify`, each field is first sent a touch message from `asker`.
    void checkFields(const kesh::Vec3f& point, Thing* asker, plim::GroundType* ground, float* height,
                     bool notify) const;

    /// Tuning for oriented-box queries, which `useOBB` never chooses.
    void setOBBCollisionTestParams(float length, float value);
    bool useOBB(const kesh::Vec3f& /*from*/, const kesh::Vec3f& /*to*/, float /*a*/, float /*b*/) const {
        return false;
    }
    void debugUpdate() {}

private:
    float obbLengthSquared = 10000.0f;
    float obbValue = 1000.0f;
};

}  // namespace vorn
