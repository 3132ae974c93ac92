// Cross-promotion as an ad source of the running ads service: the controllers find one cross-promotion provider
// per kind, prepare it, show its ad on the desktop's own views, and hand on the result the ad's events made. A
// banner that could not show reads as failed, and a view that throws still ends the show.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "framework/ads/ad_unit_controller.hpp"
#include "framework/ads/advertisements_service.hpp"
#include "engine/document/controls.hpp"
#include "framework/crosspromo/providers/cross_promo_providers.hpp"
#include "framework/crosspromo/providers/cross_promo_tester_gui_foldout.hpp"
#include "framework/tester/element_factory.hpp"
#include "framework/tester/pages/advertisements_pages.hpp"
#include "framework/crosspromo/providers/more_games_ad_controller.hpp"
#include "framework/crosspromo/units/cross_promo_more_games_controller.hpp"
#include "framework/crosspromo/units/more_games_ad.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "standins/webview/web_view_stand_in.hpp"
#include "tests/framework/crosspromo/units/page_taps.hpp"
#include "tests/framework/crosspromo/units/units_fixture.hpp"

namespace CrossPromoTests {
namespace {

namespace Ads = Vantorel::Advertisements;
using Ads::AdState;
using Ads::CrossPromoProvider::CrossPromoBannerProvider;
using Ads::CrossPromoProvider::CrossPromoInterstitialProvider;
using Ads::CrossPromoProvider::CrossPromoMoreGamesProvider;
using Ads::CrossPromoProvider::CrossPromoRewardedProvider;
using Vantorel::CrossPromo::AdvertisementsProvider::IMoreGamesAdResult;
using StandIns::WebViewKind;
using StandIns::WebViewStandIn;

/// Every kind asks the cross-promotion provider first and prepares only when asked.
std::string AdsSection() {
    // The entries collect here as one JSON list body: the string is empty only before the first
    // entry, so Banner gets no comma and Interstitial, Rewarded and CrossPromoMoreGames each get
    // one in front.
    std::string units;
    for (const auto& [name, kind] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Banner", "IBannerAdResult"},
             {"Interstitial", "IInterstitialAdResult"},
             {"Rewarded", "IRewardedAdResult"},
             {"CrossPromoMoreGames", "IMoreGamesAdResult"}}) {
        // With prepareOnStart false a provider stays idle until a test calls Prepare or Show, so
        // the state lists checked below hold only what the test itself set off.
        units += std::string(units.empty() ? "" : ",") + R"({"adUnitName":")" + name + R"(","adUnitResultType":")" +
                 kind +
                 R"(","prepareOnStart":false,"selectorType":"Vantorel.Advertisements.CrossPromoFirstSelector`1"})";
    }
    // The text opens with a comma because it continues a JSON object that already has a member; it
    // is not a document by itself.
    return R"(,"AdvertisementsConfigNode":{"adUnitConfigs":[)" + units + "]}";
}

// Fixture for the ads service over cross-promotion, with pages drawn by the desktop's web views.
// Tests reach a typed controller through Controller and the cross-promotion provider inside it
// through Provider, then drive either one and advance frames by hand.
class ProvidersTest : public UnitsTest {
protected:
    // Both fields belong to the base fixture and are set in the constructor because gtest runs it
    // before SetUp, so UnitsTest::SetUp already finds them in place.
    ProvidersTest() {
        recordViews = false;
        extraConfig = AdsSection();
    }

    void SetUp() override {
        UnitsTest::SetUp();
        // The creative is one link with the id "play", which is the name TapBox looks for. It is a
        // block 400px high, so its centre is an easy target for the hit test.
        std::ofstream(root / "creatives/page.html")
            << "<html><body style='margin:0'><a id='play' href='https://games.example/play' "
               "style='display:block;height:400px;background:#3a7'>Play</a></body></html>";
        // The service is looked up only after the base SetUp has run. A fatal failure here makes
        // gtest skip the test body, so tests use the pointer without checking it again.
        ads = Core::GetService<Ads::AdvertisementsService>();
        ASSERT_NE(ads, nullptr);
    }

