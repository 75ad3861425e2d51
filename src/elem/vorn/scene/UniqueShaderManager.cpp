/*
 * Keeps one reference-counted material for each distinct look, in a multimap sorted by resource;
 * looks that share a resource are told apart by comparing whole keys. Callers hold plain pointers
 * into the map, which stay valid while other entries come and go, because multimap nodes do not
 * move. Each acquire must be paired with one release.
 */
#include "elem/vorn/scene/UniqueShaderManager.h"

#include "elem/kesh/util/NeverDestroyed.h"

#include <limits>
#include <tuple>

namespace vorn {

UniqueShaderManager& UniqueShaderManager::instance() {
    static kesh::NeverDestroyed<UniqueShaderManager> s_uniqueShaderManager;
    return *s_uniqueShaderManager;
}

UniqueRenderMeshInfo* UniqueShaderManager::acquire(const UniqueRenderMeshInfo::Key& key) {
    UniqueRenderMeshInfo* const unique = getUniqueShader(key);
    if (!unique)
        return createUniqueShader(key);
    ++unique->refCount;
    return unique;
}

void UniqueShaderManager::release(UniqueRenderMeshInfo* unique) {
    if (!unique || --unique->refCount > 0)
        return;
    // Finds the entry by address among those of its resource. The loop has no end check, so
    // `unique` must be in this map.
    auto entry = byMaterial.lower_bound(unique->key.material);
    while (&entry->second != unique)
        ++entry;
    byMaterial.erase(entry);
}

void UniqueShaderManager::invalidateShaders(const plim::GameShaderResource* resource) {
    for (auto [entry, end] = byMaterial.equal_range(resource); entry != end; ++entry)
        entry->second.gameShader.invalidate();
}

UniqueRenderMeshInfo* UniqueShaderManager::getUniqueShader(const UniqueRenderMeshInfo::Key& key) {
    for (auto [entry, end] = byMaterial.equal_range(key.material); entry != end; ++entry) {
        if (entry->second.key == key)
            return &entry->second;
    }
    return nullptr;
}

UniqueRenderMeshInfo* UniqueShaderManager::createUniqueShader(const UniqueRenderMeshInfo::Key& key) {
    // Runs from 1 to the largest int and then back to 1, so it neither overflows nor yields 0.
    lastHandle = lastHandle % std::numeric_limits<int>::max() + 1;
    const auto entry =
        byMaterial.emplace(std::piecewise_construct, std::tuple(key.material), std::tie(key, lastHandle));
    return &entry->second;
}

}  // namespace vorn
