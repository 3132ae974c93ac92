// The cross-promotion server stand-in over HTTP on loopback: its answers field by field, the queries it refuses,
// the tracking calls it counts, its creatives and the ways it can be made to fail.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/net/http.hpp"
#include "standins/crosspromo_server/crosspromo_server.hpp"
#include "standins/crosspromo_server/server_json.hpp"
#include "tests/support/mapped_files.hpp"

namespace StandIns::CrossPromo {
namespace {

using Engine::Net::Http;
using Engine::Net::HttpRequest;
using Engine::Net::HttpResponse;

// Starts a cross-promotion server on this machine, queries it over real HTTP and checks its
// answers, its tracking counts, its creatives and its failure modes. Query builds the JSON body
// the queue and more-games routes expect: `units` is pasted in as it stands and so must be a JSON
// array, and the order of the fields matters, as a reordered body is refused. The fixture gives
// each of its tests a server of its own, so counts from one test do not reach another. Tests that
// need a different set of clips or a fresh process make the server themselves.
std::string Query(const std::string& units, const std::string& product = "com.vantorel.Marvesh") {
    return R"({"productId":")" + product +
           R"(","idfa":"00000000-0000-0000-0000-000000000000","idfv":null,"gaid":null,"userCountry":"DE",)"
           R"("userRegion":"DE","resolution":{"width":540,"height":960},"osType":"android","osVersion":"Android",)"
           R"("deviceMemory":0,"userAgent":null,"supportedClickTargets":["android","web"],"adUnits":)" +
           units + R"(,"deviceModel":"Phone"})";
}

class ServerTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to query a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error(); }

    // `type` can be overridden so that a valid body can be sent under the wrong content type,
    // which has to give 415.
    HttpResponse Post(const std::string& route, const std::string& body,
                      const std::string& type = "application/json; charset=utf-8") {
        HttpRequest request;
        request.url = server.Url() + route;
        request.method = "POST";
        request.headers = {{"Content-Type", type}};
        request.body = body;
        return Http::Perform(request);
    }
    HttpResponse Get(const std::string& path) {
        HttpRequest request;
        // Tests pass either a path such as /track/click or a complete URL taken from an answer;
        // the latter is used unchanged.
        request.url = path.starts_with("http") ? path : server.Url() + path;
        return Http::Perform(request);
    }

    // The macro must expand to a string literal, as it is joined to the path at compile time. The
    // server is only constructed here; SetUp starts it.
    Server server{VANTOREL_SOURCE_DIR "/content/common/CrossPromo/server"};
};

using Engine::Testing::InAFreshProcess;
using Engine::Testing::Mapped;

// The HTTP server library, with the TLS library it sets up as it loads, comes with the first server started.
TEST(ServerLibrary, TheHttpServerLibraryIsLoadedWhenAServerStartsAndNotBefore) {
    // A library stays mapped once another test in the same process has started a server, so the
    // checks for its absence need a process of their own.
    InAFreshProcess([&] {
        for (const char* library : {"libcpp-httplib", "libssl", "libcrypto"}) {
            EXPECT_FALSE(Mapped(library)) << library << " is loaded with the program";
        }
        Server server{VANTOREL_SOURCE_DIR "/content/common/CrossPromo/server"};
        EXPECT_FALSE(Mapped("libcpp-httplib")) << "made, not started";
        ASSERT_TRUE(server.Start()) << server.Error();
        EXPECT_TRUE(Mapped("libcpp-httplib"));
        // A real request shows that the library works once loaded, and that the call is recorded
        // along with its parameter.
        const HttpResponse answer = Http::Perform({.url = server.Url() + Server::ImpressionRoute + "?game=Torvik"});
        EXPECT_EQ(answer.status, 200) << answer.message;
        EXPECT_EQ(answer.body, "{}");
        EXPECT_EQ(answer.headers.at("content-type"), "application/json");
        ASSERT_EQ(server.Calls(Server::ImpressionRoute).size(), 1u);
        EXPECT_EQ(server.Calls(Server::ImpressionRoute)[0].Param("game"), "Torvik");
    });
}

