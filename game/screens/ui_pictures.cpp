/*
 * Animates UI images frame by frame: scrolling textures, sprite sequences and an on/off pedal.
 * Each component finds or checks its targets on its own and goes quiet when they are missing. The
 * scroll and the sprite sequence advance by the engine's frame time, while the pedal polls the
 * input state each frame.
 */
#include "game/screens/ui_pictures.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_TYPE(TilingImage, Engine::Component, FIELDS(tilingSpeed, additionalImages));
ENGINE_TYPE(ImageAnimator, Engine::Component, FIELDS(framerate, loop), METHODS(StopPlaying));
ENGINE_TYPE(UIPadal, Engine::Component, FIELDS(padalOn, padalOff));

void TilingImage::OnStart() {
    image_ = GetComponent<Engine::RawImage>();
    if (image_) {
        tilingRect_ = image_->uvRect;
    }
}

void TilingImage::OnFrame() {
    const float dt = Engine::Time::Delta();
    // Wrapping keeps the offset small, so it does not lose float precision over a long run: 0.95 +
    // 0.1 gives 1.05, stored as 0.05. The remainder keeps its sign, so a negative speed runs from
    // 0 towards -1.
    tilingRect_.x = std::fmod(tilingRect_.x + dt * tilingSpeed.x, 1.0f);
    tilingRect_.y = std::fmod(tilingRect_.y + dt * tilingSpeed.y, 1.0f);
    if (image_) {
        image_->SetUvRect(tilingRect_);
    }
    // The others receive this whole rectangle, size included, so their own authored one is
    // overwritten.
    for (const auto& other : additionalImages) {
        if (other) {
            other->SetUvRect(tilingRect_);
        }
    }
}

void ImageAnimator::OnCreate() {
    image_ = GetComponent<Engine::Image>();
    if (!frameArray.empty()) {
        PlayAnimation(frameArray, framerate);
    } else {
        isPlaying_ = false;
    }
}

void ImageAnimator::PlayAnimation(std::vector<Engine::Sprite> frames, float frameSeconds) {
    frameArray = std::move(frames);
    framerate = frameSeconds;
    currentFrame_ = 0;
    timer_ = 0;
    loopCounter_ = 0;
    isPlaying_ = !frameArray.empty();
    ShowFrame();
}

void ImageAnimator::ShowFrame() {
    if (image_ && currentFrame_ < static_cast<int>(frameArray.size())) {
        image_->sprite = frameArray[static_cast<size_t>(currentFrame_)];
        image_->SetVerticesDirty();
    }
}

void ImageAnimator::OnFrame() {
    if (!isPlaying_ || frameArray.empty()) {
        return;
    }
    timer_ += Engine::Time::Delta();
    if (timer_ < framerate) {
        return;
    }
    timer_ -= framerate;  // At most one frame a rendered frame.
    const int next = (currentFrame_ + 1) % static_cast<int>(frameArray.size());
    // The wrap is noticed when the last frame's time is up, so that frame is shown for its full
    // length before the events go out. With 4 frames, frame 3 gives next = 0.
    if (next == 0) {
        ++loopCounter_;
        if (loopCounter_ == 1) {
            OnAnimationLoopedFirstTime.Raise(*this);
        }
        OnAnimationLooped.Raise(*this);
        if (!loop) {
            isPlaying_ = false;  // The last frame stays.
            return;
        }
    }
    currentFrame_ = next;
    ShowFrame();
}

void UIPadal::OnStart() {
    if (padalOff) {
        padalOff->SetActive(true);
    }
    if (padalOn) {
        padalOn->SetActive(false);
    }
}

void UIPadal::OnFrame() {
    // Polled globally: any key, button or touch counts, wherever the pointer is.
    const bool held = Engine::Input::AnyKey() || Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0;
    if (padalOn) {
        padalOn->SetActive(held);
    }
    if (padalOff) {
        padalOff->SetActive(!held);
    }
}
