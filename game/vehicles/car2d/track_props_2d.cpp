/*
 * Gives 2D track scenery its reactions to the car, with physics callbacks that filter on the
 * layers from Car2DLayers. The lift runs its frame updates only while a car collider is in its
 * trigger, and turns the platform's rise into car velocity. Bricks and breakable pieces latch a
 * flag on the first hit, and a broken piece can pass the break on. Meteors wait as kinematic
 * bodies until StartRain, and Revert puts them back for another run.
 */
#include "game/vehicles/car2d/track_props_2d.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car2d/car_controller.hpp"

ENGINE_TYPE(ElevatorScript, Engine::Component, FIELDS(targetTransPosY), METHODS(ForceDisableTrigger));
ENGINE_TYPE(WallBrick2D, Engine::Component, METHODS(DoTrigger));
ENGINE_TYPE(PartDisabler, Engine::Component,
            FIELDS(autoTrigger, disableCollisionWithCar, disappearPart, disappearPartDelay, relatedObjects),
            METHODS(DoTrigger));
ENGINE_TYPE(MeteorStorm, Engine::Component,
            FIELDS(addDirectionDir, directionForceMultiplier, rotationForceMultiplier, meteorSizeValues,
                   meteorMassValues),
            METHODS(StartRain, Revert));

namespace {

constexpr float kLiftShare = 0.875f;  ///< Of the platform's rise that the car takes.
constexpr size_t kLiftCapacity = 16;

}  // namespace

namespace Car2DLayers {

int Car() {
    static int layer = Engine::Layers::NameToLayer("car2D");
    return layer;
}

int CarPart() {
    static int layer = Engine::Layers::NameToLayer("carPart2D");
    return layer;
}

int IgnoreCarCollisions() {
    static int layer = Engine::Layers::NameToLayer("ignoreCarCollisions");
    return layer;
}

// The -1 test keeps an invalid layer from matching if a name lookup also gave -1.
bool IsCarOrPart(int layer) { return layer != -1 && (layer == Car() || layer == CarPart()); }

}  // namespace Car2DLayers

// The lift.

void ElevatorScript::OnStart() {
    carControllerColliders.clear();
    carControllerColliders.reserve(kLiftCapacity);
    coll2D = GetComponent<Engine::Collider2D>();
    SetEnabled(false);
}

// One car collider at a time holds the lift: once isOnTrigger is set, later entries return early.
// While the lift is free, a collider that isn't the car's stops colliding with the lift's own
// collider.
void ElevatorScript::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (isForceDisabled || isOnTrigger) {
        return;
    }
    auto* car = other.object().Layer() == Car2DLayers::Car() ? other.FindInParents<CarController>() : nullptr;
    const bool listed = std::any_of(carControllerColliders.begin(), carControllerColliders.end(),
                                    [&](const auto& c) { return c.Get() == &other; });
    if (car && !listed) {
        carControllerColliders.emplace_back(&other);
        carController = car;
        isOnTrigger = true;
        // Measuring starts from where the platform is now; a position kept from an earlier ride
        // could read as a sudden jump.
        if (targetTransPosY) {
            targetVec = targetTransPosY->Position();
        }
        SetEnabled(true);
        return;
    }
    if (coll2D) {
        Engine::Physics2D::IgnoreCollision(other, *coll2D, true);
    }
}

void ElevatorScript::OnTriggerExit2D(Engine::Collider2D& other) {
    if (isForceDisabled || !isOnTrigger) {
        return;
    }
    std::erase_if(carControllerColliders, [&](const auto& c) { return !c || c.Get() == &other; });
    if (carControllerColliders.empty()) {
        isOnTrigger = false;
        SetEnabled(false);
    }
}

void ElevatorScript::OnFrame() {
    if (!targetTransPosY) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (dt <= 0) {
        return;  // A frozen frame moves nothing, and gives no speed to divide by.
    }
    const Engine::Vec3 position = targetTransPosY->Position();
    // Speed comes from two successive positions: a rise of 0.1 in 0.02 s gives 5, and the car gets
    // 0.875 * 5 = 4.375. A falling or resting platform leaves the car's velocity alone.
    velocity.y = (position.y - targetVec.y) / dt;
    targetVec = position;
    if (velocity.y > 0) {
        CarController::SetVelocity({CarController::Velocity().x, kLiftShare * velocity.y});
    }
}

// Lasts for good, as nothing here clears isForceDisabled. Both trigger callbacks return on that
// flag, so a ride in progress has to be ended here.
void ElevatorScript::ForceDisableTrigger() {
    isForceDisabled = true;
    if (isOnTrigger) {
        carControllerColliders.clear();
        isOnTrigger = false;
        SetEnabled(false);
    }
}

// Wall bricks.

void WallBrick2D::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (wasTriggered || !contact.collider || !Car2DLayers::IsCarOrPart(contact.collider->object().Layer())) {
        return;
    }
    // Set before the delay, so more hits during the 1 to 2.5 s wait don't schedule another call.
    wasTriggered = true;
    CallLater("DoTrigger", Engine::Random::Range(1.0f, 2.5f), [this] { DoTrigger(); });
}

void WallBrick2D::DoTrigger() { object().SetLayer(Car2DLayers::IgnoreCarCollisions()); }

