#pragma once
// TODO(unbuilt): the game shader's feature model; only what the vehicle calls so far.

namespace Engine {
class Material;
}

namespace UniversalShaderUtility {

/// Keeps a material of the game's own shader in step with the features its properties switch on.
class FeatureManager {
public:
    /// Refreshes a material instance after its properties changed.
    static void UpdateMaterialInstance(Engine::Material& /*material*/) {}
};

}  // namespace UniversalShaderUtility
