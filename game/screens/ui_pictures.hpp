#pragma once
// Moving pictures of the screens: a tiled texture that scrolls, a flip-book of sprites, and the pedal that shows
// whether the screen is held.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {
class SceneObject;
}

/// Scrolls its raw image's texture, and that of others, by `tilingSpeed`.
class TilingImage : public Engine::Component {
public:
    Engine::Vec2 tilingSpeed{1, 1};  ///< Texture offsets a game second.
    std::vector<Engine::Ref<Engine::RawImage>> additionalImages;

    const Engine::Rect& TilingRect() const { return tilingRect_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::RawImage> image_;
    Engine::Rect tilingRect_{0, 0, 1, 1};
};

/// Shows a list of sprites one after another on its image.
class ImageAnimator : public Engine::Component {
public:
    /// Frames to play; made in code (a picture has no authored form).
    std::vector<Engine::Sprite> frameArray;
    float framerate = 0.1f;  ///< Game seconds a frame.
    bool loop = false;

    Engine::Event<ImageAnimator&> OnAnimationLoopedFirstTime;
    Engine::Event<ImageAnimator&> OnAnimationLooped;

    /// Starts from frame 0; `frames` must not be empty.
    void PlayAnimation(std::vector<Engine::Sprite> frames, float frameSeconds);
    void StopPlaying() { isPlaying_ = false; }
    bool IsPlaying() const { return isPlaying_; }
    int CurrentFrame() const { return currentFrame_; }
    int LoopCounter() const { return loopCounter_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void ShowFrame();

    Engine::Ref<Engine::Image> image_;
    float timer_ = 0;
    int currentFrame_ = 0;
    int loopCounter_ = 0;
    bool isPlaying_ = false;
};

/// The pedal on the screen: pressed while anything is held.
class UIPadal : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> padalOn;
    Engine::Ref<Engine::SceneObject> padalOff;

protected:
    void OnStart() override;
    void OnFrame() override;
};
