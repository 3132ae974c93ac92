/*
 * Turns the numbers stored on a material into a set of shader features, trims the set to a cost
 * limit and writes the result back as keywords. UpdateMaterialInstance reads and trims;
 * SetAllKeywords writes, so it has to come afterwards. For each feature, isEnabled holds what was
 * asked for and isUsed what is left after the trim, and the keywords follow isUsed. FeatureManager
 * returns one shared manager, so its table reflects the material read last.
 */
#include "game/flow/shader/universal_shader_utility.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"

using Feature = UniversalShaderUtility::FeatureName;
using Flags = UniversalShaderUtility::FeatureFlags;
using Manager = UniversalShaderUtility::ShaderFeatureManager;

namespace {

constexpr int kAlphaTestQueue = 2450;
constexpr int kTransparentQueue = 3000;

// The cast drops the fraction, so 2.9 reads as 2.
int Truncated(const Engine::Material& material, const char* property) {
    return static_cast<int>(material.GetFloat(property));
}

// Squared distance from (1, 1, 1, 1), alpha included: white with an alpha of 0.5 gives 0.25 and
// does not pass.
bool IsOpaqueWhite(Engine::Color c) {
    const float d = (c.r - 1) * (c.r - 1) + (c.g - 1) * (c.g - 1) + (c.b - 1) * (c.b - 1) + (c.a - 1) * (c.a - 1);
    return d < 1e-10f;
}

}  // namespace

Manager::ShaderFeatureManager() {
    // Each row holds cost, loss when dropped, fallback and keyword. Only BlinnPhong and OrenNayar
    // name a fallback, so cutting them still leaves a lighting model, Lambert.
    shaderFeatures = {
        {Feature::LightingUnlit, {100, -1, Feature::None, "LIGHTING_UNLIT"}},
        {Feature::LightingVertexLit, {110, -1, Feature::None, "LIGHTING_VERTEXLIT"}},
        {Feature::LightingLambert, {120, -1, Feature::None, "LIGHTING_LAMBERT"}},
        {Feature::LightingBlinnPhong, {130, 70, Feature::LightingLambert, "LIGHTING_BLINNPHONG"}},
        {Feature::LightingOrenNayar, {140, 70, Feature::LightingLambert, "LIGHTING_ORENNAYAR"}},
        {Feature::Color, {10, -2, Feature::None, "USE_COLOR"}},
        {Feature::VertexColor, {10, -2, Feature::None, "USE_VC"}},
        {Feature::ColorAndVertexColor, {10, -2, Feature::None, "USE_COLOR_AND_VC"}},
        {Feature::MainTexture, {50, -3, Feature::None, "USE_TEXTURE"}},
        {Feature::NormalMap, {100, 50, Feature::None, "USE_BUMPMAP"}},
        {Feature::CubemapReflection, {50, 30, Feature::None, "USE_REFLECTIONS"}},
        {Feature::SkyboxReflection, {40, 30, Feature::None, "USE_SKYBOX"}},
        {Feature::Fog, {10, -1, Feature::None, "DISABLE_FOG"}},
    };
}

UniversalShaderUtility::ShaderFeatureManager& UniversalShaderUtility::FeatureManager() {
    static ShaderFeatureManager manager;
    return manager;
}

bool UniversalShaderUtility::IsUsingMobileUniversalShader(const Engine::Material* material) {
    return material && material->GetShader().Name() == ShaderName;
}

bool UniversalShaderUtility::IsFeatureEnabled(const Engine::Material* material, FeatureFlags feature) {
    if (!IsUsingMobileUniversalShader(material)) {
        Engine::Console::Error("This material doesn't use mobile universal shader!");
        return false;
    }
    // Reads the bit on the material itself, so the modes, textures and cost limit that the manager
    // weighs play no part in the answer.
    return (Truncated(*material, "_FeatureMask") & static_cast<int>(feature)) != 0;
}

