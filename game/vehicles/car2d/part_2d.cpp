/*
 * Lets pieces of a 2D car come loose in two ways. Part2D hangs on joints that cannot break until
 * the jump; a break weakens the joints that are left, and once none remain the piece fades out and
 * frees the parts it held. Part2D_CPI rides along as a trigger and, on a counted contact after
 * launch, becomes a solid body with the car's motion, taking connected pieces with it and
 * uncovering others. It works with either kind of car controller. Wheel2D merely keeps a sprite on
 * its wheel.
 */
#include "game/vehicles/car2d/part_2d.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/car2d/car_2d_helpers.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"

ENGINE_TYPE(Part2D, Engine::Component,
            FIELDS(brakeForce, partsToEnable, isObligatory, enabledOnStart, physicMaterialAfterJump),
            METHODS(EnablePart));
ENGINE_TYPE(Part2D_CPI, Engine::Component, FIELDS(detachMinMaxRandom, partConnected, partToEnabled));
ENGINE_TYPE(Wheel2D, Engine::Component, FIELDS(wheelColliderTrans, staticSpriteTrans));

namespace {

constexpr float kWeakenDelay = 0.5f;     ///< Real seconds after a break.
constexpr float kWeakenFactor = 0.1f;    ///< Of the remaining joints' break force.
constexpr float kFadeDelay = 2.5f;       ///< Real seconds before a lost panel fades.
constexpr float kCoverDelay = 1.5f;      ///< Real seconds before an uncovered piece collides.
constexpr float kDetachPause = 1;        ///< Game seconds between counted contacts.
constexpr float kDetachedMass = 5;       ///< kg of a piece that had no body while it rode along.

}  // namespace

// Part2D.

void Part2D::OnStart() {
    std::vector<Engine::Joint2D*> joints;
    object().GetComponents(joints);
    for (auto* joint : joints) {
        myJoints.emplace_back(joint);
        // Infinite force keeps the joints whole until HandleJumpDelay or EnablePart gives them the
        // authored limit.
        joint->breakForce = INFINITY;
        joint->Broken().Add(*this, &Part2D::HandleJointBreak);
    }
    mySprite = GetComponent<Engine::SpriteRenderer>();
    coll2D = GetComponent<Engine::Collider2D>();
    rigid2D = GetComponent<Engine::Body2D>();
    myCarController = FindInParents<CarController>(true);
    if (myCarController) {
        myCarController->OnJumpDelay.Handlers().Add(*this, &Part2D::HandleJumpDelay);
    }
}

void Part2D::OnDestroy() {
    if (myCarController) {
        myCarController->OnJumpDelay.Handlers().Remove(*this, &Part2D::HandleJumpDelay);
    }
}

void Part2D::EnableCollider(bool state) {
    if (coll2D) {
        coll2D->SetEnabled(state);
    }
}

bool Part2D::IsColliderEnabled() const {
    // Looks the collider up directly when OnStart has not cached it yet.
    const auto* collider = coll2D ? coll2D.Get() : GetComponent<Engine::Collider2D>();
    return collider && collider->Enabled();
}

void Part2D::HandleJumpDelay() {
    if (coll2D) {
        coll2D->SetMaterial(physicMaterialAfterJump);
    }
    // Parts without this flag keep unbreakable joints after the jump, until a lost part that lists
    // them calls EnablePart.
    if (enabledOnStart) {
        for (const auto& joint : myJoints) {
            if (joint) {
                joint->breakForce = brakeForce;
            }
        }
    }
}

void Part2D::EnablePart() {
    if (rigid2D) {
        rigid2D->SetKinematic(false);
    }
    for (const auto& joint : myJoints) {
        if (joint) {
            joint->breakForce = brakeForce;
        }
    }
}

// A joint that is gone leaves an empty reference, so the list itself never shrinks. A part that
// had no joints counts as fully broken.
bool Part2D::AllJointsAreBreaked() const {
    for (const auto& joint : myJoints) {
        if (joint) {
            return false;
        }
    }
    return true;
}

void Part2D::HandleJointBreak(Engine::Joint2D& joint) {
    if (mySprite) {
        mySprite->sortingOrder += 1;
    }
    StartRoutine(WeakenOtherJoints(Engine::Ref<Engine::Joint2D>(&joint)), "WeakenOtherJoints");
}

