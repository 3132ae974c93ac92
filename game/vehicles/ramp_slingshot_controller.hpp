#pragma once
// The slingshot that holds the ramp vehicle at the top before its run.

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class AnimationPlayer;
}  // namespace Engine

class RearWheelDrive;

/// A band at the top of the ramp that holds the player's vehicle: the player pulls down, and on letting go the
/// vehicle starts its run with a speed that grows with the pull. A pull let go early finishes by itself.
class RampSlingshotController : public SceneSingleton<RampSlingshotController> {
public:
    bool enableAiming = false;
    Engine::Ref<Engine::Transform> aimingParent;
    float slingshotMaxAimAngle = 25;   ///< Degrees, both sides.
    float aimingMultiplier = 0.02f;    ///< Degrees a pixel of sideways drag.
    Engine::Ref<Engine::Transform> slingshotHandleTrans;
    Engine::Ref<RearWheelDrive> carOnSlingshot;  ///< The vehicle puts itself here at its run start.
    float deltaMove = 3.8f;                      ///< Metres the vehicle moves back at a full pull.
    std::string pullAnimName = "Pull";
    std::string releaseAnimName = "Release";
    bool slingshotEnabled = false;  ///< The launcher takes input; the vehicle cannot be steered yet.
    bool autoAnimOnDown = false;

    bool SlingshotEnabled() const { return slingshotEnabled; }
    int PercentagePower() const { return slingshotPercentagePower; }
    bool AutoStretch() const { return autoStretch; }
    bool IsPulling() const { return pointerDown; }
    void HandleGameplayStart();
    void UpdateInput();
    void UpdateSlingshot();
    void SlingshotShoot();
    std::string GetReleasePostfix() const;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void StartAutoStretch(float pointerY);
    Engine::Routine FixCarPosCor(float targetDeltaZ);

    Engine::Quat aimingParentRotation;
    Engine::Ref<Engine::AnimationPlayer> anim;
    bool pointerDown = false;
    Engine::Vec3 mouseDownPos;
    float slingshotMaxPullDistance = 0;
    Engine::Vec3 carPos0;
    Engine::Vec3 carPos1;
    bool autoStretch = false;
    float mouseDownPosAnim = 0;
    float mouseDownPosAnim1 = 0;
    int slingshotPercentagePower = 0;
    float autoStretchPosY = 0;
    float autoStretchDelta = 0;
    bool gameplayHooked_ = false;
};
