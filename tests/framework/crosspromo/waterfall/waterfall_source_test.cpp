// The waterfall source on the running framework against the cross-promotion server on loopback: the queries go
// out only once consent is settled, field by field as the server expects them, fill every unit and are answered
// once per process; a busy, garbled or vanished server costs retries and nothing else.

#include <gtest/gtest.h>

#include "engine/render/screen.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "standins/crosspromo_server/server_json.hpp"
#include "tests/framework/crosspromo/waterfall/waterfall_road_fixture.hpp"

namespace CrossPromoTests {
namespace {

using StandIns::CrossPromo::JsonValue;

// What Idfa reports when there is no identifier to use: after a refusal, or when consent changed
// while the identifier was read.
constexpr const char* kZero = "00000000-0000-0000-0000-000000000000";

/// A JSON value written back compactly, to compare a field with the text it should have.
std::string Compact(const JsonValue& value) {
    using K = JsonValue::Kind;
    // Arrays and objects recurse, and members keep their order, so two objects with the same
    // members in a different order compare as different. Numbers go out by their stored text,
    // without reformatting.
    switch (value.kind) {
        case K::Null: return "null";
        case K::Bool: return value.boolean ? "true" : "false";
        case K::Number: return value.text;
        case K::String: return StandIns::CrossPromo::Quote(value.text);
        case K::Array: {
            std::string out = "[";
            for (size_t i = 0; i < value.items.size(); ++i) {
                // The comma goes in front of every element but the first, so an empty array comes
                // out as [] and no trailing comma has to be removed.
                out += (i ? "," : "") + Compact(value.items[i]);
            }
            return out + "]";
        }
        case K::Object: {
            std::string out = "{";
            for (size_t i = 0; i < value.members.size(); ++i) {
                out += (i ? "," : "") + StandIns::CrossPromo::Quote(value.members[i].first) + ":" +
                       Compact(value.members[i].second);
            }
            return out + "}";
        }
    }
    // Reached only for a kind outside the cases above.
    return {};
}

// Fixes the device values that the queries report, so that the tests can spell out the expected
// JSON.
class WaterfallSourceTest : public WaterfallRoadTest {
protected:
    void SetUp() override {
        WaterfallRoadTest::SetUp();
        // What the program sets: the game's own store identifier, a phone in Germany, a portrait screen.
        Vantorel::Metadata::ApplicationMetadataService::SetApplicationIdentifier("com.vantorel.Marvesh");
        // Set before the test calls Start, so the values are in place when the queries are built.
        // The region comes back in both userCountry and userRegion, the screen size in resolution.
        Engine::Device::SetRegion("DE");
        Engine::Screen::SetSize(540, 960);
    }