    // The service hands out a controller under a general type; the cast gets back the one typed by
    // its result, which has the Providers list and the Show overload with a result callback.
    template <class T>
    Ads::AdUnitController<T>& Controller() {
        auto* controller = dynamic_cast<Ads::AdUnitController<T>*>(ads->GetAdUnitController<T>());
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    /// The controller's cross-promotion provider, of class P.
    template <class T, class P>
    P* Provider() {
        // The first provider whose dynamic type is P, or derives from it, wins. The returned
        // pointer is borrowed from the controller's list and is good only as long as the provider
        // lives there; nullptr means the list holds no such provider, which the tests assert on
        // first.
        for (const auto& provider : Controller<T>().Providers()) {
            if (auto* found = dynamic_cast<P*>(provider.get())) {
                return found;
            }
        }
        return nullptr;
    }
    /// Records the states of a provider by name.
    void WatchStates(Ads::IAdState& provider) {
        // Names are appended in the order the provider raises them, and nothing is dropped until a
        // test clears the list. A test can therefore compare the whole sequence and notice a state
        // that is extra or out of order.
        provider.StateChanged().Add([this](AdState state) { states.push_back(Ads::ToString(state)); });
    }

    // Borrowed from Core in SetUp, not owned by the fixture.
    Ads::AdvertisementsService* ads = nullptr;
    // Filled by WatchStates; cleared by a test when it starts a new stretch.
    std::vector<std::string> states;
};

TEST_F(ProvidersTest, EachKindFindsItsCrossPromotionProvider) {
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_NE((Provider<Ads::IBannerAdResult, CrossPromoBannerProvider>()), nullptr);
    EXPECT_NE((Provider<Ads::IInterstitialAdResult, CrossPromoInterstitialProvider>()), nullptr);
    EXPECT_NE((Provider<Ads::IRewardedAdResult, CrossPromoRewardedProvider>()), nullptr);
    EXPECT_NE((Provider<IMoreGamesAdResult, CrossPromoMoreGamesProvider>()), nullptr);
    EXPECT_EQ(Controller<IMoreGamesAdResult>().Type().ShortName(), "MoreGamesController");
    // Both sides are cast to the same base so that the pointers can be compared: the shortcut has
    // to return the very controller the ads service holds, not a second one of the same type.
    EXPECT_EQ(static_cast<Ads::IAdUnitControllerBase*>(Vantorel::Tavisk::MoreGamesController()),
              static_cast<Ads::IAdUnitControllerBase*>(&Controller<IMoreGamesAdResult>()));

    // The mediation selector sees the cross-promotion provider beside the mediation one.
    std::vector<std::string> warnings;
    // Lines of every log type are collected, not only warnings. The listener writes to a local
    // vector, so it has to be removed before the test returns.
    const auto id = Engine::Console::MessageLogged().Add(
        [&](const std::string& text, const std::string&, Engine::LogType) { warnings.push_back(text); });
    auto selector = Ads::SelectorRegistry::Create<Ads::IInterstitialAdResult>(
        Vantorel::Advertisements::Configuration::WithoutArity(
            Ads::Configuration::AdvertisementsConfigNode::OverrideSelectorName));
    ASSERT_NE(selector, nullptr);
    // The evidence is in the log: the selector must not report that the list lacks a
    // cross-promotion provider.
    auto chosen = selector->SelectProvider(Controller<Ads::IInterstitialAdResult>().Providers(), "default", true, {});
    // One more second with the listener still attached catches a line that is logged late.
    RunSeconds(1);
    Engine::Console::MessageLogged().Remove(id);
    for (const auto& line : warnings) {
        EXPECT_EQ(line.find("No cross promo provider found"), std::string::npos) << line;
    }
}

TEST_F(ProvidersTest, PrepareIsReadyAtOnceOrWaitsForTheFirstAd) {
    auto* provider = Provider<Ads::IInterstitialAdResult, CrossPromoInterstitialProvider>();
    ASSERT_NE(provider, nullptr);
    WatchStates(*provider);

    // Nothing has been fed yet, so the provider can only start waiting: Preparing is raised and
    // Ready has to stay away.
    provider->Prepare("default");
    RunFrames(2);
    EXPECT_EQ(states, (std::vector<std::string>{"Preparing"}));
    provider->Prepare("default");  // A second prepare joins the running wait.
    EXPECT_TRUE(provider->IsWaiting());

    Feed(AdUnit::Interstitial, {Entry("amberlo"), Entry("bralvin")});
    // Nobody calls Prepare again after the feed; the running wait has to find the new ad by
    // itself, and 0.6 seconds leaves it time for its next look at the queue.
    RunSeconds(0.6);
    // Two calls to Prepare left a single Preparing, which shows that the second one did not start
    // a wait of its own.
    EXPECT_EQ(states, (std::vector<std::string>{"Preparing", "Ready"}));
    EXPECT_FALSE(provider->IsWaiting());
    EXPECT_NE(provider->CurrentAd(), nullptr);

    states.clear();
    // Kept for the comparison below: a repeated Prepare has to replace the current ad even though
    // that ad was never shown.
    const auto first = provider->CurrentAd();
    provider->Prepare("level_end");  // An ad is there: straight to Ready, with a new ad.
    EXPECT_EQ(states, (std::vector<std::string>{"Ready"}));
    EXPECT_NE(provider->CurrentAd(), first);
    EXPECT_EQ(provider->CurrentPlacement(), "level_end");
}

/// The framework stops while the providers wait for their first ad, the more-games one among them: the stop
/// finishes, nothing it leaves behind (the waits' timers, their cancellation) runs into a provider that is gone,
/// and a wait that does end says it was cancelled.
TEST_F(ProvidersTest, StoppingTheFrameworkWhileTheProvidersWaitEndsQuietly) {
    // Both pointers are used only up to the shutdown, since the providers may be gone after it.
    auto* interstitial = Provider<Ads::IInterstitialAdResult, CrossPromoInterstitialProvider>();
    auto* moreGames = Provider<IMoreGamesAdResult, CrossPromoMoreGamesProvider>();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(moreGames, nullptr);
    // No unit has been fed, so both calls end in a wait. The asserts on IsWaiting make sure the
    // shutdown really hits running waits; without them the test could pass with nothing to cancel.
    interstitial->Prepare("default");
    moreGames->Prepare("default");
    RunFrames(2);
    ASSERT_TRUE(interstitial->IsWaiting());
    ASSERT_TRUE(moreGames->IsWaiting());

    std::vector<std::string> ended;
    const auto id = Engine::Console::MessageLogged().Add(
        [&](const std::string& text, const std::string&, Engine::LogType) {
            // Only the lines in which a wait reports its exception matter here; everything else
            // the shutdown logs is ignored.
            if (text.find("StartWaitTask] exception") != std::string::npos) {
                ended.push_back(text);
            }
        });
    bool stopped = false;
    // The end of the stop is reported through the callback, so the flag is checked only after time
    // has run on.
    Core::ShutDown(true, [&] { stopped = true; });
    RunSeconds(2);  // Past the providers' next look at their queues.
    Engine::Console::MessageLogged().Remove(id);
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(Core::IsInitialized());
    // A timer or cancellation that ran into a destroyed provider and threw would be counted here
    // even though no caller sees the exception.
    EXPECT_EQ(Engine::UncaughtCount(), 0u);
    // A wait may end without logging, so an empty list passes; but a line that was logged has to
    // name the cancellation as its reason.
    for (const auto& line : ended) {
        EXPECT_NE(line.find("canceled"), std::string::npos) << line;
    }
}

TEST_F(ProvidersTest, AnInterstitialIsShownTappedAndClosedThroughItsController) {
    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    auto& controller = Controller<Ads::IInterstitialAdResult>();
    std::shared_ptr<const Ads::IInterstitialAdResult> result;
    bool finished = false, success = false, clicked = false;
    std::string provider;
    // The callback copies the values it needs out of the result instead of keeping the reference,
    // which is only known to be good during the call.
    controller.Show(
        [&](const Ads::IInterstitialAdResult& r) {
            finished = true;
            success = r.WasSuccess();
            clicked = r.WasClicked();
            // The provider type can be null, so it is tested before its name is read.
            provider = r.ProviderType() ? std::string(r.ProviderType()->ShortName()) : "";
        },
        "default");
    // The page needs a few frames to load and come up before its view counts as shown.
    Settle(5);
    ASSERT_TRUE(WebViewStandIn::IsShown(WebViewKind::Interstitial));
    EXPECT_EQ(controller.State(), AdState::Showing);

    ASSERT_TRUE(TapBox("play", [this](int frames) { RunFrames(frames); }));
    Settle();
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"game=amberlo"}));
    EXPECT_EQ(StoreCalls().size(), 1u);
    // A tap opens the store but does not end the show; the result arrives only when the view
    // closes.
    EXPECT_FALSE(finished);

    WebViewStandIn::Close(WebViewKind::Interstitial);
    Settle(3);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(success);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(provider, "CrossPromoInterstitialProvider");
    // Checked after the close, so a second impression counted at the tap or at the hide would fail
    // too.
    EXPECT_EQ(Tracked("impression"), (std::vector<std::string>{"game=amberlo"}));
}

