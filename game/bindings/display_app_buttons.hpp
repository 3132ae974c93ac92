#pragma once
// Buttons bound to one promoted app: a UI button, and a tappable object of the 3D scene (a sign beside the track).
// A tap opens the app's store page through the promoted-app controller, with the campaign "gameplay".

#include <cstdint>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"
#include "game/bindings/display_app_cross_promo.hpp"

namespace Engine {
class Button;
class Camera;
class Collider;
class Transform;
}  // namespace Engine

class AnimatedObject;

/// A UI button that opens its promoted app's page.
class DisplayAppButtonUI : public Engine::Component {
public:
    DisplayAppEnumType crossPromoType = DisplayAppEnumType::NONE;
    Engine::Ref<Engine::Button> button;  ///< Found on the same object.

    /// Nothing for NONE.
    void ButtonClicked();

protected:
    void OnStart() override;
};

/// A 3D object with a collider that opens its promoted app's page when tapped between runs.
class DisplayAppButton : public Engine::Component,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler,
                         public Engine::IPointerClickHandler {
public:
    static constexpr float kRayLength = 500;  ///< Metres.

    bool useRaycast = false;  ///< Cast a ray each frame instead of taking the pointer events of the collider.
    DisplayAppEnumType displayApp = DisplayAppEnumType::NONE;
    Engine::Ref<AnimatedObject> anim;
    Engine::Ref<Engine::Transform> trans;
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::Camera> cam3D;
    Engine::RaycastHit hitInfo;
    uint32_t layerMask = 0;
    bool ignoreMoreClick = false;
    bool isWasDown = false;
    /// The layer of every ray-cast button: -999 not searched yet, -1 none free, else the layer.
    static inline int layerIndex = -999;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Tap();
    bool Ignored() const;
};

/// Whether the pointer is over the UI, and ray casts into the 3D scene that share one hit record.
class RaycastHelper {
public:
    static bool IsPointerOverUI();
    /// Through the camera at the screen position (the pointer's when none is given).
    static const Engine::RaycastHit& RayCast(const Engine::Camera* camera, uint32_t layerMask, float maxDistance,
                                             std::optional<Engine::Vec2> screenPosition = std::nullopt);
    static const Engine::RaycastHit& RayCast(Engine::Vec3 origin, Engine::Vec3 direction, uint32_t layerMask,
                                             float maxDistance);

private:
    static inline Engine::RaycastHit hit_;
};