TEST_F(ServerTest, TheQueueAnswerHoldsTheUnitsAskedForWithOtherGamesOfTheCodeBase) {
    // The units are asked for with the interstitial first, yet the banner comes first in the
    // answer.
    const auto answer = Post(Server::QueueRoute, Query(R"(["interstitial","banner","nothing"])"));
    ASSERT_EQ(answer.status, 200);
    const JsonValue response = JsonValue::Parse(answer.body);
    EXPECT_EQ(response.Find("productId")->text, "com.vantorel.Marvesh");
    const auto& queues = response.Find("queues")->items;
    ASSERT_EQ(queues.size(), 2u);  // In the server's order, the unknown unit left out.
    EXPECT_EQ(queues[0].Find("adUnit")->text, "banner");
    EXPECT_EQ(queues[1].Find("adUnit")->text, "interstitial");
    for (const auto& queue : queues) {
        const auto& items = queue.Find("queue")->items;
        ASSERT_EQ(items.size(), 4u);
        for (const auto& item : items) {
            const std::string id = item.Find("productId")->text;
            SCOPED_TRACE(id);
            // A game is not promoted to its own players, so the asking product must not turn up in
            // either queue.
            EXPECT_NE(id, "com.vantorel.Marvesh");
            EXPECT_EQ(id, "com.vantorel." + item.Find("productName")->text);
            const JsonValue& google = *item.Find("clickTargets")->Find("googlePlay");
            EXPECT_EQ(google.Find("bundleId")->text, id);
            EXPECT_EQ(google.Find("url")->text, "https://play.google.com/store/apps/details?id=" + id);
            const JsonValue& analytics = *item.Find("analytics");
            // The tracking address is compared whole: `app` is the promoted game, `unit` the queue
            // it came from and `source` the game that asked.
            EXPECT_EQ(analytics.Find("onImpression")->items[0].Find("uri")->text,
                      server.Url() + "/track/impression?app=" + id + "&unit=" + queue.Find("adUnit")->text +
                          "&source=com.vantorel.Marvesh");
            EXPECT_EQ(analytics.Find("onClick")->items[0].Find("method")->text, "GET");
            for (const auto& asset : item.Find("assets")->items) {
                for (const char* key : {"url", "adUnitFormat", "assetId", "originalName", "size"}) {
                    // Stops the test before the next line would go through a null pointer. The
                    // size is read as text as well, so it must not be empty either.
                    ASSERT_TRUE(asset.Find(key)) << key;
                    EXPECT_FALSE(asset.Find(key)->text.empty()) << key;
                }
                // Fetching each address catches a creative that is listed but not served.
                EXPECT_EQ(Get(asset.Find("url")->text).status, 200) << asset.Find("url")->text;
            }
        }
    }
    std::vector<std::string> formats;
    for (const auto& asset : queues[1].Find("queue")->items[0].Find("assets")->items) {
        formats.push_back(asset.Find("adUnitFormat")->text);
    }
    // Comparing whole vectors fixes the order of the formats as well as their presence.
    EXPECT_EQ(formats, (std::vector<std::string>{"htmlInterstitialFormat", "videoInterstitialFormat",
                                                 "htmlInterstitialFormatLandscape",
                                                 "videoInterstitialFormatLandscape"}));
}

