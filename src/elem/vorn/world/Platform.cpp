/*
 * Makes and runs the moving solid pieces of the world: a set of meshes, an optional collision
 * section and a ground type, all placed by one matrix. `setMatrix` keeps this frame's placement
 * and the one before it, and the velocities and the carrying of spheres are worked out from that
 * pair. Collision queries first check who is asking, then take the question into the platform's
 * space, ask the section, and bring a hit back into world space with the platform's own ground
 * type. `setGroundType` decides whether the platform is in the thing tree at all.
 */
#include "elem/vorn/world/Platform.h"

#include "elem/kesh/memory/VAllocator.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/FString.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/graph/EffectDriver.h"
#include "elem/vorn/scene/RenderMeshInstance.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"

#include <algorithm>
#include <map>

namespace vorn {
namespace {

constexpr int kPlatformPriority = 5;

/// The platform decides who meets it, so its section is asked with the flag that all its meshes carry.
constexpr std::uint32_t kSectionMask = plim::collision::kAny;

/// A platform that has only these flags is nothing to anyone.
constexpr std::uint32_t kInertFlags = plim::collision::kSlippery | plim::collision::kReserved4 | plim::collision::kAny;

/// Nearer to the origin than this, a radial push has no clear direction.
constexpr float kMinRadialDistanceSquared = 0.001f;

struct FactoryRegistry {
    std::map<kesh::PathString, PlatformFactory> byName;
    PlatformFactory fallback = nullptr;
};

FactoryRegistry& factories() {
    static kesh::NeverDestroyed<FactoryRegistry> s_factories;
    return *s_factories;
}

}  // namespace

// A null name sets the fallback, which serves names that have no factory of their own.
void registerPlatformFactory(const char* name, PlatformFactory factory) {
    (name ? factories().byName[name] : factories().fallback) = factory;
}

Platform* makePlatform(const PlatformInit& init) {
    const std::string_view name = init.name ? init.name : "";
    // Only the part before the first space picks the factory: "lift fast" looks up "lift". A name
    // without a space is used whole.
    const auto entry = factories().byName.find(kesh::PathString(name.substr(0, name.find(' '))));
    // A name registered with a null factory counts as not registered and goes on to the fallback.
    if (entry != factories().byName.end() && entry->second)
        return entry->second(init);
    if (factories().fallback)
        return factories().fallback(init);
    return kesh::newObj<Platform>(*init.allocator, init);
}

const kesh::Mat4f& Platform::Placement::inverse() const {
    // Worked out on first request and then kept. `setMatrix` replaces the whole placement, so a
    // stale inverse cannot outlive its matrix.
    if (!inverseValid) {
        backward = forward.inverseAffine();
        inverseValid = true;
    }
    return backward;
}

Platform::Platform(const PlatformInit& init)
    : collidesWith(init.collidesWith), messageHandler(init.messageHandler), collision(init.collision),
      allocator(*init.allocator) {
    setPriority(kPlatformPriority);
    if (init.meshCount > 0)
        meshes = kesh::newArray<RenderMeshInstance>(allocator, init.meshCount);
    // Follows the array and not the request, so that `getMeshes` gives an empty span when there is
    // no array and the loops over it do nothing.
    meshCount = meshes ? init.meshCount : 0;
    for (std::size_t i = 0; i < meshCount; ++i)
        meshes[i].init(init.meshes[i], g_sim->renderer, !init.inEffectGraph);
}

Platform::~Platform() {
    // Must come before the meshes are deleted, because the driver has them registered by address.
    Platform::setEffectDriver(nullptr);
    kesh::deleteArray(allocator, meshes, meshCount);
}

void Platform::setMatrix(const kesh::Mat4f& newMatrix) {
    const std::uint32_t frame = getScheduler()->getCurrentFrame();
    // Only the first call in a frame moves `current` into `last`. With A set in frame 9, then B
    // and C in frame 10, `last` stays A and `current` ends as C, so the motion covers the whole
    // frame. The very first call uses the new matrix for both, so that a platform does not seem to
    // have raced in from elsewhere.
    if (setFrame != frame)
        last = setFrame == kNeverSet ? Placement(newMatrix) : current;
    setFrame = frame;
    current = Placement(newMatrix);

    if (collision)
        setBooBounds(collision->getExtents().calculateTransformedBox(newMatrix));
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.setWorldMatrix(newMatrix);
}

kesh::Vec3f Platform::worldToLocal(const kesh::Vec3f& point) const {
    return inverseXform().transformPoint(point);
}

kesh::Vec3f Platform::localToWorld(const kesh::Vec3f& point) const {
    return getMatrix().transformPoint(point);
}

kesh::Quat4f Platform::getOrient() const {
    return kesh::Quat4f::fromMatrixUScale(getMatrix());
}

kesh::Vec3f Platform::getVelocity() const {
    if (!movedThisFrame())
        return kesh::Vec3f::zero;
    // The motion of the origin only; turning does not show here. A shift of 0.5 in a frame of 0.02
    // seconds gives 25 units per second.
    return (getMatrix().translation() - getLastMatrix().translation()) / getScheduler()->getScaledFrameTime();
}

kesh::Vec3f Platform::getPointVelocity(const kesh::Vec3f& point) const {
    return motionAt(point) + (pushes() ? getMatrix().transformVector(groundType.push) : kesh::Vec3f::zero);
}

/// Between runs of the scheduler, this is about the frame that has just ended.
bool Platform::movedThisFrame() const {
    return setFrame != kNeverSet && setFrame == getScheduler()->getNextFrame() - 1;
}

kesh::Vec3f Platform::motionAt(const kesh::Vec3f& point) const {
    if (!movedThisFrame())
        return kesh::Vec3f::zero;
    // Finds the spot of the platform that is at `point` now and asks where the last matrix had it,
    // so turning counts as well as shifting. If the platform moved from x = 0 to x = 2, a point at
    // x = 5 was at x = 3.
    const kesh::Vec3f before = getLastMatrix().transformPoint(inverseXform().transformPoint(point));
    return (point - before) / getScheduler()->getScaledFrameTime();
}

bool Platform::pushes() const {
    return (groundType.flags & plim::collision::kPush) != 0;
}

kesh::Vec3f Platform::worldPushAt(const kesh::Vec3f& point) const {
    // Without a radial push, the push is a vector in the platform's own axes and turns with it.
    if (radialPush == 0.0f)
        return getMatrix().transformVector(groundType.push);
    const kesh::Vec3f outward = (point - getMatrix().translation()).horizontal();
    // A positive `radialPush` drives away from the origin and a negative one towards it, with the
    // same strength at any distance. Close to the origin the short offset itself is returned, so
    // the push fades out there and a zero vector is never normalized.
    return outward.lengthSquared() < kMinRadialDistanceSquared ? outward : outward.normalized() * radialPush;
}

bool Platform::admits(const Thing* asker, std::uint32_t mask) const {
    // The mask must share a flag with the ground type, so a platform without flags meets nobody. A
    // null asker skips the feature check.
    return collision && (mask & groundType.flags) && (!asker || asker->hasAnyFeature(collidesWith));
}

bool Platform::admitsSweep(const MovingSphereCollisionData& sweep) const {
    if (!admits(sweep.mover, sweep.mask))
        return false;
    if (!(sweep.mask & plim::collision::kOnlyUniversal))
        return true;
    // A sweep with `kOnlyUniversal` meets only platforms that collide with every feature, and of
    // those a whackable one still lets the player focus through.
    return collidesWith == feature::kAll && !(hasAnyFeature(feature::kWhackable) && sweep.mover == g_sim->playerFocus);
}

/// Takes what the section found into world space and gives it the platform's ground type.
bool Platform::finishHit(bool hit, plim::PlimCollisionResult* result) const {
    if (!hit)
        return false;
    result->point = getMatrix().transformPoint(result->point);
    // The matrix may scale, so the normal is brought back to unit length.
    result->normal = getMatrix().transformVector(result->normal).normalized();
    result->groundType = groundType;
    return true;
}

bool Platform::collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                              SimCollisionResult* result) const {
    // The asker is read out of the result, so the caller has to fill it in before the query.
    if (!admits(result->asker, mask))
        return false;
    const kesh::Mat4f& toLocal = inverseXform();
    return finishHit(
        collision->collideSegment(toLocal.transformPoint(from), toLocal.transformPoint(to), result, kSectionMask),
        result);
}

