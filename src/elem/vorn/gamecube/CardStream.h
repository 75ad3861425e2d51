// Buffered, digesting access to an open card file. After an error a stream leaves the card alone and runs on, so its
// user asks for the result once, at the end.
#pragma once

#include "elem/kesh/util/Md5.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "platform/Card.h"

#include <array>
#include <cstdint>

namespace vorn::mc {

class CardStream {
public:
    Result getResult() const { return result; }

    void resetDigest() { context.init(); }
    /// The digest of what has passed so far; a new one begins.
    kesh::MD5Digest getDigest();

protected:
    static constexpr int kBufferSize = platform::kCardBlockSize;

    explicit CardStream(platform::CardFile& file) : file(file) { resetDigest(); }

    platform::CardFile& file;
    std::array<std::uint8_t, kBufferSize> buffer{};
    kesh::MD5Context context;
    Result result = Result::Success;
};

/// Writes whole blocks from the start of the file.
class MCWriter : public CardStream {
public:
    explicit MCWriter(platform::CardFile& file) : CardStream(file) {}

    void write(const void* data, int size);
    /// Fills with zeros, which the digest leaves out, up to a file offset.
    void pad(int offset);
    /// Writes out the block that has been begun, if there is one.
    void flush();
    int getOffset() const { return bufferOffset + used; }

private:
    void advance(int count);

    int bufferOffset = 0;
    int used = 0;
};

class MCReader : public CardStream {
public:
    MCReader(platform::CardFile& file, int length) : CardStream(file), length(length) {}

    /// With a null destination the bytes only go into the digest.
    void read(void* destination, int size);
    /// Goes on from a file offset.
    void reset(int offset);

private:
    void fill();

    int length;
    int nextOffset = 0;
    int position = kBufferSize;
};

}  // namespace vorn::mc
