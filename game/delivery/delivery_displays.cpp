/*
 * Drives five small widgets that share the Delivery helpers and little else. The level board stops
 * the clock while it is up and reloads the level scene on a choice. Cargo panels and station signs
 * both show delivered / capacity, and a sign also asks TrainLevelManager to refresh the cargo
 * preview. Gauges and coins ease towards a target in OnFrame: a gauge rests once it has arrived,
 * while a coin's routine changes the target and its OnFrame does the moving.
 */
#include "game/delivery/delivery_displays.hpp"

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_level_manager.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(TrainChooseLevelBoard, Engine::Component, FIELDS(boardAnim), METHODS(ShowBoard, HideBoard, LevelButtonDown));
ENGINE_TYPE(CargoInfoPanel, Engine::Component,
            FIELDS(cargoIcon, progressFill, progressTxt, isCompletedObject, missingWagonObject, infoObject,
                   railcarIcons, missingPopup, completedPopup, infoPopup, missingPopupTxt, completedPopupTxt),
            METHODS(MissingButtonDown, CompletedButtonDown, InfoButtonDown));
ENGINE_TYPE(CompletedIndicator, Engine::Component, FIELDS(transToScale, v0, v1, label));
ENGINE_TYPE(CustomIndicator, Engine::Component,
            FIELDS(indicatorMultiplier, fillImage, textValue, useOnlyAllowedValues, roundTxtToInt, allowedValuesFill,
                   allowedValuesTxt, suffix, maxValue, updateFactor, rotation0, rotation1, rotateTrans,
                   useWordsInsteadOfValues, allowedValuesTxtToWordsTable, useWarningObject, warningObjectAnim,
                   warningObjectTreshold));
ENGINE_TYPE(CoinAnim, Engine::Component, FIELDS(image, animSpeed, DEBUG));

namespace {

constexpr double kPopupSeconds = 3;  ///< Real seconds a mark's explanation stays.
// The popup timer runs under this name so that the next press can stop it.
constexpr const char* kPopupTimer = "PopupTimer";

}  // namespace

// The level board.

void TrainChooseLevelBoard::OnStart() {
    StartRoutine(HideAtStart());
}

Engine::Routine TrainChooseLevelBoard::HideAtStart() {
    // Real time, so a stopped game clock does not hold this up.
    co_await Engine::RealSeconds(1);
    // A board opened in that second is the player's: hidden under them it would leave the clock stopped with
    // nothing on the screen to start it again, the level's banner up for good.
    if (boardAnim && !(openedSinceStart_ && boardAnim->show)) {
        boardAnim->HideImmediately();
    }
    transform().SetLocalPosition(Engine::Vec3::Zero());
}

void TrainChooseLevelBoard::ShowBoard() {
    // A second call while the board is up returns before the sound and the clock are touched.
    if (!boardAnim || boardAnim->show) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    Delivery::SetTimeScale(0);
    openedSinceStart_ = true;
    boardAnim->Show();
}

void TrainChooseLevelBoard::HideBoard() {
    // The clock is started only if this board was up; otherwise a stray call could start a clock
    // that another board has stopped.
    if (!boardAnim || !boardAnim->show) {
        return;
    }
    Delivery::SetTimeScale(1);
    boardAnim->Hide();
}

void TrainChooseLevelBoard::LevelButtonDown(int levelID) {
    // The level has to be selected before LoadMain, which loads the scene for the level selected
    // at that moment. LoadMain also starts the clock, so HideBoard is not needed here.
    if (auto* levels = LevelSelectController::Instance()) {
        levels->SetCurrentLevel(levelID);
    }
    Delivery::LoadMain();
}

// Cargo panels.

void CargoInfoPanel::Init() {
    // SetValues calls this on each update, and the guard keeps the two marks from being reset
    // after the first.
    if (initialized) {
        return;
    }
    initialized = true;
    Delivery::SetActive(isCompletedObject.Get(), false);
    Delivery::SetActive(missingWagonObject.Get(), false);
}

