/*
 * Checks how the game settles on a region: country codes are converted, the device's region is
 * kept once known, and the system language, the region or the game language can each make the
 * region Chinese. The fixture is the shipped-framework one, and a test that needs the framework's
 * services starts it itself. The last test writes the project type to a configuration file and
 * looks at which scene objects the build switches on or off.
 */
#include <gtest/gtest.h>

#include "engine/device/device.hpp"
#include "game/flow/disable_on_chinese_build.hpp"
#include "game/flow/multi_project_service.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/region_utils.hpp"
#include "tests/game/flow/shipped_framework.hpp"

namespace {

using Engine::Device;
using Engine::SceneObject;
using Utils::RegionUtils;

using RegionTest = FlowTesting::ShippedFrameworkTest;

// Letter case doesn't matter. Whatever has no entry gives US: the empty text, XYZ, TJK and also
// DEUT, which isn't matched by its first three letters.
TEST_F(RegionTest, CountryCodes) {
    const struct {
        const char* iso3;
        const char* iso2;
    } cases[] = {
        {"deu", "DE"}, {"DEU", "DE"}, {"Deu", "DE"}, {"TJK", "US"}, {"TAJ", "TJ"}, {"SCG", "CS"},  {"", "US"},
        {"AFG", "AF"}, {"ZWE", "ZW"}, {"MAC", "MO"}, {"srb", "RS"}, {"XYZ", "US"}, {"DEUT", "US"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionUtils::ConvertISO3ToISO2(c.iso3), c.iso2) << c.iso3;
    }
}

TEST_F(RegionTest, TheRegionIsAskedUntilTheDeviceNamesOne) {
    // An empty answer isn't kept, so the next call asks the device again. The first real one is
    // put in capitals and stays, which is why CN has no effect later. Tests that set another
    // region rely on starting with none kept.
    Device::SetRegion("");
    EXPECT_EQ(RegionUtils::CurrentRegion(), "");
    Device::SetRegion("de");
    EXPECT_EQ(RegionUtils::CurrentRegion(), "DE");
    Device::SetRegion("CN");
    EXPECT_EQ(RegionUtils::CurrentRegion(), "DE") << "kept for the process once known";
}

TEST_F(RegionTest, TheSystemLanguageOrTheRegionMakesTheChineseRegion) {
    Device::SetSystemLanguage("English");
    // The region stays US throughout, so in the loop the language alone makes the difference.
    Device::SetRegion("US");
    EXPECT_FALSE(RegionUtils::IsChineseRegion()) << "without the framework there is no game language either";
    for (const char* language : {"Chinese", "ChineseSimplified", "ChineseTraditional"}) {
        Device::SetSystemLanguage(language);
        EXPECT_TRUE(RegionUtils::IsChineseRegion()) << language;
    }
}

TEST_F(RegionTest, TheGameLanguageMakesTheChineseRegion) {
    StartFramework();
    Device::SetSystemLanguage("English");
    Device::SetRegion("US");
    EXPECT_FALSE(RegionUtils::IsChineseRegion());
    // The device still says English and US; just the game's own language has changed.
    Core::Localization()->SetActiveLanguage("ChineseSimplified");
    EXPECT_TRUE(RegionUtils::IsChineseRegion());

    auto* service = Core::GetService<MultiProject::MultiProjectService>();
    // An assertion that ends the test, since the next line goes through the pointer.
    ASSERT_NE(service, nullptr) << "the game's switch starts with the framework";
    EXPECT_TRUE(service->IsInitialized());
}

TEST_F(RegionTest, ARegionCodeAloneMakesTheChineseRegion) {
    // The language is kept out of it, and the lower-case code has to count as CN.
    Device::SetSystemLanguage("English");
    Device::SetRegion("cn");
    EXPECT_TRUE(RegionUtils::IsChineseRegion());
}

TEST_F(RegionTest, FlavourObjectsSwitchBothWays) {
    for (const bool regional : {false, true}) {
        SCOPED_TRACE(regional ? "regional build" : "other build");
        // Both the resource cache and the configuration's instance outlive a pass. Unless they are
        // dropped, the second pass could still see the project type of the first instead of the
        // file written below.
        Engine::Resources::ClearCache();
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Write("MultiProjectTypeConfig.yaml", regional ? "MultiProjectTypeConfig: {projectType: TorvikChinese}\n"
                                                      : "MultiProjectTypeConfig: {projectType: Torvik}\n");
        // Filled in by the scene builder, so they can be used only once the scene has been built.
        SceneObject *banner = nullptr, *regionalShop = nullptr, *keeper = nullptr, *goer = nullptr;
        StartWithScene(regional ? "Regional" : "Other", [&] {
            banner = &SceneObject::Create("Banner button");
            regionalShop = &SceneObject::Create("Regional shop");
            // Starts inactive, so that being switched on by the regional build can be seen.
            regionalShop->SetActive(false);
            keeper = &SceneObject::Create("Keeper");
            auto& keep = keeper->AddComponent<MultiProject::DisableOnChineseBuild>();
            // By default the component switches off its own object, as `goer` shows. Here it acts
            // on its two lists alone, and `keeper` stays active in both builds.
            keep.disableThisObject = false;
            keep.disableObjects = {banner};
            keep.enableObjects = {regionalShop};
            goer = &SceneObject::Create("Goer");
            goer->AddComponent<MultiProject::DisableOnChineseBuild>();
        });
        RunFrames(1);
        EXPECT_TRUE(keeper->ActiveSelf());
        EXPECT_EQ(goer->ActiveSelf(), !regional);
        // In the other build neither list is applied: the banner stays on and the shop stays off.
        EXPECT_EQ(banner->ActiveSelf(), !regional);
        EXPECT_EQ(regionalShop->ActiveSelf(), regional);
    }
}

}  // namespace
