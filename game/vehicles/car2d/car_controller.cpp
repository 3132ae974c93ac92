/*
 * Takes a 2D car through one run: hold to accelerate on the ramp, a jump with a timed boost,
 * tilting in the air, coins for air time, and the end. The component is disabled outside a run,
 * and Enabled() doubles as the sign that one is on. Jump sets afterJump, which moves OnLateFrame
 * from ramp to flight handling; JumpDelay sets afterJumpDelay when the boost is over, and from
 * then on contacts count. Contacts set airTimeReset, which AirTimeCor clears to begin the next
 * paid stretch.
 */
#include "game/vehicles/car2d/car_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/transform.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/presentation/hud/distance_manager.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/addons/wheel_collisions.hpp"
#include "game/vehicles/car2d/camera_move_2d.hpp"
#include "game/vehicles/car2d/car_2d_helpers.hpp"
#include "game/vehicles/car2d/part_2d.hpp"
#include "game/level/particle_triggers.hpp"
#include "game/vehicles/jump_triggers.hpp"

ENGINE_TYPE(CarController, Engine::Component,
            FIELDS(frontwheel, backwheel, powerOnRearWheels, powerOnFrontWheels, carRigid, motorSpeedLerpSpeed,
                   currentMotorSpeed, speedF, torqueF, boostObject, itsElectricCar, itsAirplane, steerInAirAfterJump,
                   enginePitchMinMax, expectedRampDistance, rolloverDistance, exhoustParticles, OnJump, OnJumpDelay,
                   airTimeStartDelay, airTimeCoinsInterval, airTimeCoinsIncrease),
            METHODS(TryGameOver, TeleportAtTheEnd, Jump));

namespace {

using Clip = SfxManager::ClipType;
using MultiProject::MultiProjectTypeEnum;

constexpr float kStopSpeed = 1.25f;         ///< m/s under which a car with nothing held ends its run.
constexpr float kRollSpeed = 3.5f;          ///< m/s under which a car on its roof ends its run.
constexpr float kRollDot = -0.5f;           ///< Tilted more than 120 degrees.
constexpr float kRampProbe = 10;            ///< Metres of the ramp-adhesion ray.
constexpr float kRampPull = -5000;          ///< N a metre of clearance beyond the expected one.
constexpr float kAirPaymentCap = 100;       ///< Coins a payment grows to.
constexpr float kAirPaymentGrowth = 33;     ///< Coins a second of frame time, per payment.
constexpr float kDetachInAirChance = 0.25f;
constexpr float kSparkleShare = 0.3f;       ///< Sparkles a m/s of a scrape.
constexpr int kCountedHits = 5;

void PlaySfx(Clip clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

void StopSfx(Clip clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->StopSound(clip);
    }
}

void LoopSfx(Clip clip, float pitch, float volume) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySoundLoop(clip, pitch, volume);
    }
}

bool Held() { return Engine::Input::GetMouseButton(0); }

}  // namespace

// Statics.

CarController* CarController::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<CarController>();
    }
    return instance_.Get();
}

int CarController::CarLayerValue() {
    // -1 marks both "not looked up yet" and "no such layer", so a missing layer is looked up again
    // on the next call.
    if (carLayer_ == -1) {
        carLayer_ = Engine::Layers::NameToLayer("car2D");
    }
    return carLayer_;
}

Engine::Vec3 CarController::Position() {
    auto* car = Instance();
    return car ? car->MyPosition() : Engine::Vec3{};
}

void CarController::SetPosition(Engine::Vec3 position) {
    if (auto* car = Instance()) {
        car->SetMyPosition(position);
    }
}

Engine::Vec2 CarController::Velocity() {
    auto* car = Instance();
    return car ? car->MyVelocity() : Engine::Vec2{};
}

void CarController::SetVelocity(Engine::Vec2 velocity) {
    if (auto* car = Instance()) {
        car->SetMyVelocity(velocity);
    }
}

float CarController::AngularVelocity() {
    auto* car = Instance();
    return car && car->carRigid ? car->carRigid->AngularVelocity() : 0;
}

void CarController::SetAngularVelocity(float degreesPerSecond) {
    if (auto* car = Instance(); car && car->carRigid) {
        car->carRigid->SetAngularVelocity(degreesPerSecond);
    }
}