bool Platform::collideBox(const kesh::BoundingBox& box, std::uint32_t mask, SimCollisionResult* result) const {
    return admits(result->asker, mask) &&
           finishHit(collision->collideBox(box.calculateTransformedBox(inverseXform()), result, kSectionMask), result);
}

bool Platform::collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                             SimCollisionResult* result) const {
    return admits(result->asker, mask) &&
           finishHit(collision->collideSphere(inverseXform().transformPoint(centre), radius, result, kSectionMask),
                     result);
}

bool Platform::collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t mask,
                          plim::PlimCollisionResult* result) const {
    // This query carries no asker, so `collidesWith` plays no part in it.
    if (!admits(nullptr, mask) || ((mask & plim::collision::kOnlyUniversal) && hasAnyFeature(feature::kWhackable)))
        return false;
    // Products apply from left to right: platform to world, then world to box. The second matrix
    // is the way back, with the inverses in reverse order.
    const kesh::DualMat4f toBox{getMatrix() * frames.inverse, frames.forward * inverseXform()};
    return collision->collideBox(box, toBox, result, kSectionMask);
}

bool Platform::containsPoint(Thing* asker, const kesh::Vec3f& point, std::uint32_t mask,
                             plim::PlimCollisionResult* result) const {
    // The section writes here first, so that the caller's result is untouched on a miss.
    plim::PlimCollisionResult local;
    if (!admits(asker, mask) ||
        collision->containsPoint(inverseXform().transformPoint(point), &local, kSectionMask) <= 0)
        return false;
    result->point = getMatrix().transformPoint(local.point);
    result->normal = getMatrix().transformVector(local.normal);
    result->time = local.time;
    result->depth = local.depth;
    result->groundType = groundType;
    // The push in `groundType` is in platform axes; the asker gets it in world space, for the
    // point it asked about.
    if (pushes())
        result->groundType.push = worldPushAt(point);
    return true;
}

