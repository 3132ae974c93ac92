// Creative downloads against the loopback server: one fetch per address whatever asks for it, at most three at
// once in priority order, failures that stay failures, addresses that never reach the network, and answers that
// come back after the creative set rotated or after the manager is gone.

#include <gtest/gtest.h>

#include "framework/crosspromo/assets_download_manager.hpp"
#include "tests/framework/crosspromo/crosspromo_fixture.hpp"

namespace CrossPromoTests {

// Checks the fetching of creatives through a manager of the test's own, apart from the one the
// service holds. A test queues an address on behalf of an ad, then either inspects the waiting
// line or runs frames with Until while the server answers. Arrived paths are read back from the
// ads' assets, and what the manager remembers of finished and failed addresses decides what a
// later ask does. The server can hold its answers back and lists what arrived, which makes the
// number and order of fetches visible.
class DownloadsTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Start();
        // Made after Start, once the service is running, and held by a shared pointer so that a
        // test can drop it while answers are still on their way.
        downloads = std::make_shared<AssetsDownloadManager>();
    }

    std::shared_ptr<AdData> Ad(const std::string& app) { return AdData::FromWaterfallEntry(Entry(app, "menu")); }
    std::string Video(const std::string& app) { return creatives.Url("/v/" + app + ".mp4"); }

    std::shared_ptr<AssetsDownloadManager> downloads;
};

TEST_F(DownloadsTest, TwoAdsSharingAVideoFetchItOnceAndBothGetThePath) {
    auto first = Ad("a");
    auto second = Ad("b");
    // Ad b now names the same video as ad a, so both asks below land on one address.
    second->CurrentContent()->VideoAsset()->RemoteUri = Video("a");
    downloads->QueueAssetDownload(Video("a"), true, first, 2);
    downloads->QueueAssetDownload(Video("a"), true, second, 2);
    ASSERT_TRUE(Until([&] { return !first->localContentAssetUrl().empty(); }));
    EXPECT_EQ(second->localContentAssetUrl(), first->localContentAssetUrl());
    // The stored path may be relative to the data folder or complete in itself, so either form is
    // accepted.
    EXPECT_TRUE(fs::exists(root / "data" / first->localContentAssetUrl()) || fs::exists(first->localContentAssetUrl()));
    EXPECT_EQ(creatives.Arrivals(), (std::vector<std::string>{"/v/a.mp4"}));

    // Asked for once more after it came: the path at once, no download.
    auto third = Ad("c");
    third->CurrentContent()->VideoAsset()->RemoteUri = Video("a");
    downloads->QueueAssetDownload(Video("a"), true, third, 2);
    EXPECT_EQ(third->localContentAssetUrl(), first->localContentAssetUrl());
    EXPECT_EQ(downloads->ActiveDownloads(), 0);
    EXPECT_EQ(creatives.Arrivals().size(), 1u);
}

TEST_F(DownloadsTest, AtMostThreeRunAtOnceAndTheMostUrgentWaitingOneGoesNext) {
    creatives.holding = true;
    std::vector<std::shared_ptr<AdData>> ads;
    for (const char* app : {"a", "b", "c", "d", "e"}) {
        ads.push_back(Ad(app));
        downloads->QueueAssetDownload(Video(app), true, ads.back(), 2);
    }
    // The server sees the requests in its own time, so the counts below are read only after three
    // have arrived.
    ASSERT_TRUE(creatives.AwaitArrivals(3));
    EXPECT_EQ(downloads->ActiveDownloads(), 3);
    EXPECT_TRUE(downloads->IsQueued(Video("d")));
    EXPECT_FALSE(downloads->IsQueued(Video("a")));  // Being fetched, not waiting.

    // Asked for again while waiting: more urgent each time.
    downloads->QueueAssetDownload(Video("e"), true, ads[4], 2);
    // A lower number is more urgent. The 2 halves to 1 and then to 0.5, so e overtakes d, which
    // was asked for earlier but stays at 2.
    EXPECT_EQ(downloads->QueuedPriority(Video("e")), 1.0f);
    downloads->QueueAssetDownload(Video("e"), true, ads[4], 2);
    EXPECT_EQ(downloads->QueuedPriority(Video("e")), 0.5f);
    EXPECT_EQ(downloads->QueuedPriority(Video("d")), 2.0f);

    creatives.Release("/v/a.mp4");
    // Releasing a alone frees one slot, so the fourth arrival must be the most urgent waiting one.
    // If b and c were released at the same time, d could reach the server side by side with e and
    // the order would prove nothing.
    ASSERT_TRUE(Until([&] { return creatives.Arrivals().size() >= 4; }));  // The answer is handled on a frame.
    creatives.Release("/v/b.mp4");
    creatives.Release("/v/c.mp4");
    creatives.Release("/v/e.mp4");
    creatives.Release("/v/d.mp4");
    ASSERT_TRUE(Until([&] {
        return std::ranges::all_of(ads, [](const auto& ad) { return !ad->localContentAssetUrl().empty(); });
    }));
    // The first three run side by side and arrive in any order; the waiting ones follow by priority.
    const auto arrivals = creatives.Arrivals();
    ASSERT_EQ(arrivals.size(), 5u);
    EXPECT_EQ(std::set<std::string>(arrivals.begin(), arrivals.begin() + 3),
              (std::set<std::string>{"/v/a.mp4", "/v/b.mp4", "/v/c.mp4"}));
    EXPECT_EQ(arrivals[3], "/v/e.mp4");
    EXPECT_EQ(arrivals[4], "/v/d.mp4");
    EXPECT_EQ(creatives.MostAtOnce(), 3);
    EXPECT_EQ(downloads->ActiveDownloads(), 0);
}

