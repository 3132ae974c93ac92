// The assets service against a real HTTP server on loopback: packed, cached and downloaded textures, bundles of
// our own format, variants, a second load during a download, and the ends that must be failures (a file that
// cannot be stored, a bundle load cut short by a stop).

#include "framework/core/assets_service.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content/resources.hpp"
#include "engine/render/texture.hpp"
#include "framework/core/asset_bundle.hpp"
#include "framework/core/asset_cache.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::Assets {
namespace {

namespace fs = std::filesystem;
using Utility::AppEnvironment;

// The tests tell pictures apart by size: 16 wide is the packed file, 8 by 4 comes from
// "remote.png" and 2 by 2 from "photo".
std::string Png(int width, int height) {
    Engine::Texture2D texture(width, height, {200, 40, 40, 255});
    const auto bytes = texture.EncodeToPng();
    return {bytes.begin(), bytes.end()};
}

// Binary mode keeps the bytes as they are, and the temporary stream is closed when the statement
// ends, so the file can be read right after the call.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs the server on a thread of its own and the framework on the test's thread. Downloads finish
// while the test turns frames, so a case starts a request and then waits with Until().
class AssetsServiceTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("vantorel-assets-" + std::to_string(getpid()));
        server.Get("/remote.png", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            if (slow) {
                // Holds the answer back long enough for a test to make a second request while the
                // first is still downloading.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            res.set_content(Png(8, 4), "application/octet-stream");
        });
        // The bytes are PNG but the declared type is JPEG, so the ".jpg" seen later can come only
        // from the type the server sent.
        server.Get("/photo",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content(Png(2, 2), "image/jpeg"); });
        server.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p>hi</p>", "text/html; charset=utf-8");
        });
        server.Get("/pack", [](const httplib::Request&, httplib::Response& res) {
            // The bundle carries its own name, "cars", apart from the URL. That name is what makes
            // a second load collide while the first bundle is still loaded.
            const auto bytes = AssetBundle::Pack("cars", {{"blue.txt", {'b', 'l', 'u', 'e'}}});
            res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
        });
        // Binding comes before the thread starts, so the port is known when the configuration
        // below is put together.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The framework must not start before the server runs, or a first request could come too
        // early.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Write(root / "content/StreamingAssets/packed.png", Png(16, 16));
        // "packed" ships version 3 where 2 is required, so the shipped file will do; its server
        // path matches no route above, so a needless download would fail. "stale" ships version 1
        // for the same requirement and must go to the server. "backdrop" lists "low" before
        // "high", which the variant test relies on.
        const std::string config = R"({
            "servicesFacade": {"initializeCoreAutomatically": true},
            "CoreAssets": {
                "timeout": 5000,
                "serverConfig": {"url": ")" +
                                   Url("") + R"("},
                "resources": [
                    {"identifier": "packed", "defaultVariant": {"requiredVersion": 2, "serverRelativePath": "none",
                        "streamingAssetsPath": "packed.png", "versionInStreamingAssets": 3}},
                    {"identifier": "stale", "defaultVariant": {"requiredVersion": 2, "serverRelativePath": "remote.png",
                        "streamingAssetsPath": "packed.png", "versionInStreamingAssets": 1}},
                    {"identifier": "remote", "defaultVariant": {"serverRelativePath": "remote.png"}},
                    {"identifier": "backdrop", "variants": [
                        {"identifier": "low", "serverRelativePath": "remote.png"},
                        {"identifier": "high", "serverRelativePath": "remote.png"}]}
                ]
            }
        })";
        // The configuration and the three paths have to be in place before the scene starts,
        // because the framework is set up to start with it and reads them then.
        Write(root / "content/Core/config.json", config);
        Engine::Resources::SetRoot(root / "content");
        AppEnvironment::SetPersistentDataPath((root / "data").string());
        AppEnvironment::SetStreamingAssetsPath((root / "content/StreamingAssets").string());
        StartWithScene("Main");
        ASSERT_TRUE(Core::IsInitialized());
        assets = dynamic_cast<AssetsService*>(Core::Assets());
        ASSERT_NE(assets, nullptr);
    }
    void TearDown() override {
        // stop() makes the listening call return, which lets join() end. The thread has to be
        // joined before the fixture is destroyed, since destroying a running std::thread ends the
        // program.
        server.stop();
        thread.join();
        EngineTest::TearDown();
        fs::remove_all(root);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + "/" + path; }

    /// Frames (and real time for the network) until `done` says so; at most five seconds.
    template <class Done>
    bool Until(Done done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The condition is asked once more after the last frame, so a request that ends exactly
        // there still counts.
        return done();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Written and read from both the server's threads and the test's, hence atomic.
    std::atomic<int> hits{0};
    std::atomic<bool> slow{false};
    fs::path root;
    AssetsService* assets = nullptr;
};

