// Cross-promotion's HTTP client against the cross-promotion server on loopback: what each answer gives, and when
// the attempts go out on the virtual clock while the server is down, busy or refusing.

#include <gtest/gtest.h>

#include "framework/crosspromo/waterfall/waterfall_protocol.hpp"
#include "tests/framework/crosspromo/waterfall/loopback_fixture.hpp"

namespace CrossPromoTests {
namespace {

using Vantorel::CrossPromo::WaterfallSource::CrossPromoWaterfallQuery;

// Put in front of the handler's messages; some checks below match it together with the text.
constexpr const char* kPrefix = "[Test]";
constexpr const char* kIdentifier = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// A complete query with fixed values. The product id is what the tests look for in the bodies that
// reached the server, and the units decide which answer the server gives.
CrossPromoWaterfallQuery Query(std::vector<std::string> units = {"interstitial"}) {
    CrossPromoWaterfallQuery query;
    query.productId = "com.vantorel.Marvesh";
    query.idfa = kIdentifier;
    query.userCountry = "DE";
    query.userRegion = "DE";
    query.resolution = {540, 960};
    query.osType = "android";
    query.osVersion = "Linux";
    query.supportedClickTargets = {"android", "web"};
    query.adUnits = std::move(units);
    query.deviceModel = "Desktop";
    return query;
}

/// A payload the server refuses: not the query's fields.
struct NotAQuery {
    std::string productId = "com.vantorel.Marvesh";
};

class NetworkHandlerTest : public LoopbackTest {
protected:
    // Steps the loop until the task ends or the virtual seconds run out. A timeout is recorded as
    // a failure and a default value is returned, so Result() is never asked of an unfinished task.
    // A caller that expects false or an empty result still fails on a timeout, through the check
    // inside.
    template <class T>
    T Finish(Engine::Task<T> task, double seconds) {
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, seconds)) << "still running after " << seconds << " s";
        return task.IsDone() ? task.Result() : T{};
    }
};

}  // namespace
}  // namespace CrossPromoTests

// Only productId is registered, so the body is {"productId":"com.vantorel.Marvesh"}, the very text
// that the refusal case looks for in the log. The namespaces are closed above and reopened below
// so that the registration stands at global scope.
ENGINE_TYPE(CrossPromoTests::NotAQuery, Engine::NoBase, FIELDS(productId));

namespace CrossPromoTests {
namespace {

TEST_F(NetworkHandlerTest, EachAnswerOfTheServerGivesItsResultAtTheFirstAttempt) {
    struct Case {
        const char* what;
        ServerMode mode;
        std::vector<std::string> units;
        bool refusedPayload;
        bool text;              ///< A text comes back (else nothing).
        const char* logged;     ///< The message that tells what happened.
    };
    // The refusal case leaves its units empty because it sends NotAQuery instead of a query. The
    // garbage case succeeds because the handler hands the text on without judging it; making sense
    // of it is left to whoever asked.
    const Case cases[] = {
        {"a queue", ServerMode::Normal, {"interstitial"}, false, true, "JSON RESPONSE {\"productId\""},
        {"nothing to promote (204)", ServerMode::Normal, {"nothing"}, false, false,
         "Queue request was successful, but no content has been received."},
        {"a refusal (400)", ServerMode::Normal, {}, true, false,
         "No retry attempts will be made. Request sent:{\"productId\":\"com.vantorel.Marvesh\"}. Response "
         "received:{\"error\":"},
        {"garbage is a text like any other", ServerMode::Garbage, {"interstitial"}, false, true, "JSON RESPONSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetMode(c.mode);
        log.clear();
        // The server keeps its calls across the cases, so each case counts from where the last one
        // ended. The log is cleared instead.
        const size_t before = server.Calls().size();
        NetworkHandler handler;
        // Only the chosen branch sends anything, so each case makes a single request.
        const auto result =
            c.refusedPayload
                ? Finish(handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, NotAQuery{}, kPrefix), 5)
                : Finish(handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, Query(c.units), kPrefix), 5);
        EXPECT_EQ(result.has_value(), c.text);
        // One call each: neither the 204 nor the 400 leads to a second attempt.
        EXPECT_EQ(server.Calls().size() - before, 1u);
        EXPECT_TRUE(AnyLogged(c.logged));
        EXPECT_FALSE(AnyLogged("on retry attempt"));
    }
}

TEST_F(NetworkHandlerTest, ABusyServerIsAskedWithDoublingPausesForHalfAnHourThenGivenUp) {
    server.SetMode(ServerMode::Unavailable);
    auto query = Query();
    NetworkHandler handler;
    auto task = handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, query, kPrefix);
    // The task has already begun at this point. Every attempt must repeat the body made at the
    // call, so the changed id must not appear in any of them.
    query.productId = "com.vantorel.Changed";  // The body was made at the call.
    std::vector<double> times;
    // The schedule needs 2047.5 s: the twelfth attempt goes out at 1023.5 s, and one more pause of
    // 1024 s follows it before the handler gives up. The rest is slack for the frames that the
    // exchanges cost.
    StepNoting(2060, times);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result().has_value());
    // Pauses start at half a second and double, so attempt n goes out at 0.5 * (2^(n-1) - 1)
    // seconds. The fourth comes at 0.5 + 1 + 2 = 3.5 and the twelfth at 0.5 * 2047 = 1023.5.
    const double expected[] = {0, 0.5, 1.5, 3.5, 7.5, 15.5, 31.5, 63.5, 127.5, 255.5, 511.5, 1023.5};
    // Stops the test on a mismatch, because the loop below indexes the expected times by the
    // number of calls noted.
    ASSERT_EQ(times.size(), std::size(expected));
    // The tolerance grows with the attempt, from 0.05 s for the first to 0.6 s for the twelfth,
    // since the extra frames add up.
    for (size_t i = 0; i < times.size(); ++i) {
        // Each exchange costs a frame or two of the virtual clock on top of the pauses.
        EXPECT_NEAR(times[i], expected[i], 0.05 * (i + 1)) << "attempt " << i + 1;
    }
    for (const auto& call : server.Calls()) {
        EXPECT_EQ(call.body, server.Calls().front().body);
        EXPECT_NE(call.body.find("com.vantorel.Marvesh"), std::string::npos);
    }
    // The last attempt is reported as eligible for a retry like the others, hence twelve. The
    // giving up is a message of its own, logged once.
    EXPECT_EQ(Logged(Engine::LogType::Error, "This failure is eligible for retry attempts."), 12);
    EXPECT_EQ(Logged(Engine::LogType::Error,
                     "[Test] Could not retrieve data from the server after 12 attempts. No further attempts will be "
                     "made."),
              1);
}