std::vector<Engine::Material*> UniversalShaderUtility::FindAllValidMaterials() {
    std::vector<Engine::Material*> found;
    auto add = [&found](Engine::Material* material) {
        // Renderers can share a material, so each one is added once; a null slot fails the shader
        // test.
        if (IsUsingMobileUniversalShader(material) && std::find(found.begin(), found.end(), material) == found.end()) {
            found.push_back(material);
        }
    };
    for (auto* renderer : Engine::SceneObject::FindAll<Engine::Renderer>(true)) {
        add(renderer->SharedMaterial());
        for (const auto& slot : renderer->materials) {
            add(slot.Get());
        }
    }
    return found;
}

// Features that share a bit are told apart by "_ColorMode" or "_ReflMode". Lighting and fog have
// no bit because ReadFeatures takes them from numbers of their own.
UniversalShaderUtility::FeatureFlags UniversalShaderUtility::NameToFlag(FeatureName feature) {
    switch (feature) {
        case Feature::Color:
        case Feature::VertexColor:
        case Feature::ColorAndVertexColor:
            return Flags::Color;
        case Feature::MainTexture:
            return Flags::MainTexture;
        case Feature::NormalMap:
            return Flags::NormalMap;
        case Feature::CubemapReflection:
        case Feature::SkyboxReflection:
            return Flags::CubeReflection;
        default:
            return Flags::None;
    }
}

const UniversalShaderUtility::ShaderFeature* Manager::Find(FeatureName feature) const {
    const auto found = shaderFeatures.find(feature);
    return found == shaderFeatures.end() ? nullptr : &found->second;
}

// Sets both flags, so a feature that is switched on counts as used until OptimizeToLod drops it.
void Manager::Enable(FeatureName feature, bool enabled) {
    if (auto found = shaderFeatures.find(feature); found != shaderFeatures.end()) {
        found->second.isEnabled = enabled;
        found->second.isUsed = enabled;
    }
}

bool Manager::HasFlag(FeatureFlags flag) const {
    return (static_cast<int>(featureFlags) & static_cast<int>(flag)) != 0;
}

void Manager::UpdateMaterialInstance(Engine::Material* material) {
    currentMaterial = material;
    // Null forgets the current material but leaves the feature table as it was.
    if (!material) {
        return;
    }
    // Reading comes first, because the cut works on the isEnabled flags set here.
    ReadFeatures(material);
    OptimizeToLod(Truncated(*material, "_LodLimit"));
}

void Manager::ReadFeatures(Engine::Material* material) {
    if (!material) {
        material = currentMaterial.Get();
    }
    if (!material) {
        return;
    }
    // Must be read before the HasFlag calls below, which test this member.
    featureFlags = static_cast<FeatureFlags>(Truncated(*material, "_FeatureMask"));
    blendMode = static_cast<BlendMode>(Truncated(*material, "_BlendMode"));
    const int lightMode = Truncated(*material, "_LightMode");
    // One number is compared five times, so at most one lighting model is enabled; a value outside
    // 0 to 4 enables none.
    Enable(Feature::LightingUnlit, lightMode == 0);
    Enable(Feature::LightingVertexLit, lightMode == 1);
    Enable(Feature::LightingLambert, lightMode == 2);
    Enable(Feature::LightingBlinnPhong, lightMode == 3);
    Enable(Feature::LightingOrenNayar, lightMode == 4);
    const int colorMode = Truncated(*material, "_ColorMode");
    const bool colorBit = HasFlag(Flags::Color);
    // A custom colour of opaque white counts as off, which spares its cost of 10.
    Enable(Feature::Color, colorMode == 0 && colorBit && !IsOpaqueWhite(material->GetColor("_Color")));
    Enable(Feature::VertexColor, colorMode == 1 && colorBit);
    Enable(Feature::ColorAndVertexColor, colorMode == 2 && colorBit);
    Enable(Feature::MainTexture, material->GetTexture("_MainTex") && HasFlag(Flags::MainTexture));
    // Under Unlit and VertexLit the normal map stays off even when its texture and bit are set.
    Enable(Feature::NormalMap,
           material->GetTexture("_BumpMap") && HasFlag(Flags::NormalMap) && lightMode != 0 && lightMode != 1);
    const int reflectionMode = Truncated(*material, "_ReflMode");
    const bool reflectionBit = HasFlag(Flags::CubeReflection);
    // Only the cubemap source needs a texture on the material.
    Enable(Feature::CubemapReflection, reflectionMode == 0 && material->GetTexture("_Cube") && reflectionBit);
    Enable(Feature::SkyboxReflection, reflectionMode == 1 && reflectionBit);
    // This entry is inverted: it is enabled when fog is switched off, in line with its keyword
    // DISABLE_FOG.
    Enable(Feature::Fog, Truncated(*material, "_FogDisabled") != 0);
}

