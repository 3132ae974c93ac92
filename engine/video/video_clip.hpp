#pragma once
// A video on disk: a clip the build made from our own art ("videos/<name>.mp4" in the variant's folders), or any
// file given by path, such as a downloaded creative. Loading reads only the header (size, rate, length and whether
// it carries sound); the pictures are decoded by the player that plays it.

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
    /// A clip the build made, "videos/<name>.mp4" in the variant's folders, most specific first; loaded once and
    /// kept. Null, with a logged error, when there is none.
    static VideoClip* Named(std::string_view name);

    const std::filesystem::path& Path() const { return path_; }
    /// Pixels of the pictures as stored.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Pictures a second.
    double FrameRate() const { return frameRate_; }
    /// Pictures in the whole clip.
    int64_t FrameCount() const { return frameCount_; }
    /// Seconds.
    double Length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0; }
    bool HasAudio() const { return hasAudio_; }

private:
    std::filesystem::path path_;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 0;
    int64_t frameCount_ = 0;
    bool hasAudio_ = false;
};

}  // namespace Engine
