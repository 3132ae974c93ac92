// The units over the whole road: the framework from the shipped configuration, its queues and creatives from the
// cross-promotion server on loopback, the pages drawn by the desktop's own web views, a tap on them sent through
// the store opener, and the server counting the impressions and clicks with the creative's parameters.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"
#include "framework/crosspromo/units/fullscreen_ads.hpp"
#include "framework/crosspromo/units/more_games_ad.hpp"
#include "engine/render/screen.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "standins/webview/store_stand_in.hpp"
#include "standins/webview/web_view_stand_in.hpp"
#include "tests/framework/crosspromo/units/page_taps.hpp"
#include "tests/framework/crosspromo/waterfall/waterfall_road_fixture.hpp"

namespace CrossPromoTests {
namespace {

using StandIns::WebViewKind;
using StandIns::WebViewStandIn;

class UnitsRoadTest : public WaterfallRoadTest {
protected:
    void SetUp() override {
        WaterfallRoadTest::SetUp();
        Vantorel::Metadata::ApplicationMetadataService::SetApplicationIdentifier("com.vantorel.Marvesh");
        Engine::Screen::SetSize(540, 960);
        StandIns::StoreStandIn::Reset();
    }

    /// Frames until `done` holds, each with a little real time beside it: the creative downloads and the click's
    /// tracking calls take real time on their workers, which the virtual clock would otherwise outrun.
    template <class Done>
    bool Await(Done done, int frames = 600) {
        for (int frame = 0; frame < frames && !done(); ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return done();
    }
    static bool Opened(const std::string& bundleId) {
        for (const auto& link : Engine::Device::OpenedLinks()) {
            if (link.find(bundleId) != std::string::npos) {
                return true;
            }
        }
        for (const auto& request : StandIns::StoreStandIn::Requests()) {
            if (request.target.find(bundleId) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(UnitsRoadTest, AServedInterstitialIsShownCountedTappedIntoTheStoreAndClosed) {
    Start();
    ASSERT_TRUE(Await([&] { return Service().IsAdAvailable(AdUnit::Interstitial); }));
    const auto ad = std::dynamic_pointer_cast<Vantorel::CrossPromo::Interstitial>(
        Service().GetAd(AdUnit::Interstitial, "default"));
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> seen;
    ad->Shown().Add([&] { seen.push_back("Shown"); });
    ad->Clicked().Add([&] { seen.push_back("Clicked"); });
    ad->Hidden().Add([&] { seen.push_back("Hidden"); });
    ad->Show();
    ASSERT_TRUE(Await([&] { return !seen.empty(); }));
    EXPECT_TRUE(WebViewStandIn::IsShown(WebViewKind::Interstitial));
    ASSERT_TRUE(Await([&] { return server.Count(Counter::Impressions) == 1; }));
    const auto impression = server.Calls(Server::ImpressionRoute).at(0);
    EXPECT_FALSE(impression.Param("af_ad_id").empty());  // The creative's parameters ride along.

    // The game's picture, the page's first link, leads to its store page.
    ASSERT_TRUE(TapBox("PageLink1", [this](int frames) { RunFrames(frames); }));
    ASSERT_TRUE(Await([&] { return server.Count(Counter::Clicks) == 1; }));
    EXPECT_TRUE(Await([&] { return Opened(ad->CurrentlyDisplayedAdInfo().bundleId); }));

    WebViewStandIn::Close(WebViewKind::Interstitial);
    StepSeconds(0.2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked", "Hidden"}));
    EXPECT_FALSE(Service().IsFullscreenAdCurrentlyDisplayed());
}

TEST_F(UnitsRoadTest, TheMoreGamesPageListsOurGamesAndOpensTheOneTapped) {
    Start();
    auto* controller = dynamic_cast<Vantorel::CrossPromo::MoreGamesController*>(
        Service().GetAdUnitController(AdUnit::MoreGames));
    ASSERT_NE(controller, nullptr);
    // The page comes from the server on the device itself, so it is downloaded over plain http.
    ASSERT_TRUE(Await([&] { return std::filesystem::exists(controller->HostHtmlLocalPath()); }));
    const auto ad = Service().GetAd(AdUnit::MoreGames, "default");
    ASSERT_NE(ad, nullptr);
    bool shown = false;
    ad->Shown().Add([&] { shown = true; });
    ad->Show();
    ASSERT_TRUE(Await([&] { return shown; }));
    ASSERT_TRUE(Await([&] { return server.Count(Counter::Impressions) > 0; }));
    const int impressions = server.Count(Counter::Impressions);
    StepSeconds(1);
    EXPECT_EQ(server.Count(Counter::Impressions), impressions);  // Each listed game counts once.

    ASSERT_TRUE(TapBox("Game_com.vantorel.Mirobel", [this](int frames) { RunFrames(frames); }));
    ASSERT_TRUE(Await([&] { return server.Count(Counter::Clicks) == 1; }));
    EXPECT_TRUE(Await([&] { return Opened("com.vantorel.Mirobel"); }));
    WebViewStandIn::Close(WebViewKind::MoreGames);
    StepSeconds(0.2);
    EXPECT_FALSE(Service().IsFullscreenAdCurrentlyDisplayed());
}

}  // namespace
}  // namespace CrossPromoTests
