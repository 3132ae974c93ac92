/*
 * Slides a panel between its resting place and a hidden place, carrying related panels, pictures
 * and objects along. Prepare records the resting place once; UpdateHidePos derives the hidden one
 * from the canvas and panel sizes. Show and Hide store a callback, set the direction and enable
 * the component, and OnFrame then moves the panel until it arrives, disables the component and
 * reports the end. A delayed show waits in a task that Show, Hide or ShowImmediately cancels.
 * Without a canvas above it the panel stays unprepared and the calls to show or hide it return
 * early.
 */
#include "game/screens/gui_rect_anim.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/ui_pose.hpp"

using Engine::Vec2;
using Engine::Vec3;
using Direction = GuiRectAnim::AnimDirection;

ENGINE_ENUM(GuiRectAnim::AnimDirection, up, down, right, left, custom);
ENGINE_TYPE(GuiRectAnim, Engine::Component,
            FIELDS(myDirection, useOppositeExitDirection, hideOrDeltaPos, speed, hideImmediatelyOnCreate,
                   showShowAnimOnCreate, disableObjectOnHide, dontChangeButton, zakladka, relatedRectAnims,
                   relatedImageAnims, relatedObjects, OnShowStartEvent, OnShowEndEvent, OnHideStartEvent,
                   OnHideEndEvent, fixFirstShow),
            METHODS(ShowImmediately, HideImmediately));

namespace {

/// Slides closer than this (canvas units) count as arrived.
constexpr float kArrived = 0.03f;

Vec3 Flat(Vec2 v) {
    return {v.x, v.y, 0};
}

}  // namespace

GuiRectAnim::AnimDirection GuiRectAnim::oppositeDirection() const {
    switch (myDirection) {
        case Direction::up:
            return Direction::down;
        case Direction::down:
            return Direction::up;
        case Direction::right:
            return Direction::left;
        case Direction::left:
            return Direction::right;
        default:
            return Direction::custom;
    }
}

Vec3 GuiRectAnim::Position() const {
    return UiPose::LocalPosition(object());
}

void GuiRectAnim::SetPosition(Vec3 position) {
    UiPose::SetLocalPosition(object(), position);
}

void GuiRectAnim::SetButtonInteractable(bool interactable) {
    if (dontChangeButton) {
        return;
    }
    if (myButton_) {
        myButton_->SetInteractable(interactable);
    }
    // A panel of buttons that each keep their own state (an upgrade greyed for want of coins) shuts them together.
    if (myGroup_) {
        myGroup_->interactable = interactable;
    }
}

void GuiRectAnim::OnCreate() {
    Prepare();
}

// Runs from OnCreate or from the first call that needs it, whichever comes sooner. When no canvas
// is found, isPrepared_ stays false, so the next call searches again.
void GuiRectAnim::Prepare() {
    if (isPrepared_) {
        return;
    }
    myButton_ = GetComponent<Engine::Selectable>();
    myGroup_ = GetComponent<Engine::CanvasGroup>();
    Engine::Canvas* canvas = FindInParents<Engine::Canvas>(true);
    if (canvas == nullptr) {
        object().SetActive(false);
        Engine::Console::Error("canvas==null " + object().Name());
        return;
    }
    canvasRect_ = Engine::RectTransform::Of(canvas->object());
    // Set before the Show below, which calls Prepare itself and would otherwise recurse without
    // end.
    isPrepared_ = true;
    trans_ = Engine::RectTransform::Of(object());
    // The place the object has now becomes its resting place, so it must be read before the panel
    // is moved to its hidden place.
    showPosLocal = Position();
    hidePos = showPosLocal + Flat(hideOrDeltaPos);
    bool sliding = false;
    if (showShowAnimOnCreate) {
        UpdateHidePos();
        SetPosition(hidePos);
        Show(std::function<void()>{});
        sliding = true;
    }
    // UpdateHidePos leaves the hidden place of a custom panel alone, so hidePosLocal is filled
    // here for that case.
    hidePosLocal = hidePos;
    if (hideImmediatelyOnCreate) {
        UpdateHidePos();
        show = false;
        SetPosition(hidePosLocal);
        if (disableObjectOnHide) {
            object().SetActive(false);
        }
        sliding = false;
    }
    // A slide started above needs the component enabled for OnFrame; switching it off here would
    // freeze the panel at its hidden place.
    if (!sliding) {
        isAnimating_ = false;
        SetEnabled(false);
    }
}

