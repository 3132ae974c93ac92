/*
 * Holds the behaviour shared by store buttons whose item is bought and then chosen. A derived
 * button calls `BindItem` to forget earlier looks, `ShowState` whenever its item's state may have
 * changed, and `ListenToTaps` to route taps to its own `ButtonClicked`. The last applied states
 * are cached, with -1 meaning none, so objects are switched only on a change.
 */
#include "game/economy/store/selectable_item_button.hpp"

#include <cmath>

#include "engine/core/format.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/screens/animated_object.hpp"

namespace {

constexpr float kIconPhaseStep = 0.25f;  ///< Seconds of tween phase between neighbouring buttons.

}  // namespace

void StoreItemPriceView::ShowPrice(bool paidHere, int value) {
    const int state = paidHere ? 1 : 0;
    // The price text is rewritten only along with a change of state; `currentState` must go back
    // to -1 for a new value to appear.
    if (state == currentState) {
        return;
    }
    currentState = state;
    SelectableItemButton::SetActive(content, state == 1);
    for (auto& text : price) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", value));
        }
    }
}

void SelectableItemButton::SetActive(std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

void SelectableItemButton::PhaseTween(AnimatedObject* tween, int index) {
    if (tween) {
        const float duration = tween->AnimDuration();
        // Index 5 with a tween of 1 second gives 1.25 mod 1 = 0.25, so 0.75 is passed on. A zero
        // duration skips `fmod`, which would return NaN.
        const float offset = duration > 0 ? std::fmod(static_cast<float>(index) * kIconPhaseStep, duration) : 0;
        tween->SetDeltaStartTime(duration - offset);
    }
}

void SelectableItemButton::BindItem(int index, const Engine::Sprite& itemIcon) {
    index_ = index;
    lastUnlockedState = -1;
    lastSelectedState = -1;
    if (icon) {
        icon->sprite = itemIcon;
        icon->SetVerticesDirty();
        // An item with no texture turns the image off.
        icon->SetEnabled(itemIcon.texture != nullptr);
        PhaseTween(iconAnim.Get(), index);
        PhaseTween(iconShadowAnim.Get(), index);
    }
}

void SelectableItemButton::ListenToTaps() {
    if (button) {
        defaultButtonGraphics = button->targetGraphic;
        button->onClick.Handlers().Add(*this, &SelectableItemButton::ButtonClicked);
    }
}

void SelectableItemButton::ShowState(bool available, int unlocked, int selected) {
    // Availability is not cached and is applied at each call.
    SetActive(availableObjects, available);
    // Values other than 0 and 1 switch off both the locked and the unlocked objects.
    if (unlocked != lastUnlockedState) {
        lastUnlockedState = unlocked;
        SetActive(lockedObjects, unlocked == 0);
        SetActive(unlockedObjects, unlocked == 1);
    }
    if (selected != lastSelectedState) {
        lastSelectedState = selected;
        SetActive(unselectedObjects, selected == 0);
        SetActive(selectedObjects, selected == 1);
    }
    if (button) {
        // Locked wins over selected, and a state with no graphic of its own falls back to the
        // button's default.
        Engine::Ref<Engine::Graphic> graphic =
            unlocked == 0 ? lockedButtonGraphics : (selected == 1 ? selectedButtonGraphics : unselectedButtonGraphics);
        button->targetGraphic = graphic ? graphic : defaultButtonGraphics;
    }
}

void SelectableItemButton::PlayTapClip(bool unlocked) const {
    // Only the unlocked clip is tested, so `flag` there silences taps on locked items as well.
    if (buttonClipUnlocked != SfxManager::ClipType::flag) {
        PlayClip(unlocked ? buttonClipUnlocked : buttonClipLocked);
    }
}

void SelectableItemButton::PlayClip(SfxManager::ClipType clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}
