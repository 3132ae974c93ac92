/*
 * Runs a slingshot car from its frozen wait to the moment it is given up. FreezeCar takes the
 * chassis, wheels, joints and wheel colliders out of the physics, and UnFreezeCar puts them back.
 * Collisions are ignored until afterJump is set and freeze is clear; the first one then starts a
 * once-a-second speed check. When that check finds the car too slow, GameOver disables the
 * component, loosens the car and asks the slingshot for the next one.
 */
#include "game/vehicles/car2d/car_slingshot_controller.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "game/vehicles/addons/wheel_collisions.hpp"
#include "game/vehicles/car2d/part_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"

ENGINE_TYPE(CarSlingshotController, Engine::Component,
            FIELDS(frontwheel, backwheel, wheelColliders, carRigid, boostObject, exhoustParticles),
            METHODS(TryGameOver));

namespace {

// The comparison is strict, so a car at exactly 1.25 still counts as moving.
constexpr float kStopSpeed = 1.25f;  ///< m/s.
constexpr int kCountedHits = 5;
constexpr float kSparkleShare = 0.3f;  ///< Sparkles a m/s of the car's speed.

// The velocities are cleared before the body leaves the simulation, so it holds no old motion when
// Thaw brings it back. Thaw resets just the two flags; angularDrag stays at zero.
void Freeze(Engine::Body2D& body) {
    body.SetVelocity({});
    body.SetAngularVelocity(0);
    body.angularDrag = 0;
    body.SetKinematic(true);
    body.SetSimulated(false);
}

void Thaw(Engine::Body2D& body) {
    body.SetKinematic(false);
    body.SetSimulated(true);
}

}  // namespace

int CarSlingshotController::CarLayerValue() {
    // -1 marks a layer not looked up yet; the result is then shared by all cars.
    if (carLayerValue_ == -1) {
        carLayerValue_ = Engine::Layers::NameToLayer("car2D");
    }
    return carLayerValue_;
}

void CarSlingshotController::OnCreate() {
    std::vector<Part2D_CPI*> parts;
    object().FindAllInChildren(parts, true);
    for (auto* part : parts) {
        allPartsCPI.emplace_back(part);
    }
    // A body that is already assigned wins over the one found on this object.
    if (!carRigid) {
        carRigid = GetComponent<Engine::Body2D>();
    }
    Car2D::FindWheels(object(), frontwheel, backwheel, wheelJoints2D, frontWheelCollision, backWheelCollision);
    wheelCollisionMask = Engine::Layers::Mask({"Default", "ground2D", "car2D", "carPart2D"});
    for (const auto& particles : exhoustParticles) {
        if (particles) {
            particles->emissionEnabled = false;
        }
    }
    if (carRigid) {
        carRigid->continuous = true;
    }
    // Kept so that OnFrame can pin the colliders while the car is frozen.
    for (const auto& collider : wheelColliders) {
        if (collider) {
            wheelCollidersTrans.emplace_back(&collider->transform());
        }
    }
    carPartLayer = Engine::Layers::NameToLayer("carPart2D");
    if (boostObject) {
        boostObject->SetActive(false);
    }
}

Engine::Vec3 CarSlingshotController::MyPosition() const {
    // The body has no depth, so z is 0 here, while the fallback returns the transform's own z.
    return carRigid ? Engine::Vec3(carRigid->Position(), 0) : transform().Position();
}

void CarSlingshotController::SetMyPosition(Engine::Vec3 position) {
    if (!carRigid) {
        return;
    }
    posDiff2D = Car2D::MoveWithWheels(*carRigid, wheelJoints2D, position.XY());
    // Moves the object in the plane and keeps its z. Without a body the method has already
    // returned and nothing moves.
    transform().SetPosition(Engine::Vec3(position.XY(), transform().Position().z));
}

Engine::Vec2 CarSlingshotController::MyVelocity() const { return carRigid ? carRigid->Velocity() : Engine::Vec2{}; }

void CarSlingshotController::SetMyVelocity(Engine::Vec2 velocity) {
    Car2D::SetVelocityWithWheels(carRigid.Get(), wheelJoints2D, allPartsCPI, velocity);
}

void CarSlingshotController::FreezeCar() {
    freeze = true;
    if (carRigid) {
        Freeze(*carRigid);
    }
    for (const auto& joint : wheelJoints2D) {
        if (auto* wheel = Car2D::ConnectedBody(joint)) {
            Freeze(*wheel);
        }
        if (joint) {
            joint->SetEnabled(false);
        }
    }
    // The colliders go to their local origin, and OnFrame holds them there each frame until
    // UnFreezeCar.
    for (const auto& collider : wheelColliders) {
        if (collider) {
            collider->SetEnabled(false);
            collider->transform().SetLocalPosition({});
        }
    }
}

// The car wakes at rest unless a velocity has been set since FreezeCar, which zeroed it. The
// colliders resume from their local origin, as their earlier offsets aren't stored.
void CarSlingshotController::UnFreezeCar() {
    freeze = false;
    if (carRigid) {
        Thaw(*carRigid);
    }
    for (const auto& joint : wheelJoints2D) {
        if (!joint) {
            continue;
        }
        joint->SetEnabled(true);
        if (auto* wheel = Car2D::ConnectedBody(joint)) {
            Thaw(*wheel);
        }
    }
    for (const auto& collider : wheelColliders) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
}

void CarSlingshotController::SetExhaust(bool on) {
    for (const auto& particles : exhoustParticles) {
        if (particles) {
            particles->emissionEnabled = on;
        }
    }
}