// A server that cannot be reached is treated differently from a busy one. A window has six
// attempts, with pauses of 0.5 + 1 + 2 + 4 + 8 + 16 = 31.5 s; after 30 s of cooling off the next
// window opens at 61.5 s, and the one after it at 123 s. This goes on without a final failure.
TEST_F(NetworkHandlerTest, WhileTheServerIsGoneWindowsOfThirtySecondsCoolOffAndTheFirstAttemptBackSucceeds) {
    server.SetMode(ServerMode::Gone);
    NetworkHandler handler;
    auto task = handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, Query(), kPrefix);
    // The condition never holds, so this simply lets 120 s pass; the returned false is expected
    // and ignored. The time must stay below 123 s, or attempts of the third window would join the
    // counts.
    StepUntil([] { return false; }, 120);
    EXPECT_FALSE(task.IsDone());
    // Two windows of six attempts, each ending with the cool-off; the third window has not opened yet.
    EXPECT_EQ(Logged(Engine::LogType::Warning, "This usually means that there is no connection to the server."), 12);
    EXPECT_EQ(Logged(Engine::LogType::Info,
                     "[Test] Could not retrieve data from the server after 6 attempts. Waiting 30 seconds to try "
                     "again."),
              2);
    // The server returns during the second cool-off. Nothing wakes the handler early, so the
    // request goes out only when the third window opens.
    server.SetMode(ServerMode::Normal);
    const double back = Engine::Time::RealTime();
    const auto text = Finish(task, 10);
    EXPECT_TRUE(text.has_value());
    // Attempts made while the server was gone left no trace in its calls, so the successful one is
    // the only entry.
    EXPECT_EQ(server.Calls().size(), 1u);
    EXPECT_NEAR(Engine::Time::RealTime() - back, 3.0, 0.5);  // The third window opens about 123 s in.
}

TEST_F(NetworkHandlerTest, ACancelledRequestGivesUpWhenItsNextWindowOpens) {
    server.SetMode(ServerMode::Gone);
    NetworkHandler handler;
    auto task = handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, Query(), kPrefix);
    // Five seconds in, the first window is still in the middle of its attempts.
    StepUntil([] { return false; }, 5);
    handler.CancelRequests();
    // Cancelling does not end the task at once: the handler finishes the window and its cool-off,
    // 31.5 + 30 = 61.5 s, and notices the cancellation when it would open the next one. The limit
    // of 70 s counts from the fifth second, so it leaves room.
    StepUntil([&] { return task.IsDone(); }, 70);
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result().has_value());
    // Compared with the clock itself rather than a noted start, since the request is sent close to
    // time zero.
    EXPECT_NEAR(Engine::Time::RealTime(), 61.5, 0.5);
    EXPECT_EQ(Logged(Engine::LogType::Info, "[Test] The request has been cancelled."), 1);
}

