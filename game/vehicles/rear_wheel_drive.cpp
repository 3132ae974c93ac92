/*
 * Takes the player's vehicle from creation to the start and stop of its run, and answers static
 * queries about whichever vehicle is current. Init collects the parts, holds the body with high
 * drag and leaves the component disabled; SelectCar shows the vehicle and builds the tilt pivot;
 * GameplayStart gives back the drag, sets constraints and forces and enables the frame updates.
 * Start and stop are ignored until the vehicle has been selected. The queries read the rider's
 * ragdoll body instead of the vehicle's once the ragdoll is active. Many steps branch on the
 * current game variant, so a change in one branch has to be weighed against the others.
 */
#include "game/vehicles/rear_wheel_drive.hpp"

#include <algorithm>
#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/starting_player_location.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/hud/boost_bar.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/presentation/particle_effects.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/car_part.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/easy_suspension.hpp"
#include "game/vehicles/rear_wheel_drive_variants.hpp"
#include "game/vehicles/rigid_move_on_input.hpp"
#include "game/vehicles/skidmarks.hpp"
#include "game/vehicles/vehicle_helpers.hpp"

ENGINE_TYPE(RearWheelDrive::AdditionalEvents, Engine::NoBase,
            FIELDS(ParametersSetEvent, CarJumpEvent, FirstCollisionEvent, StartVehicleEvent, StopVehicleEvent));

ENGINE_TYPE(RearWheelDrive, Engine::Component,
            FIELDS(additionalEvents, OnCarStartEvent, OnCarStopEvent, OnResetTriggeredEvent, OnWaterTriggeredEvent,
                   OnBoostStateChanged, itsElectricCar, itsAirplane, itsSkateboard, itsHelicopter, itsShip,
                   itsMegaRampCar, climbingGame, canUseBoostOnGround, ignoreConstantForce, dontVibrateOnBoost,
                   forceDontSlowDownBeforeJump, useSpeedLimitClamp, disableAllWheelOnFirstHit, destroyOnBoostEnd,
                   blackOnDestroy, breakingDetachWheels, ignoreFrontWheelTurns, stopEngineSoundOnEndGame,
                   useCustomCenterOfMass, useOriginCenterOfMassAfterCrash, INACTIVE, DEBUG, SHOW_TRIGGER_DEBUG,
                   carDamageController, ragdollController, flyingAnimation, flyingParticles, startAnimations,
                   rideObject, ridingParticles, flyParticles, burningAnims, burningPartciles, exhoustParticles,
                   boostParticles, boostParticlesOnVehicle, capsuleHelper, happyEndingObject, stopMatRend, stopMatRend2,
                   stopMatIndex, brakeLightsObject, destroyObjects, destroyCarParts, breakingDestroyCarParts,
                   destroyClips, customJumpSound, wheelSteerScript, maxAngle, maxTorque, skidmarkWidth,
                   skidmarkDeltaPosX, blackDestroyColor, breakingDestroyChance, customSoundChance, useCustomPitchValues,
                   customMinPitch, customMaxPitch, customSpeedFactorPitch, customEngineSoundVolume,
                   customPitchEngineSound, playCustomPitchEngineAtStart, customPitchEngineAtStartFactor,
                   boostStartSoundPitch, boostMultiplier, boostTimeMultiplier, performanceAccelerationMultiplier,
                   myCenterOfMassBeforeJump, myCenterOfMass, endDelay, waterVelocityFactor, waterDragFactor,
                   particleMinInterwal, ignoreSkidMarksOnWheels, useTurnOnlyForCamera, useInputRotation,
                   useInputRotationFromFirstGame, useRotationOnlyWhenTurn, inputRotationSpeed, inputRotationMinMax,
                   useInputConstantForce, inputConstantForceZ, inputConstantBeforeJump, minMaxPosAddDiffX,
                   inputMoveSpeed3, inputRotateFactor, inputRotateSpeed, inputRotateToZeroSpeed,
                   disableAutorotationCameraFactor));

RearWheelDrive::RearWheelDrive() {
    // Room is taken up front to spare regrowth while the lists fill; the numbers are not limits.
    allColliders.reserve(128);
    destroyWithVehicle.reserve(16);
}

using namespace RearWheelDriveVariants;
using MultiProject::IsCurrent;

namespace {

// Looks the name up once and keeps the number in the caller's variable. -1 stands for "not looked
// up yet", so a lookup that itself gave -1 would be repeated on each call.
int CachedLayer(int& cache, const char* name) {
    if (cache == -1) {
        cache = Engine::Layers::NameToLayer(name);
    }
    return cache;
}

// The vehicle that was prepared last. The result may be null, before the first vehicle or after
// its end, and callers have to check it.
RearWheelDrive* Current() {
    return RearWheelDrive::instance.Get();
}

void PlayAll(const std::vector<Engine::Ref<Engine::ParticleSystem>>& systems, bool play) {
    for (const auto& system : systems) {
        if (auto* live = system.Get()) {
            if (play) {
                live->Play(true);
            } else {
                live->Stop(true);
            }
        }
    }
}

}  // namespace

