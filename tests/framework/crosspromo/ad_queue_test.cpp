// The queue of a placement: which ad comes next while creatives arrive out of order, the move on after an
// impression, installed games passed over, the placement fallback, and how far ahead the queue asks for files.

#include <gtest/gtest.h>

#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/assets_download_manager.hpp"
#include "tests/framework/crosspromo/crosspromo_fixture.hpp"

namespace CrossPromoTests {

namespace {
/// Marks every file of the ad's current creatives as downloaded.
void Arrive(AdData& ad) {
    // Touches the current set and no other, so an ad with more sets is not ready once it rotates
    // to one without local files. The ad must have a current set, as the pointer is used without a
    // check. A key may have no asset behind it, hence the test inside the loop.
    for (const auto& [key, asset] : ad.CurrentContent()->Assets) {
        if (asset) {
            asset->SetLocalUri("/data/Temp/" + key);
        }
    }
}
}  // namespace

// The tests build queues in two ways. Queue fills an AdQueue by hand, so nothing is asked for
// until the test calls a method that does so, while QueueController sorts entries into one queue
// per placement and starts their downloads itself. Files either count as arrived because a test
// sets local paths, or really come from the fixture's server. Each test calls Start before it
// touches the service or a queue, with changed settings where it needs them.
class AdQueueTest : public CrossPromoTest {
protected:
    /// A queue of `apps` in order, none downloaded.
    std::unique_ptr<AdQueue> Queue(std::initializer_list<const char*> apps) {
        auto queue = std::make_unique<AdQueue>("menu");
        for (const char* app : apps) {
            queue->queue.push_back(AdData::FromWaterfallEntry(Entry(app, "menu")));
        }
        return queue;
    }
};

TEST_F(AdQueueTest, AnAdWhoseFilesCameLaterIsTakenFromTheNotReadyListWithoutMovingOn) {
    Start();
    auto owned = Queue({"a", "b", "c"});
    auto& queue = *owned;
    EXPECT_EQ(queue.GetNextReadyQueueElement(false, true), nullptr);  // Nothing ready yet.
    Arrive(*queue.queue[1]);
    EXPECT_EQ(queue.GetNextReadyQueueElement(false, true), queue.queue[1]);
    EXPECT_TRUE(Logged(Engine::LogType::Info, "[CP] Next ad is ready at 2 of 3"));
    EXPECT_EQ(queue.currentAdIndex, 1);
    // Index 0 was passed over on the way to 1 and is remembered, so that its ad can be taken once
    // its files come. Index 2 lies ahead of the current ad and is not in the list.
    EXPECT_EQ(queue.notReadyElements, (std::vector<int>{0}));

    Arrive(*queue.queue[0]);
    EXPECT_EQ(queue.GetNextReadyQueueElement(false, true), queue.queue[0]);
    // The late ad was taken from the list and removed from it, while the index stays at 1. Ad b
    // therefore remains the current one and does not lose its turn.
    EXPECT_EQ(queue.currentAdIndex, 1);
    EXPECT_TRUE(queue.notReadyElements.empty());
}

TEST_F(AdQueueTest, ImpressionsGoRoundTheQueueAndRotateEachAdsCreatives) {
    Start();
    auto owned = Queue({"a", "b"});
    auto& queue = *owned;
    // Ad a has a second creative set.
    auto& a = *queue.queue[0];
    a.contents.push_back(std::make_shared<Content>(std::make_shared<Asset>(creatives.Url("/h/a2.html")),
                                                   std::make_shared<Asset>(creatives.Url("/v/a2.mp4"))));
    // Every set gets its paths, not just the current one as Arrive would do. Otherwise ad a would
    // stop being ready as soon as it rotated to its second set.
    for (const auto& ad : queue.queue) {
        for (const auto& content : ad->contents) {
            for (const auto& [key, asset] : content->Assets) {
                asset->SetLocalUri("/data/" + key);
            }
        }
    }
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        const auto next = queue.GetNextReadyQueueElement(true, true);
        ASSERT_NE(next, nullptr);
        // The set's index is joined to the name, so "a1" means ad a shown with its second set.
        shown.push_back(next->internalIdentifier + std::to_string(next->ContentIndex));
        // Advance rotates the ad just shown and then moves on. Ad a leaves its first showing with
        // index 1 and comes back as a1; ad b has a single set, so its index wraps to 0 each time.
        queue.Advance();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a0", "b0", "a1", "b0"}));
    EXPECT_EQ(queue.currentAdIndex, 2);  // Past the end after the last ad; the next lookup wraps.
    EXPECT_EQ(queue.GetNextReadyQueueElement(true, true), queue.queue[0]);
    EXPECT_EQ(queue.currentAdIndex, 0);
}

TEST_F(AdQueueTest, AnInstalledGameIsNeitherShownNorDownloaded) {
    Start();
    service->AssetsDownloadManager().SetMaximumActiveDownloads(0);  // Requests wait where they can be seen.
    FakePackageManager::installed = {"a"};
    auto owned = Queue({"a", "b"});
    auto& queue = *owned;
    // Ad a gets its files as well, so that being installed is the one thing that can keep it from
    // being picked.
    for (const auto& ad : queue.queue) {
        Arrive(*ad);
    }
    EXPECT_EQ(queue.GetNextReadyQueueElement(false, true), queue.queue[1]);
    EXPECT_FALSE(service->CanShowAd({"a", "a", "", "", "Game a"}));
    EXPECT_TRUE(service->CanShowAd({"b", "b", "", "", "Game b"}));

    auto fresh = Queue({"a", "b"});
    // A fresh queue is needed because the ads of the first one already have their files. This
    // single call passes over ad a and asks for both files of ad b, so an installed game does not
    // use up the call.
    fresh->QueueNextAdForDownload();
    auto& downloads = service->AssetsDownloadManager();
    EXPECT_EQ(downloads.FindRequest(creatives.Url("/v/a.mp4")), nullptr);
    EXPECT_NE(downloads.FindRequest(creatives.Url("/v/b.mp4")), nullptr);
    EXPECT_NE(downloads.FindRequest(creatives.Url("/h/b.html")), nullptr);

    // Every answer of the phone is fresh: an uninstalled game comes back.
    FakePackageManager::installed.clear();
    EXPECT_TRUE(service->CanShowAd({"a", "a", "", "", "Game a"}));
}

TEST_F(AdQueueTest, TheFilterAnswersNotInstalledWhenThePhoneCannotBeAsked) {
    Start();
    LocalAdFilter filter;
    FakePackageManager::installed = {"com.velmora.marvesh"};
    // Only the first value is filled in, so that is the one looked up among the installed
    // packages. An empty one, as in the next check, counts as not installed.
    EXPECT_FALSE(filter.IsTargetAppNotInstalled({"com.velmora.marvesh", "", "", "", ""}));
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"", "", "", "", ""}));
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"com.velmora.other", "", "", "", ""}));
    FakePackageManager::noActivity = true;
    FakePackageManager::Register();
    // The game is still in the installed list, yet the answer turns to true. When the phone cannot
    // be asked, the ad stays allowed instead of being blocked.
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"com.velmora.marvesh", "", "", "", ""}));
    Engine::Bridge::Register(Engine::BridgeClassDefinition(LocalAdFilter::PlayerClass));  // No such field at all.
    EXPECT_TRUE(filter.IsTargetAppNotInstalled({"com.velmora.marvesh", "", "", "", ""}));
    EXPECT_EQ(filter.GetIosSchema({"", "42", "", "", ""}), "Lantrovex42");
}

