/*
 * Keeps the HUD wheel in step with the selected vehicle. OnStart either takes the current vehicle
 * at once, when a run is on, or waits for SelectedCarEvent. Both paths lead to CarSelected, which
 * stores the vehicle, hooks Show and Hide to the run's events and switches the frame step on.
 * OnFrame then turns the wheel until the first hit, when Hide or Disable switches the step off
 * again.
 */
#include "game/vehicles/cosmetics/steering_wheel.hpp"

#include <algorithm>

#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(SteeringWheel, Engine::Component,
            FIELDS(forceShow, showOnJump, hideOnHit, dontDisableContent, content, rotTrans, minMaxRot, useRotTrans2,
                   rotTrans2, rotTrans2Multiplier, hitLoopAnim, targetRot));

void SteeringWheel::OnCreate() {
    std::vector<GuiRectAnim*> found;
    object().FindAllInChildren(found, true);
    guiAnims.clear();
    for (auto* anim : found) {
        guiAnims.emplace_back(*anim);
        anim->HideImmediately();
    }
}

void SteeringWheel::OnStart() {
    auto* roster = NewCarCounterManager::Instance();
    if (rotTrans && roster) {
        if (GameManager::inGameplay) {
            CarSelected(roster->SelectedCarSettings());
            return;  // CarSelected leaves the step on or off.
        }
        NewCarCounterManager::SelectedCarEvent.Add(*this, &SteeringWheel::CarSelected);
    }
    SetEnabled(false);
}

void SteeringWheel::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &SteeringWheel::CarSelected);
    Unsubscribe();
}

void SteeringWheel::Unsubscribe() {
    JumpTrigger::OnJumpEvent.Remove(*this, &SteeringWheel::Show);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &SteeringWheel::Show);
        manager->OnGameplayStop.Remove(*this, &SteeringWheel::Hide);
    }
}

void SteeringWheel::CarSelected(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    // Drop the handlers of the previous selection first, or a second selection would add Show and
    // Hide again. The SelectedCarEvent handler is left in place, so later selections still arrive.
    Unsubscribe();
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rearWheelDrive = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    // With forceShow even a missing vehicle gets past this test; the next OnFrame then finds no
    // vehicle and hides the wheel.
    if ((!car || !car->CanUseRotateOnInput()) && !forceShow) {
        Disable();
        return;
    }
    auto* manager = GameManager::Instance();
    if (showOnJump) {
        JumpTrigger::OnJumpEvent.Add(*this, &SteeringWheel::Show);
    } else if (manager) {
        manager->OnGameplayStart.Add(*this, &SteeringWheel::Show);
    }
    if (manager) {
        manager->OnGameplayStop.Add(*this, &SteeringWheel::Hide);
    }
    SetEnabled(true);
}

void SteeringWheel::Show() {
    for (const auto& anim : guiAnims) {
        if (auto* live = anim.Get()) {
            live->Show();
        }
    }
}

void SteeringWheel::Hide() {
    SetEnabled(false);
    // Without animations nothing can slide out, so the content is switched off directly.
    if (guiAnims.empty()) {
        Disable();
        return;
    }
    for (const auto& anim : guiAnims) {
        if (auto* live = anim.Get()) {
            live->Hide();
        }
    }
}

void SteeringWheel::Disable() {
    if (!dontDisableContent) {
        if (auto* shown = content.Get()) {
            shown->SetActive(false);
        }
    }
    if (auto* loop = hitLoopAnim.Get()) {
        loop->Enable();
    }
    SetEnabled(false);
}

void SteeringWheel::OnFrame() {
    auto* car = rearWheelDrive.Get();
    if (!car) {
        Hide();
        return;
    }
    TurnWheel(*car);
    // Vehicles with useInputConstantForce keep their wheel after a hit. The others lose it on the
    // ground or on water alike.
    if (!car->useInputConstantForce && (car->AfterFirstHit() || car->IsOnWaterHit())) {
        if (hideOnHit) {
            Hide();
        } else {
            Disable();
        }
    }
}

void SteeringWheel::TurnWheel(const RearWheelDrive& car) {
    // Maps the input 0..1 to -minMaxRot..minMaxRot, with 0.5 as the centre: at 90 degrees, an
    // input of 0.25 gives 90 * 2 * 0.25 - 90 = -45.
    const float angle = minMaxRot * 2 * std::clamp(car.targetInputRotationNorm(), 0.0f, 1.0f) - minMaxRot;
    if (auto* wheel = rotTrans.Get()) {
        wheel->SetLocalRotation(Engine::Quat::Euler(targetRot.x, targetRot.y, angle));
    }
    if (useRotTrans2) {
        if (auto* second = rotTrans2.Get()) {
            // The multiplier scales the whole Euler vector, the fixed x and y tilt included, not
            // just the wheel angle.
            second->SetLocalRotation(Engine::Quat::Euler(Engine::Vec3{targetRot.x, targetRot.y, angle} *
                                                         rotTrans2Multiplier));
        }
    }
}
