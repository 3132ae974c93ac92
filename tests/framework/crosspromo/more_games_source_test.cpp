// The more-games source's handling of the server's answer: one display record per game with a usable store
// target, tracking lists that are never missing, and delivery to a controller attached before or after.

#include <gtest/gtest.h>

#include "engine/device/device.hpp"
#include "framework/crosspromo/waterfall/more_games_waterfall_source.hpp"
#include "tests/framework/crosspromo/waterfall_road_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::WaterfallSource::MoreGamesWaterfallSource;

// Each game covers a case. Corvanth has a Google target alone and no analytics. Sorvane has
// targets for both stores with different bundle ids, and analytics with clicks but no impressions.
// Ombrix has only a web address, which is no store target.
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

// Runs on the plain gtest base without starting the framework: the tests pass the answer text
// straight to the source, so no request is made.
class MoreGamesSourceTest : public ::testing::Test {
protected:
    // The installer name is kept by the device and not by this fixture, so it would outlast the
    // test. Left at the Amazon name, it would change which store target the next test in the same
    // process gets for Sorvane.
    void TearDown() override { Engine::Device::SetInstallerPackageName(""); }
    MoreGamesWaterfallSource source;
    RecordingMoreGames controller;
};

// Covers the order in which the controller is attached first and the content arrives afterwards.
TEST_F(MoreGamesSourceTest, EachGameWithAStoreTargetGetsItsRecord) {
    source.AttachController(&controller);
    source.OnContentFetched(kAnswer);
    ASSERT_EQ(controller.pages, (std::vector<std::string>{"http://127.0.0.1:1/creatives/more_games.html"}));
    // Stops the test on a wrong count, before the lookups by bundle id that throw for a missing
    // key.
    ASSERT_EQ(controller.infos.size(), 2u);  // Ombrix offers no store: left out.
    const DisplayedAdInfo& corvanth = controller.infos.at("com.vantorel.Corvanth");
    EXPECT_EQ(corvanth.vendorBundleId, "com.android.vending");
    EXPECT_EQ(corvanth.storeUrl, "g-corvanth");
    EXPECT_TRUE(corvanth.useDefaultPage);
    EXPECT_EQ(corvanth.utmSource, "");  // As the server sent it: no default on this page.
    EXPECT_TRUE(corvanth.clickTrackingUrls.empty());
    EXPECT_TRUE(corvanth.impressionTrackingUrls.empty());
    const DisplayedAdInfo& sorvane = controller.infos.at("com.vantorel.Sorvane");
    EXPECT_EQ(sorvane.clickTrackingUrls, (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(sorvane.impressionTrackingUrls.empty());  // A list the server left out counts as empty.
    EXPECT_EQ(sorvane.bundleId, "com.vantorel.Sorvane");
}

// No controller is attached here: the records are built all the same and read from the source
// itself.
TEST_F(MoreGamesSourceTest, AnAmazonInstallTakesTheAmazonTargetWhereThereIsOne) {
    Engine::Device::SetInstallerPackageName("com.amazon.venezia");
    source.OnContentFetched(kAnswer);
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Sorvane").vendorBundleId, "com.amazon.venezia");
    // The bundle id comes from the chosen store target and not from the key of the game, which
    // stays com.vantorel.Sorvane.
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Sorvane").bundleId, "com.vantorel.Sorvane.kindle");
    // Corvanth offers no Amazon target, so even an Amazon install gets its Google one.
    EXPECT_EQ(source.AdInfos().at("com.vantorel.Corvanth").vendorBundleId, "com.android.vending");
}

TEST_F(MoreGamesSourceTest, AControllerAttachedLaterGetsThePageAtOnceAndNullGetsNothing) {
    source.OnContentFetched(kAnswer);
    EXPECT_TRUE(source.ContentFetched());
    // Attaching null after the content has come must neither fail nor use up the delivery: the
    // real controller attached next still gets the page, exactly once.
    source.AttachController(nullptr);
    source.AttachController(&controller);
    EXPECT_EQ(controller.pages.size(), 1u);
    EXPECT_EQ(controller.infos.size(), 2u);
}

TEST_F(MoreGamesSourceTest, AnAnswerThatDoesNotParseDeliversNothing) {
    source.AttachController(&controller);
    // An error page, an empty body and a blank one go to the same source in turn, so the checks
    // after the loop hold only if none of the three delivered a page or marked the content as
    // fetched.
    for (const char* text : {"<html><body>502 Bad Gateway</body></html>", "", "  "}) {
        source.OnContentFetched(text);
    }
    EXPECT_TRUE(controller.pages.empty());
    EXPECT_FALSE(source.ContentFetched());
}

}  // namespace
}  // namespace CrossPromoTests
