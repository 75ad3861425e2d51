// The records of the node kinds that draw particles, ribbon trails, lightning and projected textures.
#pragma once

#include "elem/records/NodeData.h"
#include "elem/records/ProjectorBlend.h"

namespace plim {

struct GameShaderResource;
struct SurfaceResource;

struct PSystemNodeData : LocatorNodeData {
    Be<std::int32_t> particleLimit;
    Be<std::int32_t> renderer;  ///< node index, or `kNoNode`
    Be<float> maxDrawDistance;
    Be<std::int32_t> componentCount;
    RelPtr<Be<std::int32_t>> components;  ///< node indices of component nodes

    std::span<const Be<std::int32_t>> componentList() const {
        return components.span(componentCount > 0 ? componentCount.get() : 0);
    }
};
static_assert(sizeof(PSystemNodeData) == 60);

struct PBurstEmitterNodeData : LocatorNodeData {
    Be<std::int32_t> targetCount;
    RelPtr<Be<std::int32_t>> targets;  ///< node indices of component nodes

    std::span<const Be<std::int32_t>> targetList() const {
        return targets.span(targetCount > 0 ? targetCount.get() : 0);
    }
};
static_assert(sizeof(PBurstEmitterNodeData) == 48);

struct PRendererNodeData : NodeData {
    RelPtr<SurfaceResource> firstTexture;  ///< may be none
    RelPtr<SurfaceResource> secondTexture;
};
static_assert(sizeof(PRendererNodeData) == 36);

/// Kind "polyTrail"; "lightning" continues it.
struct PolyTrailNodeData : DagNodeData {
    RelPtr<GameShaderResource> shader;  ///< may be none
    NodeCellList cells;
};
static_assert(sizeof(PolyTrailNodeData) == 44);

struct LightningNodeData : PolyTrailNodeData {
    Be<std::int32_t> targetCount;
    RelPtr<Be<std::int32_t>> targets;  ///< node indices of lightning locators

    std::span<const Be<std::int32_t>> targetList() const {
        return targets.span(targetCount > 0 ? targetCount.get() : 0);
    }
};
static_assert(sizeof(LightningNodeData) == 52);

struct ProjectorNodeData : DagNodeData {
    RelPtr<SurfaceResource> texture;  ///< may be none
    Be<ProjectorBlend> blend;
    NodeCellList cells;
};
static_assert(sizeof(ProjectorNodeData) == 48);

}  // namespace plim
