/*
 * Compiles to calls on NewCarCounterManager when its header is found, and otherwise to functions
 * with the same signatures that do nothing or answer false. The preprocessor makes the choice, so
 * callers need no condition of their own.
 */
#include "game/screens/roster_link.hpp"

#if __has_include("game/vehicles/roster/new_car_counter_manager.hpp")
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#define VANTOREL_HAS_ROSTER 1
#else
#define VANTOREL_HAS_ROSTER 0
#endif

namespace RosterLink {

#if VANTOREL_HAS_ROSTER

void ChangeCar(int carID) {
    if (auto* roster = NewCarCounterManager::Instance()) {
        roster->ChangeCar(carID, true);
    }
}

bool CanAddMoreCoins() {
    auto* roster = NewCarCounterManager::Instance();
    // Without a live instance the answer is false.
    return roster && roster->CanAddMoreCoins();
}

void SetDoForceDefaultCarOnNewLevel(bool value) {
    NewCarCounterManager::SetDoForceDefaultCarOnNewLevel(value);
}

#else

void ChangeCar(int /*carID*/) {}

bool CanAddMoreCoins() {
    return false;
}

void SetDoForceDefaultCarOnNewLevel(bool /*value*/) {}

#endif

}  // namespace RosterLink
