/*
 * Tows a trailer until JumpTrigger::OnJumpEvent, then waits a short game time and cuts it loose.
 * The colliders gathered in OnStart are handed to the damage controller at that moment, so vehicle
 * and trailer can collide once they're separate.
 */
#include "game/vehicles/damage/detach_trailer.hpp"

#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/joints.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/jump_triggers.hpp"

ENGINE_TYPE(DetachTrailer, Engine::Component, FIELDS(damageController, unparentNonKinematicRigidsOnDetach));

namespace {

constexpr float kUncoupleSeconds = 1;  ///< Game time after the take-off.
constexpr float kGastellanMinSeconds = 1.5f;
constexpr float kGastellanMaxSeconds = 2.5f;

}  // namespace

void DetachTrailer::OnCreate() {
    JumpTrigger::OnJumpEvent.Add(*this, &DetachTrailer::HandleJump);
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid_ = Engine::Ref<Engine::Body>(*body);
        // Interpolation stays off while the trailer is towed; Uncouple turns it on when the body
        // starts to move by itself.
        body->SetInterpolation(Engine::Interpolation::None);
    }
}

void DetachTrailer::OnStart() {
    std::vector<Engine::Collider*> colliders;
    object().FindAllInChildren(colliders, true);
    for (auto* collider : colliders) {
        colliders_.emplace_back(*collider);
    }
}

void DetachTrailer::HandleJump() {
    const float delay = MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Gastellan)
                            ? Engine::Random::Range(kGastellanMinSeconds, kGastellanMaxSeconds)
                            : kUncoupleSeconds;
    CallLater("Uncouple", delay, [this] { Uncouple(); });
}

// Parent and joint both tie the trailer to the vehicle, so both have to go before it moves freely.
void DetachTrailer::Uncouple() {
    object().SetParent(nullptr);
    if (auto* body = rigid_.Get()) {
        body->SetInterpolation(Engine::Interpolation::Interpolate);
    }
    if (auto* joint = GetComponent<Engine::CharacterJoint>()) {
        Engine::Destroy(*joint);
    }
    if (auto* controller = damageController.Get()) {
        for (const auto& collider : colliders_) {
            controller->EnableCollisionForPart(collider.Get());
        }
    }
    if (!unparentNonKinematicRigidsOnDetach) {
        return;
    }
    std::vector<Engine::Body*> bodies;
    object().FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        // The trailer's own body is already unparented and is left out. Kinematic bodies stay
        // attached, since they have no motion of their own and would hang in the air.
        if (body != rigid_.Get() && !body->Kinematic()) {
            body->object().SetParent(nullptr);
        }
    }
}

void DetachTrailer::OnDestroy() {
    // The jump event is static, so a handler left on it would outlast this component.
    JumpTrigger::OnJumpEvent.Remove(*this, &DetachTrailer::HandleJump);
}
