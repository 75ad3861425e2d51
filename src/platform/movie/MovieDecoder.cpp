/*
 * Reads a movie from the disc through FFmpeg and hands out pictures and sound as the caller asks
 * for them. The file mixes the packets of both tracks, so reading on for one queues what turns up
 * for the other. Pictures are decoded one by one and converted on request; sound is decoded until
 * the caller's samples are full. The custom file functions keep their own position, and each read
 * turns it into an aligned disc transfer.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

/// Other formats can name further files or addresses to open.
constexpr char kAcceptedFormats[] = "bink,matroska";
constexpr int kLargestTexture = 1024;
constexpr int kDiscPriority = 2;
/// A sound track that ends early is not looked for beyond this many pictures.
constexpr std::size_t kMostWaitingPictures = 100;
/// FFmpeg's converters work in blocks, and may write past the end of the last row.
constexpr std::size_t kConversionSlack = 128;

/// A working drive completes a transfer within the call.
int readDisc(DVDFileInfo& file, void* destination, int length, int offset) {
    // Static because the callback is a plain function pointer and can capture nothing. It stays -1
    // when there is no disc or the transfer has not reported, which readFile turns into an error.
    static int s_result;
    s_result = -1;
    if (DVDCheckDisk())
        DVDReadAsyncPrio(
            &file, destination, length, offset, [](int result, DVDFileInfo*) { s_result = result; }, kDiscPriority);
    return s_result;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::open(const char* discPath) {
    av_log_set_level(AV_LOG_FATAL);
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder);
    const int entry = DVDConvertPathToEntrynum(discPath);
    // Remembered so that the destructor closes the file only if it was opened, on each early
    // return below too.
    decoder->fileOpen = entry != kNoDiscEntry && DVDFastOpen(entry, &decoder->file);
    if (!decoder->fileOpen || !decoder->openContainer())
        return nullptr;

    decoder->video = decoder->openTrack(AVMEDIA_TYPE_VIDEO);
    if (!decoder->video.stream || decoder->frameCount() < 1)
        return nullptr;
    const auto [shorter, longer] = std::minmax({decoder->width(), decoder->height()});
    if (shorter < 1 || longer > kLargestTexture)
        return nullptr;

    decoder->sound = decoder->openTrack(AVMEDIA_TYPE_AUDIO);
    // Sound that cannot be converted does not fail the movie, which then plays silent.
    if (decoder->hasSound() && !decoder->openResampler())
        decoder->ignoreSound();
    return decoder;
}

MovieDecoder::~MovieDecoder() {
    if (fileOpen)
        DVDClose(&file);
}

int MovieDecoder::readFile(void* context, std::uint8_t* buffer, int size) {
    auto& decoder = *static_cast<MovieDecoder*>(context);
    if (decoder.position >= decoder.file.length)
        return AVERROR_EOF;

    // The drive wants its offset, length and destination aligned.
    alignas(kDiscTransferAlignment) std::uint8_t transfer[16 * 1024];
    // Were the alignment 4, position 10 would read from 8 and drop the first 2 bytes. At most one
    // transfer is returned, less than FFmpeg may have asked for; it calls again for the rest.
    const int skipped = static_cast<int>(decoder.position % kDiscOffsetAlignment);
    const int read = readDisc(decoder.file, transfer, sizeof transfer, static_cast<int>(decoder.position) - skipped);
    // Also catches the -1 of a failed transfer.
    if (read <= skipped)
        return AVERROR(EIO);
    const int count = std::min(size, read - skipped);
    std::memcpy(buffer, transfer + skipped, count);
    decoder.position += count;
    return count;
}

// Moves the position only. One beyond the end is accepted, and the next read reports the end of
// the file.
std::int64_t MovieDecoder::seekFile(void* context, std::int64_t offset, int whence) {
    auto& decoder = *static_cast<MovieDecoder*>(context);
    return ffmpeg::seek(decoder.position, decoder.file.length, offset, whence);
}

bool MovieDecoder::openContainer() {
    io = ffmpeg::makeIo(this, readFile, nullptr, seekFile);
    AVFormatContext* opened = avformat_alloc_context();
    opened->pb = io.get();
    // The container frees this string with FFmpeg's own allocator, so it has to be a copy made by
    // it.
    opened->format_whitelist = av_strdup(kAcceptedFormats);
    // On failure FFmpeg frees the context itself, which is why container takes ownership only
    // afterwards. The io object is not freed with the context and has to outlive it.
    if (avformat_open_input(&opened, "", nullptr, nullptr) < 0)
        return false;
    container.reset(opened);
    return true;
}

// Takes the first stream of that type. A missing stream, an unknown codec or one that does not
// open all give an empty track, whose stream is null.
MovieDecoder::Track MovieDecoder::openTrack(AVMediaType type) const {
    const std::span<AVStream*> streams(container->streams, container->nb_streams);
    const auto stream = std::ranges::find(streams, type, [](const AVStream* s) { return s->codecpar->codec_type; });
    const AVCodec* kind = stream != streams.end() ? avcodec_find_decoder((*stream)->codecpar->codec_id) : nullptr;
    if (!kind)
        return {};

    Track track{*stream, ffmpeg::Ptr<AVCodecContext>(avcodec_alloc_context3(kind)),
                ffmpeg::Ptr<AVFrame>(av_frame_alloc())};
    if (avcodec_parameters_to_context(track.codec.get(), track.stream->codecpar) < 0 ||
        avcodec_open2(track.codec.get(), kind, nullptr) < 0)
        return {};
    return track;
}

bool MovieDecoder::openResampler() {
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    SwrContext* made = nullptr;
    swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, audio::kSampleRate, &sound.codec->ch_layout,
                        sound.codec->sample_fmt, sound.codec->sample_rate, 0, nullptr);
    // Owned before it is initialised, so that a failure below leaks nothing.
    resampler.reset(made);
    // The resampler is set up for this format alone; readSound compares each frame with it.
    soundFormat = sound.codec->sample_fmt;
    soundChannels = sound.codec->ch_layout.nb_channels;
    return made && swr_init(made) >= 0;
}

/// The console's format counts its stream's duration in frames; Matroska only knows how long the whole file lasts.
int MovieDecoder::frameCount() const {
    const AVStream& stream = *video.stream;
    const double seconds = stream.duration > 0 ? static_cast<double>(stream.duration) * av_q2d(stream.time_base)
                                               : static_cast<double>(container->duration) / AV_TIME_BASE;
    // Ten seconds at 30000/1001 frames a second make 299.7, rounded to 300. An unknown duration or
    // rate gives a negative number, zero or NaN, which fails the test below and counts as no
    // frames.
    const double frames = std::round(seconds * av_q2d(stream.avg_frame_rate));
    return frames >= 1 && frames <= INT32_MAX / 2 ? static_cast<int>(frames) : 0;
}

bool MovieDecoder::readPacket() {
    ffmpeg::Ptr<AVPacket> packet(av_packet_alloc());
    // A read error counts as the end too, and the flag stays set, so nothing is read after it.
    exhausted = exhausted || av_read_frame(container.get(), packet.get()) < 0;
    if (exhausted)
        return false;
    for (Track* track : {&video, &sound}) {
        // Packets of other streams, or of a sound track that is ignored, are dropped, yet the
        // result is true: the caller has to look whether its queue has grown.
        if (track->stream && track->stream->index == packet->stream_index) {
            track->packets.push_back(std::move(packet));
            break;
        }
    }
    return true;
}

// Gets the track's next frame: it asks the codec first, and feeds it a packet only when it wants
// more. False means the end, an error or, for sound, that too many pictures are waiting; in that
// last case a later call can succeed once pictures have been taken.
bool MovieDecoder::decode(Track& track) {
    while (true) {
        if (const int result = avcodec_receive_frame(track.codec.get(), track.frame.get()); result != AVERROR(EAGAIN))
            return result >= 0;
        while (track.packets.empty() && video.packets.size() < kMostWaitingPictures && readPacket()) {
        }
        if (track.packets.empty() && !exhausted)
            return false;

        // At the end of the file, no packet tells the codec to give up what it still holds.
        ffmpeg::Ptr<AVPacket> packet;
        if (!track.packets.empty()) {
            packet = std::move(track.packets.front());
            track.packets.pop_front();
        }
        // An empty packet pointer starts the draining. The codec then gives its remaining frames
        // and after them an end-of-file result, which leaves the loop above.
        if (avcodec_send_packet(track.codec.get(), packet.get()) < 0)
            return false;
    }
}

bool MovieDecoder::decodePicture() {
    return decode(video);
}

std::size_t MovieDecoder::pictureBytes() const {
    // With four-byte pixels, 640 x 480 needs 1228800 bytes plus the slack. The memory given to
    // convertPicture has to be this large.
    return sizeof(Rgba8) * width() * height() + kConversionSlack;
}

bool MovieDecoder::convertPicture(Rgba8* pixels) {
    const AVFrame& frame = *video.frame;
    // There is no picture before the first decode or after one that failed.
    if (!frame.data[0])
        return false;
    // FFmpeg either returns the context it is given or frees it and makes another, so the pointer
    // must let go of it first.
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), width(), height(), AV_PIX_FMT_RGBA,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
    std::uint8_t* const planes[AV_NUM_DATA_POINTERS] = {&pixels->r};
    const int pitches[AV_NUM_DATA_POINTERS] = {width() * static_cast<int>(sizeof(Rgba8))};
    return scaler && sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, pitches) > 0;
}

void MovieDecoder::readSound(std::span<audio::StereoSample> samples) {
    const auto convert = [&](const AVFrame& frame, int count) {
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
        const int made = swr_convert(resampler.get(), &out, static_cast<int>(samples.size()),
                                     const_cast<const std::uint8_t**>(frame.extended_data), count);
        // The span shrinks to what is still to be filled; a failed conversion fills nothing.
        samples = samples.subspan(std::max(made, 0));
    };
    const auto fitsResampler = [&](const AVFrame& frame) {
        return frame.format == soundFormat && frame.ch_layout.nb_channels == soundChannels;
    };

    // The resampler keeps what did not fit last time, and hands that over first.
    convert(*sound.frame, 0);
    // Asked for 512 samples with 200 kept back, a frame of 1024 at the same rate fills the other
    // 312, and 712 wait in the resampler. Testing for room first avoids decoding a frame that
    // nobody needs yet.
    while (!samples.empty() && decode(sound) && fitsResampler(*sound.frame))
        convert(*sound.frame, sound.frame->nb_samples);
    // Whatever could not be filled becomes silence, so the caller always gets its full count.
    std::ranges::fill(samples, audio::StereoSample{});
}

}  // namespace platform
