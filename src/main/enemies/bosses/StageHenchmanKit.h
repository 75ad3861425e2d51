// What the stage henchmen's files share: the hold point's name and a few readings of a henchman and the stage.
#pragma once

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <string>

namespace game::stage {

inline constexpr char kHoldPoint[] = "certificate";
inline constexpr char kGruskWedding[] = "grusk_wed";

inline Critter* critterOf(const AIMission& mission) {
    return mission.getDispatch() ? mission.getDispatch()->getCritter() : nullptr;
}

inline float headingOf(const Critter& critter) {
    return vorn::coords::heading(critter.getOrient());
}

/// The active camera's position, or the critter's own without a camera.
inline kesh::Vec3f cameraPosition(const Critter& critter) {
    const vorn::Camera* camera = vorn::activeCamera();
    return camera ? camera->getPos() : critter.getPosition();
}

inline const vorn::LocatorNode* findLocator(const std::string& name) {
    vorn::Node* node = vorn::g_sim ? vorn::g_sim->getShapeNodeByName(name.c_str()) : nullptr;
    return node ? node->isLocatorNode() : nullptr;
}

inline bool isGruskWedding(const Species& species) {
    return species.name == kGruskWedding;
}

}  // namespace game::stage
