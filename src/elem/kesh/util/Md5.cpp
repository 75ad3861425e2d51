/*
 * Computes MD5 digests in steps: init sets the starting state, update gathers bytes into a 64-byte
 * block, transform works each full block into the state, and finish pads the message and copies
 * the state out. The length alone tells how full the block is, as its remainder by 64. calcMD5
 * runs the whole sequence for data held in one piece.
 */
#include "elem/kesh/util/Md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kesh {
namespace {

static_assert(std::endian::native == std::endian::little, "MD5's words are taken straight from memory");

/// The first 32 bits of the fraction of |sin(step + 1)|.
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void MD5Context::init() {
    state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    length = 0;
}

void MD5Context::update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const std::size_t used = length % kBlockSize;
        // Takes no more than fills the block: with 60 bytes held and 10 given, 4 complete it and 6
        // begin the next.
        const std::size_t taken = std::min(size, kBlockSize - used);
        std::memcpy(&block[used], bytes, taken);
        bytes += taken;
        size -= taken;
        length += taken;
        if (length % kBlockSize == 0)
            transform();
    }
}

void MD5Context::finish(MD5Digest& digest) {
    constexpr std::uint8_t kPadding[kBlockSize] = {0x80};
    // Taken before the padding, which update also adds to the length.
    const std::uint64_t bitCount = length * 8;
    // Pads to 56 bytes past a multiple of 64, leaving 8 for the bit count. A message of 3 bytes
    // gets 64 - 11 = 53; one of 56 gets a full 64, so the 0x80 marker is never left out.
    update(kPadding, kBlockSize - (length + sizeof bitCount) % kBlockSize);
    // These bytes complete the block, so transform has run before the state is read.
    update(&bitCount, sizeof bitCount);
    digest = std::bit_cast<MD5Digest>(state);
    *this = {};
}

void MD5Context::transform() {
    const auto words = std::bit_cast<std::array<std::uint32_t, 16>>(block);
    auto [a, b, c, d] = state;
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        switch (round) {
        case 0: a += ((b & c) | (~b & d)) + words[step]; break;
        // The later rounds read the same 16 words in other orders: step 16 takes word 1, step 17
        // word 6.
        case 1: a += ((b & d) | (c & ~d)) + words[(5 * step + 1) % 16]; break;
        case 2: a += (b ^ c ^ d) + words[(3 * step + 5) % 16]; break;
        default: a += (c ^ (b | ~d)) + words[7 * step % 16]; break;
        }
        // Needs the old b, so it is worked out before the four words move along.
        const std::uint32_t mixed = b + std::rotl(a + kSines[step], kShifts[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = mixed;
    }
    state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

void calcMD5(const void* data, std::size_t size, MD5Digest& digest) {
    MD5Context context;
    context.init();
    context.update(data, size);
    context.finish(digest);
}

}  // namespace kesh
