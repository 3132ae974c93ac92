#pragma once
// Slow motion for dramatic moments. A zone in the level slows the game's clock while the vehicle or its rider is
// inside, and brings the camera close; it can also pull the body toward the level's target. The side camera films
// the vehicle for a few seconds at a third of normal speed, with a recording overlay.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body;
class Camera;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

/// A level zone that slows time while the player passes through it.
class SlowMotionTrigger : public Engine::Component {
public:
    bool forceToTarget = false;           ///< Pull the entering body toward the level's target.
    bool forceDontDisableOnExit = false;  ///< Keep pulling after the body leaves (until the run ends).
    bool forceOnlyWhenAlive = false;      ///< Do not pull a vehicle that is already braking.
    float forceFactor = 1;                ///< Velocity change of the pull per frame, m/s.
    Engine::Ref<Engine::Transform> targetTrans;
    Engine::Ref<Engine::Body> playerRigid;
    float initMinTimeScale = 0.2f;
    bool checkCarLayer = false;  ///< Only colliders on the vehicle's layer count.
    bool useSlowMotionWithDuration = false;
    float slowMotionDuration = 2;  ///< Real seconds of the timed hold.
    bool slowMoEnabled = false;

    void EnableSlowMotion();
    void DisableSlowMotion();
    void ForceSlowMotion() { EnableSlowMotion(); }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void PullBody(Engine::Body* body, bool vehicleBraking);
    Engine::Routine EnableSloMoCor();
    Engine::Routine DisableSloMoCor();
    Engine::Routine SlowMotionWithDuration();

    bool pulling_ = false;
};

/// A side camera that films the vehicle in slow motion after a building is hit.
class SlowMotionCamera : public SceneSingleton<SlowMotionCamera> {
public:
    float cameraDeltaDistance = 20;  ///< Metres from the vehicle, sideways.
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Transform> cameraTrans;
    Engine::Ref<Engine::Transform> carTrans;
    Engine::Ref<Engine::Camera> myCamera;
    float disableTime = 0;  ///< Real time at which it switches off.
    Engine::Ref<Engine::SceneObject> slowMotionCameraHud;
    Engine::Ref<Engine::Text> slowMotionCameraTimerTxt;
    Engine::Ref<Engine::Text> slowMotionCameraDateTxt;
    Engine::Ref<Engine::Image> slowMotionCameraRecIcon;
    std::vector<Engine::Ref<Engine::Image>> slowMotionCameraBatteryChunks;
    Engine::Ref<Engine::Image> batteryEmpty;
    bool isBatteryEmpty = false;
    float cameraTimer = 0;  ///< Real seconds since the camera started.

    /// `duration` in real seconds.
    void EnableSlowMotionCamera(Engine::Transform* hitTrans, float duration);
    bool IsOn() const { return on_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    void StartOverlay();
    void SwitchOff();
    static void Show(Engine::Image* image, bool shown);

    bool on_ = false;
};