void GuiRectAnim::UpdateHidePos() {
    // A custom panel keeps the hidden place that Prepare or RefreshHidePos gave it.
    if (myDirection == Direction::custom) {
        if (useOppositeExitDirection) {
            oppositeHidePos = oppositeHidePosLocal = hidePos * -1.0f;
        }
        return;
    }
    const Vec2 canvas = canvasRect_ ? UiPose::Size(*canvasRect_) : Vec2();
    const Vec2 panel = trans_ ? UiPose::Size(*trans_) : Vec2();
    // Half the canvas plus half the panel takes a centred panel just past the edge, and zakladka
    // adds the margin. For direction up, a canvas 1000 high, a panel 200 high and zakladka 0.01, m
    // is 0.51 and the offset 510 + 102 = 612: the panel's lower edge lies at 512, 12 beyond the
    // canvas edge at 500.
    const float m = zakladka + 0.5f;
    hideOrDeltaPos = {};
    switch (myDirection) {
        case Direction::up:
            hideOrDeltaPos.y = canvas.y * m + panel.y * m;
            break;
        case Direction::down:
            hideOrDeltaPos.y = -(canvas.y * m) - panel.y * m;
            break;
        case Direction::right:
            hideOrDeltaPos.x = canvas.x * m + panel.x * m;
            break;
        default:
            hideOrDeltaPos.x = -(canvas.x * m) - panel.x * m;
            break;
    }
    hidePos = hidePosLocal = showPosLocal + Flat(hideOrDeltaPos);
    if (useOppositeExitDirection) {
        oppositeHidePos = oppositeHidePosLocal = showPosLocal - Flat(hideOrDeltaPos);
    }
}

void GuiRectAnim::Show() {
    Show(std::function<void()>{});
}

void GuiRectAnim::Show(std::function<void()> onComplete) {
    Prepare();
    if (!isPrepared_) {
        return;
    }
    // Clearing show here lets the first call slide in even a panel already flagged as shown, which
    // would otherwise return just below.
    if (fixFirstShow) {
        fixFirstShow = false;
        UpdateHidePos();
        show = false;
        SetPosition(hidePos);
    }
    // Also true while the panel is still sliding in: the new callback then runs before the slide
    // ends, and one stored earlier is dropped without running.
    if (show) {
        onShowEndAction_ = nullptr;
        onHideEndAction_ = nullptr;
        if (onComplete) {
            onComplete();
        }
        return;
    }
    // After leaving on the opposite side the panel lies there, so it is put back on its entry side
    // first. With direction left it comes in from the left and goes out to the right.
    if (useOppositeExitDirection) {
        SetPosition(hidePosLocal);
    }
    onShowEndAction_ = std::move(onComplete);
    onHideEndAction_ = nullptr;
    SetButtonInteractable(false);
    isAnimating_ = true;
    tmpTime_ = Engine::Time::RealTime();
    show = true;
    SetEnabled(true);
    if (disableObjectOnHide) {
        object().SetActive(true);
    }
    OnShowStartEvent.Invoke();
    for (const auto& related : relatedRectAnims) {
        if (related) {
            related->Show();
        }
    }
    for (const auto& related : relatedImageAnims) {
        if (related) {
            related->Show();
        }
    }
    for (const auto& related : relatedObjects) {
        if (related) {
            related->SetActive(true);
        }
    }
    CancelDelayedShow();
}

void GuiRectAnim::Show(float delay) {
    if (delay == 0) {
        Show();
        return;
    }
    // A new delay replaces the one still waiting, so at most one delayed show is pending.
    CancelDelayedShow();
    delayedShow_ = std::make_shared<Engine::CancellationSource>();
    DelayedShow(Engine::Ref<GuiRectAnim>(this), delay, delayedShow_->Token());
}

// Static, with a reference instead of `this`, because the panel may be destroyed during the wait.
// After it, both the reference and the token are checked before the panel is touched.
Engine::Task<void> GuiRectAnim::DelayedShow(Engine::Ref<GuiRectAnim> panel, double seconds,
                                            Engine::CancellationToken token) {
    co_await Engine::Delay(seconds, token);
    if (panel && !token.IsCancellationRequested()) {
        // Dropped first, so the CancelDelayedShow inside Show finds nothing to cancel.
        panel->delayedShow_.reset();
        panel->Show();
    }
}

void GuiRectAnim::CancelDelayedShow() {
    if (delayedShow_) {
        delayedShow_->Cancel();
        delayedShow_.reset();
    }
}

// Places the panel without a slide and invokes the start and end events in the same call, with the
// related items shown between them.
void GuiRectAnim::ShowImmediately() {
    Prepare();
    if (!isPrepared_) {
        return;
    }
    SetButtonInteractable(true);
    isAnimating_ = false;
    show = true;
    SetPosition(showPosLocal);
    if (disableObjectOnHide) {
        object().SetActive(true);
    }
    OnShowStartEvent.Invoke();
    for (const auto& related : relatedRectAnims) {
        if (related) {
            related->ShowImmediately();
        }
    }
    for (const auto& related : relatedImageAnims) {
        if (related) {
            related->ShowImmediately();
        }
    }
    for (const auto& related : relatedObjects) {
        if (related) {
            related->SetActive(true);
        }
    }
    OnShowEndEvent.Invoke();
    CancelDelayedShow();
}

void GuiRectAnim::Hide() {
    Hide(std::function<void()>{});
}

