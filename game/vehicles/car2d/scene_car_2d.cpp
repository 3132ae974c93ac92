/*
 * Breaks target cars and scaffold pieces loose when something hits them fast enough. A trigger
 * contact on a car is resolved to the moving body behind it, that body's speed is compared with
 * the car's threshold, and a hit above it frees kinematic pieces at random and lets the wheels go.
 * Wrecking is counted once per car through an event, whichever path leads to it. Scaffold pieces
 * start the same way from solid collisions, and a freed piece can in turn free the next one.
 */
#include "game/vehicles/car2d/scene_car_2d.hpp"

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car2d/camera_move_2d.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"

ENGINE_TYPE(SceneCar2D, Engine::Component, FIELDS(triggerVelocity), METHODS(DestroyCar));
ENGINE_TYPE(SceneContainer2D, Engine::Component);
ENGINE_TYPE(WoodenContsruction2D, Engine::Component, FIELDS(debug, carVelocityTrigger, woodVelocityTrigger),
            METHODS(EnableRigid));

namespace {

// The faster the hit, the fewer low draws remain. At 10 m/s the draw is 10 to 59, and 29 of those
// 50 values exceed 30, so a piece comes loose a little more than half the time; from 31 m/s on,
// every draw does.
constexpr int kLooseDrawTop = 60;      ///< A piece comes loose when a draw in [speed, 60) is above 30.
constexpr int kLooseThreshold = 30;
constexpr float kWheelDrag = 0.5f;     ///< Of a freed wheel, per second.
constexpr float kCloseUpDistance = 25;  ///< Metres from the slingshot's car beyond which a wreck is shown.

}  // namespace

// Target cars.

void SceneCar2D::OnStart() {
    std::vector<Engine::Body2D*> bodies;
    object().FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        myRigids.emplace_back(body);
    }
    std::vector<Engine::Collider2D*> colliders;
    object().GetComponents(colliders);
    for (auto* collider : colliders) {
        // The first trigger collider found becomes the hit zone. Without one, OnTriggerEnter2D
        // ignores every contact, which is also what lets BreakApart use myTrigger unchecked.
        if (collider->trigger) {
            myTrigger = collider;
            break;
        }
    }
    std::vector<Engine::WheelJoint2D*> joints;
    object().GetComponents(joints);
    for (auto* joint : joints) {
        myWheelJoints.emplace_back(joint);
    }
    isDestroyed = false;
}

// Tries the slingshot car first, then a container, then another target car. A container that is
// still kinematic does not count as a hitter, and null means the contact is ignored.
Engine::Body2D* SceneCar2D::HittingBody(Engine::Collider2D& other) {
    if (auto* car = other.FindInParents<CarSlingshotController>()) {
        return car->carRigid.Get();
    }
    if (auto* container = other.FindInParents<SceneContainer2D>()) {
        auto* body = container->GetComponent<Engine::Body2D>();
        if (body && !body->kinematic) {
            return body;
        }
    }
    if (auto* target = other.FindInParents<SceneCar2D>()) {
        return target->GetComponent<Engine::Body2D>();
    }
    return nullptr;
}

void SceneCar2D::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!myTrigger) {
        return;
    }
    auto* hitting = HittingBody(other);
    // The car's own parts can enter its trigger too, and they resolve to its own body.
    if (!hitting || hitting == GetComponent<Engine::Body2D>()) {
        return;
    }
    const float speed = hitting->Velocity().Length();
    if (speed > triggerVelocity) {
        BreakApart(speed);
    }
}

void SceneCar2D::BreakApart(float hitSpeed) {
    DestroyCar();
    myTrigger->SetEnabled(false);
    // A hit at 60 m/s or more would make the draw's range empty: such a hit frees every piece.
    const int low = std::min(static_cast<int>(hitSpeed), kLooseDrawTop - 1);
    for (const auto& body : myRigids) {
        // Bodies that are already dynamic are skipped, so no draw is spent on them. A freed piece
        // also leaves the hierarchy, or it would go on following the car's transform.
        if (body && body->kinematic && Engine::Random::Range(low, kLooseDrawTop) > kLooseThreshold) {
            body->SetKinematic(false);
            body->object().SetParent(nullptr, true);
        }
    }
    for (const auto& joint : myWheelJoints) {
        if (!joint) {
            continue;
        }
        if (auto* wheel = joint->connectedBody.Get()) {
            wheel->drag = kWheelDrag;
            wheel->angularDrag = kWheelDrag;
        }
        joint->SetEnabled(false);
    }
}

// Can run without BreakApart: the car is then counted as wrecked, but its pieces stay attached and
// its trigger stays live.
void SceneCar2D::DestroyCar() {
    if (isDestroyed) {
        return;
    }
    // Set before the event goes out, so a handler that calls back in here returns at once and the
    // wreck is counted once.
    isDestroyed = true;
    OnCarDestroy.Raise();
    const auto* slingshot = SlingshotController::Instance();
    const auto* car = slingshot ? slingshot->CurrentCar() : nullptr;
    if (!car) {
        return;
    }
    const Engine::Vec3 d = car->MyPosition() - transform().Position();
    // Measured in the plane, without depth: a wreck 20 m across and 20 m up from the shot car is
    // about 28 m away and gets the close-up.
    if (Engine::Vec2(d.x, d.y).Length() > kCloseUpDistance) {
        if (auto* camera = CameraMove2D::Instance()) {
            camera->SetCloseUp(transform());
        }
    }
}

// Wooden scaffolds.

void WoodenContsruction2D::OnStart() { myRigid = GetComponent<Engine::Body2D>(); }

void WoodenContsruction2D::EnableRigid() {
    if (myRigid) {
        myRigid->SetKinematic(false);
    }
}

void WoodenContsruction2D::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!contact.collider) {
        return;
    }
    if (debug) {
        Engine::Console::Error("collider = " + (contact.ownCollider ? contact.ownCollider->object().Name() : "") +
                               ", otherCollider = " + contact.collider->object().Name());
    }
    if (auto* car = contact.collider->FindInParents<CarSlingshotController>()) {
        const float speed = car->carRigid ? car->carRigid->Velocity().Length() : 0;
        if (debug) {
            Engine::Console::Error("csc.carRigid.velocity.magnitude = " + std::to_string(speed));
        }
        if (speed > carVelocityTrigger) {
            EnableRigid();
        }
        // A car hit is settled by the car's threshold alone and never reaches the wood test.
        return;
    }
    auto* wood = contact.collider->GetComponent<WoodenContsruction2D>();
    // Only wood that is already dynamic can pass the fall on.
    if (wood && wood->myRigid && !wood->myRigid->kinematic && wood->myRigid->Velocity().Length() > woodVelocityTrigger) {
        EnableRigid();
    }
}