TEST_F(AdQueueTest, APlacementWithoutQueueBorrowsTheDefaultOneForLookupsButNotForAdvancing) {
    Start(Section(R"(, "interstitialConfiguration": {"defaultPlacementIdentifier": "fallback"})"));
    QueueController controller;
    EXPECT_FALSE(controller.IsAdAvailableForPlacement("fallback"));  // No data yet.
    auto entry = Entry("a", "fallback");
    // The paths are set on the entry's assets before it is handed over, and the ad made from it is
    // ready without any download.
    for (const auto& [key, asset] : entry.contents[0]->Assets) {
        asset->SetLocalUri("/data/" + key);
    }
    controller.SetWaterfallsData({entry, Entry("b", "menu")});
    EXPECT_TRUE(controller.IsAvailable());
    EXPECT_TRUE(controller.IsAdAvailableForPlacement("elsewhere"));
    EXPECT_FALSE(controller.IsAdAvailableForPlacement("menu"));  // Its own queue, not yet downloaded.

    controller.AdvanceQueue("elsewhere");
    // Borrowing works for lookups alone. Advancing "elsewhere" leaves the index of the fallback
    // queue at 0, and only naming "fallback" itself moves it to 1.
    EXPECT_EQ(controller.PlacementQueues().at("fallback")->currentAdIndex, 0);
    controller.AdvanceQueue("");  // Refused and logged, by the diagnostics setting.
    controller.AdvanceQueue("fallback");
    EXPECT_EQ(controller.PlacementQueues().at("fallback")->currentAdIndex, 1);

    // New data replaces every queue.
    controller.SetWaterfallsData({Entry("c", "menu")});
    EXPECT_EQ(controller.PlacementQueues().size(), 1u);
    // The fallback queue went away with the old data, so "elsewhere" has nothing left to borrow.
    EXPECT_FALSE(controller.IsAdAvailableForPlacement("elsewhere"));
}