// Events.

void RearWheelDrive::AdditionalEvents::OnParametersSet(bool global) {
    ParametersSetEvent.Invoke();
    if (global) {
        OnParametersSetEvent.Raise();
    }
}

void RearWheelDrive::AdditionalEvents::OnCarJump(bool global) {
    CarJumpEvent.Invoke();
    if (global) {
        OnCarJumpEvent.Raise();
    }
}

void RearWheelDrive::AdditionalEvents::OnFirstCollision(bool global) {
    FirstCollisionEvent.Invoke();
    if (global) {
        OnFirstCollisionEvent.Raise();
    }
}

// There is no designer's event for ordinary collisions, so a call without global does nothing.
void RearWheelDrive::AdditionalEvents::OnCollision(bool global) {
    if (global) {
        OnCollisionEvent.Raise();
    }
}

void RearWheelDrive::AdditionalEvents::OnStartGame(bool global) {
    StartVehicleEvent.Invoke();
    if (global) {
        OnStartGameEvent.Raise();
    }
}

void RearWheelDrive::AdditionalEvents::OnDoEndGame(bool global) {
    StopVehicleEvent.Invoke();
    if (global) {
        OnDoEndGameEvent.Raise();
    }
}

// Statics.

int RearWheelDrive::DefaultLayerValue() {
    return CachedLayer(defaultLayer_, "Default");
}

int RearWheelDrive::CarLayerValue() {
    return CachedLayer(carLayer_, "Car");
}

int RearWheelDrive::Ragdoll0LayerValue() {
    return CachedLayer(ragdoll0Layer_, "Ragdoll0");
}

int RearWheelDrive::Ragdoll1LayerValue() {
    return CachedLayer(ragdoll1Layer_, "Ragdoll1");
}

int RearWheelDrive::WaterLayerValue() {
    return CachedLayer(waterLayer_, "Water");
}

int RearWheelDrive::WaterAndDefaultLayerMask() {
    if (waterAndDefaultMask_ == -1) {
        waterAndDefaultMask_ = static_cast<int>(Engine::Layers::Mask({"Water", "Default"}));
    }
    return waterAndDefaultMask_;
}

// While a gameplay animation plays, its own velocity replaces the physical one. With neither an
// animation nor a body the result is zero, not an error.
Engine::Vec3 RearWheelDrive::Velocity() {
    if (auto* racer = GameplayAnimController::Instance(); racer && racer->isPlayingAnim) {
        return racer->PlayerVelocity;
    }
    auto* vehicle = Current();
    auto* body = vehicle ? vehicle->VehicleOrRagdollRigid() : nullptr;
    return body ? body->Velocity() : Engine::Vec3{};
}

Engine::Vec3 RearWheelDrive::AngularVelocity() {
    auto* vehicle = Current();
    auto* body = vehicle ? vehicle->VehicleOrRagdollRigid() : nullptr;
    return body ? body->AngularVelocity() : Engine::Vec3{};
}

Engine::Vec3 RearWheelDrive::WorldPos() {
    auto* vehicle = Current();
    auto* body = vehicle ? vehicle->VehicleOrRagdollRigid() : nullptr;
    return body ? body->Position() : Engine::Vec3{};
}

// Without a vehicle the pitch range falls back to 0.95 to 1.05.
Engine::Vec2 RearWheelDrive::BoostStartSoundPitch() {
    auto* vehicle = Current();
    return vehicle ? vehicle->boostStartSoundPitch : Engine::Vec2{0.95f, 1.05f};
}

float RearWheelDrive::AvailableBoostTimeNormalized() {
    auto* vehicle = Current();
    if (!vehicle) {
        // No vehicle reads as a full boost.
        return 1;
    }
    return vehicle->boostTimeNormalized();
}

// Sets the rule for each pair of own and given collider, so 20 own and 5 others make 100 calls. It
// works from the list GrabAllColliders last built: colliders that join either side later are not
// covered, and before that list exists nothing happens.
void RearWheelDrive::SetCollisionsIgnore(bool ignoreCollision, const std::vector<Engine::Collider*>& colliders) {
    auto* vehicle = Current();
    if (!vehicle || colliders.empty()) {
        return;
    }
    for (const auto& own : vehicle->allColliders) {
        auto* mine = own.Get();
        if (!mine) {
            continue;
        }
        for (auto* other : colliders) {
            if (other && other->IsAlive()) {
                Engine::Physics::IgnoreCollision(*mine, *other, ignoreCollision);
            }
        }
    }
}

void RearWheelDrive::SetMaxTorque(float newMaxTorque) {
    if (auto* vehicle = Current()) {
        vehicle->maxTorque = newMaxTorque;
    }
}

// Tests the length of the whole velocity, so falling and sideways motion count too. With no
// vehicle the velocity is zero, which reads as slow for any threshold from zero up.
bool RearWheelDrive::IsMinVelocityReached() {
    return Velocity().Length() <= minVelocityMagnitude;
}

