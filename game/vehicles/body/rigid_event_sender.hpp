#pragma once
// A body's collisions, passed on collider by collider.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
struct Collision;
}  // namespace Engine

/// Passes the collisions of its body on to other components, once for every collider that takes part, so that a
/// helper elsewhere on the vehicle can tell which of its parts was hit. Silent while the vehicle is being set up.
class RigidEventSender : public Engine::Component {
public:
    using OnCollisionDelegate = Engine::Event<Engine::Collider*>;

    static inline bool AllowSendEvents = true;  ///< Off from a vehicle's set-up until its hits count.

    OnCollisionDelegate OnCollisionEnterEvent;
    OnCollisionDelegate OnCollisionStayEvent;
    OnCollisionDelegate OnCollisionExitEvent;
    std::vector<Engine::Collider*> collisionColliders;  ///< Reused from one collision to the next.

    RigidEventSender();

    /// Lists the colliders of `collision`: per contact its other collider, then its own, each once.
    void GrabColliders(const Engine::Collision& collision);

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

private:
    void Send(const Engine::Collision& collision, const OnCollisionDelegate& event);
};
