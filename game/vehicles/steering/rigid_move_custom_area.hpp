#pragma once
// A stretch of a level that widens or narrows drag steering.

#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class Transform;
}

class RearWheelDrive;
class RigidMoveOnInput;

/// A stretch of a level over which the room to steer the vehicle sideways, and how fast it moves there, change
/// smoothly from the start marker to the end marker.
class RigidMoveCustomArea : public Engine::Component {
public:
    static inline bool IsActive = false;  ///< Some area is changing the range now.

    float endMoveRangeMinMax = 9;  ///< Metres either side at the end marker.
    float endSpeedMultiplier = 1;
    Engine::Ref<Engine::Transform> startRangeArea;
    Engine::Ref<Engine::Transform> endRangeArea;
    bool isReady = false;
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<RigidMoveOnInput> rmoi;
    float defaultMoveRangeMinMax = 0;
    float defaultSpeedMultiplier = 0;
    bool isRangeChanging = false;
    float rangeChangingFactor = 0;

    void StartChangeRange();
    void EndChangeRange();
    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
};
