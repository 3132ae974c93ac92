#pragma once
// HTTP exchanges for the framework, run synchronously on the calling thread (a worker of `NetWorkers`). Only
// http and https are spoken, redirects included, and server certificates are always verified. A caller that
// wants to look at a redirect itself switches following off.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Net {

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;  ///< In the order they are sent.
    std::string body;
    int timeoutMs = 10000;  ///< The whole exchange; 0: none.
    /// The exchange fails when no byte arrives for this long, in milliseconds; 0: never.
    int stallTimeoutMs = 0;
    bool decompress = true;  ///< Accept gzip and deflate bodies and decode them.
    int maxRedirects = 10;
    /// Off: a redirect is answered as it came, with its status and its Location header, and not followed.
    bool followRedirects = true;
    /// The exchange fails with `TooLarge` once the body grows past this many bytes; 0: no limit.
    uint64_t maxBodyBytes = 0;
};

enum class HttpError {
    None,
    Timeout,      ///< The time-out or the stall time-out ran out.
    Cancelled,    ///< The cancel flag was raised.
    Refused,      ///< A scheme other than http or https, also after a redirect.
    Certificate,  ///< The server's certificate did not verify.
    Connection,   ///< Name resolution, connection, send or receive.
    File,         ///< The target file could not be written.
    TooLarge,     ///< The body passed the request's `maxBodyBytes`.
    Other,
};

struct HttpResponse {
    int status = 0;  ///< 0 when no answer came.
    std::string body;
    std::map<std::string, std::string> headers;  ///< Names in lower case; the last of repeated ones.
    HttpError error = HttpError::None;
    std::string message;  ///< Empty on success.
    bool NoSpaceLeft = false;

    bool Ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

/// Bytes so far and the total (0 when unknown).
using HttpProgress = std::function<void(uint64_t received, uint64_t total)>;

class Http {
public:
    /// Runs one exchange. `cancel`, when given, may be raised from any thread.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);
    /// Downloads into `target` through a temporary file beside it, which replaces the target only when the whole
    /// body arrived with a 2xx status; otherwise the target is left as it was.
    static HttpResponse Download(const HttpRequest& request, const std::filesystem::path& target,
                                 const HttpProgress& progress, const std::atomic<bool>* cancel = nullptr);
    /// Percent-encoding of everything but the unreserved characters.
    static std::string Escape(std::string_view text);
};

/// A small pool of threads for network work.
class NetWorkers {
public:
    static void Run(std::function<void()> job);
    /// Jobs queued or running, over the whole process.
    static int JobsUnderWay();
    /// Waits, in wall time and at most `limit`, until no job is queued or running; false when some still are.
    static bool AwaitIdle(std::chrono::milliseconds limit);
    /// Drops the jobs not started yet, cancels the running exchanges and waits for the threads; runs at exit too.
    /// Later jobs start the pool again.
    static void Shutdown();
};

}  // namespace Engine::Net
