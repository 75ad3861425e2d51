/*
 * Turns pictures, and sound if there is any, into a Matroska file held in memory. The function at
 * the end fetches the first picture to learn the size, builds an encoder that writes the header,
 * feeds it a picture and a frame's worth of samples in turn, then drains the codec and writes the
 * trailer. Pictures go through a colour conversion and the MPEG-4 codec, while samples are put
 * into packets raw. Both share one packet, whose times count frames until it is written. A failed
 * check throws.
 */
#include "platform/movie/MovieEncoder.h"

#include "platform/movie/FFmpeg.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Sound packet n covers the time of picture n. A remainder in this division would be dropped,
// leaving each packet short of its frame.
constexpr int kSamplesPerFrame = audio::kSampleRate / kMovieFrameRate;
/// 1 is the finest and 31 the coarsest.
constexpr int kQuantiser = 2;

void require(bool succeeded, const char* what) {
    if (!succeeded)
        throw std::runtime_error(std::string("cannot encode the movie: ") + what);
}

struct MemoryFile {
    // A write may land inside what is already there, so the size only grows: with 100 bytes held,
    // 20 bytes written at 40 leave max(100, 60) = 100.
    static int write(void* context, std::uint8_t* data, int size) {
        auto& file = *static_cast<MemoryFile*>(context);
        file.bytes.resize(std::max<std::size_t>(file.bytes.size(), file.position + size));
        std::memcpy(file.bytes.data() + file.position, data, size);
        file.position += size;
        return size;
    }

    // The muxer goes back to fill in sizes that it could not know at first, so the output must be
    // seekable.
    static std::int64_t seek(void* context, std::int64_t offset, int whence) {
        auto& file = *static_cast<MemoryFile*>(context);
        return ffmpeg::seek(file.position, std::ssize(file.bytes), offset, whence);
    }

    std::vector<std::uint8_t> bytes;
    std::int64_t position = 0;
};

// Good for one movie: pictures and sound in rising order of index, then `finish` once, which moves
// the bytes out.
class Encoder {
public:
    Encoder(int width, int height, bool withSound) {
        // This level holds for the whole process, not just this encoder.
        av_log_set_level(AV_LOG_ERROR);
        AVFormatContext* opened = nullptr;
        require(avformat_alloc_output_context2(&opened, nullptr, "matroska", nullptr) >= 0, "no Matroska writer");
        container.reset(opened);
        container->pb = io.get();
        // Keeps the library's version and random identifiers out of the file, so that equal input
        // can give equal bytes.
        container->flags |= AVFMT_FLAG_BITEXACT;
        addVideo(width, height);
        if (withSound)
            addSound();
        // The streams must be added by now, since the header lists them. Writing it may also
        // change their time bases, which `writePacket` relies on.
        require(avformat_write_header(container.get(), nullptr) >= 0, "the header was refused");
    }

    void writePicture(int index, const Image& image) {
        require(image.width == codec->width && image.height == codec->height, "its frames differ in size");
        // The codec may still hold a reference to the last picture's buffer; this gives the frame
        // a new one in that case, rather than overwriting it.
        require(av_frame_make_writable(frame.get()) >= 0, "out of memory");
        const std::uint8_t* const planes[AV_NUM_DATA_POINTERS] = {&image.pixels.front().r};
        const int pitches[AV_NUM_DATA_POINTERS] = {image.width * static_cast<int>(sizeof(Rgba8))};
        sws_scale(scaler.get(), planes, pitches, 0, image.height, frame->data, frame->linesize);
        frame->pts = index;
        encode(frame.get());
    }

    void writeSound(int index, std::span<const audio::StereoSample> sound) {
        // The offset is clamped because `subspan` must not start past the end. With sound for 2.5
        // frames, packet 2 gets half a frame and then zeros, and packet 3 is all zeros.
        const auto rest = sound.subspan(std::min<std::size_t>(index * kSamplesPerFrame, sound.size()));
        require(av_new_packet(packet.get(), kSamplesPerFrame * sizeof(audio::StereoSample)) >= 0, "out of memory");
        std::memset(packet->data, 0, packet->size);
        std::memcpy(packet->data, rest.data(), std::min<std::size_t>(rest.size_bytes(), packet->size));
        packet->pts = packet->dts = index;
        writePacket(*soundStream);
    }

