#pragma once
// The video code's FFmpeg functions, from libraries loaded when the first video is opened rather than with the
// program: linked in, they and the hundred libraries they need cost every start their loading and about 16 MB,
// and most runs play no video at all. Private to engine/video.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Engine::Video {

// Every FFmpeg function the video code calls, by its own name.
#define ENGINE_FFMPEG_FUNCTIONS(X)   \
    X(av_channel_layout_default)     \
    X(av_find_best_stream)           \
    X(av_frame_alloc)                \
    X(av_frame_free)                 \
    X(av_frame_unref)                \
    X(av_packet_alloc)               \
    X(av_packet_free)                \
    X(av_packet_unref)               \
    X(av_read_frame)                 \
    X(av_seek_frame)                 \
    X(av_strerror)                   \
    X(avcodec_alloc_context3)        \
    X(avcodec_flush_buffers)         \
    X(avcodec_free_context)          \
    X(avcodec_open2)                 \
    X(avcodec_parameters_to_context) \
    X(avcodec_receive_frame)         \
    X(avcodec_send_packet)           \
    X(avformat_close_input)          \
    X(avformat_find_stream_info)     \
    X(avformat_open_input)           \
    X(swr_alloc_set_opts2)           \
    X(swr_convert)                   \
    X(swr_free)                      \
    X(swr_get_out_samples)           \
    X(swr_init)                      \
    X(sws_freeContext)               \
    X(sws_getCachedContext)          \
    X(sws_scale)

/// FFmpeg's functions, called as `Av().avformat_open_input(...)`.
struct Ffmpeg {
#define ENGINE_FFMPEG_MEMBER(name) decltype(&::name) name = nullptr;
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_MEMBER)
#undef ENGINE_FFMPEG_MEMBER
};

/// Loads the libraries once, from any thread; later calls give the first one's answer. False, with the reason in
/// `error`, when they or one of the functions are missing.
bool LoadFfmpeg(std::string& error);
/// Whether the libraries are loaded: what a video holds was made through them, and is let go through them.
bool FfmpegLoaded();
/// The functions, once LoadFfmpeg has succeeded.
const Ffmpeg& Av();

}  // namespace Engine::Video