bool RearWheelDrive::IsMinVelocityTwiceReached() {
    return Velocity().Length() <= minVelocityMagnitude * 2;
}

// Helpers.

Engine::Body* RearWheelDrive::VehicleOrRagdollRigid() const {
    if (auto* rider = ragdollController.Get(); rider && rider->physicRagdollEnabled) {
        if (auto* body = rider->ragdollMainRigid.Get()) {
            return body;
        }
    }
    return rigid.Get();
}

Engine::Bounds RearWheelDrive::GetRendererBounds() const {
    Engine::Bounds bounds{};
    for (const auto& renderer : renderers) {
        if (auto* live = renderer.Get()) {
            bounds.Encapsulate(live->WorldBounds());
        }
    }
    return bounds;
}

// Tells whether the vehicle may tilt with input. With useRotationOnlyWhenTurn set, the answer is
// the same as CanUseTurnOnInput; otherwise useInputRotation is enough by itself, even on the first
// loop of levels. Init and SelectCar both ask this, and only a true answer gives the vehicle a
// separate pivot.
bool RearWheelDrive::CanUseRotateOnInput() const {
    if (useRotationOnlyWhenTurn) {
        return useInputRotationFromFirstGame || (canUseTurnOnInputForGameLoop && useInputRotation);
    }
    return useInputRotation || useInputRotationFromFirstGame;
}

bool RearWheelDrive::CanUseTurnOnInput() const {
    return useInputRotationFromFirstGame || (canUseTurnOnInputForGameLoop && useInputRotation);
}

// Maps the tilt from the range -max to +max onto 0 to 1. With a limit of 30, a tilt of -15 gives
// 0.25 and a level vehicle 0.5. A zero limit returns early, as it would be the divisor.
float RearWheelDrive::targetInputRotationNorm() const {
    if (inputRotationMinMax == 0) {
        return 0;
    }
    return std::clamp((inputRotationMinMax + inputRotationZ) / (2 * inputRotationMinMax), 0.0f, 1.0f);
}

float RearWheelDrive::MinMaxPosDiffX() const {
    if (!MathMultiplierController::IsInstanceNotNull()) {
        return 0;
    }
    return MathMultiplierController::MinMaxPosDiffX + minMaxPosAddDiffX;
}

void RearWheelDrive::SetInputConstantForceState(bool state) {
    useInputConstantForce = state;
    if (state) {
        // Switching on opens one second of game time in which TryDisableInputConstantForce has no
        // effect. Switching off through this method ignores that second.
        inputConstantDisableIgnoreTime = static_cast<float>(Engine::Time::GameTime()) + 1;
    }
}

void RearWheelDrive::SetInputConstantForceState(bool state, float newConstantForceZ) {
    // The strength is stored even when the state is false, ready for a later switch-on.
    inputConstantForceZ = newConstantForceZ;
    SetInputConstantForceState(state);
}

void RearWheelDrive::TryDisableInputConstantForce() {
    if (useInputConstantForce && Engine::Time::GameTime() >= inputConstantDisableIgnoreTime) {
        useInputConstantForce = false;
    }
}

// Works once per vehicle. The flag is set before the option is tested, so a first call with the
// option off uses up the chance as well. The value put back is the one GameplayStart recorded.
void RearWheelDrive::TryRevertCenterOfMass() {
    if (myOriginCenterOfMassReverted) {
        return;
    }
    myOriginCenterOfMassReverted = true;
    if (useOriginCenterOfMassAfterCrash && rigid) {
        rigid->SetCenterOfMass(myOriginCenterOfMass);
    }
}

// Rebuilds the list from the vehicle's own tree, then adds the rider's animated figure and
// ragdoll. Those may hang inside the vehicle or apart from it, so each collider is checked against
// the list and none from the rider is entered twice.
void RearWheelDrive::GrabAllColliders() {
    allColliders.clear();
    std::vector<Engine::Collider*> found;
    object().FindAllInChildren(found, true);
    for (auto* collider : found) {
        allColliders.emplace_back(*collider);
    }
    auto* rider = ragdollController.Get();
    if (!rider) {
        return;
    }
    const auto addUnder = [&](Engine::SceneObject* root) {
        if (!root) {
            return;
        }
        root->FindAllInChildren(found, true);
        for (auto* collider : found) {
            const bool known = std::any_of(allColliders.begin(), allColliders.end(),
                                           [&](const auto& own) { return own.Get() == collider; });
            if (!known) {
                allColliders.emplace_back(*collider);
            }
        }
    };
    if (auto* anim = rider->anim.Get()) {
        addUnder(&anim->object());
    }
    addUnder(rider->ragdollObject.Get());
}

void RearWheelDrive::SetBrakeMatColor(Engine::Color color) {
    if (auto* material = myStopMat.Get()) {
        material->SetMainColor(color);
    }
    if (auto* material = myStopMat2.Get()) {
        material->SetMainColor(color);
    }
    // The lamp object follows the braking flag and not the colour passed in, so the flag has to be
    // up to date before this is called.
    if (auto* lights = brakeLightsObject.Get()) {
        lights->SetActive(braking);
    }
}