Engine::Routine Part2D::WeakenOtherJoints(Engine::Ref<Engine::Joint2D> broken) {
    // The wait is in real time, so slow motion does not stretch it. Joints that break in the
    // meantime are already counted by the check that follows.
    co_await Engine::RealSeconds{kWeakenDelay};
    if (AllJointsAreBreaked()) {
        StartRoutine(DisableAfterDelay(), "DisableAfterDelay");
        for (const auto& part : partsToEnable) {
            if (part) {
                part->EnablePart();
            }
        }
        // Losing an obligatory part ends the run, but without asking for the car to be destroyed.
        if (isObligatory && myCarController) {
            myCarController->GameOver(false);
        }
        co_return;
    }
    for (const auto& joint : myJoints) {
        if (joint && joint.Get() != broken.Get()) {
            // The factor applies again after each further break: a joint at 200 drops to 20, then
            // to 2, so a damaged part soon comes off entirely.
            joint->breakForce *= kWeakenFactor;
        }
    }
}

Engine::Routine Part2D::DisableAfterDelay() {
    co_await Engine::RealSeconds{kFadeDelay};
    // The collider goes first, so the fading panel no longer blocks anything.
    EnableCollider(false);
    // Each frame blends from where the last one left off, so the panel fades faster the further it has gone.
    for (float factor = 0; factor < 1;) {
        factor += Engine::Time::Delta();
        if (mySprite) {
            const Engine::Color from = mySprite->color;
            Engine::Color to = from;
            to.a = 0;
            // At 0.25 s a frame the factors are 0.25, 0.5, 0.75 and 1, which takes an opaque panel
            // to 0.75, 0.375, about 0.09 and 0. The last step lands on full transparency before
            // the loop ends.
            mySprite->color = Engine::Color::Lerp(from, to, factor);
        }
        co_await Engine::NextFrame();
    }
    object().SetActive(false);
}

// Part2D_CPI.

void Part2D_CPI::OnCreate() { Prepare(); }

void Part2D_CPI::Prepare() {
    // A covering piece may call this from its OnStart, so a second call must not draw a new count
    // or reset the first-collision state.
    if (isPrepared) {
        return;
    }
    isPrepared = true;
    itsFirstCollision = true;
    if (carLayer_ == -1) {
        carLayer_ = Engine::Layers::NameToLayer("car2D");
        carPartLayer_ = Engine::Layers::NameToLayer("carPart2D");
    }
    detachCount = Engine::Random::Range(detachMinMaxRandom.x, detachMinMaxRandom.y + 1);
    polyColl2D = GetComponent<Engine::Collider2D>();
    rigid2D = GetComponent<Engine::Body2D>();
    myCarController = FindInParents<CarController>(true);
    myCarClingshotController = FindInParents<CarSlingshotController>(true);
}

void Part2D_CPI::OnStart() {
    for (const auto& part : partToEnabled) {
        if (part) {
            // Prepare must come first: it caches the collider that DisableCollider switches off.
            // Covered pieces stay out of contacts until their cover is gone.
            part->Prepare();
            part->DisableCollider();
        }
    }
}

Engine::Routine Part2D_CPI::EnableColliderCor(float delay) {
    co_await Engine::RealSeconds{delay};
    waitingForEnable = false;
    if (polyColl2D) {
        polyColl2D->SetEnabled(true);
    }
}

void Part2D_CPI::EnableCollider(float delay) {
    if (!Enabled()) {
        return;
    }
    // Set before the wait begins, so that a second cover coming off does not start another delay
    // for the same piece.
    waitingForEnable = true;
    StartRoutine(EnableColliderCor(delay), "EnableColliderCor");
}

void Part2D_CPI::DisableCollider() {
    if (polyColl2D) {
        polyColl2D->SetEnabled(false);
    }
}

// A piece counts as attached while its collider is a trigger; EnableRigid makes it solid and
// disables the component, so a loose piece fails here.
bool Part2D_CPI::CanDetach() const { return Enabled() && polyColl2D && polyColl2D->Enabled() && polyColl2D->trigger; }

Engine::Vec3 Part2D_CPI::Position() const { return transform().Position(); }

void Part2D_CPI::SetVelocity(Engine::Vec2 velocity) {
    if (rigid2D && !rigid2D->kinematic) {
        rigid2D->SetVelocity(velocity);
    }
}

void Part2D_CPI::AddForce(Engine::Vec2 force, Engine::ForceKind2D mode) {
    if (Enabled() && rigid2D && !rigid2D->kinematic) {
        rigid2D->AddForce(force, mode);
    }
}

// The ordinary car is asked first, then the slingshot's car; with neither body at hand the piece
// is treated as standing still.
Engine::Vec2 Part2D_CPI::CarVelocity() const {
    if (myCarController && myCarController->carRigid) {
        return myCarController->carRigid->Velocity();
    }
    if (myCarClingshotController && myCarClingshotController->carRigid) {
        return myCarClingshotController->carRigid->Velocity();
    }
    return {};
}