void CarController::AddForce(Engine::Vec2 force, Engine::ForceKind2D mode) {
    auto* car = Instance();
    if (!car || !car->carRigid) {
        return;
    }
    // Each body receives the whole force, not a share of it: a car with two wheels and three parts
    // takes it six times over. The total push thus depends on how many pieces the car has.
    car->carRigid->AddForce(force, mode);
    for (const auto& joint : car->wheelJoints2D) {
        if (auto* wheel = Car2D::ConnectedBody(joint)) {
            wheel->AddForce(force, mode);
        }
    }
    for (const auto& part : car->allPartsCPI) {
        if (part) {
            part->AddForce(force, mode);
        }
    }
}

// Pose.

Engine::Vec3 CarController::MyPosition() const {
    return carRigid ? Engine::Vec3(carRigid->Position(), 0) : transform().Position();
}

void CarController::SetMyPosition(Engine::Vec3 position) {
    if (carRigid) {
        // The wheels move along by the same offset, which is kept in posDiff2D.
        posDiff2D = Car2D::MoveWithWheels(*carRigid, wheelJoints2D, position.XY());
    }
}

Engine::Vec2 CarController::MyVelocity() const { return carRigid ? carRigid->Velocity() : Engine::Vec2{}; }

void CarController::SetMyVelocity(Engine::Vec2 velocity) {
    if (carRigid) {
        Car2D::SetVelocityWithWheels(carRigid.Get(), wheelJoints2D, allPartsCPI, velocity);
    }
}

SfxManager::ClipType CarController::engineClipType() const {
    // The electric flag wins if both are set. Sounds are stopped and tuned by clip, so the code
    // that starts, stops or tunes the engine loop has to ask here, and the flags must not change
    // while it plays.
    if (itsElectricCar) {
        return Clip::engineElectricLoop;
    }
    return itsAirplane ? Clip::enginePlaneLoop : Clip::engineLoop;
}

// Creation.

void CarController::OnCreate() {
    IgnoreGameOverVelocity = false;
    IgnoreGameOverUpsideDown = false;
    CollectParts();
    carRigid = GetComponent<Engine::Body2D>();
    cf2d = GetComponent<Engine::ConstantForce2D>();
    if (cf2d) {
        cf2d->SetEnabled(true);
    }
    Car2D::FindWheels(object(), frontwheel, backwheel, wheelJoints2D, frontWheelCollision, backWheelCollision);
    capsule = GetComponent<Engine::CapsuleCollider2D>();
    ShareWheelMaterial();
    airTimeReset = true;
    instance_ = this;
    wheelCollisionMask = Engine::Layers::Mask({"Default", "ground2D", "car2D", "carPart2D"});
    // ExhaustParticles returns early when the state does not change, so the field is first set to
    // the opposite to make the call really switch the emission off.
    exhaustParticlesState = true;
    ExhaustParticles(false);
    if (carRigid) {
        // Continuous detection is kept for the fast part of the run; ChangeCollisionDetectionMode
        // drops it after the fifth counted hit.
        carRigid->continuous = true;
    }
}

void CarController::CollectParts() {
    std::vector<Part2D*> parts;
    object().FindAllInChildren(parts, true);
    for (auto* part : parts) {
        allParts.emplace_back(part);
    }
    std::vector<Part2D_CPI*> partsCpi;
    object().FindAllInChildren(partsCpi, true);
    for (auto* part : partsCpi) {
        allPartsCPI.emplace_back(part);
    }
}

void CarController::ShareWheelMaterial() {
    wheelMatRef = {1, 0};
    for (const auto* joint : {&frontwheel, &backwheel}) {
        if (auto* wheel = Car2D::ConnectedBody(*joint)) {
            std::vector<Engine::Collider2D*> colliders;
            wheel->object().FindAllInChildren(colliders, true);
            for (auto* collider : colliders) {
                // A collider belongs to the wheel if it is attached to the wheel's body or its
                // object has no body of its own. A child that is a separate body keeps its own
                // material.
                if (collider->AttachedBody() == wheel || collider->object().GetComponent<Engine::Body2D>() == nullptr) {
                    wheelColliders_.emplace_back(collider);
                }
            }
        }
    }
    ApplyWheelFriction(wheelMatRef.friction);
}

void CarController::ApplyWheelFriction(float friction) {
    wheelMatRef.friction = friction;
    // Works from the list that ShareWheelMaterial built, so an upgrade can change the grip later
    // without another search; colliders destroyed since then are skipped.
    for (const auto& collider : wheelColliders_) {
        if (collider) {
            collider->SetMaterial(wheelMatRef);
        }
    }
}

