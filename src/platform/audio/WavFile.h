// A recording of the mix.
#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace platform::audio {

/// The file is brought up to date every second, so a program that stops abruptly loses little of it. If it cannot be
/// written there is one line on standard error.
class WavFile {
public:
    /// With `goOn`, a recording of this kind that the file holds already is carried on after its last frame; anything
    /// else in it is replaced.
    WavFile(std::string path, bool goOn);
    ~WavFile() { writeHeader(); }

    void write(const Frame& frame);

private:
    /// The frames of the recording in the file, which is then left at their end; nullopt when it holds none.
    std::optional<std::uint32_t> recordedFrames();
    void writeHeader();

    std::string path;
    std::fstream file;
    std::uint32_t frameCount = 0;
    bool failed = false;
};

}  // namespace platform::audio
