#pragma once
// A running framework with the cross-promotion service on a configuration of its own, the views and the store
// opener recorded, a tracking server on loopback, and creatives already on the device, so that each unit's queue
// can be filled with ads that are ready to show.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/net/http.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "tests/framework/crosspromo/units/fake_views.hpp"
#include "tests/framework/crosspromo/targets/tracking_server.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/test_folder.hpp"

namespace CrossPromoTests {

namespace fs = std::filesystem;
using namespace Vantorel::CrossPromo;

/// A source that fetches nothing: the tests hand the controllers their entries themselves.
class SilentSource : public Engine::Object, public IWaterfallsSource {
public:
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<IAdUnitController*(AdUnit)>) override { initialized = true; }
    void Deinitialize() override { initialized = false; }
    Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(std::string, AdUnit, uint16_t) override {
        co_return nullptr;
    }

    bool initialized = false;
};

/// "open <vendor> <link>" and "launch <bundle id>", in order.
inline std::vector<std::string>& StoreCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class UnitsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("vantorel-cpunits-" + std::to_string(getpid()));
        fs::create_directories(root / "Core");
        fs::create_directories(root / "creatives");
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""},"diagnostics":{"throwExceptions":"false"},)"
            << R"("CrossPromo":{"waterfallsSource":"CrossPromoTests.SilentSource","prepareQueuesOnInit":true,)"
            << R"("embeddedSquareConfiguration":{"behaviourOnClick":)" << behaviourOnClick << "}}" << extraConfig << "}";
        std::ofstream(root / "creatives/page.html") << "<html><body><a href='#'>Play</a></body></html>";
        std::ofstream(root / "creatives/banner.png") << "png";
        std::ofstream(root / "creatives/video.mp4") << "mp4";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Vantorel::Utility::AppEnvironment::SetPersistentDataPath((root / "data").string());
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Core::ResetForTesting();
        if (recordViews) {
            FakeViews::Install();
        }
        StoreCalls().clear();
        Engine::Bridge::Register(
            Engine::BridgeClassDefinition(Engine::WebViews::kStoreClass)
                .Static("Open", [](std::string vendor,
                                   std::string link) { StoreCalls().push_back("open " + vendor + " " + link); })
                .Static("OpenAppDirectly", [](std::string bundleId) { StoreCalls().push_back("launch " + bundleId); }));
        StartWithScene("Main");
        ASSERT_TRUE(Core::IsInitialized());
        service = Core::GetService<CrossPromoService>();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(service->IsInitialized());
    }
    void TearDown() override {
        Engine::Testing::RemoveTestFolder(root);
        EngineTest::TearDown();
    }

    /// A promoted game whose creatives are on the device already, with its tracking addresses on the server.
    WaterfallEntry Entry(const std::string& game, const std::string& placement = "default",
                         const std::string& creative = "video.mp4") const {
        auto html = std::make_shared<Asset>();
        html->RemoteUri = "https://creatives.example/" + game + "/page.html";
        html->SetLocalUri((root / "creatives/page.html").string());
        auto video = std::make_shared<Asset>();
        video->RemoteUri = "https://creatives.example/" + game + "/" + creative;
        video->SetLocalUri((root / "creatives" / creative).string());
        WaterfallEntry entry;
        entry.internalId = "com.velmora." + game;
        entry.bundleId = entry.internalId;
        entry.displayName = game;
        entry.targetPlacement = placement;
        entry.vendorBundleId = "com.android.vending";
        entry.contents = {std::make_shared<Content>(html, video)};
        entry.impressionUrls = {server.Url("/ok/impression?game=" + game)};
        entry.clickUrls = {server.Url("/ok/click?game=" + game)};
        return entry;
    }
    void Feed(AdUnit unit, std::vector<WaterfallEntry> entries) {
        service->GetAdUnitController(unit)->SetWaterfallsData(entries);
    }

    /// Frames with a little real time beside them, for the exchanges with the tracking server; on a busy machine
    /// more frames follow while an exchange is still under way (up to five seconds of wall time), so that what a
    /// frame sent has reached the server and its answer the game.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < limit;) {
            quiet = Engine::Net::NetWorkers::JobsUnderWay() > 0 ? 0 : quiet + 1;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    /// The tracking calls that the server received for a kind ("impression", "click").
    std::vector<std::string> Tracked(const std::string& kind) const {
        std::vector<std::string> found;
        for (const auto& request : server.Requests()) {
            if (request.rfind("/ok/" + kind, 0) == 0) {
                found.push_back(request.substr(request.find('?') + 1));
            }
        }
        return found;
    }

    /// Records the ad's four events by name.
    void Watch(IAd& ad) {
        ad.Shown().Add([this] { seen.push_back("Shown"); });
        ad.Hidden().Add([this] { seen.push_back("Hidden"); });
        ad.ShowFailed().Add([this] { seen.push_back("ShowFailed"); });
        ad.Clicked().Add([this] { seen.push_back("Clicked"); });
    }

    std::string behaviourOnClick = "1";
    /// More sections of the configuration, each led by a comma.
    std::string extraConfig;
    /// Off: the desktop's own views show the pages.
    bool recordViews = true;
    fs::path root;
    TrackingServer server;
    CrossPromoService* service = nullptr;
    std::vector<std::string> seen;
};

}  // namespace CrossPromoTests
