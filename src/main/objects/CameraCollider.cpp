/*
 * Makes platforms whose ground flags are rewritten to block the camera or nothing, and keeps a
 * list of their collision sections for a debug drawing task. Each collider adds its section to the
 * one shared renderer when it is built and takes it out when it is destroyed, since the list holds
 * raw pointers. The renderer gets its scheduler in `camGeoRenderer`, so access goes through that
 * function.
 */
#include "main/objects/CameraCollider.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <array>
#include <memory>

namespace game {
namespace {

constexpr int kRendererPriority = 0;
const kesh::Color4f kGeometryColor{1.0f, 0.0f, 0.0f, 0.25f};

kesh::DebugOption s_cameraCollisionEnabled("enable camera collision geometry", 1, 0, 2);
kesh::DebugOption s_cameraRenderCollisionGeometry("show camera collision geometry", 0, 0, 2);

/// Made on first use; it lives until the program ends.
std::unique_ptr<CameraGeometryRenderer> s_cameraGeoRenderer;

const struct RegisterCameraCollider {
    RegisterCameraCollider() { vorn::registerPlatformFactory("camera", CameraCollider::newCameraCollider); }
} s_register;

/// The unit normal of the face wound from `a` through `b` to `c`; zero for a degenerate one.
kesh::Vec3f faceNormal(const kesh::Vec3f& a, const kesh::Vec3f& b, const kesh::Vec3f& c) {
    const kesh::Vec3f normal = kesh::cross(b - a, c - a);
    const float length = normal.length();
    // Two equal corners, or three in a line, give a length of 0, which must not be divided by.
    return length > 0.0f ? normal / length : normal;
}

void queueSection(const plim::CollisionSectionResource& section) {
    for (const plim::CollisionMesh& mesh : std::span(section.meshes.get(), section.meshCount)) {
        const auto* vertices = mesh.vertices.get();
        // A negative count would turn into a huge span size, hence the clamp to 0.
        for (const plim::CollisionFace& face : std::span(mesh.faces.get(), std::max<int>(mesh.faceCount, 0))) {
            const kesh::Triangle corners = face.triangle(vertices);
            const kesh::Vec3f normal = faceNormal(corners[0], corners[1], corners[2]);
            const std::array<kesh::Vec3f, 3> normals{normal, normal, normal};
            gorel::queueDebugTriangles(corners.data(), 3, normals.data(), 3, 1, kGeometryColor);
        }
    }
}

}  // namespace

CameraGeometryRenderer& camGeoRenderer() {
    if (!s_cameraGeoRenderer)
        s_cameraGeoRenderer = std::make_unique<CameraGeometryRenderer>();
    CameraGeometryRenderer& renderer = *s_cameraGeoRenderer;
    // Tried on every call, because the first may come before there is a world; the scheduled test
    // keeps a waiting task from being booked again.
    if (!renderer.isScheduled() && vorn::g_sim && vorn::g_sim->gameScheduler) {
        renderer.setScheduler(vorn::g_sim->gameScheduler);
        renderer.setPriority(kRendererPriority);
        renderer.scheduleSoon();
    }
    return renderer;
}

void CameraGeometryRenderer::updateTask() {
    if (s_cameraRenderCollisionGeometry) {
        for (const plim::CollisionSectionResource* section : sections)
            queueSection(*section);
    }
    // Books itself again even while drawing is off, so that switching the option on takes effect
    // at the next run.
    scheduleIn(1);
}

void CameraGeometryRenderer::add(const plim::CollisionSectionResource* section) {
    if (section)
        sections.push_back(section);
}

void CameraGeometryRenderer::remove(const plim::CollisionSectionResource* section) {
    // Takes out one occurrence, to match one `add` when a section is listed twice. A null is never
    // found, as `add` stores none.
    const auto found = std::find(sections.begin(), sections.end(), section);
    if (found != sections.end())
        sections.erase(found);
}

CameraCollider::CameraCollider(const vorn::PlatformInit& init) : WendlePlatform(init) {
    camGeoRenderer().add(getCollision());
}

CameraCollider::~CameraCollider() {
    camGeoRenderer().remove(getCollision());
}

void CameraCollider::setGroundType(const plim::GroundType& type) {
    using namespace plim::collision;
    // The change is made on a copy, as the caller's type is const. The option is read here, so
    // switching it later shows only at the next call. While it is on, `kSolid` stays as it came.
    plim::GroundType ours = type;
    if (s_cameraCollisionEnabled)
        ours.flags |= kBlocksCamera;
    else
        ours.flags &= ~(kSolid | kBlocksCamera);
    WendlePlatform::setGroundType(ours);
}

vorn::Platform* CameraCollider::newCameraCollider(const vorn::PlatformInit& init) {
    return newPlatform<CameraCollider>(init);
}

}  // namespace game
