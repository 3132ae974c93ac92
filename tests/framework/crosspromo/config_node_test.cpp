// The "CrossPromo" section as the game ships it and as a partial section reads: every unit keeps its settings,
// and what a section leaves out keeps its default.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/core/json.hpp"
#include "framework/crosspromo/cross_promo_config_node.hpp"

namespace CrossPromoTests {
namespace {

using namespace Vantorel::CrossPromo;

// Hands ownership over from the deserializer's pointer to one of the concrete node type. The cast
// yields null when the object is of another type, so both tests assert on the result before they
// dereference it.
std::unique_ptr<CrossPromoConfigNode> Read(const std::string& json) {
    auto object = Vantorel::Json::DeserializeFromString<CrossPromoConfigNode>(json);
    return std::unique_ptr<CrossPromoConfigNode>(dynamic_cast<CrossPromoConfigNode*>(object.release()));
}

// The section is cut out of the whole config tree and turned back into JSON text, so the shipped
// values pass through the same Read as the hand-written section in the next test.
TEST(CrossPromoConfigNode, TheShippedSectionNamesTheServerSourceAndTheUnitsSettings) {
    std::ifstream file(std::string(VANTOREL_SOURCE_DIR) + "/content/common/Core/config.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto tree = Vantorel::Json::GetPropertyTreeFromJson(text.str());
    const auto section = tree->GetPropertyTree(CrossPromoConfigNode::Key);
    // An ASSERT and not an EXPECT, because the section is dereferenced on the next line.
    ASSERT_NE(section, nullptr);
    const auto node = Read(Vantorel::Json::GetJsonFromPropertyTree(*section));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->waterfallsSource, "Vantorel.CrossPromo.WaterfallSource.CrossPromoWaterfallSource");
    EXPECT_TRUE(node->prepareQueuesOnInit);
    EXPECT_EQ(node->maximumConcurrentDownloads, 3);
    EXPECT_EQ(node->embeddedSquareConfiguration.adsDownloadedInAdvance, 2);
    EXPECT_EQ(node->embeddedSquareConfiguration.behaviourOnClick, EmbeddedSquareBehaviourOnClick::ShowNextVideo);
    // 0.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(node->embeddedSquareConfiguration.nextVideoDelay, 0.5f);
    // These five units share the same expected values and are checked through their common base.
    // The embedded square stays out of the list because it downloads 2 ads in advance, not 1. The
    // pointers refer to members of `node`, which outlives the loop.
    const std::vector<const AdUnitConfiguration*> units{&node->bannerConfiguration, &node->interstitialConfiguration,
                                                        &node->rewardedConfiguration, &node->moreGamesConfiguration,
                                                        &node->interactiveIconsConfiguration};
    for (const auto* unit : units) {
        EXPECT_EQ(unit->defaultPlacementIdentifier, "default");
        EXPECT_EQ(unit->adsDownloadedInAdvance, 1);
    }
}

TEST(CrossPromoConfigNode, WhatASectionLeavesOutKeepsItsDefault) {
    // Each nested object sets one field only, which shows that defaults survive inside a unit that
    // is partly given: rewarded changes its placement but keeps 1 ad in advance, and the square
    // changes its click behaviour but keeps 2.
    const auto node = Read(R"({"rewardedConfiguration": {"defaultPlacementIdentifier": "double_coins"},
                               "embeddedSquareConfiguration": {"behaviourOnClick": 2}})");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->waterfallsSource.empty());
    EXPECT_EQ(node->rewardedConfiguration.defaultPlacementIdentifier, "double_coins");
    EXPECT_EQ(node->rewardedConfiguration.adsDownloadedInAdvance, 1);
    // The section gives the behaviour as the number 2, which has to read as Hide.
    EXPECT_EQ(node->embeddedSquareConfiguration.behaviourOnClick, EmbeddedSquareBehaviourOnClick::Hide);
    EXPECT_EQ(node->embeddedSquareConfiguration.adsDownloadedInAdvance, 2);
    EXPECT_EQ(node->editorEventBehaviour, EditorEventBehaviour::SendSuccessEvents);
    EXPECT_EQ(std::string(CrossPromoConfigNode::VideoPauseJsCallString),
              "document.getElementById('main_video').pause();");
}

}  // namespace
}  // namespace CrossPromoTests
