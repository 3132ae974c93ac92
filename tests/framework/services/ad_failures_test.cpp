// Every ad request ends in exactly one outcome, whatever goes wrong on the way; and a declined consent reaches
// every outside service.

#include <gtest/gtest.h>

#include <functional>

#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

using StandIns::MediationBehaviour;
using StandIns::MediationStandIn;
using StandIns::Recorders;

struct FailureCase {
    const char* name;
    std::function<void()> arrange;  ///< Before the framework starts.
    const char* videoOutcome;       ///< "VideoSuccess" or "VideoFail".
    bool videoCancelled;
    const char* interstitialOutcome;  ///< "InterstitialClose" or "InterstitialFail".
    bool failureReported;             ///< An "ad_fail" reached analytics.
};

// With cross-promotion beside the mediation, a show waits for the ad only as long as the selector's attempts last:
// with the shipped settings three cycles of a second for each source and a tenth between, about 6.3 s from the
// request, which comes a second after the start.
constexpr double kWithinTheShowsWaits = 4;
constexpr double kAfterTheShowsWaits = 20;

class AdFailureTest : public AdRoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdFailureTest, EachRequestEndsInExactlyOneOutcome) {
    const auto& row = GetParam();
    row.arrange();
    Start();

    Vantorel::Tavisk::ShowRewarded("double_coins");
    RunSeconds(45);
    EXPECT_EQ(Count("VideoSuccess") + Count("VideoFail"), 1) << row.name;
    EXPECT_EQ(Count(row.videoOutcome), 1) << row.name;
    EXPECT_EQ(Count("VideoCancel"), row.videoCancelled ? 1 : 0) << row.name;
    if (row.videoCancelled) {
        // Callers rely on the cancel coming just before the success.
        const auto cancel = std::find(seen.begin(), seen.end(), "VideoCancel");
        ASSERT_NE(cancel, seen.end());
        EXPECT_EQ(*(cancel + 1), "VideoSuccess");
    }

    Vantorel::Tavisk::ShowInterstitial("GAME");
    RunSeconds(45);
    EXPECT_EQ(Count("InterstitialClose") + Count("InterstitialFail"), 1) << row.name;
    EXPECT_EQ(Count(row.interstitialOutcome), 1) << row.name;
    EXPECT_FALSE(MediationStandIn::Card().IsUp());

    RunFrames(2);  // The failure report waits for its probe.
    EXPECT_EQ(Recorders::Analytics().Has("ad_fail"), row.failureReported) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AdFailureTest,
    ::testing::Values(
        FailureCase{"NoFill", [] { MediationStandIn::Behaviour().load = StandIns::Answer::Fail; }, "VideoFail", false,
                    "InterstitialFail", true},
        FailureCase{"TimeOut", [] { MediationStandIn::Behaviour().load = StandIns::Answer::Silent; }, "VideoFail",
                    false, "InterstitialFail", true},
        FailureCase{"ShowFailure", [] { MediationStandIn::Behaviour().show = MediationBehaviour::Show::Fail; },
                    "VideoFail", false, "InterstitialFail", true},
        FailureCase{"EarlyClose", [] { MediationStandIn::Behaviour().show = MediationBehaviour::Show::EarlyClose; },
                    "VideoSuccess", true, "InterstitialClose", false},
        FailureCase{"Offline", [] { Engine::Device::SetReachability(Engine::Reachability::NotReachable); }, "VideoFail",
                    false, "InterstitialFail", false},
        FailureCase{"MediationNeverStarts", [] { MediationStandIn::Behaviour().start = StandIns::Answer::Silent; },
                    "VideoFail", false, "InterstitialFail", true},
        // A late answer that still comes within the show's waits: the video plays once it is in.
        FailureCase{"FillLate",
                    [] {
                        StandIns::Settings::lateSeconds = kWithinTheShowsWaits;
                        MediationStandIn::Behaviour().load = StandIns::Answer::Late;
                    },
                    "VideoSuccess", false, "InterstitialClose", false},
        FailureCase{"ConsentLate",
                    [] {
                        StandIns::Settings::lateSeconds = kWithinTheShowsWaits;
                        StandIns::ConsentDialog::answer = StandIns::Answer::Late;
                    },
                    "VideoSuccess", false, "InterstitialClose", false},
        // A fill that comes after the show gave up: the video fails once, and the next request finds the ad in.
        FailureCase{"FillAfterTheShowGaveUp",
                    [] {
                        StandIns::Settings::lateSeconds = kAfterTheShowsWaits;
                        MediationStandIn::Behaviour().load = StandIns::Answer::Late;
                    },
                    "VideoFail", false, "InterstitialClose", true},
        FailureCase{"ConsentDeclined",
                    [] { StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Decline; }, "VideoSuccess",
                    false, "InterstitialClose", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(AdRoadTest, EveryOutsideServiceIsToldOfADeclinedConsent) {
    StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Decline;
    Start();
    RunSeconds(2);
    auto& mediation = MediationStandIn::Get();
    EXPECT_EQ(mediation.consent, false);
    EXPECT_EQ(mediation.metaData["do_not_sell"], "true");
    EXPECT_EQ(Recorders::analyticsConsent, false);
    EXPECT_EQ(Recorders::crashCollection, false);
    EXPECT_EQ(Recorders::socialAutoLog, false);
    EXPECT_EQ(Recorders::inAppCollection, false);
    // The attribution service reads the platform's stored answer itself; it still starts, as asked.
    EXPECT_TRUE(Recorders::attributionStarted);
    // Nothing reached analytics after it was told no.
    const auto events = Recorders::Analytics().Events();
    const auto told = std::find(events.begin(), events.end(), "setConsent");
    ASSERT_NE(told, events.end());
    EXPECT_EQ(told + 1, events.end());
}

// The tester's Core Reinit starts a new framework, with a new consent service, beside the one analytics backend of
// the process: a consent changed after it still reaches analytics.
TEST_F(AdRoadTest, AfterTheFrameworkStartsAgainAChangedConsentStillReachesAnalytics) {
    Start();
    RunSeconds(2);
    ASSERT_EQ(Recorders::analyticsConsent, true);
    bool again = false;
    Core::Deinitialize([&] {
        Core::Initialize();
        again = true;
    });
    for (int second = 0; second < 10 && !(again && Core::IsInitialized()); ++second) {
        RunSeconds(1);
    }
    ASSERT_TRUE(Core::IsInitialized());
    // The new framework's consent is asked for again, and answered from what the player chose before.
    Recorders::analyticsConsent.reset();
    Vantorel::Tavisk::StartTavisk();
    RunSeconds(2);
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    ASSERT_NE(consent, nullptr);
    ASSERT_EQ(consent->GetConsentStatus("42vRvlulK96R-F"), Vantorel::Consent::ConsentStatus::Granted);
    EXPECT_EQ(Recorders::analyticsConsent, true);
}

TEST_F(AdRoadTest, AFailedConsentPlatformStillEndsTheQuestion) {
    StandIns::ConsentDialog::garbled = true;
    Start();
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    EXPECT_EQ(consent->GetConsentStatus("4kldoB252"), Vantorel::Consent::ConsentStatus::Unknown);
    // The advertising-id question after it was still asked and answered.
    EXPECT_EQ(Vantorel::Consent::AdvertisingIdStatus(consent), Vantorel::Consent::ConsentStatus::Granted);
}

}  // namespace AdRoad
