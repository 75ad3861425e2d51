// Bytes whose meaning is their reader's business, such as a MIDI song.
#pragma once

#include "elem/records/StoredBytes.h"
#include "elem/records/TypeCode.h"

#include <cstdint>
#include <span>

namespace plim {

struct RawDataResource : StoredBytes<std::uint8_t> {
    static constexpr TypeCode kTypeCode = typeCode("raw ");

    std::span<const std::uint8_t> bytes() const { return data.span(size); }
};
static_assert(sizeof(RawDataResource) == 8);

}  // namespace plim
