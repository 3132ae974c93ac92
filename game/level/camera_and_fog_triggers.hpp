#pragma once
// Zones and level settings that steer the follow camera and the fog while the vehicle drives through a level.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
}

/// While the vehicle is inside, the camera follows at another speed and aims at another flying rotation.
class CameraRotationTrigger : public Engine::Component {
public:
    bool changeSpeed = true;
    float rotationSpeed = 6;
    bool changeRotation = true;
    Engine::Vec3 flyingAndLandingTargetRotationEuler{-60, 75, 0};
    float defRotationSpeed = 0;
    Engine::Vec3 defFlyingAndLandingTargetRotationEuler;
    int triggerCount = 0;  ///< Vehicle colliders inside.

protected:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

/// Raises an event on entry and may put the ball camera into its event mode.
class CameraTrigger : public Engine::Component {
public:
    Engine::AuthoredEvent<> EnterEvent;
    uint32_t layerMask = Engine::kAllLayers;
    bool showEventMode = false;
    float eventModeDuration = 2;  ///< s.
    float cameraDistanceFactor = 1;
    bool reduceCameraDistance = false;

    void CallEvent();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    bool Counts(const Engine::Collider& other) const;
};

/// A volume the camera chase knows by its type; it does nothing itself.
class ForceCameraChaseTrigger : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& /*other*/) override {}
    void OnTriggerExit(Engine::Collider& /*other*/) override {}
};

/// The level's flying rotation of the camera, with overrides for some vehicles.
class SetMoveCameraParametersPerLevel : public Engine::Component {
public:
    struct CustomForVehicles {
        std::vector<std::string> vehicles;
        Engine::Vec3 flyingAndLandingTargetRotationEuler{-60, 75, 0};

        /// Sets the camera's rotation when `vehicle` is one of the names (exact case).
        bool TryUse(const std::string& vehicle) const;
    };

    bool itsFromVehicle = false;
    bool useAfterVehicle = false;  ///< Apply again 0.01 s after the run start.
    Engine::Vec3 flyingAndLandingTargetRotationEuler{-60, 75, 0};
    std::vector<CustomForVehicles> customPerVehicles;

    static constexpr float kAfterVehicleDelay = 0.01f;  ///< Game seconds.

    void SetCameraFlyingAndLandingTargetRotation();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

/// The first entry of the vehicle moves the fog's start and end distances to new values.
class TriggerFog : public Engine::Component {
public:
    struct FogAnimParams {
        Engine::Vec2 fogAnimStartEnd{30, 100};
        float fogAnimSpeed = 4;
    };

    /// Hosts the one fog change of the scene, so that the latest trigger wins.
    struct TriggerFogManager {
        static constexpr const char* kRoutineName = "FogAnimCor";
        static inline bool isInited = false;
        static inline Engine::Ref<TriggerFog> corutineObject;

        static void Init(TriggerFog& host);
        static void Deinit();
        static void DoFogAnim(float start, float end, float speed);
    };

    float fogAnimSpeed = 4;
    Engine::Vec2 fogAnimStartEnd{30, 100};  ///< m: start and end distance.
    bool fogTriggered = false;

    static constexpr float kCloseEnough = 0.005f;  ///< m.

    /// One step of the fog toward `target` at `speed`, the end kept half the target's span beyond the start.
    static Engine::Vec2 FogStep(Engine::Vec2 current, Engine::Vec2 target, float speed, float step);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    static Engine::Routine FogAnimCor(FogAnimParams params);

    Engine::Ref<Engine::Collider> collider_;
};