float Part2D_CPI::CarAngularVelocity() const {
    if (myCarController && myCarController->carRigid) {
        return myCarController->carRigid->AngularVelocity();
    }
    if (myCarClingshotController && myCarClingshotController->carRigid) {
        return myCarClingshotController->carRigid->AngularVelocity();
    }
    return 0;
}

// Without a controller the answer is false, so contacts alone never detach such a piece.
bool Part2D_CPI::CarAfterJumpDelay() const {
    if (myCarController) {
        return myCarController->afterJumpDelay;
    }
    return myCarClingshotController && myCarClingshotController->afterJump;
}

void Part2D_CPI::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.trigger || !CarAfterJumpDelay()) {
        return;
    }
    const auto& otherObject = other.object();
    // The car's own body and other loose pieces must not knock parts off, nor may objects tagged
    // to spare the car.
    if (otherObject.Layer() == carLayer_ || otherObject.Layer() == carPartLayer_ ||
        otherObject.CompareTag("DontDestroyCar") || Engine::Time::GameTime() < nextDetachTime) {
        return;
    }
    if (itsFirstCollision) {
        itsFirstCollision = false;
        detachCount = 0;
    }
    // One crash can touch many colliders in quick succession; after a contact counted at 12 s, the
    // next counts from 13 s on.
    nextDetachTime = static_cast<float>(Engine::Time::GameTime()) + kDetachPause;
    --detachCount;
    if (detachCount <= 0) {
        EnableRigid(false, false);
    }
}

void Part2D_CPI::EnableRigid(bool addForce, bool inverseForceX) {
    if (!Enabled()) {
        return;
    }
    // It leaves the car's body for the car's holder, so that it stays in the car's scene.
    Engine::SceneObject* holder = nullptr;
    if (auto* car = myCarController ? &myCarController->object() : nullptr) {
        holder = car->Parent();
    } else if (auto* slingshotCar = myCarClingshotController ? &myCarClingshotController->object() : nullptr) {
        holder = slingshotCar->Parent();
    }
    object().SetParent(holder, true);
    if (polyColl2D) {
        polyColl2D->SetTrigger(false);
    }
    if (!rigid2D) {
        // A piece that rides as a shape of the car's own body gets a body of its own as it comes off.
        rigid2D = &object().AddComponent<Engine::Body2D>();
        rigid2D->SetMass(kDetachedMass);
    }
    if (rigid2D) {
        rigid2D->SetKinematic(false);
        // The piece starts from the car's own motion, slightly varied, so that it seems to break
        // away instead of stopping dead in the air.
        const Engine::Vec2 v = CarVelocity();
        const float omega = CarAngularVelocity();
        Engine::Vec2 velocity;
        float spin = 0;
        if (addForce) {
            const float angle = Engine::Random::Range(5.0f, 25.0f);
            spin = omega * Engine::Random::Range(1.0f, 1.5f);
            // This variant also turns the direction, so pieces thrown with force spread away from
            // the car's path.
            velocity = Car2D::Rotated(v, angle) * Engine::Random::Range(0.8f, 1.2f);
        } else {
            velocity = v * Engine::Random::Range(0.8f, 1.0f);
            spin = omega * Engine::Random::Range(0.8f, 1.0f);
        }
        if (inverseForceX) {
            // Throws the piece back at half its forward speed: a velocity of (8, 2) becomes (-4,
            // 2), with three times the spin.
            velocity.x *= -0.5f;
            spin *= 3;
        }
        rigid2D->SetVelocity(velocity);
        rigid2D->SetAngularVelocity(spin);
    }
    // Must come before the loops: connected pieces can list each other, and the Enabled check at
    // the top then ends the recursion.
    SetEnabled(false);
    for (const auto& part : partConnected) {
        // Only pieces that still ride as triggers are pulled along; those already solid keep their
        // own motion.
        if (part && part->polyColl2D && part->polyColl2D->trigger) {
            part->EnableRigid(addForce, inverseForceX);
        }
    }
    for (const auto& part : partToEnabled) {
        if (part && !part->waitingForEnable) {
            // The delay gives the lost cover time to move clear before the piece beneath can
            // collide.
            part->EnableCollider(kCoverDelay);
        }
    }
}

// Wheel2D.

void Wheel2D::OnEnable() {
    // With either end unset there is nothing to follow, so the component switches itself off.
    if (!wheelColliderTrans || !staticSpriteTrans) {
        SetEnabled(false);
    }
}

void Wheel2D::OnFrame() {
    if (wheelColliderTrans && staticSpriteTrans) {
        // Only the position is copied, so the sprite follows the wheel without taking on its spin.
        staticSpriteTrans->SetPosition(wheelColliderTrans->Position());
    }
}
