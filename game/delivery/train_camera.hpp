#pragma once
// The camera rig of the delivery games. It follows a camera target that rides on the train or stands in the
// level, by preset; the player cycles the presets with a button, turns the view with one finger and zooms with
// two. At a station the visit may pin it to a point that looks at the station.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Camera;
class Text;
class Transform;
}  // namespace Engine

class TrainCamera : public SceneSingleton<TrainCamera> {
public:
    struct CameraSettings {
        bool setPatentToTrain = true;  ///< The target rides on the train.
        bool allowMove = true;         ///< Touches turn and zoom the view.
        Engine::Vec3 initLocalPosition;
        Engine::Vec3 initLocalRotation;  ///< Degrees.
        bool dynamicRotationFromSpeed = false;
        Engine::Vec3 initLocalRotationSpeed100Percent;  ///< Degrees, at full speed.
        bool forceGlobalRotation = false;
        bool lookAtTarget = false;
        float lookAtTargetForwardDeltaCurrentSpeedMultiplier = 0;
        float FOV = 60;
    };

    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Transform> cameraTargetIntermediaryTransform;
    float intermediarySpeedFactor = 4;  ///< A second.
    Engine::Ref<Engine::Transform> levelParentTrans;
    Engine::Ref<Engine::Text> cameraIndexTxt;
    float swipeSpeed = 0.1f;   ///< Degrees a pixel.
    float pinchSpeed = 0.08f;  ///< Degrees of field of view a pixel.
    float minZoom = 20;
    float maxZoom = 105;
    Engine::Vec3 initPositionDelta{1, 7, -15};
    Engine::Vec3 initRotationDelta{45, 0, 0};
    std::vector<CameraSettings> cameraSettings;
    int32_t currentCameraSettingsIndex = 0;
    Engine::Ref<Engine::Transform> forcedStaticIntermediaryTransform;
    Engine::Ref<Engine::Transform> forcedLookAtTransform;
    Engine::Vec3 directionToLookAt;
    Engine::Quat targetTransRotation;
    bool cameraRotateInProgress = false;
    float forcedFOV = -1;
    bool initialised = false;

    const CameraSettings* CurrentCameraSettings() const;
    void InitCameraAfterLevelLoad();
    void ApplyCurrentCameraSettings();
    void UpdatedMainTrain();
    void SwitchCamera();
    void UseForceIntermediaryTransform(Engine::Transform* t) { forcedStaticIntermediaryTransform = Engine::Ref<Engine::Transform>(t); }
    void UseDefaultIntermediaryTransform() { forcedStaticIntermediaryTransform = {}; }
    void UseForcesLookAtTransform(Engine::Transform* t) { forcedLookAtTransform = Engine::Ref<Engine::Transform>(t); }
    void UseDefaultLookAtTransform() { forcedLookAtTransform = {}; }
    void UseForcedFOV(float fov) { forcedFOV = fov; }
    void UseDefaultFOV() { forcedFOV = -1; }

protected:
    void OnLateFrame() override;

private:
    void HandleTouches(const CameraSettings& preset, float dt);
    float FieldOfView() const;
    void SetFieldOfView(float fov);
};

/// An empty rig of the same kind.
class TrainCamera2 : public Engine::Component {};

/// Settings of a swipe controller; it has no behaviour of its own.
class TrainCameraController : public Engine::Component {
public:
    float swipeSpeed = 5;
    float factor = 1;
    bool useRotationFromRailcar = true;
    bool checkButtonUp = false;
    Engine::Ref<Engine::Transform> trans;
    float touchDownTime = 0;
};