TEST_F(AssetsServiceTest, APackedTextureNewEnoughLoadsWithoutTheNetwork) {
    const auto packed = assets->LoadTexture("packed");
    // No frame has run since the request, so a shipped file is loaded within the call itself.
    ASSERT_TRUE(packed->IsDone());
    ASSERT_TRUE(packed->IsSuccessful()) << packed->Error();
    EXPECT_EQ(packed->LoadedTexture->Width(), 16);

    // A packed copy older than required is passed over: the server's copy is fetched.
    const auto stale = assets->LoadTexture("stale");
    ASSERT_TRUE(Until([&] { return stale->IsDone(); }));
    EXPECT_TRUE(stale->IsSuccessful()) << stale->Error();
    EXPECT_EQ(stale->LoadedTexture->Width(), 8);
    // One request in total: it was made for "stale", and "packed" added none.
    EXPECT_EQ(hits, 1);
}

TEST_F(AssetsServiceTest, ADownloadedTextureIsCachedAndASecondLoadMeanwhileIsRefused) {
    slow = true;
    int finished = 0;
    const auto first = assets->LoadTexture("remote", [&](TextureRequest&) { ++finished; });
    EXPECT_EQ(first->State(), AssetRequestState::Downloading);
    EXPECT_TRUE(assets->IsDownloadingResource("remote"));
    // The refusal comes as a request of its own that is already done, with its own status code.
    // The running download is left alone and finishes normally below.
    const auto second = assets->LoadTexture("remote");
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(second->IsSuccessful());
    EXPECT_EQ(second->StatusCode(), AssetsRequestStatusCode::AlreadyDownloading);

    ASSERT_TRUE(Until([&] { return first->IsDone(); }));
    EXPECT_TRUE(first->IsSuccessful()) << first->Error();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(assets->IsDownloadingResource("remote"));
    EXPECT_TRUE(assets->IsResourceUpToDate("remote"));

    const auto cached = assets->LoadTexture("remote");
    EXPECT_TRUE(cached->IsSuccessful());
    EXPECT_EQ(cached->LoadedTexture->Height(), 4);
    bool succeeded = false;
    float progress = 0;
    // With a cached file both callbacks run before the call returns, which is why the results can
    // be checked at once. Progress goes to 1 and no status code is set.
    assets->DownloadResource(
        "remote", [&](float p) { progress = p; },
        [&](IAssetFileDownloadRequest& done) {
            succeeded = done.IsDone() && done.IsSuccessful() && !done.StatusCode();
        });
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(hits, 1);  // Both from the cache.
}

TEST_F(AssetsServiceTest, VariantsAreChosenInTheResourcesOrder) {
    // "high" is added first, yet "low" is chosen: the order of the variants in the resource
    // decides, not the order of the defaults.
    assets->AddDefaultVariant("high");
    assets->AddDefaultVariant("low");
    EXPECT_EQ(assets->GetCachedResourcePath("backdrop"), assets->GetCachedResourcePath("backdrop", "low"));
    EXPECT_THROW(assets->LoadTexture("remote", "low"), std::invalid_argument);  // No variants: none can be named.
    EXPECT_THROW(assets->LoadTexture("nowhere"), std::invalid_argument);
    // "backdrop" has variants, none is named and no default is left to pick one, so the load
    // throws instead of guessing.
    assets->GetDefaultVariants().clear();
    EXPECT_THROW(assets->LoadTexture("backdrop"), std::invalid_argument);
}