void CarController::OnStart() {
    // Frame work waits for HandleGameplayStart. Trigger and contact handlers check Enabled()
    // themselves where it matters to them.
    SetEnabled(false);
    currentMotorSpeed = 0;
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.Add(*this, &CarController::HandleGameplayStart);
        game->OnGameplayStop.Add(*this, &CarController::HandleGameplayStop);
        // OnDestroy unsubscribes only when this is set, so a car destroyed before its start does
        // not try to remove handlers it never added.
        gameplayHooked_ = true;
    }
    groundLayerMask = Engine::Layers::Mask({"ground2D"});
    carPartLayer = Engine::Layers::NameToLayer("carPart2D");
    partColliderEnabledOnStart.clear();
    // Entry i belongs to allParts[i], so a missing part gets an entry too. HandleGameplayStart
    // switches off just the colliders noted here and JumpDelay brings the same ones back; a
    // collider that began switched off stays that way.
    for (const auto& part : allParts) {
        partColliderEnabledOnStart.push_back(part && part->IsColliderEnabled());
    }
    if (boostObject) {
        boostObject->SetActive(false);
    }
}

void CarController::OnDestroy() {
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
    if (auto* game = gameplayHooked_ ? GameManager::Instance() : nullptr) {
        game->OnGameplayStart.Remove(*this, &CarController::HandleGameplayStart);
        game->OnGameplayStop.Remove(*this, &CarController::HandleGameplayStop);
    }
}

// Run start and stop.

void CarController::HandleGameplayStart() {
    auto* upgrades = Car2DParameters::Instance();
    if (upgrades) {
        Engine::Time::SetScale(upgrades->GetStartTimeScale(-1));
    }
    if (!itsElectricCar) {
        PlaySfx(Clip::engineStart);
    }
    auto* levels = LevelSelectController::Instance();
    const int predefinedEngine = levels ? levels->PredefinedEngineLevel() : 0;
    // The upgrade level and the one preset by the level are added: 3 and 2 make 5. The boost uses
    // the same sum, except in the project type that has boost upgrades of its own.
    const int engineLevel = (upgrades ? upgrades->engineUpgradeIndexPerLevel() : 0) + predefinedEngine;
    int boostLevel = engineLevel;
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Dravello)) {
        boostLevel = (upgrades ? upgrades->boostUpgradeIndexPerLevel() : 0) + (levels ? levels->PredefinedBoostLevel() : 0);
    }
    SetVehicleParameters(engineLevel, boostLevel);
    for (size_t i = 0; i < allParts.size(); ++i) {
        if (allParts[i] && i < partColliderEnabledOnStart.size() && partColliderEnabledOnStart[i]) {
            allParts[i]->EnableCollider(false);
        }
    }
    SetEnabled(true);
    LoopSfx(engineClipType(), 1, 1);
}

void CarController::HandleGameplayStop() {
    StopSfx(engineClipType());
    StopSfx(Clip::engineLoopMedium);
    SetEnabled(false);
}

void CarController::SetVehicleParameters(int engineLevel, int boostLevel) {
    const auto* upgrades = Car2DParameters::Instance();
    if (upgrades) {
        // The power is multiplied by the level as well, so level 0 gives no boost at all. Without
        // the upgrade table, boost, speed, torque and grip keep the values they had.
        boostFactor = upgrades->GetBoostPower(boostLevel, false) * static_cast<float>(boostLevel);
        boostTime = upgrades->GetBoostTime(std::clamp(boostLevel, 0, 100), false);
        const int e = std::clamp(engineLevel, 0, 100);
        speedF = upgrades->GetSpeed(e, true);
        torqueF = upgrades->GetTorque(e, true);
        ApplyWheelFriction(upgrades->GetFriction(e, true));
        angularVelocitySpeed = upgrades->vehicleAngularSpeed;
        angularVelocityLimit = upgrades->vehicleAngularLimit;
    }
    airTimeReset = true;
    enginePitch = enginePitchMinMax.x;
    RestartJoint(frontwheel.Get());
    RestartJoint(backwheel.Get());
}

void CarController::RestartJoint(Engine::WheelJoint2D* joint) {
    if (!joint) {
        return;
    }
    // The joint goes off first and comes back last, so it is not active while the wheel's
    // colliders are being switched. Switching them makes the physics drop the wheel's present
    // contacts, which were made with the earlier grip. Each collider found ends up enabled, even
    // one that was off before.
    joint->SetEnabled(false);
    if (auto* wheel = joint->connectedBody.Get()) {
        std::vector<Engine::Collider2D*> colliders;
        wheel->object().FindAllInChildren(colliders, true);
        for (auto* collider : colliders) {
            collider->SetEnabled(false);
        }
        for (auto* collider : colliders) {
            collider->SetEnabled(true);
        }
    }
    joint->SetEnabled(true);
}

