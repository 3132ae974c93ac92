#pragma once
// Scenery and materials that differ between the high and the low graphics tier.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

/// Shows its object (or only its renderer) in one tier and hides it in the other.
class QualityObject : public Engine::Component {
public:
    bool enableOnlyIfHQ = true;
    bool enableOnlyIfLQ = false;  ///< Wins over `enableOnlyIfHQ` when both are set.
    bool affectRendererInsteadOfObject = false;
    bool workOnlyOnAndroid = false;  ///< Kept for the scenes; this build is the Android one.
    Engine::Ref<Engine::Renderer> renderer;

    void UpdateObjectActive(bool highQualityEnabled);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// Puts the tier's material in one slot of its renderer.
class MaterialQualityChanger : public Engine::Component {
public:
    Engine::Ref<Engine::Material> material_GP_HQ;
    Engine::Ref<Engine::Material> material_GP_LQ;
    Engine::Ref<Engine::Material> material_iOS_HQ;  ///< The other system's pair; unused on this build.
    Engine::Ref<Engine::Material> material_iOS_LQ;
    int materialIndex = 0;  ///< Slot in the renderer's material list.
    Engine::Ref<Engine::Renderer> renderer;

    void UpdateMaterial(bool highQualityEnabled);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
