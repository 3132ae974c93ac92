#pragma once
// Reactive pieces of the 2D tracks: a lift, wall bricks, pieces that break off and a meteor shower.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body2D;
class Collider2D;
class SpriteRenderer;
}  // namespace Engine

class CarController;

/// A platform that lifts the 2D car: while the car stands on it and it rises, the car rises with it.
class ElevatorScript : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetTransPosY;  ///< The moving platform.

    void ForceDisableTrigger();
    bool IsOnTrigger() const { return isOnTrigger; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    std::vector<Engine::Ref<Engine::Collider2D>> carControllerColliders;
    Engine::Vec3 targetVec;
    Engine::Vec2 velocity;
    bool isOnTrigger = false;
    bool isForceDisabled = false;
    Engine::Ref<Engine::Collider2D> coll2D;
    Engine::Ref<CarController> carController;
};

/// A brick of a wall that the car knocks loose: a moment after the first hit it stops colliding with the car.
class WallBrick2D : public Engine::Component {
public:
    void DoTrigger();

protected:
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;

private:
    bool wasTriggered = false;
};

/// A piece of scenery that the car breaks through: once hit it no longer blocks the car, may fade away and takes
/// its related pieces along.
class PartDisabler : public Engine::Component {
public:
    bool autoTrigger = true;
    bool disableCollisionWithCar = true;
    bool disappearPart = false;
    float disappearPartDelay = 2.5f;  ///< Real seconds.
    std::vector<Engine::Ref<PartDisabler>> relatedObjects;

    void DoTrigger();
    bool WasTriggered() const { return wasTriggered; }

protected:
    void OnStart() override;
    void OnCollisionEnter2D(const Engine::Collision2D& contact) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Engine::Routine DisableAfterDelay();

    Engine::Ref<Engine::SpriteRenderer> sprite;
    Engine::Ref<Engine::Collider2D> coll2D;
    bool wasTriggered = false;
};

/// Rocks that rain across the track when a scene event starts them, and go back to their places on a reset.
class MeteorStorm : public Engine::Component {
public:
    Engine::Vec2 addDirectionDir{-1, -1};
    Engine::Vec2 directionForceMultiplier{25, 50};
    Engine::Vec2 rotationForceMultiplier{50, 100};
    Engine::Vec2 meteorSizeValues{2, 5};
    Engine::Vec2 meteorMassValues{50, 350};

    void StartRain();
    void Revert();
    float DirectionForceMultiplier(float f) const;
    float RotationForceMultiplier(float f) const;

protected:
    void OnStart() override;

private:
    struct Meteor {
        Engine::Ref<Engine::Body2D> body;
        Engine::Ref<Engine::Transform> trans;
        float factor = 0;
        Engine::Vec2 localPosition;
        Engine::Quat localRotation;
    };
    std::vector<Meteor> meteors;
};

/// The layers of the 2D games, looked up once.
namespace Car2DLayers {
int Car();
int CarPart();
int IgnoreCarCollisions();
bool IsCarOrPart(int layer);
}  // namespace Car2DLayers
