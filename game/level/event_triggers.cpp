/*
 * Turns trigger contacts and touch input into scene effects: authored events, camera shake,
 * material swaps, animations, mesh deformation and objects switched on or off. Where a trigger
 * component filters its contacts, it does so by layer, by a vehicle or car component on the
 * collider or its parents, or by flags that remember an earlier entry. Effects happen at once or
 * go on in delayed calls and routines, and some exit callbacks undo the effect or arm the entry
 * again. The two input components work per frame instead: one reacts to the press and the release,
 * the other follows the held state.
 */
#include "game/level/event_triggers.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(Engine::AuthoredEvent<Engine::Collider*>, Engine::AuthoredCalls);
ENGINE_TYPE(ColliderTriggerEvent, Engine::Component,
            FIELDS(canUseManyTimes, EnterEvent, ExitEvent, constantInputForceZ, useShake, shakeDuration, shakeDelay),
            METHODS(EnableShakeDeleyed, DisbaleCameraShake));
ENGINE_TYPE(TriggerEvent, Engine::Component, FIELDS(EnterEvent, EnterEventWithDelay, eventDelay, layerMask));
ENGINE_TYPE(TriggerEnterExitEvent, Engine::Component, FIELDS(EnterEvent, ExitEvent));
ENGINE_TYPE(TriggerDisableObject, Engine::Component, FIELDS(selfDisabe));
ENGINE_TYPE(ChangeMaterialTrigger, Engine::Component,
            FIELDS(materialOnEnter, rendererToApply, onlyEnable, setExitAfterSceneWin));
ENGINE_TYPE(AnimTrigger, Engine::Component, FIELDS(anim, optionalAnimName, onTriggerEvent, DEBUG),
            METHODS(ResetInvokeEventFlag));
ENGINE_ENUM(BlendShapeTrigger::State, waitForCar, waitForDry);
ENGINE_TYPE(BlendShapeTrigger, Engine::Component, FIELDS(targetBlendShapeValue, animationDuration));
ENGINE_TYPE(EnableOnInput, Engine::Component,
            FIELDS(MouseButtonDownEvent, MouseButtonUpEvent, disableOnMarketing, inputAnim, inputDownObject,
                   inputUpObject, inAirAnim, inAirContent, inputDownInAirObject, inputUpInAirObject));
ENGINE_TYPE(SwitchOnInput, Engine::Component, FIELDS(turnon, trail));

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    // Empty references are allowed, so callers can pass optional scene objects without checking
    // them.
    if (object) {
        object->SetActive(active);
    }
}

bool IsVehicle(const Engine::Collider& other) {
    return other.FindInParents<RearWheelDrive>() != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Vehicle entry and exit

void ColliderTriggerEvent::OnStart() {
    // Trigger callbacks need a collider in trigger mode, so the mode is forced here whatever the
    // scene has set.
    if (auto* collider = GetComponent<Engine::Collider>()) {
        collider->SetTrigger(true);
    }
}

bool ColliderTriggerEvent::Counts(const Engine::Collider& other) {
    // Either test is enough: a collider on the car layer counts without a vehicle above it, and a
    // vehicle's child collider counts on another layer.
    return other.object().Layer() == RearWheelDrive::CarLayerValue() || IsVehicle(other);
}

void ColliderTriggerEvent::OnTriggerEnter(Engine::Collider& other) {
    // The flag is set before the event is raised, so the vehicle's further colliders do not raise
    // it again while the entry is still marked.
    if (wasEnter || !Counts(other)) {
        return;
    }
    wasEnter = true;
    EnterEvent.Invoke(&other);
    // The absolute value lets a negative force through as well; only strengths below kNoPush mean
    // that no push is wanted. The vehicle comes from the roster, not from the collider that
    // entered.
    if (std::abs(constantInputForceZ) >= kNoPush) {
        auto* roster = NewCarCounterManager::Instance();
        if (RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr) {
            vehicle->SetInputConstantForceState(true, constantInputForceZ);
        }
    }
    if (useShake) {
        StartShake();
    }
}

void ColliderTriggerEvent::StartShake() {
    // A duration of no more than kNoTime means no shake at all, whatever the delay. With delay 0.5
    // and duration 2, the shake starts 0.5 s after entry and ends at 2.5 s.
    if (shakeDuration <= kNoTime) {
        return;
    }
    if (shakeDelay > kNoTime) {
        CallLater("EnableShakeDeleyed", shakeDelay, [this] { EnableShakeDeleyed(); });
    } else {
        EnableShakeDeleyed();
    }
}

void ColliderTriggerEvent::EnableShakeDeleyed() {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetShake(true);
    }
    // The end is scheduled from the moment the shake starts, so the delay does not shorten the
    // shake.
    CallLater("DisbaleCameraShake", shakeDuration, [this] { DisbaleCameraShake(); });
}