TEST_F(AssetsServiceTest, AFileThatCannotBeStoredIsAFailure) {
    // The metadata cannot be written where a folder stands in its place.
    fs::create_directories(root / "data" / (AssetsUtility::GetVariantCachePath("remote", "") + ".meta") / "x");
    // Empty until the callback has run, so "not answered yet" and a status code of 0 stay apart.
    std::optional<int> status;
    const auto request = assets->LoadTexture("remote");
    bool refused = false;
    assets->DownloadResource("remote", IAssetsService::Progress{}, IAssetsService::DownloadCallback{},
                             [&](IAssetFileDownloadRequest&) { refused = true; });
    EXPECT_TRUE(refused);  // Already downloading: refused at once.
    ASSERT_TRUE(Until([&] { return request->IsDone(); }));
    EXPECT_FALSE(request->IsSuccessful());
    EXPECT_EQ(request->StatusCode(), AssetsRequestStatusCode::ResourceSaveFailed);
    EXPECT_FALSE(assets->IsDownloadingResource("remote"));

    // The failed attempt has released the resource, so a new download may start; it meets the same
    // obstacle and must report the same code through the failure callback.
    assets->DownloadResource("remote", IAssetsService::Progress{}, IAssetsService::DownloadCallback{},
                             [&](IAssetFileDownloadRequest& done) { status = done.StatusCode(); });
    ASSERT_TRUE(Until([&] { return status.has_value(); }));
    EXPECT_EQ(*status, AssetsRequestStatusCode::ResourceSaveFailed);  // Not the success code.
}

TEST_F(AssetsServiceTest, TemporaryFilesTakeTheirExtensionAndReplaceAnOlderCopy) {
    std::optional<AssetMetadata> none;
    const std::string path = AssetsUtility::GetTemporaryCachePathForUrl(Url("photo"), none);
    // Placed exactly where the download will end up, to show that an existing file is replaced and
    // not kept.
    Write(root / "data" / (path + ".jpg"), "an older copy");
    std::optional<std::string> location;
    assets->DownloadTemporaryResource(
        Url("photo"), 1, nullptr, [&](IAssetFileDownloadRequest& done) { location = done.DownloadedFileLocation(); },
        [&](IAssetFileDownloadRequest& done) { location = "failed: " + *done.Error(); });
    // A failure also sets location, with its text, so the wait ends early and the next check
    // prints the reason.
    ASSERT_TRUE(Until([&] { return location.has_value(); }));
    EXPECT_EQ(*location, path + ".jpg");
    // Done without waiting, so it was read from the cache. The older copy was plain text and could
    // not have given a texture 2 pixels wide.
    const auto texture = assets->LoadTemporaryTexture(Url("photo"), 1);
    ASSERT_TRUE(texture->IsSuccessful()) << texture->Error();  // The new file, not the older copy.
    EXPECT_EQ(texture->LoadedTexture->Width(), 2);
    const auto meta = Cache::LoadFileMeta(path + ".meta");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->mimeType, "image/jpeg");

    location.reset();
    assets->DownloadTemporaryResource(
        Url("page"), 1, nullptr, [&](IAssetFileDownloadRequest& done) { location = done.DownloadedFileLocation(); },
        nullptr);
    ASSERT_TRUE(Until([&] { return location.has_value(); }));
    EXPECT_EQ(fs::path(*location).extension(), "");  // A type with parameters gives no extension.

    bool failed = false;
    // The failure callback runs within the call, and the success callback may be left out as null.
    assets->DownloadTemporaryResource("", 1, nullptr, nullptr, [&](IAssetFileDownloadRequest& done) {
        failed = done.IsDone() && !done.IsSuccessful() && done.Error() == "Request failed during processing.";
    });
    EXPECT_TRUE(failed);
}

