#pragma once
// The worker behind a video player: it decodes a few pictures ahead of what the player shows, converted to the
// player's output size, and (when asked) the whole sound first. The player takes pictures on the main thread as
// their time comes; when the worker is behind, taking waits for it, so what is shown on a frame never depends on
// the machine's speed. Private to engine/video.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/video/video_player.hpp"

struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine::Video {

class OpenStream;

/// One decoded picture, rows from the bottom.
struct Picture {
    int64_t index = 0;
    double seconds = 0;  ///< When it is due, from the start of the clip.
    std::vector<Color32> pixels;
};

/// The clip's sound, 16-bit, interleaved when stereo.
struct Sound {
    std::vector<int16_t> samples;
    int channels = 0;
    int frequency = 0;
};

class Decoder {
public:
    /// Pictures decoded ahead of the one shown.
    static constexpr size_t kAhead = 6;

    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    /// Opens the file on the calling thread (its header only) and starts the worker. False, with the reason in
    /// `error`, when it cannot be played. Pictures come at `width` × `height` (0: the clip's own size).
    bool Open(const std::filesystem::path& file, int width, int height, VideoAspectRatio aspect, bool withSound,
              std::string& error);

    int ClipWidth() const { return clipWidth_; }
    int ClipHeight() const { return clipHeight_; }
    int OutputWidth() const { return outWidth_; }
    int OutputHeight() const { return outHeight_; }
    double FrameRate() const { return rate_; }
    int64_t FrameCount() const { return frameCount_; }
    bool HasSound() const { return withSound_; }

    /// The next picture when it is due by `seconds`; waits while the worker has not decoded it yet. None when the
    /// next picture is later, or when there is no more.
    std::optional<Picture> TakeDue(double seconds);
    /// Every picture of this lap has been taken.
    bool Finished();
    /// Why decoding stopped early; empty while it goes well.
    std::string Failure();
    /// Starts again from the first picture.
    void Rewind();
    /// The whole sound; waits for the worker to decode it. Null when the clip is played without sound.
    const Sound* TakeSound();

private:
    void Run();
    void DecodeSound();
    /// The next picture of the stream; false at its end or on a failure.
    bool DecodeNext(Picture& picture);
    void Convert(const AVFrame& frame, Picture& picture);
    void Seek();

    std::filesystem::path file_;
    std::unique_ptr<OpenStream> video_;
    SwsContext* scaler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint8_t> converted_;  ///< The scaler's rows, before they are turned over.
    bool draining_ = false;
    int64_t nextIndex_ = 0;

    int clipWidth_ = 0;
    int clipHeight_ = 0;
    int outWidth_ = 0;
    int outHeight_ = 0;
    VideoAspectRatio aspect_ = VideoAspectRatio::Stretch;
    double rate_ = 0;
    int64_t frameCount_ = 0;
    bool withSound_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Picture> ahead_;
    Sound sound_;
    bool soundReady_ = false;
    bool ended_ = false;
    bool rewind_ = false;
    std::atomic<bool> stop_ = false;  ///< Also read by the sound's decoding, outside the lock.
    std::string failure_;
    std::thread worker_;
};

}  // namespace Engine::Video
