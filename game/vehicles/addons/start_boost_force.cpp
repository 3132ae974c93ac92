/*
 * Launches the selected vehicle on the first press after gameplay starts. The gameplay event arms
 * boostEnabled, OnFrame then waits for the press, and DoBoost disarms, shoots and switches the
 * component off. The target in rwd is taken at creation and refreshed on each car selection, so it
 * may be empty in between.
 */
#include "game/vehicles/addons/start_boost_force.hpp"

#include "engine/input/input.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(StartBoostForce, Engine::Component, FIELDS(power));

StartBoostForce* StartBoostForce::Instance() {
    // An empty reference starts a new search, so a launcher that appears later is still found.
    if (!instance_) {
        if (auto* found = Engine::SceneObject::FindFirst<StartBoostForce>()) {
            instance_ = Engine::Ref<StartBoostForce>(*found);
        }
    }
    return instance_.Get();
}

void StartBoostForce::OnCreate() {
    if (auto* roster = NewCarCounterManager::Instance()) {
        if (auto* car = roster->CarScript()) {
            rwd = Engine::Ref<RearWheelDrive>(*car);
        }
    }
    NewCarCounterManager::SelectedCarEvent.Add(*this, &StartBoostForce::HandleSelectedCar);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &StartBoostForce::HandleGameplayStart);
    }
}

void StartBoostForce::HandleSelectedCar(const NewCarCounterManager::CarSettings& /*settings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
}

void StartBoostForce::HandleGameplayStart() {
    boostEnabled = true;
}

void StartBoostForce::OnFrame() {
    // Testing rwd before the press keeps a tap without a vehicle from using up the boost. Once
    // set, pointerDown is not reset, so a second gameplay start gives no second tap launch.
    if (boostEnabled && !pointerDown && rwd && Engine::Input::GetMouseButtonDown(0)) {
        pointerDown = true;
        DoBoost();
    }
}

void StartBoostForce::DoBoost() {
    boostEnabled = false;
    if (auto* car = rwd.Get()) {
        car->SlingshotShoot(power);
    }
    SetEnabled(false);
}

void StartBoostForce::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &StartBoostForce::HandleSelectedCar);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &StartBoostForce::HandleGameplayStart);
    }
}