// Drops enabled features, least loss first, until the summed cost fits. With BlinnPhong 130,
// MainTexture 50, NormalMap 100 and CubemapReflection 50 the sum is 330. For a limit of 200,
// MainTexture is kept for its negative impact, the reflection goes (280), then the normal map
// (180), and BlinnPhong stays. For a limit of 170, BlinnPhong also gives way to Lambert, which
// saves the last 10.
void Manager::OptimizeToLod(int maximumLod) {
    std::vector<std::pair<FeatureName, ShaderFeature*>> enabled;
    int sum = 0;
    for (auto& [name, feature] : shaderFeatures) {
        if (feature.isEnabled) {
            enabled.emplace_back(name, &feature);
            sum += feature.lodImpact;
        }
    }
    if (sum <= maximumLod) {
        // An earlier call with a lower limit may have cleared isUsed on these features.
        for (auto& [name, feature] : enabled) {
            feature->isUsed = true;
        }
        return;
    }
    // By quality impact; features of equal impact keep their order.
    std::sort(enabled.begin(), enabled.end(), [](const auto& a, const auto& b) {
        return a.second->qualityImpact != b.second->qualityImpact ? a.second->qualityImpact < b.second->qualityImpact
                                                                  : a.first < b.first;
    });
    bool withinBudget = false;
    for (auto& [name, feature] : enabled) {
        // Negative impacts sort to the front and are kept, with their cost still in the sum. The
        // total can therefore stay above the limit: Unlit alone costs 100 even when the limit is
        // 50.
        if (withinBudget || feature->qualityImpact < 0) {
            feature->isUsed = true;
            continue;
        }
        feature->isUsed = false;
        int saving = feature->lodImpact;
        if (feature->fallbackFeature != FeatureName::None) {
            if (auto fallback = shaderFeatures.find(feature->fallbackFeature); fallback != shaderFeatures.end()) {
                // The fallback becomes used without being enabled, so IsFeatureUsed can be true
                // where IsFeatureEnabled is false.
                fallback->second.isUsed = true;
                // Only the difference is saved: OrenNayar to Lambert gives 140 - 120 = 20.
                saving -= fallback->second.lodImpact;
            }
        }
        sum -= saving;
        withinBudget = sum <= maximumLod;
    }
}

// Writes blend settings, keywords and mask to the given material, or to the current one when the
// argument is null; with neither it does nothing. Mode numbers such as "_LightMode" are not
// written.
void Manager::SetAllKeywords(Engine::Material* material) {
    if (!material) {
        material = currentMaterial.Get();
    }
    if (!material) {
        return;
    }
    SetupMaterialWithBlendMode(material, blendMode);
    // Relies on the enum running without gaps from LightingUnlit to Fog; a feature numbered after
    // Fog would need a new upper bound.
    for (int feature = static_cast<int>(Feature::LightingUnlit); feature <= static_cast<int>(Feature::Fog); ++feature) {
        SetKeyword(material, static_cast<FeatureName>(feature));
    }
    // The mask keeps what was asked for, not what the cut left, so a later read with a higher
    // limit can bring dropped features back.
    material->SetFloat("_FeatureMask", static_cast<float>(static_cast<int>(featureFlags)));
}