TEST(ServerSquare, PromotesOnlyGamesWithAClipAndHandsItTheClip) {
    // The square plays its creative as a video and shows the next game when it ends: a picture in place of the
    // clip would end at its first frame and bring the next game, and its impression, several times a second.
    const auto clips = std::filesystem::temp_directory_path() / ("server_square_" + std::to_string(::getpid()));
    // The process id in the directory's name keeps two runs at the same time from sharing their
    // clips.
    std::filesystem::create_directories(clips);
    for (const char* name : {"promo_corvanth.mp4", "promo_feldrin.mp4"}) {
        // The temporary stream closes at the end of the statement, so the clip is written out
        // before a server looks for it.
        std::ofstream(clips / name) << "a clip";
    }
    // The second pass gives the server no clip directories. The embedded queue must still be in
    // the answer, but empty.
    for (const bool withClips : {true, false}) {
        SCOPED_TRACE(withClips ? "two games with a clip" : "no clips");
        Server server{VANTOREL_SOURCE_DIR "/content/common/CrossPromo/server",
                      withClips ? std::vector<std::filesystem::path>{clips} : std::vector<std::filesystem::path>{}};
        ASSERT_TRUE(server.Start()) << server.Error();
        HttpRequest request;
        request.url = server.Url() + Server::QueueRoute;
        request.method = "POST";
        request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        request.body = Query(R"(["banner","embedded"])");
        const auto answer = Http::Perform(request);
        ASSERT_EQ(answer.status, 200);
        const JsonValue response = JsonValue::Parse(answer.body);
        const auto& queues = response.Find("queues")->items;
        ASSERT_EQ(queues.size(), 2u);
        EXPECT_EQ(queues[0].Find("queue")->items.size(), 4u) << "the banner shows pictures of any game";
        ASSERT_EQ(queues[1].Find("adUnit")->text, "embedded");
        std::vector<std::string> promoted;
        for (const auto& item : queues[1].Find("queue")->items) {
            promoted.push_back(item.Find("productName")->text);
            const auto& assets = item.Find("assets")->items;
            // Where the interstitial offers four assets, the square must offer its clip alone.
            ASSERT_EQ(assets.size(), 1u);
            EXPECT_EQ(assets[0].Find("adUnitFormat")->text, "hdEmbeddedFormat");
            HttpRequest clip;
            clip.url = assets[0].Find("url")->text;
            const auto served = Http::Perform(clip);
            EXPECT_EQ(served.headers.at("content-type"), "video/mp4") << clip.url;
            // The body is the text written above, which proves that the file from the given
            // directory is what gets served.
            EXPECT_EQ(served.body, "a clip");
        }
        // The file names decide who is promoted: promo_corvanth.mp4 brings in Corvanth, and games
        // without such a file stay out.
        EXPECT_EQ(promoted, withClips ? (std::vector<std::string>{"Corvanth", "Feldrin"}) : std::vector<std::string>{});
    }
    std::filesystem::remove_all(clips);
}

TEST_F(ServerTest, TheMoreGamesAnswerListsEveryOtherGameOnItsPage) {
    const auto answer = Post(Server::MoreGamesRoute, Query(R"(["moreGames"])", "com.vantorel.Sorvane"));
    ASSERT_EQ(answer.status, 200);
    const JsonValue response = JsonValue::Parse(answer.body);
    // Both objects are keyed by product id and must cover the same number of games, with the
    // asking game left out.
    EXPECT_EQ(response.Find("clickTargets")->members.size(), 39u);
    EXPECT_EQ(response.Find("analytics")->members.size(), 39u);
    EXPECT_FALSE(response.Find("clickTargets")->Find("com.vantorel.Sorvane"));
    const auto page = Get(response.Find("htmlUrl")->text);
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("data-platform-id=\"com.vantorel.Marvesh\""), std::string::npos);
    EXPECT_EQ(page.body.find("data-platform-id=\"com.vantorel.Sorvane\""), std::string::npos);
    EXPECT_NE(page.body.find("$whitelist_0$"), std::string::npos);  // For the view to fill in.
    // The double braces are the server's own slots and must all be filled, while the names between
    // dollar signs have to survive.
    EXPECT_EQ(page.body.find("{{"), std::string::npos);
    // Each game's tile shows its icon, fetched by the view from the server.
    const std::string icon = server.Url() + "/creatives/Marvesh/square.jpg";
    EXPECT_NE(page.body.find("src=\"" + icon + "\""), std::string::npos);
    EXPECT_EQ(Get(icon).headers["content-type"], "image/jpeg");
}