bool Platform::collideMovingSphere(const MovingSphereCollisionData& sweep, SimCollisionResult* result) const {
    if (!admitsSweep(sweep))
        return false;
    const kesh::DualMat4f worldToSphere = sweep.worldToSphere();
    const kesh::DualMat4f toSphere{getMatrix() * worldToSphere.forward, worldToSphere.inverse * inverseXform()};

    kesh::Vec3f start = sweep.sphereStart;
    // Carries the start along with the platform: the old inverse finds where the sphere stood
    // relative to it, and the new matrix puts it back there. If the platform rose from z = 0 to z
    // = 1, a start at z = 1.5 becomes 2.5, so the sweep still begins above a floor that came up
    // past it. The end is not moved.
    if (sweep.carry != 0.0f && movedThisFrame())
        start = toSphere.forward.transformPoint(lastInverseXform().transformPoint(sweep.worldStart));
    if (!collision->collideMovingSphere(start, sweep.sphereEnd, sweep.radius, toSphere, result, kSectionMask))
        return false;

    // Has to come before `motionAt`, which expects the contact point in world space.
    sweep.contactToWorld(result);
    result->groundType = groundType;
    result->contactVelocity = motionAt(result->point);
    if (pushes()) {
        const kesh::Vec3f push = worldPushAt(start);
        result->groundType.push = push;
        // A uniform push joins the contact velocity without its part along the normal, so it
        // slides things along the surface and does not lift them off or press them in. With normal
        // (0, 0, 1), a push of (0, 1, 1) adds (0, 1, 0). A radial push is passed on in the ground
        // type alone.
        if (radialPush == 0.0f)
            result->contactVelocity += push - result->normal * dot(push, result->normal);
    }
    return true;
}

void Platform::onMessage(const Message& message) {
    if (messageHandler)
        messageHandler->onMessage(message);
}

EffectGraph* Platform::getContainingEffect() {
    return messageHandler ? messageHandler->getContainingEffect() : nullptr;
}

void Platform::setGroundType(const plim::GroundType& type) {
    groundType = type;

    const bool noticeable = (type.flags & ~kInertFlags) != 0;
    // Asking for the tree first makes repeated calls harmless: a leaf is neither added twice nor
    // removed when it is not there.
    if (noticeable && !getBooTree())
        g_sim->thingTree->addLeaf(this);
    else if (!noticeable && getBooTree())
        g_sim->thingTree->removeLeaf(this);

    // The obstacle bit is made afresh from `kSolid` on each call, while the other features are
    // kept.
    const FeatureMask others = getFeatures() & ~feature::kObstacle;
    setFeatures((type.flags & plim::collision::kSolid) ? others | feature::kObstacle : others);
}

void Platform::setEffectDriver(EffectDriver* driver) {
    if (driver == effectDriver.get())
        return;
    for (RenderMeshInstance& mesh : getMeshes()) {
        // Each mesh leaves the old driver before it joins the new one. A null driver only takes
        // the meshes off.
        if (effectDriver)
            effectDriver->deregisterEffectRenderable(&mesh);
        if (driver)
            driver->registerEffectRenderable(&mesh);
    }
    effectDriver = driver;
}

void Platform::setDynamicCells(const plim::CellSet& ids) {
    kesh::FixedVector<Cell*, RenderMeshInstance::kMaxCells> cells;
    for (const plim::CellID id : ids) {
        // Ids for which the world has no cell are skipped. The first cell found becomes the
        // platform's own, and with none found it has no cell.
        if (Cell* found = g_sim->getCell(id))
            cells.push_back(found);
    }
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.setCells(cells);
    setThingCell(cells.empty() ? nullptr : cells.front());
}

std::span<RenderMeshInstance> Platform::getMeshes() const {
    return {meshes, meshCount};
}

bool Platform::canRecieveShadows() const {
    // One receiving mesh is enough; a platform without meshes gives false.
    return std::ranges::any_of(getMeshes(), &RenderMeshInstance::receivesShadows);
}

void Platform::setAlpha(float alpha) {
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.setAlpha(alpha);
}

void Platform::setLODAlpha(float alpha) {
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.setLODAlpha(alpha);
}

void Platform::setSortOffset(float offset) {
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.sortOffset = offset;
}

void Platform::setLightAsCritter(bool on) {
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.setLightAsCritter(on);
}

void Platform::useShaderResourceMap(const ShaderResourceMap& map, bool fromData) {
    for (RenderMeshInstance& mesh : getMeshes())
        mesh.useShaderResourceMap(map, fromData);
}

}  // namespace vorn
