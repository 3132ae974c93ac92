/*
 * Two components follow the graphics tier: one switches an object or its renderer on and off, the
 * other swaps a material slot. Both subscribe to the static quality event when they start, apply
 * the current tier at once because the event reports only changes, and unsubscribe when destroyed.
 * The event outlives the components, so each subscription needs its removal in OnDestroy().
 */
#include "game/flow/quality/quality_object.hpp"

#include "engine/core/type.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/quality_manager.hpp"

ENGINE_TYPE(QualityObject, Engine::Component,
            FIELDS(enableOnlyIfHQ, enableOnlyIfLQ, affectRendererInsteadOfObject, workOnlyOnAndroid, renderer));
ENGINE_TYPE(MaterialQualityChanger, Engine::Component,
            FIELDS(material_GP_HQ, material_GP_LQ, material_iOS_HQ, material_iOS_LQ, materialIndex, renderer));

namespace {

// Instance() may find the manager and initialize it, which can raise the quality event during this
// call. With no manager in the scene, the last tier set answers, which is HQ until something sets
// it.
bool CurrentTier() {
    const auto* quality = QualityManager::Instance();
    return quality ? quality->HqEnabled() : QualityManager::HqEnabledStatic;
}

}  // namespace

void QualityObject::OnStart() {
    // Removing first keeps a single subscription if OnStart() runs again.
    QualityManager::QualityChangeEvent.Remove(*this, &QualityObject::UpdateObjectActive);
    QualityManager::QualityChangeEvent.Add(*this, &QualityObject::UpdateObjectActive);
    if (affectRendererInsteadOfObject) {
        // This must precede the first update, and it replaces a renderer assigned in the scene.
        renderer = GetComponent<Engine::Renderer>();
    }
    UpdateObjectActive(CurrentTier());
}

void QualityObject::OnDestroy() {
    QualityManager::QualityChangeEvent.Remove(*this, &QualityObject::UpdateObjectActive);
}

void QualityObject::UpdateObjectActive(bool highQualityEnabled) {
    if (!affectRendererInsteadOfObject) {
        // With both flags set in HQ, this call activates the object and the next one deactivates
        // it. With neither set, the object is left as it was.
        if (enableOnlyIfHQ) {
            object().SetActive(highQualityEnabled);
        }
        if (enableOnlyIfLQ) {
            object().SetActive(!highQualityEnabled);
        }
        return;
    }
    if (auto* shown = renderer.Get()) {
        if (enableOnlyIfHQ) {
            shown->SetEnabled(highQualityEnabled);
        }
        if (enableOnlyIfLQ) {
            shown->SetEnabled(!highQualityEnabled);
        }
    }
}

void MaterialQualityChanger::OnStart() {
    // An assigned renderer is kept here, so the component can change the material of another
    // object.
    if (!renderer) {
        renderer = GetComponent<Engine::Renderer>();
    }
    QualityManager::QualityChangeEvent.Remove(*this, &MaterialQualityChanger::UpdateMaterial);
    QualityManager::QualityChangeEvent.Add(*this, &MaterialQualityChanger::UpdateMaterial);
    UpdateMaterial(CurrentTier());
}

void MaterialQualityChanger::OnDestroy() {
    QualityManager::QualityChangeEvent.Remove(*this, &MaterialQualityChanger::UpdateMaterial);
}

void MaterialQualityChanger::UpdateMaterial(bool highQualityEnabled) {
    auto* material = (highQualityEnabled ? material_GP_HQ : material_GP_LQ).Get();
    auto* target = renderer.Get();
    if (!material || !target) {
        return;
    }
    auto slots = target->Materials();
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= slots.size()) {
        return;  // A slot the mesh does not have: nothing to swap.
    }
    // Only this slot changes; the whole list is then handed back, so the other slots keep their
    // materials.
    slots[materialIndex] = material;
    target->SetMaterials(slots);
}
