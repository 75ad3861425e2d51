/*
 * Checks that a static mesh and its levels of detail stay inside the loaded file. Only the
 * one-level record is registered by type code, and the check of a whole mesh reaches it through
 * holdsOptionalRecord.
 */
#include "elem/records/RenderMeshData.h"

#include "elem/records/GameShaderResource.h"
#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {
namespace {

bool checkMesh(const FileExtent& file, const void* record, std::uint32_t) {
    return static_cast<const RenderMeshResource*>(record)->liesIn(file);
}

const RecordCheckRegistration s_check(RenderMeshResource::kTypeCode, checkMesh);

}  // namespace

bool RenderMeshResource::liesIn(const FileExtent& file) const {
    return file.holds(this) && holdsOptionalRecord(file, material) && geometry.liesIn(file);
}

bool RenderMeshData::liesIn(const FileExtent& file) const {
    // A negative cell count passes as an empty list, but a negative lodCount fails in holdsList,
    // before span uses it.
    return file.holds(this) && file.holdsList(cells, std::max(cellCount.get(), 0)) && file.holdsList(lods, lodCount) &&
           std::ranges::all_of(lods.span(lodCount),
                               [&file](const RenderMeshLod& lod) { return holdsOptionalRecord(file, lod.mesh); });
}

}  // namespace plim
