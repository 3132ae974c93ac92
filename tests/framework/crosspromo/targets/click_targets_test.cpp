// The click and impression targets against a tracking server on loopback: which tracking addresses a tap calls,
// which redirect it follows into the store, what it opens at the end, and which addresses it refuses to open or
// call at all.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/device/device.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/crosspromo/targets/android_store.hpp"
#include "framework/crosspromo/targets/click_target.hpp"
#include "framework/crosspromo/targets/default_impression_target.hpp"
#include "framework/crosspromo/targets/promo_links.hpp"
#include "tests/framework/crosspromo/targets/tracking_server.hpp"
#include "tests/support/engine_test.hpp"

namespace CrossPromoTests {
namespace {

using namespace Vantorel::CrossPromo;

/// What the phone's store opener was asked, in order: "open <vendor> <link>" or "launch <bundle id>".
std::vector<std::string>& StoreCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class ClickTargetTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StoreCalls().clear();
        Engine::Bridge::Register(
            Engine::BridgeClassDefinition(Engine::WebViews::kStoreClass)
                .Static("Open", [](std::string vendor,
                                   std::string link) { StoreCalls().push_back("open " + vendor + " " + link); })
                .Static("OpenAppDirectly", [](std::string bundleId) { StoreCalls().push_back("launch " + bundleId); }));
        StartWithScene("Main");
        target.Initialize();
        linksBefore = Engine::Device::OpenedLinks().size();
    }

    /// Runs frames until the task is done; the exchanges take real time on the network workers.
    template <class T>
    T Finish(Engine::Task<T> task) {
        for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }

    /// Links opened through the phone since the test began.
    std::vector<std::string> Opened() const {
        const auto all = Engine::Device::OpenedLinks();
        return {all.begin() + static_cast<std::ptrdiff_t>(linksBefore), all.end()};
    }

    DisplayedAdInfo Ad(std::vector<std::string> clickUrls) const {
        DisplayedAdInfo info;
        info.promotedAppId = "com.velmora.marvesh";
        info.bundleId = "com.velmora.marvesh";
        info.vendorBundleId = "com.android.vending";
        info.clickTrackingUrls = std::move(clickUrls);
        return info;
    }

    TrackingServer server;
    ClickTarget target;
    size_t linksBefore = 0;
};

TEST_F(ClickTargetTest, AWebAddressIsOpenedAfterTheFirstTrackingCallOnly) {
    auto ad = Ad({server.Url("/ok/1?redirect=true"), server.Url("/ok/2")});
    ad.webUrl = "https://games.example/marvesh";
    EXPECT_TRUE(Finish(target.ExecuteClick(AdUnit::Interstitial, ad)));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/ok/1?redirect=true"}));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://games.example/marvesh"}));
    EXPECT_TRUE(StoreCalls().empty());
}