    // Covers the queue query only. The More Games query is a separate request, and tests that need
    // it wait for the server's counter.
    bool QueuesFilled(double seconds) {
        return RunUntil([&] { return Source().IsInitialized(); }, seconds);
    }
    static const AdUnit kQueueUnits[];
};

// The units filled by the queue query; More Games is left out because it has a query of its own.
// The order differs from that of the request's adUnits field and serves only for looping.
const AdUnit WaterfallSourceTest::kQueueUnits[] = {AdUnit::Banner, AdUnit::EmbeddedSquare, AdUnit::InteractiveIcon,
                                                   AdUnit::Interstitial, AdUnit::Rewarded};

TEST_F(WaterfallSourceTest, OnceConsentIsGivenBothQueriesGoOutFieldByFieldAndFillEveryUnit) {
    Start();
    ASSERT_TRUE(QueuesFilled(10));
    // Filled queues say nothing about the second query, so its arrival is awaited before its body
    // is read below.
    ASSERT_TRUE(RunUntil([&] { return server.Count(Counter::MoreGamesQueries) == 1; }, 5));
    ASSERT_EQ(server.Calls(Server::QueueRoute).size(), 1u);
    const std::string idfa = Source().Idfa();
    // The expected fields below are built from the source's own identifier, so a bad one would
    // match itself. It is therefore first checked for the 36 characters of a UUID and against the
    // zero identifier.
    EXPECT_EQ(idfa.size(), 36u);
    EXPECT_NE(idfa, kZero);

    const JsonValue queue = JsonValue::Parse(server.Calls(Server::QueueRoute)[0].body);
    const JsonValue moreGames = JsonValue::Parse(server.Calls(Server::MoreGamesRoute)[0].body);
    // One row per field: the key, then the compact JSON expected in the queue query and in the
    // More Games query. The two differ in just two rows, osVersion and adUnits.
    struct Field {
        const char* key;
        std::string queue;
        std::string moreGames;
    };
    const Field fields[] = {
        {"productId", "\"com.vantorel.Marvesh\"", "\"com.vantorel.Marvesh\""},
        {"idfa", "\"" + idfa + "\"", "\"" + idfa + "\""},
        {"idfv", "null", "null"},
        {"gaid", "null", "null"},
        {"userCountry", "\"DE\"", "\"DE\""},
        {"userRegion", "\"DE\"", "\"DE\""},
        {"resolution", R"({"width":540,"height":960})", R"({"width":540,"height":960})"},
        {"osType", "\"android\"", "\"android\""},
        {"osVersion", "\"" + Engine::Device::OperatingSystem() + "\"", "null"},
        {"deviceMemory", "0", "0"},
        {"userAgent", "null", "null"},
        {"supportedClickTargets", R"(["android","web"])", R"(["android","web"])"},
        {"adUnits", R"(["banner","embedded","rewarded","interstitial","interactiveIcons"])", R"(["moreGames"])"},
        {"deviceModel", "\"" + Engine::Device::Model() + "\"", "\"" + Engine::Device::Model() + "\""},
    };
    // The loop compares by position, so the sizes must agree first: a missing field would be read
    // past the end, and an extra one would go unnoticed.
    ASSERT_EQ(queue.members.size(), std::size(fields));
    ASSERT_EQ(moreGames.members.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].key);
        EXPECT_EQ(queue.members[i].first, fields[i].key);
        EXPECT_EQ(Compact(queue.members[i].second), fields[i].queue);
        EXPECT_EQ(moreGames.members[i].first, fields[i].key);
        EXPECT_EQ(Compact(moreGames.members[i].second), fields[i].moreGames);
    }
    EXPECT_EQ(server.Calls(Server::QueueRoute)[0].status, 200);

    // Every unit got the server's four games, in its order, for the default placement, none of them this game.
    for (const AdUnit unit : kQueueUnits) {
        SCOPED_TRACE(Vantorel::CrossPromo::ToString(unit));
        EXPECT_TRUE(Service().GetAdUnitController(unit)->IsAvailable());
    }
    const auto& response = *Source().LastResponse();
    // One queue for each unit in kQueueUnits.
    ASSERT_EQ(response.queues.size(), 5u);
    EXPECT_EQ(response.queues[0].queue[0]->productId, "com.vantorel.Mirobel");  // The game after Marvesh.
    ASSERT_TRUE(Source().MoreGames()->ContentFetched());
    EXPECT_EQ(Source().MoreGames()->AdInfos().size(), 39u);
    EXPECT_TRUE(Logged("[CPWaterfallSource] Rewarded processing queue of items 4 found 4 waterfall items."));
}

TEST_F(WaterfallSourceTest, WhileConsentIsUnansweredNothingIsSent) {
    StandIns::ConsentDialog::choice.reset();  // The dialog waits for a finger that never comes.
    Start();
    StepSeconds(60);
    // Calls without a route covers requests of every kind, so this rules out more than the two
    // queries.
    EXPECT_TRUE(server.Calls().empty());
    EXPECT_FALSE(Source().IsInitialized());
    EXPECT_TRUE(Logged("Waiting for advertising identifier consent resolution..."));
    // The answer comes at last, and with it the queries.
    StandIns::ConsentDialogScreen::Answer(true);
    ASSERT_TRUE(QueuesFilled(10));
    // The source that was waiting carries on by itself, and the minute of waiting has not piled up
    // further queries.
    EXPECT_EQ(server.Count(Counter::QueueQueries), 1);
}

