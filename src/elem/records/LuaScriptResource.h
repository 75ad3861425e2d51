// A Lua script, as text or compressed.
#pragma once

#include "elem/records/StoredBytes.h"
#include "elem/records/TypeCode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plim {

struct LuaScriptResource : StoredBytes<char> {
    static constexpr TypeCode kTypeCode = typeCode("lua!");

    /// Compressed data is this tag, the script's length (32 bits, little-endian) and a zlib stream.
    static constexpr std::string_view kCompressedTag = "ZLIB";
    static constexpr std::size_t kCompressedHeaderSize = 8;

    std::string_view bytes() const { return {data.get(), size}; }
    bool isCompressed() const { return size >= kCompressedHeaderSize && bytes().starts_with(kCompressedTag); }

    /// The length that compressed data inflates to.
    std::uint32_t inflatedSize() const {
        std::uint32_t length = 0;
        for (std::size_t i = kCompressedHeaderSize; i-- > kCompressedTag.size();)
            length = length << 8 | static_cast<std::uint8_t>(bytes()[i]);
        return length;
    }

    /// The zlib stream of compressed data.
    std::string_view deflatedBytes() const { return bytes().substr(kCompressedHeaderSize); }};
static_assert(sizeof(LuaScriptResource) == 8);

}  // namespace plim