void ColliderTriggerEvent::DisbaleCameraShake() {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetShake(false);
    }
}

void ColliderTriggerEvent::OnTriggerExit(Engine::Collider& other) {
    if (wasExit || !Counts(other)) {
        return;
    }
    wasExit = true;
    ExitEvent.Invoke(&other);
    // Both flags are cleared together to arm the next pass. Without canUseManyTimes they stay set,
    // and each event is raised at most once.
    if (canUseManyTimes) {
        wasEnter = false;
        wasExit = false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Plain events

void TriggerEvent::OnTriggerEnter(Engine::Collider& other) {
    // The mask holds one bit per layer: layer 8 tests bit 256. Nothing here clears the flag, so
    // the first matching collider is the only one that counts.
    if (triggered || (layerMask & (1u << other.object().Layer())) == 0) {
        return;
    }
    triggered = true;
    EnterEvent.Invoke();
    StopAllRoutines();
    StartRoutine(DelayedCor(eventDelay), "DelayedCor");
}

// The delay is passed by value, so the coroutine keeps its own copy and a later change of
// eventDelay does not move a wait already begun.
Engine::Routine TriggerEvent::DelayedCor(float delay) {
    co_await Engine::RealSeconds{delay};
    EnterEventWithDelay.Invoke();
}

void TriggerEnterExitEvent::OnStart() {
    if (auto* collider = GetComponent<Engine::Collider>()) {
        collider->SetTrigger(true);
    }
}

void TriggerEnterExitEvent::OnTriggerEnter(Engine::Collider& other) {
    // There is no filter here: every collider raises the event, and handlers receive it to decide
    // for themselves.
    EnterEvent.Invoke(&other);
}

void TriggerEnterExitEvent::OnTriggerExit(Engine::Collider& other) {
    ExitEvent.Invoke(&other);
}

// ---------------------------------------------------------------------------------------------------------------
// Hiding what enters

void TriggerDisableObject::OnTriggerEnter(Engine::Collider& other) {
    (selfDisabe ? object() : other.object()).SetActive(false);
}

// With selfDisabe only a car hides the zone, and other 2D colliders are ignored. Without it, a
// scene car is destroyed, a slingshot car is hidden from its controller's object and its game over
// is tried, and any other collider's object is simply switched off.
void TriggerDisableObject::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (auto* sceneCar = other.GetComponent<SceneCar2D>()) {
        lastSceneCar_ = sceneCar;
        if (selfDisabe) {
            object().SetActive(false);
        } else {
            sceneCar->DestroyCar();
        }
    }
    if (auto* slingshotCar = other.FindInParents<CarSlingshotController>()) {
        lastSlingshotCar_ = slingshotCar;
        if (!selfDisabe) {
            slingshotCar->object().SetActive(false);
            slingshotCar->TryGameOver();
            // The car's own object is already hidden, so the collider's object needs no separate
            // switch.
            return;
        }
        object().SetActive(false);
    }
    if (!selfDisabe) {
        other.object().SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Material while inside

void ChangeMaterialTrigger::OnStart() {
    // An assigned renderer wins; the one on this object is only the fallback.
    if (!rendererToApply) {
        rendererToApply = GetComponent<Engine::Renderer>();
    }
    collider_ = GetComponent<Engine::Collider>();
    if (rendererToApply) {
        // Read before any entry can swap the material, so both the exit and the win put back the
        // one the renderer started with.
        materialOnExit = rendererToApply->SharedMaterial();
    }
    if (setExitAfterSceneWin) {
        if (auto* target = Engine::SceneObject::FindFirst<SceneTarget>()) {
            target->sceneWinEvent.Add(*this, &ChangeMaterialTrigger::HandleWin);
        }
    }
}

void ChangeMaterialTrigger::Apply(Engine::Material* material) {
    if (rendererToApply) {
        rendererToApply->SetSharedMaterial(material);
    }
}

void ChangeMaterialTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (triggerEntered || !IsVehicle(other)) {
        return;
    }
    if (enterCounter == 0) {
        Apply(materialOnEnter.Get());
        triggerEntered = true;
    }
    ++enterCounter;
}

void ChangeMaterialTrigger::OnTriggerExit(Engine::Collider& other) {
    // With onlyEnable the new material outlasts the exit, and only the win handler can put the old
    // one back.
    if (onlyEnable || !triggerEntered || !IsVehicle(other)) {
        return;
    }
    if (--enterCounter > 0) {
        return;
    }
    enterCounter = 0;
    Apply(materialOnExit.Get());
    triggerEntered = false;
}

// Restores the material even with onlyEnable set, then disables the collider so that a vehicle
// still rolling after the win cannot swap it again. The flag is cleared first, so an exit arriving
// afterwards finds nothing to undo.
void ChangeMaterialTrigger::HandleWin(Engine::SceneObject* /*hitter*/) {
    Apply(materialOnExit.Get());
    triggerEntered = false;
    if (collider_) {
        collider_->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Animation on entry

void AnimTrigger::OnStart() {
    if (auto* renderer = GetComponent<Engine::Renderer>()) {
        renderer->SetEnabled(false);
    }
}

void AnimTrigger::ResetInvokeEventFlag() {
    invokeEvent = true;
}

void AnimTrigger::OnTriggerEnter(Engine::Collider& other) {
    // While the clip plays, further entries are dropped entirely, event included, so the several
    // colliders of one car do not restart it.
    if ((anim && anim->IsPlaying()) || other.object().Layer() != RearWheelDrive::CarLayerValue()) {
        return;
    }
    if (anim) {
        if (optionalAnimName.empty()) {
            anim->Play();
        } else {
            anim->Play(optionalAnimName);
        }
    }
    // The event fires once and then waits for ResetInvokeEventFlag, whereas the animation may
    // replay on any later entry after it has ended.
    if (invokeEvent) {
        onTriggerEvent.Invoke();
    }
    invokeEvent = false;
    if (DEBUG) {
        Engine::Console::Error("AnimTrigger " + object().Name() + ", other.name = " + other.object().Name());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Mesh deformed while touched

void BlendShapeTrigger::OnStart() {
    mesh_ = GetComponent<Engine::SkinnedMeshRenderer>();
    box_ = GetComponent<Engine::BoxCollider>();
    if (box_) {
        // Width and height shrink to a tenth and the depth stays, so contact starts close to the
        // centre line: a 2 x 1 x 4 box becomes 0.2 x 0.1 x 4.
        const Engine::Vec3 size = box_->size;
        box_->SetSize({size.x * 0.1f, size.y * 0.1f, size.z});
    }
    if (!mesh_) {
        // The Polish text says that the object has no SkinnedMeshRenderer component. Both trigger
        // callbacks then return early, so ChangeCor never runs without a mesh.
        Engine::Console::Error("Brak komponentu SkinnedMeshRenderer na obiekcie!");
    }
}

void BlendShapeTrigger::OnTriggerEnter(Engine::Collider& /*other*/) {
    // The state picks the direction allowed next, and the progress flag keeps two routines from
    // writing the same weight at once.
    if (!mesh_ || state != State::waitForCar || anyCorutineInProgress) {
        return;
    }
    state = State::waitForDry;
    StartRoutine(ChangeCor(targetBlendShapeValue, animationDuration), "ChangeCor");
}

void BlendShapeTrigger::OnTriggerExit(Engine::Collider& /*other*/) {
    if (!mesh_ || state != State::waitForDry || anyCorutineInProgress) {
        return;
    }
    state = State::waitForCar;
    StartRoutine(ChangeCor(0, kReturnSeconds), "ChangeCor");
}

// Moves blend shape 0 linearly from its present weight, not from a fixed start. From 20 to 100
// over 2 s, the weight after 0.5 s is 20 + 0.25 * 80 = 40. A duration of zero skips the loop, and
// with it the division, and sets the target at once.
Engine::Routine BlendShapeTrigger::ChangeCor(float target, float duration) {
    anyCorutineInProgress = true;
    const float start = mesh_->GetBlendShapeWeight(0);
    float elapsed = 0;
    while (elapsed < duration) {
        mesh_->SetBlendShapeWeight(0, start + std::clamp(elapsed / duration, 0.0f, 1.0f) * (target - start));
        elapsed += Engine::Time::Delta();
        co_await Engine::NextFrame{};
    }
    // The last value written in the loop lies short of the target, so this write lands on it
    // exactly.
    mesh_->SetBlendShapeWeight(0, target);
    anyCorutineInProgress = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Touch switches

void EnableOnInput::OnStart() {
    // Hidden before the marketing check, so they stay hidden even when the component turns itself
    // off. Otherwise the first press or release decides which of each pair shows.
    SetActive(inputDownObject, false);
    SetActive(inputUpObject, false);
    SetActive(inputDownInAirObject, false);
    SetActive(inputUpInAirObject, false);
    if (disableOnMarketing && DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD)) {
        SetEnabled(false);
        return;
    }
    // Each mode is decided once here and needs its full set of references: both objects of a pair,
    // and for the air mode also a car controller and an animation or content to show.
    useObjects_ = inputDownObject && inputUpObject;
    useObjectAnim_ = static_cast<bool>(inputAnim);
    useAirObjects_ = CarController::Instance() != nullptr && (inAirAnim || inAirContent) && inputDownInAirObject &&
                     inputUpInAirObject;
    // Counts calls authored in the scene as well as handlers added in code. A handler added after
    // this point does not turn the event mode on.
    useEvents_ = !MouseButtonDownEvent.calls.empty() || !MouseButtonDownEvent.Handlers().Empty() ||
                 !MouseButtonUpEvent.calls.empty() || !MouseButtonUpEvent.Handlers().Empty();
    if (inputAnim) {
        inputAnim->SetStartPosition();
    }
    if (useAirObjects_ && inAirAnim) {
        inAirAnim->SetStartPosition();
    }
    // With no mode in use the frame step would have nothing to do, so it is switched off.
    if (!useObjects_ && !useObjectAnim_ && !useAirObjects_ && !useEvents_) {
        SetEnabled(false);
    }
}

void EnableOnInput::OnFrame() {
    if (useAirObjects_) {
        if (CarController* car = CarController::Instance()) {
            // inAirState remembers the last side handled, so the content and animation change only
            // when the car leaves the ground or lands, not on every frame.
            if (car->airTimeReset && inAirState) {
                inAirState = false;
                SetActive(inAirContent, false);
                if (inAirAnim) {
                    inAirAnim->EnableRewers();
                }
            } else if (!car->airTimeReset && !inAirState) {
                inAirState = true;
                SetActive(inAirContent, true);
                if (inAirAnim) {
                    inAirAnim->Enable();
                }
            }
        }
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        Pressed(true);
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        Pressed(false);
    }
}

void EnableOnInput::Pressed(bool down) {
    if (useObjects_) {
        SetActive(inputDownObject, down);
        SetActive(inputUpObject, !down);
    }
    // The reference is tested again because the animated object may have gone since the mode was
    // chosen at the start.
    if (useObjectAnim_ && inputAnim) {
        if (down) {
            inputAnim->Enable();
        } else {
            inputAnim->EnableRewers();
        }
    }
    if (useAirObjects_) {
        SetActive(inputDownInAirObject, down);
        SetActive(inputUpInAirObject, !down);
    }
    if (useEvents_) {
        (down ? MouseButtonDownEvent : MouseButtonUpEvent).Invoke();
    }
}

void SwitchOnInput::OnFrame() {
    // Applied on every frame rather than on a change, so an object switched elsewhere goes back to
    // following the input on the next frame.
    const bool held = Engine::Input::AnyKey() || Engine::Input::GetMouseButton(0);
    for (const auto& object : turnon) {
        SetActive(object, held);
    }
    if (trail) {
        trail->emitting = held;
    }
}