TEST_F(WaterfallSourceTest, WithTheIdentifierRefusedTheQueriesCarryTheZeroIdentifierOnly) {
    // The refusal comes from the platform's tracking limit here; the dialog's choice is left as it
    // is.
    StandIns::AdvertisingIdStandIn::limitAdTracking = true;
    Start();
    ASSERT_TRUE(QueuesFilled(10));
    ASSERT_TRUE(RunUntil([&] { return server.Count(Counter::MoreGamesQueries) == 1; }, 5));
    for (const auto& call : server.Calls()) {
        // Only POST calls are parsed, since the queries carry their fields in a JSON body and
        // other calls need not have one.
        if (call.method == "POST") {
            EXPECT_EQ(Compact(*JsonValue::Parse(call.body).Find("idfa")), std::string("\"") + kZero + "\"");
        }
    }
    EXPECT_EQ(Source().Idfa(), kZero);
    EXPECT_FALSE(Logged("new status is Granted"));
}

TEST_F(WaterfallSourceTest, TheAnswerIsAskedForOncePerProcessAndHandedOutAgain) {
    Start();
    ASSERT_TRUE(QueuesFilled(10));
    ASSERT_TRUE(RunUntil([&] { return server.Count(Counter::MoreGamesQueries) == 1; }, 5));

    RecordingController banner;
    RecordingMoreGames page;
    CrossPromoWaterfallSource again;
    // The lookup knows the banner alone, so the source gets null for the other units and has to
    // pass over them.
    again.Initialize([&](AdUnit unit) -> IAdUnitController* { return unit == AdUnit::Banner ? &banner : nullptr; });
    // The page receiver is not part of the lookup by unit and is attached on its own.
    again.AttachMoreGamesController(&page);
    ASSERT_TRUE(RunUntil([&] { return again.IsInitialized() && !page.pages.empty(); }, 5));
    // Both counters still stand at the first source's queries, so the second source was filled
    // from the kept answers.
    EXPECT_EQ(server.Count(Counter::QueueQueries), 1);
    EXPECT_EQ(server.Count(Counter::MoreGamesQueries), 1);
    ASSERT_EQ(banner.received.size(), 1u);
    EXPECT_EQ(banner.received[0].size(), 4u);
    EXPECT_EQ(page.infos.size(), 39u);  // Every other game of the code base.
    EXPECT_EQ(page.infos.count("com.vantorel.Marvesh"), 0u);
    EXPECT_TRUE(Logged("Could not communicate with Ad Controller to set waterfalls data"));  // Only the banner's.

    // Started again while it runs, it takes the new lookup and asks nothing more.
    again.Initialize([&](AdUnit unit) -> IAdUnitController* { return unit == AdUnit::Banner ? &banner : nullptr; });
    // Five more seconds give an unwanted second delivery the time to show itself; the count of one
    // below proves that none came.
    StepSeconds(5);
    EXPECT_TRUE(Logged("[CPWaterfallSource] Already started; the queues are on their way."));
    EXPECT_EQ(banner.received.size(), 1u);
}

TEST_F(WaterfallSourceTest, AnIdentifierReadAfterThePlayerLimitedTrackingIsNotUsed) {
    Start();
    ASSERT_TRUE(QueuesFilled(10));
    // Consent stands granted when a second source starts; the platform's answer comes late, and by then the player
    // has limited ad tracking.
    StandIns::AdvertisingIdStandIn::answer = StandIns::Answer::Late;
    StandIns::AdvertisingIdStandIn::limitAdTracking = true;
    RecordingController banner;
    CrossPromoWaterfallSource again;
    again.Initialize([&](AdUnit unit) -> IAdUnitController* { return unit == AdUnit::Banner ? &banner : nullptr; });
    ASSERT_TRUE(RunUntil([&] { return Logged("consent changed while the identifier was read; it is not sent."); },
                         30));
    // The identifier that arrived late is discarded, and the one query counted below is the first
    // source's.
    EXPECT_EQ(again.Idfa(), kZero);
    EXPECT_EQ(server.Count(Counter::QueueQueries), 1);
}

