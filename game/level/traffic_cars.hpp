#pragma once
// Road cars beside the spline traffic: physics cars pushed along the road, and kinematic cars that loop or swerve.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Transform;
}  // namespace Engine

class RearWheelDrive;

/// Marks an object that a traffic car stops at when they collide.
class TrafficCollisionTrigger : public Engine::Component {};

/// A physics car pushed along by a constant world force while it drives (by default during a run only); the first
/// collision with another traffic car, a marked obstacle or the player's vehicle stops it and shoves it aside.
class TrafficCar : public Engine::Component {
public:
    bool startWithGameplay = true;
    bool endWithGameplay = false;
    Engine::ForceKind forceMode = Engine::ForceKind::Impulse;
    Engine::Vec3 worldAccelerationStartValue{0, 0, 50};  ///< One end of the drive force's range.
    Engine::Vec3 worldAccelerationEndValue{0, 0, 200};
    float collisionForceMultieplier = 250;  ///< Of the shove toward the contact point.

    void GameStarted();
    void GameStoped();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnDestroy() override;

private:
    Engine::Vec3 accelaration;
    bool isActive = false;
    bool collisionDetected = false;
    Engine::Ref<Engine::Body> rigid;
    Engine::Vec3 colisionDirection;
};

/// A kinematic car: it either drives straight ahead in a loop between two marks, or waits on the road and swerves
/// aside when the player's vehicle comes near, coming back to its place once it lies far behind.
class DrivingCar : public Engine::Component {
public:
    bool straightForwardDriving = false;
    float speed = 1;  ///< Loop mode: metres a frame along its own forward axis.
    Engine::Ref<Engine::Transform> minPoint;
    Engine::Ref<Engine::Transform> maxPoint;
    Engine::Curve curvePos;  ///< Swerve mode: share of the sideways move over the turn.
    Engine::Curve curveRot;  ///< Swerve mode: share of the heading change over the turn.

    static RearWheelDrive* CarScript();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Routine Turn();
    void SetLocalYaw(float yaw);

    float duration = 1;
    int bypassUpdateCounter = 10;
    float startX = 0;
    float targetX = 0;
    float startRot = 180;
    float targetRot = 0;
    float dist = 0;
    bool turning = false;
    float t = 0;
    float x = 0;
    float e = 0;
    std::vector<Engine::Ref<Engine::Transform>> frontWheelsTrans;
};
