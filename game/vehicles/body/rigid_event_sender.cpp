/*
 * Turns one collision of the body into one event per distinct collider. The enter, stay and exit
 * callbacks share Send, which checks the static AllowSendEvents switch, fills the list through
 * GrabColliders and raises the matching event. As the switch is static, it silences every sender
 * at once.
 */
#include "game/vehicles/body/rigid_event_sender.hpp"

#include <algorithm>

#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"

ENGINE_TYPE(RigidEventSender, Engine::Component);

namespace {
constexpr size_t kListedColliders = 100;
}  // namespace

RigidEventSender::RigidEventSender() {
    // Room reserved up front spares the list from growing during ordinary collisions; more than
    // 100 colliders still fit.
    collisionColliders.reserve(kListedColliders);
}

void RigidEventSender::GrabColliders(const Engine::Collision& collision) {
    collisionColliders.clear();
    const auto list = [this](Engine::Collider* collider) {
        // Null colliders are dropped, and the search keeps first-seen order. Two contacts of one
        // own collider with A and B yield A, own, B: three events.
        if (collider &&
            std::find(collisionColliders.begin(), collisionColliders.end(), collider) == collisionColliders.end()) {
            collisionColliders.push_back(collider);
        }
    };
    for (const auto& contact : collision.contacts) {
        list(contact.otherCollider);
        list(contact.thisCollider);
    }
}

void RigidEventSender::OnCollisionEnter(const Engine::Collision& collision) {
    Send(collision, OnCollisionEnterEvent);
}

void RigidEventSender::OnCollisionStay(const Engine::Collision& collision) {
    Send(collision, OnCollisionStayEvent);
}

void RigidEventSender::OnCollisionExit(const Engine::Collision& collision) {
    Send(collision, OnCollisionExitEvent);
}

void RigidEventSender::Send(const Engine::Collision& collision, const OnCollisionDelegate& event) {
    if (!AllowSendEvents) {
        return;
    }
    GrabColliders(collision);
    // A handler may be handed another collision of this body; raise from a copy of this one's list.
    const auto colliders = collisionColliders;
    for (auto* collider : colliders) {
        event.Raise(collider);
    }
}
