/*
 * Checks how ShaderFeatureManager turns a material's float properties into a set of shader
 * features and trims that set to a cost limit. Make fills the shared material,
 * UpdateMaterialInstance or ReadFeatures takes it in, and the queries then answer from the
 * manager. A feature can be enabled by its mask bit and still not be used because the limit left
 * no room for it. The material's keywords follow only when SetAllKeywords is called. Blend modes
 * and the static feature query are checked apart from that path.
 */
#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "game/flow/shader/universal_shader_utility.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Utility = UniversalShaderUtility;
using Feature = Utility::FeatureName;
using Flags = Utility::FeatureFlags;

class ShaderFeaturesTest : public FlowTesting::FlowTest {
protected:
    /// A universal material: lighting mode, feature mask, cost limit, a tinted colour and a texture.
    Engine::Material& Make(int lightMode, int mask, int limit) {
        material.SetFloat("_LightMode", static_cast<float>(lightMode));
        material.SetFloat("_FeatureMask", static_cast<float>(mask));
        material.SetFloat("_LodLimit", static_cast<float>(limit));
        material.SetColor("_Color", {1, 0.5f, 0.5f, 1});
        // Both texture slots are filled for every material made here, so a feature that is off in
        // a test is off because of the mask, the light mode or the limit, not for want of a
        // texture.
        material.SetTexture("_MainTex", &texture);
        material.SetTexture("_BumpMap", &texture);
        return material;
    }

    Engine::Material material;
    Engine::Texture2D texture{2, 2};
    Utility::ShaderFeatureManager features;
};

TEST_F(ShaderFeaturesTest, AMaterialWithinItsLimitKeepsEveryFeature) {
    // Mask bit 1 is the colour and bit 2 the main texture. Lighting mode 3 costs 130, the colour
    // 10 and the texture 50, which makes 190 and stays far below the limit of 1000.
    features.UpdateMaterialInstance(&Make(3, 1 | 2, 1000));
    EXPECT_EQ(features.MaxCurrentLod(), 130 + 10 + 50);
    for (const auto feature : {Feature::LightingBlinnPhong, Feature::Color, Feature::MainTexture}) {
        EXPECT_TRUE(features.IsFeatureUsed(feature)) << static_cast<int>(feature);
    }
    EXPECT_FALSE(features.IsFeatureEnabled(Feature::NormalMap)) << "its mask bit is clear";
}

TEST_F(ShaderFeaturesTest, OverTheLimitTheLightingFallsBackWhileTextureAndColourStay) {
    // The same material costs 190 and is now 40 over its limit. The lighting is what gives way,
    // from Blinn-Phong to Lambert, while the texture and the colour are kept.
    features.UpdateMaterialInstance(&Make(3, 1 | 2, 150));
    EXPECT_FALSE(features.IsFeatureUsed(Feature::LightingBlinnPhong));
    EXPECT_TRUE(features.IsFeatureUsed(Feature::LightingLambert));
    EXPECT_TRUE(features.IsFeatureUsed(Feature::MainTexture));
    EXPECT_TRUE(features.IsFeatureUsed(Feature::Color));
    EXPECT_FALSE(material.IsKeywordEnabled("LIGHTING_LAMBERT")) << "the material itself is left alone";

    // This call carries the manager's decision over to the material: it switches on the fallback's
    // keyword and leaves the dropped lighting's keyword off.
    features.SetAllKeywords();
    EXPECT_TRUE(material.IsKeywordEnabled("LIGHTING_LAMBERT"));
    EXPECT_FALSE(material.IsKeywordEnabled("LIGHTING_BLINNPHONG"));
    EXPECT_TRUE(material.IsKeywordEnabled("USE_TEXTURE"));
}