TEST_F(ProvidersTest, ARewardedAdPaysOnlyWhenItWasWatched) {
    Feed(AdUnit::Rewarded, {Entry("bralvin"), Entry("corvane")});
    auto& controller = Controller<Ads::IRewardedAdResult>();
    // Both rounds use the same controller, the unpaid one first, so the second also shows that an
    // early close does not spoil the next reward.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // A counter instead of a flag, so that a result handed over twice in one round is noticed.
        int finished = 0;
        bool success = false, rewarded = false;
        controller.Show(
            [&](const Ads::IRewardedAdResult& r) {
                ++finished;
                success = r.WasSuccess();
                rewarded = r.WasRewarded();
            },
            "double_coins");
        Settle(5);
        ASSERT_TRUE(WebViewStandIn::IsShown(WebViewKind::Rewarded));
        // The watched round stays half a second past the reward time; the other closes after one
        // second, before the reward is due.
        RunSeconds(watched ? WebViewStandIn::RewardSeconds + 0.5 : 1.0);
        WebViewStandIn::Close(WebViewKind::Rewarded);
        Settle(3);
        EXPECT_EQ(finished, 1);
        // Success and reward are separate: an ad closed early was still shown, so it succeeds in
        // both rounds and only WasRewarded differs.
        EXPECT_TRUE(success);
        EXPECT_EQ(rewarded, watched);
    }
}

