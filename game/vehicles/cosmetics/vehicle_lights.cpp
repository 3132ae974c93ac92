/*
 * Switches lamp objects on and off in three independent ways: RearLights polls the vehicle's
 * braking state each frame, CarLights decides once per gameplay start, and LightsAnim runs an
 * endless routine on game time.
 */
#include "game/vehicles/cosmetics/vehicle_lights.hpp"

#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RearLights, Engine::Component, FIELDS(lights));
ENGINE_TYPE(CarLights, Engine::Component);
ENGINE_TYPE(LightsAnim, Engine::Component, FIELDS(interval, delay, lights));

void RearLights::OnCreate() {
    if (auto* car = GetComponent<RearWheelDrive>()) {
        engine = *car;
    }
}

void RearLights::OnFrame() {
    const auto* car = engine.Get();
    const bool on = car && car->isBraking;
    for (const auto& light : lights) {
        // SetActive is called only on a change of state. With no vehicle `on` is false, so the
        // lamps go dark.
        if (auto* live = light.Get(); live && live->ActiveSelf() != on) {
            live->SetActive(on);
        }
    }
}

void CarLights::OnStart() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &CarLights::HandleGameplayStart);
    }
    // Dark until the run starts; the handler added above is what switches the object on again.
    object().SetActive(false);
}

void CarLights::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &CarLights::HandleGameplayStart);
    }
}

void CarLights::HandleGameplayStart() {
    auto* levels = LevelSelectController::Instance();
    auto* quality = QualityManager::Instance();
    if (levels && levels->IsCarLightsEnabled() && quality && quality->HqEnabled()) {
        object().SetActive(true);
        return;
    }
    object().SetActive(false);
    // Unlit head lights also leave the vehicle's hierarchy and become a root object.
    object().SetParent(nullptr, true);
}

void LightsAnim::OnStart() {
    // This check also protects Chase, which takes a remainder by lights.size().
    if (lights.empty()) {
        return;  // A chaser without lamps has nothing to light.
    }
    StartRoutine(Chase());
}

void LightsAnim::SetAll(bool on) {
    for (const auto& light : lights) {
        if (auto* live = light.Get()) {
            live->SetActive(on);
        }
    }
}

Engine::Routine LightsAnim::Chase() {
    SetAll(false);
    for (size_t i = 0;; ++i) {
        // With 3 lamps, i = 3 gives lamp 0 again and so a new pause; at the default times a round
        // lasts 0.3 + 3 * 0.2 = 0.9 seconds. A lamp that is gone still uses up its interval.
        const size_t lamp = i % lights.size();
        if (lamp == 0) {
            co_await Engine::GameSeconds(delay);
        }
        if (auto* live = lights[lamp].Get()) {
            live->SetActive(true);
        }
        co_await Engine::GameSeconds(interval);
        if (auto* live = lights[lamp].Get()) {
            live->SetActive(false);
        }
    }
}
