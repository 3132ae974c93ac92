#pragma once
// Cameras that a scene sets up around the player besides the follow camera: a zone camera that takes over while
// the player is inside its trigger, a side camera that follows one target with an offset per screen (the car-type
// race), and a pointer-driven orbit camera.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

/// A camera of a level zone that films the player while they are inside it.
class TriggerCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> cameraTrans;
    Engine::Ref<Engine::Camera> cam;
    bool cameraEnabled = false;
    Engine::Ref<Engine::Transform> playerMainRigidTrans;  ///< Found on first use.

    void ForceTriggerCamera();

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnLateFrame() override;

private:
    Engine::Transform* PlayerBody();
    void SetZoneCamera(bool on);
};

/// A side camera that follows one target with an offset chosen by the screen, optionally held within limits.
class CameraFollow : public SceneSingleton<CameraFollow> {
public:
    /// Which axes of the position are held within their limits.
    class CameraLimitsValue {
    public:
        bool useX = false;
        bool useY = false;
        bool useZ = false;
    };
    /// The offset a screen asks for.
    class CameraBoardParams {
    public:
        BoardManager::Board board = BoardManager::Board::none;
        Engine::Vec3 cameraDelta;
        float cameraDeltaSpeed = -1;  ///< -1 keeps the current speed.
        CameraLimitsValue cameraLimits;
    };

    Engine::Ref<Engine::Camera> mainCamera;
    std::vector<CameraBoardParams> boardParams;
    float smoothDamp = 0.05f;  ///< Seconds.
    bool useSmoothDamp3D = false;
    Engine::Vec3 smoothDamp3D{0.05f, 0.05f, 1};  ///< Seconds per axis.
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 targetDelta;
    float targetDeltaSpeed = 4;  ///< Per second.
    bool useLimits_X = false;
    bool useLimits_Y = false;
    bool useLimits_Z = false;
    Engine::Vec2 limitsMinMax_X;
    Engine::Vec2 limitsMinMax_Y;
    Engine::Vec2 limitsMinMax_Z;
    bool canUse = false;
    Engine::Ref<Engine::Transform> trans;
    Engine::Vec3 currentPos;
    Engine::Vec3 currentDelta;
    Engine::Vec3 currentVelocityRef;
    bool canUseLimits_X = false;
    bool canUseLimits_Y = false;
    bool canUseLimits_Z = false;

    void SetTarget(Engine::Transform* newTarget);
    void BoardShow(BoardManager::Board board);
    void SetTargetDelta(Engine::Vec3 delta, float deltaSpeed, bool now);
    void UseLimits(bool useX, bool useY, bool useZ);
    void SetLimits(Engine::Vec2 x, Engine::Vec2 y, Engine::Vec2 z);
    void SetLimitsX(Engine::Vec2 x) { limitsMinMax_X = x; }
    void SetLimitsY(Engine::Vec2 y) { limitsMinMax_Y = y; }
    void SetLimitsZ(Engine::Vec2 z) { limitsMinMax_Z = z; }

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    bool listensToBoards_ = false;
};

/// A camera that the pointer orbits around a target, with zoom and without passing through walls.
class CameraOrbit : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    float distance = 5;  ///< Metres.
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;  ///< Degrees.
    float yMaxLimit = 80;
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float smoothTime = 2;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;

protected:
    void OnStart() override;
    void OnLateFrame() override;
};
