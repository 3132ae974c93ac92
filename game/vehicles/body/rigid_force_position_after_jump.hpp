#pragma once
// A stretch of track after a marker where the vehicle's height follows a drawn profile.

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

class RearWheelDrive;

/// Once the vehicle passes this marker, its height is held on a drawn profile for a stretch of track (by moving
/// the body, or by pressing it down with its constant force), so that a flight follows the level's shape. A hit or
/// water ends it.
class RigidForcePositionAfterJump : public Engine::Component {
public:
    Engine::Curve forcePosY = Engine::Curve::EaseInOut(0, 0, 100, 50);  ///< Metres up by metres along z.
    float forcePosSpeed = 6;             ///< Approach rate of the height, per second.
    bool forceOnlyWhenBelowLine = true;  ///< Lifts the vehicle, never pulls it down.
    bool blockRotation = false;          ///< No pitch or roll during the first half of the stretch.
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Vec3 jumpPos;
    Engine::Vec3 rwdPos;
    Engine::Vec3 targetPos;
    Engine::Freeze defRigidConstraints = Engine::Freeze::None;
    float forceLength = 0;  ///< Metres along z.
    bool wasTriggered = false;
    bool clearingVelocity = false;
    bool useConstantForce = false;  ///< Presses with the constant force rather than moving the body.
    float maxConstAddY = -400000;   ///< N at full deviation.
    bool maxConstOutOfRange = false;
    float maxConstLerpLength = 3;  ///< Metres of deviation that give the full force.
    bool canUseConstantForce = false;
    float maxConstFactor = 0;
    Engine::Vec3 defConstForce;

    void EnableForce();
    /// `clearVelocity`: go on easing the vertical motion out after the stretch.
    void DisableForce(bool clearVelocity);
    /// `addOpposite`: reverse a rising motion (or ease the force back) rather than cutting it at once.
    void ClearVelocityY(bool addOpposite);
    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);
    void FirstCollision();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnFrame() override;

private:
    void TakeCar();
    void StopWork();
    void FollowProfile(Engine::Body& body, float travelled);
    void PressWithForce(Engine::Body& body, float height);
    void MoveToHeight(Engine::Body& body, float height);
    void RestoreConstraints();
};
