#pragma once
// Small scene companions of the follow camera: a scene's own camera settings (changed again after the intro), the
// far clipping distance of a level, and the screen areas whose touches must not turn the camera.

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"

namespace Engine {
class EventTrigger;
}

/// Overrides the follow camera's settings for one scene; each setting pairs a switch with its value.
class CameraParameters : public Engine::Component {
public:
    bool changeFarClipPlane = false;
    float newFarClipPlane = 1500;  ///< Metres.
    bool changePhysicsCamera = false;
    bool enablePhysicsCamera = false;  ///< When changing and not enabling, the camera's body is removed.
    bool allowChangeDisableAutoRotation = false;
    bool disableAutoRotation = false;
    bool useRotationEuler0 = false;
    Engine::Vec3 rotationEuler0{-55, 5, 0};
    bool changeCameraDeltaVector0 = false;
    Engine::Vec3 deltaVector0{0, 10, 0};
    bool changeCameraDeltaVector1 = false;
    Engine::Vec3 deltaVector1{0, 10, 0};
    bool changeCameraDeltaVector2 = false;
    Engine::Vec3 deltaVector2{0, 10, 0};
    bool changeCameraDeltaVector1OnJump = false;
    Engine::Vec3 deltaVector1OnJump{0, 10, 0};
    bool changeCameraDeltaVector2OnJump = false;
    Engine::Vec3 deltaVector2OnJump{0, 10, 0};
    float autorotationSpeedCamera = 1000;  ///< Always written to the follow camera.
    bool USECameraLerp = false;
    float cameraLerpSpeed = 1;
    bool changeCameraLerpOnJump = false;
    float startCameraLerpSpeedOnJump = 0.1f;
    float targetCameraLerpSpeedOnJump = 1;
    float changeCameraLerpDurationOnJump = 2;  ///< Game seconds of the ramp.
    Engine::Curve cameraLerpCurve;             ///< Ramp shape over 0..1.
    bool changeCustomStartCameraRotation = false;
    Engine::Vec3 customStartCameraRotationEuler{-55, 0, 0};
    bool changeSorvaneFinishTargetDelta = false;
    Engine::Vec3 sorvaneFinishTargetDelta{0, 22, 0};
    bool changeSorvaneFinishTargetDeltaOnLose = false;
    Engine::Vec3 sorvaneFinishTargetDeltaOnLose{0, 17, 0};
    bool changeFinishTargetRotationEuler = false;
    Engine::Vec3 finishTargetRotationEuler{-30, 75, 0};
    bool changeFlyingAndLandingTargetRotationEuler = false;
    Engine::Vec3 flyingAndLandingTargetRotationEuler{-60, 75, 0};

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void CopySettings();
    void HandleGameplayStop();
    void AnimationEnded();
    void ChangeCameraDelta();
    Engine::Routine RampLerpSpeed();

    bool listensToGameManager_ = false;
};

/// Sets the far clipping distance of a level's cameras.
class CameraFarPerLevel : public Engine::Component {
public:
    float customCameraFar = 1000;  ///< Metres.

protected:
    void OnCreate() override;
};

/// A screen area (a button, a slider) whose touches must not turn the camera.
class CameraRotateInputIgnore : public Engine::Component,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler {
public:
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    /// Replays the event on the object's authored reactions, when it has any.
    void ForcePointerDown();
    void ForcePointerUp();

private:
    Engine::EventTrigger* Trigger();

    Engine::Ref<Engine::EventTrigger> eventTrigger_;
};
