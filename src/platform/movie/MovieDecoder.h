// Reads a movie file from the disc and decodes its pictures and its first sound track, with FFmpeg.
#pragma once

#include "platform/Dvd.h"
#include "platform/Image.h"
#include "platform/audio/Mixer.h"
#include "platform/movie/FFmpeg.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

namespace platform {

/// Pictures and sound are taken at their own pace; the packets that one has read past wait for the other.
class MovieDecoder {
public:
    /// Null unless the file is in the console's movie format or Matroska, with a picture that fits a texture.
    static std::unique_ptr<MovieDecoder> open(const char* discPath);
    ~MovieDecoder();

    int width() const { return video.stream->codecpar->width; }
    int height() const { return video.stream->codecpar->height; }
    int frameCount() const;
    bool hasSound() const { return sound.stream != nullptr; }

    /// False when there are no more, or the next is damaged or cannot be read.
    bool decodePicture();
    /// The room that `convertPicture` needs.
    std::size_t pictureBytes() const;
    /// Writes the last picture decoded as plain rows.
    bool convertPicture(Rgba8* pixels);

    /// At the mixer's rate; silence once the track has ended.
    void readSound(std::span<audio::StereoSample> samples);
    /// For a movie that is played without its sound.
    void ignoreSound() { sound = {}; }

private:
    struct Track {
        const AVStream* stream = nullptr;
        ffmpeg::Ptr<AVCodecContext> codec;
        ffmpeg::Ptr<AVFrame> frame;
        std::deque<ffmpeg::Ptr<AVPacket>> packets;
    };

    MovieDecoder() = default;

    static int readFile(void* decoder, std::uint8_t* buffer, int size);
    static std::int64_t seekFile(void* decoder, std::int64_t offset, int whence);

    bool openContainer();
    Track openTrack(AVMediaType type) const;
    bool openResampler();
    bool readPacket();
    bool decode(Track& track);

    DVDFileInfo file;
    bool fileOpen = false;
    std::int64_t position = 0;
    ffmpeg::Ptr<AVIOContext> io;
    ffmpeg::Ptr<AVFormatContext> container;
    bool exhausted = false;
    Track video;
    Track sound;
    ffmpeg::Ptr<SwsContext> scaler;
    ffmpeg::Ptr<SwrContext> resampler;
    int soundFormat = 0;  ///< what the resampler was made for; a damaged track may change either
    int soundChannels = 0;
};

}  // namespace platform
