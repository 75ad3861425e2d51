// The records of the node kinds that put platforms, lights and sounds into the world, and that animate materials.
#pragma once

#include "elem/kesh/util/Flags.h"
#include "elem/records/NodeData.h"

namespace plim {

struct CollisionSectionResource;
struct GameShaderResource;
struct RenderMeshData;
struct SoundDataResource;

struct PlatformNodeData : DagNodeData {
    Be<std::int32_t> meshCount;
    RelPtr<RenderMeshData> meshes;
    RelPtr<CollisionSectionResource> collision;  ///< may be none
    RelPtr<char> collidesWith;                   ///< feature words
    RelPtr<char> touchedBy;                      ///< feature words
    RelPtr<char> groundType;                     ///< its first word also selects the platform's class
};
static_assert(sizeof(PlatformNodeData) == 56);

struct ShaderNodeData : NodeData {
    static constexpr int kSlotCount = 4;

    RelPtr<GameShaderResource> shader;
    Be<std::int32_t> textureTransforms[kSlotCount];  ///< for each texture a transform node, or `kNoNode`
};
static_assert(sizeof(ShaderNodeData) == 48);

struct LightNodeData : LocatorNodeData {
    enum class Type : std::uint8_t { Ambient = 0, Directional = 1, Point = 2 };

    Type lightType;
    std::uint8_t unused;
    std::uint8_t onlyForCritters;
    std::uint8_t notForCritters;
    Be<std::uint16_t> index;  ///< by which cells list it
    std::uint8_t padding[2];
};
static_assert(sizeof(LightNodeData) == 48);

struct SoundNodeData : LocatorNodeData {
    enum class Flag : std::uint16_t {
        Looping = 1,
        OneShot = 2,  ///< once started it plays out, whatever becomes of the node's attributes
        Positioned = 4,
        ByName = 8,
    };

    RelPtr<void> sound;  ///< the name of a sound with `Flag::ByName`; else the sound, or none
    Be<kesh::Flags<Flag>> flags;
    Be<std::uint16_t> soundFlags;  ///< those of `vorn::Sound::make`
    Be<float> fadeInTime;
    Be<float> fadeOutTime;
    Be<float> startDelay;
};
static_assert(sizeof(SoundNodeData) == 60);

}  // namespace plim
