#pragma once
// A level animation that keeps pace with the vehicle.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

namespace Engine {
class AnimationPlayer;
class Transform;
}  // namespace Engine
class AnimatedObject;

/// Plays a level's clip (a chasing helicopter, a train alongside) in step with the vehicle's way down the track,
/// a little ahead of it, and passes the vehicle's run events on as its own.
class PlayerAnimFollower : public Engine::Component {
public:
    Engine::Ref<Engine::AnimationPlayer> anim;
    std::string animName = "Anim";
    Engine::Ref<Engine::Transform> startPosZ;
    Engine::Ref<Engine::Transform> endPosZ;
    bool preventToRevers = true;
    Engine::Curve animPosShift{{{0, 25}, {0.5f, 40}, {0.8f, 30}, {1, 0}}};  ///< Metres ahead by progress.
    float constPosShiftDelta = 0;
    Engine::Ref<RearWheelDrive> rwd;
    float minAnimFactor = -3.4028235e38f;
    float animFactor = 0;
    float animEndFactor = 0;
    float lastAnimEndFactor = 0;
    bool useDelta = true;
    float deltaRange = 25;
    float deltaIncreaseFactor = 0.35f;
    float deltaDecreaseFactor = 0.2f;
    float currentDelta = 0;
    float currentVehicleSpeed = -1;
    float lastVehicleSpeed = -1;
    bool useAnimAfterEnd = true;
    std::vector<Engine::Ref<AnimatedObject>> additionalAnims;
    bool isAnimAfterEnd = false;
    float lastVehiclePosFactor = 0;
    Engine::Vec3 lastVehiclePos;
    Engine::AuthoredEvent<> OnAnimStartEvent;
    Engine::AuthoredEvent<> OnAnimEndEvent;
    RearWheelDrive::AdditionalEvents vehicleEvents;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);
    void OnParametersSetEvent();
    void OnCarJumpEvent();
    void OnFirstCollisionEvent();
    void OnStartVehicleEvent();
    void OnStopVehicleEvent();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void StopTweens();
    void TrackSpeed(const RearWheelDrive& car);
    bool subscribed_ = false;
};
