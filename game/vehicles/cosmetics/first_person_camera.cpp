/*
 * Attaches a developer camera to the rider and eases it to another local position once the ragdoll
 * is on. RunsInEditor is a constant false, so OnCreate disables the component and OnStart returns
 * before subscribing to car selection, which leaves the rest idle.
 */
#include "game/vehicles/cosmetics/first_person_camera.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"

ENGINE_TYPE(FirstPersonCamera, Engine::Component,
            FIELDS(ENABLE, startPosition, startRotationEuler, physicEnabledPosition, allowChangeCam));

void FirstPersonCamera::OnCreate() {
    if (!ENABLE || !RunsInEditor()) {
        SetEnabled(false);
    }
}

void FirstPersonCamera::OnStart() {
    if (!ENABLE || !RunsInEditor()) {
        return;  // Outside an editor it only switches itself off.
    }
    if (auto* own = GetComponent<Engine::Camera>()) {
        cam = *own;
    }
    trans = transform();
    NewCarCounterManager::SelectedCarEvent.Add(*this, &FirstPersonCamera::HandleSelectedCarEvent);
    SetEnabled(false);
}

void FirstPersonCamera::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &FirstPersonCamera::HandleSelectedCarEvent);
}

void FirstPersonCamera::HandleSelectedCarEvent(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* rider = RagdollController::Ins();
    if (!rider) {
        return;
    }
    ragdollController = *rider;
    object().SetParent(&rider->object(), false);
    // The pose is local to the rider, so it has to be set after the parent changes.
    transform().SetLocalPose(startPosition, Engine::Quat::Euler(startRotationEuler));
    if (auto* camera = cam.Get()) {
        camera->SetEnabled(true);
    }
    SetEnabled(true);
}

void FirstPersonCamera::OnFrame() {
    const auto* rider = ragdollController.Get();
    if (!rider || !rider->ragdollEnabled) {
        return;
    }
    if (!nearClipSet_) {
        nearClipSet_ = true;
        if (auto* camera = cam.Get()) {
            camera->nearClip = 0.01f;
        }
    }
    const auto at = transform().LocalPosition();
    // Covers a share of the remaining gap, so the move slows as it nears: a 0.02 s frame gives
    // 0.08, or 8 percent. The clamp stops frames longer than 0.25 s from overshooting.
    const float t = std::clamp(Engine::Time::Delta() * 4, 0.0f, 1.0f);
    transform().SetLocalPosition(at + (physicEnabledPosition - at) * t);
}