TEST_F(ProvidersTest, ABannerThatCouldNotShowStaysAFailure) {
    // The test drives the provider directly, so the states it sees are the provider's own, with no
    // controller choosing or retrying in between.
    auto* provider = Provider<Ads::IBannerAdResult, CrossPromoBannerProvider>();
    ASSERT_NE(provider, nullptr);
    Feed(AdUnit::Banner, {Entry("dellomar", "default", "banner.png")});
    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    WatchStates(*provider);

    // A full-screen promotion is up: the banner refuses to show.
    const auto interstitial = service->GetAd(AdUnit::Interstitial);
    // This ad comes straight from the cross-promotion service, not through the ads controller;
    // what matters is only that the service counts a full-screen ad as displayed.
    ASSERT_NE(interstitial, nullptr);
    interstitial->Show();
    Settle(5);
    ASSERT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    provider->Show("default");
    Settle(3);
    // The frames before this check give a late event the chance to arrive; the list must still end
    // with ShowFailed, so the refusal is not overwritten by a hide or a success.
    EXPECT_EQ(states, (std::vector<std::string>{"WillShow", "ShowFailed"}));
    EXPECT_EQ(provider->State(), AdState::ShowFailed);

    // Closing the interstitial removes the reason for the refusal, and the same provider must then
    // be able to show its banner.
    WebViewStandIn::Close(WebViewKind::Interstitial);
    Settle(3);
    states.clear();
    provider->Show("default");
    Settle(5);
    EXPECT_TRUE(WebViewStandIn::IsShown(WebViewKind::Banner));
    EXPECT_EQ(provider->State(), AdState::Showing);
    // The result belongs to the second show; the earlier failure must not carry over into it.
    EXPECT_TRUE(provider->CurrentResult()->WasSuccess());
    provider->Hide();
    Settle(3);
    EXPECT_FALSE(WebViewStandIn::IsShown(WebViewKind::Banner));
}

