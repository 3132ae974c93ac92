// The skip button's effect on the player's vehicle: a game over of the slingshot's car, or a soft reset that keeps
// the scene.

#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

void GameManager::SoftResetSlingshot() {
    if (liveOps || MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ombrix)) {
        // The bonus game's attempt belongs to the car on the slingshot; without one there is nothing to end.
        const auto* slingshot = SlingshotController::Instance();
        if (auto* car = slingshot ? slingshot->CurrentCar() : nullptr) {
            car->TryGameOver();
        }
        return;
    }
    if (auto* car = CarController::Instance()) {
        car->TryGameOver();
    } else {
        ResetGameplay();
    }
}

bool GameManager::SoftResetVehicle() {
    const auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    if (!vehicle) {
        return false;
    }
    vehicle->TrySoftResetGameplay();
    return true;
}
