// A recording of the mix.
#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace platform::audio {

/// The file is brought up to date every second, so a program that stops abruptly loses little of it. If it cannot be
/// written there is one line on standard error.
class WavFile {
public:
    explicit WavFile(std::string path);
    ~WavFile() { writeHeader(); }

    void write(const Frame& frame);

private:
    void writeHeader();

    std::string path;
    std::ofstream file;
    std::uint32_t frameCount = 0;
    bool failed = false;
};

}  // namespace platform::audio
