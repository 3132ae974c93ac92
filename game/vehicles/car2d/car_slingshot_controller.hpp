#pragma once
// A car of the slingshot's row.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/car2d/car_2d_helpers.hpp"

namespace Engine {
class ParticleSystem;
}  // namespace Engine

class WheelCollisions;
class Part2D_CPI;

/// One car of the slingshot: it sits frozen in the band, flies when let go, breaks up on what it hits and ends its
/// attempt when it stops, falls out or is skipped; then the slingshot seats the next car.
class CarSlingshotController : public Engine::Component, public Engine::ContactStay2D {
public:
    Engine::Ref<Engine::WheelJoint2D> frontwheel;
    Engine::Ref<Engine::WheelJoint2D> backwheel;
    std::vector<Engine::Ref<Engine::Collider2D>> wheelColliders;
    Engine::Ref<Engine::Body2D> carRigid;
    Engine::Ref<Engine::SceneObject> boostObject;
    std::vector<Engine::Ref<Engine::ParticleSystem>> exhoustParticles;

    bool afterJump = false;  ///< Launched.
    bool itsFirstHit = true;
    int hitCount = 0;

    static int CarLayerValue();
    Engine::Transform& Trans() const { return transform(); }
    Engine::Vec3 MyPosition() const;
    void SetMyPosition(Engine::Vec3 position);
    Engine::Vec2 MyVelocity() const;
    void SetMyVelocity(Engine::Vec2 velocity);
    void FreezeCar();
    void UnFreezeCar();
    bool IsFrozen() const { return freeze; }
    void GameOver(bool destroyCar);
    /// Ends the attempt as a game over with the car destroyed.
    void TryGameOver() { GameOver(true); }
    bool FrontWheelTouchingSomething() const;
    bool BackWheelTouchingSomething() const;
    bool AnyWheelsTouchingSomething() const { return FrontWheelTouchingSomething() || BackWheelTouchingSomething(); }
    bool AllWheelsTouchingSomething() const { return FrontWheelTouchingSomething() && BackWheelTouchingSomething(); }
    void SetVehicleParameters(int upgradeLevel);
    bool CheckVelocity() const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;
    void OnCollisionStay2D(const Engine::Collision2D& contact) override;

private:
    void SetExhaust(bool on);
    Engine::Routine CheckCarStop();
    Engine::Routine ChangeCollisionDetectionMode();

    Engine::Vec2 posDiff2D;
    std::vector<Engine::Ref<Engine::Transform>> wheelCollidersTrans;
    Engine::Ref<WheelCollisions> frontWheelCollision;
    Engine::Ref<WheelCollisions> backWheelCollision;
    std::vector<Engine::Ref<Part2D_CPI>> allPartsCPI;
    std::vector<Engine::Ref<Engine::WheelJoint2D>> wheelJoints2D;
    uint32_t wheelCollisionMask = 0;
    int carPartLayer = -1;
    Car2D::HitSounds hitSounds;
    bool freeze = false;

    static inline int carLayerValue_ = -1;
};