TEST_F(AdQueueTest, FillingAQueueAsksForTheFirstMissingFilesOnceForEveryAdDownloadedInAdvance) {
    // Each repeated ask for a file still waiting halves its priority, so the count shows in it.
    const std::pair<int, float> cases[] = {{1, 2.0f}, {2, 1.0f}, {3, 0.5f}, {5, 0.5f}};
    // With no download slots the requests stay in the waiting line, where a repeated ask can still
    // change their priority.
    Start(Section(R"(, "maximumConcurrentDownloads": 0)"));
    auto& downloads = service->AssetsDownloadManager();
    for (const auto& [inAdvance, priority] : cases) {
        // The manager is shared by all the cases, so each one needs addresses of its own. With a
        // reused address the second case would start from a priority that the first had already
        // set.
        const std::string app = "ahead" + std::to_string(inAdvance);
        AdQueue queue("menu");
        for (const char* suffix : {"", "-2", "-3"}) {
            queue.queue.push_back(AdData::FromWaterfallEntry(Entry(app + suffix, "menu")));
        }
        queue.StartDownloadingAssets(inAdvance);
        // The first ask gives 2, the second halves it to 1 and the third to 0.5. Asking for 5 in
        // advance ends at the same 0.5 as 3 does in this queue of three ads.
        EXPECT_EQ(downloads.QueuedPriority(creatives.Url("/v/" + app + ".mp4")), priority) << inAdvance;
        EXPECT_EQ(downloads.QueuedPriority(creatives.Url("/h/" + app + ".html")), priority) << inAdvance;
        // The repeated asks all went to the first ad, because its files are still missing. The
        // second ad has no request yet.
        EXPECT_EQ(downloads.FindRequest(creatives.Url("/v/" + app + "-2.mp4")), nullptr) << inAdvance;
    }
}

TEST_F(AdQueueTest, TheUnitsConfigurationSaysHowManyDownloadsAFilledQueueAsksFor) {
    Start(Section(R"(, "maximumConcurrentDownloads": 0, "interstitialConfiguration": {"adsDownloadedInAdvance": 3})"));
    QueueController controller;
    controller.SetWaterfallsData({Entry("a", "menu"), Entry("b", "menu"), Entry("c", "menu")});
    // The setting of 3 reaches the queue through the controller: three asks for ad a's video take
    // it from 2 to 1 to 0.5.
    EXPECT_EQ(service->AssetsDownloadManager().QueuedPriority(creatives.Url("/v/a.mp4")), 0.5f);
}

TEST_F(AdQueueTest, ThePlacementsTheServerListedFirstDownloadFirst) {
    Start(Section(R"(, "maximumConcurrentDownloads": 1)"));
    creatives.holding = true;
    QueueController controller;
    // Both "after_level" and ad "a" come first by name, so going through the placements in sorted
    // order would fetch a.mp4 first. The list begins with "start_menu", and with a single slot the
    // first arrival shows which queue was served first.
    controller.SetWaterfallsData({Entry("z", "start_menu"), Entry("a", "after_level"), Entry("y", "start_menu")});
    ASSERT_TRUE(creatives.AwaitArrivals(1));
    EXPECT_EQ(creatives.Arrivals()[0], "/v/z.mp4");
    creatives.holding = false;
    creatives.Release("/v/z.mp4");
}

TEST_F(AdQueueTest, AnAdWhoseDownloadFailedNoLongerHoldsUpTheNextOnes) {
    Start();
    auto owned = Queue({"a", "b"});
    auto& queue = *owned;
    queue.queue[0]->CurrentContent()->VideoAsset()->RemoteUri = creatives.Url("/missing/a.mp4");
    queue.QueueNextAdForDownload();
    auto& downloads = service->AssetsDownloadManager();
    // The failure has to be on record before the second call, since that record is what lets the
    // queue look past ad a.
    ASSERT_TRUE(Until([&] { return downloads.WillNeverArrive(creatives.Url("/missing/a.mp4")); }));
    queue.QueueNextAdForDownload();
    ASSERT_NE(downloads.FindRequest(creatives.Url("/v/b.mp4")), nullptr);
    ASSERT_TRUE(Until([&] { return queue.queue[1]->ContentAssetReady() && queue.queue[1]->HostAssetReady(); }));
    EXPECT_EQ(queue.GetNextReadyQueueElement(true, true), queue.queue[1]);
    // A failed file does not count as ready. The ad is passed over, not shown without its video.
    EXPECT_FALSE(queue.queue[0]->ContentAssetReady());
}

TEST_F(AdQueueTest, AFailedDownloadOfAFilledQueueMovesItOnToTheNextAdsFiles) {
    // One ad's files are asked for in advance; that ad's video is missing on the server.
    Start();
    QueueController controller;
    auto broken = Entry("a", "menu");
    broken.contents[0]->VideoAsset()->RemoteUri = creatives.Url("/missing/a.mp4");
    controller.SetWaterfallsData({broken, Entry("b", "menu")});
    // The test itself never asks for ad b. SetWaterfallsData asked for ad a's files only, so ad b
    // can become available only if the failure leads the queue to request the next ad.
    ASSERT_TRUE(Until([&] { return controller.IsAdAvailableForPlacement("menu"); }));
    auto& queue = *controller.PlacementQueues().at("menu");
    EXPECT_EQ(queue.GetNextReadyQueueElement(true, true), queue.queue[1]);
    EXPECT_TRUE(service->AssetsDownloadManager().WillNeverArrive(creatives.Url("/missing/a.mp4")));
}

}  // namespace CrossPromoTests