TEST_F(ShaderFeaturesTest, ReflectionsGoFirstThenTheNormalMap) {
    // Make does not touch this property, so the reflection mode set here holds for both updates
    // below.
    material.SetFloat("_ReflMode", 1);
    // The limit of 270 has room for the lighting at 120, the texture at 50 and the normal map at
    // 100, but nothing is left for the reflection.
    features.UpdateMaterialInstance(&Make(2, 2 | 4 | 8, 120 + 50 + 100));
    EXPECT_FALSE(features.IsFeatureUsed(Feature::SkyboxReflection));
    EXPECT_TRUE(features.IsFeatureUsed(Feature::NormalMap));
    // With 100 less, only the lighting and the texture still fit, so the normal map goes as well.
    features.UpdateMaterialInstance(&Make(2, 2 | 4 | 8, 120 + 50));
    EXPECT_FALSE(features.IsFeatureUsed(Feature::NormalMap));
}

TEST_F(ShaderFeaturesTest, ANormalMapNeedsRealLighting) {
    const struct {
        int lightMode;
        bool normalMap;
    } cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
    // Mask bit 4 asks for the normal map in every row and the limit is ample, so the light mode
    // alone decides: 0 and 1 refuse it, 2 and 4 allow it.
    for (const auto& c : cases) {
        features.ReadFeatures(&Make(c.lightMode, 4, 1000));
        EXPECT_EQ(features.IsFeatureEnabled(Feature::NormalMap), c.normalMap) << c.lightMode;
    }
}

TEST_F(ShaderFeaturesTest, TogglingAFeatureWithoutAFlagBitStillWritesTheMask) {
    features.UpdateMaterialInstance(&Make(2, 2, 1000));
    // This value is written behind the manager's back. The toggle below writes the mask that the
    // manager itself holds, so the 2 it read earlier replaces the 99, and adding the normal map's
    // bit then gives 2 | 4 = 6.
    material.SetFloat("_FeatureMask", 99);
    features.SetFeatureToggleValue(Feature::LightingLambert, true);
    EXPECT_EQ(material.GetInt("_FeatureMask"), 2);
    features.SetFeatureToggleValue(Feature::NormalMap, true);
    EXPECT_EQ(material.GetInt("_FeatureMask"), 6);
    EXPECT_TRUE(features.GetFeatureToggleValue(Feature::NormalMap));
    EXPECT_FALSE(features.GetFeatureToggleValue(Feature::Fog));
}

TEST_F(ShaderFeaturesTest, EachBlendModeSetsItsBlendStateAndQueue) {
    using Mode = Utility::BlendMode;
    // A null keyword means that none of the three blend keywords may be on, and a queue of -1 is
    // what the material reports for the opaque mode.
    const struct {
        Mode mode;
        const char* renderType;
        int src, dst, zWrite;
        const char* keyword;
        int queue;
    } cases[] = {
        {Mode::Opaque, "", 1, 0, 1, nullptr, -1},
        {Mode::Cutout, "TransparentCutout", 1, 0, 1, "_ALPHATEST_ON", 2450},
        {Mode::Fade, "Transparent", 5, 10, 0, "_ALPHABLEND_ON", 3000},
        {Mode::Transparent, "Transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000},
    };
    // All rows go through one material, so each mode must also undo what the one before it set.
    // That is why all three keywords are checked every time and not just the expected one.
    for (const auto& c : cases) {
        features.SetupMaterialWithBlendMode(&material, c.mode);
        EXPECT_EQ(material.GetTag("RenderType"), c.renderType);
        EXPECT_EQ(material.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(material.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(material.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(material.RenderQueueOverride(), c.queue);
        for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) {
            // The null test has to come first, because a string_view must not be built from a null
            // pointer.
            EXPECT_EQ(material.IsKeywordEnabled(keyword), c.keyword && std::string_view(c.keyword) == keyword)
                << static_cast<int>(c.mode) << " " << keyword;
        }
    }
}

TEST_F(ShaderFeaturesTest, AnotherShadersMaterialHasNoFeatures) {
    Engine::Material particles(Engine::Shader::Find("Particles/Additive"));
    // Errors are compared with the count taken here, so the check is for exactly one new error
    // from the query.
    const int errors = Errors();
    EXPECT_FALSE(Utility::IsFeatureEnabled(&particles, Flags::Color));
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_TRUE(Utility::IsFeatureEnabled(&Make(2, 1, 100), Flags::Color));
}

}  // namespace
