#pragma once
// Cargo carried on the vehicle: frozen on the way down, thrown off at the take-off.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
class SceneObject;
}  // namespace Engine
class RearWheelDrive;

/// Keeps a load of cargo bodies frozen on the vehicle until the take-off (or until the vehicle tips over the
/// ramp's edge), then lets every piece fly on with the vehicle's motion. Groups listed as custom parents are split
/// into loose pieces a moment later.
class EnableAllColliders : public Engine::Component {
public:
    bool ignoreHitWithCar = false;  ///< Cargo never counts as a hit.
    bool canCheckVehicleRotation = true;
    Engine::Vec2 minMaxCheckVehicleRotation{270, 358};  ///< Pitch range that releases the cargo, degrees.
    Engine::Vec2 addVelocityMinMaxRandom{0.8f, 1.2f};
    Engine::Vec2 addRotateMinMaxRandom{0.9f, 1.1f};
    float invokeTimeToAddCustomKinematics = 1.5f;  ///< Game seconds; negative: never split.
    float addForceOnJumpToCustomKinematics = 575;  ///< Upward acceleration given at the jump, m/s².
    std::vector<Engine::Ref<Engine::SceneObject>> parentWithCustomKinematicsAfterJump;
    Engine::AuthoredEvent<> EnableRigidsEvent;

    /// Every cargo collider of the scene; the damage controller never makes its own colliders ignore them.
    static inline std::vector<Engine::Ref<Engine::Collider>> colliders;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// One cargo body with its collider and its own share of the vehicle's motion.
    struct Cargo {
        Engine::Ref<Engine::Body> body;
        Engine::Ref<Engine::Collider> coll;
        float velocityFactor = 1;
        float rotateFactor = 1;
    };

    void GatherCargo();
    void GatherCustomParents();
    void HandleParametersSet();
    void HandleJump();
    void Release();
    void SplitCustomParents();

    Engine::Ref<RearWheelDrive> vehicle_;
    std::vector<Cargo> rigids;  ///< The cargo.
    std::vector<Engine::Ref<Engine::Body>> customBodies_;
    bool isRigidEnabled = false;
    bool checkVehicleRotation = false;
};
