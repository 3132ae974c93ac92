/*
 * Plays a clip or a file address into a texture, with its sound on an AudioSource beside it. Play
 * opens a Decoder when there is none, and each OnFrame then advances the clock and lets Present
 * take the pictures that are due, upload the newest and notice the end or a failure. Close drops
 * the decoder and resets the playing state, so the next Play starts from the beginning. The
 * converted sound outlives Close and is forgotten only when the clip or address changes.
 */
#include "engine/video/video_player.hpp"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_decoder.hpp"
#include "engine/video/video_file.hpp"

namespace Engine {

ENGINE_ENUM(VideoSource, VideoClip, Url);
ENGINE_ENUM(VideoAudioOutputMode, None, Direct);
ENGINE_ENUM(VideoAspectRatio, Stretch, FitInside);
ENGINE_TYPE(VideoPlayer, Component,
            FIELDS(source, targetTexture, playOnAwake, isLooping, audioOutputMode, aspectRatio, volume));

namespace {

/// `from` scaled to `width` × `height` by the nearest pixel, for a target texture resized while playing.
std::vector<Color32> Resample(std::span<const Color32> from, int fromWidth, int fromHeight, int width, int height) {
    std::vector<Color32> to(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Maps each target row back to a source row: going from 4 rows to 8, row 5 reads row 5 * 4
        // / 8 = 2. Columns work the same way.
        const int sy = std::min(fromHeight - 1, y * fromHeight / height);
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(fromWidth - 1, x * fromWidth / width);
            to[static_cast<size_t>(y) * width + x] = from[static_cast<size_t>(sy) * fromWidth + sx];
        }
    }
    return to;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetClip(VideoClip* clip) {
    // Worked out before Close, which clears `playing_`. A paused player does not go on by itself
    // unless it plays on awake and is active.
    const bool resume = playing_ || (playOnAwake && IsActiveAndEnabled());
    Close();
    ForgetSound();
    clip_ = clip;
    source = VideoSource::VideoClip;
    if (resume && clip) {  // Taking the clip away only stops it.
        Play();
    }
}

void VideoPlayer::SetUrl(std::string url) {
    const bool resume = playing_ || (playOnAwake && IsActiveAndEnabled());
    Close();
    ForgetSound();
    url_ = std::move(url);
    source = VideoSource::Url;
    if (resume && !url_.empty()) {
        Play();
    }
}

void VideoPlayer::SetMute(bool mute) {
    mute_ = mute;
    SyncSound();
}

void VideoPlayer::Prepare() {
    if (!decoder_) {
        Open();
    }
}

bool VideoPlayer::IsPrepared() const {
    return decoder_ != nullptr;
}

void VideoPlayer::Play() {
    // From here on there is a decoder, either just opened or left by Prepare, a pause or the end
    // of the clip.
    if (!decoder_ && !Open()) {
        return;
    }
    if (paused_) {
        paused_ = false;
        playing_ = true;
        if (AudioSource* sound = sound_.Get()) {
            sound->UnPause();
        }
        return;
    }
    if (playing_) {
        return;
    }
    if (atEnd_) {
        Restart();
    }
    playing_ = true;
    // The first OnFrame after this adds no time, so playing starts with the picture due at 0
    // instead of one frame delta later.
    fresh_ = true;
    StartSound();
}

void VideoPlayer::Pause() {
    if (!playing_) {
        return;
    }
    playing_ = false;
    paused_ = true;
    if (AudioSource* sound = sound_.Get()) {
        sound->Pause();
    }
}

void VideoPlayer::Stop() {
    Close();
}

int64_t VideoPlayer::FrameCount() const {
    return decoder_ ? decoder_->FrameCount() : 0;
}

int VideoPlayer::Width() const {
    return decoder_ ? decoder_->ClipWidth() : 0;
}

int VideoPlayer::Height() const {
    return decoder_ ? decoder_->ClipHeight() : 0;
}

double VideoPlayer::Length() const {
    return decoder_ && decoder_->FrameRate() > 0 ? static_cast<double>(decoder_->FrameCount()) / decoder_->FrameRate()
                                                 : 0;
}

void VideoPlayer::OnEnable() {
    // A player with nothing to play stays quiet here; Play would report an error.
    if (playOnAwake && (source == VideoSource::Url ? !url_.empty() : static_cast<bool>(clip_))) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Close();
}

void VideoPlayer::OnDestroy() {
    Close();
    if (AudioSource* sound = sound_.Get()) {
        Destroy(*sound);
    }
}

void VideoPlayer::OnFrame() {
    // Raised before the state is tested, so a handler that stops or starts the player takes effect
    // in this same frame.
    if (announcePrepared_) {
        announcePrepared_ = false;
        prepareCompleted.Raise(*this);
    }
    if (!playing_ || !decoder_) {
        return;
    }
    if (!std::exchange(fresh_, false)) {
        time_ += Time::UnscaledDelta();  // Real time: the clip plays on at time scale 0.
    }
    SyncSound();
    Present();
}

bool VideoPlayer::Open() {
    Close();
    std::filesystem::path file;
    if (source == VideoSource::Url) {
        file = Video::PathFromUrl(url_);
    } else if (const VideoClip* clip = clip_.Get()) {
        file = clip->Path();
    }
    if (file.empty()) {
        Fail("it has no clip and no address");
        return false;
    }
    // The output size is fixed when the file is opened. Without a target it is the clip's own
    // size, and a target resized later is served by Upload.
    const RenderTexture* target = targetTexture.Get();
    auto decoder = std::make_unique<Video::Decoder>();
    std::string error;
    if (!decoder->Open(file, target ? target->Width() : 0, target ? target->Height() : 0, aspectRatio,
                       audioOutputMode == VideoAudioOutputMode::Direct, error)) {
        Fail(file.string() + ": " + error);
        return false;
    }
    // Kept only after a successful opening, so IsPrepared is not true for a file that failed.
    decoder_ = std::move(decoder);
    // The event waits for the next OnFrame, so handlers do not run inside Prepare or Play.
    announcePrepared_ = true;
    framesShown_ = 0;
    return true;
}

void VideoPlayer::Close() {
    // Waits for the worker thread to end. The frame texture is left alone and keeps the last
    // picture.
    decoder_.reset();
    playing_ = false;
    paused_ = false;
    atEnd_ = false;
    fresh_ = false;
    announcePrepared_ = false;
    time_ = 0;
    endTime_ = 0;
    frame_ = -1;
    if (AudioSource* sound = sound_.Get()) {
        sound->Stop();
    }
}

// Needs an open decoder; Play makes sure of it before calling.
void VideoPlayer::Restart() {
    decoder_->Rewind();
    atEnd_ = false;
    time_ = 0;
    endTime_ = 0;
    frame_ = -1;
    framesShown_ = 0;
}

void VideoPlayer::Present() {
    std::optional<Video::Picture> latest;
    // Takes everything that is due and shows only the last. If the clock moves from 0.034 to 0.1
    // at 30 pictures a second, pictures 2 and 3 are both taken, 3 is shown, and `endTime_` becomes
    // 4 / 30. Pictures passed over do not count in `framesShown_`.
    while (auto picture = decoder_->TakeDue(time_)) {
        latest = std::move(picture);
    }
    if (latest) {
        frame_ = latest->index;
        endTime_ = static_cast<double>(latest->index + 1) / decoder_->FrameRate();
        ++framesShown_;
        if (!frameTexture_) {
            frameTexture_ = std::make_unique<Texture2D>();
        }
        frameTexture_->Resize(decoder_->OutputWidth(), decoder_->OutputHeight());
        frameTexture_->SetPixels(std::move(latest->pixels));
        Upload();
    }
    if (const std::string failure = decoder_->Failure(); !failure.empty()) {
        Fail(failure);
        // Fail has dropped the decoder, so nothing below may use it.
        return;
    }
    // The last picture stays for its full time: of 150 at 30 a second it is due at 4.967, and the
    // clip ends at 5. The loop above has already waited for either a later picture or the end of
    // the stream, so the answer does not hang on the worker's speed.
    if (decoder_->Finished() && time_ + 1e-9 >= endTime_) {
        ReachEnd();
    }
}

void VideoPlayer::Upload() {
    RenderTexture* target = targetTexture.Get();
    if (!target || !frameTexture_) {
        return;
    }
    const auto pixels = frameTexture_->Pixels();
    if (target->Width() == frameTexture_->Width() && target->Height() == frameTexture_->Height()) {
        target->Upload(pixels);
    } else {
        target->Upload(
            Resample(pixels, frameTexture_->Width(), frameTexture_->Height(), target->Width(), target->Height()));
    }
}

void VideoPlayer::ReachEnd() {
    if (isLooping) {
        const double lap = endTime_;
        decoder_->Rewind();
        // The time past the end carries over, so laps do not drift: 5.012 on a lap of 5 goes on at
        // 0.012. Restart would set it to 0.
        time_ = std::max(0.0, time_ - lap);
        endTime_ = 0;
        if (AudioSource* sound = sound_.Get(); sound && sound->clip) {
            sound->Stop();
            StartSound();
        }
    } else {
        playing_ = false;
        atEnd_ = true;
        if (AudioSource* sound = sound_.Get()) {
            sound->Stop();
        }
    }
    loopPointReached.Raise(*this);  // Last: a handler may stop, restart or destroy the player.
}

void VideoPlayer::StartSound() {
    if (!decoder_ || !decoder_->HasSound()) {
        return;
    }
    if (!soundClip_) {
        // Waits until the worker has decoded the whole sound. This happens once per clip, as later
        // laps and plays reuse `soundClip_`.
        const Video::Sound* sound = decoder_->TakeSound();
        if (sound == nullptr) {
            return;
        }
        soundClip_ = AudioClip::FromSamples(sound->samples, sound->channels, sound->frequency);
    }
    // This local hides the member `source`, which says where the video comes from.
    AudioSource* source = sound_.Get();
    if (!source) {
        source = &object().AddComponent<AudioSource>();
        source->playOnAwake = false;
        sound_ = source;
    }
    source->clip = soundClip_.get();
    // Before Play, so that the sound does not begin with an old volume or mute.
    SyncSound();
    source->Play();
}

void VideoPlayer::ForgetSound() {
    if (AudioSource* sound = sound_.Get()) {
        sound->Stop();
        // Detached before the sound clip is released, so the source is not left pointing at it.
        sound->clip = nullptr;
    }
    soundClip_.reset();
}

// Runs each frame while playing, so changes to the volume, the mute or the output mode are heard
// at once. A switch from None to Direct needs a new opening, though, because the decoder was told
// to leave the sound out.
void VideoPlayer::SyncSound() {
    if (AudioSource* sound = sound_.Get()) {
        sound->mute = mute_ || audioOutputMode == VideoAudioOutputMode::None;
        sound->volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void VideoPlayer::Fail(const std::string& why) {
    Console::Error("The video on {} cannot be played: {}.", Describe(), why);
    decoder_.reset();
    playing_ = false;
    paused_ = false;
    // Raised last, when the player is already stopped, so a handler can set another clip or play
    // again.
    errorReceived.Raise(*this, why);
}

}  // namespace Engine
