#pragma once
// The video code's access to FFmpeg: an opened file with its picture stream and, when asked for, its sound.
// Private to engine/video.


#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/video/ffmpeg_library.hpp"

namespace Engine::Video {

/// One open file and the decoder of one of its streams.
class OpenStream {
public:
    OpenStream() = default;
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;
    ~OpenStream();

    /// Opens the file's best stream of `kind` (video or audio) and its decoder. False, with the reason in
    /// `error`, when the file or the stream is missing or undecodable.
    bool Open(const std::filesystem::path& file, AVMediaType kind, std::string& error);
    /// Whether the file has a stream of `kind` at all.
    bool Has(AVMediaType kind) const;

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    int index = -1;
};

/// Pictures a second of a video stream; 0 when the file does not say.
double FrameRate(const AVStream& stream);
/// Pictures in a video stream: as the file says, or from its length and rate.
int64_t FrameCount(const AVFormatContext& format, const AVStream& stream);
/// FFmpeg's words for an error code.
std::string ErrorText(int code);
/// A file path from a path or a "file://" address, with percent-escapes undone.
std::filesystem::path PathFromUrl(const std::string& url);

}  // namespace Engine::Video