void RearWheelDrive::SetBurningAnimation(bool state) {
    if (burningAnims.empty()) {
        return;
    }
    // The authored speeds are recorded on the first call, before any is changed. Each later speed
    // is worked out from this record, so repeated switching does not build up: 2 becomes 3.5 on
    // the way out and 2 again when relit. The two lists share indices, so burningAnims must keep
    // its order and size from here on.
    if (burningAnimsSpeed.empty()) {
        for (const auto& tween : burningAnims) {
            burningAnimsSpeed.push_back(tween ? tween->speed : 1.0f);
        }
    }
    for (size_t i = 0; i < burningAnims.size(); ++i) {
        auto* tween = burningAnims[i].Get();
        if (!tween) {
            continue;
        }
        if (state) {
            tween->speed = burningAnimsSpeed[i];
            tween->EnableLoop();
            tween->Enable();
        } else {
            // Going out, the tween stops looping and plays in reverse at 1.75 times its authored
            // speed.
            tween->speed = 1.75f * burningAnimsSpeed[i];
            tween->DisableLoop();
            tween->EnableRewers();
        }
    }
    for (const auto& particles : burningPartciles) {
        if (auto* live = particles.Get()) {
            if (state) {
                live->EnableParticles();
            } else {
                live->DisableParticles(true, 1);
            }
        }
    }
}

// Switching off hides flyParticles, but switching on does not show them again. The camera's extra
// animations are touched only when the vehicle has a flying tween; the flyingParticles follow the
// state in both cases.
void RearWheelDrive::SetFlyingAnimation(bool state) {
    if (!state) {
        if (auto* particles = flyParticles.Get()) {
            particles->SetActive(false);
        }
    }
    auto* tween = flyingAnimation.Get();
    if (!tween) {
        PlayAll(flyingParticles, state);
        return;
    }
    auto* camera = CameraMove::Instance();
    if (state) {
        tween->Enable();
        if (camera) {
            camera->SetAdditionalCameraAnims(true, false);
        }
    } else {
        tween->DisableLoop();
        tween->speed *= 2;
        tween->Enable(true);
        if (camera) {
            camera->SetAdditionalCameraAnims(false, true);
        }
    }
    PlayAll(flyingParticles, state);
}

void RearWheelDrive::SetRidingParticles(bool state) {
    if (auto* ride = rideObject.Get()) {
        ride->SetActive(state);
    }
    PlayAll(ridingParticles, state);
}

// Forced input looks like a button held down. The two methods below still report the real button,
// so under forced input no press or release edge comes with it.
bool RearWheelDrive::InputGetMouseButton() const {
    return forceInput || Engine::Input::GetMouseButton(0);
}

bool RearWheelDrive::InputGetMouseButtonDown() const {
    return Engine::Input::GetMouseButtonDown(0);
}

bool RearWheelDrive::InputGetMouseButtonUp() const {
    return Engine::Input::GetMouseButtonUp(0);
}

// Follows the rider where there is one, since the rider can part from the vehicle; the Kaspern
// variant keeps to the vehicle.
Engine::Vec3 RearWheelDrive::VehiclePosition() const {
    if (auto* rider = ragdollController.Get(); rider && !IsCurrent(Kaspern)) {
        return rider->position();
    }
    return transform().Position();
}

// Lifecycle.

void RearWheelDrive::OnCreate() {
    Prepare();
}

// Runs once, although both OnCreate and Init call it. A second pass would record the holding drag
// of 10 as the value to restore, and the vehicle would stay held back for its whole run.
void RearWheelDrive::Prepare() {
    if (isPrepared) {
        return;
    }
    instance = *this;
    isPrepared = true;
    carStopped = false;
    firstHitDone = false;
    trans = transform();
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid = *body;
        // These must be read before the holding values below replace them; GameplayStart gives
        // them back.
        dragToRestore = body->Drag();
        angularDragToRestore = body->AngularDrag();
        // The body is held still on the start line until the run releases it.
        if (!IsCurrent(Ulvarin)) {
            body->SetDrag(10);
            body->SetAngularDrag(10);
        }
    }
    if (auto* force = GetComponent<Engine::ConstantForce>()) {
        constForce = *force;
    }
    // A steering script set by the designer wins over one found on the object.
    if (!wheelSteerScript) {
        if (auto* steering = GetComponent<CarWheelsSteering>()) {
            wheelSteerScript = *steering;
        }
    }
    // The destruction props start out hidden.
    for (const auto& shown : destroyObjects) {
        if (auto* live = shown.Get()) {
            live->SetActive(false);
        }
    }
}

