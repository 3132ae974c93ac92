#include "standins/crosspromo_server/crosspromo_server.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "standins/crosspromo_server/loopback_listener.hpp"
#include "standins/crosspromo_server/server_json.hpp"

namespace StandIns::CrossPromo {
namespace {

namespace fs = std::filesystem;

// Not owned: the pointer is set from outside through SetCurrent, and a server's destructor takes
// it back if it still points at that server.
std::atomic<Server*> current{nullptr};

/// One promoted game of the catalogue.
struct Game {
    // Also the path segment of the game's creative URLs and the stem of its picture files, so the
    // spelling must agree with the files on disk.
    std::string name;
    // Compared with the query's "productId" to keep a game from being promoted to itself.
    std::string bundleId;
    std::string tagline;
    fs::path clip;  ///< Empty when the game has none: its picture stands in.
};

/// A creative of a unit: its format, and whether it is the unit's page or the game's picture.
struct Creative {
    const char* format;
    const char* page;   ///< The template under pages/, or null for one of the game's pictures or its clip.
    const char* still;  ///< The picture: "picture.jpg" (a shot), "square.jpg" or "banner.jpg".
    bool clip;          ///< The game's clip in place of the picture, when it has one.
};

// The position of a creative in the list goes into its asset id, so reordering the list changes
// the ids that clients see.
struct UnitCreatives {
    const char* unit;
    std::vector<Creative> creatives;
    /// The unit plays its creative as a video and moves on when it ends: only games with a clip are promoted there,
    /// since a picture in its place ends at its first frame.
    bool clipsOnly = false;
};

// The order here is the order of the queues in an answer, whatever order the client asked in.
// Built on the first call and shared afterwards.
const std::vector<UnitCreatives>& Units() {
    static const std::vector<UnitCreatives> units = {
        {"banner", {{"hdBannerFormat", nullptr, "banner.jpg", false}}},
        {"embedded", {{"hdEmbeddedFormat", nullptr, "square.jpg", true}}, true},
        {"interactiveIcons", {{"bigInteractiveIconsFormat", nullptr, "square.jpg", false}}},
        {"interstitial",
         {{"htmlInterstitialFormat", "interstitial.html", nullptr, false},
          {"videoInterstitialFormat", nullptr, "picture.jpg", true},
          {"htmlInterstitialFormatLandscape", "interstitial.html", nullptr, false},
          {"videoInterstitialFormatLandscape", nullptr, "picture.jpg", true}}},
        {"rewarded",
         {{"htmlRewardedFormat", "rewarded.html", nullptr, false},
          {"videoRewardedFormat", nullptr, "picture.jpg", true},
          {"htmlRewardedFormatLandscape", "rewarded.html", nullptr, false},
          {"videoRewardedFormatLandscape", nullptr, "picture.jpg", true}}},
    };
    return units;
}

/// The folder of a game's picture of that name; null for any other name.
const char* PictureFolder(std::string_view file) {
    // The null result matters: CreativeFile takes it as "not a picture" and goes on to the pages.
    return file == "picture.jpg" ? "pictures" : file == "square.jpg" ? "squares" : file == "banner.jpg" ? "banners"
                                                                                                       : nullptr;
}

/// What the server tells of a creative's size, in pixels.
const char* SizeOf(std::string_view file) {
    // Takes the word "page" for any HTML creative, not a file name. Whatever is not listed gets
    // the size of "picture.jpg".
    return file == "page"          ? "1080x1920"
           : file == "clip.mp4"    ? "320x320"
           : file == "square.jpg"  ? "150x150"
           : file == "banner.jpg"  ? "720x100"
                                   : "150x267";
}

/// Games a queue holds at most, best first.
constexpr size_t kGamesPerQueue = 4;

// A file that cannot be opened gives an empty string, not an error, so callers that must tell the
// two apart check for the file first. Binary mode keeps the bytes of pictures and clips unchanged.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on behind the inserted value, so a value that contains the key is not expanded
// again and the loop ends. The key must not be empty, since an empty one is found at every
// position.
std::string Replace(std::string text, std::string_view key, std::string_view value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// Single quotes pass unchanged, so a template has to put the result in text or in a double-quoted
// attribute. Working one character at a time keeps the "&" of an entity just written from being
// escaped again.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

/// A colour of the games' palette for a game's badge, the same for a name every time.
std::string ColourOf(std::string_view name) {
    static constexpr const char* kPalette[] = {"#E85D4A", "#F2A33A", "#3FAE6A", "#3A8FD9",
                                               "#8E5BD9", "#D94A8C", "#2FB3B3", "#6C7A89"};
    // 32-bit FNV-1a, written out because std::hash may differ between libraries. The product wraps
    // at 32 bits by design, and the cast keeps bytes above 127 from being sign-extended. With
    // eight colours only the low three bits decide: "A" gives index 4, "#8E5BD9".
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return kPalette[hash % std::size(kPalette)];
}

// Undoes the encoding of a query part: "a%2Fb+c" becomes "a/b c". A percent sign without two hex
// digits behind it is kept as it stands, so "100%" stays "100%".
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Both characters were found to be hex digits, so std::stoi cannot throw here, and the
            // value is at most 255.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The query of a request target, in the order written.
std::vector<std::pair<std::string, std::string>> QueryOf(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> params;
    // No question mark means no parameters, which is a normal request and not an error.
    const size_t question = target.find('?');
    if (question == std::string::npos) {
        return params;
    }
    std::string_view query(target);
    query.remove_prefix(question + 1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        // Without a further "&" the length is npos, and substr then takes all that is left.
        const std::string_view pair = query.substr(0, amp);
        const size_t equals = pair.find('=');
        // Empty pairs are dropped and a key without "=" gets an empty value: "a=1&&b" gives (a, 1)
        // and (b, ""). Only the first "=" splits, so "x=1=2" has the value "1=2". Splitting comes
        // before decoding, so an encoded "&" or "=" stays part of its value.
        if (!pair.empty()) {
            params.emplace_back(Decode(pair.substr(0, equals)),
                                equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return params;
}

// Without a question mark find gives npos and the whole target is the path. Unlike the parameters,
// the path is not percent-decoded.
std::string PathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

/// The query's fields in the order the client writes them, each with the kinds it may have.
struct Field {
    const char* key;
    std::vector<JsonValue::Kind> kinds;
};

// Returns the first problem found, in words for the 400 answer, or an empty string when the query
// is accepted. Code behind it dereferences Find() without a null check, so it may only run on a
// query that passed here.
std::string CheckQuery(const JsonValue& query, bool moreGames) {
    using K = JsonValue::Kind;
    // Position counts as well as name: the first member must be "productId", the second "idfa",
    // and so on. A field added to the client's query has to be added here at the same place.
    static const std::vector<Field> fields = {
        {"productId", {K::String}},        {"idfa", {K::String}},
        {"idfv", {K::Null, K::String}},    {"gaid", {K::Null, K::String}},
        {"userCountry", {K::String, K::Null}}, {"userRegion", {K::String, K::Null}},
        {"resolution", {K::Object}},       {"osType", {K::String}},
        {"osVersion", {K::String, K::Null}}, {"deviceMemory", {K::Number}},
        {"userAgent", {K::Null, K::String}}, {"supportedClickTargets", {K::Array}},
        {"adUnits", {K::Array}},           {"deviceModel", {K::String, K::Null}},
    };
    if (query.kind != K::Object) {
        return "the query is no JSON object";
    }
    // Comes before the loop because the loop indexes members by the table's positions. An equal
    // count, together with the key check at each position, also rules out duplicate and surplus
    // fields.
    if (query.members.size() != fields.size()) {
        return "the query has " + std::to_string(query.members.size()) + " fields, not " +
               std::to_string(fields.size());
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& [key, value] = query.members[i];
        if (key != fields[i].key) {
            return "field " + std::to_string(i + 1) + " is '" + key + "', not '" + fields[i].key + "'";
        }
        // Kinds with Null in their list may be sent as null, but may not be left out.
        if (std::ranges::find(fields[i].kinds, value.kind) == fields[i].kinds.end()) {
            return std::string("'") + fields[i].key + "' has the wrong kind of value";
        }
    }
    // From here on each Find() of a listed key is known to succeed, since the loop has seen all of
    // them.
    if (query.Find("productId")->text.empty()) {
        return "'productId' is empty";
    }
    // Only the length is checked. The all-zero identifier has 36 characters too and passes;
    // IsIdentified tells it apart later.
    if (query.Find("idfa")->text.size() != 36) {
        return "'idfa' is no identifier of 36 characters";
    }
    const JsonValue& resolution = *query.Find("resolution");
    // The count is tested first so that the two indexes behind it are valid. Width must come
    // before height.
    if (resolution.members.size() != 2 || resolution.members[0].first != "width" ||
        resolution.members[1].first != "height" || !resolution.members[0].second.IsInteger() ||
        !resolution.members[1].second.IsInteger()) {
        return "'resolution' is not {width, height} in whole pixels";
    }
    if (!query.Find("deviceMemory")->IsInteger()) {
        return "'deviceMemory' is no integer";
    }
    // Later steps read the text of these items directly, so anything but text is refused here.
    for (const char* list : {"supportedClickTargets", "adUnits"}) {
        for (const auto& item : query.Find(list)->items) {
            if (item.kind != K::String) {
                return std::string("'") + list + "' holds something other than text";
            }
        }
    }
    const auto& units = query.Find("adUnits")->items;
    const bool asksMoreGames = std::ranges::any_of(units, [](const JsonValue& u) { return u.text == "moreGames"; });
    // On the more-games route ["moreGames"] passes and ["moreGames", "banner"] does not; on the
    // queue route the name is refused wherever it stands. An empty list passes on the queue route
    // and leads to a 204.
    if (moreGames && (units.size() != 1 || !asksMoreGames)) {
        return "the more-games query asks for \"moreGames\" alone";
    }
    if (!moreGames && asksMoreGames) {
        return "the queue query does not ask for \"moreGames\"";
    }
    return {};
}

/// Whether a query carried an advertising identifier other than the zero one.
bool IsIdentified(const std::string& body) {
    // Count hands over bodies of calls that were answered with success, and in garbage mode a
    // query gets 200 without being looked at. A body may therefore be no JSON at all, and then
    // counts as not identified.
    try {
        const JsonValue query = JsonValue::Parse(body);
        const JsonValue* idfa = query.Find("idfa");
        return idfa && idfa->kind == JsonValue::Kind::String &&
               idfa->text != "00000000-0000-0000-0000-000000000000";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Matches whole words, case included, and leaves `mode` untouched when none fits. The words are
// the ones ToString gives back.
bool ParseServerMode(std::string_view text, ServerMode& mode) {
    static const std::pair<std::string_view, ServerMode> names[] = {{"normal", ServerMode::Normal},
                                                                    {"slow", ServerMode::Slow},
                                                                    {"503", ServerMode::Unavailable},
                                                                    {"garbage", ServerMode::Garbage},
                                                                    {"gone", ServerMode::Gone}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

const char* ToString(ServerMode mode) {
    switch (mode) {
        case ServerMode::Normal: return "normal";
        case ServerMode::Slow: return "slow";
        case ServerMode::Unavailable: return "503";
        case ServerMode::Garbage: return "garbage";
        case ServerMode::Gone: return "gone";
    }
    // Reached only by a value outside the enumeration, for instance one made by a cast.
    return "normal";
}

// As with ParseServerMode, `counter` keeps its value on a miss. The words differ in part from the
// keys of ReportJson: "more-games" here, "more_games" there.
bool ParseCounter(std::string_view text, Counter& counter) {
    static const std::pair<std::string_view, Counter> names[] = {{"queue", Counter::QueueQueries},
                                                                 {"more-games", Counter::MoreGamesQueries},
                                                                 {"creatives", Counter::Creatives},
                                                                 {"impressions", Counter::Impressions},
                                                                 {"clicks", Counter::Clicks},
                                                                 {"identified", Counter::IdentifiedQueries}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            counter = value;
            return true;
        }
    }
    return false;
}

// The first parameter of that name wins. A missing one and an empty one both give an empty string;
// look into `params` to tell them apart.
std::string ServerCall::Param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The listener's callback holds a pointer to this object, so the listener must be stopped before
// the object goes away; the server's destructor sees to that.
struct Server::Impl {
    fs::path folder;
    std::vector<fs::path> clipFolders;
    std::vector<Game> games;
    // Text of the latest failure. A later success does not clear it, so it has meaning only after
    // something has failed.
    std::string error;

    // Guards `calls` alone. It is not recursive, so nothing that holds it may call Count or Calls.
    mutable std::mutex callsMutex;
    std::vector<ServerCall> calls;

    std::atomic<ServerMode> mode{ServerMode::Normal};
    std::atomic<double> slowSeconds{kDefaultSlowSeconds};
    // Ends the wait of slow answers while the listener is being closed; Listen sets it back.
    std::atomic<bool> closing{false};
    // Once set it stays set: after the first fed time the real clock is no longer used.
    std::atomic<bool> fed{false};
    std::atomic<double> fedClock{0};

    // Seconds from an arbitrary start, good only for differences. The steady clock is used because
    // a change of the system's time must not stretch or cut a wait.
    double Now() const {
        if (fed) {
            return fedClock.load();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Guards `http` and keeps opening and closing apart. Close holds it during Stop, so code that
    // runs inside a request must not take it, or a Stop that waits for requests could hang.
    std::mutex listenMutex;
    std::unique_ptr<LoopbackListener> http;
    // 0 until the first successful Listen. It outlives Close so that the server can come back at
    // the same address.
    int port = 0;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

    bool ReadCatalogue() {
        const fs::path file = folder / "games.json";
        try {
            const JsonValue list = JsonValue::Parse(ReadFile(file));
            for (const auto& item : list.items) {
                const JsonValue* name = item.Find("name");
                const JsonValue* bundle = item.Find("bundleId");
                const JsonValue* tagline = item.Find("tagline");
                // The tagline may be missing, but name and bundle id may not: paths and URLs are
                // built from the one, and the other identifies the game.
                if (!name || !bundle || name->text.empty() || bundle->text.empty()) {
                    error = file.string() + ": a game without a name or a bundle id";
                    return false;
                }
                // The order of the file is kept, since both the rotation in Others and the asset
                // ids build on it. The clip is looked up now, so one added to the folder later
                // goes unnoticed.
                games.push_back({name->text, bundle->text, tagline ? tagline->text : std::string(), ClipOf(name->text)});
            }
        } catch (const std::exception& failure) {
            error = file.string() + ": " + failure.what();
            return false;
        }
        // A well-formed but empty list is a failure too, as there would be nothing to answer with.
        if (games.empty()) {
            error = file.string() + ": no games to promote";
            return false;
        }
        return true;
    }

    // Only the clip's file name is in lower case: a game "Farm" looks for "promo_farm.mp4". The
    // folders are tried in the order given and the first hit wins; an empty path means no clip.
    fs::path ClipOf(const std::string& name) const {
        std::string lower = name;
        for (auto& c : lower) {
            // std::tolower is undefined for negative values, which a plain char may hold, hence
            // the inner cast.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (const auto& clips : clipFolders) {
            const fs::path clip = clips / ("promo_" + lower + ".mp4");
            if (fs::exists(clip)) {
                return clip;
            }
        }
        return {};
    }

    // Does nothing when the listener is already open, even if `wanted` is a different port.
    bool Listen(int wanted) {
        std::lock_guard lock(listenMutex);
        if (http) {
            return true;
        }
        auto listener =
            MakeLoopbackListener([this](const ListenerCall& req, ListenerAnswer& res) { Handle(req, res); }, error);
        if (!listener) {
            return false;
        }
        // The port in use is taken from the listener's answer and not from `wanted`; all URLs
        // handed out are built from it.
        const int bound = listener->Listen(wanted);
        if (bound <= 0) {
            error = "no port on 127.0.0.1 could be had";
            return false;
        }
        port = bound;
        // A Close before this one left the flag set, and slow answers would then return without
        // waiting.
        closing = false;
        http = std::move(listener);
        return true;
    }

    // May be called any number of times. The port stays known, and so do the recorded calls.
    void Close() {
        std::lock_guard lock(listenMutex);
        if (!http) {
            return;
        }
        // Has to come before Stop, or a request in the middle of a slow answer would go on waiting
        // while the listener is shutting down.
        closing = true;  // A slow answer gives up its wait.
        http->Stop();
        http.reset();
    }

    // The entry is put together before the lock is taken, so the lock covers only the append.
    void Record(const ListenerCall& req, int status) {
        ServerCall call;
        call.method = req.method;
        call.path = PathOf(req.target);
        call.params = QueryOf(req.target);
        call.body = req.body;
        call.status = status;
        std::lock_guard lock(callsMutex);
        calls.push_back(std::move(call));
    }

    // The end of the wait is fixed at its start, so a new mode or a new length does not shorten
    // it; only the clock or closing does. With a fed clock at 10 and a length of 3, the answer is
    // held until FeedClock gives 13 or more. The clock is polled because a fed one moves in jumps
    // that a single long sleep would miss.
    void WaitIfSlow() const {
        if (mode != ServerMode::Slow) {
            return;
        }
        const double until = Now() + slowSeconds.load();
        while (Now() < until && !closing) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void Handle(const ListenerCall& req, ListenerAnswer& res) {
        // The mode is read again after the wait, so a request that began as slow is answered by
        // whatever mode holds by then.
        WaitIfSlow();
        const std::string path = PathOf(req.target);
        // Tested before the routes, so every path gets the 503, tracking included.
        if (mode == ServerMode::Unavailable) {
            res.status = 503;
            res.Set("The promotion service is down for maintenance.", "text/plain");
        } else if (req.method == "POST" && (path == QueueRoute || path == MoreGamesRoute)) {
            Query(req, res, path == MoreGamesRoute);
        } else if (req.method == "GET" && (path == ImpressionRoute || path == ClickRoute)) {
            // Nothing is done with the parameters here. They go into the record, from which
            // ReportJson later lists them.
            res.status = 200;
            res.Set("{}", "application/json");
        } else if (req.method == "GET" && path.starts_with(CreativesRoute)) {
            CreativeFile(path.substr(std::string_view(CreativesRoute).size()), QueryOf(req.target), res);
        } else {
            // Also the answer to a known path with the wrong method, such as a GET of the queue
            // route.
            res.status = 404;
            res.Set("Nothing is served here.", "text/plain");
        }
        // Comes last because the status is known only now, and Count sorts calls by it. A call
        // held by a slow answer is thus not in the record until its wait is over.
        Record(req, res.status);
    }

    void Query(const ListenerCall& req, ListenerAnswer& res, bool moreGames) {
        // Comes before any check of the request, so in this mode even a malformed query is
        // answered with 200.
        if (mode == ServerMode::Garbage) {
            res.status = 200;
            // What a proxy or a captive portal in the way answers: a page of its own, with success.
            res.Set("<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1><p>The upstream server sent an "
                            "invalid response.</p></body></html>",
                            "application/json");
            return;
        }
        // Only the beginning is compared, so that "application/json; charset=utf-8" is accepted as
        // well.
        if (!req.contentType.starts_with("application/json")) {
            res.status = 415;
            res.Set("{\"error\":\"the query is sent as application/json\"}", "application/json");
            return;
        }
        JsonValue query;
        std::string problem;
        try {
            // Parsing and checking share one path: a parse error and a broken rule both end up in
            // `problem` and give a 400.
            query = JsonValue::Parse(req.body);
            problem = CheckQuery(query, moreGames);
        } catch (const std::exception& failure) {
            problem = std::string("the query is no JSON: ") + failure.what();
        }
        if (!problem.empty()) {
            res.status = 400;
            res.Set("{\"error\":" + Quote(problem) + "}", "application/json");
            return;
        }
        // May only follow the check above, because it reads fields without testing that they
        // exist.
        if (NothingToPromote(query, moreGames)) {
            // 204 has no body, and Count takes it as a success like any other 2xx.
            res.status = 204;  // The game asked for nothing this server fills.
            return;
        }
        res.status = 200;
        res.Set(moreGames ? MoreGamesAnswer(query) : QueueAnswer(query), "application/json");
    }

    // True when no other game exists, or when a queue query names no known unit. One known unit is
    // enough for a real answer, even if its queue then stays empty because no other game has a
    // clip.
    bool NothingToPromote(const JsonValue& query, bool moreGames) const {
        if (Others(query.Find("productId")->text).empty()) {
            return true;
        }
        if (moreGames) {
            return false;
        }
        for (const auto& unit : query.Find("adUnits")->items) {
            if (std::ranges::any_of(Units(), [&](const UnitCreatives& known) { return unit.text == known.unit; })) {
                return false;
            }
        }
        return true;
    }

    /// The games to promote to `source`: every other one, starting after it in the catalogue.
    std::vector<const Game*> Others(const std::string& source) const {
        // With games A, B, C, D and source B, start is 2 and the result is C, D, A. This way each
        // game leads with a different neighbour. An unknown source leaves start at 0 and gets the
        // whole catalogue.
        size_t start = 0;
        for (size_t i = 0; i < games.size(); ++i) {
            if (games[i].bundleId == source) {
                start = i + 1;
            }
        }
        std::vector<const Game*> others;
        for (size_t i = 0; i < games.size(); ++i) {
            // The remainder wraps round the end; it also covers a source in last place, where
            // start equals the number of games. The pointers lead into `games` and hold only while
            // that list does not change.
            const Game& game = games[(start + i) % games.size()];
            if (game.bundleId != source) {
                others.push_back(&game);
            }
        }
        return others;
    }

    // Gives a complete JSON object, which both the queue and the more-games answer put in
    // unchanged.
    std::string StoreTarget(const Game& game) const {
        return "{\"googlePlay\":{\"url\":" + Quote("https://play.google.com/store/apps/details?id=" + game.bundleId) +
               ",\"useDefaultPage\":false,\"bundleId\":" + Quote(game.bundleId) +
               ",\"utmSource\":\"velmora_crosspromo\"}}";
    }

    // The tracking URLs lead back to this server and carry game, unit and source, so a recorded
    // click or impression tells by itself what it belongs to.
    std::string Tracking(const Game& game, const std::string& unit, const std::string& source) const {
        const std::string query = "?app=" + game.bundleId + "&unit=" + unit + "&source=" + source;
        return "{\"onClick\":[{\"uri\":" + Quote(Base() + ClickRoute + query) +
               ",\"method\":\"GET\"}],\"onImpression\":[{\"uri\":" + Quote(Base() + ImpressionRoute + query) +
               ",\"method\":\"GET\"}]}";
    }

    // Walks the known units and not the asked ones: ["rewarded", "banner", "banner"] gives one
    // banner queue and then one rewarded queue, and unknown names are passed over.
    std::string QueueAnswer(const JsonValue& query) const {
        const std::string source = query.Find("productId")->text;
        const auto others = Others(source);
        std::vector<std::string> asked;
        for (const auto& unit : query.Find("adUnits")->items) {
            asked.push_back(unit.text);
        }
        std::string out = "{\"productId\":" + Quote(source) + ",\"queues\":[";
        bool firstQueue = true;
        for (const auto& unit : Units()) {
            if (std::ranges::find(asked, unit.unit) == asked.end()) {
                continue;
            }
            out += firstQueue ? "" : ",";
            firstQueue = false;
            out += "{\"adUnit\":" + Quote(unit.unit) + ",\"queue\":[";
            // Counts the games written and not those looked at, so a game left out for want of a
            // clip uses up no place in the queue.
            size_t listed = 0;
            for (const Game* promoted : others) {
                if (listed == kGamesPerQueue) {
                    break;
                }
                if (unit.clipsOnly && promoted->clip.empty()) {
                    continue;
                }
                const Game& game = *promoted;
                // The place in the catalogue, not in the queue, so a game keeps its asset ids
                // whichever source asks. The subtraction is valid because `promoted` points into
                // `games`.
                const size_t gameIndex = static_cast<size_t>(&game - games.data());
                // The comparison sees the count before the increment, so only the first game goes
                // without a comma.
                out += listed++ == 0 ? "{" : ",{";
                out += "\"productName\":" + Quote(game.name) + ",\"productId\":" + Quote(game.bundleId) +
                       ",\"assets\":[";
                for (size_t c = 0; c < unit.creatives.size(); ++c) {
                    const Creative& creative = unit.creatives[c];
                    const bool clip = creative.clip && !game.clip.empty();
                    // The page has to be tested first: page creatives have a null `still`, and a
                    // std::string must not be made from null.
                    const std::string file = creative.page ? creative.page : clip ? "clip.mp4" : creative.still;
                    out += c == 0 ? "" : ",";
                    out += "{\"url\":" + Quote(Base() + CreativesRoute + game.name + "/" + file) +
                           ",\"adUnitFormat\":" + Quote(creative.format) +
                           ",\"assetId\":" + Quote(std::to_string(1000 + gameIndex * 100 + c)) +
                           ",\"originalName\":" + Quote(game.name + "_" + file) + ",\"size\":" +
                           Quote(SizeOf(creative.page ? "page" : clip ? "clip.mp4" : creative.still)) + "}";
                }
                out += "],\"clickTargets\":" + StoreTarget(game) +
                       ",\"analytics\":" + Tracking(game, unit.unit, source) + ",\"clickTarget\":\"googlePlay\"}";
            }
            out += "]}";
        }
        return out + "]}";
    }

    // Unlike a queue this has no limit on games. The page's URL carries the source, so the page
    // shows the same games, in the same order, as the targets listed here under their bundle ids.
    std::string MoreGamesAnswer(const JsonValue& query) const {
        const std::string source = query.Find("productId")->text;
        const auto others = Others(source);
        std::string targets;
        std::string analytics;
        for (const Game* game : others) {
            targets += (targets.empty() ? "" : ",") + Quote(game->bundleId) + ":" + StoreTarget(*game);
            analytics += (analytics.empty() ? "" : ",") + Quote(game->bundleId) + ":" +
                         Tracking(*game, "moreGames", source);
        }
        return "{\"htmlUrl\":" + Quote(Base() + CreativesRoute + "more_games.html?source=" + source) +
               ",\"clickTargets\":{" + targets + "},\"analytics\":{" + analytics + "}}";
    }

    // The match is exact, case included, since the names in the URLs were written from the
    // catalogue itself.
    const Game* FindGame(std::string_view name) const {
        for (const auto& game : games) {
            if (game.name == name) {
                return &game;
            }
        }
        return nullptr;
    }

    // Fills the placeholders one after another over the whole text. Those it does not know, such
    // as "{{badge}}", stay in place for the caller. A missing template gives an empty page.
    std::string Page(const std::string& templateName, const Game& game) const {
        std::string page = ReadFile(folder / "pages" / templateName);
        page = Replace(page, "{{name}}", HtmlEscape(game.name));
        page = Replace(page, "{{tagline}}", HtmlEscape(game.tagline));
        page = Replace(page, "{{bundleId}}", HtmlEscape(game.bundleId));
        // The video creative arrives as the page's "$asset_path_0$": a clip plays, a picture stands still.
        page = Replace(page, "{{media}}",
                       game.clip.empty()
                           ? "<img id=\"main_video\" class=\"shot\" src=\"$asset_path_0$\" alt=\"\">"
                           : "<video id=\"main_video\" class=\"shot\" src=\"$asset_path_0$\" autoplay muted loop "
                             "playsinline></video>");
        page = Replace(page, "{{picture}}", Base() + CreativesRoute + game.name + "/picture.jpg");
        page = Replace(page, "{{icon}}", Base() + CreativesRoute + game.name + "/square.jpg");
        page = Replace(page, "{{initial}}", HtmlEscape(game.name.substr(0, 1)));
        page = Replace(page, "{{colour}}", ColourOf(game.name));
        page = Replace(page, "{{store}}", "https://play.google.com/store/apps/details?id=" + game.bundleId);
        return page;
    }

    /// The full-screen units' page: one layout for both, its badge telling a rewarded page from an interstitial.
    std::string FullScreenPage(const std::string& file, const Game& game) const {
        // Any other file name would get the interstitial's badge; CreativeFile lets only the two
        // page names through.
        const char* badge = file == "rewarded.html" ? "WATCH TO EARN YOUR REWARD" : "FROM THE MAKERS OF THIS GAME";
        return Replace(Page("full_screen.html", game), "{{badge}}", badge);
    }

    std::string MoreGamesPage(const std::string& source) const {
        std::string tiles;
        for (const Game* game : Others(source)) {
            tiles += Page("more_games_tile.html", *game);
        }
        // The tiles are put in after their own placeholders have been filled, and Replace does not
        // search inside what it inserted.
        return Replace(ReadFile(folder / "pages" / "more_games.html"), "{{games}}", tiles);
    }

    void CreativeFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& query,
                      ListenerAnswer& res) const {
        if (mode == ServerMode::Garbage) {
            res.status = 200;
            // The length is given outright: eight bytes of a PNG signature and nine of text make
            // 17. The data begins like a picture but cannot be decoded as one.
            res.Set(std::string("\x89PNG\r\n\x1a\n<garbled>", 17), "application/octet-stream");
            return;
        }
        if (name == "more_games.html") {
            std::string source;
            for (const auto& [key, value] : query) {
                // The last "source" wins here. Without one it stays empty, which matches no game,
                // as the catalogue refuses empty bundle ids, and the page then shows all games.
                source = key == "source" ? value : source;
            }
            res.status = 200;
            res.Set(MoreGamesPage(source), "text/html");
            return;
        }
        if (name == "banner_container.html") {
            res.status = 200;
            res.Set(ReadFile(folder / "pages" / "banner_container.html"), "text/html");
            return;
        }
        // Split at the first slash. A name without one leaves `game` null and ends in the 404, and
        // so does a file that is none of the fixed names below.
        const size_t slash = name.find('/');
        const Game* game = slash == std::string::npos ? nullptr : FindGame(name.substr(0, slash));
        const std::string file = slash == std::string::npos ? std::string() : name.substr(slash + 1);
        // The game must really have a clip. A picture missing from its folder likewise falls
        // through to the 404, so no empty file is sent for it.
        if (game && file == "clip.mp4" && !game->clip.empty()) {
            res.status = 200;
            res.Set(ReadFile(game->clip), "video/mp4");
        } else if (const char* pictures = PictureFolder(file); game && pictures &&
                                                                fs::exists(folder / pictures / (game->name + ".jpg"))) {
            res.status = 200;
            res.Set(ReadFile(folder / pictures / (game->name + ".jpg")), "image/jpeg");
        } else if (game && (file == "interstitial.html" || file == "rewarded.html")) {
            res.status = 200;
            res.Set(FullScreenPage(file, *game), "text/html");
        } else {
            res.status = 404;
            res.Set("No such creative.", "text/plain");
        }
    }
};

// Only stores the folders; nothing is read and no port is opened before Start.
Server::Server(std::filesystem::path folder, std::vector<std::filesystem::path> clipFolders)
    : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->clipFolders = std::move(clipFolders);
}

Server::~Server() {
    // Comes first so that the listener is stopped while the state its callback uses still exists.
    Stop();
    // A variable of its own, because the exchange writes the value it found into it on failure.
    // The pointer is cleared only if it still names this server, so a newer current server is left
    // alone.
    Server* self = this;
    current.compare_exchange_strong(self, nullptr);
}

bool Server::Start(int port) {
    // A second Start skips the reading when games are already there.
    if (impl_->games.empty() && !impl_->ReadCatalogue()) {
        return false;
    }
    // Each start begins in normal mode, also after the server was gone or slow. The recorded calls
    // are kept.
    impl_->mode = ServerMode::Normal;
    return impl_->Listen(port);
}

// Leaves mode, port and record as they are, so the calls can still be looked at afterwards.
void Server::Stop() {
    impl_->Close();
}

bool Server::IsListening() const {
    std::lock_guard lock(impl_->listenMutex);
    return impl_->http != nullptr;
}

int Server::Port() const {
    // 0 before the first start; after a stop still the last port used.
    return impl_->port;
}

std::string Server::Url() const {
    return impl_->Base();
}

std::string Server::BannerContainerUrl() const {
    return impl_->Base() + BannerContainerPath;
}

const std::string& Server::Error() const {
    return impl_->error;
}

void Server::SetMode(ServerMode mode) {
    // The exchange gives the old mode in the same step, so the listener is touched only on the way
    // into or out of Gone. Setting Gone twice closes once.
    const ServerMode before = impl_->mode.exchange(mode);
    if (mode == ServerMode::Gone && before != ServerMode::Gone) {
        impl_->Close();
    } else if (mode != ServerMode::Gone && before == ServerMode::Gone && impl_->port > 0) {
        // The same port is asked for so that URLs already handed out work again; a server that has
        // not listened yet is not opened here. If the port is taken by then, IsListening() stays
        // false and Error() tells why.
        impl_->Listen(impl_->port);
    }
}

ServerMode Server::Mode() const {
    return impl_->mode;
}

void Server::SetSlowSeconds(double seconds) {
    // Holds for waits that begin from now on; a running one has already worked out its end.
    impl_->slowSeconds = seconds;
}

void Server::FeedClock(double seconds) {
    // The time is stored before the flag, so a request that sees the flag finds a fed time and not
    // the initial 0.
    impl_->fedClock = seconds;
    impl_->fed = true;
}

// A copy, so the caller can go through it without the lock while requests keep coming in.
std::vector<ServerCall> Server::Calls() const {
    std::lock_guard lock(impl_->callsMutex);
    return impl_->calls;
}

// The path is compared whole and without the query, so creatives are found only under their full
// path.
std::vector<ServerCall> Server::Calls(std::string_view path) const {
    std::vector<ServerCall> found;
    std::lock_guard lock(impl_->callsMutex);
    for (const auto& call : impl_->calls) {
        if (call.path == path) {
            found.push_back(call);
        }
    }
    return found;
}

int Server::Count(Counter counter) const {
    std::lock_guard lock(impl_->callsMutex);
    int count = 0;
    for (const auto& call : impl_->calls) {
        // Only answers with a 2xx status count: a click met with 503 is left out, while a 204 or
        // the 200 of garbage mode is included.
        if (call.status < 200 || call.status >= 300) {
            continue;
        }
        switch (counter) {
            case Counter::QueueQueries: count += call.path == QueueRoute; break;
            case Counter::MoreGamesQueries: count += call.path == MoreGamesRoute; break;
            case Counter::Creatives: count += call.path.starts_with(CreativesRoute); break;
            case Counter::Impressions: count += call.path == ImpressionRoute; break;
            case Counter::Clicks: count += call.path == ClickRoute; break;
            // Covers both query routes, so one identified query raises this counter as well as the
            // counter of its own route.
            case Counter::IdentifiedQueries: count += (call.path == QueueRoute || call.path == MoreGamesRoute) &&
                                                      IsIdentified(call.body);
                break;
        }
    }
    return count;
}

// Takes no lock itself, since Count and Calls each take it. The figures are therefore read one
// after another, and a request arriving in between may show only in the later ones.
std::string Server::ReportJson() const {
    std::string out = "{\"mode\": " + Quote(ToString(Mode()));
    const std::pair<const char*, Counter> counters[] = {{"queue", Counter::QueueQueries},
                                                        {"more_games", Counter::MoreGamesQueries},
                                                        {"creatives", Counter::Creatives},
                                                        {"impressions", Counter::Impressions},
                                                        {"clicks", Counter::Clicks},
                                                        {"identified", Counter::IdentifiedQueries}};
    for (const auto& [name, counter] : counters) {
        out += ", " + Quote(name) + ": " + std::to_string(Count(counter));
    }
    // The calls Count leaves out, on any path: everything outside 200 to 299.
    out += ", \"refused\": " + std::to_string(std::ranges::count_if(Calls(), [](const ServerCall& c) {
               return c.status < 200 || c.status >= 300;
           }));
    out += ", \"tracking\": [";
    bool first = true;
    // The loop keeps the copy returned by Calls() alive until it ends. Tracking calls are listed
    // whatever their status, so refused ones appear too.
    for (const auto& call : Calls()) {
        if (call.path != ImpressionRoute && call.path != ClickRoute) {
            continue;
        }
        out += first ? "" : ", ";
        first = false;
        out += "{\"kind\": " + Quote(call.path == ClickRoute ? "click" : "impression") +
               ", \"status\": " + std::to_string(call.status) + ", \"params\": {";
        for (size_t i = 0; i < call.params.size(); ++i) {
            out += (i ? ", " : "") + Quote(call.params[i].first) + ": " + Quote(call.params[i].second);
        }
        out += "}}";
    }
    return out + "]}";
}

Server* Server::Current() {
    // Null while no server has been set, or after the one set was destroyed.
    return current.load();
}

void Server::SetCurrent(Server* server) {
    // Takes no ownership and does not stop the server set before. Null clears it.
    current = server;
}

}  // namespace StandIns::CrossPromo
