// The records of the node kinds through which a level starts effects, moves the player and marks progress.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/NodeData.h"

namespace plim {

struct NodeFade {
    Be<float> seconds;
    Be<kesh::Color4f> color;
};
static_assert(sizeof(NodeFade) == 20);

struct EffectNodeData : LocatorNodeData {
    RelPtr<char> effectName;
};
static_assert(sizeof(EffectNodeData) == 44);

struct PlayerLocationNodeData : LocatorNodeData {
    NodeFade fadeOut;  ///< before the teleport
    NodeFade fadeIn;   ///< after it
};
static_assert(sizeof(PlayerLocationNodeData) == 80);

/// A name that is not given is empty.
struct LevelSwitchNodeData : NodeData {
    RelPtr<char> cutScene;
    RelPtr<char> level;
    RelPtr<char> location;
    NodeFade fadeOut;
};
static_assert(sizeof(LevelSwitchNodeData) == 60);

struct GameSaveControlNodeData : LocatorNodeData {
    RelPtr<char> savePointName;
};
static_assert(sizeof(GameSaveControlNodeData) == 44);

struct HelpNodeData : NodeData {
    RelPtr<char> helpName;
};
static_assert(sizeof(HelpNodeData) == 32);

/// A spawner, item drop, set of AI markers or path, as `subject` says. The points are in the node's local space.
struct CritterGeneratorNodeData : LocatorNodeData {
    RelPtr<char> subject;
    RelPtr<char> script;  ///< the missions of the characters it makes; may be empty
    Be<std::int32_t> pointCount;
    RelPtr<Be<kesh::Vec3f>> points;
};
static_assert(sizeof(CritterGeneratorNodeData) == 56);

}  // namespace plim