TEST_F(ClickTargetTest, AStoreRedirectOpensTheStoreAppAndTheNextTapCountsAgain) {
    const size_t play = server.AddRedirect("https://play.google.com/store/apps/details?id=com.velmora.marvesh");
    const auto ad = Ad({server.Url("/to/" + std::to_string(play) + "?redirect=true"), server.Url("/ok/count")});
    // The store opened through the redirect, so the tap did not open its destination itself.
    EXPECT_FALSE(Finish(target.ExecuteClick(AdUnit::Rewarded, ad)));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=com.velmora.marvesh"}));
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(Finish(target.ExecuteClick(AdUnit::Rewarded, ad)));
    EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(ClickTargetTest, ARepeatedTapCallsOnlyTheRedirectingAddresses) {
    auto ad = Ad({server.Url("/ok/plain"), server.Url("/ok/store?redirect=true")});
    ad.alreadyClicked = true;
    EXPECT_TRUE(Finish(target.ExecuteClick(AdUnit::Banner, ad)));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/ok/store?redirect=true"}));
    // No redirect came, so the store page opens through the store opener.
    EXPECT_EQ(StoreCalls(), (std::vector<std::string>{
                                "open com.android.vending "
                                "https://play.google.com/store/apps/details?id=com.velmora.marvesh"}));
}

TEST_F(ClickTargetTest, OnlyTheFirstOfTwoRedirectsIsOpened) {
    const size_t first = server.AddRedirect("https://play.google.com/store/apps/details?id=first");
    const size_t second = server.AddRedirect("https://play.google.com/store/apps/details?id=second");
    const auto ad = Ad({server.Url("/to/" + std::to_string(first)), server.Url("/to/" + std::to_string(second))});
    EXPECT_FALSE(Finish(target.ExecuteClick(AdUnit::Interstitial, ad)));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=first"}));
    EXPECT_EQ(server.Requests().size(), 2u);
}

// Where a redirect leads decides what opens: only the store's own host becomes the store app, a relative Location
// is resolved against the tracking address, and a redirect to anything but the web or a store is not opened, so
// the tap falls back to the game's store page.
TEST_F(ClickTargetTest, RedirectDestinations) {
    struct Case {
        std::string location;
        std::string opened;  ///< Empty: nothing opened through the phone, the store opener used instead.
    };
    const std::vector<Case> cases = {
        {"https://play.google.com/store/apps/details?id=a&utm_source=cp", "market://details?id=a&utm_source=cp"},
        {"https://PLAY.google.com/store/apps/details?id=b", "market://details?id=b"},
        {"https://play.google.com.games.example/store?id=c", "https://play.google.com.games.example/store?id=c"},
        {"https://notplay.google.com/store?id=d", "https://notplay.google.com/store?id=d"},
        {"/ok/landing", server.Url("/ok/landing")},
        {"market://details?id=e", "market://details?id=e"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"intent://scan/#Intent;scheme=zxing;end", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        StoreCalls().clear();
        linksBefore = Engine::Device::OpenedLinks().size();
        const size_t redirect = server.AddRedirect(c.location);
        const bool answer = Finish(target.ExecuteClick(AdUnit::Interstitial, Ad({server.Url("/to/" + std::to_string(redirect))})));
        if (c.opened.empty()) {
            EXPECT_TRUE(Opened().empty());
            EXPECT_EQ(StoreCalls().size(), 1u);
            EXPECT_TRUE(answer);
        } else {
            EXPECT_EQ(Opened(), (std::vector<std::string>{c.opened}));
            EXPECT_TRUE(StoreCalls().empty());
            EXPECT_FALSE(answer);
        }
    }
}

// The game's own destination: the store address, the installed game, or a store this system does not know.
TEST_F(ClickTargetTest, Destinations) {
    auto store = Ad({server.Url("/ok/1")});
    store.storeUrl = "play.google.com/store/apps/details?id=com.velmora.marvesh";
    EXPECT_TRUE(Finish(target.ExecuteClick(AdUnit::Banner, store)));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"http://play.google.com/store/apps/details?id=com.velmora.marvesh"}));

    auto installed = Ad({server.Url("/ok/2")});
    installed.isInstalled = true;
    EXPECT_TRUE(Finish(target.ExecuteClick(AdUnit::MoreGames, installed)));

    auto otherStore = Ad({});
    otherStore.vendorBundleId = "com.example.otherstore";
    EXPECT_FALSE(Finish(target.ExecuteClick(AdUnit::Banner, otherStore)));

    auto unsafe = Ad({});
    unsafe.webUrl = "javascript:alert(document.cookie)";
    EXPECT_FALSE(Finish(target.ExecuteClick(AdUnit::Banner, unsafe)));

    EXPECT_EQ(StoreCalls(), (std::vector<std::string>{"launch com.velmora.marvesh"}));
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(ClickTargetTest, StoreLinks) {
    EXPECT_EQ(AndroidStore::GetStoreLink("com.velmora.marvesh", "com.amazon.venezia", "cp"),
              "https://www.amazon.com/gp/mas/dl/android?p=com.velmora.marvesh&utm_source=cp");
    EXPECT_EQ(AndroidStore::GetStoreLink("com.velmora.marvesh", "com.android.vending", ""),
              "https://play.google.com/store/apps/details?id=com.velmora.marvesh");
    EXPECT_EQ(AndroidStore::GetStoreLink("com.velmora.marvesh", "com.sec.android.app.samsungapps", "x"),
              "samsungapps://ProductDetail/com.velmora.marvesh&utm_source=x");
    // A bundle id from the server cannot add parameters of its own to the link.
    EXPECT_EQ(AndroidStore::GetStoreLink("a&id=evil", "com.android.vending", ""),
              "https://play.google.com/store/apps/details?id=a%26id%3Devil");
    EXPECT_THROW(AndroidStore::GetStoreLink("a", "com.example.store", ""), std::invalid_argument);
}

TEST(PromoLinks, WhatMayBeOpenedAndWhatMayBeCalled) {
    struct Case {
        const char* url;
        bool openable;
        bool requestable;
    };
    const Case cases[] = {
        {"https://games.example/page", true, true},
        {"HTTP://games.example", true, true},
        {"market://details?id=com.velmora.marvesh", true, false},
        {"samsungapps://ProductDetail/com.velmora.marvesh", true, false},
        {"amzn://apps/android?p=com.velmora.marvesh", true, false},
        {"http://", false, false},
        {"https://games.example/a b", false, false},
        {"https://games.example/\x01", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"intent://scan#Intent;end", false, false},
        {"ftp://games.example/file", false, false},
        {"tel:123", false, false},
        {"games.example/page", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PromoLinks::IsOpenable(c.url), c.openable);
        EXPECT_EQ(PromoLinks::IsRequestable(c.url), c.requestable);
    }
    EXPECT_EQ(PromoLinks::HostOf("https://user@Play.Google.com:443/x"), "play.google.com");
    EXPECT_EQ(PromoLinks::Resolve("http://h:1/a/b?q", "c"), "http://h:1/a/c");
    EXPECT_EQ(PromoLinks::Resolve("https://h/a", "//other/x"), "https://other/x");
}

class ImpressionTargetTest : public ClickTargetTest {};

TEST_F(ImpressionTargetTest, EveryAddressIsAnnouncedAndOnlyWebAddressesAreCalled) {
    int announced = 0;
    const auto id = DefaultImpressionTarget::Impression.Add([&](const DisplayedAdInfo&) { ++announced; });
    DefaultImpressionTarget impressions;
    DisplayedAdInfo ad;
    ad.impressionTrackingUrls = {"", server.Url("/gone/1"), "file:///etc/passwd"};
    EXPECT_FALSE(Finish(impressions.ExecuteImpression(AdUnit::Banner, ad)));
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/gone/1"}));

    ad.impressionTrackingUrls = {server.Url("/gone/2"), server.Url("/ok/3")};
    EXPECT_TRUE(Finish(impressions.ExecuteImpression(AdUnit::Banner, ad)));
    EXPECT_EQ(server.Requests().size(), 3u);
    DefaultImpressionTarget::Impression.Remove(id);
}

}  // namespace
}  // namespace CrossPromoTests
