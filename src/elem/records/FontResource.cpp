/*
 * Decides whether a font's texture, ranges and glyph lists lie inside its file.
 */
#include "elem/records/FontResource.h"

#include "elem/records/RecordCheck.h"
#include "elem/records/SurfaceResource.h"

#include <algorithm>

namespace plim {
namespace {

const LayoutCheckRegistration<FontResource> kCheck;

}  // namespace

bool FontResource::liesIn(const FileExtent& file) const {
    return holdsOptionalRecord(file, texture) && file.holdsList(ranges, rangeCount) &&
           std::ranges::all_of(ranges.span(rangeCount), [&file](const Range& range) {
               // The 64-bit sum cannot wrap for a huge count; firstChar 0xFFF0 with count 16 just
               // fits.
               return range.firstChar + std::int64_t{range.count} <= 0x10000 && file.holdsList(range.glyphs, range.count);
           });
}

}  // namespace plim
