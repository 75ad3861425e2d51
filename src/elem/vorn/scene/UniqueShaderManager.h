// Materials shared by the mesh instances that look the same, so that each look is set up once a frame.
#pragma once

#include "elem/vorn/scene/GameShader.h"

#include <map>
#include <memory_resource>

namespace vorn {

/// One shared material, and the look that it stands for.
struct UniqueRenderMeshInfo {
    struct Key {
        const plim::GameShaderResource* material = nullptr;
        Renderable::LightList lights;
        ShadowList shadows;
        float alpha = 1;
        float distanceAlpha = 1;
        float lodAlpha = 1;

        bool operator==(const Key&) const = default;
    };

    UniqueRenderMeshInfo(const Key& key, int handle) : key(key), handle(handle) {}

    const Key key;
    const int handle;  ///< above 0
    int initFrame = -1;
    int lastRenderFrame = -1;
    int refCount = 1;
    GameShader gameShader;
};

class UniqueShaderManager {
public:
    /// The one that all mesh instances use.
    static UniqueShaderManager& instance();

    /// The shared material for `key`, made if need be. Each call needs its `release`.
    UniqueRenderMeshInfo* acquire(const UniqueRenderMeshInfo::Key& key);
    /// The last release deletes it. Null is ignored.
    void release(UniqueRenderMeshInfo* unique);

    /// Has every material made from `resource` rebuilt at its next use.
    void invalidateShaders(const plim::GameShaderResource* resource);

private:
    UniqueRenderMeshInfo* getUniqueShader(const UniqueRenderMeshInfo::Key& key);
    UniqueRenderMeshInfo* createUniqueShader(const UniqueRenderMeshInfo::Key& key);

    // A fading mesh has a new look in every frame, so the records are recycled.
    std::pmr::unsynchronized_pool_resource memory{{.max_blocks_per_chunk = 0, .largest_required_pool_block = 4096}};
    std::pmr::multimap<const plim::GameShaderResource*, UniqueRenderMeshInfo> byMaterial{&memory};
    int lastHandle = 0;
};

}  // namespace vorn