// Sets the vehicle up but does not start it. Prepare has to come first, because the wheel search
// and the body setup need the body reference, and FindWheels has to come before RestWheels, which
// walks its lists. At the end the component is disabled; the start and stop handlers added here
// are what wakes it later.
void RearWheelDrive::Init(const NewCarCounterManager::CarSettings& settings) {
    Prepare();
    RigidEventSender::AllowSendEvents = false;
    // Turning by input opens up once at least one full loop of levels has been played, unless the
    // first-game option allows it earlier.
    canUseTurnOnInputForGameLoop = LevelSelectController::TotalLoopCount() > 0;
    itsWideVehicle = settings.itsWideVehicle;
    if (auto* damage = carDamageController.Get()) {
        damage->object().SetActive(true);
    }
    CollectRenderers();
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &RearWheelDrive::GameplayStart);
        manager->OnGameplayStop.Add(*this, &RearWheelDrive::GameplayStop);
    }
    haveMoreBoost = settings.CanAddMoreBoost();
    if (haveMoreBoost) {
        moreBoostFactor = settings.addMoreBoostFactor;
    }
    if (auto* particles = flyParticles.Get()) {
        particles->SetActive(false);
    }
    FindWheels();
    SetUpBody(settings);
    SetUpExhaust();
    SetUpBrakeLights();
    // The authored suspension values are kept as the defaults. Launch variants skip this, so their
    // easySuspension is not set here.
    if (!kLaunch.HasCurrent()) {
        if (auto* suspension = GetComponent<EasySuspension>()) {
            easySuspension = *suspension;
            defaultDampingRatio = suspension->dampingRatio;
            defaultNaturalFrequency = suspension->naturalFrequency;
        }
    }
    RestWheels();
    // A rider run by the character manager is left out: in that case the collider list is not
    // built here.
    if (auto* rider = ragdollController.Get(); !rider || !rider->useCharacterManager) {
        GrabAllColliders();
    }
    if (CanUseRotateOnInput()) {
        // The tilt pivot moves the parts; their own bodies must not lag behind it.
        std::vector<Engine::Body*> bodies;
        object().FindAllInChildren(bodies, true);
        for (auto* body : bodies) {
            if (body != rigid.Get()) {
                body->SetInterpolation(Engine::Interpolation::None);
            }
        }
    }
    // The waiting vehicle shows its flying, burning and riding effects. GameplayStart puts out the
    // burning ones.
    SetFlyingAnimation(true);
    SetBurningAnimation(true);
    SetRidingParticles(true);
    if (auto* start = StartingPlayerLocation::Instance()) {
        start->SetPlayerTransform(transform());
    }
    isSelected = false;
    SetEnabled(false);
}

void RearWheelDrive::CollectRenderers() {
    std::vector<Engine::Renderer*> found;
    object().FindAllInChildren(found, true);
    renderers.clear();
    for (auto* renderer : found) {
        renderers.emplace_back(*renderer);
    }
}

void RearWheelDrive::SetUpBody(const NewCarCounterManager::CarSettings& settings) {
    if (rigid) {
        if (kLaneLocked.HasCurrent()) {
            // Holds the vehicle in its lane and on the start line, leaving height and pitch free
            // so it can settle on its suspension. ApplyStartConstraints later sets a mask without
            // PositionZ, which lets it roll.
            rigid->SetFrozen(Engine::Freeze::PositionX | Engine::Freeze::PositionZ | Engine::Freeze::RotationY |
                             Engine::Freeze::RotationZ);
        }
        // The custom weight counts only above 1: 1200 is used as it stands, while 0 or 1 falls
        // back to the ordinary weight.
        rigid->SetMass(settings.weightCustomForGame > 1 ? settings.weightCustomForGame : settings.weight);
    }
    performanceFlyBoostMultiplier = settings.speedMultiplier;
    if (auto* rider = ragdollController.Get()) {
        rider->performanceFlyBoostMultiplier = settings.speedMultiplier;
    }
}

void RearWheelDrive::SetUpExhaust() {
    if (!exhoustParticles.empty() && exhoustParticles[0]) {
        // The first exhaust system's colour is recorded before SetExhoustParticles is called
        // below.
        exhoustParticlesColor = exhoustParticles[0]->startColor;
    }
    // Both boost lists start with emission off, so nothing shows before a boost.
    for (const auto* list : {&boostParticles, &boostParticlesOnVehicle}) {
        for (const auto& boost : *list) {
            if (auto* live = boost.Get()) {
                live->emissionEnabled = false;
            }
        }
    }
    boostParticlesColor = {0.5f, 0.5f, 0.5f, 1};
    SetExhoustParticles(0);
    if (auto* bar = BoostBar::Instance()) {
        bar->BarFillAmount(1);
    }
}

void RearWheelDrive::RestWheels() {
    for (size_t i = 0; i < wheels.size(); ++i) {
        auto* wheel = wheels[i].Get();
        // Under forced braking the wheels keep the torque they already have.
        if (!forceBraking) {
            wheel->SetBrakeTorque(brakin ? maxAngle * 10 : 0);
        }
        // The visible wheel goes back to the origin of its collider's node.
        if (useWheelTrans && wheelsTrans[i]) {
            wheelsTrans[i]->SetLocalPose({}, Engine::Quat::Identity());
        }
    }
}

