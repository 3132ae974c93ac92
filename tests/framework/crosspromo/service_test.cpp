// The service's start and stop on the running framework: what a missing or wrong source name leaves behind, the
// one request for queues however often it is asked for, the stop that always stops the source, a second start,
// and the lookups of a service whose queues came.

#include <gtest/gtest.h>

#include "framework/crosspromo/assets_download_manager.hpp"
#include "tests/framework/crosspromo/crosspromo_fixture.hpp"

namespace CrossPromoTests {

using Engine::LogType;

TEST_F(CrossPromoTest, WithoutItsSectionTheServiceLogsAndStaysHarmless) {
    Start("");
    EXPECT_TRUE(Logged(LogType::Error, "Could not initialize Cross-Promotion service. The waterfall source is not set!"));
    EXPECT_FALSE(service->IsInitialized());
    for (const auto unit : kAdUnits) {
        EXPECT_FALSE(service->IsAdAvailable(unit)) << ToString(unit);
        EXPECT_EQ(service->GetAd(unit), nullptr) << ToString(unit);
    }
    // The defaults of a missing section still hold.
    ASSERT_NE(service->ConfigNode(), nullptr);
    EXPECT_EQ(service->GetAdUnitConfiguration(AdUnit::EmbeddedSquare)->adsDownloadedInAdvance, 2);
    EXPECT_EQ(service->AssetsDownloadManager().MaximumActiveDownloads(), 3);
    service->PrepareQueues();  // No source: nothing happens.
    service->Deinitialize();
    EXPECT_FALSE(service->IsInitialized());
}

TEST_F(CrossPromoTest, ASourceNameThatIsNoSourceIsRefusedBeforeAnythingIsMade) {
    // A service class exists under this name but is no source: it is not made.
    Start(R"("CrossPromo": {"waterfallsSource": "Vantorel.CrossPromo.CrossPromoService"})");
    EXPECT_TRUE(Logged(LogType::Error, "The waterfall source instance type is not assignable to IWaterfallsSource!"));
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_EQ(service->WaterfallsSource(), nullptr);
}

TEST_F(CrossPromoTest, TheQueuesAreAskedForOnceHoweverOftenTheyArePrepared) {
    Start();
    ASSERT_TRUE(service->IsInitialized());
    EXPECT_TRUE(Logged(LogType::Info, "[CP] Initialized."));
    EXPECT_EQ(FakeSource::initializeCalls, 1);
    EXPECT_EQ(FakeSource::attached, dynamic_cast<IMoreGamesController*>(service->GetAdUnitController(AdUnit::MoreGames)));
    // Every provider prepares before the first answer arrives.
    for (int i = 0; i < 5; ++i) {
        service->PrepareQueues();
    }
    EXPECT_EQ(FakeSource::initializeCalls, 1);
    EXPECT_EQ(CountLogged("[CP] Queues preparation was already requested."), 5);
    FakeSource::last->Deliver(AdUnit::Interstitial, {});
    service->PrepareQueues();
    EXPECT_EQ(FakeSource::initializeCalls, 1);
}

TEST_F(CrossPromoTest, WithoutPreparingOnStartTheFirstPrepareAsks) {
    Start(Section(R"(, "prepareQueuesOnInit": false, "maximumConcurrentDownloads": 5)"));
    ASSERT_TRUE(service->IsInitialized());
    EXPECT_TRUE(Logged(LogType::Info, "[CP] Initialized without queues."));
    EXPECT_EQ(FakeSource::initializeCalls, 0);
    EXPECT_EQ(service->AssetsDownloadManager().MaximumActiveDownloads(), 5);
    service->PrepareQueues();
    EXPECT_EQ(FakeSource::initializeCalls, 1);
    // A second start of a running service makes nothing twice.
    const auto source = service->WaterfallsSource();
    const auto targets = service->ImpressionTargets().size();
    service->Initialize();
    EXPECT_EQ(service->WaterfallsSource(), source);
    EXPECT_EQ(service->ImpressionTargets().size(), targets);
}

TEST_F(CrossPromoTest, AStopAndASecondStartAskForTheQueuesAgain) {
    Start();
    FakeSource::last->Deliver(AdUnit::Interstitial, {Entry("a", "default")});
    EXPECT_TRUE(service->GetAdUnitController(AdUnit::Interstitial)->IsAvailable());

    service->Deinitialize();
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_EQ(FakeSource::deinitializeCalls, 1);
    EXPECT_EQ(service->ConfigNode(), nullptr);
    EXPECT_EQ(service->GetAdUnitConfiguration(AdUnit::Banner), nullptr);
    EXPECT_EQ(service->GetAd(AdUnit::Banner), nullptr);
    EXPECT_TRUE(service->ImpressionTargets().empty());
    // The same object starts again: a new source, new targets, and the queues asked for again.
    service->Initialize();
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(FakeSource::initializeCalls, 2);
    EXPECT_EQ(service->ImpressionTargets().size(), 3u);  // The two here and the built-in one.

    // The framework's own stop and start make a new service.
    bool stopped = false;
    Core::Deinitialize([&] { stopped = true; });
    RunFrames(2);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(FakeSource::deinitializeCalls, 2);
    Core::Initialize();
    RunFrames(2);
    ASSERT_TRUE(Core::IsInitialized());
    auto* again = Core::GetService<CrossPromoService>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsInitialized());
    EXPECT_EQ(FakeSource::initializeCalls, 3);
}