// Pieces that break off.

void PartDisabler::OnStart() {
    sprite = GetComponent<Engine::SpriteRenderer>();
    coll2D = GetComponent<Engine::Collider2D>();
    if (!coll2D) {
        // A piece without a collider counts as already broken, so DoTrigger returns at once, even
        // when called through relatedObjects.
        wasTriggered = true;
    }
}

void PartDisabler::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!autoTrigger || wasTriggered || !contact.collider) {
        return;
    }
    const auto* other = contact.collider->GetComponent<PartDisabler>();
    // A broken neighbour breaks this piece too, so damage can spread to pieces the car never
    // touched.
    if (Car2DLayers::IsCarOrPart(contact.collider->object().Layer()) || (other && other->wasTriggered)) {
        DoTrigger();
    }
}

void PartDisabler::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (autoTrigger && !wasTriggered && Car2DLayers::IsCarOrPart(other.object().Layer())) {
        DoTrigger();
    }
}

void PartDisabler::DoTrigger() {
    if (wasTriggered) {
        return;
    }
    // Latched before the loop over relatedObjects, so two pieces that list each other don't call
    // back and forth without end.
    wasTriggered = true;
    if (disableCollisionWithCar) {
        object().SetLayer(Car2DLayers::IgnoreCarCollisions());
    }
    if (disappearPart) {
        if (!sprite) {
            object().SetActive(false);
        } else {
            StartRoutine(DisableAfterDelay(), "DisableAfterDelay");
        }
    }
    for (const auto& related : relatedObjects) {
        if (related && !related->wasTriggered) {
            related->DoTrigger();
        }
    }
}

Engine::Routine PartDisabler::DisableAfterDelay() {
    co_await Engine::RealSeconds{disappearPartDelay};
    if (coll2D) {
        if (auto* body = coll2D->AttachedBody()) {
            // Keeps gravity from pulling the piece away while it fades with its collider off.
            body->SetKinematic(true);
        }
        coll2D->SetEnabled(false);
    }
    // Each frame blends from where the last one left off, as a lost panel of the car fades.
    for (float factor = 0; factor < 1;) {
        // The growing factor acts on alpha that is already reduced, so the fade is faster than
        // linear: with 0.1 s frames alpha goes 1, 0.9, 0.72, 0.504, where a straight blend would
        // be at 0.7.
        factor += Engine::Time::Delta();
        if (sprite) {
            const Engine::Color from = sprite->color;
            Engine::Color to = from;
            to.a = 0;
            sprite->color = Engine::Color::Lerp(from, to, factor);
        }
        co_await Engine::NextFrame();
    }
    object().SetActive(false);
}

// Meteors.

void MeteorStorm::OnStart() {
    std::vector<Engine::Body2D*> bodies;
    object().FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        Meteor meteor;
        meteor.body = body;
        meteor.trans = &body->transform();
        // One random factor ties size, mass and launch together, so with the default ranges a
        // bigger rock is also heavier and faster. A factor of 0.5 gives scale 3.5, mass 200 and a
        // direction multiplier of 37.5.
        meteor.factor = Engine::Random::Value();
        const float s = Engine::Math::Lerp(meteorSizeValues.x, meteorSizeValues.y, meteor.factor);
        meteor.trans->SetLocalScale({s, s, 0});
        body->SetMass(Engine::Math::Lerp(meteorMassValues.x, meteorMassValues.y, meteor.factor));
        body->angularDrag = 0.01f;
        body->SetKinematic(true);
        meteor.localPosition = meteor.trans->LocalPosition().XY();
        meteor.localRotation = meteor.trans->LocalRotation();
        meteors.push_back(meteor);
    }
}

float MeteorStorm::DirectionForceMultiplier(float f) const {
    return Engine::Math::Lerp(directionForceMultiplier.x, directionForceMultiplier.y, f);
}

float MeteorStorm::RotationForceMultiplier(float f) const {
    const float sign = Engine::Random::Value() >= 0.5f ? 1.0f : -1.0f;
    return sign * Engine::Math::Lerp(rotationForceMultiplier.x, rotationForceMultiplier.y, f);
}

void MeteorStorm::StartRain() {
    for (auto& meteor : meteors) {
        if (meteor.body) {
            meteor.body->SetKinematic(false);
            // Velocity is set directly, so mass doesn't slow the launch. The direction isn't
            // normalised: (-1, -1) times 37.5 is a speed of about 53.
            meteor.body->SetVelocity(addDirectionDir * DirectionForceMultiplier(meteor.factor));
            meteor.body->SetAngularVelocity(RotationForceMultiplier(meteor.factor));
        }
    }
}

void MeteorStorm::Revert() {
    for (auto& meteor : meteors) {
        if (!meteor.body || !meteor.trans) {
            continue;
        }
        // Kinematic and with both speeds cleared before the pose is restored, so the rock stays
        // where it is put.
        meteor.body->SetKinematic(true);
        meteor.body->SetVelocity({});
        meteor.body->SetAngularVelocity(0);
        meteor.trans->SetLocalPosition(Engine::Vec3(meteor.localPosition, 0));
        meteor.trans->SetLocalRotation(meteor.localRotation);
    }
}
