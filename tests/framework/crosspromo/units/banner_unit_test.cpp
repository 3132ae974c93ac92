// The banner unit against a recorded banner view: which creatives it keeps, the listener registered once, a
// banner refused over a full-screen promotion, a refresh that shows a new banner over the old one, and the
// view's events for banners that are gone.

#include <gtest/gtest.h>

#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/units/banner_ad.hpp"
#include "framework/crosspromo/units/cross_promo_banner_controller.hpp"
#include "framework/crosspromo/units/fullscreen_ads.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Engine::WebViews::kBannerClass;

// Drives one banner at a time through the service and the recorded view. Every banner comes from
// `TakeBanner`, which starts watching it before the test shows it, so that `seen` holds its events
// from the first one on.
class BannerUnitTest : public UnitsTest {
protected:
    // Each call takes the next entry of the "default" placement, so a second call in the same test
    // gives a different banner when two entries were fed. A wrong or missing ad is recorded as a
    // failure without ending the test, hence the check before the pointer is dereferenced.
    std::shared_ptr<Banner> TakeBanner() {
        auto banner = std::dynamic_pointer_cast<Banner>(service->GetAd(AdUnit::Banner, "default"));
        EXPECT_NE(banner, nullptr);
        if (banner) {
            Watch(*banner);
        }
        return banner;
    }
};

TEST(BannerCreatives, OnlyAnExactMp4ExtensionIsAVideo) {
    // The match is on the last characters and minds case: "clip.MP4", a query after the extension
    // and a trailing slash all make it no video, and "/mp4" lacks the dot.
    const std::pair<const char*, bool> cases[] = {
        {"https://cdn.example/a/clip.mp4", true},  {"https://cdn.example/a/clip.MP4", false},
        {"https://cdn.example/clip.mp4?v=2", false}, {"https://cdn.example/clip.png", false},
        {"https://cdn.example/clip.mp4/", false},  {"clip.mp4", true},
        {"https://cdn.example/mp4", false},
    };
    for (const auto& [address, video] : cases) {
        EXPECT_EQ(BannerController::IsMp4(address), video) << address;
    }
}

TEST_F(BannerUnitTest, VideosAreDroppedAndEntriesLeftWithoutCreativesGo) {
    auto mixed = Entry("gravold", "default", "banner.png");
    auto video = Entry("gravold", "default", "video.mp4");
    // One image and one video in the same entry: the entry has to survive with the image alone.
    mixed.contents.push_back(video.contents.front());
    auto onlyVideo = Entry("hestrel", "default", "video.mp4");
    auto oldStyle = Entry("istrand");
    oldStyle.contents.clear();
    // The video is given only through the address map, with `contents` empty, so this entry has to
    // go by a different route than `onlyVideo`.
    oldStyle.contentAssetsUrl = {{"video", "https://creatives.example/istrand/video.mp4"}};
    Feed(AdUnit::Banner, {mixed, onlyVideo, oldStyle});
    auto& controller = dynamic_cast<BannerController&>(*service->GetAdUnitController(AdUnit::Banner));
    const auto& queue = controller.PlacementQueues().at("default")->queue;
    // Three entries went in and one is left. The size is asserted, not just expected, because the
    // next lines index into the queue.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->internalIdentifier, "com.velmora.gravold");
    ASSERT_EQ(queue[0]->contents.size(), 1u);
    EXPECT_EQ(queue[0]->remoteContentAssetUrl(), "https://creatives.example/gravold/banner.png");
}

