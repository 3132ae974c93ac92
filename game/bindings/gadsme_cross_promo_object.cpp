/*
 * Fills a billboard's board with one promoted game and switches it on or off: Initialize writes
 * layer, pose, icon and title, while SetEnable decides what is seen and tapped, so putting a game
 * up takes both calls.
 */
#include "game/bindings/gadsme_cross_promo_object.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/localization/localized_mesh_label.hpp"
#include "game/bindings/gadsme_binding.hpp"

ENGINE_TYPE(GadsmeCrossPromoObject, Engine::Component,
            FIELDS(displayApp, overrideTransValByContentVal, crossPromoContent, crossPromoContents, crossPromoCollider,
                   icon, title));

void GadsmeCrossPromoObject::Initialize(const DisplayAppCrossPromoInfo& info) {
    if (crossPromoCollider) {
        // A negative index means the layer was not found; the collider then keeps the layer it
        // already has.
        if (const int layer = GadsmeBinding::GadsmeLayer(); layer >= 0) {
            crossPromoCollider->object().SetLayer(layer);
        }
    }
    if (overrideTransValByContentVal && crossPromoContent) {
        transform().SetPose(crossPromoContent->transform().Position(), crossPromoContent->transform().Rotation());
    }
    displayApp = info.AppEnumType();
    // Icon() returns a pointer to this member, so the sprite is kept here and not read back from
    // `info`.
    shownIcon_ = info.AppIcon;
    if (icon) {
        icon->SetSprite(info.AppIcon.texture);
    }
    if (title) {
        title->SetTextDirectly(info.AppName);
    }
}

void GadsmeCrossPromoObject::SetEnable(bool state) {
    if (crossPromoContent) {
        crossPromoContent->SetActive(state);
    }
    if (crossPromoCollider) {
        crossPromoCollider->SetEnabled(state);
    }
    for (const auto& extra : crossPromoContents) {
        if (extra) {
            extra->SetActive(state);
        }
    }
}
