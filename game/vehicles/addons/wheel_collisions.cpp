/*
 * Counts a wheel's 2D contacts and forwards enter and stay contacts to the car controller. Enter
 * raises the count, exit lowers it, and the touching flag follows. All three handlers first check
 * isActive_, which DisableCollisions clears.
 */
#include "game/vehicles/addons/wheel_collisions.hpp"

#include "engine/physics2d/physics2d.hpp"
#include "game/vehicles/car2d/car_controller.hpp"

ENGINE_TYPE(WheelCollisions, Engine::Component);

void WheelCollisions::OnCreate() {
    isActive_ = true;
    useCarController = CarController::Instance() != nullptr;
}

void WheelCollisions::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!isActive_) {
        return;
    }
    isTouching_ = true;
    ++touchedCount;
    // The controller is fetched anew per contact, as it may be gone since OnCreate saw it.
    if (auto* car = useCarController ? CarController::Instance() : nullptr) {
        car->OnWheelCollisionEnter2D(contact);
    }
}

void WheelCollisions::OnCollisionStay2D(const Engine::Collision2D& contact) {
    if (!isActive_) {
        return;
    }
    isTouching_ = true;
    if (auto* car = useCarController ? CarController::Instance() : nullptr) {
        car->OnWheelCollisionStay2D(contact);
    }
}

void WheelCollisions::OnCollisionExit2D(const Engine::Collision2D& /*contact*/) {
    if (!isActive_) {
        return;
    }
    // Stopping at zero keeps an unmatched exit from making the count negative; from 2 contacts,
    // one exit leaves 1 and the wheel still touching.
    if (touchedCount <= 1) {
        touchedCount = 0;
        isTouching_ = false;
    } else {
        --touchedCount;
        isTouching_ = true;
    }
}

void WheelCollisions::DisableCollisions() {
    isTouching_ = false;
    isActive_ = false;
    touchedCount = 0;
}