// Fills several lists that share one index: entry i of the wheels, particles, transforms, skid
// mark data and hits belongs to the same wheel. Code that adds or drops a wheel has to change them
// all together.
void RearWheelDrive::FindWheels() {
    std::vector<Engine::WheelCollider*> found;
    object().FindAllInChildren(found, true);
    // A towed trailer's wheels roll under its own body: they neither drive nor land the vehicle.
    const Engine::Body* own = rigid.Get();
    found.erase(std::remove_if(found.begin(), found.end(),
                               [own](const Engine::WheelCollider* wheel) {
                                   // The nearest body up the tree decides whose wheel it is. A
                                   // wheel is dropped only if both bodies exist and differ, so a
                                   // vehicle without a body keeps all its wheels.
                                   const Engine::Body* body = wheel->FindInParents<Engine::Body>(true);
                                   return own != nullptr && body != nullptr && body != own;
                               }),
                found.end());
    const size_t count = found.size();
    wheels.clear();
    for (auto* wheel : found) {
        wheels.emplace_back(*wheel);
    }
    wheelParticles.assign(count, {});
    wheelsTrans.assign(count, {});
    wheelCollidersTrans.assign(count, {});
    wheelIgnoreSkidMark.assign(count, false);
    useWheelTrans = count > 0;
    for (size_t i = 0; i < count; ++i) {
        auto& node = found[i]->transform();
        wheelCollidersTrans[i] = node;
        // The code below takes child 0 as the smoke and child 1 as the visible wheel. One collider
        // without both is enough to turn visible wheels off for the whole vehicle, which keeps
        // those lookups within range.
        if (node.ChildCount() <= 1) {
            useWheelTrans = false;
        }
    }
    if (!useWheelTrans) {
        // Without visible wheels there is no smoke either.
        for (auto* wheel : found) {
            std::vector<Engine::ParticleSystem*> emitters;
            wheel->object().FindAllInChildren(emitters, true);
            for (auto* emitter : emitters) {
                emitter->emissionEnabled = false;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        auto& node = found[i]->transform();
        if (useWheelTrans) {
            hasWheels = node.ChildCount() > 1;
            wheelsTrans[i] = node.Child(1);
            if (auto* smoke = node.Child(0).object().GetComponent<Engine::ParticleSystem>()) {
                smoke->emissionEnabled = false;
                wheelParticles[i] = *smoke;
            }
            // The names listed by the designer are compared with the collider's node, not with the
            // visible wheel under it.
            const auto& name = node.object().Name();
            wheelIgnoreSkidMark[i] = std::find(ignoreSkidMarksOnWheels.begin(), ignoreSkidMarksOnWheels.end(), name) !=
                                     ignoreSkidMarksOnWheels.end();
        }
        // The first wheel serves as the model for the default grip, and the torque is recorded
        // with it before upgrades can change it.
        if (i == 0) {
            defaultParameters = {};
            defaultParameters.frictionSlip = found[0]->forwardFriction.extremumSlip;
            defaultParameters.frictionValue = found[0]->forwardFriction.extremumValue;
            defaultParameters.torque = maxTorque;
            hasDefaultParameters = true;
        }
    }
    skidmarksID.assign(count, -1);
    wheelHits.assign(count, {});
}

void RearWheelDrive::SetUpBrakeLights() {
    // Each car lights its own copy, so that the shared material of every other lamp stays as it is.
    const auto ownCopyAt = [this](Engine::Renderer& renderer) -> Engine::Material* {
        auto slots = renderer.Materials();
        // An index outside the material slots, or an empty slot, leaves that lamp without a copy
        // and the renderer untouched.
        if (stopMatIndex < 0 || stopMatIndex >= static_cast<int>(slots.size()) || !slots[stopMatIndex]) {
            return nullptr;
        }
        auto copy = std::make_shared<Engine::Material>(*slots[stopMatIndex]);
        slots[stopMatIndex] = copy.get();
        renderer.SetMaterials(slots);
        // The renderer's slots hold plain pointers. This list is what keeps the copy alive, so it
        // must not be cleared while the renderer is in use.
        ownMaterials_.push_back(copy);
        return copy.get();
    };
    if (auto* renderer = stopMatRend.Get()) {
        if (auto* material = ownCopyAt(*renderer)) {
            myStopMat = *material;
            // The unlit colour comes from the first lamp alone; SetBrakeMatColor paints both lamps
            // with one colour.
            stopMatColorOff = material->MainColor();
            stopMatColorOn = {1, 0, 0, 1};
        }
    }
    if (auto* renderer = stopMatRend2.Get()) {
        if (auto* material = ownCopyAt(*renderer)) {
            myStopMat2 = *material;
        }
    }
}

// Brings the vehicle on stage once; repeated calls return at the top. It must come before
// GameplayStart, which ignores a vehicle that is not selected.
void RearWheelDrive::SelectCar() {
    if (isSelected) {
        return;
    }
    isSelected = true;
    object().SetActive(true);
    if (auto* marks = Skidmarks::Instance()) {
        marks->markWidth = skidmarkWidth;
    }
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
    }
    if (auto* ending = happyEndingObject.Get()) {
        // Taken out of the vehicle's tree, so it no longer moves with it, and hidden for now.
        ending->SetParent(nullptr, true);
        if (auto* player = ending->GetComponent<Engine::AnimationPlayer>()) {
            happyEndingAnimation = *player;
        }
        ending->SetActive(false);
    }
    if (CanUseRotateOnInput()) {
        // The children are listed before the pivot is made. That keeps the pivot out of its own
        // list, and moving a child does not shift the indices still to be read.
        std::vector<Engine::SceneObject*> children;
        for (size_t i = 0; i < object().ChildCount(); ++i) {
            children.push_back(&object().Child(i));
        }
        auto& pivot = Engine::SceneObject::Create("InputRotation", &object());
        pivot.SetLayer(CarLayerValue());
        pivot.transform().SetLocalPose({}, Engine::Quat::Identity());
        pivot.transform().SetLocalScale(Engine::Vec3::One());
        // With all parts under the pivot, a tilt turns what is seen while the root object and its
        // body keep their own rotation.
        for (auto* child : children) {
            child->SetParent(&pivot, true);
        }
        inputRotationTrans = pivot.transform();
    } else {
        // Without a pivot the vehicle's own transform takes its place, so the reference is set
        // either way.
        inputRotationTrans = transform();
    }
    // Such a vehicle is heard from the moment it is selected. GameplayStart then finds the loop
    // playing and does not start it again.
    if (useCustomPitchValues && playCustomPitchEngineAtStart) {
        if (auto* sound = SfxManager::Instance()) {
            sound->PlaySoundLoop(engineClipType(), customPitchEngineAtStartFactor * customMinPitch,
                                 customEngineSoundVolume);
        }
    }
}

// Releases the vehicle. Where a slingshot is waiting, the first call only puts the vehicle on it
// and returns, so drag and constraints still hold it; a later call finds the place taken and goes
// through to the end. The designer's start events come last, when body, forces and rider are all
// set.
void RearWheelDrive::GameplayStart() {
    if (!isSelected) {
        return;
    }
    if (FighterController::IsFightScene()) {
        return;  // A fight's run ends with a fighter's life: the vehicle stays where it stands and never ends it.
    }
    SetBurningAnimation(false);
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->AutoPlayAndBoost()) {
        forceInput = true;
    }
    if (auto* slingshot = RampSlingshotController::Instance(); slingshot && !slingshot->carOnSlingshot) {
        slingshot->carOnSlingshot = *this;
        return;
    }
    if (auto* upgrades = CarParameterManager::Instance()) {
        Engine::Time::SetScale(upgrades->GetStartTimeScale());
        // The limit has to be stored before the wheels are capped, as the cap is worked out from
        // it.
        speedLimitValue = upgrades->currentParameters.speedLimit;
        LimitWheelSpinToTopSpeed();
    }
    ApplyStartConstraints();
    if (rigid) {
        rigid->SetDrag(dragToRestore);
    }
    if (MathMultiplierController::IsInstanceNotNull()) {
        // Start and last position begin equal, so the first move is measured from here and the
        // vehicle does not jump sideways.
        startMousePosX = lastMousePosX = Engine::Camera::MainPicturePoint(Engine::Input::MousePosition()).x;
    }
    if (rigid && kZeroCenterOfMass.HasCurrent()) {
        rigid->SetCenterOfMass({});
    }
    if (rigid) {
        rigid->SetAngularDrag(angularDragToRestore);
    }
    if (auto* sound = SfxManager::Instance(); sound && !sound->IsPlaying(engineClipType())) {
        // Custom pitch values take priority. Otherwise a vehicle with a flying tween starts no
        // engine loop here.
        if (useCustomPitchValues) {
            sound->PlaySoundLoop(engineClipType(), customMinPitch, customEngineSoundVolume);
        } else if (!flyingAnimation) {
            sound->PlaySoundLoop(engineClipType(), 1, 1);
        }
    }
    SetEnabled(true);
    ApplyDownForce();
    if (!kRiderWaits.HasCurrent()) {
        if (auto* rider = ragdollController.Get()) {
            // With a rider, the rider takes over from here. The damage colliders are switched off
            // only when there is none.
            rider->StartDriving();
        } else if (auto* damage = carDamageController.Get()) {
            damage->DisableColliders();
        }
    }
    if (kLaunch.HasCurrent()) {
        Jump();
    }
    if (rigid) {
        if (useOriginCenterOfMassAfterCrash) {
            // Recorded before the custom centre replaces it, since TryRevertCenterOfMass puts this
            // value back after a crash. In the variants that zero the centre above, the zero is
            // what gets recorded.
            myOriginCenterOfMass = rigid->CenterOfMass();
        }
        if (useCustomCenterOfMass || IsCurrent(Kaspern)) {
            rigid->SetCenterOfMass(myCenterOfMassBeforeJump);
        }
    }
    if (auto* lights = brakeLightsObject.Get()) {
        lights->SetActive(false);
    }
    for (const auto& tween : startAnimations) {
        if (auto* live = tween.Get()) {
            live->Enable();
        }
    }
    OnCarStartEvent.Invoke();
    additionalEvents.OnStartGame(true);
}