TEST_F(NetworkHandlerTest, TheLogNeverShowsTheAdvertisingIdentifier) {
    NetworkHandler handler;
    Finish(handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, Query(), kPrefix), 5);
    ASSERT_EQ(server.Calls(Server::QueueRoute).size(), 1u);
    // The server must receive the real identifier; only the log is masked.
    EXPECT_NE(server.Calls(Server::QueueRoute)[0].body.find(kIdentifier), std::string::npos);
    // Shows that the body was logged at all. Without it, the check that the identifier is absent
    // would also pass on an empty log. The mask keeps the hyphens and the length of each group.
    EXPECT_TRUE(AnyLogged("\"idfa\":\"********-****-****-****-************\""));
    EXPECT_FALSE(AnyLogged(kIdentifier));

    // Nor in the refusal, which repeats the body it sent.
    server.SetMode(ServerMode::Normal);
    // The queue route refuses this unit, which brings up the message that repeats the request. The
    // log is not cleared in between, so the check after it covers both requests.
    auto refused = Query({"moreGames"});
    Finish(handler.SendJsonPostAsync(server.Url(), Server::QueueRoute, refused, kPrefix), 5);
    EXPECT_TRUE(AnyLogged("No retry attempts will be made."));
    EXPECT_FALSE(AnyLogged(kIdentifier));
    // The zero identifier says nothing and stays readable.
    EXPECT_EQ(NetworkHandler::MaskIdentifiers(R"({"idfa":"00000000-0000-0000-0000-000000000000","x":1})"),
              R"({"idfa":"00000000-0000-0000-0000-000000000000","x":1})");
    // An identifier from a spoilt store, far longer than any real one, is masked whole without running out of stack;
    // a value with an escape in it is not a plain identifier and is left as it is.
    const std::string huge(300'000, 'a');
    // The mask has one asterisk per character, so 300,000 letters give 300,000 asterisks, and the
    // text after the value is unchanged.
    EXPECT_EQ(NetworkHandler::MaskIdentifiers(R"({"idfa":")" + huge + R"(","x":1})"),
              R"({"idfa":")" + std::string(huge.size(), '*') + R"(","x":1})");
    // Both values stand in one text: skipping the first must not stop the search, and the second,
    // "ab-c", becomes "**-*".
    EXPECT_EQ(NetworkHandler::MaskIdentifiers(R"({"idfa":"a\"b","idfa":"ab-c"})"), R"({"idfa":"a\"b","idfa":"**-*"})");
    // A value without its closing quote is not matched, and the text comes back unchanged.
    EXPECT_EQ(NetworkHandler::MaskIdentifiers(R"({"idfa":"abc)"), R"({"idfa":"abc)");
}

TEST_F(NetworkHandlerTest, TrackingCallsCountAsDeliveredByTheirAnswer) {
    struct Case {
        const char* what;
        ServerMode mode;
        std::string path;
        bool delivered;
        double seconds;  ///< When the answer came, on the virtual clock.
    };
    // A tracking call follows the same schedule as a queue request. A 404 is final and answers at
    // once, while a 503 is retried twelve times over, 0.5 * (2^12 - 1) = 2047.5 s in all.
    const Case cases[] = {
        {"counted", ServerMode::Normal, "/track/impression?app=x", true, 0},
        {"unknown address (404)", ServerMode::Normal, "/track/nowhere", false, 0},
        {"busy to the end (503)", ServerMode::Unavailable, "/track/impression?app=x", false, 2047.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetMode(c.mode);
        // The cases share one virtual clock, and the last takes over half an hour of it, so each
        // is measured from its own start.
        const double start = Engine::Time::RealTime();
        NetworkHandler handler;
        EXPECT_EQ(Finish(handler.SendGetAsync(server.Url() + c.path, "[CP]"), 2100), c.delivered);
        EXPECT_NEAR(Engine::Time::RealTime() - start, c.seconds, 1.0);
    }
    // Counted over all the cases: only the first adds to it, and the attempts answered with 503 do
    // not.
    EXPECT_EQ(server.Count(Counter::Impressions), 1);
}

TEST_F(NetworkHandlerTest, OnlyWebAddressesAreCalled) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        NetworkHandler handler;
        // The two kinds of request turn a bad address down differently: a tracking call ends as a
        // failed task, a post as a finished one without a text. For that reason the first is
        // polled by hand and only the second goes through Finish.
        auto get = handler.SendGetAsync(url, "[CP]");
        StepUntil([&] { return get.IsDone(); }, 1);
        EXPECT_TRUE(get.IsFailed());
        auto post = handler.SendJsonPostAsync(url, Server::QueueRoute, Query(), kPrefix);
        EXPECT_FALSE(Finish(post, 1).has_value());
    }
    EXPECT_TRUE(server.Calls().empty());
}

TEST(NetworkHandlerAddress, TheRouteReplacesThePathOfTheServerAddress) {
    // Scheme, host, port and query of the server's address are kept, its path is replaced and its
    // fragment dropped: "/v2/old?key=1" becomes "/api/runtime/queue?key=1".
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/runtime/queue"},
        {"https://promo.example.org/v2/old?key=1", "https://promo.example.org/api/runtime/queue?key=1"},
        {"https://promo.example.org/", "https://promo.example.org/api/runtime/queue"},
        {"http://h:1?a=b#frag", "http://h:1/api/runtime/queue?a=b"},
    };
    for (const auto& [server, address] : cases) {
        EXPECT_EQ(NetworkHandler::RequestAddress(server, "/api/runtime/queue"), address) << server;
    }
    // A route without a leading slash gets one.
    EXPECT_EQ(NetworkHandler::RequestAddress("http://h", "api/get-skad-signature"), "http://h/api/get-skad-signature");
}

}  // namespace
}  // namespace CrossPromoTests

