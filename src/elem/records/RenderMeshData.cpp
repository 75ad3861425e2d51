#include "elem/records/RenderMeshData.h"

#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {

bool RenderMeshData::liesIn(const FileExtent& file) const {
    return file.holds(this) && file.holdsList(cells, std::max(cellCount.get(), 0)) && file.holdsList(lods, lodCount) &&
           std::ranges::all_of(lods.span(lodCount),
                               [&file](const RenderMeshLod& lod) { return holdsOptionalRecord(file, lod.mesh); });
}

}  // namespace plim
