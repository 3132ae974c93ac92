// The binding on a scene of its own over the real framework and the desktop stand-ins: its start-up, rewarded
// videos watched, skipped, failed and never started, tickets, and the pacing of real interstitials.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene.hpp"
#include "framework/core/core.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "tests/game/bindings/binding_road_test.hpp"

namespace {

using BindingTesting::Bonus;
using StandIns::MediationStandIn;

class AdBindingRoadTest : public BindingTesting::BindingRoadTest {};

TEST_F(AdBindingRoadTest, StartUpBringsTheFrameworkAndRemoteValuesAndDecidesTheReviewState) {
    Start();
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(QSPluginsBinding::IsInitialized);
    EXPECT_TRUE(QSPluginsBinding::IsReady);
    EXPECT_EQ(initializations, 1);
    EXPECT_EQ(Engine::Store::GetString("_GAME_VERSION_ON_STORE"), "1.0.0") << "the store version is remembered";
    EXPECT_FALSE(QSPluginsBinding::isInReview) << "the build is the store's";
    EXPECT_TRUE(QSPluginsBinding::versionWasReaded);

    // A reload of the scene hears of the remote values again, from those at hand.
    Engine::Scenes::Load("Main");
    RunFrames(3);
    EXPECT_EQ(initializations, 2);
    // The reload built the scene anew, so the pointer from before it is replaced before anything
    // is called through it.
    binding = QSPluginsBinding::Instance();
    ASSERT_NE(binding, nullptr);

    const std::string appId = Vantorel::Tavisk::GetAppId();
    // With an empty id the expected link would end in "id=" and say nothing about which page was
    // opened.
    ASSERT_FALSE(appId.empty());
    binding->DisplayAppReviewPage();
    EXPECT_EQ(Engine::Device::OpenedLinks(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + appId});
}

TEST_F(AdBindingRoadTest, BeforeTheFrameworkIsUpAVideoFailsAtOnce) {
    // The scene is started directly instead of through Start, so the binding exists while
    // IsInitialized is still false. The popup is there because the refusal is told through it.
    StartWithScene("Main", [] {
        Engine::SceneObject::Create("Binding").AddComponent<QSPluginsBinding>();
        Engine::SceneObject::Create("Popup").AddComponent<QuestionPopup>();
    });
    auto* early = QSPluginsBinding::Instance();
    ASSERT_NE(early, nullptr);
    ASSERT_FALSE(QSPluginsBinding::IsInitialized);
    early->ShowVideo(Bonus::result_page);
    // No frame runs between the request and these checks, so the refusal has to happen inside the
    // call itself.
    EXPECT_EQ(early->bonusType, Bonus::none);
    EXPECT_EQ(QuestionPopup::Instance()->message, "No video at the moment. Please try again.");
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
}

TEST_F(AdBindingRoadTest, EveryEndOfAVideoRestoresTheGameAndOnlyAWatchedOnePays) {
    using Show = StandIns::MediationBehaviour::Show;
    struct Case {
        const char* name;
        Show show;
        bool silent;  ///< The mediation never tells the facade of the show.
        // The popup text expected at the end. An empty one also marks the case as the one that
        // pays, which the loop reads as rewarded.
        const char* message;
    };
    Start();
    auto* popup = QuestionPopup::Instance();
    // Carried across the cases because the counter and the event counts are not reset between
    // them: it becomes 1 after the watched video and must stay 1 through the other three.
    int watched = 0;
    for (const Case c : {Case{"watched", Show::Complete, false, ""},
                         Case{"skipped", Show::EarlyClose, false, "You need to watch whole video"},
                         Case{"failed", Show::Fail, false, "No video at the moment. Please try again."},
                         Case{"never started", Show::Complete, true, "No video at the moment. Please try again."}}) {
        SCOPED_TRACE(c.name);
        popup->HidePopup();
        // The last two cases expect the same text, so without this the fourth could pass on what
        // the third left behind. The static flag below is cleared for the same reason.
        popup->message.clear();
        QSPluginsBinding::wasWatchedVideoOnResultPage = false;
        // The ad is readied under the same setting in each case, and the case's own ending is set
        // only once it is there.
        MediationStandIn::Behaviour().show = Show::Complete;
        ASSERT_TRUE(WaitForVideo(Bonus::result_page));
        MediationStandIn::Behaviour().show = c.show;
        if (c.silent) {
            // With no listener the end of the show is never reported, so only the binding's own
            // waiting limit can bring the game back. This case stands last, as the loop does not
            // put the listener back.
            MediationStandIn::Get().listener_ = nullptr;
        }

        binding->ShowVideo(Bonus::result_page);
        EXPECT_EQ(binding->bonusType, Bonus::result_page);
        EXPECT_EQ(Engine::Time::Scale(), 0.0f) << "the game waits for the ad";
        EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
        // Asks for a different bonus, so that a request which wrongly replaced the first would
        // show in bonusType.
        binding->ShowVideo(Bonus::upgrade_engine);
        EXPECT_EQ(binding->bonusType, Bonus::result_page) << "a second request while the first waits is ignored";

        // Long enough for a show to end and also for the binding to give up on one that never
        // started.
        RunSeconds(12);
        const bool rewarded = c.message[0] == '\0';
        watched += rewarded ? 1 : 0;
        EXPECT_EQ(binding->bonusType, Bonus::none);
        EXPECT_EQ(Engine::Time::Scale(), 1.0f);
        EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
        EXPECT_EQ(QSPluginsBinding::RewardVideoShowCounter, watched);
        EXPECT_EQ(QSPluginsBinding::wasWatchedVideoOnResultPage, rewarded);
        EXPECT_EQ(Count("VIDEO_AD_SUCCESS"), watched);
        EXPECT_EQ(popup->message, c.message);
        EXPECT_FALSE(binding->showVideoCorIsRunning);
    }
    // One skip gives one cancel, and the failed and never started cases give two failures.
    // ShowVideo was called eight times, but the four ignored requests add no click.
    EXPECT_EQ(Count("VIDEO_AD_CANCELED"), 1);
    EXPECT_EQ(Count("VIDEO_AD_FAILED"), 2);
    EXPECT_EQ(Count("VIDEO_AD_CLICKED"), 4);
}

TEST_F(AdBindingRoadTest, ATicketPaysAtOnceExceptForTheMysteryBoxWhichWantsARealVideo) {
    // Stored before Start so that the wallet finds the tickets when it comes up. One is spent on
    // the result page and the other is left, so the box below turns down a ticket that is really
    // there.
    Engine::Store::SetString(CoinsManager::TicketsStringValuePrefsName, "2");
    Start();
    auto* wallet = CoinsManager::Instance();
    ASSERT_EQ(wallet->TicketsValue(), 2u);

    // No wait for a video here: the ticket is taken whether or not an ad is ready.
    binding->ShowVideo(Bonus::result_page);
    EXPECT_EQ(wallet->TicketsValue(), 1u);
    EXPECT_EQ(binding->bonusType, Bonus::none) << "granted at once";
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(QSPluginsBinding::RewardVideoShowCounter, 0) << "tickets do not count as videos";
    EXPECT_FALSE(QSPluginsBinding::wasWatchedVideoOnResultPage);
    EXPECT_EQ(Count("VIDEO_AD_SUCCESS"), 0);

    ASSERT_TRUE(WaitForVideo(Bonus::mystery_box));
    binding->ShowVideo(Bonus::mystery_box);
    EXPECT_EQ(wallet->TicketsValue(), 1u) << "a ticket would buy nothing for the box";
    EXPECT_EQ(binding->bonusType, Bonus::mystery_box);
    RunSeconds(12);
    EXPECT_EQ(QSPluginsBinding::RewardVideoShowCounter, 1);
    EXPECT_EQ(Count("VIDEO_AD_SUCCESS"), 1);
}

TEST_F(AdBindingRoadTest, InterstitialsComeAfterTheFreeRunAtMostOnceAnIntervalAndNeverHangTheGame) {
    Start();
    // An ad is ready before the first request, so the refusals below come from the pacing rules
    // and not from a lack of ads.
    ASSERT_TRUE(WaitForInterstitial());
    EXPECT_FALSE(QSPluginsBinding::TryShowInterstitialAd(false)) << "not allowed and not forced";
    // The forbidden request must leave the counter alone, otherwise it would use up the free run.
    // The first allowed request does that and is still refused, and the second one shows.
    EXPECT_EQ(QSPluginsBinding::interstitialIntervalShowCounter, 0);
    EXPECT_FALSE(QSPluginsBinding::TryShowInterstitialAd(true)) << "the first run of the first session is free";

    EXPECT_TRUE(QSPluginsBinding::TryShowInterstitialAd(true));
    EXPECT_TRUE(MediationStandIn::Card().IsUp());
    EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
    RunSeconds(7);
    EXPECT_FALSE(binding->wasShowedInterstitial);
    EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(QSPluginsBinding::interstitialShownAtLeastOnce);
    EXPECT_EQ(Count("INT_AD_SUCCESS"), 1);

    // Ready again, so that the next refusal can only come from the interval.
    ASSERT_TRUE(WaitForInterstitial());
    EXPECT_FALSE(QSPluginsBinding::TryShowInterstitialAd(true)) << "65 s have not passed since the close";
    RunSeconds(65);
    ASSERT_TRUE(WaitForInterstitial());
    MediationStandIn::Get().listener_ = nullptr;  // This one never appears.
    EXPECT_TRUE(QSPluginsBinding::TryShowInterstitialAd(true));
    EXPECT_EQ(Engine::AudioListener::Volume(), 0.0f);
    RunSeconds(10);
    EXPECT_FALSE(binding->wasShowedInterstitial);
    EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(Count("INT_AD_FAILED"), 1);
    // Five requests were made and three refused, so only the two accepted ones count as shows, the
    // one that failed among them.
    EXPECT_EQ(Count("INT_AD_SHOW"), 2);
}

TEST_F(AdBindingRoadTest, AShowTheMediationNeverStartsDoesNotStopTheNextAdOfItsKind) {
    struct Case {
        const char* name;
        const char* watched;  ///< The analytics event of a watched ad.
        // Readiness and show are held as functions so that one loop body can put both kinds of ad
        // through the same steps.
        std::function<bool()> ready;
        std::function<void()> show;
    };
    Start();
    for (const Case& c : {Case{"rewarded", "VIDEO_AD_SUCCESS", [this] { return WaitForVideo(Bonus::result_page); },
                               [this] { binding->ShowVideo(Bonus::result_page); }},
                          Case{"interstitial", "INT_AD_SUCCESS", [this] { return WaitForInterstitial(); },
                               [this] { binding->ShowInterstitialAd(false); }}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.ready());
        // Kept so that the same listener can be put back for the second show, which has to be
        // reported as usual.
        auto listener = MediationStandIn::Get().listener_;
        MediationStandIn::Get().listener_ = nullptr;  // The mediation takes the show and never reports on it.
        c.show();
        RunSeconds(12);
        // The card is closed while nobody listens. Putting the listener back first could let this
        // close be reported, and the show would no longer be a silent one.
        MediationStandIn::Card().Close();
        MediationStandIn::Get().listener_ = listener;
        EXPECT_EQ(Engine::AudioListener::Volume(), 1.0f) << "the game gave up waiting";

        ASSERT_TRUE(c.ready()) << "the next ad is prepared again";
        // Taken after the silent round, so the check below asks for exactly one more watched ad
        // whatever was counted before.
        const int watched = Count(c.watched);
        c.show();
        EXPECT_TRUE(MediationStandIn::Card().IsUp());
        RunSeconds(7);
        EXPECT_EQ(Count(c.watched), watched + 1);
    }
}

}  // namespace