TEST_F(AssetsServiceTest, BundlesLoadOnceAndAStopEndsTheirLoadAsAFailure) {
    const auto first = assets->LoadTemporaryBundle(Url("pack"), 1);
    ASSERT_TRUE(Until([&] { return first->IsDone(); }));
    ASSERT_TRUE(first->IsSuccessful()) << first->Error();
    EXPECT_EQ(first->Bundle->LoadAssetBytes("blue.txt"), (std::vector<uint8_t>{'b', 'l', 'u', 'e'}));

    // The file is already on disk, so what fails is the load and not the download: "cars" is still
    // held by the first bundle.
    const auto again = assets->LoadTemporaryBundle(Url("pack"), 1);  // From the cache, but the name is taken.
    ASSERT_TRUE(Until([&] { return again->IsDone(); }));
    EXPECT_FALSE(again->IsSuccessful());
    EXPECT_EQ(again->StatusCode(), AssetsRequestStatusCode::ResourceLoadFailed);

    // Gives the name "cars" free again; without this the loads below would fail for the taken name
    // and prove nothing about the stop.
    first->Bundle->Unload();
    // The worker may read the small cached file before the load first looks, which then ends at once, before any
    // stop: such a load is put back and asked again, so that the stop surely comes while one is underway.
    std::shared_ptr<BundleRequest> cut;
    // Ends as soon as a load is still underway, or after 50 tries. A load that succeeded at once
    // is unloaded first, so its name does not block the next one.
    for (int tries = 0; tries < 50 && (!cut || cut->IsDone()); ++tries) {
        if (cut && cut->IsSuccessful()) {
            cut->Bundle->Unload();
        }
        cut = assets->LoadTemporaryBundle(Url("pack"), 1);
    }
    ASSERT_FALSE(cut->IsDone()) << "every load ended before it could be stopped";
    // Stopping must not leave the request open forever: it still ends, as a failure with a code
    // other than Success, so whoever waits for it gets an answer.
    Core::Deinitialize();
    ASSERT_TRUE(Until([&] { return cut->IsDone(); }));
    EXPECT_FALSE(cut->IsSuccessful());
    EXPECT_NE(cut->StatusCode(), AssetsRequestStatusCode::Success);
}

// A signed 64-bit count of nanoseconds reaches about 9.22e18, and a day has 8.64e13 of them, which
// gives 106751 whole days. Larger settings are cut to that in both directions, so 200000 days
// stays a long time instead of turning negative.
TEST(AssetsConfig, ARetentionOfMoreDaysThanTheClockCountsKeepsFilesRatherThanWrapping) {
    using std::chrono::hours;
    const std::pair<int32_t, hours> cases[] = {
        {7, hours(24 * 7)},
        {0, hours(0)},
        {-3, hours(-24 * 3)},
        {106751, hours(24 * 106751)},  // The most days the clock counts.
        {200000, hours(24 * 106751)},
        {INT32_MAX, hours(24 * 106751)},
        {INT32_MIN, hours(-24 * 106751)},
    };
    for (const auto& [days, span] : cases) {
        AssetsConfigNode node;
        node.temporaryResourcesRetention = days;
        // The spans are whole days, so casting to hours loses nothing and the comparison is exact.
        EXPECT_EQ(std::chrono::duration_cast<hours>(node.TemporaryResourcesRetentionTimeSpan()), span) << days;
    }
}

TEST(AssetRequests, StatusCodesAndUnknownFailures) {
    // Pairs of a downloader code and the code expected for it. Unknown codes become 1, as 77 does,
    // while 102 becomes 100.
    const std::pair<int, int> mapped[] = {{0, 0},     {1, 1},     {2, 1},   {100, 100}, {101, 101}, {102, 100},
                                          {400, 400}, {401, 401}, {402, 1}, {500, 500}, {77, 1}};
    for (const auto& [from, to] : mapped) {
        EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(from), to) << from;
        // Mapping a result again must not change it: 102 gives 100, and 100 gives 100.
        EXPECT_EQ(AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(to), to) << to;
    }
    EXPECT_FALSE(AssetsRequestStatusCode::GetMessage(3));

    BundleRequest bundle;
    int finished = 0;
    bundle.Finished.Add([&](BundleRequest&) { ++finished; });
    bundle.CancelDownload();  // Not downloading: only a warning.
    EXPECT_FALSE(bundle.IsDone());
    // No code was set before, so a failed finish fills in UnknownError and its text. Progress is 1
    // after a failure too: it tells that the request has ended, not that it went well.
    bundle.Finish(false);
    EXPECT_EQ(bundle.StatusCode(), AssetsRequestStatusCode::UnknownError);
    EXPECT_EQ(bundle.Error(), "Unknown texture request error.");
    EXPECT_EQ(bundle.Progress(), 1);
    EXPECT_EQ(finished, 1);

    // The input stops after twelve bytes, so a length of 200 cannot be met; Parse() answers with
    // an empty result rather than reading on.
    EXPECT_FALSE(AssetBundle::Parse({'V', 'N', 'T', 'B', 'N', 'D', 'L', '1', 200, 0, 0, 0}));  // Name past the end.
}

}  // namespace
}  // namespace Vantorel::Assets
