/*
 * Plays the cutscene as one timed routine: PlayCutscene raises the shared IsPlaying flag, and
 * after a delay the routine swaps the follow camera for the level's own, stages the figures and
 * swaps back once the duration is over. The staging hangs a ragdoll copy on a spring, puts a
 * waving copy under an anchor, or does both, and hides the rider and the vehicle's own figure.
 * Both classes publish themselves through a static reference set in OnCreate, so they must exist
 * before the staging begins.
 */
#include "game/characters/cutscenes_controller.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/joints.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/look_at_helpers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

// lookAt_ and line_ are not listed, because OnCreate finds them on the camera and on this object.
ENGINE_TYPE(CutscenesController, Engine::Component,
            FIELDS(camera, dontDisableCamera, animationsToEnable, useRagdoll, springJoint, startRagdollPosition,
                   duration, delay, useLine, startLine, endLine, lookAtCamera, wavingAnimation, anchor));
ENGINE_TYPE(CutscenesTarget, Engine::Component, FIELDS(rigidAnchor, ragdoll, pelvis));

namespace {

constexpr float kCameraAnchorHeight = 2;  ///< Metres above the waving figure.

/// The loaded vehicle's happy-ending figure; null when the vehicle has none.
Engine::SceneObject* HappyEndingObject() {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    return car ? car->happyEndingObject.Get() : nullptr;
}

// The ragdoll is switched off separately because it leaves the rider's hierarchy once released;
// switching off the rider alone would then leave it in view.
void HideRider() {
    if (auto* rider = RagdollController::Ins()) {
        if (auto* ragdoll = rider->ragdollObject.Get()) {
            ragdoll->SetActive(false);
        }
        rider->object().SetActive(false);
    }
}

void SetFollowCameraEnabled(bool enabled) {
    auto* follow = CameraMove::Instance();
    if (auto* cam = follow ? follow->Cam() : nullptr) {
        cam->SetEnabled(enabled);
    }
}

}  // namespace

bool CutscenesController::IsAvailable() {
    return Ins() && Utils::RemoteValue::GetParameter("GAME_CUTSCENES_ENABLED", true);
}

bool CutscenesController::IsAllowed() {
    return GameManager::win;
}

void CutscenesController::OnCreate() {
    ins_ = Engine::Ref<CutscenesController>(*this);
    if (camera) {
        camera->object().SetActive(false);
        if (auto* look = camera->GetComponent<LookAtTarget>()) {
            lookAt_ = Engine::Ref<LookAtTarget>(*look);
        }
    }
    for (auto& animation : animationsToEnable) {
        if (animation) {
            animation->SetEnabled(false);
        }
    }
    // The renderer is looked up only here. If useLine is turned on later, line_ stays null and
    // OnFrame draws nothing.
    if (useLine) {
        if (auto* line = GetComponent<Engine::LineRenderer>()) {
            line_ = Engine::Ref<Engine::LineRenderer>(*line);
        }
    }
}

void CutscenesController::PlayCutscene() {
    // The flag covers the delay too: with the defaults of 0.5 s and 3 s it stays true for 3.5 game
    // seconds.
    IsPlaying = true;
    StartRoutine(CutsceneRoutine());
}

Engine::Routine CutscenesController::CutsceneRoutine() {
    IsPlaying = true;
    co_await Engine::GameSeconds(delay);
    SetFollowCameraEnabled(false);
    // Staging comes before the level's camera is switched on, so the figures and the look-at
    // target are in place for its first view.
    Initialize();
    if (camera) {
        camera->object().SetActive(true);
    }
    for (auto& animation : animationsToEnable) {
        if (animation) {
            animation->SetEnabled(true);
        }
    }
    co_await Engine::GameSeconds(duration);
    IsPlaying = false;
    if (camera && !dontDisableCamera) {
        camera->object().SetActive(false);
    }
    SetFollowCameraEnabled(true);
}

// The ends are read anew each frame because they can move. After ShowRagdollOnSpring, endLine is
// the copy's anchor body, so the line follows the dangling ragdoll.
void CutscenesController::OnFrame() {
    if (!IsPlaying || !useLine || !line_ || !startLine || !endLine) {
        return;
    }
    line_->SetPositionCount(2);
    line_->SetPosition(0, startLine->Position());
    line_->SetPosition(1, endLine->Position());
}