TEST_F(ProvidersTest, AFailedShowNamesTheProviderAndStartsAFreshResult) {
    auto* provider = Provider<Ads::IInterstitialAdResult, CrossPromoInterstitialProvider>();
    ASSERT_NE(provider, nullptr);
    std::string description;
    // The description is read inside the handler, while the failed show's result is still current.
    // Once the failure has been raised the provider starts a fresh result, so reading it after the
    // call would miss the text.
    provider->StateChanged().Add([&](AdState state) {
        if (state == AdState::ShowFailed) {
            description = provider->CurrentResult()->ErrorDescription();
        }
    });
    provider->Show("default");  // Nothing in the queue.
    EXPECT_EQ(provider->State(), AdState::ShowFailed);
    EXPECT_EQ(description, "");

    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    provider->Show("default");
    Settle(5);
    ASSERT_NE(provider->CurrentAd(), nullptr);
    // The view reports that the page could not be shown.
    provider->CurrentAd()->ShowFailed().Raise();
    // The brackets hold the class name of the provider that failed, which tells a reader of the
    // log which source it was.
    EXPECT_EQ(description, "[CrossPromoInterstitialProvider] Failed to show Ad");
    EXPECT_EQ(provider->CurrentResult()->ErrorDescription(), "");
    // The failure was raised on the ad by the test, not by the view, so the page is closed
    // explicitly at the end.
    WebViewStandIn::Close(WebViewKind::Interstitial);
    Settle(3);
}

// The same service and providers, but view calls are recorded by FakeViews instead of drawn. The
// test reads a call's uid from the record and sends the view's events back under it, which gives
// it full control over their timing.
class ProvidersOnRecordedViewsTest : public ProvidersTest {
protected:
    // The base constructor has already set the flag to false; this body runs after it and still
    // before SetUp, so true is the value that counts.
    ProvidersOnRecordedViewsTest() { recordViews = true; }
};

TEST_F(ProvidersOnRecordedViewsTest, TheMoreGamesPageOpensAgainAfterAVideoThatCoveredIt) {
    // The cast reaches SetMoreGamesData, through which the test hands the unit its page and games
    // directly.
    auto* unit = dynamic_cast<Vantorel::CrossPromo::MoreGamesController*>(
        service->GetAdUnitController(AdUnit::MoreGames));
    ASSERT_NE(unit, nullptr);
    DisplayedAdInfo game;
    game.promotedAppId = game.bundleId = "com.velmora.ombrix";
    game.vendorBundleId = "com.android.vending";
    // The map is keyed by bundle id, the same value the entry carries.
    unit->SetMoreGamesData(server.Url("/ok/more_games.html"), {{game.bundleId, game}});
    Settle();

    auto& controller = Controller<IMoreGamesAdResult>();
    controller.Show("menu");
    Settle(3);
    auto shows = FakeViews::CallsStartingWith("ShowMoreGames");
    ASSERT_EQ(shows.size(), 1u);
    // A recorded call is the method name, the uid and the arguments, parted by spaces.
    // "ShowMoreGames " is 14 characters long, so the uid starts at 14; if the next space is at 16,
    // the length is 16 - 14 = 2.
    const std::string uid = shows[0].substr(std::string("ShowMoreGames ").size(), shows[0].find(' ', 14) - 14);
    FakeViews::Send(Engine::WebViews::kMoreGamesClass, uid, "shown", "true");
    Settle(2);
    ASSERT_EQ(controller.State(), AdState::Showing);

    // A rewarded video starts over the page and ends.
    Ads::RaiseFullscreenAdEvent(true);
    // This is the ads service's controller, a different class from the unit of the same short name
    // cast above. A reference cast throws if the type is wrong, so no null check follows.
    auto& moreGames = dynamic_cast<Vantorel::CrossPromo::AdvertisementsProvider::MoreGames::MoreGamesController&>(
        controller);
    EXPECT_TRUE(moreGames.WasShown());
    // The page's view reports hidden while the video is still up. That must not count as the
    // player closing the page, or it would not return once the video ends.
    FakeViews::Send(Engine::WebViews::kMoreGamesClass, uid, "hidden");
    Settle(3);
    Ads::RaiseFullscreenAdEvent(false);
    Settle(3);
    // The record still holds the first call, so two means exactly one reopening.
    EXPECT_EQ(FakeViews::CallsStartingWith("ShowMoreGames").size(), 2u) << "the page opens again";
}

TEST_F(ProvidersOnRecordedViewsTest, AViewThatThrowsEndsTheShow) {
    // A second ad stays available, so the show cannot be said to end merely because the queue ran
    // dry.
    Feed(AdUnit::Interstitial, {Entry("amberlo"), Entry("bralvin")});
    auto& controller = Controller<Ads::IInterstitialAdResult>();

    // The view throws at its show call.
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition(Engine::WebViews::kInterstitialClass)
            .Static("SetAdEventListener", [](std::shared_ptr<Engine::BridgeProxy>) {})
            .Static("ShowInterstitial",
                    [](std::string, std::string, std::string) { throw std::runtime_error("the view is gone"); }));
    // The starting values are the opposite of what is expected: the callback has to run exactly
    // once and has to turn success to false.
    int finished = 0;
    bool success = true;
    controller.Show(
        [&](const Ads::IInterstitialAdResult& r) {
            ++finished;
            success = r.WasSuccess();
        },
        "default");
    Settle(5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(success);
    // The full-screen mark must be cleared on this path as well; left set, it would make later
    // banners refuse to show.
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
}

