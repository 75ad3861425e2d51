/*
 * Moves bytes between callers and a card file through a buffer of one block, feeding them to a
 * running digest on the way. The writer sends out the buffer whenever it is full, and the reader
 * refills it when it is used up. The first error sticks: later card accesses are skipped while the
 * offsets go on counting.
 */
#include "elem/vorn/gamecube/CardStream.h"

#include "elem/vorn/gamecube/CardOperation.h"

#include <algorithm>

namespace vorn::mc {

kesh::MD5Digest CardStream::getDigest() {
    kesh::MD5Digest digest;
    context.finish(digest);
    resetDigest();
    return digest;
}

void MCWriter::write(const void* data, int size) {
    context.update(data, size);
    for (int done = 0; done < size;) {
        const int count = std::min(size - done, kBufferSize - used);
        std::copy_n(static_cast<const std::uint8_t*>(data) + done, count, &buffer[used]);
        done += count;
        advance(count);
    }
}

void MCWriter::pad(int offset) {
    // Only the fill level moves, since the unused part of the buffer is already zero. An offset
    // already passed adds nothing.
    while (getOffset() < offset)
        advance(std::min(offset - getOffset(), kBufferSize - used));
}

void MCWriter::advance(int count) {
    used += count;
    if (used == kBufferSize)
        flush();
}

void MCWriter::flush() {
    if (used == 0)
        return;
    if (result == Result::Success)
        result = toResult(CARDWrite(file, buffer, bufferOffset), {platform::CardAnswer::IoError});
    // pad() and a last, partly filled block rely on the rest being zero.
    buffer.fill(0);
    bufferOffset += kBufferSize;
    used = 0;
}

void MCReader::read(void* destination, int size) {
    for (int done = 0; done < size;) {
        if (position == kBufferSize)
            fill();
        const int count = std::min(size - done, kBufferSize - position);
        context.update(&buffer[position], count);
        if (destination)
            std::copy_n(&buffer[position], count, static_cast<std::uint8_t*>(destination) + done);
        position += count;
        done += count;
    }
}

void MCReader::reset(int offset) {
    // Marks the buffer as used up, so the next read fills it from exactly this offset; the digest
    // carries on.
    nextOffset = offset;
    position = kBufferSize;
}

void MCReader::fill() {
    if (result == Result::Success) {
        // The last piece may be shorter than a block. Past the end one byte is still asked for, so
        // that the card reports the error.
        const auto filled = std::span(buffer).first(std::clamp(length - nextOffset, 1, kBufferSize));
        result = toResult(CARDRead(file, filled, nextOffset), {platform::CardAnswer::BeyondFile});
    }
    nextOffset += kBufferSize;
    position = 0;
}

}  // namespace vorn::mc
