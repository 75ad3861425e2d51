// Geometry that only the camera bumps into, and the debug view that shows it.
#pragma once

#include "elem/kesh/task/Task.h"
#include "main/objects/WendlePlatform.h"

#include <vector>

namespace game {

/// Blocks the camera while "enable camera collision geometry" is on, and nothing at all while it is off.
class CameraCollider : public WendlePlatform {
public:
    explicit CameraCollider(const vorn::PlatformInit& init);
    ~CameraCollider() override;

    void setGroundType(const plim::GroundType& type) override;

    static vorn::Platform* newCameraCollider(const vorn::PlatformInit& init);
};

/// Draws every camera collider in translucent red while "show camera collision geometry" is on.
class CameraGeometryRenderer : public kesh::Task {
public:
    void updateTask() override;

    void add(const plim::CollisionSectionResource* section);
    void remove(const plim::CollisionSectionResource* section);
    const std::vector<const plim::CollisionSectionResource*>& getSections() const { return sections; }

private:
    std::vector<const plim::CollisionSectionResource*> sections;
};

/// The one renderer, made on first use; it runs on the world's game scheduler while camera colliders exist.
CameraGeometryRenderer& camGeoRenderer();

}  // namespace game
