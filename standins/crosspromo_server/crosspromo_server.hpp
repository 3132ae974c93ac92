#pragma once
// The maker's cross-promotion server, on 127.0.0.1 and a free port: it answers the queue and more-games queries
// with the other games of this code base, serves their creatives (HTML pages and pictures), and counts the
// impression and click tracking calls it receives with their query parameters. Tests and playthroughs can make it
// slow, answer 503 or garbage, or go away and come back on the same port.
//
//     StandIns::CrossPromo::Server server(contentRoot / "common/CrossPromo/server");
//     server.Start();
//     ... server.Url() ... server.Count(StandIns::CrossPromo::Counter::Impressions) ...

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace StandIns::CrossPromo {

/// How the server answers every call.
enum class ServerMode {
    Normal,
    Slow,         ///< Answers after `SlowSeconds` (see `FeedClock`).
    Unavailable,  ///< Answers 503.
    Garbage,      ///< The queries and the creatives get bytes that are no JSON and no page.
    Gone,         ///< The port is closed: every connection is refused.
};

/// Reads "normal", "slow", "503", "garbage" and "gone"; false for anything else.
bool ParseServerMode(std::string_view text, ServerMode& mode);
const char* ToString(ServerMode mode);

/// One call that reached the server.
struct ServerCall {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> params;  ///< The query, decoded, in order.
    std::string body;
    int status = 0;  ///< What the server answered.

    /// The value of the first parameter of that name; empty when there is none.
    std::string Param(std::string_view name) const;
};

/// What `Count` counts: calls answered with success. `IdentifiedQueries`: queries of either kind that carried an
/// advertising identifier other than the zero one.
enum class Counter { QueueQueries, MoreGamesQueries, Creatives, Impressions, Clicks, IdentifiedQueries };
/// "queue", "more-games", "creatives", "impressions", "clicks", "identified"; false for anything else.
bool ParseCounter(std::string_view text, Counter& counter);

class Server {
public:
    static constexpr const char* QueueRoute = "/api/runtime/queue";
    static constexpr const char* MoreGamesRoute = "/api/runtime/MoreGamesQueue";
    static constexpr const char* ImpressionRoute = "/track/impression";
    static constexpr const char* ClickRoute = "/track/click";
    static constexpr const char* CreativesRoute = "/creatives/";
    /// The page that hosts banner and interactive-icon creatives.
    static constexpr const char* BannerContainerPath = "/creatives/banner_container.html";
    /// Seconds a slow server waits before it answers, unless told otherwise.
    static constexpr double kDefaultSlowSeconds = 4.0;

    /// `folder` holds games.json (the promoted games), pages/ (the creative templates) and pictures/. A game with a
    /// clip "promo_<name in lower case>.mp4" in one of `clipFolders` is promoted with it in place of its picture;
    /// the embedded square, which plays its creative as a video, promotes only games with a clip.
    explicit Server(std::filesystem::path folder, std::vector<std::filesystem::path> clipFolders = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Listens on 127.0.0.1, on `port` or a free one; false when the folder cannot be read or no port was had.
    bool Start(int port = 0);
    /// Closes the port and waits for the calls under way.
    void Stop();
    bool IsListening() const;
    int Port() const;
    /// "http://127.0.0.1:PORT".
    std::string Url() const;
    /// The container page's address on this server.
    std::string BannerContainerUrl() const;
    /// Why `Start` failed.
    const std::string& Error() const;

    /// Any thread, at any time. Leaving `Gone` listens again on the same port.
    void SetMode(ServerMode mode);
    ServerMode Mode() const;
    void SetSlowSeconds(double seconds);
    /// The time a slow answer is measured in, in seconds: a playthrough feeds the game's clock once a frame, so that
    /// a slow answer takes the same frames on any machine. Until it is fed, the machine's own clock.
    void FeedClock(double seconds);

    std::vector<ServerCall> Calls() const;
    /// The calls to one route, in the order they came.
    std::vector<ServerCall> Calls(std::string_view path) const;
    int Count(Counter counter) const;
    /// The counters, and the tracking calls with their parameters, as a JSON object.
    std::string ReportJson() const;

    /// The server the program started, for the playthrough commands; null when there is none.
    static Server* Current();
    static void SetCurrent(Server* server);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace StandIns::CrossPromo
