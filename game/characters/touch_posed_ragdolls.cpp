/*
 * Poses ragdoll bones by hand while the screen is pressed and gives them back to physics
 * afterwards. One component turns its own bone towards a target rotation in the physics step,
 * during gameplay and for a limited time per press. The other works per frame, blending a list of
 * parts into a star pose around the pelvis for as long as the press lasts. They share no state;
 * both read mouse button 0.
 */
#include "game/characters/touch_posed_ragdolls.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_TYPE(RagdollInputController, Engine::Component, FIELDS(inputTargetRotation, animDurationTime, lerpSpeedFactor));
ENGINE_TYPE(TransContainer, Engine::NoBase, FIELDS(localPosition, localRotation));
ENGINE_TYPE(RagdollPart, Engine::NoBase,
            FIELDS(mass, isRigidbody, isCharacterjoint, tran, anchor, rigid, joint, transStarting, transCurlUp,
                   transRollUp, transStar, transSplit));
ENGINE_TYPE(RagdollRotationHandler, Engine::Component, FIELDS(pelvis, ragdollParts, rollupCollider, starCollider));

namespace {

constexpr float kStarBlendPerStep = 20;  ///< Blend factor per physics step length.
constexpr float kPosedPelvisMass = 50;   ///< kg while the star holds.
constexpr float kPelvisMass = 15;        ///< kg after a release.

void SetProjection(Engine::Body* body, bool on) {
    if (auto* joint = body ? body->GetComponent<Engine::CharacterJoint>() : nullptr) {
        joint->projection = on;
    }
}

}  // namespace

void RagdollInputController::OnCreate() {
    // Converted once, so a later change to inputTargetRotation does not alter the bend.
    inputTargetRotationQuaternion = Engine::Quat::Euler(inputTargetRotation);
    if (auto* body = GetComponent<Engine::Body>()) {
        rigid_ = Engine::Ref<Engine::Body>(*body);
        myRigidInterpolation = body->interpolation;
    }
    if (auto* joint = GetComponent<Engine::CharacterJoint>()) {
        joint_ = Engine::Ref<Engine::CharacterJoint>(*joint);
    }
}

void RagdollInputController::OnPhysicsStep() {
    if (!GameManager::inGameplay) {
        return;
    }
    const float step = Engine::Time::FixedDelta();
    if (Engine::Input::GetMouseButtonDown(0)) {
        animTimeCursor = 0;
        if (rigid_) {
            rigid_->SetInterpolation(Engine::Interpolation::None);
        }
        if (joint_) {
            joint_->projection = false;
        }
        return;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        Release();
        return;
    }
    // A cursor at the full duration blocks further bending until the next press sets it back to 0.
    if (!Engine::Input::GetMouseButton(0) || animTimeCursor >= animDurationTime) {
        return;
    }
    animTimeCursor += step;
    // With a 0.02 s step and a duration of 0.05 s, the bone bends at 0.02 and 0.04; at 0.06 the
    // cursor is set to 0.05 and the bone released.
    if (animTimeCursor <= animDurationTime) {
        if (rigid_) {
            rigid_->SetInterpolation(Engine::Interpolation::None);
        }
        // A share of the remaining angle, so the turn slows as it nears the target: a 0.02 s step
        // and a factor of 10 close a fifth of it per step.
        const float t = std::clamp(step * lerpSpeedFactor, 0.0f, 1.0f);
        transform().SetLocalRotation(
            Engine::Quat::Slerp(transform().LocalRotation(), inputTargetRotationQuaternion, t));
    } else {
        animTimeCursor = animDurationTime;
        Release();  // Bent long enough: physics takes over while the finger is still down.
    }
}

// May run twice for one press, when the time runs out and when the finger lifts; the second run
// sets the same values again.
void RagdollInputController::Release() {
    if (rigid_) {
        rigid_->SetInterpolation(myRigidInterpolation);
    }
    if (joint_) {
        joint_->projection = true;
    }
}

void RagdollRotationHandler::OnCreate() {
    if (rollupCollider) {
        rollupCollider->SetActive(false);
    }
    if (starCollider) {
        starCollider->SetActive(false);
    }
}

void RagdollRotationHandler::OnFrame() {
    const bool began = Engine::Input::GetMouseButtonDown(0);
    if (began) {
        for (auto& part : ragdollParts) {
            PosePart(part);
        }
        if (pelvis) {
            pelvis->SetMass(kPosedPelvisMass);
            // The box goes off before the centre of mass is reset, so the reset does not see it;
            // the star collider comes on afterwards.
            SetPelvisBox(false);
            pelvis->ResetCenterOfMass();
        }
        if (starCollider) {
            starCollider->SetActive(true);
        }
    }
    // Held, the frame it begins included.
    if (began || Engine::Input::GetMouseButton(0)) {
        for (auto& part : ragdollParts) {
            PosePart(part);
        }
    }
    // Handled after the posing, so a tap that begins and ends within one frame still leaves the
    // parts released.
    if (Engine::Input::GetMouseButtonUp(0)) {
        for (auto& part : ragdollParts) {
            ReleasePart(part);
        }
        if (pelvis) {
            // The mass the pelvis had before the press is not kept; a release sets this fixed
            // value.
            pelvis->SetMass(kPelvisMass);
        }
        if (rollupCollider) {
            rollupCollider->SetActive(false);
        }
        if (starCollider) {
            starCollider->SetActive(false);
        }
        SetPelvisBox(true);
    }
}

void RagdollRotationHandler::PosePart(RagdollPart& part) {
    auto* body = part.rigid.Get();
    if (!body || body == pelvis.Get()) {
        return;
    }
    // A 0.02 s physics step gives 0.4 per call. The first frame of a press poses the parts twice,
    // covering 1 - 0.6 * 0.6 = 0.64 of the way to the star.
    const float t = std::clamp(Engine::Time::FixedDelta() * kStarBlendPerStep, 0.0f, 1.0f);
    body->SetInterpolation(Engine::Interpolation::None);
    if (auto* posed = part.tran.Get()) {
        posed->SetLocalPosition(Engine::Vec3::Lerp(posed->LocalPosition(), part.transStar.localPosition, t));
        posed->SetLocalRotation(Engine::Quat::Slerp(posed->LocalRotation(), part.transStar.localRotation, t));
    }
    SetProjection(body, false);
    // Later calls still move the part while its object is off, because the blend writes the
    // transform directly.
    body->object().SetActive(false);
}

void RagdollRotationHandler::ReleasePart(RagdollPart& part) {
    auto* body = part.rigid.Get();
    if (!body || body == pelvis.Get()) {
        return;
    }
    // Made dynamic before its object comes back on, so the part resumes under physics from
    // wherever the blend left it.
    body->SetKinematic(false);
    body->object().SetActive(true);
    SetProjection(body, true);
}

void RagdollRotationHandler::SetPelvisBox(bool enabled) {
    if (auto* box = pelvis ? pelvis->GetComponent<Engine::BoxCollider>() : nullptr) {
        box->SetEnabled(enabled);
    }
}