TEST_F(DownloadsTest, EqualPrioritiesGoInTheOrderFirstAskedForAlsoAfterAChange) {
    // With no slots nothing leaves the line, so it can be put in the wanted order before the first
    // fetch.
    downloads->SetMaximumActiveDownloads(0);
    const auto a = Ad("a");
    const auto b = Ad("b");
    const auto c = Ad("c");
    downloads->QueueAssetDownload(Video("a"), true, a, 2);
    downloads->QueueAssetDownload(Video("b"), true, b, 2);
    downloads->QueueAssetDownload(Video("c"), true, c, 1);
    // The 4 given with this repeat does not push b back, because the value that is halved is the 2
    // already stored.
    downloads->QueueAssetDownload(Video("b"), true, b, 4);  // 2 halves to 1: level with c, and b came first.
    creatives.holding = true;
    downloads->SetMaximumActiveDownloads(1);
    // This call starts the first fetch after the limit was raised. The later ones follow without
    // another call, each when the one before it has been answered.
    downloads->ProcessNextQueueElement();
    ASSERT_TRUE(creatives.AwaitArrivals(1));
    creatives.Release("/v/b.mp4");
    ASSERT_TRUE(Until([&] { return creatives.Arrivals().size() >= 2; }));
    creatives.Release("/v/c.mp4");
    ASSERT_TRUE(Until([&] { return creatives.Arrivals().size() >= 3; }));
    creatives.Release("/v/a.mp4");
    // Ad a was asked for first, but its 2 is less urgent than the 1 that b and c share, so it goes
    // last.
    EXPECT_EQ(creatives.Arrivals(), (std::vector<std::string>{"/v/b.mp4", "/v/c.mp4", "/v/a.mp4"}));
}

TEST_F(DownloadsTest, AFailedAddressIsNeverFetchedAgain) {
    const auto ad = Ad("a");
    const std::string missing = creatives.Url("/missing/a.mp4");
    downloads->QueueAssetDownload(missing, true, ad, 2);
    ASSERT_TRUE(Until([&] { return downloads->WillNeverArrive(missing); }));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "[CP] Could not download asset " + missing));
    EXPECT_EQ(downloads->ActiveDownloads(), 0);
    const auto other = Ad("b");
    downloads->QueueAssetDownload(missing, true, other, 2);
    // These frames give a second fetch the chance to start, if one had been queued.
    RunFrames(5);
    EXPECT_EQ(creatives.Arrivals().size(), 0u);  // The server saw no request of its own paths either.
    // The second ad is still added to the record of the failed address, although its ask started
    // no download.
    EXPECT_EQ(downloads->FindRequest(missing)->elements.size(), 2u);
    EXPECT_TRUE(downloads->FindRequest(missing)->localUrl.empty());
}

