// The interstitial and the rewarded unit against recorded views: the show call with its listener and contents,
// the view's events handled on the main thread, the impression and the clicks on the tracking server, the
// full-screen flag, the hide a frame after the view closed, and the rewarded unit's reward decision.

#include <gtest/gtest.h>

#include <thread>

#include "engine/device/device.hpp"
#include "framework/crosspromo/units/fullscreen_ads.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Engine::WebViews::kInterstitialClass;
using Engine::WebViews::kRewardedClass;

class FullscreenUnitsTest : public UnitsTest {
protected:
    std::shared_ptr<IAd> Take(AdUnit unit, const std::string& placement) {
        auto ad = service->GetAd(unit, placement);
        EXPECT_NE(ad, nullptr);
        if (ad) {
            Watch(*ad);
        }
        return ad;
    }
};

TEST_F(FullscreenUnitsTest, AnInterstitialShowsIsCountedClickedAndHiddenAFrameAfterTheViewCloses) {
    Feed(AdUnit::Interstitial, {Entry("corvanth")});
    const auto ad = Take(AdUnit::Interstitial, "level_end");
    auto& interstitial = dynamic_cast<Interstitial&>(*ad);
    // The placement had no queue of its own: the default queue served it, and the record keeps the placement asked.
    EXPECT_EQ(interstitial.CurrentlyDisplayedAdInfo().placementIdentifier, "level_end");

    ad->Show();
    const std::string id = interstitial.Identifier();
    ASSERT_EQ(FakeViews::Calls().size(), 2u);
    EXPECT_EQ(FakeViews::Calls()[0], "SetAdEventListener");  // Before the show, so that an early "shown" is heard.
    EXPECT_EQ(FakeViews::Calls()[1], "ShowInterstitial " + id + " " + (root / "creatives/page.html").string() +
                                         " {\"$asset_path_0$\":\"file://" + (root / "creatives/video.mp4").string() +
                                         "\",\"document.getElementById('main_video').pause();\":\"\\n\"}");

    std::thread::id shownOn;
    ad->Shown().Add([&] { shownOn = std::this_thread::get_id(); });
    FakeViews::Send(kInterstitialClass, id, "shown", "true");
    Settle();
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=corvanth"}));

    FakeViews::Send(kInterstitialClass, id, "click");
    Settle();
    FakeViews::Send(kInterstitialClass, id, "click");
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=corvanth"}));  // The second tap is not counted again.
    EXPECT_EQ(StoreCalls().size(), 2u);
    EXPECT_TRUE(interstitial.CurrentlyDisplayedAdInfo().alreadyClicked);

    FakeViews::Send(kInterstitialClass, id, "hidden");
    RunFrames(1);  // The event itself arrives with this frame.
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked", "Clicked"}));
    RunFrames(1);
    EXPECT_EQ(seen.back(), "Hidden");
    EXPECT_TRUE(interstitial.IsDestroyed());

    // A used-up ad refuses to show, and asks nothing of the view.
    const size_t calls = FakeViews::Calls().size();
    ad->Show();
    EXPECT_EQ(FakeViews::Calls().size(), calls);
}

// How the view's "shown" data reads: only a clear "true" is a show, and a failed show puts nothing on screen.
TEST_F(FullscreenUnitsTest, ShownData) {
    Feed(AdUnit::Interstitial, {Entry("brennick")});
    const std::pair<const char*, bool> cases[] = {{"True", true}, {" false ", false}, {"1", false}, {"", false}};
    for (const auto& [data, shown] : cases) {
        SCOPED_TRACE(data);
        seen.clear();
        const auto ad = Take(AdUnit::Interstitial, "default");
        ad->Show();
        FakeViews::Send(kInterstitialClass, dynamic_cast<Interstitial&>(*ad).Identifier(), "shown", data);
        Settle(2);
        EXPECT_EQ(seen, (std::vector<std::string>{shown ? "Shown" : "ShowFailed"}));
        EXPECT_EQ(service->IsFullscreenAdCurrentlyDisplayed(), shown);
        FakeViews::Send(kInterstitialClass, dynamic_cast<Interstitial&>(*ad).Identifier(), "hidden");
        Settle(3);
    }
    // One impression for the one show that happened.
    EXPECT_EQ(Tracked("impression").size(), 1u);
}

TEST_F(FullscreenUnitsTest, EventsForAdsThatAreGoneChangeNothing) {
    Feed(AdUnit::Interstitial, {Entry("feldrin")});
    const auto ad = Take(AdUnit::Interstitial, "default");
    ad->Show();
    const std::string id = dynamic_cast<Interstitial&>(*ad).Identifier();
    FakeViews::Send(kInterstitialClass, id, "shown", "true");
    Settle(2);
    FakeViews::Send(kInterstitialClass, "an-id-nobody-made", "hidden");
    FakeViews::Send(kInterstitialClass, "an-id-nobody-made", "click");
    FakeViews::Send(kInterstitialClass, id, "OnAdHidden");  // A rewarded view's name, unknown to the interstitial.
    Settle(3);
    EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown"}));

    // A controller that was let go hears nothing more.
    service->GetAdUnitController(AdUnit::Interstitial)->Deinitialize();
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    FakeViews::Send(kInterstitialClass, id, "hidden");
    Settle(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown"}));
}

// The rewarded view's close carries the reward decision: it is set before the hide events, a frame after the close.
TEST_F(FullscreenUnitsTest, RewardDecisions) {
    Feed(AdUnit::Rewarded, {Entry("cadriel")});
    struct Case {
        const char* eventId;
        const char* data;
        bool reward;
    };
    const Case cases[] = {{"hidden", "true", true},     {"OnAdHidden", " TRUE", true}, {"hidden", "", false},
                          {"hidden", "false", false},   {"hidden", "yes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventId) + " " + c.data);
        const auto ad = service->GetAd(AdUnit::Rewarded, "double_coins");
        ASSERT_NE(ad, nullptr);
        auto& rewarded = dynamic_cast<Rewarded&>(*ad);
        std::vector<std::string> order;
        rewarded.HiddenWithResult().Add([&](bool reward) { order.push_back(reward ? "reward" : "no reward"); });
        ad->Hidden().Add([&] { order.push_back(rewarded.GrantReward() ? "hidden, granted" : "hidden"); });
        ad->Show();
        FakeViews::Send(kRewardedClass, rewarded.Identifier(), "shown", "true");
        Settle(2);
        FakeViews::Send(kRewardedClass, rewarded.Identifier(), c.eventId, c.data);
        RunFrames(1);
        EXPECT_TRUE(order.empty());
        RunFrames(1);
        EXPECT_EQ(order, (std::vector<std::string>{c.reward ? "reward" : "no reward",
                                                   c.reward ? "hidden, granted" : "hidden"}));
        EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    }
}

TEST_F(FullscreenUnitsTest, AnAdWithoutItsFilesOnTheDeviceIsNotHandedOut) {
    auto entry = Entry("durnalt");
    entry.contents.front()->VideoAsset()->SetLocalUri("");
    entry.contents.front()->VideoAsset()->RemoteUri = server.Url("/gone/video.mp4");
    Feed(AdUnit::Rewarded, {entry});
    EXPECT_EQ(service->GetAd(AdUnit::Rewarded, "default"), nullptr);
    EXPECT_EQ(service->GetAd(AdUnit::Interstitial, "default"), nullptr);  // No queues at all.
}

}  // namespace
}  // namespace CrossPromoTests
