/*
 * Shows the fortune wheel's wait on a menu button by listening to the events that
 * FortuneWheelPopup's timer raises. OnCreate subscribes and hides the object, the start event
 * fills it in and shows it, updates change the texts and the fill, and the end event swaps in the
 * ready content. The dot is separate: it is worked out anew when the wheel closes or a watched
 * wallet amount changes.
 */
#include "game/economy/rewards/fortune_unlock_timer.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/time_utils.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(FortuneUnlockTimer, Engine::Component,
            FIELDS(timerContent, timerDoneContent, doneAnimations, timerTxts, timerImages, notificationCheckCoins,
                   notificationCheckGems, notificationContent, unlockTimeInterval),
            METHODS(Clicked));

void FortuneUnlockTimer::OnCreate() {
    SceneSingleton::OnCreate();
    auto* wheel = FortuneWheelPopup::Instance();
    // Without a usable wheel the object goes off with no handlers added.
    if (!wheel || !wheel->CanInitPopup()) {
        object().SetActive(false);
        return;
    }
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.Handlers().Add(*this, &FortuneUnlockTimer::Clicked);
    }
    if (wheel->CanUseTimer()) {
        unlockTimeInterval = wheel->TimeIntervalForShow();
        // These handlers have to work on the hidden object too, as the start event is what brings
        // it back.
        FortuneWheelPopup::UnlockTimerStartEvent.Add(*this, &FortuneUnlockTimer::UnlockTimerStart);
        FortuneWheelPopup::UnlockTimerUpdateTimeEvent.Add(*this, &FortuneUnlockTimer::UnlockTimerUpdate);
        FortuneWheelPopup::UnlockTimerEndEvent.Add(*this, &FortuneUnlockTimer::UnlockTimerEnd);
        object().SetActive(false);  // It comes back when the wheel's wait starts.
    }
    if (notificationContent) {
        FortuneWheelPopup::HideEvent.Add(*this, &FortuneUnlockTimer::UpdateNotificationContent);
        if (notificationCheckCoins) {
            CoinsManager::CoinsChangedEvent.Add(*this, &FortuneUnlockTimer::CoinsChanged);
        }
        if (notificationCheckGems) {
            CoinsManager::GemsChangedEvent.Add(*this, &FortuneUnlockTimer::GemsChanged);
        }
        UpdateNotificationContent();
    }
}

void FortuneUnlockTimer::OnDestroy() {
    // The events belong to the classes and outlive this object, so a handler left behind would
    // point at a dead one. All six are cleared, whichever were added.
    FortuneWheelPopup::UnlockTimerStartEvent.RemoveAllOf(*this);
    FortuneWheelPopup::UnlockTimerUpdateTimeEvent.RemoveAllOf(*this);
    FortuneWheelPopup::UnlockTimerEndEvent.RemoveAllOf(*this);
    FortuneWheelPopup::HideEvent.RemoveAllOf(*this);
    CoinsManager::CoinsChangedEvent.RemoveAllOf(*this);
    CoinsManager::GemsChangedEvent.RemoveAllOf(*this);
}

bool FortuneUnlockTimer::IsActive() const {
    return object().ActiveSelf() && object().ActiveInHierarchy();
}

void FortuneUnlockTimer::Clicked() {
    EconomySounds::Play(SfxManager::ClipType::buttonDown);
    if (auto* wheel = FortuneWheelPopup::Instance()) {
        wheel->Show();
    }
}

void FortuneUnlockTimer::UnlockTimerStart(int time) {
    if (auto* wheel = FortuneWheelPopup::Instance()) {
        // The spin count may have moved the wait on to another interval, and the fill worked out
        // below divides by it, so it is read first.
        unlockTimeInterval = wheel->TimeIntervalForShow();
    }
    UnlockTimerUpdate(time);
    for (const auto& tween : doneAnimations) {
        if (tween) {
            tween->SetStartPosition();
        }
    }
    if (timerContent) {
        timerContent->SetActive(true);
    }
    if (timerDoneContent) {
        timerDoneContent->SetActive(false);
    }
    object().SetActive(true);
}

void FortuneUnlockTimer::UnlockTimerUpdate(int time) {
    for (const auto& text : timerTxts) {
        if (text) {
            text->SetText(Utils::TimeUtils::GetTimeString(time));
        }
    }
    // With 900 of 3600 seconds left the fill is 0.75; an interval of 0 counts as full and avoids
    // the division.
    const float progress = unlockTimeInterval > 0 ? 1 - static_cast<float>(time) / static_cast<float>(unlockTimeInterval) : 1;
    for (const auto& image : timerImages) {
        if (image) {
            image->fillAmount = progress;
        }
    }
}

void FortuneUnlockTimer::UnlockTimerEnd(int) {
    // The object isn't switched on here: TimerRoutine raises the start event first, even when no
    // time is left.
    if (timerContent) {
        timerContent->SetActive(false);
    }
    if (timerDoneContent) {
        timerDoneContent->SetActive(true);
    }
    for (const auto& tween : doneAnimations) {
        if (tween) {
            tween->Enable();
        }
    }
}

void FortuneUnlockTimer::UpdateNotificationContent() {
    if (!notificationContent) {
        return;
    }
    auto* wheel = FortuneWheelPopup::Instance();
    // A price counts only if its flag is set, so with no wheel or neither flag the dot is off.
    const bool due = wheel && ((notificationCheckCoins && wheel->CanUseForCoins()) ||
                               (notificationCheckGems && wheel->CanUseForGems()));
    notificationContent->SetActive(due);
}
