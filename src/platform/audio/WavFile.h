// A recording of the mix.
#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform::audio {

/// The file is brought up to date every second, so a program that stops abruptly loses little of it. If it cannot be
/// written there is one line on standard error. A pipe or a device that takes its bytes in order gets a header that
/// counts the longest recording, then the frames.
class WavFile {
public:
    /// With `goOn`, a recording of this kind that the file holds already is carried on after its last frame; anything
    /// else in it is replaced. A pipe goes on with the frames alone.
    WavFile(std::string path, bool goOn);
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    void write(const Frame& frame);

private:
    /// The frames of the recording in the file, which is then left at their end; nullopt when it holds none.
    std::optional<std::uint32_t> recordedFrames();
    void writeHeader();
    void warnOnce(const char* reason);

    std::string path;
    std::FILE* file = nullptr;
    bool seekable = false;
    bool headerSent = false;  ///< where it cannot be written again
    std::uint32_t frameCount = 0;
    bool failed = false;
};

}  // namespace platform::audio