TEST_F(ProvidersTest, TheAdsTesterPageHasASectionForEveryKindTheServiceServes) {
    std::vector<std::string> errors;
    // Only errors are collected, and only while the page is being built; the listener goes before
    // the click further down.
    const auto id = Engine::Console::MessageLogged().Add([&](const std::string& text, const std::string&,
                                                             Engine::LogType type) {
        if (type == Engine::LogType::Error) {
            errors.push_back(text);
        }
    });
    Ads::TesterGUI::AdvertisementsFoldout page;
    Vantorel::TesterGUI::ElementFactory factory;
    page.FillContent(factory);
    Engine::Console::MessageLogged().Remove(id);
    // The message is evaluated only when the check fails, and then the list has at least one
    // entry, so front is valid.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> sections;
    for (auto* foldout : factory.Content()->Query<Engine::Elements::Foldout>()) {
        // Finding the prefix at position 0 means the name starts with it, which leaves out
        // foldouts that are not unit sections.
        if (foldout->name.rfind("Unit_", 0) == 0) {
            sections.push_back(foldout->Title());
        }
    }
    // Sorted because the test is about which sections exist, not about their order on the page.
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{"Banner", "CrossPromoMoreGames", "Interstitial", "Rewarded"}));

    // The more-games section has its controls like the others.
    auto* moreGames = factory.Content()->Query<Engine::Elements::Foldout>("Unit_CrossPromoMoreGames").at(0);
    moreGames->Query<Engine::Elements::Button>("CrossPromoMoreGames_StatePrepare").at(0)->Click();
    // Labels are gathered after the click so that the text it produces is among them.
    std::vector<std::string> lines;
    for (auto* label : factory.Content()->Query<Engine::Elements::Label>()) {
        lines.push_back(label->Text());
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), " controller.Prepare(\"default\");"), lines.end());
}