TEST_F(ServerTest, QueriesThatAreNotTheClientsAreRefused) {
    struct Case {
        const char* what;
        const char* route;
        std::string body;
        int status;
        const char* type;
    };
    std::string reordered = Query(R"(["banner"])");
    // The searched text is 23 characters long: two fields of 11 and a comma. Only the order of the
    // two changes, so a refusal can have no other cause.
    reordered.replace(reordered.find("\"idfv\":null,\"gaid\":null"), 23, "\"gaid\":null,\"idfv\":null");
    // The first six rows each go wrong in one way. The last is well formed but asks only for an
    // unknown unit, which gives an empty success rather than an error.
    const Case cases[] = {
        {"not JSON", Server::QueueRoute, "<html>", 400, "application/json"},
        {"a field missing", Server::QueueRoute, R"({"productId":"com.vantorel.Marvesh"})", 400, "application/json"},
        {"fields out of order", Server::QueueRoute, reordered, 400, "application/json"},
        {"not sent as JSON", Server::QueueRoute, Query(R"(["banner"])"), 415, "text/plain"},
        {"more games on the queue route", Server::QueueRoute, Query(R"(["banner","moreGames"])"), 400,
         "application/json"},
        {"a unit on the more-games route", Server::MoreGamesRoute, Query(R"(["banner"])"), 400, "application/json"},
        {"nothing this server fills", Server::QueueRoute, Query(R"(["nothing"])"), 204, "application/json"},
    };
    for (const auto& c : cases) {
        // A non-fatal check, so one wrong status does not hide the rows after it; `what` tells
        // which row failed.
        EXPECT_EQ(Post(c.route, c.body, c.type).status, c.status) << c.what;
    }
    EXPECT_EQ(server.Count(Counter::QueueQueries), 1);  // Only the 204 counts as answered.
}

TEST_F(ServerTest, TrackingCallsAreCountedWithTheirParametersInOrder) {
    EXPECT_EQ(Get("/track/impression?app=com.vantorel.Sorvane&unit=banner&af_ad_id=7&af_ad=clip.mp4").status, 200);
    EXPECT_EQ(Get("/track/click?app=com.vantorel.Sorvane&name=a%20b").status, 200);
    EXPECT_EQ(server.Count(Counter::Impressions), 1);
    EXPECT_EQ(server.Count(Counter::Clicks), 1);
    // at() throws if the call was not recorded, where an index would read past the end.
    const auto impression = server.Calls(Server::ImpressionRoute).at(0);
    // The parameters are kept as a list of pairs, so this also checks that they stay in the order
    // of the query string.
    EXPECT_EQ(impression.params, (std::vector<std::pair<std::string, std::string>>{
                                     {"app", "com.vantorel.Sorvane"}, {"unit", "banner"}, {"af_ad_id", "7"},
                                     {"af_ad", "clip.mp4"}}));
    // The %20 sent in the address must arrive decoded as a space.
    EXPECT_EQ(server.Calls(Server::ClickRoute).at(0).Param("name"), "a b");
    const JsonValue report = JsonValue::Parse(server.ReportJson());
    EXPECT_EQ(report.Find("impressions")->number, 1);
    // Impressions and clicks share one list in the report. The impression was sent first, so it is
    // entry 0.
    EXPECT_EQ(report.Find("tracking")->items.size(), 2u);
    EXPECT_EQ(report.Find("tracking")->items[0].Find("params")->Find("af_ad")->text, "clip.mp4");
}

