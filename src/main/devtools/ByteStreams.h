// One-call byte streams over a caller's memory buffer or a gzip-compressed host file.
#pragma once

#include <zlib.h>

#include <string>

namespace game {

class IReadStream {
public:
    /// Reads up to `len` bytes; true when all of them came. Otherwise `len` becomes the number read.
    virtual bool read(void* dst, unsigned& len) = 0;

protected:
    ~IReadStream() = default;
};

class IWriteStream {
public:
    /// Writes up to `len` bytes; true when all of them went. Otherwise `len` becomes the number written.
    virtual bool write(const void* src, unsigned& len) = 0;

protected:
    ~IWriteStream() = default;
};

/// Both sides run over the same buffer, each from its start, so what is written can be read back. The buffer stays the
/// caller's.
class MemStream : public IReadStream, public IWriteStream {
public:
    MemStream(unsigned char* buffer, unsigned size);

    bool read(void* dst, unsigned& len) override;
    bool write(const void* src, unsigned& len) override;

private:
    unsigned char* readBuffer;
    unsigned readPos = 0;
    unsigned readSize;
    unsigned char* writeBuffer;
    unsigned writePos = 0;
    unsigned writeSize;
};

/// A file that could not be opened transfers nothing.
class GzipStream {
public:
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;
    /// Closes the file, which completes it.
    virtual ~GzipStream();

    bool isOpen() const { return file != nullptr; }

protected:
    GzipStream(const std::string& path, const char* mode);

    gzFile file = nullptr;
};

class GzipReadStream : public GzipStream, public IReadStream {
public:
    explicit GzipReadStream(const std::string& path);
    bool read(void* dst, unsigned& len) override;
};

class GzipWriteStream : public GzipStream, public IWriteStream {
public:
    /// Replaces the file.
    explicit GzipWriteStream(const std::string& path);
    bool write(const void* src, unsigned& len) override;
};

}  // namespace game
