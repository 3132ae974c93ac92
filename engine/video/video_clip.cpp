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
    Video::OpenStream video;
    std::string error;
    if (!video.Open(file, AVMEDIA_TYPE_VIDEO, error)) {
        Console::Error("The video {} cannot be played: {}.", file.string(), error);
        return nullptr;
    }
    auto clip = std::make_unique<VideoClip>();
    clip->SetName(file.stem().string());
    clip->path_ = file;
    clip->width_ = video.codec->width;
    clip->height_ = video.codec->height;
    clip->frameRate_ = Video::FrameRate(*video.stream);
    clip->frameCount_ = Video::FrameCount(*video.format, *video.stream);
    clip->hasAudio_ = video.Has(AVMEDIA_TYPE_AUDIO);
    return clip;
}

VideoClip* VideoClip::Named(std::string_view name) {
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
        clip = Load(place);
    }
    if (!clip) {
        Console::Error("There is no video named {} (looked for {} in the built content).", name, file);
    }
    VideoClip* result = clip.get();
    clips.emplace(std::string(name), std::move(clip));
    return result;
}

}  // namespace Engine
