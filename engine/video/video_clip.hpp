#pragma once
// A video on disk: a clip the build made from our own art ("videos/<name>.mp4" in the variant's folders), or any
// file given by path, such as a downloaded creative. Loading reads only the header (size, rate, length and whether
// it carries sound), and a built clip's header is read only when first asked for; the pictures are decoded by the
// player that plays it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/object.hpp"

namespace Engine {

class VideoClip : public Object {
public:
    /// Null, with a logged error, when the file is missing or holds no video stream.
    static std::unique_ptr<VideoClip> Load(const std::filesystem::path& file);
    /// A clip the build made, "videos/<name>.mp4" in the variant's folders, most specific first; found once and
    /// kept. Null, with a logged error, when there is none. Whether a clip is there is all that the cross-promotion
    /// asks of most, so its header is read, and the video libraries loaded, only when a figure of it is first
    /// asked for (a clip the build made holds a video; were it unreadable, its figures would be 0 and its player
    /// would report the error).
    static VideoClip* Named(std::string_view name);

    const std::filesystem::path& Path() const { return path_; }
    /// Pixels of the pictures as stored.
    int Width() const { return ReadHeader().width_; }
    int Height() const { return ReadHeader().height_; }
    /// Pictures a second.
    double FrameRate() const { return ReadHeader().frameRate_; }
    /// Pictures in the whole clip.
    int64_t FrameCount() const { return ReadHeader().frameCount_; }
    /// Seconds.
    double Length() const { return FrameRate() > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0; }
    bool HasAudio() const { return ReadHeader().hasAudio_; }

private:
    /// Reads the header of a built clip the first time it is needed.
    const VideoClip& ReadHeader() const;
    /// Reads the header into this clip; false, with the reason in `error`, when the file holds no video.
    bool ReadHeaderNow(std::string& error) const;

    mutable bool headerPending_ = false;
    std::filesystem::path path_;
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable double frameRate_ = 0;
    mutable int64_t frameCount_ = 0;
    mutable bool hasAudio_ = false;
};

}  // namespace Engine
