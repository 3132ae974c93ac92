#pragma once
// The pieces a 2D car loses: body panels on breakable joints, and pieces that ride along until they are knocked off.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SpriteRenderer;
}  // namespace Engine

class CarController;
class CarSlingshotController;

/// A body panel of the 2D car, held on by joints that hold fast until the car's boost is over and then break
/// under a hard knock; when the last one goes the panel fades away, and losing an obligatory one ends the run.
class Part2D : public Engine::Component {
public:
    float brakeForce = 500;  ///< N, once breakable.
    std::vector<Engine::Ref<Part2D>> partsToEnable;
    bool isObligatory = false;
    bool enabledOnStart = true;
    Engine::PhysicsMaterial2D physicMaterialAfterJump{0.4f, 0.1f};

    void EnableCollider(bool state);
    bool IsColliderEnabled() const;
    void HandleJumpDelay();
    void EnablePart();
    bool AllJointsAreBreaked() const;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleJointBreak(Engine::Joint2D& joint);
    Engine::Routine WeakenOtherJoints(Engine::Ref<Engine::Joint2D> broken);
    Engine::Routine DisableAfterDelay();

    std::vector<Engine::Ref<Engine::Joint2D>> myJoints;
    Engine::Ref<Engine::SpriteRenderer> mySprite;
    Engine::Ref<Engine::Collider2D> coll2D;
    Engine::Ref<Engine::Body2D> rigid2D;
    Engine::Ref<CarController> myCarController;
};

/// A piece that rides on a 2D car as a trigger shape and comes off by itself: after a few knocks on the track,
/// in the air, or all at once when the car is wrecked; it then flies on with the car's motion, takes its connected
/// pieces with it and uncovers the ones beneath.
class Part2D_CPI : public Engine::Component {
public:
    Engine::Vec2Int detachMinMaxRandom{2, 5};  ///< Counted contacts before it comes off, both ends included.
    std::vector<Engine::Ref<Part2D_CPI>> partConnected;
    std::vector<Engine::Ref<Part2D_CPI>> partToEnabled;

    static inline bool itsFirstCollision = true;

    void EnableRigid(bool addForce, bool inverseForceX);
    bool CanDetach() const;
    bool IsDetached() const { return !Enabled(); }
    Engine::Vec3 Position() const;
    void SetVelocity(Engine::Vec2 velocity);
    void AddForce(Engine::Vec2 force, Engine::ForceKind2D mode);
    void EnableCollider(float delay);
    void DisableCollider();
    Engine::Vec2 CarVelocity() const;
    float CarAngularVelocity() const;
    bool CarAfterJumpDelay() const;
    void Prepare();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Engine::Routine EnableColliderCor(float delay);

    Engine::Ref<CarSlingshotController> myCarClingshotController;
    Engine::Ref<CarController> myCarController;
    Engine::Ref<Engine::Collider2D> polyColl2D;  ///< Its outline: a trigger while it rides along.
    Engine::Ref<Engine::Body2D> rigid2D;
    int detachCount = 5;
    float nextDetachTime = 0;
    bool waitingForEnable = false;
    bool isPrepared = false;

    static inline int carLayer_ = -1;
    static inline int carPartLayer_ = -1;
};

/// Keeps a wheel's picture on its physics wheel, without turning it.
class Wheel2D : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> wheelColliderTrans;
    Engine::Ref<Engine::Transform> staticSpriteTrans;

protected:
    void OnEnable() override;
    void OnFrame() override;
};
