/*
 * Decodes a clip on one worker thread and hands its pictures to the player through a short queue.
 * Open fills in the sizes and the rate before it starts the worker; from then on the FFmpeg
 * objects of the picture stream belong to the worker until the destructor has joined it. The
 * queue, the flags and the failure text are shared under one mutex, and one condition variable
 * wakes both sides: the worker when there is room, a rewind or a stop, the player when a picture,
 * the end, the sound or a failure is there.
 */
#include "engine/video/video_decoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/video/video_file.hpp"

namespace Engine::Video {

Decoder::Decoder() : video_(std::make_unique<OpenStream>()) {}

Decoder::~Decoder() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock although it is atomic: otherwise the worker could test its condition,
        // miss the change and go to sleep after the notify.
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    // The worker has ended, so nothing uses these any more. Without the libraries the function
    // pointers are null and nothing was allocated; after an Open that failed, the free calls are
    // given null pointers, which FFmpeg accepts.
    if (FfmpegLoaded()) {
        Av().sws_freeContext(scaler_);
        Av().av_frame_free(&frame_);
        Av().av_packet_free(&packet_);
    }
}

bool Decoder::Open(const std::filesystem::path& file, int width, int height, VideoAspectRatio aspect, bool withSound,
                   std::string& error) {
    file_ = file;
    if (!video_->Open(file, AVMEDIA_TYPE_VIDEO, error)) {
        return false;
    }
    clipWidth_ = video_->codec->width;
    clipHeight_ = video_->codec->height;
    if (clipWidth_ <= 0 || clipHeight_ <= 0) {
        error = "its pictures have no size";
        return false;
    }
    outWidth_ = width > 0 ? width : clipWidth_;
    outHeight_ = height > 0 ? height : clipHeight_;
    aspect_ = aspect;
    rate_ = Video::FrameRate(*video_->stream);
    if (rate_ <= 0) {
        rate_ = 30;  // A file that does not say is played at a common rate.
    }
    frameCount_ = Video::FrameCount(*video_->format, *video_->stream);
    // A clip without an audio stream counts as played without sound, so the worker skips that step
    // and TakeSound does not wait.
    withSound_ = withSound && video_->Has(AVMEDIA_TYPE_AUDIO);
    frame_ = Av().av_frame_alloc();
    packet_ = Av().av_packet_alloc();
    // Started last: the worker reads the fields set above without the lock, so they must not
    // change after this.
    worker_ = std::thread([this] { Run(); });
    return true;
}

std::optional<Picture> Decoder::TakeDue(double seconds) {
    std::unique_lock lock(mutex_);
    // A rewind is waited out too: the first picture of the new lap may be due already.
    changed_.wait(lock, [&] { return (!rewind_ && (!ahead_.empty() || ended_)) || !failure_.empty(); });
    // The small allowance absorbs rounding in a time summed from frame deltas. At 30 pictures a
    // second picture 3 is due at 0.1, and a clock that has added up to 0.09999999999 still gets
    // it.
    if (ahead_.empty() || rewind_ || ahead_.front().seconds > seconds + 1e-9) {
        return std::nullopt;
    }
    Picture picture = std::move(ahead_.front());
    ahead_.pop_front();
    lock.unlock();
    // The queue has room again, so a worker waiting at kAhead pictures can go on.
    changed_.notify_all();
    return picture;
}

bool Decoder::Finished() {
    std::unique_lock lock(mutex_);
    // The end of the stream is not enough: pictures still queued have to be shown first, and a
    // pending rewind means that a new lap is coming.
    return ended_ && !rewind_ && ahead_.empty();
}

std::string Decoder::Failure() {
    const std::lock_guard lock(mutex_);
    return failure_;
}

void Decoder::Rewind() {
    {
        const std::lock_guard lock(mutex_);
        rewind_ = true;
        // The pictures of the old lap go at once. The worker does the seek itself, since only it
        // may touch the stream, and `rewind_` stays set until that is done.
        ahead_.clear();
    }
    changed_.notify_all();
}

const Sound* Decoder::TakeSound() {
    if (!withSound_) {
        return nullptr;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return soundReady_ || stop_; });
    // The pointer may be used without the lock because the worker writes `sound_` once, before
    // `soundReady_`. It lives as long as this decoder. Sound that could not be decoded leaves no
    // samples and gives null as well.
    return sound_.samples.empty() ? nullptr : &sound_;
}