void CutscenesController::Initialize() {
    // ShowRagdollOnSpring relies on this test for a marker that is not null.
    if (useRagdoll && CutscenesTarget::Ins()) {
        ShowRagdollOnSpring();
    }
    LookAtRider();
    if (wavingAnimation) {
        ShowWavingFigure();
    }
}

void CutscenesController::ShowRagdollOnSpring() {
    auto* target = CutscenesTarget::Ins();
    // Leaves before HideRider, so without a ragdoll to copy the rider stays in view.
    if (!target->ragdoll) {
        return;
    }
    auto& copy = Engine::SceneObject::Copy(*target->ragdoll, target->ragdoll->Parent());
    // The copy's own marker names the copy's parts; without one the copy is hung by nothing.
    auto* copied = copy.FindInChildren<CutscenesTarget>(true);
    // Without a marker in the copy, the whole copy serves as the ragdoll and rigidAnchor stays
    // null: the spring and endLine are then left as they were.
    Engine::SceneObject& ragdoll = copied && copied->ragdoll ? *copied->ragdoll : copy;
    Engine::Body* rigidAnchor = copied ? copied->rigidAnchor.Get() : nullptr;
    if (Engine::Body* pelvis = copied ? copied->pelvis.Get() : nullptr; pelvis && startRagdollPosition) {
        pelvis->transform().SetPosition(startRagdollPosition->Position());
    }
    std::vector<Engine::Body*> bodies;
    ragdoll.FindAllInChildren(bodies, true);
    for (auto* body : bodies) {
        body->SetKinematic(false);
    }
    // The copy was made under the original's parent. It is detached before HideRider runs, so it
    // stays in view even if that parent goes off with the rider.
    ragdoll.SetParent(nullptr, true);
    ragdoll.SetActive(true);
    for (auto* body : bodies) {
        body->AddForce(Engine::Vec3::Up(), Engine::ForceKind::Force);
    }
    if (springJoint && rigidAnchor) {
        springJoint->SetConnectedBody(rigidAnchor);
        springJoint->anchor = {};
    }
    HideRider();
    if (rigidAnchor) {
        endLine = Engine::Ref<Engine::Transform>(rigidAnchor->transform());
    }
    // A vehicle without a happy-ending figure has nothing more to hide.
    if (auto* happy = HappyEndingObject()) {
        happy->SetActive(false);
    }
}

void CutscenesController::LookAtRider() {
    auto* rider = RagdollController::Ins();
    if (lookAtCamera && lookAt_ && rider && rider->ragdollMainRigid) {
        lookAt_->customTarget = Engine::Ref<Engine::Transform>(rider->ragdollMainRigid->transform());
    }
}

void CutscenesController::ShowWavingFigure() {
    auto* happy = HappyEndingObject();
    if (!happy) {
        return;  // A vehicle without a happy-ending figure has no one to wave.
    }
    auto& copy = Engine::SceneObject::Copy(*happy, anchor ? &anchor->object() : nullptr);
    // Switched on explicitly because the original may be off already: with useRagdoll also set,
    // ShowRagdollOnSpring has just hidden it.
    copy.SetActive(true);
    copy.transform().SetLocalPosition({});
    copy.transform().SetRotation(Engine::Quat::LookRotation(Engine::Vec3::Back()));
    if (auto* animation = copy.GetComponent<Engine::AnimationPlayer>()) {
        animation->PlayQueued("Anim");
    }
    auto& cameraAnchor = Engine::SceneObject::Create("camera anchor", &copy);
    // A figure at height 1 puts this point at height 3. It is a child of the copy, and the follow
    // camera still has it as its target when the routine switches that camera back on.
    cameraAnchor.transform().SetPosition(copy.transform().Position() + Engine::Vec3::Up() * kCameraAnchorHeight);
    if (auto* follow = CameraMove::Instance()) {
        follow->target = Engine::Ref<Engine::Transform>(cameraAnchor.transform());
    }
    // A target set by LookAtRider wins; the waving figure is only the fallback.
    if (lookAt_ && !lookAt_->customTarget) {
        lookAt_->customTarget = Engine::Ref<Engine::Transform>(copy.transform());
    }
    happy->SetActive(false);
    HideRider();
}

void CutscenesTarget::OnCreate() {
    // A marker created later replaces this one, so Ins() gives the latest.
    ins_ = Engine::Ref<CutscenesTarget>(*this);
}
