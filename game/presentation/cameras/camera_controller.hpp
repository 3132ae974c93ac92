#pragma once
// The camera of the ball mode, in which a ball is launched instead of a rider: it follows a point with an offset
// that eases to new values, zooms in for the landing and for event moments, and looks at the ball.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// Follows the ball; it replaces an older camera object, which it hides.
class CameraController : public SceneSingleton<CameraController> {
public:
    static inline float cameraFollowSpeed = 1;  ///< Eases back to 1 at a third a second.
    static inline float landingDistanceCameraFactor = 1;
    static inline float cameraTriggerDistanceCameraFactor = 1;  ///< Set by event mode; 1 again at each start.

    Engine::Ref<Engine::SceneObject> oldCamera;
    Engine::Ref<Engine::Transform> target;
    Engine::Vec3 calculateTargetPosition;
    bool setDefaultOffsetTargetOnJump = true;
    Engine::Vec3 positionOffset{0, 4, -4};        ///< Metres.
    Engine::Vec3 positionOffsetTarget{0, 4, -4};  ///< Metres.
    float distanceFactor = 1;
    float distanceCameraFactorTarget = 1;
    bool usePos = false;
    bool useRot = false;
    bool followTargetPos = true;
    float positionOffsetSpeed = 1;
    float distanceFactorSpeed = 1;
    float landingTime = 0;  ///< Smoothed seconds in landing; never reset, so the zoom runs once a scene.
    Engine::Vec3 currTargetPosition;
    Engine::Vec3 currentVelocityRef;

    void ChangePositionTargetOffset(Engine::Vec3 offset, bool instant);
    /// Zooms by `newCameraFactor` and holds the point for `duration` game seconds, then catches up slowly.
    void ShowEventMode(float duration, float newCameraFactor);
    void SetPosition(Engine::Vec3 position);
    void SetRotation();

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void Landing(float smoothDt);
    Engine::Routine EventMode(float duration, float newCameraFactor);
};
