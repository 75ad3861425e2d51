// Record "font": glyphs over one texture. Lengths are in font units, which are pixels at scale 1.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

struct SurfaceResource;

struct FontResource {
    static constexpr TypeCode kTypeCode = typeCode("font");

    struct Glyph {
        Be<float> uStart, vStart;  ///< the image's bottom left corner in the texture
        Be<float> uEnd, vEnd;
        Be<std::int16_t> xOffset, yOffset;  ///< from the pen to that corner, y upwards
        Be<std::int16_t> width, height;
        Be<std::int16_t> advance;
        std::uint8_t padding[6];
    };

    /// Consecutive characters that all have a glyph.
    struct Range {
        Be<std::uint16_t> firstChar;
        std::uint8_t padding[2];
        Be<std::int32_t> count;
        RelPtr<Glyph> glyphs;
    };

    RelPtr<SurfaceResource> texture;  ///< may be none
    Be<std::int32_t> height;          ///< of a line
    Be<std::int32_t> ascent;          ///< from the top of a line to its baseline
    std::uint8_t padding[8];
    Be<std::int32_t> lineGap;
    Be<std::int32_t> rangeCount;
    RelPtr<Range> ranges;  ///< by ascending `firstChar`

    /// Whether the texture and every range of glyphs lie inside `file`; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(FontResource::Glyph) == 32);
static_assert(sizeof(FontResource::Range) == 12);
static_assert(sizeof(FontResource) == 32);

}  // namespace plim
