/*
 * Switches the game between normal and hard mode, keeps the choice in the store and shows it on
 * the menu. SwitchMode flips the stored value, refreshes wallet and upgrades, enables the
 * component so that OnFrame moves the switch, and raises OnModeChange. Each enabled
 * ExtremeModeObject subscribed to that event then swaps its sprite or text colour. Board events
 * decide what the menu shows, and level loads turn hard mode off when the next level is locked.
 * OnFrame disables the component once the switch has arrived.
 */
#include "game/flow/extreme_mode_controller.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/ui_pose.hpp"

ENGINE_TYPE(ExtremeModeController, Engine::Component,
            FIELDS(extremeModeUI, extremeModeAnims, useSimpleSwitch, easyIcon, hardIcon, handleTrans, handleOnPos,
                   handleOffPos, normalModeImage, extremeModeImage, imageOnColor, imageOffColor, speed),
            Method<&ExtremeModeController::SwitchMode>("SwitchMode"));
ENGINE_TYPE(ExtremeModeObject, Engine::Component,
            FIELDS(swapSprite, extremeOnSprite, extremeOffSprite, myImage, swapTextColor, extremeOnColor,
                   extremeOffColor, myText, DEBUG));

namespace {

constexpr const char* kExtremeModeKey = "ExtremeMode";

void SetShown(const std::vector<Engine::Ref<GuiRectAnim>>& panels, bool shown) {
    for (const auto& panel : panels) {
        if (panel) {
            shown ? panel->Show() : panel->Hide();
        }
    }
}

}  // namespace

ExtremeModeController* ExtremeModeController::Instance() {
    if (!instance_) {
        // The result can still be null when no controller is found, so callers have to test it.
        instance_ = Engine::SceneObject::FindFirst<ExtremeModeController>(false);
    }
    return instance_.Get();
}

// The store is read from memory, so it is the one place the mode is kept: a value written there by any part is
// the mode at once.
bool ExtremeModeController::IsExtreme() {
    // With nothing stored the mode is normal, and so is any value other than 1.
    return Engine::Store::GetInt(kExtremeModeKey, 0) == 1;
}

void ExtremeModeController::SetIsExtreme(bool extreme) {
    Engine::Store::SetInt(kExtremeModeKey, extreme ? 1 : 0);
}

bool ExtremeModeController::NextLevelUnlocked() {
    auto* levels = LevelSelectController::Instance();
    // A missing level selector counts as locked, which makes CheckIfNextLevelIsUnlocked turn hard
    // mode off.
    return levels && levels->IsNextLevelUnlocked();
}

void ExtremeModeController::OnStart() {
    ShowModeAtOnce();
    if (!subscribed_) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &ExtremeModeController::OnBoardShow);
        }
        LevelSelectController::LevelLoadedEvent.Add(*this, &ExtremeModeController::OnLevelLoaded);
        subscribed_ = true;
    }
    PopupTweens::HideImmediately(extremeModeUI, extremeModeAnims);
    // Must come before the check below: that may call SwitchMode, which enables the component to
    // run the switch's movement, and disabling afterwards would stop it.
    SetEnabled(false);
    CheckIfNextLevelIsUnlocked();
}

void ExtremeModeController::OnDestroy() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &ExtremeModeController::OnBoardShow);
    }
    LevelSelectController::LevelLoadedEvent.Remove(*this, &ExtremeModeController::OnLevelLoaded);
}

void ExtremeModeController::ShowModeAtOnce() {
    const bool hard = IsExtreme();
    // Setting factor to the end that is shown gives the next switch its right starting point.
    factor = hard ? 1.0f : 0.0f;
    if (useSimpleSwitch) {
        if (easyIcon) {
            easyIcon->SetActive(!hard);
        }
        if (hardIcon) {
            hardIcon->SetActive(hard);
        }
        return;
    }
    ShowHandle(factor);
}

void ExtremeModeController::ShowHandle(float f) {
    if (handleTrans) {
        // A straight blend from the off place at 0 to the on place at 1: with x from -40 to 40, f
        // = 0.25 gives -20.
        UiPose::SetLocalPosition(handleTrans->object(), handleOffPos + (handleOnPos - handleOffPos) * f);
    }
    if (normalModeImage) {
        // The two images fade in opposite directions: at 0 the normal one has the on colour and
        // the hard one the off colour, at 1 the reverse.
        normalModeImage->color = imageOnColor + (imageOffColor - imageOnColor) * f;
    }
    if (extremeModeImage) {
        extremeModeImage->color = imageOffColor + (imageOnColor - imageOffColor) * f;
    }
}

