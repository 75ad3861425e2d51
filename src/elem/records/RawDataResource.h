// Bytes whose meaning is their reader's business, such as a MIDI song.
#pragma once

#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>
#include <span>

namespace plim {

class FileExtent;

struct RawDataResource {
    static constexpr TypeCode kTypeCode = typeCode("raw ");

    Be<std::uint32_t> size;
    RelPtr<std::uint8_t> data;  ///< none when there is no data

    std::span<const std::uint8_t> bytes() const { return data.span(size); }

    /// Whether the bytes lie inside `file`; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(RawDataResource) == 8);

}  // namespace plim
