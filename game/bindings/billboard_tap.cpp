/*
 * Follows the mouse button from press to release each frame and runs onTap when the two count as a
 * tap on this object's own collider.
 */
#include "game/bindings/billboard_tap.hpp"

#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "game/bindings/gadsme_binding.hpp"

ENGINE_TYPE(BillboardTap, Engine::Component, FIELDS(onTap));

void BillboardTap::OnFrame() {
    if (Engine::Input::GetMouseButtonDown(0)) {
        // A press that begins over the interface leaves this false, so its release is ignored
        // wherever it ends.
        pressed_ = !Engine::EventSystem::IsPointerOverUi();
        pressedAt_ = Engine::Input::MousePosition();
    }
    if (!pressed_ || !Engine::Input::GetMouseButtonUp(0)) {
        return;
    }
    pressed_ = false;
    const Engine::Vec2 at = Engine::Input::MousePosition();
    // The distance is tested before the ray is cast: a move of 10 by 10 pixels is about 14 and
    // passes, 30 sideways does not.
    if ((at - pressedAt_).Length() <= kSlopPixels && HitsOwnCollider(at)) {
        onTap.Invoke();
    }
}

bool BillboardTap::HitsOwnCollider(Engine::Vec2 screen) const {
    const auto* binding = GadsmeBinding::Instance();
    // The billboards' camera comes first; the main camera stands in when there is none.
    const Engine::Camera* camera =
        binding && binding->GadsmeCamera() ? binding->GadsmeCamera() : Engine::Camera::Main();
    const auto* own = GetComponent<Engine::Collider>();
    if (!camera || !own || !own->Enabled()) {
        return false;
    }
    const Engine::Ray ray = camera->ScreenPointToRay(screen);
    Engine::RaycastHit hit;
    return Engine::Physics::Raycast(ray.origin, ray.direction, hit, camera->farClip, Engine::kAllLayers, false) &&
           hit.collider == own;
}
