// The more-games page against a recorded view: the page fetched over https, one ad until the page closes, the
// listener before the show, each listed game's impression counted once, and a chosen game's tap tracked and
// opened in the store.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"
#include "framework/crosspromo/units/more_games_ad.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Engine::WebViews::kMoreGamesClass;

class MoreGamesUnitTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        controller = dynamic_cast<MoreGamesController*>(service->GetAdUnitController(AdUnit::MoreGames));
        ASSERT_NE(controller, nullptr);
    }

    DisplayedAdInfo Game(const std::string& name) const {
        DisplayedAdInfo info;
        info.promotedAppId = "com.velmora." + name;
        info.bundleId = info.promotedAppId;
        info.vendorBundleId = "com.android.vending";
        info.impressionTrackingUrls = {server.Url("/ok/impression?game=" + name)};
        info.clickTrackingUrls = {server.Url("/ok/click?game=" + name)};
        return info;
    }
    void Page() {
        const std::map<std::string, DisplayedAdInfo> games{{"com.velmora.ombrix", Game("ombrix")},
                                                           {"com.velmora.pemvaro", Game("pemvaro")},
                                                           {"com.velmora.quarlin", Game("quarlin")}};
        controller->SetMoreGamesData(server.Url("/ok/more_games.html"), games);
    }

    MoreGamesController* controller = nullptr;
};

// The page is fetched over https only, and opened from the same upgraded address when it does not download; a
// server on the device itself is asked as it is.
TEST_F(MoreGamesUnitTest, ThePageIsFetchedOverHttpsUnlessItIsOnTheDevice) {
    EXPECT_EQ(service->GetAd(AdUnit::MoreGames, "default"), nullptr);
    const std::map<std::string, DisplayedAdInfo> games{{"com.velmora.ombrix", Game("ombrix")}};
    controller->SetMoreGamesData("http://crosspromo.invalid/more_games.html", games);
    EXPECT_TRUE(controller->IsAvailable());
    EXPECT_EQ(controller->HostHtmlLocalPath(), "https://crosspromo.invalid/more_games.html");
    Settle(60);
    EXPECT_EQ(controller->HostHtmlLocalPath(), "https://crosspromo.invalid/more_games.html");

    Page();
    Settle(60);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/ok/more_games.html"}));
    EXPECT_TRUE(fs::exists(controller->HostHtmlLocalPath()));
}

TEST_F(MoreGamesUnitTest, ThePageCountsEachGameOnceAndOpensTheChosenGame) {
    Page();
    const auto ad = service->GetAd(AdUnit::MoreGames, "default");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(service->GetAd(AdUnit::MoreGames, "other"), ad);  // The same ad until the page closes.
    Watch(*ad);
    ad->Show();
    const std::string uid = dynamic_cast<MoreGames&>(*ad).Uid();
    ASSERT_EQ(FakeViews::Calls().size(), 2u);
    EXPECT_EQ(FakeViews::Calls()[0], "SetAdEventListener");
    EXPECT_EQ(FakeViews::Calls()[1],
              "ShowMoreGames " + uid + " " + controller->HostHtmlLocalPath() + " {\"$whitelist_0$\":\"\"}");
    ad->Show();  // A second show while the page is up asks nothing of the view.
    EXPECT_EQ(FakeViews::Calls().size(), 2u);

    FakeViews::Send(kMoreGamesClass, uid, "shown", "maybe");  // Unreadable: nothing happens.
    FakeViews::Send(kMoreGamesClass, uid, "shown", "true");
    Settle(2);
    EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    FakeViews::Send(kMoreGamesClass, uid, "impression",
                    R"({"type":"impression","platformIds":["com.velmora.ombrix","com.velmora.pemvaro","com.velmora.ombrix"]})");
    FakeViews::Send(kMoreGamesClass, uid, "impression",
                    R"({"type":"impression","platformIds":["com.velmora.unknown","com.velmora.quarlin","com.velmora.pemvaro"]})");
    Settle();
    auto impressions = Tracked("impression");  // Sent side by side, so they may arrive in any order.
    std::sort(impressions.begin(), impressions.end());
    EXPECT_EQ(impressions, (std::vector<std::string>{"game=ombrix", "game=pemvaro", "game=quarlin"}));

    FakeViews::Send(kMoreGamesClass, uid, "click", "not json");
    FakeViews::Send(kMoreGamesClass, uid, "click", R"({"type":"click","platformId":"com.velmora.pemvaro"})");
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=pemvaro"}));
    EXPECT_EQ(StoreCalls(), (std::vector<std::string>{
                                "open com.android.vending "
                                "https://play.google.com/store/apps/details?id=com.velmora.pemvaro"}));
    EXPECT_TRUE(controller->AdInfos().at("com.velmora.pemvaro").alreadyClicked);

    FakeViews::Send(kMoreGamesClass, uid, "hidden");
    Settle(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked", "Hidden"}));
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    const auto next = service->GetAd(AdUnit::MoreGames, "default");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dynamic_cast<MoreGames&>(*next).Uid(), uid);
    EXPECT_THROW(ad->Show(), std::logic_error);
}

TEST_F(MoreGamesUnitTest, AFailedShowLetsThePageBeShownAgain) {
    Page();
    const auto ad = service->GetAd(AdUnit::MoreGames, "default");
    Watch(*ad);
    ad->Show();
    FakeViews::Send(kMoreGamesClass, "", "shown", "false");
    Settle(2);
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_FALSE(controller->IsDisplaying());
    ad->Show();
    EXPECT_EQ(FakeViews::CallsStartingWith("ShowMoreGames").size(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"ShowFailed"}));
}

}  // namespace
}  // namespace CrossPromoTests
