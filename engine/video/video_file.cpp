/*
 * Opens one stream of a media file with its decoder and answers questions about its rate and
 * length. OpenStream::Open loads FFmpeg first, which everything else here that calls through Av()
 * depends on, and leaves each object in a member as soon as it exists, so the destructor can
 * release a half-finished opening. The free functions work on the streams it opened.
 */
#include "engine/video/video_file.hpp"

#include <cmath>

namespace Engine::Video {

OpenStream::~OpenStream() {
    // Without the libraries the function pointers are null, and nothing can have been opened.
    // Members an unfinished Open did not reach are still null, which both calls accept.
    if (FfmpegLoaded()) {
        Av().avcodec_free_context(&codec);
        Av().avformat_close_input(&format);
    }
}

bool OpenStream::Open(const std::filesystem::path& file, AVMediaType kind, std::string& error) {
    if (!LoadFfmpeg(error)) {
        return false;
    }
    const std::string name = file.string();
    if (const int code = Av().avformat_open_input(&format, name.c_str(), nullptr, nullptr); code < 0) {
        error = ErrorText(code);
        return false;
    }
    if (const int code = Av().avformat_find_stream_info(format, nullptr); code < 0) {
        error = ErrorText(code);
        return false;
    }
    const AVCodec* decoder = nullptr;
    index = Av().av_find_best_stream(format, kind, -1, -1, &decoder, 0);
    if (index < 0 || decoder == nullptr) {
        error = kind == AVMEDIA_TYPE_VIDEO ? "it holds no video" : "it holds no sound";
        return false;
    }
    stream = format->streams[index];
    codec = Av().avcodec_alloc_context3(decoder);
    if (codec == nullptr || Av().avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
        error = "its decoder cannot be set up";
        return false;
    }
    codec->thread_count = 1;  // The player's worker is the decoding thread; small clips need no more.
    if (const int code = Av().avcodec_open2(codec, decoder, nullptr); code < 0) {
        error = ErrorText(code);
        return false;
    }
    return true;
}

bool OpenStream::Has(AVMediaType kind) const {
    // No decoder is asked for, so a stream counts even when nothing here could decode it.
    return format && Av().av_find_best_stream(format, kind, -1, -1, nullptr, 0) >= 0;
}

double FrameRate(const AVStream& stream) {
    AVRational rate = stream.avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        // The average rate comes first; the stream's base rate stands in when either part of it is
        // not positive, which also keeps a zero denominator out of the division.
        rate = stream.r_frame_rate;
    }
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

int64_t FrameCount(const AVFormatContext& format, const AVStream& stream) {
    if (stream.nb_frames > 0) {
        return stream.nb_frames;
    }
    const double rate = FrameRate(stream);
    double seconds = 0;
    if (stream.duration > 0) {
        // A duration of 450450 in units of 1/90000 is 5.005 seconds, which at 30000/1001 pictures
        // a second rounds to 150. An unknown rate or length gives 0.
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    } else if (format.duration > 0) {
        seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
    }
    return static_cast<int64_t>(std::llround(seconds * rate));
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

std::filesystem::path PathFromUrl(const std::string& url) {
    std::string_view rest = url;
    if (rest.starts_with("file://")) {
        rest.remove_prefix(7);
    } else {
        // A plain path is returned untouched, so a percent sign in a file name keeps its meaning.
        return url;
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // "%20" becomes 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it
        // is kept as it stands.
        if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2])));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return path;
}

}  // namespace Engine::Video
