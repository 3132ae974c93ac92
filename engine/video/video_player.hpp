#pragma once
// Plays a video clip onto a render texture that the UI (a RawImage) or a scene material shows. Pictures are
// decoded on a worker thread of the player's own; the player keeps real time, so a clip plays on while the game's
// time scale is 0 (an ad or a promoted video pauses the game). The clip's sound, if it has any, goes through the
// engine's audio as a flat source on the player's object.
//
//     auto& player = object.AddComponent<Engine::VideoPlayer>();
//     player.playOnAwake = false;
//     player.targetTexture = &texture;
//     player.loopPointReached.Add([](Engine::VideoPlayer&) { ShowEndCard(); });
//     player.SetUrl(localPath);  // or SetClip(Engine::VideoClip::Named("promo_marvesh"))
//     player.Play();
//
// Every event is raised on the main thread, during the player's frame hook.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class AudioClip;
class AudioSource;
class RenderTexture;
class Texture2D;
class VideoClip;
namespace Video {
class Decoder;
}

/// Where the player takes its video from.
enum class VideoSource { VideoClip, Url };

/// Where the clip's sound goes.
enum class VideoAudioOutputMode {
    None,    ///< Silent; the sound is not even decoded.
    Direct,  ///< Through the engine's audio, at the listener's volume.
};

/// How the picture fills the target texture.
enum class VideoAspectRatio {
    Stretch,    ///< The whole texture, whatever the clip's shape.
    FitInside,  ///< The whole picture, centred; the bars beside it are clear.
};

class VideoPlayer : public Component {
public:
    VideoSource source = VideoSource::VideoClip;
    Ref<RenderTexture> targetTexture;  ///< Where the pictures go; without one they are only kept in `CurrentFrame`.
    bool playOnAwake = true;           ///< Plays when enabled, and when a clip or address is set on an enabled player.
    bool isLooping = false;            ///< At the end, start again (raising `loopPointReached` each time).
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    VideoAspectRatio aspectRatio = VideoAspectRatio::Stretch;
    float volume = 1;  ///< 0..1, of the listener's.

    /// The player is ready to show its first picture (size and length known).
    Event<VideoPlayer&> prepareCompleted;
    /// The clip reached its end: once per lap when looping; otherwise playing stops on the last picture.
    Event<VideoPlayer&> loopPointReached;
    /// The file could not be opened or decoded; the text says why. Playing stops.
    Event<VideoPlayer&, const std::string&> errorReceived;

    VideoPlayer();
    ~VideoPlayer() override;

    const Ref<VideoClip>& Clip() const { return clip_; }
    /// Switches `source` to the clip. On a playing player (or one that plays on awake) the new clip starts at once.
    void SetClip(VideoClip* clip);
    const std::string& Url() const { return url_; }
    /// A file path or a "file://" address (percent-escapes undone). Switches `source` to it; starts as SetClip does.
    void SetUrl(std::string url);

    /// Sound off or on, without stopping it: the clip keeps time either way.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

    /// Opens the source and starts decoding, without playing; `prepareCompleted` follows on a later frame.
    void Prepare();
    bool IsPrepared() const;
    /// From where it stood (the start after a stop or the end).
    void Play();
    void Pause();
    /// Back to the start, decoding ends, the sound stops. The last picture stays on the texture.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }

    /// Seconds into the clip, in real time.
    double Time() const { return time_; }
    /// The index of the picture shown, -1 before the first.
    int64_t Frame() const { return frame_; }
    /// Pictures in the clip; 0 until prepared.
    int64_t FrameCount() const;
    /// Pixels of the clip's pictures; 0 until prepared.
    int Width() const;
    int Height() const;
    /// Seconds; 0 until prepared.
    double Length() const;
    /// Pictures shown since the last Play from the start, laps included.
    int64_t FramesShown() const { return framesShown_; }
    /// The picture shown, at the clip's size, rows from the bottom; null before the first. For code that draws in
    /// software (the web views); the render texture gets the same picture.
    const Texture2D* CurrentFrame() const { return frameTexture_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// Opens the source; false (with the error raised) when it cannot be played.
    bool Open();
    void Close();
    void Restart();
    void Present();
    void Upload();
    void ReachEnd();
    void StartSound();
    void ForgetSound();
    void SyncSound();
    void Fail(const std::string& why);

    Ref<VideoClip> clip_;
    std::string url_;
    bool mute_ = false;
    std::unique_ptr<Video::Decoder> decoder_;
    std::unique_ptr<Texture2D> frameTexture_;
    std::unique_ptr<AudioClip> soundClip_;
    Ref<AudioSource> sound_;
    bool playing_ = false;
    bool paused_ = false;
    bool atEnd_ = false;  ///< Played to its end; the next Play starts from the top.
    bool fresh_ = false;  ///< Started since the last frame hook: its first picture is due at time 0.
    bool announcePrepared_ = false;
    double time_ = 0;
    double endTime_ = 0;  ///< Seconds of the lap, known once its last picture was taken.
    int64_t frame_ = -1;
    int64_t framesShown_ = 0;
};

}  // namespace Engine
