/*
 * Converts one screen position, in pixels from the centre, into two things: a place for the cross
 * in the HUD cell and a ray through the camera. Both divide by half the screen size first, so the
 * cross and the ray agree at any resolution. The firing code then takes such a ray, finds what it
 * meets, and sends a projectile there from the shot's own origin.
 */
#include "main/minigames/Reticule.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/framework/GameController.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

/// Half the width and height of the overlay camera's view of the HUD cell, in its units.
constexpr float kHudHalfWidth = 3.2f;
constexpr float kHudHalfHeight = 2.4f;
/// How far ahead of the eye the screen plane lies.
constexpr float kScreenDistance = 0.25f;
constexpr float kDefaultFieldOfView = 60.0f;

constexpr char kPeppermint[] = "inventions/popper/fx_peppermint";
constexpr float kShotSpeed = 20.0f;

}  // namespace

Reticule::~Reticule() {
    stop();
}

// The x axis is mirrored and screen height goes into z. On a 640 by 480 screen, the point (160,
// 120) is half way out on both axes and gives (-1.6, 0, 1.2).
kesh::Mat4f Reticule::hudTransform(float x, float y) {
    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    return kesh::Mat4f::fromTranslation(
        {-(x / (screen.x / 2)) * kHudHalfWidth, 0.0f, (y / (screen.y / 2)) * kHudHalfHeight});
}

kesh::Vec3f Reticule::aimDirection(const vorn::Camera* camera, float x, float y) {
    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    const float nx = x / (screen.x / 2);
    const float ny = y / (screen.y / 2);
    const float fov = camera && camera->getFOV() > 0.0f ? camera->getFOV() : kDefaultFieldOfView;
    // Half the width of the screen plane: at 60 degrees, tan 30 times 0.25 is about 0.144.
    const float t = std::tan(fov * kesh::kPi / 180.0f / 2) * kScreenDistance;
    // In camera space y points ahead. The field of view spans the width, so the height is scaled
    // by the aspect: at 640 by 480 the top edge lies at about 0.108. The result is not of unit
    // length; callers that need that normalize it.
    const kesh::Vec3f aim{nx * t, kScreenDistance, ny * t * screen.y / screen.x};
    return camera ? camera->getOrient().transform(aim) : aim;
}

void Reticule::show(vorn::EffectDriver* driver) {
    const kesh::Mat4f origin = hudTransform(x, y);
    if (effect.empty())
        effect.init(kEffect, plim::CellSet::of(hudCellID()), vorn::EffectFlags(), driver, &origin);
    effect.setEffectOrigin(origin);
}

void Reticule::stop() {
    if (!effect.empty())
        effect.stop(true);
    effect.uninit();
}

// `limit` must not be negative, as std::clamp needs ordered bounds. From 310, a step of 20.5 with
// limit 320 stops at 320.
float moveClamped(float value, float delta, float limit) {
    return std::clamp(value + delta, -limit, limit);
}

std::array<kesh::Button, 4> fireButtons() {
    return {BUTTON_ATTACK, BUTTON_SWITCH_PLAYERS, BUTTON_JUMP, BUTTON_ACTION};
}

void firePeppermint(const AimedShot& shot) {
    ProjectileData* kind = ProjectileData::find(kPeppermint);
    if (!kind)
        return;
    vorn::Sim& sim = *vorn::g_sim;
    kesh::Vec3f direction = shot.ray;
    vorn::SimCollisionResult hit;
    // The aimed segment may start elsewhere than the shot, so the flight is turned towards the
    // point that was hit. With the origin at (0, 0, 0) and a hit at (0, 10, 1), the shot flies
    // along (0, 10, 1) rather than parallel to the ray.
    if (sim.thingTree &&
        sim.thingTree->collideSegment(shot.asker, shot.start, shot.start + shot.ray, plim::collision::kSolid, &hit))
        direction = hit.point - shot.origin;
    // A zero vector cannot be normalized; `ray` itself must therefore not be zero.
    if (direction.lengthSquared() == 0.0f)
        direction = shot.ray;
    // Drops the distance to the hit, so near and far shots leave at the same speed.
    direction = direction.normalized();
    Projectile* projectile = Projectile::make(shot.origin, shot.cell, direction * kShotSpeed, {}, shot.owner);
    projectile->initWithEffectHandle(nullptr, kind, kProjectileEffectFlags, shot.lifetime);
}

}  // namespace game
