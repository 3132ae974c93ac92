/*
 * Judges a press on the frame it begins and raises the verdict as an event that stands until the
 * button goes up. OnFrame asks the interface first, then casts one ray from the billboard camera,
 * or from the immersive camera when the first is unset. EnableCheckingInput keeps the component
 * enabled while either of its two clients wants checks.
 */
#include "game/bindings/gadsme_pointer_block_helper.hpp"

#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "game/bindings/gadsme_binding.hpp"

ENGINE_TYPE(GadsmePointerBlockHelper, Engine::Component,
            FIELDS(gadsmeCamera, googleImmersiveCamera, statusGadsme, statusGoogleImmersive));

namespace {
/// Of the camera's far distance: what stands further away than this cannot hide a billboard.
constexpr float kBlockingRayReach = 0.7f;

// An orthographic camera becomes null here, so OnFrame passes over it and tries the next source.
Engine::Camera* PerspectiveOnly(Engine::Camera* camera) {
    return camera && !camera->orthographic ? camera : nullptr;
}
}  // namespace

bool GadsmePointerBlockHelper::IsPointerOverUI() {
    if (!eventSystem) {
        eventSystem = Engine::EventSystem::Current();
    }
    return eventSystem && Engine::EventSystem::IsPointerOverUi();
}

void GadsmePointerBlockHelper::SetInstance(GadsmePointerBlockHelper* newInstance) {
    instance = newInstance ? newInstance : Engine::SceneObject::FindFirst<GadsmePointerBlockHelper>();
    SetEnabled(false);
}

void GadsmePointerBlockHelper::EnableCheckingInput(bool state, bool itsGadsme) {
    // A standing block is lifted before the switch: once disabled, the component could miss the
    // release and leave its listeners blocked.
    if (wasDownAndBlock) {
        wasDownAndBlock = false;
        IsPointerBlockEvent.Raise(false);
    }
    (itsGadsme ? statusGadsme : statusGoogleImmersive) = state;
    SetEnabled(statusGadsme || statusGoogleImmersive);
}

void GadsmePointerBlockHelper::UpdateGadsmeCamera(Engine::Camera* camera) {
    gadsmeCamera = PerspectiveOnly(camera);
}

void GadsmePointerBlockHelper::UpdateGoogleImmersiveCamera(Engine::Camera* camera) {
    googleImmersiveCamera = PerspectiveOnly(camera);
}

void GadsmePointerBlockHelper::OnFrame() {
    // Raised on each release, blocked or not. The early return means a press and release seen in
    // the same frame count as a release only.
    if (Engine::Input::GetMouseButtonUp(0)) {
        wasDownAndBlock = false;
        IsPointerBlockEvent.Raise(false);
        return;
    }
    if (wasDownAndBlock || !Engine::Input::GetMouseButtonDown(0)) {
        return;
    }
    if (IsPointerOverUI()) {
        Block();
    } else if (gadsmeCamera) {
        CastBlockingRay(*gadsmeCamera);
    } else if (googleImmersiveCamera) {
        CastBlockingRay(*googleImmersiveCamera);
    }
}

void GadsmePointerBlockHelper::CastBlockingRay(const Engine::Camera& camera) {
    ray = camera.ScreenPointToRay(Engine::Input::MousePosition());
    hitInfo = {};
    // With a far clip of 1000 the ray ends at 700. A miss, or a first hit on the billboard layer,
    // leaves the press free.
    if (Engine::Physics::Raycast(ray.origin, ray.direction, hitInfo, camera.farClip * kBlockingRayReach,
                                 Engine::kAllLayers, false) &&
        hitInfo.object().Layer() != GadsmeBinding::GadsmeLayer()) {
        Block();
    }
}

void GadsmePointerBlockHelper::Block() {
    wasDownAndBlock = true;
    IsPointerBlockEvent.Raise(true);
}

void GadsmePointerBlockHelper::OnDestroy() {
    instance = nullptr;
    eventSystem = nullptr;
}
