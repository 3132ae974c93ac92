/*
 * Adjusts boxes to their surroundings and converts points to canvas coordinates. The components
 * act mostly on activation: one clamps a size once, one restarts its layout and checks its
 * heading, one copies a horizontal position, and one records a base width that it then swings
 * around each frame. The canvas functions share one path: pick a camera, turn the point into
 * viewport fractions, then scale these by the canvas size and shift them by its pivot.
 */
#include "game/screens/layout_helpers.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/ui_pose.hpp"

using Engine::RectTransform;
using Engine::Vec2;

ENGINE_TYPE(ImageRectClamp, Engine::Component,
            FIELDS(setSizeWithCurrentAnchors, minSize, maxSize, onlyWhenAspectBigger, onlyWhenAspectLower,
                   aspectTrigger),
            METHODS(ClampRect, TestClamp));
ENGINE_TYPE(LayoutFitterEnabler, Engine::Component, FIELDS(refreshOnActivation, titleObject),
            METHODS(CheckParentChilds));
ENGINE_TYPE(UIDimmerTarget, Engine::Component, FIELDS(targetRect), METHODS(SetDimmerPositionX));
ENGINE_TYPE(RectWidthAnimator, Engine::Component, FIELDS(rect, changePercent, speed, increasing));

void ImageRectClamp::OnStart() {
    // Until this is set ClampRect does nothing, so an activation before the start leaves the size
    // alone and the first clamp happens here.
    isReady_ = true;
    if (!isSizeClamped_) {
        Clamp();
    }
}

void ImageRectClamp::OnEnable() {
    ClampRect();
}

void ImageRectClamp::ClampRect() {
    if (isReady_ && !isSizeClamped_) {
        Clamp();
    }
}

void ImageRectClamp::TestClamp() {
    isReady_ = true;
    isSizeClamped_ = false;
    Clamp();
}

void ImageRectClamp::Clamp() {
    // Set before the checks, so one attempt counts even when the screen shape rules the clamp out.
    // Later activations then skip the work, and TestClamp is the way to repeat it.
    isSizeClamped_ = true;
    RectTransform* rect = RectTransform::Of(object());
    if (rect == nullptr || Engine::Screen::Height() <= 0) {
        return;
    }
    currentSize = UiPose::Size(*rect);
    currentAspect = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // A 1080 x 1920 screen has the aspect 0.5625, below the default 0.67: onlyWhenAspectBigger
    // leaves the size as it is there, while onlyWhenAspectLower lets the clamp go on.
    if ((onlyWhenAspectBigger && currentAspect < aspectTrigger) ||
        (onlyWhenAspectLower && currentAspect > aspectTrigger)) {
        return;
    }
    Vec2 size = currentSize;
    size.x = std::max(size.x, minSize.x);
    size.y = std::max(size.y, minSize.y);
    // The upper bound is applied last, so it wins if the two bounds cross.
    size.x = std::min(size.x, maxSize.x);
    size.y = std::min(size.y, maxSize.y);
    if (size == currentSize) {
        return;
    }
    if (setSizeWithCurrentAnchors) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    } else {
        // With both anchors on one point the parent's size no longer counts, and sizeDelta is the
        // size itself.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = size;
    }
}

void LayoutFitterEnabler::OnCreate() {
    csf_ = GetComponent<Engine::ContentSizeFitter>();
    lg_ = GetComponent<Engine::LayoutGroup>();
    SetState(true);
}

void LayoutFitterEnabler::OnEnable() {
    StartRoutine(Refresh());
    CheckParentChilds();
}

// Keeps the fitter and the layout group off for one frame and then turns them on again, which
// makes them lay out their content anew.
Engine::Routine LayoutFitterEnabler::Refresh() {
    if (!refreshOnActivation) {
        co_return;
    }
    SetState(false);
    co_await Engine::NextFrame{};
    SetState(true);
}

void LayoutFitterEnabler::SetState(bool state) {
    if (csf_) {
        csf_->SetEnabled(state);
    }
    if (lg_) {
        lg_->SetEnabled(state);
    }
}

// The parent is looked up at the first need and kept, so moving the heading later does not change
// whose children are checked.
Engine::SceneObject* LayoutFitterEnabler::titleParent() {
    if (!tp_ && titleObject) {
        tp_ = titleObject->Parent();
    }
    return tp_.Get();
}

void LayoutFitterEnabler::CheckParentChilds() {
    Engine::SceneObject* parent = titleParent();
    if (!titleObject || parent == nullptr) {
        return;
    }
    bool anyShown = false;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const Engine::SceneObject& child = parent->Child(i);
        // The heading is left out of the count, or it would keep itself visible. ActiveSelf looks
        // at the child's own switch, so the answer holds even while the whole section is hidden.
        if (&child != titleObject.Get() && child.ActiveSelf()) {
            anyShown = true;
            break;
        }
    }
    titleObject->SetActive(anyShown);
}

