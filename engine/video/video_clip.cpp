/*
 * Turns a path or a built clip's name into a clip whose figures come from the file's header. Load
 * reads the header at once and gives up on failure, while Named only finds the file and marks the
 * header pending. ReadHeader settles that pending read behind the const getters, which is why the
 * figures are mutable.
 */
#include "engine/video/video_clip.hpp"

#include <map>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/video/video_file.hpp"

namespace Engine {

ENGINE_TYPE(VideoClip, Object);

std::unique_ptr<VideoClip> VideoClip::Load(const std::filesystem::path& file) {
    auto clip = std::make_unique<VideoClip>();
    clip->path_ = file;
    std::string error;
    if (!clip->ReadHeaderNow(error)) {
        Console::Error("The video {} cannot be played: {}.", file.string(), error);
        return nullptr;
    }
    clip->SetName(file.stem().string());
    return clip;
}

bool VideoClip::ReadHeaderNow(std::string& error) const {
    Video::OpenStream video;
    if (!video.Open(path_, AVMEDIA_TYPE_VIDEO, error)) {
        return false;
    }
    width_ = video.codec->width;
    height_ = video.codec->height;
    frameRate_ = Video::FrameRate(*video.stream);
    frameCount_ = Video::FrameCount(*video.format, *video.stream);
    hasAudio_ = video.Has(AVMEDIA_TYPE_AUDIO);
    return true;
}

const VideoClip& VideoClip::ReadHeader() const {
    if (headerPending_) {
        // Cleared before the read, so a header that fails is reported once and its figures stay 0,
        // instead of being tried again by every getter.
        headerPending_ = false;
        if (std::string error; !ReadHeaderNow(error)) {
            Console::Error("The video {} cannot be played: {}.", path_.string(), error);
        }
    }
    return *this;
}

VideoClip* VideoClip::Named(std::string_view name) {
    // A name that was looked for and not found stays here as a null entry, so its error is logged
    // once. A name refused below is not stored and logs each time.
    static std::map<std::string, std::unique_ptr<VideoClip>, std::less<>> clips;
    if (const auto found = clips.find(name); found != clips.end()) {
        return found->second.get();
    }
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
        Console::Error("\"{}\" is not a video name: names stay inside the videos folders.", name);
        return nullptr;
    }
    // Clips are made by the build beside its sounds.
    const std::string file = "videos/" + std::string(name) + ".mp4";
    std::unique_ptr<VideoClip> clip;
    if (const auto place = AudioClip::FindBuilt(file); !place.empty()) {
        clip = std::make_unique<VideoClip>();
        clip->SetName(place.stem().string());
        clip->path_ = place;
        clip->headerPending_ = true;
    }
    if (!clip) {
        Console::Error("There is no video named {} (looked for {} in the built content).", name, file);
    }
    // Taken before the move below, which leaves `clip` empty.
    VideoClip* result = clip.get();
    clips.emplace(std::string(name), std::move(clip));
    return result;
}

}  // namespace Engine
