/*
 * Presents the level's collision section as one obstacle that answers the world's geometric
 * queries. The section's geometry is in world space, so most queries go straight through once the
 * mask is checked, while a moving sphere is also held inside the world's bounds. Creating a map
 * enters it with the cleaner and makes it current; its destructor undoes both, so the world and
 * its cleaner must exist at both times.
 */
#include "elem/vorn/world/Map.h"

#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "elem/vorn/world/ThingCleaner.h"

namespace vorn {
namespace {

constexpr kesh::BoundingBox kWorldBounds = kesh::BoundingBox::around(kesh::Vec3f::zero, 8000.0f);

Thing* s_currentMap = nullptr;

class Map : public Thing {
public:
    explicit Map(const plim::CollisionSectionResource* section) : section(section) {
        setFeatures(getFeatures() | feature::kObstacle);
        setBooBounds(kWorldBounds);
        g_sim->cleaner->addThing(this);
    }

    ~Map() override {
        g_sim->cleaner->removeThing(this);
        // A newer map may have become current before this one is deleted, and must then stay
        // current.
        if (s_currentMap == this)
            s_currentMap = nullptr;
    }

    kesh::Vec3f getPos() const override { return kesh::Vec3f::zero; }

    bool collideMovingSphere(const MovingSphereCollisionData& sweep, SimCollisionResult* result) const override {
        // Comes before the check of mask and section, so even a map without a section holds things
        // in. A sweep from z = -7990 to z = -8010 ends outside and is stopped at its start.
        if (!kWorldBounds.contains(sweep.worldStart) || !kWorldBounds.contains(sweep.worldEnd)) {
            stopAtStart(sweep, result);
            return true;
        }
        if (!admits(sweep.mask) || !section->collideMovingSphere(sweep.sphereStart, sweep.sphereEnd, sweep.radius,
                                                                 sweep.worldToSphere(), result, sweep.mask))
            return false;
        sweep.contactToWorld(result);
        result->contactVelocity = kesh::Vec3f::zero;
        return true;
    }

    bool containsPoint(Thing* /*asker*/, const kesh::Vec3f& point, std::uint32_t mask,
                       plim::PlimCollisionResult* result) const override {
        return section && section->containsPoint(point, result, mask) > 0;
    }

    bool collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t mask,
                    plim::PlimCollisionResult* result) const override {
        // The pair arrives as box to world and back. Swapping its halves gives the section the way
        // from its own space, the world's, to the box first.
        return admits(mask) && section->collideBox(box, {frames.inverse, frames.forward}, result, mask);
    }

    bool collideBox(const kesh::BoundingBox& box, std::uint32_t mask, SimCollisionResult* result) const override {
        return admits(mask) && section->collideBox(box, result, mask);
    }

    bool collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                       SimCollisionResult* result) const override {
        return admits(mask) && section->collideSphere(centre, radius, result, mask);
    }

    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        SimCollisionResult* result) const override {
        return admits(mask) && section->collideSegment(from, to, result, mask);
    }

private:
    // With no section, or with `kSkipLevel` in the mask, the level's geometry is not asked at all.
    bool admits(std::uint32_t mask) const { return section && !(mask & plim::collision::kSkipLevel); }

    /// Whatever would leave the world finds a floor where it is.
    static void stopAtStart(const MovingSphereCollisionData& sweep, SimCollisionResult* result) {
        result->point = sweep.worldStart;
        result->normal = kesh::Vec3f::unitZ;
        result->time = 0.0f;
        result->depth = 0.0f;
        // Carries every bit the sweep asked for, so the made-up floor matches whatever ground the
        // mover was looking for.
        result->groundType = {.flags = sweep.mask | plim::collision::kAny};
        result->contactVelocity = kesh::Vec3f::zero;
    }

    // Not deleted here, so it must stay valid for as long as the map is queried.
    const plim::CollisionSectionResource* section;
};

}  // namespace

Thing* mapCreate(const plim::CollisionSectionResource* section) {
    // An earlier map is not deleted here; it only stops being the current one.
    s_currentMap = new Map(section);
    return s_currentMap;
}

Thing* getCollisionMap() {
    return s_currentMap;
}

}  // namespace vorn
