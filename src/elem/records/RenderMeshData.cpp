#include "elem/records/RenderMeshData.h"

#include "elem/records/GameShaderResource.h"
#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {
namespace {

bool checkMesh(const FileExtent& file, const void* record, std::uint32_t) {
    return static_cast<const RenderMeshResource*>(record)->isWithin(file);
}

const RecordCheckRegistration s_check(RenderMeshResource::kTypeCode, checkMesh);

}  // namespace

bool RenderMeshResource::isWithin(const FileExtent& file) const {
    return file.holds(this) && (!material || material->isWithin(file)) && geometry.isWithin(file);
}

bool RenderMeshData::isWithin(const FileExtent& file) const {
    return file.holds(this) && file.holdsList(cells, cellCount) && file.holdsList(lods, lodCount) &&
           std::ranges::all_of(lods.span(lodCount),
                               [&](const RenderMeshLod& lod) { return !lod.mesh || lod.mesh->isWithin(file); });
}

}  // namespace plim
