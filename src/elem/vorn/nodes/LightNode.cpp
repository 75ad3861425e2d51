/*
 * Makes a gorel light for a graph node and keeps it in step with the node's attributes and parent.
 * Type and critter flags are set once in init; placement, intensity and colour follow in updates.
 */
#include "elem/vorn/nodes/LightNode.h"

#include "elem/gorel/Light.h"
#include "elem/records/SceneNodeData.h"
#include "elem/vorn/graph/NodeRegistry.h"

#include <optional>

namespace vorn {
namespace {

using gorel::Light;
using plim::LightNodeData;

const BuiltInNodeType<LightNode> s_type("light");

std::optional<Light::Type> lightTypeOf(const LightNodeData& data) {
    switch (data.lightType) {
    case LightNodeData::Type::Ambient: return Light::Type::Ambient;
    case LightNodeData::Type::Directional: return Light::Type::Directional;
    case LightNodeData::Type::Point: return Light::Type::Point;
    }
    // Any other type in the record gives no value, and init then leaves the type and both critter
    // flags as `newLight` made them.
    return std::nullopt;
}

}  // namespace

LightNode::~LightNode() {
    // Null when the base init failed before a light was made.
    if (light)
        gorel::deleteLight(light);
}

bool LightNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    const auto& data = getRecord<LightNodeData>();
    light = gorel::newLight(data.index, params->driver != nullptr, false);
    if (const std::optional<Light::Type> type = lightTypeOf(data)) {
        light->type = *type;
        light->flags.set(Light::Flag::OnlyForCritters, data.onlyForCritters != 0);
        light->flags.set(Light::Flag::NotForCritters, data.notForCritters != 0);
    }
    return true;
}

void LightNode::updateNode(unsigned mask) {
    if (mask & kParentMoved) {
        light->setOrient(kesh::Quat4f::fromMatrixUScale(getParentWorldTransform()));
        light->setPos(getParentWorldTransform().translation());
    }
    if (mask & attrBit(Intensity))
        light->setIntensity(attr(Intensity));
    // Colour is written on each update whatever the mask says, unlike placement and intensity.
    light->setColor({attr(ColorR), attr(ColorG), attr(ColorB)});
}

}  // namespace vorn
