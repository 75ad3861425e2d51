// MD5 digests (RFC 1321). They serve to detect damaged save data, not to keep anything secret.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace kesh {

struct MD5Digest {
    std::array<std::uint8_t, 16> bytes{};

    auto operator<=>(const MD5Digest&) const = default;
};

/// A digest in the making, fed in pieces of any size.
class MD5Context {
public:
    void init();
    void update(const void* data, std::size_t size);
    /// Leaves the context cleared: it needs `init` before it is used again.
    void finish(MD5Digest& digest);

private:
    static constexpr std::size_t kBlockSize = 64;

    void transform();

    std::array<std::uint32_t, 4> state{};
    std::uint64_t length = 0;
    std::array<std::uint8_t, kBlockSize> block{};
};

void calcMD5(const void* data, std::size_t size, MD5Digest& digest);

}  // namespace kesh
