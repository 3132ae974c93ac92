/*
 * Sends JSON posts and plain GET calls over HTTP and decides which failures get another try. A
 * call runs through HttpClient::SendAsync, which performs the exchange on a worker thread; the
 * answer is then sorted by failure kind and status code into finish, retry or server error, and
 * RetryInWindows acts on that. PostOnce does without the retry loop. The retrying requests are
 * static and share only the stop flag with their handler, so they do not need the handler to stay
 * alive.
 */
#include "framework/crosspromo/waterfall/network_handler.hpp"

#include <functional>
#include <string_view>
#include <stdexcept>

#include "engine/core/time.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {
namespace {

using Engine::Net::HttpError;
using Engine::Net::HttpRequest;
using Engine::Net::HttpResponse;

constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

/// Real seconds, which the pauses also count; a virtual clock moves them in tests.
double Now() {
    return Engine::Time::RealTime();
}

// Only the prefix is checked, ignoring case, so a scheme in capitals passes. A text shorter than
// the prefix simply fails to match, as substr cuts at the end.
bool IsWebAddress(const std::string& url) {
    const auto lower = [&](size_t n) {
        std::string head = url.substr(0, n);
        for (auto& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return head;
    };
    return lower(7) == "http://" || lower(8) == "https://";
}

HttpRequest JsonPost(const std::string& address, const std::string& body) {
    HttpRequest request;
    request.url = address;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    request.body = body;
    request.timeoutMs = NetworkHandler::kExchangeTimeoutMs;
    request.decompress = false;  // No header of our own beyond the content type.
    return request;
}

/// The client's own failures, told apart as the retry rules need them.
enum class Failure { None, NoConnection, TimedOut, Other };

std::atomic<int> exchangesUnderWay{0};

Failure FailureOf(const HttpResponse& response) {
    switch (response.error) {
        case HttpError::None:
            return Failure::None;
        case HttpError::Connection:
            return Failure::NoConnection;
        case HttpError::Timeout:
        // A cancelled exchange counts as a timeout and so is tried again.
        case HttpError::Cancelled:
            return Failure::TimedOut;
        // Includes Refused, which SendAsync sets for an address that is not http or https:
        // repeating it could not help, and the callers end the request.
        default:
            return Failure::Other;
    }
}

/// Warns of an exchange that never reached the server (no connection, or no answer in time) and says whether it was
/// one: those are the failures worth another attempt.
bool WarnIfUnreached(Failure failure, const HttpResponse& response, const std::string& logPrefix) {
    if (failure == Failure::NoConnection) {
        Log::WarningFormat("{0} Http request error {1}. This usually means that there is no connection to the server.",
                           logPrefix, response.message);
        return true;
    }
    if (failure == Failure::TimedOut) {
        Log::WarningFormat("{0} The request has timed out.", logPrefix);
        return true;
    }
    return false;
}

/// What one attempt of a retrying request came to: its result, or another attempt after the pause.
template <class T>
struct Attempt {
    // Retry and ServerError both pause and try again; they differ in how the window ends. The
    // value counts only with Finish.
    enum class Next { Finish, Retry, ServerError };
    Next next = Next::Retry;
    T value{};

    static Attempt Finished(T result) { return {Next::Finish, std::move(result)}; }
    static Attempt Retry() { return {Next::Retry, T{}}; }
    /// The server answered with an error of its own: the window stretches, and ends the request once it closes.
    static Attempt ServerError() { return {Next::ServerError, T{}}; }
};

/// The retry windows the POST and the GET share. Inside a window of `kWindowSeconds` the attempts follow each other
/// with doubling pauses from `kFirstRetryDelay`; a window without success is followed by a cool-off as long and a
/// new window, until `stop` is set. Once the server answered with an error the window is `kServerErrorWindowSeconds`
/// long, and when it closes the request gives `givenUp`. `attemptOnce` makes one exchange, given its number in the
/// window and the pause that would follow it.
template <class T>
Engine::Task<T> RetryInWindows(std::shared_ptr<std::atomic<bool>> stop, std::string logPrefix, T givenUp,
                               std::function<Engine::Task<Attempt<T>>(int attempt, float retryDelay)> attemptOnce) {
    float windowLength = NetworkHandler::kWindowSeconds;
    const float coolOff = NetworkHandler::kWindowSeconds;
    for (;;) {
        // The flag is read only here, so a request stopped inside a window goes on with that
        // window's attempts, and if none of them ends it, notices the stop after the cool-off.
        if (stop->load()) {
            Log::InfoFormat("{0} The request has been cancelled.", logPrefix);
            co_return givenUp;
        }
        const double windowStart = Now();
        float retryDelay = NetworkHandler::kFirstRetryDelay;
        int attempt = 0;
        bool serverError = false;
        for (;;) {
            // The clock is checked between attempts, not during one, so an exchange begun just
            // before the limit runs to its end. With a first pause of d and instant failures,
            // attempts start at 0, d, 3d and 7d.
            if (Now() - windowStart >= windowLength) {
                // One server error anywhere in the window is enough, and later timeouts do not
                // clear it. A window without one goes on to the cool-off and a new start.
                if (serverError) {
                    Log::ErrorFormat(
                        "{0} Could not retrieve data from the server after {1} attempts. No further attempts will be "
                        "made.",
                        logPrefix, attempt);
                    co_return givenUp;
                }
                Log::InfoFormat(
                    "{0} Could not retrieve data from the server after {1} attempts. Waiting {2} seconds to try "
                    "again.",
                    logPrefix, attempt, coolOff);
                break;
            }
            // Set after the check above, so the new limit first counts on the next pass.
            if (serverError) {
                windowLength = NetworkHandler::kServerErrorWindowSeconds;
            }
            ++attempt;
            // The closure lives in this coroutine's frame through the by-value parameter, which
            // keeps its captures valid while the attempt is suspended. An exception from the
            // attempt is not caught here and ends the request.
            Attempt<T> outcome = co_await attemptOnce(attempt, retryDelay);
            if (outcome.next == Attempt<T>::Next::Finish) {
                co_return std::move(outcome.value);
            }
            if (outcome.next == Attempt<T>::Next::ServerError) {
                serverError = true;
            }
            co_await Engine::Delay(retryDelay);
            retryDelay *= 2;
        }
        co_await Engine::Delay(coolOff);
    }
}

}  // namespace

Engine::Task<HttpResponse> NetworkHandler::HttpClient::SendAsync(HttpRequest request) const {
    Engine::TaskCompletionSource<HttpResponse> done;
    if (!IsWebAddress(request.url)) {
        HttpResponse refused;
        refused.error = HttpError::Refused;
        refused.message = "only http and https addresses are requested: " + request.url;
        done.SetResult(std::move(refused));
        return done.GetTask();
    }
    // Raised before the job is queued, so waiting exchanges count too and the number cannot drop
    // below zero.
    ++exchangesUnderWay;
    Engine::Net::NetWorkers::Run([request = std::move(request), done] {
        done.TrySetResult(Engine::Net::Http::Perform(request));
        --exchangesUnderWay;  // After the answer is on its way to the main thread.
    });
    return done.GetTask();
}

int NetworkHandler::HttpClient::ExchangesUnderWay() {
    return exchangesUnderWay.load();
}

const NetworkHandler::HttpClient& NetworkHandler::Client() {
    // Built once on first use, even when threads race for it; the static request functions use it
    // without a handler.
    static const HttpClient client;
    return client;
}

// The flag is shared: a running request holds its own reference and can still read it after the
// handler is gone.
NetworkHandler::NetworkHandler() : stopDownload(std::make_shared<std::atomic<bool>>(false)) {}

// Keeps the origin and query of the server address, puts the route in place of its path and drops
// the fragment. With host/v1?k=1#top and the route ads, the path starts at 4 and the query at 7,
// which gives host/ads?k=1.
std::string NetworkHandler::RequestAddress(const std::string& serverUrl, const std::string& route) {
    const size_t scheme = serverUrl.find("://");
    const size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathStart = serverUrl.find_first_of("/?#", authorityStart);
    const std::string origin = serverUrl.substr(0, pathStart);
    std::string query;
    if (pathStart != std::string::npos) {
        const size_t question = serverUrl.find('?', pathStart);
        if (question != std::string::npos) {
            // Without a fragment the length is npos minus question, more than what is left, and
            // substr stops at the end.
            query = serverUrl.substr(question, serverUrl.find('#', question) - question);
        }
    }
    const std::string path = route.starts_with('/') ? route : "/" + route;
    return origin + path + query;
}

// Stars out plain idfa values for the log and keeps their dashes and length, so ab-12 becomes two
// stars, a dash and two stars. It finds only the compact form, with no space around the colon.
std::string NetworkHandler::MaskIdentifiers(const std::string& json) {
    // A plain scan, not a regular expression: the library's matcher recurses once a character, and an identifier
    // read from a spoilt store can be long enough to overflow the stack.
    static constexpr std::string_view kKey = "\"idfa\":\"";
    std::string masked;
    masked.reserve(json.size());
    size_t from = 0;
    for (size_t key = json.find(kKey); key != std::string::npos; key = json.find(kKey, from)) {
        const size_t start = key + kKey.size();
        const size_t end = json.find_first_of("\"\\", start);
        if (end == std::string::npos || json[end] != '"') {
            // Unterminated, or an escape inside: not a plain identifier; keep it and look further on.
            masked.append(json, from, start - from);
            // Moving past the key guarantees progress; searching from the old position would find
            // the same key forever.
            from = start;
            continue;
        }
        masked.append(json, from, start - from);
        std::string hidden = json.substr(start, end - start);
        if (hidden != kZeroIdentifier) {  // The zero identifier tells nothing, and shows that none was sent.
            for (auto& c : hidden) {
                c = c == '-' ? '-' : '*';
            }
        }
        masked += hidden;
        // Stops at the closing quote, which the next append copies.
        from = end;
    }
    masked.append(json, from, std::string::npos);
    return masked;
}

Engine::Task<std::optional<std::string>> NetworkHandler::PostWithRetries(std::shared_ptr<std::atomic<bool>> stop,
                                                                         std::string serverUrl,
                                                                         std::string apiRoute, std::string body,
                                                                         std::string logPrefix) {
    using Result = std::optional<std::string>;
    const std::string address = RequestAddress(serverUrl, apiRoute);
    // Made once for the log lines that show the payload; the unmasked body goes only into the
    // exchange.
    const std::string logged = MaskIdentifiers(body);
    Log::InfoFormat("{0} Sent at {1}, payload -> {2}.", logPrefix, serverUrl, logged);
    return RetryInWindows<Result>(
        std::move(stop), logPrefix, std::nullopt,
        [address, body = std::move(body), logged, logPrefix](int attempt,
                                                            float retryDelay) -> Engine::Task<Attempt<Result>> {
            if (attempt > 1) {
                Log::InfoFormat("{0} Querying {1} on retry attempt {2}.", logPrefix, address, attempt);
            }
            const HttpResponse response = co_await Client().SendAsync(JsonPost(address, body));
            const Failure failure = FailureOf(response);
            if (WarnIfUnreached(failure, response, logPrefix)) {
                co_return Attempt<Result>::Retry();
            }
            if (failure == Failure::Other) {
                Log::WarningFormat("{0} Unknown error: {1}.", logPrefix, response.message);
                co_return Attempt<Result>::Finished(std::nullopt);
            } else if (response.status == 204) {
                // Tested before the 2xx range, which would otherwise pass the empty body on as an
                // answer.
                Log::InfoFormat("{0} Queue request was successful, but no content has been received.", logPrefix);
                co_return Attempt<Result>::Finished(std::nullopt);
            } else if (response.status >= 200 && response.status < 300) {
                Log::InfoFormat("{0} JSON RESPONSE {1}", logPrefix, response.body);
                co_return Attempt<Result>::Finished(response.body);
            } else if (response.status >= 400 && response.status < 500) {
                Log::ErrorFormat(
                    "{0} Request failed with status code {1}. No retry attempts will be made. Request sent:{2}. "
                    "Response received:{3}",
                    logPrefix, response.status, logged, response.body);
                co_return Attempt<Result>::Finished(std::nullopt);
            } else if (response.status >= 500) {
                Log::ErrorFormat(
                    "{0} Request failed with status code {1}. This failure is eligible for retry attempts. Request "
                    "sent:{2}. Response received:{3}. Waiting {4} seconds to retry.",
                    logPrefix, response.status, logged, response.body, retryDelay);
                co_return Attempt<Result>::ServerError();
            } else {
                // What remains is a status under 200 or a 3xx. It retries without marking a server
                // error, so such answers alone never make the request give up.
                Log::WarningFormat(
                    "{0} Could not fetch data from server on attempt {1}. Http return code: {2}. Waiting {3} seconds "
                    "to retry.",
                    logPrefix, attempt, response.status, retryDelay);
            }
            co_return Attempt<Result>::Retry();
        });
}

// Makes a single exchange and gives nothing on any failure, which is only logged.
Engine::Task<std::optional<std::string>> NetworkHandler::PostOnce(std::string serverUrl, std::string apiRoute,
                                                                  std::string body, std::string logPrefix) {
    const std::string address = RequestAddress(serverUrl, apiRoute);
    Log::InfoFormat("{0} Sent at {1}, payload -> {2}.", logPrefix, serverUrl, MaskIdentifiers(body));
    const HttpResponse response = co_await Client().SendAsync(JsonPost(address, body));
    const Failure failure = FailureOf(response);
    if (WarnIfUnreached(failure, response, logPrefix)) {
        co_return std::nullopt;
    }
    if (failure == Failure::Other) {
        Log::WarningFormat("{0} Unknown error: {1}.", logPrefix, response.message);
        co_return std::nullopt;
    }
    // Takes in 204 as well, so here an answer without content comes back as a present but empty
    // text, unlike in PostWithRetries.
    if (response.status >= 200 && response.status < 300) {
        co_return response.body;
    }
    if (response.status >= 500) {
        Log::WarningFormat("{0} Request failed due to server error {1} Status code {2}", logPrefix, response.body,
                           response.status);
    } else if (response.status >= 400) {
        Log::ErrorFormat("{0} Request failed due to request error {1} Status code {2}", logPrefix, response.body,
                         response.status);
    } else {
        Log::ErrorFormat("{0} Request failed due to unknown error {1} Status code {2}", logPrefix, response.body,
                         response.status);
    }
    co_return std::nullopt;
}

Engine::Task<bool> NetworkHandler::SendGetAsync(const std::string& url, const std::string& logPrefix) {
    return GetWithRetries(stopDownload, url, logPrefix);
}

Engine::Task<bool> NetworkHandler::GetWithRetries(std::shared_ptr<std::atomic<bool>> stop, std::string url,
                                                  std::string logPrefix) {
    // Checked before the first window, so an unusable address raises an exception instead of the
    // false that a rejected or abandoned call gives.
    if (!IsWebAddress(url)) {
        throw std::invalid_argument("Only http and https addresses are called: " + url);
    }
    co_return co_await RetryInWindows<bool>(
        std::move(stop), logPrefix, false,
        [url = std::move(url), logPrefix](int, float) -> Engine::Task<Attempt<bool>> {
            HttpRequest request;
            request.url = url;
            request.timeoutMs = kExchangeTimeoutMs;
            const HttpResponse response = co_await Client().SendAsync(std::move(request));
            const Failure failure = FailureOf(response);
            if (WarnIfUnreached(failure, response, logPrefix)) {
                co_return Attempt<bool>::Retry();
            }
            if (failure == Failure::Other) {
                // Leaves RetryInWindows as an exception, unlike the POST, which ends with no
                // value.
                throw std::runtime_error(response.message);
            }
            // A 500 counts as delivered, as do redirects: 302 and 500 give true, 404 gives false,
            // and 503 is tried again until the window closes.
            if (response.status < 400 || response.status == 500) {
                co_return Attempt<bool>::Finished(true);
            }
            if (response.status < 500) {
                co_return Attempt<bool>::Finished(false);
            }
            co_return Attempt<bool>::ServerError();
        });
}

}  // namespace Vantorel::CrossPromo::WaterfallSource
