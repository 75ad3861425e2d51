/*
 * Records the mix as a 16-bit stereo WAV file, or as a stream where the output cannot seek. The
 * constructor either starts with a fresh header or carries on from the frames already recorded.
 * Writing appends frames and brings the header up to date once a second, and the destructor does
 * so a last time. The first failure sets a flag that makes later frames and headers be skipped.
 */
#include "platform/audio/WavFile.h"

#include "platform/Os.h"
#include "platform/OutputFile.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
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
// The struct is written and read as raw bytes, so it may have no padding.
static_assert(sizeof(WavHeader) == 44);

/// About nine hours.
constexpr std::uint32_t kMaxFrames = (UINT32_MAX - sizeof(WavHeader)) / sizeof(Frame);

}  // namespace

WavFile::WavFile(std::string path, bool goOn) : path(std::move(path)) {
    const OutputFile opened = openOutputFile(this->path, goOn);
    file = opened.stream;
    seekable = opened.seekable;
    if (!file) {
        warnOnce(opened.failure.c_str());
        return;
    }
    // A pipe goes on from where the program left it before its restart.
    headerSent = goOn && !seekable;
    if (headerSent)
        return;
    if (goOn) {
        if (const std::optional<std::uint32_t> frames = recordedFrames()) {
            frameCount = *frames;
            return;
        }
        if (::ftruncate(fileno(file), 0) != 0) {
            warnOnce(std::strerror(errno));
            return;
        }
    }
    writeHeader();
}

WavFile::~WavFile() {
    if (!file)
        return;
    writeHeader();
    std::fclose(file);
}

std::optional<std::uint32_t> WavFile::recordedFrames() {
    WavHeader stored;
    if (std::fread(&stored, sizeof stored, 1, file) != 1)
        return std::nullopt;
    // A header with the stored sizes and our values elsewhere: equality then means that the
    // format, rate and tags all match.
    WavHeader ours;
    ours.bytesThatFollow = stored.bytesThatFollow;
    ours.dataBytes = stored.dataBytes;
    const std::uint32_t frames = stored.dataBytes / sizeof(Frame);
    if (std::memcmp(&stored, &ours, sizeof ours) != 0 || stored.dataBytes % sizeof(Frame) != 0 || frames > kMaxFrames)
        return std::nullopt;
    // What follows the frames that the header counts was written after its last update, and goes.
    if (::ftruncate(fileno(file), sizeof stored + stored.dataBytes) != 0 || std::fseek(file, 0, SEEK_END) != 0)
        return std::nullopt;
    return frames;
}

void WavFile::write(const Frame& frame) {
    if (!file || failed || frameCount == kMaxFrames)
        return;
    std::fwrite(frame.data(), sizeof frame, 1, file);
    // 200 frames make a second, and at 640 bytes each add 128000 to the count.
    if (++frameCount % kFramesPerSecond == 0)
        writeHeader();
}

void WavFile::writeHeader() {
    if (failed)
        return;
    WavHeader header;
    // Where the header cannot be written again it goes first, and counts as many frames as a recording can hold.
    header.dataBytes = (seekable ? frameCount : kMaxFrames) * sizeof(Frame);
    // Counts from `waveTag` on, leaving out the first 8 bytes: one second of sound gives 36 +
    // 128000 = 128036.
    header.bytesThatFollow = sizeof header - offsetof(WavHeader, waveTag) + header.dataBytes;
    const bool rewrite = seekable || !headerSent;
    // Each step runs only if the one before succeeded. A seekable file is rewritten at its start
    // and then left at its end for the next frame; on a pipe the header goes out at most once and
    // later calls just flush.
    const bool written = (!seekable || std::fseek(file, 0, SEEK_SET) == 0) &&
                         (!rewrite || std::fwrite(&header, sizeof header, 1, file) == 1) &&
                         (!seekable || std::fseek(file, 0, SEEK_END) == 0) && std::fflush(file) == 0;
    headerSent = true;
    if (!written)
        warnOnce(std::strerror(errno));
}

void WavFile::warnOnce(const char* reason) {
    // Only the first reason is reported.
    if (!std::exchange(failed, true))
        OSReport("Warning: the sound cannot be written to \"%s\" (%s).\n", path.c_str(), reason);
}

}  // namespace platform::audio