void ExtremeModeController::CheckIfNextLevelIsUnlocked() {
    // SwitchMode is a toggle, so the IsExtreme test is what keeps this from turning hard mode on.
    if (!NextLevelUnlocked() && IsExtreme()) {
        SwitchMode();
    }
}

void ExtremeModeController::OnLevelLoaded(const std::string&, bool, const std::vector<Engine::SceneObject*>&) {
    CheckIfNextLevelIsUnlocked();
}

void ExtremeModeController::OnBoardShow(BoardManager::Board board) {
    // Any board other than the play menu hides both groups, as does a locked next level.
    const bool onMenu = board == BoardManager::Board::playMenu && NextLevelUnlocked();
    SetShown(extremeModeUI, onMenu);
    SetShown(extremeModeAnims, onMenu && IsExtreme());
}

void ExtremeModeController::SwitchMode() {
    // Stored first, because the steps below and the event's listeners read the mode back through
    // IsExtreme.
    SetIsExtreme(!IsExtreme());
    SetShown(extremeModeAnims, IsExtreme());
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->RefreshCounter(true, true);
    }
    if (auto* upgrades = CarParameterManager::Instance()) {
        upgrades->RefreshBoard();
        upgrades->UpdateCurrentCarParameters();
    }
    // factor is left alone, so a second switch in mid travel turns the handle round from where it
    // is.
    SetEnabled(true);
    OnModeChange.Raise();
}

void ExtremeModeController::OnFrame() {
    const bool hard = IsExtreme();
    if (useSimpleSwitch) {
        if (easyIcon) {
            easyIcon->SetActive(!hard);
        }
        if (hardIcon) {
            hardIcon->SetActive(hard);
        }
        // The icons have no travel, so a single frame settles them and the component goes off
        // again.
        factor = hard ? 1.0f : 0.0f;
        SetEnabled(false);
        return;
    }
    ShowHandle(std::clamp(factor, 0.0f, 1.0f));
    const float step = speed * Engine::Time::Delta();
    // At speed 4 and 0.05 seconds a frame the step is 0.2, so a full travel takes about a quarter
    // of a second.
    factor += hard ? step : -step;
    if ((hard && factor >= 1) || (!hard && factor <= 0)) {
        // A step can overshoot, say from 0.9 to 1.1, so the value is set to the exact end and
        // drawn once more before the frames stop.
        factor = hard ? 1.0f : 0.0f;
        ShowHandle(factor);
        SetEnabled(false);
    }
}

void ExtremeModeObject::OnEnable() {
    if (DEBUG) {
        Engine::Console::Error("ExtremeModeObject enabled");
    }
    Unsubscribe();  // Once per enable: a second handler would apply the mode twice per switch.
    if (auto* controller = ExtremeModeController::Instance()) {
        controller->OnModeChange.Add(*this, &ExtremeModeObject::HandleExtrmeModeChange);
        // Remembered so that Unsubscribe removes the handler from this very controller, even if
        // Instance later returns another.
        subscribedTo_ = controller;
    }
    // The mode may have changed while this object was disabled and not listening, so it is applied
    // right away, with or without a controller.
    HandleExtrmeModeChange();
}

void ExtremeModeObject::OnDisable() {
    Unsubscribe();
}

void ExtremeModeObject::OnDestroy() {
    Unsubscribe();
}

void ExtremeModeObject::Unsubscribe() {
    if (auto* controller = subscribedTo_.Get()) {
        controller->OnModeChange.Remove(*this, &ExtremeModeObject::HandleExtrmeModeChange);
    }
    // Clearing the reference makes a repeated call do nothing, as when OnDestroy follows
    // OnDisable.
    subscribedTo_ = nullptr;
}

void ExtremeModeObject::HandleExtrmeModeChange() {
    const bool hard = ExtremeModeController::IsExtreme();
    if (DEBUG) {
        Engine::Console::Error(hard ? "HandleExtrmeModeChange TRUE" : "HandleExtrmeModeChange FALSE");
    }
    if (swapSprite) {
        // A component found here is kept for later switches; if there is none, the swap is skipped
        // and the search is made again next time.
        if (!myImage) {
            myImage = GetComponent<Engine::Image>();
        }
        if (myImage) {
            myImage->sprite = hard ? extremeOnSprite : extremeOffSprite;
        }
    }
    if (swapTextColor) {
        if (!myText) {
            myText = GetComponent<Engine::Text>();
        }
        if (myText) {
            myText->color = hard ? extremeOnColor : extremeOffColor;
        }
    }
}