// Unlike Show, this has no early return for a panel already hidden: its start event is invoked
// again and OnFrame runs through to the end event.
void GuiRectAnim::Hide(std::function<void()> onComplete) {
    Prepare();
    if (!isPrepared_) {
        return;
    }
    OnHideStartEvent.Invoke();
    // The related panels must not lead back to this one, since nothing in Hide would stop such a
    // loop.
    for (const auto& related : relatedRectAnims) {
        if (related) {
            related->Hide();
        }
    }
    for (const auto& related : relatedImageAnims) {
        if (related) {
            related->Hide();
        }
    }
    for (const auto& related : relatedObjects) {
        if (related) {
            related->SetActive(false);
        }
    }
    SetButtonInteractable(false);
    // Worked out afresh for each hide, so a canvas or panel that has changed size since the last
    // slide is still cleared.
    UpdateHidePos();
    onShowEndAction_ = nullptr;
    onHideEndAction_ = std::move(onComplete);
    isAnimating_ = true;
    tmpTime_ = Engine::Time::RealTime();
    show = false;
    SetEnabled(true);
    CancelDelayedShow();
}

void GuiRectAnim::HideImmediately() {
    SetButtonInteractable(false);
    Hide();
    // Hide returns silently when Prepare fails, so the check is repeated before the panel is
    // placed.
    if (!isPrepared_) {
        return;
    }
    SetPosition(hidePos);
    if (disableObjectOnHide) {
        object().SetActive(false);
    }
    PopupTweens::HideImmediately(relatedRectAnims, relatedImageAnims);
    for (const auto& related : relatedObjects) {
        if (related) {
            related->SetActive(false);
        }
    }
}

// Sets the hidden place as an offset from the resting one: rest (0, 100) and delta (0, -80) give
// (0, 20). It lasts only for custom panels, as the next UpdateHidePos replaces it for the other
// directions. A panel in mid-slide is not moved, which avoids a visible jump.
void GuiRectAnim::RefreshHidePos(Vec2 deltaPos, bool setHidePos) {
    Prepare();
    hidePos = hidePosLocal = showPosLocal + Flat(deltaPos);
    if (setHidePos && !isAnimating_) {
        SetPosition(hidePos);
    }
}

// Ignored before Prepare, which takes the resting place from the object itself. The panel does not
// move here; the new place counts from its next slide, or at once for one under way.
void GuiRectAnim::SetShowPosition(Vec3 pos) {
    if (isPrepared_) {
        showPosLocal = pos;
        UpdateHidePos();
    }
}

void GuiRectAnim::EditPositions(Vec3 del) {
    if (isPrepared_) {
        showPosLocal += del;
        hidePosLocal += del;
    }
    // Object and resting place shift alike, so the distance left in a slide-in stays the same.
    // Before Prepare just the object moves, and its new place is later recorded as the resting
    // one.
    SetPosition(Position() + del);
}

void GuiRectAnim::EditHideDeltaPosition(Vec2 del) {
    hideOrDeltaPos += del;
    hidePosLocal += Flat(del);
}

void GuiRectAnim::OnFrame() {
    const auto elapsed = static_cast<float>(Engine::Time::RealTime() - tmpTime_);
    const Vec3 target = show ? showPosLocal : (useOppositeExitDirection ? oppositeHidePosLocal : hidePosLocal);
    const Vec3 current = Position();
    if (Vec3::Distance(current, target) > kArrived) {
        // Each frame covers a share of the remaining gap, and the share grows with time: at speed
        // 0.5, 0.2 seconds after the start, it is 0.1, so a gap of 600 shrinks to 540. The clamp
        // keeps a long frame from overshooting the target.
        SetPosition(current + (target - current) * std::clamp(elapsed * speed, 0.0f, 1.0f));
        return;
    }
    isAnimating_ = false;
    SetPosition(target);
    // Comes before the callbacks, since one of them may start another slide, which needs the
    // component enabled.
    SetEnabled(false);
    if (show) {
        SetButtonInteractable(true);
        // The action is taken out before it runs, so it runs once, and a Hide or Show it makes can
        // store a callback of its own without losing it.
        if (auto action = std::exchange(onShowEndAction_, nullptr)) {
            action();
        }
        OnShowEndEvent.Invoke();
    } else {
        if (disableObjectOnHide) {
            object().SetActive(false);
        }
        if (auto action = std::exchange(onHideEndAction_, nullptr)) {
            action();
        }
        OnHideEndEvent.Invoke();
    }
}

namespace Panels {

void Show(const Engine::Ref<GuiRectAnim>& panel) {
    if (panel) {
        panel->Show();
    }
}

void Hide(const Engine::Ref<GuiRectAnim>& panel) {
    if (panel) {
        panel->Hide();
    }
}

void HideNow(const Engine::Ref<GuiRectAnim>& panel) {
    if (panel) {
        panel->HideImmediately();
    }
}

void Slide(const Engine::Ref<GuiRectAnim>& panel, bool shown) {
    shown ? Show(panel) : Hide(panel);
}

void ShowAll(const std::vector<Engine::Ref<GuiRectAnim>>& panels) {
    for (const auto& panel : panels) {
        Show(panel);
    }
}

// A panel listed twice has its hide-start event invoked twice, because Hide does not skip a hidden
// panel.
void HideAll(const std::vector<Engine::Ref<GuiRectAnim>>& panels, bool now) {
    for (const auto& panel : panels) {
        now ? HideNow(panel) : Hide(panel);
    }
}

}  // namespace Panels