TEST_F(BannerUnitTest, ABannerShowsIsCountedClickedHiddenAndShownAgain) {
    Feed(AdUnit::Banner, {Entry("kaspern", "default", "banner.png")});
    const auto banner = TakeBanner();
    // Feeding and taking a banner only initialises the view; the listener waits for the first
    // show.
    EXPECT_EQ(FakeViews::Calls(), (std::vector<std::string>{"Initialize"}));
    banner->Show();
    // The fixed positions pin the order: the listener is registered before the banner is shown, so
    // no event of the view can come without a receiver.
    EXPECT_EQ(FakeViews::Calls()[1], "SetAdEventListener");
    EXPECT_EQ(FakeViews::Calls()[2], "ShowBanner " + banner->Identifier() + " " +
                                         (root / "creatives/page.html").string() + " {\"$asset_path_0$\":\"file://" +
                                         (root / "creatives/banner.png").string() + "\"}");
    // `Send` returns once the listener has been invoked on the view's thread; the effects are
    // checked only after frames have run.
    FakeViews::Send(kBannerClass, banner->Identifier(), "shown", "true");
    Settle();
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=kaspern"}));
    FakeViews::Send(kBannerClass, banner->Identifier(), "click");
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=kaspern"}));
    EXPECT_EQ(StoreCalls().size(), 1u);

    // The view's own "hidden" raises nothing; the banner's Hide raises Hidden at once, and it can show again.
    FakeViews::Send(kBannerClass, banner->Identifier(), "hidden");
    Settle(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Shown", "Clicked"}));
    banner->Hide();
    EXPECT_EQ(seen.back(), "Hidden");
    banner->Show();
    FakeViews::Send(kBannerClass, banner->Identifier(), "shown", "true");
    Settle();
    EXPECT_EQ(FakeViews::CallsStartingWith("SetAdEventListener").size(), 1u);  // Once a process.
    EXPECT_EQ(FakeViews::CallsStartingWith("ShowBanner").size(), 2u);
    EXPECT_EQ(Tracked("impression").size(), 1u);  // One impression a banner.
}

// A refresh: the next banner of the queue goes over the one on screen, which the view reports overridden.
TEST_F(BannerUnitTest, ARefreshReplacesTheBannerOnScreen) {
    Feed(AdUnit::Banner, {Entry("krosswen", "default", "banner.png"), Entry("lorquin", "default", "banner.png")});
    const auto first = TakeBanner();
    first->Show();
    FakeViews::Send(kBannerClass, first->Identifier(), "shown", "true");
    Settle();
    const auto second = TakeBanner();
    EXPECT_EQ(second->CurrentlyDisplayedAdInfo().promotedAppId, "com.velmora.lorquin");  // The queue moved on.
    second->Show();
    // The old banner is reported overridden before the new one is reported shown, and only the old
    // one may be destroyed by it.
    FakeViews::Send(kBannerClass, first->Identifier(), "override");
    FakeViews::Send(kBannerClass, second->Identifier(), "shown", "true");
    Settle();
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_TRUE(FakeViews::CallsStartingWith("UnloadBanner").empty());  // Overridden, not unloaded.
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=krosswen", "game=lorquin"}));

    auto& controller = dynamic_cast<BannerController&>(*service->GetAdUnitController(AdUnit::Banner));
    // The same event comes twice for a banner already destroyed: the repeat must do no harm, and
    // the entry of the banner on screen must stay.
    FakeViews::Send(kBannerClass, first->Identifier(), "unloaded");
    FakeViews::Send(kBannerClass, first->Identifier(), "unloaded");
    Settle(2);
    EXPECT_EQ(controller.Banners().count(first->Identifier()), 0u);
    EXPECT_EQ(controller.Banners().count(second->Identifier()), 1u);
}

TEST_F(BannerUnitTest, AFailedShowUnloadsTheBannerForGood) {
    Feed(AdUnit::Banner, {Entry("lunaveth", "default", "banner.png")});
    const auto banner = TakeBanner();
    banner->Show();
    // Data other than "true" counts as a failed show, here "maybe".
    FakeViews::Send(kBannerClass, banner->Identifier(), "shown", "maybe");
    Settle(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"ShowFailed"}));
    EXPECT_EQ(FakeViews::Calls().back(), "UnloadBanner");
    // The count is taken after the unload, so any call made by the second `Show` would raise it.
    const size_t calls = FakeViews::Calls().size();
    banner->Show();
    EXPECT_EQ(FakeViews::Calls().size(), calls);
}

TEST_F(BannerUnitTest, NoBannerGoesOverAFullscreenPromotion) {
    Feed(AdUnit::Banner, {Entry("marrowin", "default", "banner.png")});
    Feed(AdUnit::Rewarded, {Entry("marrowin")});
    // Taken straight from the service and not watched, so `seen` holds the banner's events alone.
    const auto rewarded = service->GetAd(AdUnit::Rewarded, "default");
    rewarded->Show();
    FakeViews::Send(Engine::WebViews::kRewardedClass, dynamic_cast<Rewarded&>(*rewarded).Identifier(), "shown",
                    "true");
    Settle(2);
    // Without a full-screen promotion on display the refusal below would prove nothing, so the
    // test stops here if there is none.
    ASSERT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    const auto banner = TakeBanner();
    banner->Show();
    // Checked with no frames run in between: the refusal is raised within `Show` itself, before
    // the view is asked for anything.
    EXPECT_EQ(seen, (std::vector<std::string>{"ShowFailed"}));
    EXPECT_TRUE(FakeViews::CallsStartingWith("ShowBanner").empty());
}

}  // namespace
}  // namespace CrossPromoTests
