#pragma once
// Layout helpers of the screens: a size kept within bounds on odd screen shapes, a section heading that hides
// with its empty section, a dimmer that lines up with its target, a breathing width, and canvas coordinates.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
class Canvas;
class ContentSizeFitter;
class LayoutGroup;
class RectTransform;
class SceneObject;
}  // namespace Engine

/// Keeps its picture's size within bounds, optionally only on wide or narrow screens.
class ImageRectClamp : public Engine::Component {
public:
    bool setSizeWithCurrentAnchors = false;
    Engine::Vec2 minSize;
    Engine::Vec2 maxSize{9999, 9999};
    bool onlyWhenAspectBigger = false;  ///< Clamps only when width ÷ height is at least `aspectTrigger`.
    bool onlyWhenAspectLower = false;   ///< Clamps only when it is at most `aspectTrigger`.
    float aspectTrigger = 0.67f;

    float currentAspect = 0;
    Engine::Vec2 currentSize;

    bool IsSizeClamped() const { return isSizeClamped_; }
    void ClampRect();
    /// Clamps again whatever happened before.
    void TestClamp();

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    void Clamp();

    bool isReady_ = false;
    bool isSizeClamped_ = false;
};

/// Rebuilds a fitted layout when it comes back, and hides its section heading when the section is empty.
class LayoutFitterEnabler : public Engine::Component {
public:
    bool refreshOnActivation = false;
    Engine::Ref<Engine::SceneObject> titleObject;

    void SetState(bool state);
    void CheckParentChilds();
    Engine::SceneObject* titleParent();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Engine::Routine Refresh();

    Engine::Ref<Engine::SceneObject> tp_;
    Engine::Ref<Engine::ContentSizeFitter> csf_;
    Engine::Ref<Engine::LayoutGroup> lg_;
};

/// Lines a dimmer up sideways with its target.
class UIDimmerTarget : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> targetRect;

    void SetDimmerPositionX();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::RectTransform> myRect_;
};

/// Lets a box's width swell and shrink by a few percent, as a gentle call to press it.
class RectWidthAnimator : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rect;  ///< Its own when unset.
    float changePercent = 5;                  ///< Of the width, either way.
    float speed = 4;
    bool increasing = true;

    float OriginalWidth() const { return originalWidth_; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    float Width() const;
    void TakeRect();

    float originalWidth_ = 0;
    float clampedFrameTime_ = 0;
};

/// Positions on a canvas, relative to its pivot, of points in the world or on the screen.
struct CanvasExtensions {
    /// `camera` defaults to the canvas's camera (else the main one), `canvasRect` to the canvas's own box.
    static Engine::Vec2 WorldToCanvas(const Engine::Canvas& canvas, Engine::Vec3 position,
                                      const Engine::Camera* camera = nullptr,
                                      const Engine::RectTransform* canvasRect = nullptr);
    /// `position`: screen pixels from the bottom left.
    static Engine::Vec2 ScreenToCanvas(const Engine::Canvas& canvas, Engine::Vec3 position,
                                       const Engine::Camera* camera = nullptr,
                                       const Engine::RectTransform* canvasRect = nullptr);
};
