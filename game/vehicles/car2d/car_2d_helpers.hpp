#pragma once
// What the 2D car and the slingshot's cars share: their knocks and how their wheels come off.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
class WheelCollisions;
class Part2D_CPI;

namespace Car2D {

/// The sounds of a 2D car's knocks, spaced out in game time: a horn now and then at something heavy, else a bang.
struct HitSounds {
    float nextHitSoundTime = 0;   ///< Game time.
    float nextHornSoundTime = 0;  ///< Game time.

    void Play(const Engine::Collision2D& contact);
};

/// Sparks at the first contact point of a hard knock, unless the other object keeps the car whole.
void PlayHitParticles(const Engine::Collision2D& contact, float speed, const Engine::Transform& car);

/// Switches the wheel joints off; with `throwThem` each wheel flies off with the car's motion, turned and scattered.
void LoosenWheels(const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints, Engine::Vec2 velocity, float spin,
                  bool throwThem);

/// Moves the car's body to `position` and its wheels by the same offset; returns the offset.
Engine::Vec2 MoveWithWheels(Engine::Body2D& body, const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                            Engine::Vec2 position);

/// Gives the car's body, its wheels and its loose-able pieces one velocity (a kinematic piece keeps its own).
void SetVelocityWithWheels(Engine::Body2D* body, const std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                           const std::vector<Engine::Ref<Part2D_CPI>>& parts, Engine::Vec2 velocity);

/// The wheel's body that the joint holds; none without the joint.
Engine::Body2D* ConnectedBody(const Engine::Ref<Engine::WheelJoint2D>& joint);

/// Adds the car's wheel joints to `joints`, and finds the contact trackers of its front and back wheels.
void FindWheels(Engine::SceneObject& car, const Engine::Ref<Engine::WheelJoint2D>& front,
                const Engine::Ref<Engine::WheelJoint2D>& back, std::vector<Engine::Ref<Engine::WheelJoint2D>>& joints,
                Engine::Ref<WheelCollisions>& frontTracker, Engine::Ref<WheelCollisions>& backTracker);

/// `v` turned counter-clockwise by `degrees`.
Engine::Vec2 Rotated(Engine::Vec2 v, float degrees);

/// The contact trackers' answer, else whether the wheel's body touches the given layers.
bool WheelTouching(const Engine::Ref<Engine::WheelJoint2D>& joint, const WheelCollisions* tracker, uint32_t mask);

}  // namespace Car2D
