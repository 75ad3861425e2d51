#include "platform/audio/WavFile.h"

#include "platform/Os.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform::audio {
namespace {

/// Little-endian, like the host.
struct WavHeader {
    using Tag = std::array<char, 4>;
    static constexpr std::uint16_t kPcm = 1;

    Tag riffTag{'R', 'I', 'F', 'F'};
    std::uint32_t bytesThatFollow = 0;
    Tag waveTag{'W', 'A', 'V', 'E'};
    Tag formatTag{'f', 'm', 't', ' '};
    std::uint32_t formatBytes = 16;
    std::uint16_t encoding = kPcm;
    std::uint16_t channelCount = 2;
    std::uint32_t sampleRate = kSampleRate;
    std::uint32_t bytesPerSecond = kSampleRate * sizeof(StereoSample);
    std::uint16_t bytesPerSample = sizeof(StereoSample);
    std::uint16_t bitsPerChannel = 16;
    Tag dataTag{'d', 'a', 't', 'a'};
    std::uint32_t dataBytes = 0;
};
static_assert(sizeof(WavHeader) == 44);

/// About nine hours.
constexpr std::uint32_t kMaxFrames = (UINT32_MAX - sizeof(WavHeader)) / sizeof(Frame);

}  // namespace

WavFile::WavFile(std::string path, bool goOn) : path(std::move(path)) {
    if (goOn) {
        file.open(this->path, std::ios::binary | std::ios::in | std::ios::out);
        if (const std::optional<std::uint32_t> frames = recordedFrames()) {
            frameCount = *frames;
            return;
        }
        file.close();
    }
    file.open(this->path, std::ios::binary | std::ios::out | std::ios::trunc);
    writeHeader();
}

std::optional<std::uint32_t> WavFile::recordedFrames() {
    WavHeader stored;
    if (!file.read(reinterpret_cast<char*>(&stored), sizeof stored))
        return std::nullopt;
    WavHeader ours;
    ours.bytesThatFollow = stored.bytesThatFollow;
    ours.dataBytes = stored.dataBytes;
    const std::uint32_t frames = stored.dataBytes / sizeof(Frame);
    if (std::memcmp(&stored, &ours, sizeof ours) != 0 || stored.dataBytes % sizeof(Frame) != 0 || frames > kMaxFrames)
        return std::nullopt;
    // What follows the frames that the header counts was written after its last update, and goes.
    std::error_code error;
    std::filesystem::resize_file(path, sizeof stored + stored.dataBytes, error);
    file.seekp(0, std::ios::end);
    return file && !error ? std::optional(frames) : std::nullopt;
}

void WavFile::write(const Frame& frame) {
    if (frameCount == kMaxFrames)
        return;
    file.write(reinterpret_cast<const char*>(frame.data()), sizeof frame);
    if (++frameCount % kFramesPerSecond == 0)
        writeHeader();
}

void WavFile::writeHeader() {
    WavHeader header;
    header.dataBytes = frameCount * sizeof(Frame);
    header.bytesThatFollow = sizeof header - offsetof(WavHeader, waveTag) + header.dataBytes;
    file.seekp(0).write(reinterpret_cast<const char*>(&header), sizeof header);
    file.seekp(0, std::ios::end).flush();
    if (!file && !std::exchange(failed, true))
        OSReport("Warning: the sound cannot be written to \"%s\".\n", path.c_str());
}

}  // namespace platform::audio