void UIDimmerTarget::OnCreate() {
    myRect_ = RectTransform::Of(object());
}

void UIDimmerTarget::OnEnable() {
    SetDimmerPositionX();
}

void UIDimmerTarget::SetDimmerPositionX() {
    if (targetRect && myRect_) {
        myRect_->anchoredPosition.x = targetRect->anchoredPosition.x;
    }
}

void RectWidthAnimator::TakeRect() {
    if (!rect) {
        rect = RectTransform::Of(object());
    }
}

float RectWidthAnimator::Width() const {
    return rect ? UiPose::Size(*rect).x : 0.0f;
}

void RectWidthAnimator::OnStart() {
    TakeRect();
}

void RectWidthAnimator::OnEnable() {
    // The first activation comes before the first frame: the box is taken here too, so the width is its own.
    TakeRect();
    originalWidth_ = Width();
}

void RectWidthAnimator::OnFrame() {
    if (!rect) {
        return;
    }
    // The limits keep a long stall from throwing the width far off. With a width of 200, 5 percent
    // and speed 4, the band is 10, so a step is about 0.67 at 60 frames a second and never more
    // than 4.
    clampedFrameTime_ = std::clamp(Engine::Time::UnscaledDelta(), 0.001f, 0.1f);
    const float band = originalWidth_ * changePercent / 100;
    const float width = Width();
    const float step = band * clampedFrameTime_ * speed;
    if (increasing) {
        if (width < originalWidth_ + band) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width + step);
        } else {
            // The turn takes a frame of its own without a size change. The width can pass the edge
            // of the band by less than one step before this happens.
            increasing = false;
        }
    } else {
        if (width > originalWidth_ - band) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width - step);
        } else {
            increasing = true;
        }
    }
}

namespace {

Vec2 ViewportToCanvas(const Engine::Canvas& canvas, Engine::Vec3 viewport, const RectTransform* canvasRect) {
    const RectTransform* rect = canvasRect ? canvasRect : RectTransform::Of(canvas.object());
    if (rect == nullptr) {
        return {};
    }
    // A root canvas has no size beyond its anchors; its box is its size.
    const bool root = rect->object().Parent() == nullptr || &rect->object() == &canvas.object();
    const Vec2 size = root ? UiPose::Size(*rect) : rect->sizeDelta;
    // Viewport fractions count from the bottom left, and subtracting size times pivot makes the
    // pivot the origin. On an 800 x 600 canvas with a central pivot, (0.75, 0.5) becomes (200, 0).
    return {viewport.x * size.x - size.x * rect->pivot.x, viewport.y * size.y - size.y * rect->pivot.y};
}

// The caller's camera comes first, then the canvas's own, then the main one. The result can still
// be null, which both callers handle.
const Engine::Camera* CameraOf(const Engine::Canvas& canvas, const Engine::Camera* camera) {
    if (camera) {
        return camera;
    }
    if (canvas.worldCamera) {
        return canvas.worldCamera.Get();
    }
    return Engine::Camera::Main();
}

}  // namespace

Vec2 CanvasExtensions::WorldToCanvas(const Engine::Canvas& canvas, Engine::Vec3 position, const Engine::Camera* camera,
                                     const RectTransform* canvasRect) {
    // A world point cannot be projected without a camera, so the result is then zero, the same as
    // for a point on the pivot.
    const Engine::Camera* view = CameraOf(canvas, camera);
    if (view == nullptr) {
        return {};
    }
    return ViewportToCanvas(canvas, view->WorldToViewportPoint(position), canvasRect);
}

Vec2 CanvasExtensions::ScreenToCanvas(const Engine::Canvas& canvas, Engine::Vec3 position, const Engine::Camera* camera,
                                      const RectTransform* canvasRect) {
    const Engine::Camera* view = CameraOf(canvas, camera);
    Engine::Vec3 viewport;
    if (view) {
        viewport = view->ScreenToViewportPoint(position);
    } else if (Engine::Screen::Width() > 0 && Engine::Screen::Height() > 0) {
        // Without a camera the pixels are divided by the screen size, so x = 400 on a 1600 pixel
        // wide screen gives 0.25. If the screen has no size either, the viewport point keeps its
        // default value.
        viewport = {position.x / static_cast<float>(Engine::Screen::Width()),
                    position.y / static_cast<float>(Engine::Screen::Height()), 0};
    }
    return ViewportToCanvas(canvas, viewport, canvasRect);
}