TEST_F(ProvidersOnRecordedViewsTest, TheTesterPageShowsEachUnitAndReportsItsEvents) {
    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    Feed(AdUnit::Banner, {Entry("dellomar", "default", "banner.png")});
    Ads::CrossPromoProvider::CrossPromoTesterGUIFoldout page;
    Vantorel::TesterGUI::ElementFactory factory;
    page.FillContent(factory);
    EXPECT_EQ(page.Name(), "Cross-Promotion");

    // Captions come in the page's order, and the positions checked here are the indexes press uses
    // below: 1 shows the interstitial, 3 the hideable banner, 4 hides it, 8 and 9 ask for banner
    // and more games.
    const auto buttons = [&] {
        std::vector<std::string> labels;
        for (auto* button : factory.Content()->Query<Engine::Elements::Button>()) {
            labels.push_back(button->Text());
        }
        return labels;
    };
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Show Rewarded", "Show Interstitial", "Show Banner", "Show Banner",
                                                   "HideBanner", "Show MoreGames", "Is Available Rewarded",
                                                   "Is Available Interstitial", "Is Available Banner",
                                                   "Is Available MoreGames"}));
    // A script taps a button by its element name, else by its caption: the two "Show Banner" are told apart.
    std::vector<std::string> tapNames;
    for (auto* button : factory.Content()->Query<Engine::Elements::Button>()) {
        // "Show Interstitial" without an element name becomes Show_Interstitial. Each name is
        // counted before it is added, so a count above 0 means two buttons would answer to the
        // same tap.
        std::string name = button->name.empty() ? button->Text() : button->name;
        std::replace(name.begin(), name.end(), ' ', '_');
        EXPECT_EQ(std::count(tapNames.begin(), tapNames.end(), name), 0) << name;
        tapNames.push_back(name);
    }
    EXPECT_EQ(tapNames.at(3), "Show_Hideable_Banner");
    // The buttons are queried anew for each press, so no pointer is kept across changes to the
    // page.
    const auto press = [&](size_t index) {
        factory.Content()->Query<Engine::Elements::Button>().at(index)->Click();
        Settle(2);
    };
    const auto labels = [&] {
        std::vector<std::string> texts;
        for (auto* label : factory.Content()->Query<Engine::Elements::Label>()) {
            // Only the labels the page writes as reports start with its tag; captions and other
            // text are left out.
            if (label->Text().rfind(Ads::CrossPromoProvider::CrossPromoTesterGUIFoldout::tag, 0) == 0) {
                texts.push_back(label->Text());
            }
        }
        return texts;
    };
    std::vector<std::string> log;
    const auto id = Engine::Console::MessageLogged().Add(
        [&](const std::string& text, const std::string&, Engine::LogType) { log.push_back(text); });

    press(0);  // Nothing fed for the rewarded unit.
    EXPECT_NE(std::find(log.begin(), log.end(), "no ad"), log.end());
    press(4);  // No banner shown through the page yet.
    EXPECT_NE(std::find(log.begin(), log.end(), "No Banner"), log.end());
    // The banner unit was fed at the start and the more-games unit was not, so the two answers
    // have to differ.
    press(8);
    press(9);
    EXPECT_NE(std::find(log.begin(), log.end(), "[CrossPromo] Banner available? True"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "[CrossPromo] MoreGames available? False"), log.end());

    press(1);
    const auto shows = FakeViews::CallsStartingWith("ShowInterstitial");
    ASSERT_EQ(shows.size(), 1u);
    // "ShowInterstitial " is 17 characters long, so the uid runs from 17 up to the next space.
    const std::string uid = shows[0].substr(17, shows[0].find(' ', 17) - 17);
    FakeViews::Send(Engine::WebViews::kInterstitialClass, uid, "shown", "true");
    Settle(2);
    FakeViews::Send(Engine::WebViews::kInterstitialClass, uid, "hidden");
    Settle(4);

    // This banner is the one the page keeps, which is why the following press of HideBanner finds
    // something to hide, unlike the earlier press.
    press(3);
    EXPECT_NE(page.CurrentBanner(), nullptr);
    press(4);
    Engine::Console::MessageLogged().Remove(id);
    // No shown event was sent for the banner, so its only report is the hide; the interstitial has
    // both because both events were sent.
    EXPECT_EQ(labels(), (std::vector<std::string>{"[CrossPromoTesterGUI] Interstitial Shown",
                                                  "[CrossPromoTesterGUI] Interstitial Hidden",
                                                  "[CrossPromoTesterGUI] Banner Hidden"}));
}

TEST_F(ProvidersOnRecordedViewsTest, TheTesterPageReportsAnAdThatEndsAfterTheOverlayClosed) {
    // The overlay drops a page's factory and section when it hides; an ad shown from the page may end later.
    Feed(AdUnit::Interstitial, {Entry("amberlo")});
    Ads::CrossPromoProvider::CrossPromoTesterGUIFoldout page;
    // Held by a pointer so that it can be destroyed in the middle of the test while the page
    // object lives on.
    auto factory = std::make_unique<Vantorel::TesterGUI::ElementFactory>();
    page.FillContent(*factory);
    factory->Content()->Query<Engine::Elements::Button>().at(1)->Click();  // "Show Interstitial".
    Settle(2);
    const auto shows = FakeViews::CallsStartingWith("ShowInterstitial");
    ASSERT_EQ(shows.size(), 1u);
    const std::string uid = shows[0].substr(17, shows[0].find(' ', 17) - 17);
    FakeViews::Send(Engine::WebViews::kInterstitialClass, uid, "shown", "true");
    Settle(2);
    // This destroys the elements, and with them the place where the page puts its report labels,
    // while the ad is still up.
    factory.reset();

    std::vector<std::string> log;
    const auto id = Engine::Console::MessageLogged().Add(
        [&](const std::string& text, const std::string&, Engine::LogType) { log.push_back(text); });
    // The ad's hidden event now reaches a page without a section: its handler must not touch the
    // destroyed elements and has to report through the log alone.
    FakeViews::Send(Engine::WebViews::kInterstitialClass, uid, "hidden");
    Settle(4);
    Engine::Console::MessageLogged().Remove(id);
    EXPECT_NE(std::find(log.begin(), log.end(), "[CrossPromoTesterGUI] Interstitial Hidden"), log.end());
}

}  // namespace
}  // namespace CrossPromoTests
