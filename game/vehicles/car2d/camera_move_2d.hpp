#pragma once
// The side-view camera of the 2D games.

#include "engine/core/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Camera;
}  // namespace Engine

/// Follows the 2D car, or the slingshot's car, from the side: it looks ahead along the car's motion, zooms out as
/// the car speeds up, pans over a slingshot scene at its start and shows a destroyed target up close.
class CameraMove2D : public Engine::Component {
public:
    enum class State : int32_t { follow = 0, slingshot = 1, slingshotSceneStart = 2, cameraCloseUp = 3 };

    bool debug = false;
    Engine::Vec2 minBounds0{-1000, -1000};  ///< Lower-left bound of the rig at the near zoom.
    Engine::Vec2 minBounds1{-1000, -1000};  ///< ... at the far zoom.
    Engine::Vec2 maxBounds{100000, 100000};
    Engine::Ref<Engine::Body2D> targetRigid;
    float camDistanceSensitivity = 0.02f;  ///< Zoom a m/s of smoothed target speed.
    float maxDeltaSpeedMagnitude = 6;      ///< Metres of look-ahead at most.
    Engine::Vec3 cameraDistance0{0, 0, -20};
    Engine::Vec3 cameraDistance1{0, 0, -35};
    bool useCameraDistanceAfterJump = false;
    Engine::Vec3 cameraDistance0AfterJump{0, 0, -20};
    Engine::Vec3 cameraDistance1AfterJump{0, 0, -35};
    float cameraMoveSpeed = 6;
    float distanceMoveSpeed = 100;
    float cameraSmoothDampMaxSpeed = 0.05f;  ///< Seconds of the rig's smoothing.

    static CameraMove2D* Instance();
    State CurrentState() const { return state; }
    void SetState(State newState);
    /// A 1.66-second look at a transform, outside a run.
    void SetCloseUp(Engine::Transform& targetTrans);
    void VehicleWasJumped();
    float CameraDistanceZ() const;
    Engine::Vec3 UpWorldBound() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnLateFrame() override;

private:
    void Follow(Engine::Body2D& target);
    void Slingshot();
    void SceneStart();
    void SetChildZoom(float rate);
    void ClampCameraPos();
    void ShowScrollbar(bool show);
    Engine::Routine DisableCloseUp(float seconds);
    Engine::Routine UpdateCameraDistanceValues();

    State state = State::follow;
    Engine::Vec2 minBounds;
    Engine::Ref<Engine::Transform> camTrans;
    Engine::Ref<Engine::Camera> cam;
    float zPos = 0;
    Engine::Vec2 targetPosition2D;
    Engine::Vec3 targetPosition;
    Engine::Vec2 currentTargetSpeed;
    Engine::Vec2 speedDeltaPosition;
    float currentCamDistanceSensitivity = 0;
    float currentCameraMoveSpeed = 0;
    float currentDistanceMoveSpeed = 0;
    Engine::Vec3 cameraDistanceTarget;
    Engine::Vec3 currentVelocityRef;
    Engine::Vec3 closeUpPosition;
    State returnToState = State::follow;
    Engine::Ref<Engine::Transform> slingshotTrans;
    float slingshotPosFactor = 0;

    static inline Engine::Ref<CameraMove2D> instance_;
};
