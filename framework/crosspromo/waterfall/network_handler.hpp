#pragma once
// The HTTP client of cross-promotion. A request that cannot reach the server is tried again with doubling pauses
// inside a window of 30 s of real time, and after a window without success the handler cools off and opens a new
// window, for as long as the app runs; server errors stretch the window to 30 minutes and then give up; refusals
// are final. The POST gives a text or nothing and never throws; the GET gives whether the call was delivered.
//
//     auto text = co_await NetworkHandler().SendJsonPostAsync(url, "/api/runtime/queue", query, "[CPWaterfallSource]");
//
// The pauses run on the engine's real-time clock, so a virtual clock drives them in tests and playthroughs.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/task.hpp"
#include "engine/net/http.hpp"
#include "framework/core/json.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

class NetworkHandler {
public:
    /// The one client of the process: every request of every handler goes through it, and any number may be under
    /// way at once, from any thread. Only http and https are spoken, redirects included, with certificate checks.
    class HttpClient {
    public:
        /// Runs the exchange on a network worker; the task finishes with its outcome.
        Engine::Task<Engine::Net::HttpResponse> SendAsync(Engine::Net::HttpRequest request) const;
        /// Exchanges sent and not answered yet, over the whole process.
        static int ExchangesUnderWay();
    };
    static const HttpClient& Client();

    NetworkHandler();

    /// Posts `payload` as JSON to `serverUrl` with its path replaced by `apiRoute`. The body is made once, now, and
    /// sent unchanged on every attempt. Nothing when the server answered 204, refused the request, when the handler
    /// gave up or was cancelled. `logPrefix` opens every message.
    template <class Payload>
    Engine::Task<std::optional<std::string>> SendJsonPostAsync(const std::string& serverUrl,
                                                               const std::string& apiRoute, const Payload& payload,
                                                               const std::string& logPrefix) {
        return PostWithRetries(stopDownload, serverUrl, apiRoute, Json::SerializeToString(payload), logPrefix);
    }
    /// One attempt, without retries.
    template <class Payload>
    Engine::Task<std::optional<std::string>> SendJsonPostAsyncNoRetries(const std::string& serverUrl,
                                                                        const std::string& apiRoute,
                                                                        const Payload& payload,
                                                                        const std::string& logPrefix) {
        return PostOnce(serverUrl, apiRoute, Json::SerializeToString(payload), logPrefix);
    }
    /// A GET of a tracking address: true when the call counts as delivered. An address that is not http or https
    /// fails the task.
    Engine::Task<bool> SendGetAsync(const std::string& url, const std::string& logPrefix);

    /// A request that is retrying gives up when it next opens a window.
    void CancelRequests() { stopDownload->store(true); }

    /// Seconds of one window, and of the pause between two windows.
    static constexpr float kWindowSeconds = 30.0f;
    /// Seconds of the window once the server answered with an error of its own.
    static constexpr float kServerErrorWindowSeconds = 1800.0f;
    /// Seconds before the second attempt of a window; each later pause is twice the one before.
    static constexpr float kFirstRetryDelay = 0.5f;
    /// Milliseconds one exchange may take before it counts as timed out.
    static constexpr int kExchangeTimeoutMs = 20000;

    /// `serverUrl` with its path replaced by `route`; scheme, host, port and query stay.
    static std::string RequestAddress(const std::string& serverUrl, const std::string& route);
    /// The JSON text with the advertising identifier's value masked, for logs.
    static std::string MaskIdentifiers(const std::string& json);

private:
    static Engine::Task<std::optional<std::string>> PostWithRetries(std::shared_ptr<std::atomic<bool>> stop,
                                                                    std::string serverUrl, std::string apiRoute,
                                                                    std::string body, std::string logPrefix);
    static Engine::Task<std::optional<std::string>> PostOnce(std::string serverUrl, std::string apiRoute,
                                                             std::string body, std::string logPrefix);
    static Engine::Task<bool> GetWithRetries(std::shared_ptr<std::atomic<bool>> stop, std::string url,
                                             std::string logPrefix);

    /// Shared with the requests under way, which may outlive the handler.
    std::shared_ptr<std::atomic<bool>> stopDownload;
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