void RearWheelDrive::LimitWheelSpinToTopSpeed() {
    for (const auto& wheel : wheels) {
        if (wheel) {
            // Turns km/h into m/s: a limit of 180 gives 50. A negative limit becomes 0.
            wheel->topRimSpeed = std::max(speedLimitValue, 0.0f) / 3.6f;
        }
    }
}

// Replaces the start-line mask with the one for the run. Free movement by input comes first and
// wins over lane locking; variants with neither keep the constraints they already have.
void RearWheelDrive::ApplyStartConstraints() {
    if (!rigid) {
        return;
    }
    using Engine::Freeze;
    if (RigidMoveOnInput::CanMove) {
        rigid->SetFrozen(IsCurrent(Lorquin) ? Freeze::RotationZ : Freeze::None);
        return;
    }
    if (!kLaneLocked.HasCurrent()) {
        return;
    }
    if (!itsElectricCar && !flyingAnimation) {
        if (auto* sound = SfxManager::Instance()) {
            sound->PlaySound(SfxManager::ClipType::engineStart);
        }
    }
    if (MathMultiplierController::IsInstanceNotNull()) {
        // X stays free here so that the vehicle can be steered from side to side between the
        // multipliers. Without them it is locked to its lane.
        rigid->SetFrozen(Freeze::RotationY | Freeze::RotationZ);
    } else {
        rigid->SetFrozen(Freeze::PositionX | Freeze::RotationY | Freeze::RotationZ);
    }
}

