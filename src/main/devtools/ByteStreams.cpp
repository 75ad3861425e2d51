/*
 * Moves bytes between the caller and a memory buffer or gzip file, cutting `len` when the transfer
 * falls short. A short transfer is not undone: the bytes that went through count, and the position
 * has moved past them.
 */
#include "main/devtools/ByteStreams.h"

#include <algorithm>
#include <cstring>

namespace game {

MemStream::MemStream(unsigned char* buffer, unsigned size)
    : readBuffer(buffer), readSize(size), writeBuffer(buffer), writeSize(size) {}

bool MemStream::read(void* dst, unsigned& len) {
    // `readPos` never passes `readSize`, so the difference cannot wrap. With 2 bytes left, a read
    // of 4 copies 2 and answers false. Bytes not yet written are read as the buffer holds them.
    const unsigned n = std::min(len, readSize - readPos);
    std::memcpy(dst, readBuffer + readPos, n);
    readPos += n;
    if (n == len)
        return true;
    len = n;
    return false;
}

bool MemStream::write(const void* src, unsigned& len) {
    const unsigned n = std::min(len, writeSize - writePos);
    std::memcpy(writeBuffer + writePos, src, n);
    writePos += n;
    if (n == len)
        return true;
    len = n;
    return false;
}

GzipStream::GzipStream(const std::string& path, const char* mode) : file(gzopen(path.c_str(), mode)) {}

GzipStream::~GzipStream() {
    if (file)
        gzclose(file);
}

GzipReadStream::GzipReadStream(const std::string& path) : GzipStream(path, "rb") {}

bool GzipReadStream::read(void* dst, unsigned& len) {
    if (!file) {
        len = 0;
        return false;
    }
    const int got = gzread(file, dst, len);
    // Tested before the cast, which would turn zlib's -1 into a huge count.
    if (got < 0) {
        len = 0;
        return false;
    }
    if (static_cast<unsigned>(got) == len)
        return true;
    len = static_cast<unsigned>(got);
    return false;
}

// Stock zlib refuses an update mode on a gzip file, so the file is opened for writing only.
GzipWriteStream::GzipWriteStream(const std::string& path) : GzipStream(path, "wb") {}

bool GzipWriteStream::write(const void* src, unsigned& len) {
    if (!file) {
        len = 0;
        return false;
    }
    // Counts uncompressed bytes accepted by zlib, which may still be holding them in its own
    // buffer.
    const unsigned put = static_cast<unsigned>(std::max(gzwrite(file, src, len), 0));
    if (put == len)
        return true;
    len = put;
    return false;
}

}  // namespace game
