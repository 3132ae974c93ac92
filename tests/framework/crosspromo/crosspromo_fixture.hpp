#pragma once
// The cross-promotion service on the running framework, fed by a fake queue source, with its creatives on a real
// HTTP server on loopback. The server can hold its answers back, to see how many downloads run at once and in
// which order they come; the phone's package manager is a small fake that knows which games are installed.

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "framework/core/core.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/crosspromo/ad_filters.hpp"
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/foundation/file_utility.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/test_folder.hpp"

namespace CrossPromoTests {

namespace fs = std::filesystem;
using namespace Vantorel::CrossPromo;

/// Stands in for the server client: it only records what the service asks of it, and delivers queues on demand.
class FakeSource : public Engine::Object, public IWaterfallsSource, public IMoreGamesWaterfallSource {
public:
    static inline int initializeCalls = 0;
    static inline int deinitializeCalls = 0;
    static inline IMoreGamesController* attached = nullptr;
    static inline FakeSource* last = nullptr;

    FakeSource() { last = this; }
    ~FakeSource() override {
        if (last == this) {
            last = nullptr;
        }
    }

    bool IsInitialized() const override { return initialized; }
    void Initialize(GetAdController get) override {
        ++initializeCalls;
        getAdController = std::move(get);
    }
    void Deinitialize() override { ++deinitializeCalls; }
    Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(std::string, AdUnit, uint16_t) override {
        Engine::TaskCompletionSource<std::shared_ptr<IAdSignature>> none;
        none.SetResult(nullptr);
        return none.GetTask();
    }
    void AttachMoreGamesController(IMoreGamesController* controller) override { attached = controller; }

    /// Hands the unit's entries to its controller, as a processed response would.
    void Deliver(AdUnit unit, const std::vector<WaterfallEntry>& entries) {
        getAdController(unit)->SetWaterfallsData(entries);
        initialized = true;
    }

    GetAdController getAdController;
    bool initialized = false;
};

/// The phone's package manager: a game is installed when its bundle id is in `installed`. Without an activity
/// (`noActivity`) the phone side cannot be asked at all.
struct FakePackageManager {
    static inline std::set<std::string> installed;
    static inline bool noActivity = false;
    static inline int queries = 0;
    /// Registers the phone classes; a later registration of the same names replaces them.
    static void Register();
};

/// A controller of the queue base alone, as the units build on it.
class QueueController : public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

/// Impression targets that answer after a frame, by priority as told, and record who was asked.
class RecordingTarget : public Engine::Object, public IImpressionTarget {
public:
    static inline std::vector<int> asked;
    static inline std::map<int, bool> answers;
    static inline bool failing = false;

    void Initialize() override {}
    void Deinitialize() override {}
    Engine::Task<bool> ExecuteImpression(AdUnit, DisplayedAdInfo) override { return Answer(Priority()); }

private:
    static Engine::Task<bool> Answer(int priority) {
        asked.push_back(priority);
        co_await Engine::Delay(0);
        if (failing) {
            throw std::runtime_error("the tracking call broke");
        }
        co_return answers[priority];
    }
};
/// Above the built-in target (priority 0), which makes real tracking calls and so is never reached here.
class LowTarget : public RecordingTarget {
public:
    int32_t Priority() const override { return 1; }
};
class HighTarget : public RecordingTarget {
public:
    int32_t Priority() const override { return 5; }
};

/// A loopback server of creatives: "/v/NAME" answers a small video file, "/h/NAME" a page, "/missing/..." 404.
class CreativeServer {
public:
    CreativeServer() {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response,
                                  const char* type) {
            {
                std::unique_lock lock(mutex);
                arrivals.push_back(request.path);
                ++running;
                mostAtOnce = std::max(mostAtOnce, running);
                changed.notify_all();
                changed.wait(lock, [&] { return !holding || released.contains(request.path) || stopping; });
                --running;
            }
            response.set_content("creative " + request.path, type);
        };
        server.Get("/v/.*", [serve](const auto& rq, auto& rs) { serve(rq, rs, "video/mp4"); });
        server.Get("/h/.*", [serve](const auto& rq, auto& rs) { serve(rq, rs, "text/html"); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~CreativeServer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        server.stop();
        thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    /// Lets one held answer go.
    void Release(const std::string& path) {
        std::lock_guard lock(mutex);
        released.insert(path);
        changed.notify_all();
    }
    /// Waits (in real time, at most five seconds) until `count` requests have arrived.
    bool AwaitArrivals(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return arrivals.size() >= count; });
    }
    std::vector<std::string> Arrivals() {
        std::lock_guard lock(mutex);
        return arrivals;
    }
    int MostAtOnce() {
        std::lock_guard lock(mutex);
        return mostAtOnce;
    }

