#pragma once
// TODO(unbuilt): the car-type race; only what the ad binding and the vehicle panel call so far.

#include <cstdint>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_singleton.hpp"

/// The race's vehicle types, by number.
enum class CarTypeEnum : int32_t {};

/// The race in which each car type has its own levels.
class CarTypeController : public SceneSingleton<CarTypeController> {
public:
    /// A type was unlocked.
    static inline Engine::Event<CarTypeEnum> CarUnlockedEvent;

    int currentRaceLevel = 0;  ///< From 0.
    std::vector<CarTypeEnum> Cars;  ///< The types the panel lists, in order.

    int CurrentRaceLevel() const { return currentRaceLevel; }
    void UnlockCarByVideoSuccess() {}
    void CancelUnlockCarByVideo() {}
    bool IsCarUnlocked(CarTypeEnum /*type*/) const { return true; }
    Engine::Sprite GetSprite(CarTypeEnum /*type*/) const { return {}; }
    int GetCoinsPrice(CarTypeEnum /*type*/) const { return 0; }
    void UnlockCar(CarTypeEnum /*type*/) {}
    /// A rewarded video of purpose unlock_car towards the type.
    void UnlockCarByVideo(CarTypeEnum /*type*/) {}
};
