#pragma once
// A level's own range for drag steering.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

class RearWheelDrive;
class RigidMoveOnInput;

/// A level's own room to steer sideways, and optionally its own down force on the vehicle.
class RigidMoveCustomPerLevel : public Engine::Component {
public:
    float moveRangeMinMax = 9;  ///< Metres either side.
    bool useCustomConstantForce = false;
    Engine::Vec3 customConstantForce{0, -11000, 0};  ///< World axes, N.
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<RigidMoveOnInput> rmoi;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