// Per frame.

void CarController::OnFrame() { UpdateMotor(); }

void CarController::UpdateMotor() {
    if (!Held()) {
        // Letting go frees the wheels instead of braking them. currentMotorSpeed is kept, so the
        // next press goes on from there.
        for (const auto* joint : {&frontwheel, &backwheel}) {
            if (*joint) {
                (*joint)->SetUseMotor(false);
            }
        }
        return;
    }
    const float t = Engine::Time::Delta() * motorSpeedLerpSpeed;
    // Negative speeds are the driving ones here. A positive value is replaced by the speed
    // measured at a joint and pulled towards -100 at twice the rate: 50 with t at 0.1 becomes 20.
    // From zero down the value eases to -speedF: with speedF 1000, 0 becomes -100 in one such
    // step.
    if (currentMotorSpeed > 0) {
        const auto& measured = powerOnRearWheels ? frontwheel : backwheel;
        if (measured) {
            currentMotorSpeed = measured->JointSpeed();
        }
        currentMotorSpeed += (-100 - currentMotorSpeed) * Engine::Math::Clamp01(2 * t);
    } else {
        currentMotorSpeed += (-speedF - currentMotorSpeed) * Engine::Math::Clamp01(t);
    }
    const Engine::WheelMotor2D motor{currentMotorSpeed, torqueF};
    // Writing a motor switches it on.
    if (powerOnRearWheels && frontwheel) {
        // Mind the pairing: powerOnRearWheels drives the joint called frontwheel, and
        // powerOnFrontWheels the one called backwheel.
        frontwheel->SetMotor(motor);
        frontwheel->SetUseMotor(true);
    }
    if (powerOnFrontWheels && backwheel) {
        backwheel->SetMotor(motor);
        backwheel->SetUseMotor(true);
    }
}

void CarController::OnLateFrame() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        ExhaustParticles(true);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        ExhaustParticles(false);
    }
    // Holds until the boost is over, not merely until take-off, so the boost phase cannot lose
    // forward speed either.
    if (!afterJumpDelay) {
        RatchetSpeed();
    }
    if (afterJump) {
        // The first press in flight hands the tilt to the player; until then AirControl keeps the
        // car from turning.
        if (waitForTouchDown && Engine::Input::GetMouseButtonDown(0)) {
            waitForTouchDown = false;
        }
        AirControl();
        UpdateSecondEngineLoop();
        CheckGameOver();
        return;
    }
    velocityMagnitude = MyVelocity().Length();
    if (auto* sfx = SfxManager::Instance()) {
        // Applies the pitch worked out on the frame before. At 25 m/s the next one is 0.9 with the
        // press held and 0.72 without, then kept within enginePitchMinMax.
        sfx->SetSoundPitch(engineClipType(), enginePitch, false);
    }
    enginePitch = std::clamp(velocityMagnitude * (Held() ? 0.036f : 0.0288f), enginePitchMinMax.x, enginePitchMinMax.y);
    CheckDistanceFromRamp();
}

void CarController::RatchetSpeed() {
    if (!carRigid) {
        return;
    }
    const Engine::Vec2 v = carRigid->Velocity();
    // On the ramp the forward speed can rise but not fall: with 12 m/s reached, a drop to 11 is
    // written back as 12. The vertical part is left to the physics. When the speed has not
    // dropped, the present velocity becomes the new floor.
    if (v.x < minVelocityVector.x) {
        carRigid->SetVelocity({minVelocityVector.x, v.y});
        minVelocityVector.y = v.y;
    } else {
        minVelocityVector = v;
    }
}

// Both tests are needed: airTimeReset tells of contacts since it was last cleared, and the wheel
// test of a touch right now. Before the jump the flag is still set from OnCreate, so a car on the
// ramp never counts as airborne.
bool CarController::Airborne() const { return !airTimeReset && !AnyWheelsTouchingSomething(); }