TEST_F(DownloadsTest, OnlyHttpAndHttpsAddressesReachTheNetwork) {
    // Covers other schemes, an http address without a host, a bare path, and a scheme that merely
    // begins with the letters of http.
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/a.mp4", "javascript:alert(1)", "http:///a.mp4",
                             "/data/a.mp4", "HTTPX://127.0.0.1/a"};
    for (const char* url : refused) {
        const auto ad = Ad("a");
        downloads->QueueAssetDownload(url, true, ad, 2);
        // The refusal is on record as soon as the call returns; no frame runs in between.
        EXPECT_TRUE(downloads->WillNeverArrive(url)) << url;
        EXPECT_TRUE(ad->localContentAssetUrl().empty()) << url;
    }
    EXPECT_EQ(downloads->ActiveDownloads(), 0);
    // Upper-case schemes are schemes too.
    const auto ad = Ad("a");
    // Drops the four lower-case letters of the scheme and keeps the rest of the address.
    const std::string upper = "HTTP" + Video("a").substr(4);
    ad->CurrentContent()->VideoAsset()->RemoteUri = upper;
    downloads->QueueAssetDownload(upper, true, ad, 2);
    ASSERT_TRUE(Until([&] { return !ad->localContentAssetUrl().empty(); }));
}

TEST_F(DownloadsTest, ACachedCreativeArrivesWithinTheCallThatAsksForIt) {
    const auto first = Ad("a");
    downloads->QueueAssetDownload(Video("a"), true, first, 2);
    ASSERT_TRUE(Until([&] { return !first->localContentAssetUrl().empty(); }));
    // Another run of the manager (a restart) finds the file in the cache.
    auto later = std::make_shared<AssetsDownloadManager>();
    const auto second = Ad("a");
    later->QueueAssetDownload(Video("a"), true, second, 2);
    // No frame runs between the ask and this check. The new manager has no record of the first
    // download, so the path can only come from the cached file.
    EXPECT_EQ(second->localContentAssetUrl(), first->localContentAssetUrl());
    EXPECT_EQ(later->ActiveDownloads(), 0);
    EXPECT_EQ(creatives.Arrivals().size(), 1u);
}

TEST_F(DownloadsTest, AFileThatArrivesAfterTheAdRotatedGoesToTheCreativeThatAskedForIt) {
    creatives.holding = true;
    const auto ad = Ad("a");
    ad->contents.push_back(std::make_shared<Content>(nullptr, std::make_shared<Asset>(Video("a2"))));
    downloads->QueueAssetDownload(Video("a"), true, ad, 2);
    ASSERT_TRUE(creatives.AwaitArrivals(1));
    ad->RotateContent();  // Shown meanwhile: the next showing uses the second set.
    creatives.Release("/v/a.mp4");
    ASSERT_TRUE(Until([&] { return !ad->contents[0]->VideoAsset()->LocalUri().empty(); }));
    EXPECT_TRUE(ad->contents[1]->VideoAsset()->LocalUri().empty());
    // The ad now answers for its second set, whose video nobody asked for, so the arrival of the
    // first set's file does not make it ready.
    EXPECT_FALSE(ad->ContentAssetReady());
}

TEST_F(DownloadsTest, AnswersAfterTheManagerOrTheAdIsGoneAreDropped) {
    creatives.holding = true;
    auto ad = Ad("a");
    downloads->QueueAssetDownload(Video("a"), true, ad, 2);
    downloads->QueueAssetDownload(Video("b"), true, Ad("b"), 2);  // That ad is gone at once.
    // Both requests must have reached the server before the manager goes, or there would be no
    // late answers to drop.
    ASSERT_TRUE(creatives.AwaitArrivals(2));
    downloads.reset();
    creatives.Release("/v/a.mp4");
    creatives.Release("/v/b.mp4");
    RunSeconds(0.5);
    // Frames alone are not enough, since the answers need real time to come in. Twenty rounds with
    // a 10 ms pause leave them about 200 ms, with a frame in each round to handle what has
    // arrived.
    for (int i = 0; i < 20; ++i) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The test still holds this ad, so an answer that was not dropped would show up as a path
    // here.
    EXPECT_TRUE(ad->localContentAssetUrl().empty());
}

TEST_F(DownloadsTest, StoppingEmptiesTheWaitingLineForGood) {
    downloads->SetMaximumActiveDownloads(0);
    const auto ad = Ad("a");
    downloads->QueueAssetDownload(Video("a"), true, ad, 2);
    downloads->StopAllDownloads();
    EXPECT_FALSE(downloads->IsQueued(Video("a")));
    // Opening three slots rules out the earlier limit of 0 as the reason that nothing is fetched;
    // what remains is the stop.
    downloads->SetMaximumActiveDownloads(3);
    downloads->QueueAssetDownload(Video("a"), true, ad, 2);
    RunFrames(5);
    EXPECT_FALSE(downloads->IsQueued(Video("a")));
    // A stopped address gives the same answer as a failed one.
    EXPECT_TRUE(downloads->WillNeverArrive(Video("a")));
    EXPECT_TRUE(creatives.Arrivals().empty());
}

}  // namespace CrossPromoTests
