#pragma once
// The face a billboard shows when it carries no ad: a board with a promoted game's icon and title, and the
// collider that takes the tap.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"

namespace Engine {
class Collider;
class SceneObject;
class SpriteRenderer;
}  // namespace Engine
namespace Vantorel::Localization {
class LocalizedMeshLabel;
}

/// A promoted game on a billboard.
class GadsmeCrossPromoObject : public Engine::Component {
public:
    DisplayAppEnumType displayApp = DisplayAppEnumType::NONE;
    bool overrideTransValByContentVal = true;  ///< Stand where `crossPromoContent` stands.
    Engine::Ref<Engine::SceneObject> crossPromoContent;
    std::vector<Engine::Ref<Engine::SceneObject>> crossPromoContents;  ///< Switched with it.
    Engine::Ref<Engine::Collider> crossPromoCollider;
    Engine::Ref<Engine::SpriteRenderer> icon;
    Engine::Ref<Vantorel::Localization::LocalizedMeshLabel> title;

    DisplayAppEnumType DisplayApp() const { return displayApp; }
    const Engine::Sprite* Icon() const { return shownIcon_.texture ? &shownIcon_ : nullptr; }

    void Initialize(const DisplayAppCrossPromoInfo& info);
    void SetEnable(bool state);

private:
    Engine::Sprite shownIcon_;
};
