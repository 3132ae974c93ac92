/*
 * Opens a promoted app's page from a UI button or from a 3D object. The 3D button has two input
 * paths that end in Tap: a ray cast on each press, or the pointer events of its collider. OnStart
 * picks the path, and ignoreMoreClick keeps one press from counting on both. The ray-cast buttons
 * share one layer, and the casts share one hit record.
 */
#include "game/bindings/display_app_buttons.hpp"

#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(DisplayAppButtonUI, Engine::Component, FIELDS(crossPromoType), METHODS(ButtonClicked));
ENGINE_TYPE(DisplayAppButton, Engine::Component, FIELDS(useRaycast, displayApp));

namespace {
// The highest bit of a 32-bit layer mask.
constexpr int kTopLayer = 31;
constexpr const char* kCampaign = "gameplay";
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// UI button

void DisplayAppButtonUI::OnStart() {
    button = GetComponent<Engine::Button>();
    if (button) {
        button->onClick.Handlers().Add(*this, &DisplayAppButtonUI::ButtonClicked);
    }
}

void DisplayAppButtonUI::ButtonClicked() {
    if (crossPromoType == DisplayAppEnumType::NONE) {
        return;
    }
    DisplayAppController::DisplayAppPage(crossPromoType, kCampaign);
}

// ---------------------------------------------------------------------------------------------------------------
// 3D button

void DisplayAppButton::OnStart() {
    trans = &transform();
    coll = GetComponent<Engine::Collider>();
    anim = GetComponent<AnimatedObject>();
    if (useRaycast) {
        // The index is static, so the first ray-cast button searches for all of them, from the top
        // layer down to the first without a name. If 31 and 30 are named and 29 is not, the result
        // is 29. A failed search leaves -1 and is not repeated.
        if (layerIndex == -999) {
            layerIndex = -1;
            for (int layer = kTopLayer; layer >= 0; --layer) {
                if (Engine::Layers::LayerToName(layer).empty()) {
                    layerIndex = layer;
                    break;
                }
            }
        }
        if (layerIndex >= 0) {
            // The object moves to the found layer, and the mask has only that layer's bit, so the
            // ray passes by colliders on other layers.
            object().SetLayer(layerIndex);
            layerMask = 1u << static_cast<uint32_t>(layerIndex);
            cam3D = Engine::Camera::Main();
            if (cam3D && !cam3D->orthographic) {
                // Returning here keeps useRaycast on; every other way through falls to the line
                // that turns it off.
                return;
            }
        }
    }
    // Without a free layer or a perspective camera the collider's pointer events do the work. The component stays
    // enabled, since the pointer's events reach enabled components only; its frame hook then returns at once.
    useRaycast = false;
}

void DisplayAppButton::OnFrame() {
    if (!useRaycast || !Engine::Input::GetMouseButtonDown(0)) {
        return;
    }
    // Reset on every press, so that only the click belonging to a press taken by the ray is
    // skipped.
    ignoreMoreClick = false;
    hitInfo = RaycastHelper::RayCast(cam3D.Get(), layerMask, kRayLength);
    if (hitInfo.collider != nullptr && coll && hitInfo.collider == coll.Get()) {
        // Set even when Tap then ignores the press, so the later click does not try it a second
        // time.
        ignoreMoreClick = true;
        Tap();
    }
}

bool DisplayAppButton::Ignored() const {
    // Taps count only between runs and with no interface under the pointer.
    return GameManager::inGameplay || RaycastHelper::IsPointerOverUI();
}

void DisplayAppButton::OnPointerDown(Engine::PointerEventData& /*data*/) {
    if (Ignored()) {
        return;
    }
    isWasDown = true;
    if (anim) {
        anim->Enable(false);
    }
}

void DisplayAppButton::OnPointerUp(Engine::PointerEventData& /*data*/) {
    // Ignored is not asked again here: once a press has stopped the animation, its release must
    // restart it, even if a run has begun meanwhile.
    if (!isWasDown) {
        return;
    }
    isWasDown = false;
    if (anim) {
        anim->Enable(true);
    }
}

void DisplayAppButton::OnPointerClick(Engine::PointerEventData& /*data*/) {
    if (ignoreMoreClick) {
        return;  // The ray of this press took it already.
    }
    Tap();
}

void DisplayAppButton::Tap() {
    if (Ignored()) {
        return;
    }
    // Ends the press here and restarts the animation, so a pointer-up that follows finds nothing
    // left to do.
    isWasDown = false;
    if (anim) {
        anim->Enable(true);
    }
    DisplayAppController::DisplayAppPage(displayApp, kCampaign);
}

// ---------------------------------------------------------------------------------------------------------------
// Ray casts

bool RaycastHelper::IsPointerOverUI() {
    auto* events = Engine::EventSystem::Current();
    // Without an event system the answer is false and the pointer is not looked up.
    return events != nullptr && Engine::EventSystem::IsPointerOverUi();
}

const Engine::RaycastHit& RaycastHelper::RayCast(const Engine::Camera* camera, uint32_t layerMask, float maxDistance,
                                                 std::optional<Engine::Vec2> screenPosition) {
    if (camera == nullptr) {
        return hit_;
    }
    const Engine::Vec2 screen = screenPosition.value_or(Engine::Input::MousePosition());
    const Engine::Ray ray = camera->ScreenPointToRay(screen);
    return RayCast(ray.origin, ray.direction, layerMask, maxDistance);
}

const Engine::RaycastHit& RaycastHelper::RayCast(Engine::Vec3 origin, Engine::Vec3 direction, uint32_t layerMask,
                                                 float maxDistance) {
    // Cleared first, so a miss leaves a null collider instead of the last hit. The next cast
    // overwrites the record, so a caller that needs it longer must copy it, as DisplayAppButton
    // does.
    hit_ = {};
    Engine::Physics::Raycast(origin, direction, hit_, maxDistance, layerMask);
    return hit_;
}