void CarController::AirControl() {
    if (!carRigid) {
        return;
    }
    // Before the first landing the tilt is controlled at all times; after it, just while the car
    // is off the ground, so a press there drives the wheels without also turning the chassis.
    if (!itsFirstHit && !Airborne()) {
        return;
    }
    float omega = carRigid->AngularVelocity();
    if (itsFirstHit && waitForTouchDown) {
        omega = 0;
    } else if (Held()) {
        // The limit is tested before the step, so the spin may pass it by less than one step: with
        // a limit of 100 and a step of 8, 96 becomes 104 and stays there while held. Releasing
        // works the same way towards the negative limit.
        if (omega < angularVelocityLimit) {
            omega += angularVelocitySpeed;
        }
    } else if (omega > -angularVelocityLimit) {
        omega -= angularVelocitySpeed;
    }
    carRigid->SetAngularVelocity(omega);
}

void CarController::UpdateSecondEngineLoop() {
    const float dt = Engine::Time::Delta();
    const float cap = itsElectricCar ? 0.66f : 0.85f;
    if (Held() && AnyWheelsTouchingSomething()) {
        // Swells at 3 a second and fades at 1.5, so a combustion car needs about 0.28 s to full
        // volume and twice that to silence. The loop already plays at volume 0 since JumpDelay;
        // here it is only turned up and down.
        if (engineSoundVolume < cap) {
            engineSoundVolume += 3 * dt;
        }
    } else if (engineSoundVolume > 0) {
        engineSoundVolume -= 1.5f * dt;
    }
    if (auto* sfx = SfxManager::Instance()) {
        sfx->SetSoundVolume(Clip::engineLoopMedium, engineSoundVolume, false);
    }
}

Engine::Vec3 CarController::ChassisUp() const { return transform().Up(); }

void CarController::CheckDistanceFromRamp() {
    if (!carRigid) {
        return;
    }
    const Engine::Vec2 chassisUp = ChassisUp().XY();
    Engine::RaycastHit2D hit;
    // Looks for the ramp beneath the chassis, along its own down axis. Clearance beyond the
    // expected one pulls the car back: 0.8 m against 0.5 m gives 1500 N towards the ramp. Closer
    // than that, or with no ramp within 10 m, no force is added.
    if (Engine::Physics2D::Raycast(carRigid->Position(), -chassisUp, hit, kRampProbe, groundLayerMask, false) &&
        hit.distance > expectedRampDistance) {
        carRigid->AddForce(chassisUp * ((hit.distance - expectedRampDistance) * kRampPull));
    }
}

// The end of the run.

void CarController::MeasureDistance() {
    // Counted from the take-off point, so this has meaning only after Jump has set startHopPos;
    // movement back past it gives a negative distance.
    currentDistanceFloat = MyPosition().x - startHopPos.x;
    currentDistance = Engine::Math::RoundToInt(currentDistanceFloat);
}

void CarController::CheckGameOver() {
    MeasureDistance();
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetDistance(currentDistance, maxDistance);
    }
    if (auto* result = ResultScreenManager::Instance()) {
        result->SetTotalDistance(currentDistance);
    }
    if (CheckVelocity()) {
        GameOver(false);
        return;
    }
    CheckUpsideDown();
}

bool CarController::CheckVelocity() const {
    const float speed = MyVelocity().Length();
    if (IgnoreGameOverVelocity) {
        // With the rule switched off the event takes the place of the end of the run, and it is
        // raised again on each check while the car stays this slow, so listeners must cope with
        // repeats.
        if (speed < kStopSpeed) {
            TriggeredGameOverVelocityEvent.Raise();
        }
        return false;
    }
    // Any key or press keeps the run alive however slow the car is.
    return !Engine::Input::AnyKey() && !Held() && speed < kStopSpeed;
}

void CarController::CheckUpsideDown() {
    const Engine::Vec3 chassisUp = ChassisUp();
    if (MyVelocity().Length() >= kRollSpeed || Engine::Vec2::Dot(chassisUp.XY(), up) >= kRollDot) {
        return;
    }
    Engine::RaycastHit2D hit;
    // For a car on its roof the chassis' up axis points at the ground, so the ray goes that way.
    // Only ground within rolloverDistance ends the run; a car that is upside down high in the air
    // may still turn over.
    if (!Engine::Physics2D::Raycast(MyPosition().XY(), chassisUp.XY(), hit, rolloverDistance, groundLayerMask, false)) {
        return;
    }
    if (IgnoreGameOverUpsideDown) {
        TriggeredGameOverUpsideDownEvent.Raise();
    } else {
        GameOver(false);
    }
}