    std::atomic<bool> holding{false};

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> arrivals;
    std::set<std::string> released;
    int running = 0;
    int mostAtOnce = 0;
    bool stopping = false;
};

class CrossPromoTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FakeSource::initializeCalls = 0;
        FakeSource::deinitializeCalls = 0;
        FakeSource::attached = nullptr;
        RecordingTarget::asked.clear();
        RecordingTarget::answers.clear();
        RecordingTarget::failing = false;
        FakePackageManager::installed.clear();
        FakePackageManager::noActivity = false;
        FakePackageManager::queries = 0;
        FakePackageManager::Register();
        root = fs::temp_directory_path() / ("vantorel-crosspromo-" + std::to_string(getpid()));
        logged = Engine::Console::MessageLogged().Add(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                std::lock_guard lock(logMutex);
                log.push_back({type, message});
            });
    }
    void TearDown() override {
        Engine::Console::MessageLogged().Remove(logged);
        EngineTest::TearDown();
        Engine::Testing::RemoveTestFolder(root);
    }

    /// The "CrossPromo" section with the fake source, or `section` as given ("" leaves the section out).
    static std::string Section(const std::string& extra = "") {
        return R"("CrossPromo": {"waterfallsSource": "CrossPromoTests.FakeSource")" + extra + "}";
    }

    /// Starts the framework with the section.
    void Start(const std::string& section = Section()) {
        const std::string config = R"({"servicesFacade": {"initializeCoreAutomatically": true},
            "diagnostics": {"throwExceptions": false},
            "CoreAssets": {"timeout": 5000})" +
                                   (section.empty() ? std::string() : ", " + section) + "}";
        fs::create_directories(root / "content/Core");
        std::ofstream(root / "content/Core/config.json") << config;
        Engine::Resources::SetRoot(root / "content");
        Vantorel::Utility::AppEnvironment::SetPersistentDataPath((root / "data").string());
        StartWithScene("Main");
        ASSERT_TRUE(Core::IsInitialized());
        service = Core::GetService<CrossPromoService>();
        ASSERT_NE(service, nullptr);
    }

    /// Frames, with real time for the network, until `done` says so; at most five seconds.
    template <class Done>
    bool Until(Done done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    bool Logged(Engine::LogType type, const std::string& text) {
        std::lock_guard lock(logMutex);
        return std::ranges::any_of(log, [&](const auto& line) {
            return line.first == type && line.second.find(text) != std::string::npos;
        });
    }
    int CountLogged(const std::string& text) {
        std::lock_guard lock(logMutex);
        return static_cast<int>(
            std::ranges::count_if(log, [&](const auto& line) { return line.second.find(text) != std::string::npos; }));
    }

    /// An entry of `placement` whose video and page come from the server.
    WaterfallEntry Entry(const std::string& app, const std::string& placement, bool withPage = true) {
        WaterfallEntry entry;
        entry.internalId = app;
        entry.displayName = "Game " + app;
        entry.targetPlacement = placement;
        entry.impressionUrls = {creatives.Url("/track/impression?app=" + app)};
        entry.clickUrls = {creatives.Url("/track/click?app=" + app)};
        auto video = std::make_shared<Asset>(creatives.Url("/v/" + app + ".mp4"));
        auto page = withPage ? std::make_shared<Asset>(creatives.Url("/h/" + app + ".html")) : nullptr;
        entry.contents = {std::make_shared<Content>(page, video)};
        return entry;
    }

    CreativeServer creatives;
    fs::path root;
    CrossPromoService* service = nullptr;
    Engine::SubscriptionId logged = 0;
    std::mutex logMutex;
    std::vector<std::pair<Engine::LogType, std::string>> log;
};

}  // namespace CrossPromoTests
