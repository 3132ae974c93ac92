// The more-games source's handling of the server's answer: one display record per game with a usable store
// target, tracking lists that are never missing, and delivery to a controller attached before or after.

#include <gtest/gtest.h>

#include "engine/device/device.hpp"
#include "framework/crosspromo/waterfall/more_games_waterfall_source.hpp"
#include "tests/framework/crosspromo/waterfall/waterfall_road_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::WaterfallSource::MoreGamesWaterfallSource;

// Three games for three cases. Corvanth has a Google Play target only and no analytics; Sorvane
// has both stores but only an onClick list; Ombrix has a web target and no store. The tests below
// count on exactly this mix: two records out of three games, and a different choice for Sorvane
// than for Corvanth on an Amazon install.
constexpr const char* kAnswer = R"({
  "htmlUrl": "http://127.0.0.1:1/creatives/more_games.html",
  "clickTargets": {
    "com.vantorel.Corvanth": {"googlePlay": {"url": "g-corvanth", "useDefaultPage": true,
                              "bundleId": "com.vantorel.Corvanth", "utmSource": ""}},
    "com.vantorel.Sorvane": {"googlePlay": {"url": "g-sorvane", "bundleId": "com.vantorel.Sorvane",
                             "utmSource": "page"},
                             "amazonStore": {"url": "a-sorvane", "bundleId": "com.vantorel.Sorvane.kindle"}},
    "com.vantorel.Ombrix": {"web": {"url": "https://vantorel.example/ombrix"}}
  },
  "analytics": {
    "com.vantorel.Sorvane": {"onClick": [{"uri": "c1", "method": "GET"}]}
  }
})";

// Each test gets a fresh source and a fresh controller that are not yet connected, since the
// moment of attaching is part of what is tested.
class MoreGamesSourceTest : public ::testing::Test {
protected:
    // The installer name is set on the device, not on the fixture, so it would outlive the test
    // that sets it and change the store targets that later tests expect.
    void TearDown() override { Engine::Device::SetInstallerPackageName(""); }
    MoreGamesWaterfallSource source;
    RecordingMoreGames controller;
};

TEST_F(MoreGamesSourceTest, EachGameWithAStoreTargetGetsItsRecord) {
    source.AttachController(&controller);
    source.OnContentFetched(kAnswer);
    ASSERT_EQ(controller.pages, (std::vector<std::string>{"http://127.0.0.1:1/creatives/more_games.html"}));
    // An assertion that stops the test, because the lookups with at() below throw for a game that
    // has no record.
    ASSERT_EQ(controller.infos.size(), 2u);  // Ombrix offers no store: left out.
    const DisplayedAdInfo& corvanth = controller.infos.at("com.vantorel.Corvanth");
    EXPECT_EQ(corvanth.vendorBundleId, "com.android.vending");
    EXPECT_EQ(corvanth.storeUrl, "g-corvanth");
    EXPECT_TRUE(corvanth.useDefaultPage);
    EXPECT_EQ(corvanth.utmSource, "");  // As the server sent it: no default on this page.
    EXPECT_TRUE(corvanth.clickTrackingUrls.empty());
    EXPECT_TRUE(corvanth.impressionTrackingUrls.empty());
    const DisplayedAdInfo& sorvane = controller.infos.at("com.vantorel.Sorvane");
    // The record keeps plain addresses: the "uri" of each analytics item, without its "method".
    EXPECT_EQ(sorvane.clickTrackingUrls, (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(sorvane.impressionTrackingUrls.empty());  // A list the server left out counts as empty.
    // Sorvane also has an Amazon target. The id without ".kindle" shows that the Google Play one
    // was taken.
    EXPECT_EQ(sorvane.bundleId, "com.vantorel.Sorvane");
}

// No controller is attached here. The records are read from the source itself, which builds them
// whether or not anybody listens.
TEST_F(MoreGamesSourceTest, AnAmazonInstallTakesTheAmazonTargetWhereThereIsOne) {
    Engine::Device::SetInstallerPackageName("com.amazon.venezia");
    source.OnContentFetched(kAnswer);
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Sorvane").vendorBundleId, "com.amazon.venezia");
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Sorvane").bundleId, "com.vantorel.Sorvane.kindle");
    // The choice is made game by game: Corvanth has no Amazon target, so it falls back to Google
    // Play while Sorvane does not.
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Corvanth").vendorBundleId, "com.android.vending");
}

TEST_F(MoreGamesSourceTest, AControllerAttachedLaterGetsThePageAtOnceAndNullGetsNothing) {
    source.OnContentFetched(kAnswer);
    EXPECT_TRUE(source.ContentFetched());
    // The null comes first on purpose: the counts below then also show that it did not use up the
    // delivery meant for the real controller.
    source.AttachController(nullptr);
    source.AttachController(&controller);
    EXPECT_EQ(controller.pages.size(), 1u);
    EXPECT_EQ(controller.infos.size(), 2u);
}

TEST_F(MoreGamesSourceTest, AnAnswerThatDoesNotParseDeliversNothing) {
    source.AttachController(&controller);
    // One source takes all three texts in turn. The controller's pages add up, so a single check
    // after the loop covers every text.
    for (const char* text : {"<html><body>502 Bad Gateway</body></html>", "", "  "}) {
        source.OnContentFetched(text);
    }
    EXPECT_TRUE(controller.pages.empty());
    EXPECT_FALSE(source.ContentFetched());
}

}  // namespace
}  // namespace CrossPromoTests

