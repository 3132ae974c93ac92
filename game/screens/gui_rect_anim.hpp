#pragma once
// How a screen panel comes in and goes out: it slides between its resting place and a place just beyond the
// canvas edge, on real time, so it moves also while the game is paused or slowed.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Selectable;
}  // namespace Engine
class GuiImageAnim;

/// A panel or button that slides in from one side of the screen and out to it. While it slides or is hidden, its
/// button takes no taps, nor do the buttons under it when it carries a canvas group.
class GuiRectAnim : public Engine::Component {
public:
    enum class AnimDirection : int32_t { up = 0, down = 1, right = 2, left = 3, custom = 4 };

    AnimDirection myDirection = AnimDirection::up;  ///< The side it leaves to; `custom` uses `hideOrDeltaPos`.
    bool useOppositeExitDirection = false;          ///< Leaves to the side opposite the one it came from.
    Engine::Vec2 hideOrDeltaPos;                    ///< From shown to hidden, canvas units.
    float speed = 0.5f;                             ///< Growth of the approach factor a real second.
    bool hideImmediatelyOnCreate = false;
    bool showShowAnimOnCreate = false;
    bool disableObjectOnHide = false;  ///< Its object is off while hidden.
    bool dontChangeButton = false;     ///< Leaves the panel's button and canvas group alone.
    float zakladka = 0.01f;            ///< Margin beyond the canvas edge, as a share of the sizes.
    std::vector<Engine::Ref<GuiRectAnim>> relatedRectAnims;  ///< Shown and hidden with this one.
    std::vector<Engine::Ref<GuiImageAnim>> relatedImageAnims;
    std::vector<Engine::Ref<Engine::SceneObject>> relatedObjects;
    Engine::AuthoredEvent<> OnShowStartEvent;
    Engine::AuthoredEvent<> OnShowEndEvent;
    Engine::AuthoredEvent<> OnHideStartEvent;
    Engine::AuthoredEvent<> OnHideEndEvent;
    bool fixFirstShow = true;  ///< The first show starts from a freshly worked-out hidden place.

    // State, read and set by the screens.
    bool show = false;  ///< Shown or sliding in.
    Engine::Vec3 showPosLocal;
    Engine::Vec3 hidePosLocal;
    Engine::Vec3 hidePos;
    Engine::Vec3 oppositeHidePos;
    Engine::Vec3 oppositeHidePosLocal;

    bool IsAnimating() const { return isAnimating_; }
    void SetIsAnimating(bool animating) { isAnimating_ = animating; }
    bool IsPrepared() const { return isPrepared_; }
    AnimDirection oppositeDirection() const;

    void Show();
    /// `onComplete` runs once when the slide ends, or at once when already shown.
    void Show(std::function<void()> onComplete);
    /// After `delay` real seconds; 0 shows now. A later slide, hide or immediate show cancels it.
    void Show(float delay);
    void ShowImmediately();
    void Hide();
    void Hide(std::function<void()> onComplete);
    void HideImmediately();
    void UpdateHidePos();
    void RefreshHidePos(Engine::Vec2 deltaPos, bool setHidePos);
    void SetShowPosition(Engine::Vec3 pos);
    void EditPositions(Engine::Vec3 del);
    void EditHideDeltaPosition(Engine::Vec2 del);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Prepare();
    void SetButtonInteractable(bool interactable);
    Engine::Vec3 Position() const;
    void SetPosition(Engine::Vec3 position);
    void CancelDelayedShow();
    static Engine::Task<void> DelayedShow(Engine::Ref<GuiRectAnim> panel, double seconds,
                                          Engine::CancellationToken token);

    Engine::Ref<Engine::RectTransform> trans_;
    Engine::Ref<Engine::RectTransform> canvasRect_;
    Engine::Ref<Engine::Selectable> myButton_;
    Engine::Ref<Engine::CanvasGroup> myGroup_;
    std::function<void()> onShowEndAction_;
    std::function<void()> onHideEndAction_;
    std::shared_ptr<Engine::CancellationSource> delayedShow_;
    double tmpTime_ = 0;  ///< Real seconds when the slide began.
    bool isPrepared_ = false;
    bool isAnimating_ = false;
};

/// The panels a screen may or may not have been given: each call passes over an unset one.
namespace Panels {
void Show(const Engine::Ref<GuiRectAnim>& panel);
void Hide(const Engine::Ref<GuiRectAnim>& panel);
void HideNow(const Engine::Ref<GuiRectAnim>& panel);
/// Slides the panel in when `shown`, else out.
void Slide(const Engine::Ref<GuiRectAnim>& panel, bool shown);
void ShowAll(const std::vector<Engine::Ref<GuiRectAnim>>& panels);
/// `now`: without the slide.
void HideAll(const std::vector<Engine::Ref<GuiRectAnim>>& panels, bool now);
}  // namespace Panels
