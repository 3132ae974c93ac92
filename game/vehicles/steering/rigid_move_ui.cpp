/*
 * Connects the on-screen steering controls to RigidMoveOnInput in both directions. Slider changes
 * set the steering target and can start the run, while the factors reported each steering frame
 * turn the wheel graphics and move the display bars. A stored variant number picks which wheel
 * graphic and which background layout are shown. The controller arrives through the init event, so
 * slider input has no steering to act on before that.
 */
#include "game/vehicles/steering/rigid_move_ui.hpp"

#include <string>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/back_button_handler.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/vehicles/steering/rigid_move_custom_area.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"

ENGINE_TYPE(RigidMoveUI, Engine::Component,
            FIELDS(startGameOnFirstClick, hideWhenMoveDisbaled, guiAnims, useOnlySlider, slider, sliderTarget,
                   sliderCurrent, middleObjectUseCurretRotation, middleObject, middleObjects, middleObjectRotMax,
                   testVariantID, testVariantID2, sliderBackgroundOrigin, sliderBackgroundTrans));

void RigidMoveUI::OnCreate() {
    PrepareSliders();
    // Must run before RefreshType, which can move the background; saved later, the original
    // placement would be lost.
    RememberBackground();
    RefreshType();
    // Subscribed at creation because RigidMoveOnInput raises this event once, from its OnStart,
    // and a later listener would miss it.
    RigidMoveOnInput::OnInitEvent.Add(*this, &RigidMoveUI::Init);
    RigidMoveOnInput::OnStopSteeringEvent.Add(*this, &RigidMoveUI::StopSteering);
    RigidMoveOnInput::OnTargetAndCurrentFactorEvent.Add(*this, &RigidMoveUI::OnTargetAndCurrentFactor);
}

void RigidMoveUI::OnDestroy() {
    RigidMoveOnInput::OnInitEvent.Remove(*this, &RigidMoveUI::Init);
    RigidMoveOnInput::OnStopSteeringEvent.Remove(*this, &RigidMoveUI::StopSteering);
    RigidMoveOnInput::OnTargetAndCurrentFactorEvent.Remove(*this, &RigidMoveUI::OnTargetAndCurrentFactor);
}

void RigidMoveUI::PrepareSliders() {
    for (auto* bar : {slider.Get(), sliderTarget.Get(), sliderCurrent.Get()}) {
        if (bar) {
            bar->minValue = -1;
            bar->maxValue = 1;
            // Set silently so that preparing the bars does not look like the player moving them.
            bar->SetValueWithoutNotify(0);
        }
    }
    if (auto* input = slider.Get()) {
        input->onValueChanged.Handlers().Add(*this, &RigidMoveUI::OnSliderValueChanged);
    }
}

void RigidMoveUI::RememberBackground() {
    if (auto* background = sliderBackgroundOrigin.Get()) {
        const auto& node = background->transform();
        sliderBackgroundOriginPos = node.LocalPosition();
        sliderBackgroundOriginScale = node.LocalScale();
        sliderBackgroundOriginRot = node.LocalRotation();
    }
}

void RigidMoveUI::OnFrame() {
    if (auto* input = slider.Get(); input && RigidMoveCustomArea::IsActive) {
        // The slider reports changes of its own value, not of the range. Held at 0.5 while the
        // range grows from 5 to 7, its target has to go from 2.5 to 3.5 m.
        OnSliderValueChanged(input->Value());
    }
}

// A null argument clears the controller, and slider handling then does nothing to the steering.
void RigidMoveUI::Init(RigidMoveOnInput* steering) {
    controller = steering ? Engine::Ref<RigidMoveOnInput>(*steering) : Engine::Ref<RigidMoveOnInput>();
    if (steering && useOnlySlider) {
        steering->UseOnlySlider(true);
    }
}

void RigidMoveUI::OnSliderValueChanged(float value) {
    if (!useOnlySlider) {
        return;
    }
    if (startGameOnFirstClick && !BackButtonHandler::IsWaitingScreen) {
        StartGameplay();
        // Stays set until gameplay has really begun, so a start that did not take effect is tried
        // again at the next slider change. The value that starts the run goes on to steer as well.
        startGameOnFirstClick = !gameWasStarted;
    }
    if (auto* steering = controller.Get(); steering && steering->useOnlySlider()) {
        steering->sliderMoveTarget = steering->moveRangeMinMax * value;
    }
}

