// The full-screen units on the desktop's own web views: the page drawn over the game, a tap on its link as the
// unit's click, the close button as its hide, and the rewarded page's reward once it has stayed up long enough.

#include <gtest/gtest.h>

#include <fstream>

#include "framework/crosspromo/units/fullscreen_ads.hpp"
#include "standins/webview/web_view_stand_in.hpp"
#include "tests/framework/crosspromo/units/page_taps.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using StandIns::WebViewKind;
using StandIns::WebViewStandIn;

// Fixture for the units without the ads service in between: tests take ads from the
// cross-promotion service and act on the drawn page.
class StandInViewsTest : public UnitsTest {
protected:
    // Set before SetUp runs, so the drawn views are in use from the start.
    StandInViewsTest() { recordViews = false; }

    void SetUp() override {
        UnitsTest::SetUp();
        std::ofstream(root / "creatives/page.html")
            << "<html><body style='margin:0'><a id='play' href='https://games.example/play' "
               "style='display:block;height:400px;background:#3a7'>Play</a></body></html>";
    }
};

TEST_F(StandInViewsTest, AnInterstitialIsDrawnTappedAndClosed) {
    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    const auto ad = service->GetAd(AdUnit::Interstitial, "default");
    ASSERT_NE(ad, nullptr);
    // From here the ad's events are appended to seen, so it has to come before Show or the first
    // event could be missed.
    Watch(*ad);
    ad->Show();
    Settle(5);
    ASSERT_TRUE(WebViewStandIn::IsShown(WebViewKind::Interstitial));
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown"}));
    EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());

    ASSERT_TRUE(TapBox("play", [this](int frames) { RunFrames(frames); }));
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=amberlo"}));
    EXPECT_EQ(StoreCalls().size(), 1u);

    WebViewStandIn::Close(WebViewKind::Interstitial);
    Settle(3);
    // The whole sequence is compared: one tap gives one Clicked, and Hidden comes last.
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked", "Hidden"}));
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=amberlo"}));
}

TEST_F(StandInViewsTest, ARewardedPageEarnsItsRewardOnlyWhenItStaysUp) {
    Feed(AdUnit::Rewarded, {Entry("bralvin")});
    // One fed entry serves both rounds; each asks the service for an ad again.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // GrantReward belongs to the rewarded class, hence the cast.
        const auto ad = std::dynamic_pointer_cast<Rewarded>(service->GetAd(AdUnit::Rewarded, "default"));
        ASSERT_NE(ad, nullptr);
        ad->Show();
        Settle(5);
        ASSERT_TRUE(WebViewStandIn::IsShown(WebViewKind::Rewarded));
        // Either half a second past the reward time or one second, which is too short.
        RunSeconds(watched ? WebViewStandIn::RewardSeconds + 0.5 : 1.0);
        WebViewStandIn::Close(WebViewKind::Rewarded);
        Settle(3);
        // The shared pointer keeps the object alive after the unit has destroyed the ad, so the
        // reward can still be asked for once the page is gone.
        EXPECT_TRUE(ad->IsDestroyed());
        EXPECT_EQ(ad->GrantReward(), watched);
    }
}

}  // namespace
}  // namespace CrossPromoTests