void Decoder::Run() {
    if (withSound_) {
        DecodeSound();
    }
    {
        const std::lock_guard lock(mutex_);
        // Set even when there was no sound or its decoding failed, or TakeSound would wait on.
        soundReady_ = true;
    }
    changed_.notify_all();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // After the end the worker sleeps here until a rewind or a stop, as `ended_` rules out
            // further decoding.
            changed_.wait(lock, [&] { return stop_ || rewind_ || (!ended_ && ahead_.size() < kAhead); });
            if (stop_) {
                return;
            }
            if (rewind_) {
                // The seek runs unlocked so that the player's short calls are not held up. TakeDue
                // still waits meanwhile, because `rewind_` is cleared only afterwards, together
                // with `ended_`.
                lock.unlock();
                Seek();
                lock.lock();
                rewind_ = false;
                ended_ = false;
                ahead_.clear();
                lock.unlock();
                changed_.notify_all();
                continue;
            }
        }
        Picture picture;
        // Decoded without the lock, so a rewind may arrive in the middle; that is why `rewind_` is
        // looked at again before the picture is queued.
        const bool decoded = DecodeNext(picture);
        {
            const std::lock_guard lock(mutex_);
            if (rewind_) {
                continue;  // A picture of the lap that was left.
            }
            if (decoded) {
                ahead_.push_back(std::move(picture));
            } else {
                ended_ = true;
            }
        }
        changed_.notify_all();
    }
}

// Goes back to the start of the stream, which need not be timestamp 0. The flush drops pictures
// the decoder still holds and lets it take packets again after draining; the count restarts
// because due times are worked out from it.
void Decoder::Seek() {
    Av().av_seek_frame(video_->format, video_->index,
                       video_->stream->start_time == AV_NOPTS_VALUE ? 0 : video_->stream->start_time,
                       AVSEEK_FLAG_BACKWARD);
    Av().avcodec_flush_buffers(video_->codec);
    draining_ = false;
    nextIndex_ = 0;
}

// Asks the decoder for a picture first and feeds it a packet only when it answers EAGAIN, since
// one packet may yield no picture or several. When no packet is left, a null packet starts the
// draining and the loop goes on until EOF.
bool Decoder::DecodeNext(Picture& picture) {
    for (;;) {
        const int received = Av().avcodec_receive_frame(video_->codec, frame_);
        if (received == 0) {
            Convert(*frame_, picture);
            Av().av_frame_unref(frame_);
            return true;
        }
        if (received == AVERROR_EOF) {
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            const std::lock_guard lock(mutex_);
            failure_ = ErrorText(received);
            return false;
        }
        if (draining_) {
            return false;
        }
        const int read = Av().av_read_frame(video_->format, packet_);
        if (read < 0) {
            draining_ = true;
            Av().avcodec_send_packet(video_->codec, nullptr);  // The decoder gives up the pictures it still holds.
            continue;
        }
        // Packets of other streams, such as the sound, are read past and released.
        if (packet_->stream_index == video_->index) {
            const int sent = Av().avcodec_send_packet(video_->codec, packet_);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                Av().av_packet_unref(packet_);
                const std::lock_guard lock(mutex_);
                failure_ = ErrorText(sent);
                return false;
            }
        }
        Av().av_packet_unref(packet_);
    }
}