void RigidMoveUI::StartGameplay() {
    if (gameWasStarted) {
        return;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->StartGameplay();
    }
    // Taken from the game's state and not assumed: without a manager, or if the start did not go
    // through, it stays false.
    gameWasStarted = GameManager::inGameplay;
}

void RigidMoveUI::StopSteering() {
    if (!hideWhenMoveDisbaled) {
        return;
    }
    for (const auto& panel : guiAnims) {
        if (auto* live = panel.Get()) {
            live->Hide();
        }
    }
}

void RigidMoveUI::OnTargetAndCurrentFactor(float target, float current, float rotation) {
    // The inputs are shares of a range, so a target of -0.5 with a maximum of 40 turns the wheels
    // by -20 degrees.
    const float angle = middleObjectRotMax * (middleObjectUseCurretRotation ? rotation : target);
    const auto turn = Engine::Quat::Euler(0, 0, angle);
    if (auto* wheel = middleObject.Get()) {
        wheel->SetLocalRotation(turn);
    }
    for (const auto& other : middleObjects) {
        if (auto* live = other.Get()) {
            live->SetLocalRotation(turn);
        }
    }
    if (auto* bar = sliderTarget.Get()) {
        // Set without notifying, so that showing the state does not fire the bar's change
        // handlers.
        bar->SetValueWithoutNotify(target);
    }
    if (auto* bar = sliderCurrent.Get()) {
        bar->SetValueWithoutNotify(current);
    }
}

// Variant 0 is middleObject and variant n is middleObjects[n - 1]. With two extra wheels, a stored
// 3 falls back to 0; the fallback is not written to the store.
void RigidMoveUI::RefreshType() {
    const int count = static_cast<int>(middleObjects.size());
    testToggleValue = Engine::Store::GetInt(testVariantKey, defaultTestVariant);
    if (testToggleValue > count) {
        testToggleValue = 0;
    }
    if (auto* wheel = middleObject.Get()) {
        wheel->object().SetActive(testToggleValue == 0);
    }
    for (int i = 0; i < count; ++i) {
        if (auto* live = middleObjects[i].Get()) {
            live->object().SetActive(testToggleValue == i + 1);
        }
    }
    for (auto* label : {testVariantID.Get(), testVariantID2.Get()}) {
        if (label) {
            label->SetText(std::to_string(testToggleValue));
        }
    }
    ShowBackgroundLayout(testToggleValue);
}

void RigidMoveUI::ShowBackgroundLayout(int variant) {
    auto* background = sliderBackgroundOrigin.Get();
    if (!background || sliderBackgroundTrans.empty()) {
        return;
    }
    auto& node = background->transform();
    const int count = static_cast<int>(sliderBackgroundTrans.size());
    // Variant 1 uses the first layout. Variant 0, a number past the list or an empty entry leads
    // to the remembered original placement.
    auto* layout = variant >= 1 && variant <= count ? sliderBackgroundTrans[variant - 1].Get() : nullptr;
    if (layout) {
        const auto& from = layout->transform();
        node.SetLocalPosition(from.LocalPosition());
        node.SetLocalScale(from.LocalScale());
        node.SetLocalRotation(from.LocalRotation());
    } else {
        node.SetLocalPosition(sliderBackgroundOriginPos);
        node.SetLocalScale(sliderBackgroundOriginScale);
        node.SetLocalRotation(sliderBackgroundOriginRot);
    }
}

void RigidMoveUI::TestToggleTypeSwitch() {
    // Compared before the step: a stored choice at the top of the int range is past the last wheel too.
    const int stored = Engine::Store::GetInt(testVariantKey, defaultTestVariant);
    // With two extra wheels the choice runs 0, 1, 2 and back to 0. It has to be stored before
    // RefreshType, which reads it back from the store.
    Engine::Store::SetInt(testVariantKey, stored >= static_cast<int>(middleObjects.size()) ? 0 : stored + 1);
    RefreshType();
}
