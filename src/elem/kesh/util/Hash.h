// Hashes of bytes, strings and pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kesh {

/// Bob Jenkins' lookup2. The value does not depend on the processor's byte order.
std::uint32_t uhash(const void* key, std::size_t length, std::uint32_t seed);

/// The first call fills a table from the default random stream, so the values hold for one run only.
std::uint32_t ptrhash(const void* pointer);

/// With StringEqual, keys a hash table by the text of its strings. Any kind of string can be looked up.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return uhash(text.data(), text.size(), 0); }
};

struct StringEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

}  // namespace kesh
