/*
 * Shows and hides the notice of an unlocked vehicle, either as a timed banner or as a popup with
 * buttons. ShowNotification stores the vehicle's ID and picks the form; the hide call, a tap or a
 * button ends it and sets the ID back to -1. A named delayed call does the timed hiding, and it is
 * cancelled whenever the notice is shown anew or closed.
 */
#include "game/screens/unlock_car_notification.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/screen_sounds.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(UnlockCarNotification, Engine::Component,
            FIELDS(notificationAnim, notificationImage, notificationText, collectButtonContent, useButtonContent,
                   popupAnims),
            METHODS(HideNotification, NotificationClicked, ButtonCollect, ButtonUse));

UnlockCarNotification* UnlockCarNotification::Instance() {
    if (!instance) {
        instance = Engine::SceneObject::FindFirst<UnlockCarNotification>(true);
    }
    return instance.Get();
}

void UnlockCarNotification::OnStart() {
    if (notificationAnim) {
        notificationAnim->HideImmediately();
    }
    PopupTweens::HideImmediately(popupAnims);
    transform().SetLocalPosition({0, 0, 0});
    instance = this;
}

// Both button contents must be assigned for the popup form; with either missing the notice acts as
// a banner.
bool UnlockCarNotification::CanUseAsPopup() const {
    return collectButtonContent && useButtonContent;
}

void UnlockCarNotification::ShowNotification(float displayTime, int carID, const Engine::Sprite& carSprite,
                                             bool showUseButton) {
    // The notice is dropped here, not postponed. One already on screen keeps its picture and its
    // pending hide, because nothing has been touched yet.
    if (GameTutorial::IsAnyTutorialEnabled || carSprite.texture == nullptr) {
        return;
    }
    // A hide left over from an earlier notice would otherwise close this one too soon.
    CancelCalls(HideNotificationMethod);
    if (notificationImage) {
        notificationImage->SetEnabled(true);
        notificationImage->sprite = carSprite;
        notificationImage->SetVerticesDirty();
    }
    currentUnlockedCarID = carID;
    if (notificationAnim) {
        notificationAnim->Show([this] { ShowEnd(); });
    }
    if (CanUseAsPopup()) {
        useButtonContent->SetActive(showUseButton);
        PopupTweens::Show(popupAnims);
        // The popup ignores `displayTime`: no hide is scheduled, so it stays until a button or
        // another caller hides it.
        return;
    }
    if (displayTime > 0.001f) {
        CallLater(std::string(HideNotificationMethod), displayTime, [this] { HideNotification(); });
    }
}

void UnlockCarNotification::HideNotification() {
    currentUnlockedCarID = -1;
    CancelCalls(HideNotificationMethod);
    if (notificationAnim) {
        notificationAnim->Hide([this] { HideEnd(); });
    }
    if (CanUseAsPopup()) {
        PopupTweens::Hide(popupAnims);
    }
}

void UnlockCarNotification::NotificationClicked() {
    if (!notificationAnim || !notificationAnim->show) {
        return;
    }
    currentUnlockedCarID = -1;
    CancelCalls(HideNotificationMethod);
    notificationAnim->Hide([this] { HideEnd(); });
    auto* boards = BoardManager::Instance();
    // Only a tap made on the playMenu board leads on to the vehicle selection; on other boards it
    // just closes the banner.
    if (boards && boards->CurrentBoardIs(BoardManager::Board::playMenu)) {
        ScreenSounds::Play(ScreenSounds::Clip::buttonDown);
        boards->ShowBoard(BoardManager::Board::carSelect);
    }
}

void UnlockCarNotification::ButtonCollect() {
    HideNotification();
}

void UnlockCarNotification::ButtonUse() {
    // The choice has to come before HideNotification, which resets the ID to -1. A negative ID
    // means there is no vehicle to choose, and the popup simply closes.
    if (currentUnlockedCarID >= 0) {
        ChooseCar(currentUnlockedCarID);
    }
    HideNotification();
}

void UnlockCarNotification::ChooseCar(int carID) {
    if (auto* roster = NewCarCounterManager::Instance()) {
        roster->ChangeCar(carID, true);
    }
}
