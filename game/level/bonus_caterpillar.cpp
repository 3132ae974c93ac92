/*
 * Segments write their value into one static multiplier, so the latest touch wins, and the head
 * ends the run through the vehicle that reached it. The head resets that static when it starts and
 * when it is destroyed, so a reader must fetch it while the head still exists. Its frames are
 * enabled only after the hit, to run the clip's speed down.
 */
#include "game/level/bonus_caterpillar.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(BonusCaterpillarController, Engine::Component, FIELDS(speedAnimation));
ENGINE_TYPE(BonusCaterpillarTrigger, Engine::Component, FIELDS(multiplier));

namespace {

constexpr const char* kAnimState = "Anim";
constexpr float kRunDownRate = 1;  ///< Units of playback speed lost per game second.

}  // namespace

Engine::AnimationState* BonusCaterpillarController::AnimState() const {
    return anim ? anim->State(kAnimState) : nullptr;
}

void BonusCaterpillarController::OnStart() {
    multiplier = 0;
    anim = GetComponent<Engine::AnimationPlayer>();
    if (auto* state = AnimState()) {
        state->speed = speedAnimation;
    }
    coll = GetComponent<Engine::Collider>();
    // OnFrame would otherwise start slowing the clip before the gate is hit.
    SetEnabled(false);
}

void BonusCaterpillarController::OnTriggerEnter(Engine::Collider& other) {
    RearWheelDrive* vehicle = other.FindInParents<RearWheelDrive>();
    if (!vehicle) {
        // A rider who reaches the gate apart from the vehicle ends the run too, through the
        // vehicle the ragdoll refers to.
        if (auto* rider = other.FindInParents<RagdollController>()) {
            vehicle = rider->rearWheelDrive.Get();
        }
    }
    if (!vehicle) {
        return;
    }
    vehicle->DoEndGame(false);
    // With the collider off, further parts of the vehicle do not end the run again.
    if (coll) {
        coll->SetEnabled(false);
    }
    SetEnabled(true);
}

void BonusCaterpillarController::OnFrame() {
    if (auto* state = AnimState()) {
        const float step = kRunDownRate * Engine::Time::Delta();
        // Moves towards 0 from either side and stops there: with a step of 0.02, a speed of 0.01
        // becomes 0, not -0.01.
        state->speed = state->speed > 0 ? std::max(state->speed - step, 0.0f) : std::min(state->speed + step, 0.0f);
    }
}

void BonusCaterpillarController::OnDestroy() {
    multiplier = 0;
}

void BonusCaterpillarTrigger::OnCollisionEnter(const Engine::Collision& collision) {
    Touch(collision.object());
}

void BonusCaterpillarTrigger::OnTriggerEnter(Engine::Collider& other) {
    Touch(other.object());
}

void BonusCaterpillarTrigger::Touch(const Engine::SceneObject& other) {
    if (other.Layer() == RearWheelDrive::CarLayerValue()) {
        BonusCaterpillarController::multiplier = multiplier;
    }
}
