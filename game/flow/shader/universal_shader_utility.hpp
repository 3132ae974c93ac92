#pragma once
// Most of the game's materials use one configurable mobile shader. A material picks its features (lighting model,
// colour source, texture, normal map, reflections, fog) by numbers and a bit mask, and caps their cost with a
// limit; the features that cost most for the least loss of look are dropped first when the limit is passed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace Engine {
class Material;
}

/// The shader's feature model: reading a material's features, the cost cut, and writing keywords back.
class UniversalShaderUtility {
public:
    static constexpr const char* ShaderName = "CustomMobile/Universal";

    enum class BlendMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
    enum class LightingMode : int32_t { Unlit = 0, VertexLit = 1, Lambert = 2, BlinnPhong = 3, OrenNayar = 4 };
    enum class ColorMode : int32_t { Custom = 0, Vertex = 1, CustomAndVertex = 2 };
    enum class FogMode : int32_t { Enabled = 0, Disabled = 1 };
    enum class ReflectionSource : int32_t { Cubemap = 0, Skybox = 1 };
    /// Bits of "_FeatureMask".
    enum class FeatureFlags : int32_t { None = 0, Color = 1, MainTexture = 2, NormalMap = 4, CubeReflection = 8 };
    enum class FeatureName : int32_t {
        None = 0,
        LightingUnlit = 1,
        LightingVertexLit = 2,
        LightingLambert = 3,
        LightingBlinnPhong = 4,
        LightingOrenNayar = 5,
        Color = 6,
        VertexColor = 7,
        ColorAndVertexColor = 8,
        MainTexture = 9,
        NormalMap = 10,
        CubemapReflection = 11,
        SkyboxReflection = 12,
        Fog = 13,
    };

    /// One feature: its keyword, its cost and what dropping it loses.
    struct ShaderFeature {
        int lodImpact = 0;      ///< Cost.
        int qualityImpact = 0;  ///< Loss when dropped; negative: never dropped.
        FeatureName fallbackFeature = FeatureName::None;
        std::string shaderKeyword;
        bool isEnabled = false;  ///< The material asks for it.
        bool isUsed = false;     ///< It stays after the cost cut.
    };

    /// Reads a material's features and cuts them to its cost limit.
    class ShaderFeatureManager {
    public:
        std::map<FeatureName, ShaderFeature> shaderFeatures;
        FeatureFlags featureFlags = FeatureFlags::None;
        BlendMode blendMode = BlendMode::Opaque;
        Engine::Ref<Engine::Material> currentMaterial;  ///< The material last given.

        ShaderFeatureManager();

        /// Reads and cuts to "_LodLimit"; the material itself is left as it is.
        void UpdateMaterialInstance(Engine::Material* material);
        void ReadFeatures(Engine::Material* material = nullptr);
        void OptimizeToLod(int maximumLod);
        void SetAllKeywords(Engine::Material* material = nullptr);
        void SetupMaterialWithBlendMode(Engine::Material* material, BlendMode newBlendMode);
        void SetKeyword(Engine::Material* material, FeatureName feature);
        void SetFeatureEnabled(FeatureName feature, bool enabled);
        bool IsFeatureEnabled(FeatureName feature) const;
        bool IsFeatureUsed(FeatureName feature) const;
        int GetFeatureLodImpact(FeatureName feature) const;
        int GetFeatureQualityImpact(FeatureName feature) const;
        int GetFeatureQualitySortingValue(FeatureName feature) const;
        int GetFallbackLodDifference(FeatureName feature) const;
        /// The summed cost of the enabled features.
        int MaxCurrentLod() const;
        bool GetFeatureToggleValue(FeatureName feature) const;
        void SetFeatureToggleValue(FeatureName feature, bool state);

    private:
        const ShaderFeature* Find(FeatureName feature) const;
        void Enable(FeatureName feature, bool enabled);
        bool HasFlag(FeatureFlags flag) const;
    };

    static ShaderFeatureManager& FeatureManager();
    static bool IsUsingMobileUniversalShader(const Engine::Material* material);
    static bool IsFeatureEnabled(const Engine::Material* material, FeatureFlags feature);
    /// The shared materials of the loaded scenes' renderers that use the shader.
    static std::vector<Engine::Material*> FindAllValidMaterials();
    /// The flag bit of a feature; 0 for features without one.
    static FeatureFlags NameToFlag(FeatureName feature);
};