void CargoInfoPanel::SetValues(TrainStopTrigger& stop) {
    // Completion is final: once the order has been full, later updates change nothing on the
    // panel.
    if (isCompleted) {
        return;
    }
    Init();
    const auto* manager = TrainGameManager::Instance();
    const auto cargo = stop.cargoTypeToInteraction;
    cargoType = static_cast<int32_t>(cargo);
    railcarType = manager ? static_cast<int32_t>(manager->GetRailcarType(cargo)) : -1;
    const int delivered = stop.railcarsDelivered();
    const int capacity = stop.railcarsCapacity;
    if (manager) {
        Delivery::ShowPicture(cargoIcon.Get(), manager->GetCargoSprite(cargo));
        const std::string railcarPicture = manager->GetPreviewSprite(static_cast<TrainGameManager::RailcarType>(railcarType));
        for (const auto& icon : railcarIcons) {
            Delivery::ShowPicture(icon.Get(), railcarPicture);
        }
    }
    Delivery::SetText(progressTxt.Get(), std::to_string(delivered) + " / " + std::to_string(capacity));
    if (progressFill) {
        // An order with capacity 0 counts as full, in line with the test below, and is kept out of
        // the division. 3 of 4 fills 0.75.
        progressFill->SetFillAmount(capacity > 0 ? static_cast<float>(delivered) / static_cast<float>(capacity) : 1.0f);
    }
    if (delivered >= capacity) {
        isCompleted = true;
        Delivery::SetActive(isCompletedObject.Get(), true);
        Delivery::SetActive(missingWagonObject.Get(), false);
        Delivery::SetActive(infoObject.Get(), false);
    } else {
        // While the order is open, exactly one of the two marks is meant to show. A missing
        // manager or train counts as not carrying the cargo.
        const auto* train = manager ? manager->mainTrain.Get() : nullptr;
        const bool carried = train && train->GetRailcarWithCargoCount(cargo) > 0;
        Delivery::SetActive(missingWagonObject.Get(), !carried);
        Delivery::SetActive(infoObject.Get(), carried);
    }
    // The marks may just have changed, so an explanation opened for the earlier state is closed.
    HidePopups();
}

void CargoInfoPanel::HidePopups() {
    for (auto* popup : {missingPopup.Get(), completedPopup.Get(), infoPopup.Get()}) {
        if (popup) {
            popup->Hide();
        }
    }
}

void CargoInfoPanel::TogglePopup(GuiRectAnim* popup) {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    // The old countdown is stopped first, or it would cut short a popup opened later: opened at 0
    // s, closed at 1 s and opened again at 2 s, it stays until 5 s, not 3 s.
    StopRoutine(kPopupTimer);
    if (!popup) {
        return;
    }
    if (popup->show) {
        popup->Hide();
        return;
    }
    popup->Show();
    // The panel is passed as a parameter, not captured: parameters are copied into the coroutine,
    // while captures would die with the temporary lambda at the first wait.
    StartRoutine([](CargoInfoPanel* self) -> Engine::Routine {
        co_await Engine::RealSeconds(kPopupSeconds);
        // All three are checked because a popup opened earlier may still be up, its own timer
        // stopped by the press that started this one.
        for (auto* shown : {self->missingPopup.Get(), self->completedPopup.Get(), self->infoPopup.Get()}) {
            if (shown && shown->show) {
                shown->Hide();
            }
        }
    }(this), kPopupTimer);
}

void CargoInfoPanel::MissingButtonDown() {
    TogglePopup(missingPopup.Get());
}

void CargoInfoPanel::CompletedButtonDown() {
    TogglePopup(completedPopup.Get());
}

void CargoInfoPanel::InfoButtonDown() {
    TogglePopup(infoPopup.Get());
}

// The sign at a station.

void CompletedIndicator::SetValues(int delivered, int capacity) {
    Delivery::SetText(label.Get(), std::to_string(delivered) + " / " + std::to_string(capacity));
    // Capacity 0 shows a full bar.
    SetFactor(capacity > 0 ? static_cast<float>(delivered) / static_cast<float>(capacity) : 1.0f);
    if (auto* level = TrainLevelManager::Instance()) {
        level->UpdateCargoPreview();
    }
}

void CompletedIndicator::SetFactor(float f) {
    if (transToScale) {
        // A linear blend: with the default scales, f = 0.25 gives (1, 0.25, 1). The clamp keeps an
        // overfull order from growing the bar past v1.
        transToScale->SetLocalScale(v0 + (v1 - v0) * std::clamp(f, 0.0f, 1.0f));
    }
}

// Gauges.

int CustomIndicator::FindIndexClosestAllowedValue(const std::vector<float>& allowedValues, float value) {
    // An empty list gives 0 as well, so a caller has to check the size before using the index.
    if (allowedValues.size() < 2) {
        return 0;
    }
    size_t best = 0;
    for (size_t i = 1; i < allowedValues.size(); ++i) {
        // The strict comparison leaves a tie with the earlier entry: in {0, 10} the value 5 gives
        // index 0.
        if (std::fabs(allowedValues[i] - value) < std::fabs(allowedValues[best] - value)) {
            best = i;
        }
    }
    return static_cast<int>(best);
}

float CustomIndicator::FindClosestAllowedValue(const std::vector<float>& allowedValues, float value) {
    return allowedValues.empty() ? value : allowedValues[static_cast<size_t>(FindIndexClosestAllowedValue(allowedValues, value))];
}