void Decoder::Convert(const AVFrame& frame, Picture& picture) {
    picture.index = nextIndex_++;
    // Pictures are due by their place in the clip: the clips are made at one steady rate.
    picture.seconds = static_cast<double>(picture.index) / rate_;
    // Bars beside a fitted picture are clear, so that whatever lies under the texture shows there.
    picture.pixels.assign(static_cast<size_t>(outWidth_) * outHeight_, Color32{0, 0, 0, 0});
    int width = outWidth_;
    int height = outHeight_;
    // FitInside takes the smaller scale. A 1920 × 1080 picture in a 400 × 400 output gives 0.2083,
    // so 400 × 225 with 87 clear rows below. The clamp keeps a very thin picture at least one
    // pixel wide or high. Stretch uses the whole output.
    if (aspect_ == VideoAspectRatio::FitInside) {
        const double scale =
            std::min(static_cast<double>(outWidth_) / frame.width, static_cast<double>(outHeight_) / frame.height);
        width = std::clamp(static_cast<int>(std::lround(frame.width * scale)), 1, outWidth_);
        height = std::clamp(static_cast<int>(std::lround(frame.height * scale)), 1, outHeight_);
    }
    // The context is reused while sizes and format stay the same and replaced when they change, so
    // the result must be stored back each time.
    scaler_ = Av().sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                        width, height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) {
        return;
    }
    const int left = (outWidth_ - width) / 2;
    const int bottom = (outHeight_ - height) / 2;
    // The scaler may write past the end of a row, so it writes into rows of its own, padded, and they are copied
    // from there: the file's rows run from the top and ours from the bottom.
    const int stride = (width * 4 + 63) / 64 * 64;
    converted_.resize(static_cast<size_t>(stride) * (height + 1) + 64);
    uint8_t* planes[4] = {converted_.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    Av().sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, planes, strides);
    for (int row = 0; row < height; ++row) {
        // In the example above the file's top row 0 lands in row 87 + 225 - 1 = 311 and its last
        // row 224 in row 87.
        std::memcpy(picture.pixels.data() + static_cast<size_t>(bottom + height - 1 - row) * outWidth_ + left,
                    converted_.data() + static_cast<size_t>(row) * stride, static_cast<size_t>(width) * 4);
    }
}

void Decoder::DecodeSound() {
    // A second opening of the same file, so that reading the sound to its end does not move the
    // picture stream.
    OpenStream audio;
    std::string error;
    if (!audio.Open(file_, AVMEDIA_TYPE_AUDIO, error)) {
        return;
    }
    // More than two channels are mixed down to stereo by the resampler, which also turns the
    // samples into 16-bit ones and leaves the rate as it is.
    const int channels = std::min(audio.codec->ch_layout.nb_channels, 2);
    AVChannelLayout outLayout;
    Av().av_channel_layout_default(&outLayout, channels);
    SwrContext* resampler = nullptr;
    if (Av().swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, audio.codec->sample_rate,
                                 &audio.codec->ch_layout, audio.codec->sample_fmt, audio.codec->sample_rate, 0,
                                 nullptr) < 0 ||
        Av().swr_init(resampler) < 0) {
        Av().swr_free(&resampler);
        return;
    }
    Sound sound;
    sound.channels = channels;
    sound.frequency = audio.codec->sample_rate;
    AVPacket* packet = Av().av_packet_alloc();
    AVFrame* frame = Av().av_frame_alloc();
    const auto drain = [&] {
        while (Av().avcodec_receive_frame(audio.codec, frame) == 0) {
            // This is an upper bound, so the buffer grows by it and is then cut to what was made.
            // With room for 1030 stereo samples and 1024 made, it grows by 2060 values and keeps
            // 2048.
            const int room = Av().swr_get_out_samples(resampler, frame->nb_samples);
            const size_t at = sound.samples.size();
            sound.samples.resize(at + static_cast<size_t>(room) * channels);
            uint8_t* out = reinterpret_cast<uint8_t*>(sound.samples.data() + at);
            const int made = Av().swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                              frame->nb_samples);
            sound.samples.resize(at + static_cast<size_t>(std::max(made, 0)) * channels);
            Av().av_frame_unref(frame);
        }
    };
    while (Av().av_read_frame(audio.format, packet) >= 0) {
        if (packet->stream_index == audio.index && Av().avcodec_send_packet(audio.codec, packet) >= 0) {
            drain();
        }
        Av().av_packet_unref(packet);
        // Lets the destructor's join return without waiting for the rest of a long sound.
        if (stop_) {
            break;
        }
    }
    Av().avcodec_send_packet(audio.codec, nullptr);
    drain();
    Av().av_frame_free(&frame);
    Av().av_packet_free(&packet);
    Av().swr_free(&resampler);
    // Built in a local and moved in at the end, so the lock is held only for the move.
    const std::lock_guard lock(mutex_);
    sound_ = std::move(sound);
}

}  // namespace Engine::Video