#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_config_node.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_utils.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSourceConfigNode;
using Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSourceUtils;

TEST(PlatformOfTheInstall, TheStoreThatInstalledTheGameNamesThePlatformAndItsTargets) {
    struct Case {
        const char* installer;
        const char* platform;
        std::vector<std::string> targets;
        const char* vendor;
    };
    // On an Amazon install "amazon" joins "android" instead of replacing it, and the lists are
    // compared in order. The Samsung row shows that platform and vendor are separate answers: the
    // platform stays "android" while the vendor is the installer itself.
    const Case cases[] = {
        {"", "android", {"android", "web"}, "com.android.vending"},
        {"com.android.vending", "android", {"android", "web"}, "com.android.vending"},
        {"com.amazon.venezia", "amazon", {"android", "amazon", "web"}, "com.amazon.venezia"},
        // Samsung's store is told apart only when a build emulates it.
        {"com.sec.android.app.samsungapps", "android", {"android", "web"}, "com.sec.android.app.samsungapps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installer);
        Engine::Device::SetInstallerPackageName(c.installer);
        EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetPlatformID(), c.platform);
        EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetSupportedClickTargets(), c.targets);
        EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetVendorBundleId(), c.vendor);
    }
    // A plain TEST has no TearDown, so the reset is done here. The loop uses only EXPECT, so a
    // failed case does not skip it.
    Engine::Device::SetInstallerPackageName("");
}

TEST(WaterfallSourceConfiguration, NamesTheServerAndTheUnitsAskedFor) {
    CrossPromoWaterfallSourceConfigNode node;
    EXPECT_EQ(node.ServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);
    node.useProductionServer = false;
    node.customServerUrl = "http://127.0.0.1:5000";
    EXPECT_EQ(node.ServiceUrl(), "http://127.0.0.1:5000");
    // The more-games address follows the same custom server as the queue address.
    EXPECT_EQ(node.MoreGamesServiceUrl(), "http://127.0.0.1:5000");
    node.customServerUrl.clear();  // Asked for and not given: the production server, with a warning.
    EXPECT_EQ(node.ServiceUrl(), CrossPromoWaterfallSourceConfigNode::ProductionServerUrl);

    // The names are the server's, not the flags': queryForEmbeddedSquare stands behind "embedded".
    // Switching units off below must leave the order of the others unchanged.
    EXPECT_EQ(node.GetSupportedAdUnits(),
              (std::vector<std::string>{"banner", "embedded", "rewarded", "interstitial", "interactiveIcons"}));
    node.queryForEmbeddedSquare = false;
    node.queryForRewarded = false;
    node.queryForInteractiveIcons = false;
    EXPECT_EQ(node.GetSupportedAdUnits(), (std::vector<std::string>{"banner", "interstitial"}));
}

}  // namespace
}  // namespace CrossPromoTests
