/*
 * Turns or moves objects a little per frame, through independent components that share no state.
 * LookAtTarget settles whom to face at creation or after its delay, then faces it; LookAtDirection
 * steers by the distance covered since the last frame; SkyboxSphere searches for the player until
 * it has one and then copies its position.
 */
#include "game/presentation/cameras/look_at_helpers.hpp"

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(LookAtTarget, Engine::Component, FIELDS(customTarget, rotateOffset, objectActivationDelay),
            METHODS(EnableObject));
ENGINE_TYPE(LookAtDirection, Engine::Component);
ENGINE_TYPE(SkyboxSphere, Engine::Component, FIELDS(target));
ENGINE_TYPE(CameraScrollbar, Engine::Component, FIELDS(returnSpeed));
ENGINE_TYPE(LookAtTargetEditorOnly, Engine::Component);
ENGINE_TYPE(CameraLookAtEditor, Engine::Component);

namespace {

constexpr float kDirectionTurnRate = 2;  ///< Per smoothed second.

}  // namespace

void LookAtTarget::OnCreate() {
    trans = &transform();
    if (objectActivationDelay > 0) {
        object().SetActive(false);
        // Initialise waits for the delayed call too, so the main camera is looked up when the
        // object appears, not when it is created.
        CallLater("EnableObject", objectActivationDelay, [this] { EnableObject(); });
        return;
    }
    Initialise();
}

void LookAtTarget::EnableObject() {
    object().SetActive(true);
    Initialise();
}

void LookAtTarget::SetCustomTarget(Engine::Transform* target) {
    customTarget = target;
    // A null target leaves OnFrame nothing to face; the main camera is not taken instead.
    lookAtTrans = target;
}

void LookAtTarget::Initialise() {
    if (customTarget) {
        lookAtTrans = customTarget;
        return;
    }
    Engine::Camera* main = Engine::Camera::Main();
    if (!main) {
        SetEnabled(false);
        Engine::Console::Error("{}: there is no main camera to look at.", Describe());
        return;
    }
    lookAtTrans = &main->transform();
}

void LookAtTarget::OnFrame() {
    if (!lookAtTrans) {
        return;
    }
    // From the same point there is no direction to look in, so the old rotation stays.
    if ((lookAtTrans->Position() - transform().Position()).Length() > 1e-5f) {
        transform().LookAt(lookAtTrans->Position());
    }
    // LookAt overwrites the rotation, so an offset applied before it would be lost.
    transform().Rotate(rotateOffset);
}

void LookAtDirection::OnCreate() {
    lastPos = transform().Position();
    dir = transform().Forward();
}

void LookAtDirection::OnFrame() {
    // Steers by the movement measured at the end of the previous frame; the first frame uses the
    // object's own forward.
    newRot = Engine::Quat::LookRotation(dir);
    transform().SetRotation(
        Engine::Quat::Lerp(transform().Rotation(), newRot, kDirectionTurnRate * Engine::Time::SmoothDelta()));
    dir = transform().Position() - lastPos;
    lastPos = transform().Position();
}

void SkyboxSphere::OnStart() {
    trans = &transform();
}

void SkyboxSphere::OnFrame() {
    if (target) {
        // After a win the sphere stays where it was last put.
        if (!GameManager::win) {
            transform().SetPosition(target->Position());
        }
        return;
    }
    if (auto* rider = Engine::SceneObject::FindFirst<RagdollController>(); rider && rider->target) {
        target = rider->target;
    } else if (auto* vehicle = Engine::SceneObject::FindFirst<RearWheelDrive>()) {
        target = &vehicle->transform();
    }
}

void CameraScrollbar::OnStart() {
    scrollbar = GetComponent<Engine::Scrollbar>();
}

void CameraScrollbar::OnFrame() {
    if (!scrollbar || Engine::Input::GetMouseButton(0) || scrollbar->Value() <= 0) {
        return;
    }
    // At the default 4 per second, a slider released at 1 is back at 0 after 0.25 s.
    scrollbar->SetValue(Engine::Math::MoveTowards(scrollbar->Value(), 0, returnSpeed * Engine::Time::Delta()));
}

void LookAtTargetEditorOnly::OnStart() {
    object().SetActive(false);
}