void CarController::GameOver(bool destroyCar) {
    // Disabling the component right after this test makes a second call, from a trigger or from
    // the frame checks, fall through, so the reward is added and the gameplay ended once.
    if (!Enabled()) {
        return;
    }
    SetEnabled(false);
    // Measured afresh, because TryGameOver can come here without CheckGameOver having run on this
    // frame.
    MeasureDistance();
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetDistance(currentDistance, -1);
    }
    if (auto* result = ResultScreenManager::Instance()) {
        result->SetTotalDistance(currentDistance);
        result->AddDistanceToTotalReward();
    }
    // Both are stopped by the names given in Jump; left running, AirTimeCor would go on paying
    // coins after the end.
    StopRoutine("JumpDelay");
    StopRoutine("AirTimeCor");
    ExhaustParticles(false);
    for (const auto* tracker : {&frontWheelCollision, &backWheelCollision}) {
        if (*tracker) {
            (*tracker)->DisableCollisions();
        }
    }
    // A destroyed car sheds its pieces and throws its wheels. Otherwise the wheels merely come
    // off, and a car that has reached the finish keeps them on.
    if (destroyCar) {
        for (const auto& part : allPartsCPI) {
            if (part) {
                part->EnableRigid(true, false);
            }
        }
        LoosenWheels(true);
    } else if (!FinishTrigger::IsDone) {
        LoosenWheels(false);
    }
    if (auto* game = GameManager::Instance()) {
        game->EndGameplay(true);
    }
}

void CarController::LoosenWheels(bool throwThem) {
    Car2D::LoosenWheels(wheelJoints2D, MyVelocity(), carRigid ? carRigid->AngularVelocity() : 0, throwThem);
}

void CarController::TryGameOver() {
    // Before the jump there is no distance to score, so the run is reset instead of ended.
    if (afterJump) {
        GameOver(true);
    } else if (auto* game = GameManager::Instance()) {
        game->ResetGameplay();
    }
}

void CarController::TeleportAtTheEnd() {
    // Jump has to come before the move, because it takes the present position as the start of the
    // measured distance; after it, start and finish would coincide. The boost and air-time
    // routines it starts are not wanted here and are stopped again at once.
    if (!afterJump) {
        Jump();
    }
    StopRoutine("JumpDelay");
    StopRoutine("AirTimeCor");
    if (!carRigid) {
        return;
    }
    carRigid->SetPosition(FinishTrigger::FinishWorldPos().XY());
    carRigid->SetRotation(0);
    // Cleared before the body turns kinematic, since a kinematic body goes on moving at the
    // velocity it has.
    carRigid->SetVelocity({});
    carRigid->SetAngularVelocity(0);
    carRigid->SetKinematic(true);
}

// Take-off and flight.

void CarController::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!Enabled() || other.GetComponent<ShowParticleTrigger>()) {
        return;
    }
    if (!afterJump) {
        // Only the first jump trigger of a run counts, as Jump sets afterJump. The trigger gets a
        // call on either side of the take-off, so what it sets in TriggerNow is in place before
        // Jump runs.
        if (auto* jump = other.GetComponent<JumpTrigger>()) {
            jump->TriggerNow();
            Jump();
            jump->TriggerAfter();
            return;
        }
    }
    if (other.GetComponent<SetParametersTrigger>()) {
        // Switched off on first touch, so the other wheels and parts of the car do not set it off
        // again.
        other.SetEnabled(false);
    }
}

void CarController::Jump() {
    if (!MultiProject::IsCurrent(MultiProjectTypeEnum::Ombrix) && !GameManager::liveOps) {
        if (auto* game = GameManager::Instance()) {
            game->SetTimescaleAfterJump();
        }
    }
    // The zero point for MeasureDistance. With a take-off at x 10.4 and the finish at 250,
    // maxDistance becomes 240.
    startHopPos = MyPosition();
    endHopPos = FinishTrigger::FinishWorldPos();
    maxDistanceFloat = endHopPos.x - startHopPos.x;
    maxDistance = Engine::Math::RoundToInt(maxDistanceFloat);
    if (auto* camera = CameraMove2D::Instance()) {
        camera->VehicleWasJumped();
    }
    afterJump = true;
    airTimeReset = false;
    jumpRotation = carRigid ? carRigid->Rotation() : 0;
    // The constant force and the capsule serve the ramp only: the force is switched on in OnCreate
    // and both go off here for the flight.
    if (cf2d) {
        cf2d->SetEnabled(false);
    }
    if (capsule) {
        capsule->SetEnabled(false);
    }
    StartRoutine(JumpDelay(), "JumpDelay");
    StartRoutine(AirTimeCor(), "AirTimeCor");
    OnJump.Invoke();
}

