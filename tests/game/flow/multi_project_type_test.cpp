/*
 * Checks how the build learns which game it is, from the projectType in
 * MultiProjectTypeConfig.yaml. Tests write that asset, or leave it out, and read the type back
 * through the static getters; the last one goes through the shipped content instead. A config once
 * found is kept, so tests that change the asset or the variant have to forget it first.
 */
#include <gtest/gtest.h>

#include "game/flow/multi_project_type_config.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using MultiProject::MultiProjectTypeConfig;
using MultiProject::MultiProjectTypeEnum;

class MultiProjectTypeTest : public FlowTesting::FlowTest {};

// The set is a compile-time constant, so a wrong answer from Contains or size stops the build
// instead of failing a test.
constexpr MultiProject::VariantSet kRacers{MultiProjectTypeEnum::Marvesh, MultiProjectTypeEnum::Torvik};
static_assert(kRacers.Contains(MultiProjectTypeEnum::Torvik));
static_assert(!kRacers.Contains(MultiProjectTypeEnum::TorvikChinese));
static_assert(kRacers.size() == 2);

TEST_F(MultiProjectTypeTest, WithoutTheAssetTheBuildIsUnknownAndTriesAgainOnEveryRead) {
    // A missing asset gives a number, 999, that is not in kRacers, so HasCurrent is false as well.
    EXPECT_EQ(static_cast<int>(MultiProjectTypeConfig::MultiProjectType()), 999);
    EXPECT_FALSE(MultiProjectTypeConfig::ItsChineseBuild());
    EXPECT_FALSE(kRacers.HasCurrent());

    // Nothing is forgotten before the next read: a failed lookup is not kept, so the asset is
    // found as soon as it exists.
    Write("MultiProjectTypeConfig.yaml", "MultiProjectTypeConfig: {projectType: Torvik}\n");
    EXPECT_EQ(MultiProjectTypeConfig::MultiProjectType(), MultiProjectTypeEnum::Torvik);
    EXPECT_TRUE(kRacers.HasCurrent());
}

TEST_F(MultiProjectTypeTest, AnAssetNeverSetIsUnknown) {
    Write("MultiProjectTypeConfig.yaml", "MultiProjectTypeConfig: {}\n");
    EXPECT_EQ(MultiProjectTypeConfig::MultiProjectType(), MultiProjectTypeEnum::Unknown);
}

TEST_F(MultiProjectTypeTest, OnlyTheRegionFlavourIsTheChineseBuild) {
    // The type may be written as a name or as its number: "7" reads as TorvikChinese.
    const struct {
        const char* written;
        MultiProjectTypeEnum type;
        bool chinese;
    } cases[] = {
        {"Marvesh", MultiProjectTypeEnum::Marvesh, false}, {"TorvikChinese", MultiProjectTypeEnum::TorvikChinese, true},
        {"7", MultiProjectTypeEnum::TorvikChinese, true},  {"Torvik", MultiProjectTypeEnum::Torvik, false},
        {"Quarlin", MultiProjectTypeEnum::Quarlin, false},
    };
    for (const auto& c : cases) {
        // Both the cached resource and the kept instance go before the new text is written;
        // otherwise a case could still read the type of the one before.
        Engine::Resources::ClearCache();
        MultiProjectTypeConfig::ForgetInstance();
        Write("MultiProjectTypeConfig.yaml", std::string("MultiProjectTypeConfig: {projectType: ") + c.written + "}\n");
        EXPECT_EQ(MultiProjectTypeConfig::MultiProjectType(), c.type) << c.written;
        EXPECT_EQ(MultiProjectTypeConfig::ItsChineseBuild(), c.chinese) << c.written;
    }
}

TEST_F(MultiProjectTypeTest, EachShippedGameNamesItself) {
    Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
    for (const auto& name : Engine::Resources::KnownVariants()) {
        // Each variant brings its own asset, so the instance found for the previous one is dropped
        // after the switch.
        Engine::Resources::SetVariant(name);
        MultiProjectTypeConfig::ForgetInstance();
        ASSERT_NE(MultiProjectTypeConfig::Instance(), nullptr) << name;
        // Looks the value up among the enum's entries to get its name. A variant must be called
        // exactly like its enum entry, so a new game needs both under the same name.
        const auto* entry = Engine::TypeOf<MultiProjectTypeEnum>().FindEnum(
            static_cast<int64_t>(MultiProjectTypeConfig::MultiProjectType()));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->name, name);
    }
}

}  // namespace