void CarSlingshotController::OnFrame() {
    // Input isn't read while frozen, so a button pressed before the thaw and still held gives no
    // exhaust until it is pressed again.
    if (freeze) {
        for (const auto& trans : wheelCollidersTrans) {
            if (trans) {
                trans->SetLocalPosition({});
            }
        }
        return;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        SetExhaust(true);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        SetExhaust(false);
    }
}

void CarSlingshotController::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!afterJump || freeze) {
        return;
    }
    // Runs once per car. The stop check starts here and not at launch, so a slow moment in flight
    // can't end the run.
    if (itsFirstHit) {
        itsFirstHit = false;
        if (auto* sfx = SfxManager::Instance()) {
            sfx->StopSound(SfxManager::ClipType::flyLoop);
        }
        StartRoutine(CheckCarStop(), "CheckCarStop");
    }
    // Counting stops at 5, so the routine starts once, on the fifth hit.
    if (hitCount < kCountedHits) {
        ++hitCount;
        if (hitCount == kCountedHits) {
            StartRoutine(ChangeCollisionDetectionMode(), "ChangeCollisionDetectionMode");
        }
    }
    // Touching a loose part gives no effects, but it has already counted as a hit above.
    if (!contact.collider || contact.collider->object().Layer() == carPartLayer) {
        return;
    }
    Car2D::PlayHitParticles(contact, MyVelocity().Length(), transform());
    // After GameOver a hit still shows particles, but without vibration or sound.
    if (!Enabled()) {
        return;
    }
    Vibration::PlayMediumVibe(false);
    hitSounds.Play(contact);
}

// A scrape throws sparks at each of its points, step after step.
void CarSlingshotController::OnCollisionStay2D(const Engine::Collision2D& contact) {
    if (!afterJump || freeze || !contact.collider || contact.collider->object().Layer() == CarLayerValue()) {
        return;
    }
    if (auto* particles = ParticleController::Instance()) {
        // The count is per contact point: at 10 m/s each point gets 3, so two points give 6. At
        // 1.5 m/s, 0.45 rounds to 0.
        const int count = Engine::Math::RoundToInt(MyVelocity().Length() * kSparkleShare);
        for (const auto& point : contact.contacts) {
            particles->ShowParticle(Engine::Vec3(point.point, 0), ParticleController::Type::sparkles, count);
        }
    }
}

Engine::Routine CarSlingshotController::CheckCarStop() {
    // The first look comes a second after the hit. Speed is sampled, so a brief dip between two
    // looks goes unnoticed, while one slow sample is enough to end the run.
    co_await Engine::GameSeconds{1};
    for (;;) {
        // GameOver may have been called from elsewhere during the wait.
        if (!Enabled()) {
            co_return;
        }
        if (CheckVelocity()) {
            GameOver(true);
            co_return;
        }
        co_await Engine::GameSeconds{1};
    }
}

Engine::Routine CarSlingshotController::ChangeCollisionDetectionMode() {
    co_await Engine::GameSeconds{1};
    if (carRigid) {
        carRigid->continuous = false;
    }
}

// Without a body the velocity reads as zero, so the car counts as stopped.
bool CarSlingshotController::CheckVelocity() const { return MyVelocity().Length() < kStopSpeed; }

void CarSlingshotController::GameOver(bool destroyCar) {
    if (!Enabled()) {
        return;
    }
    // Disabling comes first and doubles as the guard: a second call returns above, and
    // CheckCarStop quits at its next look.
    SetEnabled(false);
    SetExhaust(false);
    for (const auto* tracker : {&frontWheelCollision, &backWheelCollision}) {
        if (*tracker) {
            (*tracker)->DisableCollisions();
        }
    }
    // destroyCar is tested before the finish, so a car stopped by CheckCarStop takes this branch
    // even when FinishTrigger::IsDone is set.
    if (destroyCar) {
        for (const auto& part : allPartsCPI) {
            if (part) {
                part->EnableRigid(true, false);
            }
        }
        // The wheels are handed the chassis's current velocity and spin; the last branch passes
        // zeros instead.
        Car2D::LoosenWheels(wheelJoints2D, MyVelocity(), carRigid ? carRigid->AngularVelocity() : 0, true);
    } else if (FinishTrigger::IsDone) {
        if (auto* rateMe = RateMeController::Instance()) {
            rateMe->TryForceRateMeOnNextAttempt();
        }
    } else {
        Car2D::LoosenWheels(wheelJoints2D, {}, 0, false);
    }
    // Reached in all three cases, once per car, because of the guard at the top.
    if (auto* slingshot = SlingshotController::Instance()) {
        slingshot->PrepareNextCar();
    }
}

bool CarSlingshotController::FrontWheelTouchingSomething() const {
    return Car2D::WheelTouching(frontwheel, frontWheelCollision.Get(), wheelCollisionMask);
}

bool CarSlingshotController::BackWheelTouchingSomething() const {
    return Car2D::WheelTouching(backwheel, backWheelCollision.Get(), wheelCollisionMask);
}

// The level has no effect here. Switching each joint off and on leaves both enabled, even if
// FreezeCar had disabled them.
void CarSlingshotController::SetVehicleParameters(int /*upgradeLevel*/) {
    for (const auto* joint : {&frontwheel, &backwheel}) {
        if (*joint) {
            (*joint)->SetEnabled(false);
            (*joint)->SetEnabled(true);
        }
    }
}