TEST_F(ServerTest, CreativesCarryTheGameAndLeaveTheViewsPlaceholders) {
    const auto page = Get("/creatives/Corvanth/interstitial.html");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.headers.at("content-type"), "text/html");
    EXPECT_NE(page.body.find("Corvanth"), std::string::npos);
    // This placeholder is left for the view, unlike the double braces checked below, which the
    // server must have replaced.
    EXPECT_NE(page.body.find("$asset_path_0$"), std::string::npos);
    EXPECT_NE(page.body.find("document.getElementById('main_video').pause();"), std::string::npos);
    EXPECT_EQ(page.body.find("{{"), std::string::npos);
    const auto picture = Get("/creatives/Corvanth/picture.jpg");
    ASSERT_EQ(picture.status, 200);
    // None of the three bytes is zero, so the literal compares as exactly three characters.
    EXPECT_EQ(picture.body.substr(0, 3), "\xFF\xD8\xFF");  // A JPEG.
    for (const char* still : {"/creatives/Corvanth/square.jpg", "/creatives/Corvanth/banner.jpg"}) {
        EXPECT_EQ(Get(still).headers["content-type"], "image/jpeg") << still;
    }
    EXPECT_EQ(Get(Server::BannerContainerPath).status, 200);
    // An unknown game, a path stepping up out of the game's folder and an unknown route all have
    // to end in 404.
    for (const char* missing : {"/creatives/Nobody/picture.jpg", "/creatives/Corvanth/../games.json", "/elsewhere"}) {
        EXPECT_EQ(Get(missing).status, 404) << missing;
    }
}

TEST_F(ServerTest, ItCanBeBusyGarbledOrGoneAndComesBackOnItsPort) {
    // Remembered so that the end of the test can check that the server returns on the same port.
    const int port = server.Port();
    server.SetMode(ServerMode::Unavailable);
    EXPECT_EQ(Post(Server::QueueRoute, Query(R"(["banner"])")).status, 503);
    EXPECT_EQ(Get("/track/click?app=x").status, 503);
    // A call answered with 503 must not be counted, or the report would show clicks the client was
    // told had failed.
    EXPECT_EQ(server.Count(Counter::Clicks), 0);

    server.SetMode(ServerMode::Garbage);
    const auto garbled = Post(Server::QueueRoute, Query(R"(["banner"])"));
    EXPECT_EQ(garbled.status, 200);
    // The status is 200, so only parsing the body reveals the fault; a client cannot go by the
    // status alone.
    EXPECT_ANY_THROW(JsonValue::Parse(garbled.body));

    server.SetMode(ServerMode::Gone);
    EXPECT_FALSE(server.IsListening());
    const auto refused = Post(Server::QueueRoute, Query(R"(["banner"])"));
    // Status 0 means that no HTTP answer came at all, which sets this case apart from the 503
    // above.
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.error, Engine::Net::HttpError::Connection);

    server.SetMode(ServerMode::Normal);
    // With the port unchanged, addresses handed out before the outage still lead to the server.
    EXPECT_EQ(server.Port(), port);
    EXPECT_EQ(Post(Server::QueueRoute, Query(R"(["banner"])")).status, 200);
}

TEST(ServerModes, ReadAsPlaythroughsWriteThem) {
    // Each successful parse overwrites this one variable, and the checks in the loop compare it
    // straight away.
    ServerMode mode{};
    const std::pair<const char*, ServerMode> names[] = {{"normal", ServerMode::Normal}, {"slow", ServerMode::Slow},
                                                        {"503", ServerMode::Unavailable},
                                                        {"garbage", ServerMode::Garbage}, {"gone", ServerMode::Gone}};
    for (const auto& [name, expected] : names) {
        ASSERT_TRUE(ParseServerMode(name, mode)) << name;
        EXPECT_EQ(mode, expected);
        // Turning the mode back into text must give the very name it was read from. The contents
        // are compared, not the pointers.
        EXPECT_STREQ(ToString(mode), name);
    }
    // Names are matched by case: "slow" is accepted above, "Slow" is not.
    EXPECT_FALSE(ParseServerMode("Slow", mode));
}

}  // namespace
}  // namespace StandIns::CrossPromo