// Gives the vehicle a steady push that keeps it on the ground. A force component that is already
// there keeps its own values and is just enabled; the numbers below go to a newly added one.
void RearWheelDrive::ApplyDownForce() {
    if (climbingGame || kLaunch.HasCurrent()) {
        // Climbing and launch games want no push, so an existing one is removed, unless turning or
        // moving by input is in use. The reference is cleared with it so nothing reaches for the
        // removed component.
        if (constForce && !CanUseTurnOnInput() && !RigidMoveOnInput::CanMove) {
            Engine::Destroy(*constForce);
            constForce = {};
        }
        return;
    }
    if (ignoreConstantForce) {
        return;
    }
    if (!constForce) {
        auto& force = object().AddComponent<Engine::ConstantForce>();
        constForce = force;
        // A weaker gravity gets a weaker push. In a heavy variant, gravity of -9.81 gives -15000
        // and gravity of -8 gives -9000.
        const bool weakGravity = Engine::Physics::Gravity().y > -9;
        float push = weakGravity ? -6000.0f : -10000.0f;
        if (kHeavyDownForce.HasCurrent() || kHeavyDownForceRamp.HasCurrent()) {
            push = weakGravity ? -9000.0f : -15000.0f;
        } else if (IsCurrent(Corvanth)) {
            push = weakGravity ? -2500.0f : -5000.0f;
        }
        if (IsCurrent(Cadriel)) {
            force.force = {0, weakGravity ? -12500.0f : -20000.0f, 0};
        } else {
            force.relativeForce = {0, push, 0};
        }
    }
    constForce->SetEnabled(true);
}

// Silences the engine and stops the frame updates. The vehicle stays selected, so a further
// gameplay start is still accepted.
void RearWheelDrive::GameplayStop() {
    if (!isSelected) {
        return;
    }
    if (auto* sound = SfxManager::Instance()) {
        sound->StopSound(engineClipType());
    }
    SetEnabled(false);
    OnCarStopEvent.Invoke();
}

void RearWheelDrive::OnDestroy() {
    // Drops a pending delayed call, so it cannot come due for a vehicle that is going away.
    CancelCalls("DisableAllWheels");
    if (isSelected) {
        isSelected = false;
        // The loop started at selection may still be running if the run never began, since in that
        // case GameplayStop need not have stopped it.
        if (useCustomPitchValues && playCustomPitchEngineAtStart) {
            if (auto* sound = SfxManager::Instance()) {
                sound->StopSound(engineClipType());
            }
        }
    }
    // Mirrors the two handlers added in Init, so the manager keeps no link to a destroyed vehicle.
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &RearWheelDrive::GameplayStart);
        manager->OnGameplayStop.Remove(*this, &RearWheelDrive::GameplayStop);
    }
    // Takes along the objects listed as belonging to the vehicle; those already gone are skipped.
    for (const auto& other : destroyWithVehicle) {
        if (auto* live = other.Get()) {
            Engine::Destroy(*live);
        }
    }
}
