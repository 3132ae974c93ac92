/*
 * Fades a graphic's colour or a canvas group's alpha towards a shown or hidden look. Show and Hide
 * set the direction and enable the component; OnFrame then closes the gap step by step, and on
 * arrival disables the component and invokes the end event. The immediate variants apply the final
 * look in the call itself. Prepare runs first in each of these, since it caches the components and
 * the colours that the fades aim at.
 */
#include "game/screens/gui_image_anim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

ENGINE_TYPE(GuiImageAnim, Engine::Component,
            FIELDS(speed, hideImmediatelyOnCreate, disableObjectOnHide, useCanvasGroup, OnShowStartEvent,
                   OnShowEndEvent, OnHideStartEvent, OnHideEndEvent),
            METHODS(Show, Hide, ShowImmediately, HideImmediately));

namespace {
constexpr float kArrived = 0.03f;  ///< Alpha this close to its target ends a fade.
}

void GuiImageAnim::OnCreate() {
    Prepare();
}

void GuiImageAnim::Prepare() {
    if (isPrepared_) {
        return;
    }
    image_ = GetComponent<Engine::Graphic>();
    button_ = GetComponent<Engine::Selectable>();
    // Set before the hiding below, because SetAnimColor calls Prepare again and would otherwise
    // recurse without end.
    isPrepared_ = true;
    // The colour must be read before anything fades the picture, or the transparent look would be
    // kept as the shown one.
    showColor = image_ ? image_->color : Engine::Color::White();
    hideColor = showColor.WithAlpha(0);
    if (useCanvasGroup) {
        canvasGroup_ = GetComponent<Engine::CanvasGroup>();
        if (!canvasGroup_) {
            canvasGroup_ = &object().AddComponent<Engine::CanvasGroup>();
        }
    }
    if (hideImmediatelyOnCreate) {
        show = false;
        SetAnimColor(1);
        SetButton(false);
        SetEnabled(false);
        if (disableObjectOnHide) {
            object().SetActive(false);
        }
        SetImageOn(false);
    }
    isAnimating_ = false;
    // At rest the component is disabled, so OnFrame does not run. Show and Hide therefore call
    // Prepare before they enable it.
    SetEnabled(false);
}

void GuiImageAnim::SetButton(bool interactable) {
    if (button_) {
        button_->SetInteractable(interactable);
    }
}

void GuiImageAnim::SetImageOn(bool on) {
    if (image_) {
        image_->SetEnabled(on);
    }
}

// The step is a share of the gap still left, not of the whole fade: alpha 0.4 with target 1 and
// factor 0.5 gives 0.7. Factor 1 lands on the target. A canvas group, when in use, takes the fade
// alone and the picture's colour stays as it is.
void GuiImageAnim::SetAnimColor(float factor) {
    Prepare();
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (useCanvasGroup && canvasGroup_) {
        canvasGroup_->alpha += factor * ((show ? 1.0f : 0.0f) - canvasGroup_->alpha);
        return;
    }
    if (image_) {
        const Engine::Color target = show ? showColor : hideColor;
        image_->SetColor(image_->color + (target - image_->color) * factor);
    }
}

void GuiImageAnim::Show() {
    Prepare();
    OnShowStartEvent.Invoke();
    SetButton(true);
    isAnimating_ = true;
    tmpTime_ = Engine::Time::RealTime();
    show = true;
    SetEnabled(true);
    SetImageOn(true);
    if (disableObjectOnHide) {
        object().SetActive(true);
    }
}

void GuiImageAnim::Hide() {
    Prepare();
    OnHideStartEvent.Invoke();
    SetButton(false);
    isAnimating_ = true;
    tmpTime_ = Engine::Time::RealTime();
    show = false;
    SetEnabled(true);
}

void GuiImageAnim::ShowImmediately() {
    Prepare();
    OnShowStartEvent.Invoke();
    SetButton(true);
    isAnimating_ = false;
    show = true;
    SetAnimColor(1);
    SetImageOn(true);
    if (disableObjectOnHide) {
        object().SetActive(true);
    }
    OnShowEndEvent.Invoke();
}

void GuiImageAnim::HideImmediately() {
    Prepare();
    OnHideStartEvent.Invoke();
    SetButton(false);
    isAnimating_ = false;
    show = false;
    SetAnimColor(1);
    SetImageOn(false);
    SetEnabled(false);
    if (disableObjectOnHide) {
        object().SetActive(false);
    }
    OnHideEndEvent.Invoke();
}

void GuiImageAnim::SetColor(Engine::Color newShowColor) {
    Prepare();
    showColor = newShowColor;
    hideColor = newShowColor.WithAlpha(0);
    if (image_) {
        image_->SetColor(show ? showColor : hideColor);
    }
}

void GuiImageAnim::OnFrame() {
    const auto elapsed = static_cast<float>(Engine::Time::RealTime() - tmpTime_);
    float alpha = 0;
    float target = 0;
    if (useCanvasGroup && canvasGroup_) {
        alpha = canvasGroup_->alpha;
        target = show ? 1.0f : 0.0f;
    } else if (image_) {
        alpha = image_->color.a;
        target = show ? showColor.a : 0.0f;
    }
    if (std::abs(alpha - target) > kArrived) {
        SetAnimColor(elapsed * speed);
        return;
    }
    isAnimating_ = false;
    SetAnimColor(1);
    if (show) {
        SetButton(true);
        // Disabled before the event, so that a handler which starts a new fade is not switched off
        // again afterwards.
        SetEnabled(false);
        OnShowEndEvent.Invoke();
    } else {
        SetImageOn(false);
        SetButton(false);
        SetEnabled(false);
        if (disableObjectOnHide) {
            object().SetActive(false);
        }
        OnHideEndEvent.Invoke();
    }
}