    std::vector<std::uint8_t> finish() {
        // The codec may hold packets back, and they must be in the container before the trailer
        // closes it.
        encode(nullptr);
        require(av_write_trailer(container.get()) >= 0, "the trailer was refused");
        return std::move(file.bytes);
    }

private:
    void addVideo(int width, int height) {
        // YUV420P stores colour at half the width and half the height, hence the even sizes.
        require(width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0, "its width and height must be even");
        const AVCodec* kind = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        require(kind, "no MPEG-4 encoder");
        codec.reset(avcodec_alloc_context3(kind));
        frame->width = codec->width = width;
        frame->height = codec->height = height;
        frame->format = codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // The codec takes quality in lambda units, so 2 becomes 2 * 118 = 236. With the QSCALE
        // flag the frame's own value counts, so it is set on both.
        frame->quality = codec->global_quality = kQuantiser * FF_QP2LAMBDA;
        codec->time_base = {1, kMovieFrameRate};
        // Matroska keeps the codec's headers once, beside the stream, so they must not be repeated
        // in the packets.
        codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
        require(avcodec_open2(codec.get(), kind, nullptr) >= 0, "the picture size was refused");
        require(av_frame_get_buffer(frame.get(), 0) >= 0, "out of memory");
        // The size stays the same; only the colour format changes.
        scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, codec->pix_fmt,
                                    SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr));
        require(scaler != nullptr, "the picture size was refused");

        videoStream = avformat_new_stream(container.get(), nullptr);
        videoStream->avg_frame_rate = {kMovieFrameRate, 1};
        // Has to follow `avcodec_open2`, which creates the global headers copied here.
        avcodec_parameters_from_context(videoStream->codecpar, codec.get());
    }

    void addSound() {
        soundStream = avformat_new_stream(container.get(), nullptr);
        AVCodecParameters& parameters = *soundStream->codecpar;
        parameters.codec_type = AVMEDIA_TYPE_AUDIO;
        // PCM needs no encoder: `writeSound` copies the samples' bytes as they are, so they must
        // already be interleaved 16-bit little-endian pairs.
        parameters.codec_id = AV_CODEC_ID_PCM_S16LE;
        parameters.sample_rate = audio::kSampleRate;
        av_channel_layout_default(&parameters.ch_layout, 2);
    }

    /// Null drains the encoder.
    void encode(const AVFrame* picture) {
        require(avcodec_send_frame(codec.get(), picture) >= 0, "a frame was refused");
        // One picture need not give exactly one packet; the loop ends when the codec wants more
        // input or is drained.
        while (avcodec_receive_packet(codec.get(), packet.get()) >= 0)
            writePacket(*videoStream);
    }

    /// The packet is one frame long, and its times count frames.
    void writePacket(const AVStream& stream) {
        packet->stream_index = stream.index;
        packet->duration = 1;
        // Matroska counts milliseconds, so frame 3 goes from 3/25 to 120, and the duration from 1
        // to 40.
        av_packet_rescale_ts(packet.get(), {1, kMovieFrameRate}, stream.time_base);
        // Takes over the packet's data and leaves it blank, so the same packet can serve the next
        // picture or sound.
        require(av_interleaved_write_frame(container.get(), packet.get()) >= 0, "a packet was refused");
    }

    // `io` points at this and the container points at `io`. Members are destroyed in reverse, so
    // this order lets each outlive its user.
    MemoryFile file;
    ffmpeg::Ptr<AVIOContext> io = ffmpeg::makeIo(&file, nullptr, MemoryFile::write, MemoryFile::seek);
    ffmpeg::Ptr<AVFormatContext> container;
    ffmpeg::Ptr<AVCodecContext> codec;
    ffmpeg::Ptr<SwsContext> scaler;
    ffmpeg::Ptr<AVFrame> frame{av_frame_alloc()};
    ffmpeg::Ptr<AVPacket> packet{av_packet_alloc()};
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
};

}  // namespace

std::vector<std::uint8_t> encodeMovie(int frameCount, const std::function<Image(int frame)>& picture,
                                      std::span<const audio::StereoSample> sound) {
    require(frameCount > 0, "it has no frames");
    const Image first = picture(0);
    Encoder encoder(first.width, first.height, !sound.empty());
    for (int index = 0; index < frameCount; ++index) {
        // Frame 0 was fetched for its size, so it is reused rather than asked for twice.
        encoder.writePicture(index, index == 0 ? first : picture(index));
        if (!sound.empty())
            encoder.writeSound(index, sound);
    }
    return encoder.finish();
}

}  // namespace platform