TEST_F(WaterfallSourceTest, AGarbledAnswerFillsNothingAndIsNotKept) {
    server.SetMode(ServerMode::Garbage);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Logged("Exception occured while querying for ads. Exception:"); }, 10));
    // The More Games failure can be logged in either of two ways, and both are accepted. The full
    // stop after "ads" in the check above keeps the queue query's message apart from this one.
    ASSERT_TRUE(RunUntil([&] { return Logged("Exception occured while querying for ads (More Games)") ||
                                      Logged("Error deserializing response."); },
                         5));
    EXPECT_FALSE(Source().IsInitialized());
    for (const AdUnit unit : kQueueUnits) {
        EXPECT_FALSE(Service().GetAdUnitController(unit)->IsAvailable());
    }

    // The next query of the process asks the server again rather than replaying the garbage.
    server.SetMode(ServerMode::Normal);
    RecordingController interstitial;
    CrossPromoWaterfallSource again;
    again.Initialize([&](AdUnit unit) -> IAdUnitController* {
        return unit == AdUnit::Interstitial ? &interstitial : nullptr;
    });
    ASSERT_TRUE(RunUntil([&] { return again.IsInitialized(); }, 5));
    // The garbled exchange and the new one. Had the garbled answer been kept for replay, the count
    // would still be 1.
    EXPECT_EQ(server.Calls(Server::QueueRoute).size(), 2u);
    ASSERT_EQ(interstitial.received.size(), 1u);
    EXPECT_EQ(interstitial.received[0].size(), 4u);
}

TEST_F(WaterfallSourceTest, ABusyServerIsAskedAgainUntilItAnswers) {
    server.SetMode(ServerMode::Unavailable);
    Start();
    // Counts requests received rather than answers, since nothing is filled in this mode. Three of
    // them show that the retry itself is repeated.
    ASSERT_TRUE(RunUntil([&] { return server.Calls(Server::QueueRoute).size() >= 3; }, 20));
    EXPECT_FALSE(Source().IsInitialized());
    // The mode changes under a source that is still retrying; a later attempt of the same run gets
    // the answer, without a new Start.
    server.SetMode(ServerMode::Normal);
    ASSERT_TRUE(QueuesFilled(60));
    EXPECT_TRUE(Service().GetAdUnitController(AdUnit::Rewarded)->IsAvailable());
    EXPECT_TRUE(Logged("This failure is eligible for retry attempts."));
}

TEST_F(WaterfallSourceTest, AVanishedServerIsAskedAgainInNewWindowsAndTheGameGoesOn) {
    server.SetMode(ServerMode::Gone);
    Start();
    // With a 30 second wait and the next window at about 62 s, the first window ends near 32 s, so
    // 40 s lands inside the wait. The 40 s allowed further down reach to 80 s, past the opening of
    // the next window.
    StepSeconds(40);
    EXPECT_FALSE(Source().IsInitialized());
    EXPECT_TRUE(Logged("This usually means that there is no connection to the server."));
    EXPECT_TRUE(Logged("Waiting 30 seconds to try again."));
    // The connection failures were handled on the way and did not surface as uncaught exceptions.
    EXPECT_EQ(Engine::UncaughtCount(), 0u);
    server.SetMode(ServerMode::Normal);
    ASSERT_TRUE(QueuesFilled(40));  // The next window opens about 62 s in.
    EXPECT_TRUE(Service().GetAdUnitController(AdUnit::Banner)->IsAvailable());
}

TEST_F(WaterfallSourceTest, AnAnswerThatComesAfterTheEndIsDropped) {
    server.SetSlowSeconds(0.5);
    server.SetMode(ServerMode::Slow);
    Start();
    // Waits for the sending to be logged, not for an answer, so that Deinitialize falls between
    // the two.
    ASSERT_TRUE(RunUntil([&] { return Logged("[CPWaterfallSource] Sent at"); }, 10));
    Service().Deinitialize();
    ASSERT_TRUE(RunUntil([&] { return Logged("Service has been de-initialized before the response has arrived"); },
                         30));
    // The controllers can still be reached after Deinitialize, and the late answer has filled none
    // of them.
    for (const AdUnit unit : kQueueUnits) {
        EXPECT_FALSE(Service().GetAdUnitController(unit)->IsAvailable());
    }

    // A source that is gone when its answer comes leaves nothing behind to call.
    auto gone = std::make_unique<CrossPromoWaterfallSource>();
    RecordingController banner;
    // Every unit leads to the same recorder, so a single late delivery for any of them would show.
    gone->Initialize([&](AdUnit) -> IAdUnitController* { return &banner; });
    // Destroyed before another frame has run. The recorder lives on through the five seconds that
    // follow, so a late call would be recorded there.
    gone.reset();
    StepSeconds(5);
    EXPECT_TRUE(banner.received.empty());
    EXPECT_EQ(Engine::UncaughtCount(), 0u);
}

}  // namespace
}  // namespace CrossPromoTests