void Manager::SetupMaterialWithBlendMode(Engine::Material* material, BlendMode newBlendMode) {
    struct Setup {
        const char* renderType;
        int srcBlend;
        int dstBlend;
        int zWrite;
        const char* keyword;
        int queue;
    };
    Setup setup{};
    // Opaque and Cutout blend alike and differ in tag, keyword and queue. Fade and Transparent
    // share a queue and differ in source blend and keyword.
    switch (newBlendMode) {
        case BlendMode::Opaque:
            setup = {"", 1, 0, 1, nullptr, -1};
            break;
        case BlendMode::Cutout:
            setup = {"TransparentCutout", 1, 0, 1, "_ALPHATEST_ON", kAlphaTestQueue};
            break;
        case BlendMode::Fade:
            setup = {"Transparent", 5, 10, 0, "_ALPHABLEND_ON", kTransparentQueue};
            break;
        case BlendMode::Transparent:
            setup = {"Transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", kTransparentQueue};
            break;
        // An unknown mode returns before the material is touched.
        default:
            return;
    }
    if (!material) {
        return;
    }
    material->SetOverrideTag("RenderType", setup.renderType);
    material->SetInt("_SrcBlend", setup.srcBlend);
    material->SetInt("_DstBlend", setup.dstBlend);
    material->SetInt("_ZWrite", setup.zWrite);
    // All three keywords are visited so that the one from the former mode is switched off; Opaque
    // has none and disables them all.
    for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
        // The view compares text; comparing the two pointers would only compare addresses.
        const bool on = setup.keyword && std::string_view(setup.keyword) == keyword;
        on ? material->EnableKeyword(keyword) : material->DisableKeyword(keyword);
    }
    material->SetRenderQueue(setup.queue);
}

void Manager::SetKeyword(Engine::Material* material, FeatureName feature) {
    const auto* found = Find(feature);
    if (!material || !found) {
        return;
    }
    found->isUsed ? material->EnableKeyword(found->shaderKeyword) : material->DisableKeyword(found->shaderKeyword);
}

// Changes the table only: the material follows at the next SetKeyword or SetAllKeywords, and the
// next ReadFeatures overwrites the choice.
void Manager::SetFeatureEnabled(FeatureName feature, bool enabled) {
    Enable(feature, enabled);
}

bool Manager::IsFeatureEnabled(FeatureName feature) const {
    const auto* found = Find(feature);
    return found && found->isEnabled;
}

bool Manager::IsFeatureUsed(FeatureName feature) const {
    const auto* found = Find(feature);
    return found && found->isUsed;
}

int Manager::GetFeatureLodImpact(FeatureName feature) const {
    const auto* found = Find(feature);
    return found ? found->lodImpact : 0;
}

int Manager::GetFeatureQualityImpact(FeatureName feature) const {
    const auto* found = Find(feature);
    return found ? found->qualityImpact : 0;
}

int Manager::GetFeatureQualitySortingValue(FeatureName feature) const {
    const int impact = GetFeatureQualityImpact(feature);
    // Puts the features that are never dropped above the rest: -1 becomes 100 and -3 becomes 300,
    // while the highest ordinary impact is 70. An unknown feature gives 0.
    return impact > 0 ? impact : impact * -100;
}

int Manager::GetFallbackLodDifference(FeatureName feature) const {
    const auto* found = Find(feature);
    if (!found || found->fallbackFeature == FeatureName::None) {
        // 0 here means that there is no fallback; dropping such a feature saves its whole cost.
        return 0;
    }
    return found->lodImpact - GetFeatureLodImpact(found->fallbackFeature);
}

int Manager::MaxCurrentLod() const {
    int sum = 0;
    for (const auto& [name, feature] : shaderFeatures) {
        // Counts what is enabled rather than used, so the sum is the cost before the cut.
        if (feature.isEnabled) {
            sum += feature.lodImpact;
        }
    }
    return sum;
}

bool Manager::GetFeatureToggleValue(FeatureName feature) const {
    const auto flag = UniversalShaderUtility::NameToFlag(feature);
    // Features that share a bit give the same answer, and those without one read as off.
    return flag != Flags::None && HasFlag(flag);
}

void Manager::SetFeatureToggleValue(FeatureName feature, bool state) {
    const int flag = static_cast<int>(UniversalShaderUtility::NameToFlag(feature));
    const int mask = static_cast<int>(featureFlags);
    // With a mask of 3, switching MainTexture off gives 3 & ~2 = 1. Switching VertexColor off
    // clears the bit for all three colour features, and a feature without a bit changes nothing.
    featureFlags = static_cast<FeatureFlags>(state ? (mask | flag) : (mask & ~flag));
    if (auto* material = currentMaterial.Get()) {
        // Only the mask is written; isEnabled and isUsed keep their values until ReadFeatures runs
        // again.
        material->SetFloat("_FeatureMask", static_cast<float>(static_cast<int>(featureFlags)));
    }
}