Engine::Routine CarController::JumpDelay() {
    StopSfx(engineClipType());
    PlaySfx(Clip::boostStart);
    LoopSfx(Clip::boostLoop, 1, 1);
    LoopSfx(Clip::flyLoop, 1, 1);
    LoopSfx(engineClipType(), 1, 0.5f);
    LoopSfx(Clip::engineLoopMedium, 1, 0);
    if (boostObject) {
        boostObject->SetActive(true);
    }
    // Game time, so a slowed time scale stretches the boost on screen while its effect per physics
    // step stays the same.
    const double end = Engine::Time::GameTime() + boostTime;
    while (Engine::Time::GameTime() < end) {
        if (carRigid) {
            const Engine::Vec2 v = carRigid->Velocity();
            const float speed = v.Length();
            // A standing car has no direction to push in; the zero vector avoids a division by
            // zero.
            const Engine::Vec2 d = speed > 0.00001f ? v / speed : Engine::Vec2{};
            // The push depends on the time left: nothing at 0.5 s, half of boostFactor at 0.25 s,
            // nearly all of it at the end, and a negative value while more than 0.5 s remain. It
            // is added to the speed on each physics step, so a longer boostTime changes the sum as
            // well as the length.
            const float push = boostFactor * (1 - 2 * static_cast<float>(end - Engine::Time::GameTime()));
            carRigid->SetVelocity(v + d * push);
        }
        Vibration::PlayLightVibe(false);
        co_await Engine::NextPhysicsStep();
    }
    if (boostObject) {
        boostObject->SetActive(false);
    }
    // From here RatchetSpeed lets go and the contact handlers react. Earlier, brushing the ramp at
    // take-off would have counted as a landing.
    afterJumpDelay = true;
    if (waitForTouchDown) {
        ExhaustParticles(false);
    }
    StopSfx(Clip::boostLoop);
    for (size_t i = 0; i < allParts.size(); ++i) {
        if (allParts[i] && i < partColliderEnabledOnStart.size() && partColliderEnabledOnStart[i]) {
            // Off since the start of the run, so that the parts could not catch on the ramp; the
            // same set comes back now for the landing.
            allParts[i]->EnableCollider(true);
        }
    }
    // Gives the tilt to the player without the press that would otherwise be needed.
    if (steerInAirAfterJump) {
        waitForTouchDown = false;
    }
    OnJumpDelay.Invoke();
}

Engine::Routine CarController::AirTimeCor() {
    if (auto* coins = CoinsManager::Instance()) {
        coins->ShowAirCoins();
    }
    co_await Engine::RealSeconds{airTimeStartDelay};
    for (;;) {
        // Each pass of the outer loop is one stretch in the air, with the payment back at its
        // start value and a fresh one in four chance to lose a part after 2.5 to 5 s. A stretch
        // lasts until a contact sets airTimeReset.
        airTimeSeconds = 0;
        float payment = airTimeCoinsIncrease;
        bool detachInAir = Engine::Random::Value() <= kDetachInAirChance;
        const float detachTime = Engine::Random::Range(2.5f, 5.0f);
        while (!airTimeReset) {
            // Air time counts on the real clock, so a frozen game (a video, a pause) would pay on: it waits.
            if (Engine::Time::Scale() <= 0) {
                co_await Engine::NextFrame();
                continue;
            }
            const int coins = Engine::Math::RoundToInt(payment);
            if (auto* result = ResultScreenManager::Instance()) {
                // The same amount goes to the run's reward and to the coin manager, so the two
                // must be kept in step if the payment changes.
                result->AddTotalReward(coins);
            }
            if (auto* wallet = CoinsManager::Instance()) {
                wallet->AddAirCoins(coins);
            }
            co_await Engine::RealSeconds{airTimeCoinsInterval};
            airTimeSeconds += airTimeCoinsInterval;
            // The growth uses the length of one frame, not the interval: at 60 frames a second
            // 0.55 coins are added per payment. The cap is tested before adding, so the payment
            // can end slightly above 100.
            if (payment < kAirPaymentCap) {
                payment += kAirPaymentGrowth * Engine::Time::Delta();
            }
            // The chance is used up when a part is asked for, even if DetachFarthestPart finds
            // none to take.
            if (detachInAir && Airborne() && airTimeSeconds >= detachTime) {
                detachInAir = false;
                DetachFarthestPart();
            }
        }
        // The contact is used up and the delay starts anew. A car still sliding sets the flag
        // again meanwhile, so the inner loop is skipped and nothing is paid until a whole delay
        // has passed without a touch.
        airTimeReset = false;
        co_await Engine::RealSeconds{airTimeStartDelay};
    }
}