void CustomIndicator::OnFrame() {
    // The exact comparison works because the last bit of the way is snapped below. A gauge at rest
    // skips all the redrawing.
    if (currentValue == targetValue) {
        return;
    }
    // Each frame covers a share of the remaining gap: at 0.02 s and factor 8 that is 0.16, so from
    // 0 to 100 the gauge reads 16, then 29.44. The clamp stops a frame longer than 0.125 s from
    // overshooting.
    currentValue += (targetValue - currentValue) * std::clamp(Engine::Time::Delta() * updateFactor, 0.0f, 1.0f);
    if (std::fabs(currentValue - targetValue) < 0.01f) {
        currentValue = targetValue;
    }
    if (textValue) {
        std::string text;
        // Words win over allowed values, and those over rounding. The word table runs parallel to
        // allowedValuesTxt; where it is too short the text is empty, and the suffix is still
        // added.
        if (useWordsInsteadOfValues) {
            const int index = FindIndexClosestAllowedValue(allowedValuesTxt, currentValue);
            text = static_cast<size_t>(index) < allowedValuesTxtToWordsTable.size()
                       ? allowedValuesTxtToWordsTable[static_cast<size_t>(index)]
                       : std::string();
        } else if (useOnlyAllowedValues) {
            text = Engine::Format("{0}", FindClosestAllowedValue(allowedValuesTxt, currentValue));
        } else if (roundTxtToInt) {
            // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives
            // 4.
            text = std::to_string(static_cast<int>(std::nearbyint(currentValue)));
        } else {
            text = Engine::Format("{0}", currentValue);
        }
        textValue->SetText(text + suffix);
    }
    if (fillImage && maxValue != 0) {
        // The fill has its own list, so it can step at other values than the text.
        const float shown = useOnlyAllowedValues ? FindClosestAllowedValue(allowedValuesFill, currentValue) : currentValue;
        fillImage->SetFillAmount(shown / maxValue);
    }
    const float share = maxValue != 0 ? currentValue / maxValue : 0.0f;
    if (rotateTrans) {
        rotateTrans->SetLocalEulerAngles(Engine::Vec3::LerpUnclamped(rotation0, rotation1, std::clamp(share, 0.0f, 1.0f)));
    }
    if (useWarningObject) {
        // The warning uses the unclamped share and needs more than the threshold: with maxValue
        // 100 and threshold 0.8, 85 switches it on and 80 does not.
        Delivery::SetActive(warningObjectAnim.Get(), share > warningObjectTreshold);
    }
}

// Coins.

void CoinAnim::Init() {
    if (!image) {
        image = Engine::Ref<Engine::Image>(GetComponent<Engine::Image>());
    }
    trans = Engine::Ref<Engine::Transform>(&transform());
    // The image's present colour is taken as the full one, so this has to run before the first
    // Show, and not during a flight, when the colour may be half faded.
    c1 = image ? image->color : Engine::Color::White();
    c0 = c1;
    c0.a = 0;
}

void CoinAnim::Show(Engine::Vec3 start, Engine::Vec3 scatter, float delay, Engine::Vec3 target) {
    // An earlier flight is stopped first, or two routines would fight over targetPos.
    StopAllRoutines();
    object().SetActive(true);
    StartRoutine(Fly(start, scatter, delay, target));
}

Engine::Routine CoinAnim::Fly(Engine::Vec3 start, Engine::Vec3 scatter, float delay, Engine::Vec3 target) {
    if (DEBUG) {
        const auto point = [](Engine::Vec3 v) { return Engine::Format("({0}, {1}, {2})", v.x, v.y, v.z); };
        Engine::Console::Error("posStart = {}, pos0 = {}, delay = {}, pos1 = {}, name = {}", point(start), point(scatter),
                               delay, point(target), object().Name());
    }
    if (image) {
        image->SetEnabled(true);
        image->color = c1;
    }
    transform().SetPosition(start);
    // First leg: during the delay OnFrame eases the coin from start to its scatter point. After
    // the wait the target changes and the second leg begins.
    targetPos = scatter;
    animSpeed = 8;
    SetEnabled(true);
    co_await Engine::RealSeconds(delay);
    targetPos = target;
    animSpeed = 6;
    while (true) {
        const float distance = Engine::Vec3::Distance(transform().Position(), target);
        if (image) {
            // The coin fades over the last 100 units: at distance 50 it has half its alpha.
            image->color = c0 + (c1 - c0) * std::min(distance * 0.01f, 1.0f);
        }
        // Easing closes in without quite arriving, so being within 5 units counts as there.
        if (distance <= 5) {
            Hide();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void CoinAnim::OnFrame() {
    // Unscaled time lets coins fly while a board has stopped the game clock.
    const float t = std::clamp(Engine::Time::UnscaledDelta() * animSpeed, 0.0f, 1.0f);
    transform().SetPosition(Engine::Vec3::Lerp(transform().Position(), targetPos, t));
}

void CoinAnim::Hide() {
    if (image) {
        image->SetEnabled(false);
    }
    // The object stays active; only the picture and this component go off, and Fly turns both on
    // again.
    SetEnabled(false);
}
