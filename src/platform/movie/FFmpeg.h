// FFmpeg's headers, and owning pointers to its objects. For the movie layer's source files only.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace platform::ffmpeg {

struct Free {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    void operator()(AVFormatContext* container) const {
        if (container->iformat)
            avformat_close_input(&container);
        else
            avformat_free_context(container);
    }
};

template <typename T>
using Ptr = std::unique_ptr<T, Free>;

/// A file made of the caller's functions. It is for writing when it has a `write`.
inline Ptr<AVIOContext> makeIo(void* context, int (*read)(void*, std::uint8_t*, int),
                               int (*write)(void*, std::uint8_t*, int),
                               std::int64_t (*seek)(void*, std::int64_t, int)) {
    constexpr int kBufferBytes = 32 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    return Ptr<AVIOContext>(avio_alloc_context(buffer, kBufferBytes, write != nullptr, context, read, write, seek));
}

/// Answers a seek callback for a file of `size` bytes that stands at `position`.
inline std::int64_t seek(std::int64_t& position, std::int64_t size, std::int64_t offset, int whence) {
    if (whence == AVSEEK_SIZE)
        return size;
    const std::int64_t target = offset + (whence == SEEK_CUR ? position : whence == SEEK_END ? size : 0);
    if (target < 0)
        return AVERROR(EINVAL);
    return position = target;
}

}  // namespace platform::ffmpeg
