/*
 * Gives the cross-promotion tests a running server, a framework pointed at it and a record of the
 * console messages. SetUp starts the server before it queues a configuration patch, because the
 * patch is built from the server's addresses; the framework itself comes up only when a test calls
 * Start. From then on a test moves time forward through RunUntil, Step or StepSeconds, which let
 * pending HTTP exchanges end between frames. The recording controllers are handed to additional
 * sources, so that a test can check exactly what a source delivers and how often.
 */
#pragma once
// The framework started from the shipped configuration over the desktop stand-ins, with its cross-promotion
// pointed at the cross-promotion server on loopback, as the program wires it; and unit controllers that only
// record what they are handed.

#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "standins/crosspromo_server/crosspromo_server.hpp"
#include "tests/support/stand_in_road_test.hpp"

namespace CrossPromoTests {

using StandIns::CrossPromo::Counter;
using StandIns::CrossPromo::Server;
using StandIns::CrossPromo::ServerMode;
using Vantorel::CrossPromo::AdUnit;
using Vantorel::CrossPromo::DisplayedAdInfo;
using Vantorel::CrossPromo::IAd;
using Vantorel::CrossPromo::IAdUnitController;
using Vantorel::CrossPromo::IMoreGamesController;
using Vantorel::CrossPromo::WaterfallEntry;
using Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallSource;

/// Keeps every list of entries it is handed.
class RecordingController : public IAdUnitController {
public:
    // Turns true with the first delivery, even if the delivered list has no entries.
    bool IsAvailable() const override { return !received.empty(); }
    void Initialize() override {}
    void Deinitialize() override {}
    std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override { received.push_back(entries); }
    bool IsAdAvailableForPlacement(const std::string&) override { return false; }
    void AdvanceQueue(const std::string&) override {}

    // One inner list per delivery, in order of arrival: the outer size counts the calls, an inner
    // size counts the entries of one call.
    std::vector<std::vector<WaterfallEntry>> received;
};

class RecordingMoreGames : public IMoreGamesController {
public:
    // Addresses pile up, one per call, while the ad infos keep only the latest call. A non-empty
    // pages therefore tells a waiting test that the data has arrived.
    void SetMoreGamesData(const std::string& contentUrl, const std::map<std::string, DisplayedAdInfo>& adInfos) override {
        pages.push_back(contentUrl);
        infos = adInfos;
    }
    std::vector<std::string> pages;
    std::map<std::string, DisplayedAdInfo> infos;
};

class WaterfallRoadTest : public Engine::Testing::StandInRoadTest {
protected:
    WaterfallRoadTest() : StandInRoadTest("vantorel-crosspromo") {}

    void SetUp() override {
        StandInRoadTest::SetUp();
        // A failed start ends SetUp here, with the server's own error text, before its addresses
        // are put into the patch.
        ASSERT_TRUE(server.Start()) << server.Error();
        const std::string patch = R"({"CrossPromoWaterfallSourceConfigNode":{"useProductionServer":false,)"
                                  R"("customServerUrl":")" +
                                  server.Url() + R"(","bannerHtmlContainer":")" + server.BannerContainerUrl() +
                                  R"("}})";
        // The handler outlives this function, so it holds its own copy of the patch.
        Core::WillInitialize().Add([patch] {
            Core::Config()->Update(*Vantorel::Json::GetPropertyTreeFromJson(patch));
        });
        logged = Engine::Console::MessageLogged().Add(
            [this](const std::string& message, const std::string&, Engine::LogType) { log.push_back(message); });
    }
    void TearDown() override {
        // The handler writes into this fixture's log, so it is unhooked before the fixture goes
        // away; messages from the rest of the teardown are no longer recorded.
        Engine::Console::MessageLogged().Remove(logged);
        server.Stop();
        StandInRoadTest::TearDown();
    }

    /// Starts the framework and the facade, which asks the consent questions.
    void Start() {
        StartWithScene("Main");
        // A fatal assertion leaves only this function: Tavisk is then not started, and the calling
        // test goes on with the failure recorded.
        ASSERT_TRUE(Core::IsInitialized());
        Vantorel::Tavisk::StartTavisk();
    }

    Vantorel::CrossPromo::CrossPromoService& Service() {
        auto* service = Core::GetService<Vantorel::CrossPromo::CrossPromoService>();
        EXPECT_NE(service, nullptr);
        return *service;
    }
    CrossPromoWaterfallSource& Source() {
        // The service hands out its source through a base type; the cast reaches the concrete
        // class, whose Idfa, LastResponse and MoreGames the tests read.
        auto* source = dynamic_cast<CrossPromoWaterfallSource*>(Service().WaterfallsSource().get());
        EXPECT_NE(source, nullptr);
        return *source;
    }

    /// Runs frames until `done` holds or `seconds` have passed on the virtual clock. After each frame the
    /// cross-promotion exchanges under way finish first, so that the virtual clock does not outrun the server.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        // Counts 60 frames to the second, so 10 seconds allow at most 600 steps.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (done()) {
                return true;
            }
            Step();
        }
        // Asked once more after the last step, so a condition met by the final frame still counts.
        return done();
    }
    void Step() {
        RunFrames(1);
        // Waits in real time while no frame runs, so a slow reply costs no virtual time. The loop
        // has no limit of its own and relies on each exchange coming to an end.
        while (Vantorel::CrossPromo::WaterfallSource::NetworkHandler::HttpClient::ExchangesUnderWay() > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void StepSeconds(double seconds) {
        // A condition that never holds makes RunUntil use up the whole time; its false result is
        // expected and dropped.
        RunUntil([] { return false; }, seconds);
    }

    // Searches everything logged since SetUp, so a message from an earlier phase of a test
    // satisfies a later check as well.
    bool Logged(const std::string& part) const {
        return std::ranges::any_of(log, [&](const std::string& m) { return m.find(part) != std::string::npos; });
    }

    Server server{VANTOREL_SOURCE_DIR "/content/common/CrossPromo/server", {VANTOREL_CLIPS}};
    std::vector<std::string> log;
    Engine::SubscriptionId logged = 0;
};

}  // namespace CrossPromoTests
