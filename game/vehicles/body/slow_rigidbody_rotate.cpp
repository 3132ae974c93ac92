/*
 * Listens to the collision events of the body above it and, when the collider reported is its own,
 * raises that body's angular drag for a time. OnCreate ties part, body and event sender together,
 * adding the sender if the body has none. A hit moves the end time, and the running routine waits
 * for it before putting the drag back. End time and slowed flag are static, so parts share them.
 */
#include "game/vehicles/body/slow_rigidbody_rotate.hpp"

#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/vehicles/body/rigid_event_sender.hpp"

ENGINE_TYPE(SlowRigidbodyRotate, Engine::Component);

namespace {
constexpr float kSlowSeconds = 1.5f;
constexpr float kSlowDragFactor = 10;
}  // namespace

void SlowRigidbodyRotate::OnCreate() {
    auto* body = FindInParents<Engine::Body>(true);
    if (!body) {
        Engine::Destroy(*this);
        return;
    }
    rigid = *body;
    isRigid = true;
    if (auto* own = GetComponent<Engine::Collider>()) {
        collider = *own;
    }
    IsRigidSlowed = false;
    // Read once; the routine and OnDisable both write this value back. With 0.05 the slowed drag
    // is 0.5.
    defaultAngularDrag = body->AngularDrag();
    auto* sender = body->GetComponent<RigidEventSender>();
    if (!sender) {
        sender = &body->object().AddComponent<RigidEventSender>();
    }
    rigidEvents = *sender;
    sender->OnCollisionEnterEvent.Add(*this, &SlowRigidbodyRotate::OnRigidCollisionEnter);
}

void SlowRigidbodyRotate::OnDestroy() {
    if (auto* sender = rigidEvents.Get()) {
        sender->OnCollisionEnterEvent.Remove(*this, &SlowRigidbodyRotate::OnRigidCollisionEnter);
    }
}

void SlowRigidbodyRotate::OnRigidCollisionEnter(Engine::Collider* hit) {
    if (!hit || hit != collider.Get()) {
        return;
    }
    TimeToEndSlowingRotate = static_cast<float>(Engine::Time::GameTime()) + kSlowSeconds;
    // A hit during the slowing just moves its end: hits at 10 s and 11 s keep it going until 12.5
    // s instead of 11.5 s.
    if (!IsRigidSlowed) {
        StartRoutine(RigidSlowRoutine(), routineName);
    }
}

Engine::Routine SlowRigidbodyRotate::RigidSlowRoutine() {
    IsRigidSlowed = true;
    if (auto* body = rigid.Get()) {
        body->SetAngularDrag(defaultAngularDrag * kSlowDragFactor);
    }
    while (Engine::Time::GameTime() <= TimeToEndSlowingRotate) {
        co_await Engine::NextFrame{};
    }
    if (auto* body = rigid.Get()) {
        body->SetAngularDrag(defaultAngularDrag);
    }
    IsRigidSlowed = false;
}

void SlowRigidbodyRotate::OnDisable() {
    auto* body = rigid.Get();
    if (!body) {
        return;
    }
    StopRoutine(routineName);
    IsRigidSlowed = false;
    body->SetAngularDrag(defaultAngularDrag);
}
