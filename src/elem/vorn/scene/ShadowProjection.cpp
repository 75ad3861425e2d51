// Where a shadow falls: its bounds, its view from the light, and the matrix that projects its texture.
#include "elem/vorn/scene/Shadow.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"

#include <algorithm>

namespace vorn {
namespace {

using kesh::BoundingBox;
using kesh::Mat4f;
using kesh::Vec3f;

/// How far below its caster a shadow looks for ground.
constexpr float kCastDepth = 2;
constexpr float kGroundMargin = 0.25f;
/// Height over horizontal distance of the light, which keeps shadows short: about 56.7 degrees.
constexpr float kLightSlope = 1.520045f;
/// The distance of the light's eye from the caster, in sizes of the projection.
constexpr float kReachPerSize = 3;
constexpr float kProjectionThickness = 5;
constexpr float kProjectorRange = 100000;

/// For a shadow that is a fixed image and has no light to follow.
constexpr Vec3f kDownShadowDir{1, 1, 5};
/// From projected coordinates, -1 to 1, to texture coordinates.
constexpr Mat4f kShadowCenterMatrix = Mat4f::fromAxes({0.5f, 0, 0}, {0, -0.5f, 0}, Vec3f::unitZ, {0.5f, 0.5f, 0});
/// From a projector's cube to texture coordinates.
constexpr Mat4f kShadowCustomMatrix = Mat4f::fromTranslation({0.5f, 0.5f, 0});

// At zero, checkMaxDistance turns away shadows with a buffer of their own; fixed images still
// pass.
kesh::DebugOption dbg_renderCharacterShadows("render/shadows/render character shadows", 1, 0, 2);
kesh::DebugOption cfg_shadowDirX("render/shadows/direction X", 31, -100, 101);
kesh::DebugOption cfg_shadowDirY("render/shadows/direction Y", 11, -100, 101);
kesh::DebugOption cfg_shadowDirZ("render/shadows/direction Z", 50, 0, 101);
kesh::DebugOption cfg_shadowMaxDist("render/shadows/single max distance", 10, 5, 30);

// Points towards the light: 31, 11 and 50 give about (0.52, 0.18, 0.84). A shadow falls the other
// way, so findSingleLanding subtracts it.
Vec3f defaultLightDirection() {
    return Vec3f(cfg_shadowDirX.get(), cfg_shadowDirY.get(), cfg_shadowDirZ.get()).normalized();
}

// Keeps only the bearing of `direction` and ignores its z: (3, 4, z) has a bearing of length 5, so
// z becomes 7.6 before normalising. A vertical direction has no bearing and takes +x, or the
// length would be zero.
Vec3f withFixedElevation(const Vec3f& direction) {
    const kesh::Vec2f bearing = direction.xy() == kesh::Vec2f::zero ? kesh::Vec2f(1, 0) : direction.xy();
    return Vec3f(bearing, kLightSlope * bearing.length()).normalized();
}

BoundingBox calcShadowCastingBounds(const Renderable& caster) {
    BoundingBox box = caster.getRenderExtents();
    if (box.isEmpty())
        return box;
    const std::optional<float> ground = caster.findGroundBelow(kCastDepth);
    // Ground 0.5 below lowers the box by 0.75; with no ground found it goes down by the full 2. A
    // negative distance counts as 0.
    box.min.z -= ground ? std::max(*ground, 0.0f) + kGroundMargin : kCastDepth;
    return box;
}

bool stopsShadows(const Thing& thing) {
    if (thing.isCritter())
        return false;
    const Platform* const platform = thing.isMovablePlatform() ? thing.isPlatform() : nullptr;
    return !platform || !(platform->getGroundType().flags & plim::collision::kField);
}

}  // namespace

void Shadow::setCustomAttributes(const Mat4f& placement, plim::SurfaceResource* image, float alpha,
                                 plim::ProjectorBlend mode, int /*frame*/) {
    // `placement` carries a cube of side 1 around the origin into the world. Its inverse brings
    // points in the box back to -0.5 to 0.5, which the last matrix shifts to 0 to 1 in x and y.
    bounds = BoundingBox::around(Vec3f::zero, 0.5f).calculateTransformedBox(placement);
    view = placement.inverse();
    textureMatrix = view * kShadowCustomMatrix;
    texture = image;
    strength = alpha;
    blend = mode;
    maxDistance = kProjectorRange;
    // With `fixedBounds` set, checkMaxDistance and calculateProjectionData leave this box and
    // these matrices alone.
    fixedBounds = dynamic = enabled = true;
    initialize();
}

// Also refreshes the bounds of a shadow that follows its caster, even one that proves too far
// away. `distance` stays unwritten if the debug option rejects the shadow.
bool Shadow::checkMaxDistance(const Vec3f& eye, float* distance) {
    if (ownBuffer && !dbg_renderCharacterShadows)
        return false;
    if (!fixedBounds && caster)
        bounds = calcShadowCastingBounds(*caster);
    *distance = kesh::distance(eye, bounds.center());
    return *distance <= maxDistance;
}

void Shadow::calculateProjectionData() {
    if (fixedBounds || !caster)
        return;
    enabled = true;

    Vec3f toLight = kDownShadowDir.normalized();
    Vec3f up = Vec3f::unitZ;
    if (direction != Vec3f::zero) {
        toLight = withFixedElevation(direction);
    } else if (ownBuffer) {
        toLight = defaultLightDirection();
    } else {
        const Vec3f forward = caster->getOrient().transformYAxis();
        // No light turns a fixed image, so its up vector follows the caster's heading.
        up = {-forward.xy(), forward.z};
    }

    // Its world box is still that of the last frame, or empty.
    const BoundingBox& casterBox = caster->getRenderExtents();
    const Vec3f centre = casterBox.center();
    const float reach = size * kReachPerSize;
    view.loadLookAt(centre + toLight * reach, centre, up);
    // Stretches the box to the side away from the light. With size 2 the reach is 6, and the
    // default light puts the new point about 3.1 and 1.1 from the centre. checkMaxDistance starts
    // the box afresh.
    if (!casterBox.isEmpty() && !bounds.isEmpty())
        bounds.addPoint({(centre - toLight * reach).xy(), bounds.min.z});

    // Size 2 and depth 0 give planes at about 1.67 and 6.67, with the caster's centre between them
    // at 6.
    const float far = reach + (depth != 0 ? depth : size / 3);
    projection.loadRHOrthoGameCube(size, size, far - kProjectionThickness, far);
    textureMatrix = view * projection * kShadowCenterMatrix;
}

// Sweeps a sphere of the caster's collision radius away from the default light, whatever
// `direction` holds. The result is empty if the caster is no Thing or nothing stops the sphere.
std::optional<BoundingBox> Shadow::findSingleLanding() const {
    const Thing* const owner = dynamic_cast<const Thing*>(caster);
    if (!owner)
        return std::nullopt;

    const Vec3f start = owner->getPos();
    const Vec3f end = start - defaultLightDirection() * static_cast<float>(cfg_shadowMaxDist.get());
    MovingSphereCollisionData sweep;
    sweep.mover = owner;
    sweep.radius = sweep.verticalRadius = owner->getCollisionRadius();
    sweep.mask = plim::collision::kAny;
    sweep.setPath(start, end);

    kesh::StackArray<Thing*> things;
    g_sim->thingTree->find(BoundingBox::spanning(start, end).grown(sweep.radius), things);
    std::optional<float> earliest;
    for (const Thing* thing : things) {
        SimCollisionResult contact;
        // Times are fractions of the path, so 0.4 of 10 units is 4 from the start. A contact at
        // the very end, 1, still counts.
        if (thing != owner && stopsShadows(*thing) && thing->collideMovingSphere(sweep, &contact) &&
            contact.time <= earliest.value_or(1))
            earliest = contact.time;
    }
    if (!earliest)
        return std::nullopt;
    return BoundingBox::around(kesh::lerp(*earliest, start, end), sweep.radius);
}

}  // namespace vorn