#include "framework/crosspromo/waterfall/api_connector.hpp"

namespace CrossPromoTests {
namespace {

namespace Api = Vantorel::CrossPromo::WaterfallSource::ApiConnector;

// A target without fields: reading into it shows only whether a result came back, not what was in
// it.
struct Nothing {};

TEST(ApiConnectorRoute, PlaceholdersAreFilledAndEscaped) {
    const Api::Route route("api/Whitelists/{productId}/{kind}");
    EXPECT_EQ(route.Build({{"productId", "com.vantorel.Marvesh"}, {"kind", "a b"}}),
              "api/Whitelists/com.vantorel.Marvesh/a%20b");
    // A placeholder without a value stays in the route, braces and all, and raises no error.
    EXPECT_EQ(route.Build({}), "api/Whitelists/{productId}/{kind}");
    // The slash that ends the address and the one that begins the route become one.
    EXPECT_EQ(Api::ApiGetRequest("http://h:1/", Api::Route("/api/x")).Url(), "http://h:1/api/x");
    Api::ApiGetRequest request("http://h", Api::Route("a"));
    EXPECT_THROW(request.SetTimeout(-1), std::invalid_argument);
    // Zero is the lowest timeout accepted; only negative ones are refused.
    request.SetTimeout(0);
    EXPECT_EQ(request.Timeout(), 0);
}

TEST_F(LoopbackTest, AnApiRequestGivesTheBodyOfASuccessAndNothingElse) {
    Api::ApiGetRequest picture(server.Url(), Api::Route("creatives/{game}/picture.jpg"), {{"game", "Corvanth"}});
    auto found = picture.SendAsync();
    ASSERT_TRUE(StepUntil([&] { return found.IsDone(); }, 5));
    // Tested before the dereference below, since a failed request has no body.
    ASSERT_TRUE(found.Result());
    // The body comes back as raw bytes: the picture begins with these three, none of which is
    // plain text.
    EXPECT_EQ(found.Result()->substr(0, 3), "\xFF\xD8\xFF");
    Api::JsonApiGetRequest<Nothing> json(server.Url(), Api::Route("track/impression"));
    auto read = json.SendAndParseAsync();
    Api::JsonApiGetRequest<Nothing> missing(server.Url(), Api::Route("nowhere"));
    auto none = missing.SendAndParseAsync();
    // Both requests are already under way, so one wait covers the success and the 404.
    ASSERT_TRUE(StepUntil([&] { return read.IsDone() && none.IsDone(); }, 5));
    EXPECT_TRUE(read.Result().has_value());
    EXPECT_FALSE(none.Result().has_value());
    EXPECT_TRUE(AnyLogged("[ApiConnector] Request to " + server.Url() + "/nowhere failed with status code 404"));
}

}  // namespace
}  // namespace CrossPromoTests

// No fields are listed, because the struct has none.
ENGINE_TYPE(CrossPromoTests::Nothing, Engine::NoBase);