void CarController::DetachFarthestPart() {
    Part2D_CPI* farthest = nullptr;
    // Starting from the car's own x leaves out the parts behind it; the one furthest ahead goes,
    // and if none lies ahead nothing happens.
    float bestX = MyPosition().x;
    for (const auto& part : allPartsCPI) {
        if (part && part->CanDetach() && part->Position().x > bestX) {
            bestX = part->Position().x;
            farthest = part.Get();
        }
    }
    if (farthest) {
        farthest->EnableRigid(true, true);
    }
}

void CarController::ExhaustParticles(bool state) {
    if (state == exhaustParticlesState) {
        return;
    }
    exhaustParticlesState = state;
    for (const auto& particles : exhoustParticles) {
        if (particles) {
            particles->emissionEnabled = state;
        }
    }
}

void CarController::TriggerFirstHit() {
    if (!itsFirstHit) {
        return;
    }
    // Done once a run. It ends the flight sound and makes AirControl ask for Airborne() from now
    // on.
    itsFirstHit = false;
    StopSfx(Clip::flyLoop);
}

// Contacts.

bool CarController::FrontWheelTouchingSomething() const {
    return Car2D::WheelTouching(frontwheel, frontWheelCollision.Get(), wheelCollisionMask);
}

bool CarController::BackWheelTouchingSomething() const {
    return Car2D::WheelTouching(backwheel, backWheelCollision.Get(), wheelCollisionMask);
}

void CarController::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (!afterJumpDelay || !contact.collider) {
        return;
    }
    // Set before the filters below, so a touch of the ramp or of a loose part also ends the paid
    // stretch.
    airTimeReset = true;
    const auto& other = contact.collider->object();
    if (!other.CompareTag("Ramp2D")) {
        TriggerFirstHit();
    }
    if (hitCount < kCountedHits) {
        ++hitCount;
        // Tested for equality inside the capped count, so the routine is started once, on the
        // fifth hit.
        if (hitCount == kCountedHits) {
            StartRoutine(ChangeCollisionDetectionMode(), "ChangeCollisionDetectionMode");
        }
    }
    // The car's own loose parts make no sparks or sounds.
    if (other.Layer() == carPartLayer) {
        return;
    }
    Car2D::PlayHitParticles(contact, MyVelocity().Length(), transform());
    // Sparks still fly when the run is over, but vibration and sounds stop with it.
    if (!Enabled()) {
        return;
    }
    Vibration::PlayMediumVibe(false);
    hitSounds.Play(contact);
}

void CarController::OnCollisionStay2D(const Engine::Collision2D& contact) {
    if (!afterJumpDelay || !contact.collider) {
        return;
    }
    airTimeReset = true;  // Sliding on its body is not air time.
    if (!afterJump || contact.collider->object().Layer() == CarLayerValue()) {
        return;
    }
    if (auto* particles = ParticleController::Instance()) {
        // At 20 m/s six sparkles appear at each contact point, and at under about 1.7 m/s the
        // count rounds to none.
        const int count = Engine::Math::RoundToInt(MyVelocity().Length() * kSparkleShare);
        for (const auto& point : contact.contacts) {
            particles->ShowParticle(Engine::Vec3(point.point, 0), ParticleController::Type::sparkles, count);
        }
    }
}

void CarController::OnWheelCollisionEnter2D(const Engine::Collision2D& contact) {
    // Stricter than the body's own handler: with the run over, or on the ramp, a wheel contact
    // changes nothing, so rolling on a ramp does not break off the air time. The stay callback
    // shares this code, so a rolling wheel keeps the flag set.
    if (!Enabled() || !afterJumpDelay || !contact.collider || contact.collider->object().CompareTag("Ramp2D")) {
        return;
    }
    TriggerFirstHit();
    airTimeReset = true;
}

void CarController::OnWheelCollisionStay2D(const Engine::Collision2D& contact) { OnWheelCollisionEnter2D(contact); }

Engine::Routine CarController::ChangeCollisionDetectionMode() {
    // The extra second of game time covers the bounces right after the fifth hit.
    co_await Engine::GameSeconds{1};
    if (carRigid) {
        carRigid->continuous = false;
    }
}
