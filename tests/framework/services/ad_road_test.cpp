// From the shipped configuration through the real services and the desktop stand-ins: consent, the remote
// fetch with its configuration patch, the mediation's start, a rewarded video, an interstitial and a banner.

#include <gtest/gtest.h>

#include "framework/ads/advertisements_config_node.hpp"
#include "framework/services/consent/consent_contracts.hpp"
#include "framework/services/remote_config/remote_config_contracts.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

using StandIns::MediationStandIn;
using StandIns::Recorders;

TEST_F(AdRoadTest, ConsentRemotePatchAndEveryAdKindInOrder) {
    Start();

    // Consent: both questions asked once, every configured service id granted, and the answer remembered.
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    ASSERT_NE(consent, nullptr);
    EXPECT_TRUE(consent->DidAskForConsent(Vantorel::Consent::ConsentType::All));
    EXPECT_EQ(consent->GetConsentStatus("4kldoB252"), Vantorel::Consent::ConsentStatus::Granted);
    EXPECT_EQ(consent->GetConsentStatus("42vRvlulK96R-F"), Vantorel::Consent::ConsentStatus::Granted);
    EXPECT_EQ(Vantorel::Consent::AdvertisingIdStatus(consent), Vantorel::Consent::ConsentStatus::Granted);
    EXPECT_EQ(StandIns::ConsentDialog::timesShown, 1);
    EXPECT_EQ(Recorders::analyticsConsent, true);
    EXPECT_TRUE(Recorders::attributionStarted);

    // The remote values are in force, with the store version, and their patch changed the configuration.
    const auto* remote = Vantorel::Tavisk::FirebaseRemoteConfig();
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->at("_GAME_VERSION_ON_STORE"), "1.0.0");
    EXPECT_EQ(Vantorel::Advertisements::Configuration::AdvertisementsConfigNode::Current()->bannerRefreshTimeMs, 30000);

    // The mediation started only after the consent answer and the attribution step.
    auto& mediation = MediationStandIn::Get();
    ASSERT_TRUE(WaitForRewarded(15));
    EXPECT_TRUE(mediation.initialized);
    EXPECT_EQ(mediation.consent, true);
    EXPECT_EQ(mediation.metaData["do_not_sell"], "false");
    EXPECT_FALSE(mediation.userId.empty());
    const auto calls = MediationStandIn::Log().Events();
    const auto consentAt = std::find(calls.begin(), calls.end(), "setConsent");
    const auto initAt = std::find(calls.begin(), calls.end(), "init");
    EXPECT_LT(consentAt, initAt);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "adQualityInitialize") + 1, initAt);

    // A rewarded video: shown, rewarded before it closed, one success; the full-screen notice comes first each way.
    auto* ads = Vantorel::Tavisk::AdService();
    ASSERT_NE(ads, nullptr);
    ads->FullscreenAdShown().Add(
        [this](bool shown) { seen.push_back(shown ? "FullscreenShown" : "FullscreenHidden"); });
    seen.clear();
    Vantorel::Tavisk::ShowRewarded("double_coins");
    RunSeconds(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"FullscreenShown", "VideoDisplay", "FullscreenHidden", "VideoSuccess"}));
    EXPECT_FALSE(MediationStandIn::Card().IsUp());

    // Its impression reached analytics and attribution, and counts towards the lifetime revenue.
    EXPECT_TRUE(Recorders::Analytics().Has("ad_impression"));
    EXPECT_TRUE(Recorders::Analytics().Has("ad"));
    EXPECT_TRUE(Recorders::Analytics().Has("ad_video"));
    EXPECT_TRUE(Recorders::Attribution().Has("logAdRevenue"));
    EXPECT_GT(Vantorel::Tavisk::Instance()->ImpressionTracker()->LifetimeRevenue(), 0.0);

    // An interstitial at the pacing placement.
    seen.clear();
    Vantorel::Tavisk::StartCachingInterstitial();
    RunSeconds(3);
    EXPECT_TRUE(Vantorel::Tavisk::IsInterstitialReady("GAME"));
    Vantorel::Tavisk::ShowInterstitial("GAME");
    RunSeconds(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"FullscreenShown", "InterstitialDisplay", "FullscreenHidden",
                                              "InterstitialClose"}));

    // A banner: loaded hidden, then displayed; hiding takes it down.
    seen.clear();
    Vantorel::Tavisk::ShowBanner();
    RunSeconds(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"BannerDisplay"}));
    EXPECT_TRUE(mediation.bannerDisplayed);
    Vantorel::Tavisk::HideBanner();
    RunFrames(2);
    EXPECT_FALSE(mediation.bannerDisplayed);

    // Each impression: one analytics report and one attribution revenue, the rewarded, interstitial and banner ones.
    const auto analytics = Recorders::Analytics().Events();
    const auto attribution = Recorders::Attribution().Events();
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "ad_impression"), 3);
    EXPECT_EQ(std::count(attribution.begin(), attribution.end(), "logAdRevenue"), 3);
    // The rewarded display report follows its impression, and "ad_video" follows "ad".
    const auto impression = std::find(analytics.begin(), analytics.end(), "ad_impression");
    const auto display = std::find(analytics.begin(), analytics.end(), "ad");
    EXPECT_LT(impression, display);
    EXPECT_EQ(*(display + 1), "ad_video");
}

TEST_F(AdRoadTest, AConsentGivenOnceIsNotAskedAgain) {
    Engine::Store::SetString(StandIns::ConsentDialog::RememberedKey, "declined");
    Start();
    EXPECT_EQ(StandIns::ConsentDialog::timesShown, 0);
    auto* consent = Core::GetService<Vantorel::Consent::IConsentService>();
    EXPECT_EQ(consent->GetConsentStatus("4kldoB252"), Vantorel::Consent::ConsentStatus::Denied);
}

TEST_F(AdRoadTest, WithAdsOffNoVideoReadsAsReadyAndAShownBannerStillHides) {
    Start();
    Vantorel::Tavisk::ShowBanner();
    RunSeconds(3);
    ASSERT_TRUE(MediationStandIn::Get().bannerDisplayed);
    ASSERT_TRUE(WaitForRewarded(15));

    Vantorel::Tavisk::DisableAds(false);
    EXPECT_FALSE(Vantorel::Tavisk::IsRewardedReady("test"));
    Vantorel::Tavisk::HideBanner();
    RunFrames(2);
    EXPECT_FALSE(MediationStandIn::Get().bannerDisplayed);
    seen.clear();
    Vantorel::Tavisk::ShowRewarded("double_coins");
    RunSeconds(7);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Engine::Store::GetInt(Vantorel::Tavisk::NoAdsKey), 0);  // Only for this run.
}

}  // namespace AdRoad