TEST_F(CrossPromoTest, DeliveredQueuesDownloadTheirCreativesAndServeEveryPlacement) {
    Start();
    FakeSource::last->Deliver(AdUnit::Interstitial, {Entry("a", "default"), Entry("b", "default"),
                                                     Entry("c", "level_end")});
    EXPECT_FALSE(service->IsAdAvailable(AdUnit::Interstitial));  // The files are on their way.
    ASSERT_TRUE(Until([&] { return service->IsAdAvailable(AdUnit::Interstitial); }));
    // A placement without a queue of its own is served by the default one.
    EXPECT_TRUE(service->IsAdAvailable(AdUnit::Interstitial, "pause_menu"));
    ASSERT_TRUE(Until([&] { return service->IsAdAvailable(AdUnit::Interstitial, "level_end"); }));
    EXPECT_FALSE(service->IsAdAvailable(AdUnit::Rewarded));  // Another unit got nothing.
    const auto arrivals = creatives.Arrivals();
    EXPECT_EQ(std::set<std::string>(arrivals.begin(), arrivals.end()),
              (std::set<std::string>{"/v/a.mp4", "/h/a.html", "/v/c.mp4", "/h/c.html"}));

    // The impression of the first ad asks for the next one's files.
    DisplayedAdInfo shown;
    shown.placementIdentifier = "default";
    service->ExecuteImpression(AdUnit::Interstitial, shown, true);
    ASSERT_TRUE(Until([&] { return creatives.Arrivals().size() == 6; }));
    EXPECT_EQ(creatives.Arrivals()[4].substr(3), creatives.Arrivals()[4].starts_with("/v/") ? "b.mp4" : "b.html");
}

TEST_F(CrossPromoTest, LookupsNeedAPlacementAndAUnit) {
    Start();
    FakeSource::last->Deliver(AdUnit::Interstitial, {Entry("a", "default")});
    EXPECT_FALSE(service->IsAdAvailable(AdUnit::Interstitial, ""));
    EXPECT_THROW(service->IsAdAvailable(static_cast<AdUnit>(6)), std::out_of_range);
    EXPECT_THROW(service->GetAdUnitController(static_cast<AdUnit>(-1)), std::out_of_range);
    EXPECT_THROW(CrossPromoService::ConvertTypeToAdUnit<int>(), std::invalid_argument);
    EXPECT_EQ(CrossPromoService::ConvertTypeToAdUnit<Rewarded>(), AdUnit::Rewarded);
    EXPECT_EQ(CrossPromoService::ConvertTypeToAdUnit<MoreGames>(), AdUnit::MoreGames);
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
}

TEST_F(CrossPromoTest, AnImpressionMovesTheQueueOnAndAnEmptyAddressListCallsNoTarget) {
    Start();
    FakeSource::last->Deliver(AdUnit::Interstitial, {Entry("a", "menu"), Entry("b", "menu")});
    auto* interstitials = dynamic_cast<AdUnitControllerBase*>(service->GetAdUnitController(AdUnit::Interstitial));
    const auto& queue = *interstitials->PlacementQueues().at("menu");
    DisplayedAdInfo info;
    info.placementIdentifier = "menu";
    service->ExecuteImpression(AdUnit::Interstitial, info, true);
    EXPECT_EQ(queue.currentAdIndex, 1);
    service->ExecuteImpression(AdUnit::Interstitial, info, false);  // The icons' way: the queue stays.
    EXPECT_EQ(queue.currentAdIndex, 1);
    // An impression of no placement is refused by the queue and moves nothing.
    info.placementIdentifier.clear();
    service->ExecuteImpression(AdUnit::Interstitial, info, true);
    RunFrames(1);
    EXPECT_EQ(queue.currentAdIndex, 1);
    EXPECT_TRUE(RecordingTarget::asked.empty());
}

TEST_F(CrossPromoTest, ImpressionTargetsAreAskedHighestFirstUntilOneRecordsIt) {
    Start();
    ASSERT_EQ(service->ImpressionTargets().size(), 3u);  // The two here and the built-in one.
    EXPECT_EQ(service->ImpressionTargets()[0]->Priority(), 5);
    DisplayedAdInfo info;
    info.placementIdentifier = "menu";
    info.impressionTrackingUrls = {"http://127.0.0.1:1/i"};

    RecordingTarget::answers = {{5, false}, {1, true}};
    service->ExecuteImpression(AdUnit::Banner, info, false);
    RunFrames(3);
    EXPECT_EQ(RecordingTarget::asked, (std::vector<int>{5, 1}));

    RecordingTarget::asked.clear();
    RecordingTarget::answers = {{5, true}, {1, true}};
    service->ExecuteImpression(AdUnit::Banner, info, false);
    RunFrames(3);
    EXPECT_EQ(RecordingTarget::asked, (std::vector<int>{5}));

    // A target that fails ends the walk with a warning; the caller never hears of it.
    RecordingTarget::asked.clear();
    RecordingTarget::failing = true;
    service->ExecuteImpression(AdUnit::Banner, info, false);
    RunFrames(3);
    EXPECT_EQ(RecordingTarget::asked, (std::vector<int>{5}));
    EXPECT_TRUE(Logged(LogType::Warning, "[cp] Error when processing impression: the tracking call broke."));
}

}  // namespace CrossPromoTests
