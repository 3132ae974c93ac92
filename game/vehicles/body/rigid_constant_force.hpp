#pragma once
// More down force the higher the vehicle flies above the road.

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

class RearWheelDrive;

/// After the take-off, presses the flying vehicle down the harder the higher it is above a drawn road profile, so
/// that long flights stay low over the level.
class RigidConstantForce : public Engine::Component {
public:
    bool useConstantForce = false;
    Engine::Curve roadPosCurve = Engine::Curve::EaseInOut(0, 0, 1000, 0);  ///< Road height by metres along z.
    float maxConstAddY = -550000;  ///< N at full height.
    bool maxConstOutOfRange = false;
    float maxConstLerpLength = 25;  ///< Metres above the road that give the full force.
    float constLerpFactor = 0;
    Engine::Vec3 constValue;
    Engine::Vec3 defConstForce;
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Vec3 rwdPos;
    Engine::Vec3 jumpPos;
    Engine::Vec3 roadPos;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);
    void CarJump();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;
};
