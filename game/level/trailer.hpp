#pragma once
// A trailer towed behind a vehicle of the scene: it rides along for a moment, then hangs on its joint until the
// player's vehicle hits it and it comes off.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Joint;
class Transform;
class WheelCollider;
struct Collision;
}  // namespace Engine

class KinematicRigid;

/// Holds the trailer as part of its parent for its first second, then frees it on its joint; the player's vehicle
/// unhitches it.
class TrailerPhysics : public Engine::Component {
public:
    Engine::AuthoredEvent<> OnTrailerDetached;  ///< Once, when it comes off.
    bool detachTrailerOnHit = true;
    Engine::Ref<Engine::Joint> joint;  ///< Cleared when it comes off.
    std::vector<Engine::Ref<KinematicRigid>> relatedKinematics;  ///< Broken when it comes off.

    void DetachTrailer();

protected:
    void OnStart() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Routine Settle();
};

/// Keeps the visible wheels where their wheel colliders put them, all turning like one of them.
class Trailer : public Engine::Component {
public:
    Engine::Ref<Engine::WheelCollider> wheelToCopyRotation;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    std::vector<Engine::Ref<Engine::WheelCollider>> wheels;
    std::vector<Engine::Ref<Engine::Transform>> wheelsTrans;  ///< Each wheel's second child.
};
