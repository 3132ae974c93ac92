#include "engine/net/http.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Engine::Net {
namespace {

/// The HTTP client library's transports for RTMP and LDAP bring a second TLS library, which by default sets itself
/// up the moment it is loaded (its settings files, the system's PKCS #11 modules: about 1 MB at every start) for
/// protocols this client never speaks. Told before any thread starts, it waits for a call that never comes; a
/// value the environment already gives is left as it is.
[[maybe_unused]] const bool secondTlsLibraryWaits = [] {
    setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0);
    return true;
}();

/// Raised while the pool stops: every transfer ends at its next progress report, so that quitting never waits
/// for a slow server.
std::atomic<bool> stopAll{false};
std::atomic<int> jobsUnderWay{0};

/// The HTTP client library, opened at the first exchange rather than linked: with its transport and sign-in
/// libraries it is two dozen more to load and about 5 MB more to map at every start, and a game that stays
/// offline never speaks HTTP.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  ///< Why it could not be opened; empty when it was.

    CurlLibrary() {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            error = std::string("the HTTP client library does not load: ") + (why ? why : "libcurl.so.4");
            return;
        }
        const bool found =
            Find(library, "curl_global_init", globalInit) && Find(library, "curl_easy_init", init) &&
            Find(library, "curl_easy_setopt", setopt) && Find(library, "curl_easy_perform", perform) &&
            Find(library, "curl_easy_getinfo", getinfo) && Find(library, "curl_easy_strerror", strerror) &&
            Find(library, "curl_easy_cleanup", cleanup) && Find(library, "curl_slist_append", slistAppend) &&
            Find(library, "curl_slist_free_all", slistFreeAll);
        if (!found) {
            error = "the HTTP client library is not the one expected (libcurl.so.4)";
            return;
        }
        globalInit(CURL_GLOBAL_DEFAULT);
    }

    template <class Function>
    bool Find(void* library, const char* name, Function& into) {
        into = reinterpret_cast<Function>(dlsym(library, name));
        return into != nullptr;
    }
};

/// Raised once the library has been opened.
std::atomic<bool> curlOpened{false};

/// Opened once, by whichever thread asks first, and never closed: the library keeps global state for the process.
const CurlLibrary& Curl() {
    static const CurlLibrary library;
    curlOpened = true;
    return library;
}

/// The host and port of a plain `http` address whose host is written as a number, and what the exchange's
/// connection may take; none for any other address.
struct NumericHost {
    sockaddr_storage address{};
    socklen_t length = 0;
    std::string text;  ///< The host as written, for the message.
    int port = 80;
};

std::optional<NumericHost> NumericHttpHost(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (url.size() <= kScheme.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view rest = url.substr(kScheme.size());
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.find('@') != std::string_view::npos) {
        return std::nullopt;  // A user's name in the address: left to the library.
    }
    NumericHost host;
    std::string_view port;
    if (rest.starts_with('[')) {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host.text = std::string(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) {
            return std::nullopt;
        }
        port = rest.empty() ? std::string_view{} : rest.substr(1);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(host.address);
        if (inet_pton(AF_INET6, host.text.c_str(), &v6.sin6_addr) != 1) {
            return std::nullopt;
        }
        v6.sin6_family = AF_INET6;
        host.length = sizeof(sockaddr_in6);
    } else {
        const size_t colon = rest.find(':');
        host.text = std::string(rest.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        auto& v4 = reinterpret_cast<sockaddr_in&>(host.address);
        if (inet_pton(AF_INET, host.text.c_str(), &v4.sin_addr) != 1) {
            return std::nullopt;
        }
        v4.sin_family = AF_INET;
        host.length = sizeof(sockaddr_in);
    }
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        host.port = std::stoi(std::string(port));
        if (host.port < 1 || host.port > 65535) {
            return std::nullopt;
        }
    }
    const auto networkPort = htons(static_cast<uint16_t>(host.port));
    if (host.address.ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6&>(host.address).sin6_port = networkPort;
    } else {
        reinterpret_cast<sockaddr_in&>(host.address).sin_port = networkPort;
    }
    return host;
}

/// Whether the environment names a proxy that the library would send a plain `http` exchange through, numeric
/// hosts and loopback included; the connection worth trying is then the proxy's, which only the library knows.
bool ProxyNamed() {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

/// What the library gives the connection, in milliseconds: the connect time-out, within the whole exchange's.
int ConnectLimitMs(const HttpRequest& request) {
    const int connect = request.stallTimeoutMs > 0 ? request.stallTimeoutMs : request.timeoutMs;
    if (request.timeoutMs > 0 && connect > 0) {
        return std::min(connect, request.timeoutMs);
    }
    return connect;
}

/// Until the library is opened, an exchange with a host written as a number first tries the connection itself:
/// the start's cross-promotion queries go out wherever the configuration points them, often where nothing
/// listens, and opening the library with its two dozen to learn that costs about 4 MB for the rest of the
/// process. A connection that fails answers as the library's would (`Connection`, `Timeout` or `Cancelled`),
/// with no library opened; one that is made is closed again and the exchange goes on through the library, which
/// stays open from then on: a server sees one connection more for each exchange begun before that, and none after.
std::optional<HttpResponse> RefusedBeforeTheLibrary(const HttpRequest& request, const std::atomic<bool>* cancel) {
    if (curlOpened.load()) {
        return std::nullopt;
    }
    const auto host = NumericHttpHost(request.url);
    if (!host || ProxyNamed()) {
        return std::nullopt;
    }
    const int connection = ::socket(host->address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        return std::nullopt;
    }
    const int limitMs = ConnectLimitMs(request);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int failure = 0;
    bool timedOut = false;
    bool cancelled = false;
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&host->address), host->length) != 0) {
        failure = errno;
        while (failure == EINPROGRESS) {
            if ((cancel && cancel->load()) || stopAll.load()) {
                cancelled = true;
                break;
            }
            if (limitMs > 0 && std::chrono::steady_clock::now() >= until) {
                timedOut = true;
                break;
            }
            pollfd wait{connection, POLLOUT, 0};
            if (::poll(&wait, 1, 50) > 0) {
                socklen_t size = sizeof(failure);
                if (::getsockopt(connection, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) {
                    failure = errno;
                }
            }
        }
    }
    ::close(connection);
    if (failure == 0 && !timedOut && !cancelled) {
        return std::nullopt;  // Something listens: the library speaks to it.
    }
    HttpResponse response;
    if (cancelled) {
        response.error = HttpError::Cancelled;
        response.message = "the exchange was cancelled";
    } else if (timedOut) {
        response.error = HttpError::Timeout;
        response.message = "Connection to " + host->text + " port " + std::to_string(host->port) + " timed out";
    } else {
        response.error = HttpError::Connection;
        response.message = "Failed to connect to " + host->text + " port " + std::to_string(host->port) + ": " +
                           std::strerror(failure);
    }
    return response;
}

struct Transfer {
    HttpResponse* response = nullptr;
    std::FILE* file = nullptr;
    bool fileFailed = false;
    uint64_t maxBodyBytes = 0;  ///< 0: no limit.
    uint64_t received = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
    const HttpProgress* progress = nullptr;
    uint64_t lastReported = UINT64_MAX;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer.received += bytes;
    if (transfer.maxBodyBytes > 0 && transfer.received > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;  // Ends the transfer.
    }
    if (transfer.file) {
        if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
            transfer.fileFailed = true;
            transfer.response->NoSpaceLeft = errno == ENOSPC;
            return 0;  // Ends the transfer.
        }
        return bytes;
    }
    transfer.response->body.append(data, bytes);
    return bytes;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (line.starts_with("HTTP/")) {
        transfer.response->headers.clear();  // A new answer after a redirect.
    } else if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (auto& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string value = line.substr(colon + 1);
        const size_t from = value.find_first_not_of(" \t");
        const size_t to = value.find_last_not_of(" \t\r\n");
        transfer.response->headers[name] = from == std::string::npos ? "" : value.substr(from, to - from + 1);
    }
    return size * count;
}

int Progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if ((transfer.cancel && transfer.cancel->load()) || stopAll.load()) {
        return 1;  // Aborts with CURLE_ABORTED_BY_CALLBACK.
    }
    if (transfer.progress && *transfer.progress && static_cast<uint64_t>(received) != transfer.lastReported &&
        received > 0) {
        transfer.lastReported = static_cast<uint64_t>(received);
        (*transfer.progress)(static_cast<uint64_t>(received), static_cast<uint64_t>(total));
    }
    return 0;
}

HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::Cancelled;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::Refused;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
            return HttpError::Certificate;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpError::Connection;
        case CURLE_WRITE_ERROR:
            return HttpError::File;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        default:
            return HttpError::Other;
    }
}

HttpResponse Run(const HttpRequest& request, Transfer& transfer) {
    if (auto refused = RefusedBeforeTheLibrary(request, transfer.cancel)) {
        return *std::move(refused);
    }
    const CurlLibrary& library = Curl();
    HttpResponse response;
    transfer.response = &response;
    transfer.maxBodyBytes = request.maxBodyBytes;
    if (!library.error.empty()) {
        response.error = HttpError::Other;
        response.message = library.error;
        return response;
    }
    const auto setOption = library.setopt;
    CURL* curl = library.init();
    if (!curl) {
        response.error = HttpError::Other;
        response.message = "the HTTP client could not be created";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    setOption(curl, CURLOPT_ERRORBUFFER, errorText);
    setOption(curl, CURLOPT_URL, request.url.c_str());
    // Only the web's two schemes, for the first request and for every redirect.
    setOption(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    setOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setOption(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    setOption(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    setOption(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    setOption(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    setOption(curl, CURLOPT_NOSIGNAL, 1L);
    setOption(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    setOption(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectLimitMs(request)));
    if (request.stallTimeoutMs > 0) {
        setOption(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        setOption(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>((request.stallTimeoutMs + 999) / 1000));
    }
    if (request.decompress) {
        setOption(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    }
    if (request.maxBodyBytes > 0) {
        // Refused before the body when the server tells its length; the body's own count catches the rest.
        setOption(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
    if (request.method == "GET") {
        setOption(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        setOption(curl, CURLOPT_NOBODY, 1L);
    } else {
        setOption(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
        setOption(curl, CURLOPT_POSTFIELDS, request.body.data());
        setOption(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = library.slistAppend(headers, (name + ": " + value).c_str());
    }
    setOption(curl, CURLOPT_HTTPHEADER, headers);
    setOption(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    setOption(curl, CURLOPT_WRITEDATA, &transfer);
    setOption(curl, CURLOPT_HEADERFUNCTION, &WriteHeader);
    setOption(curl, CURLOPT_HEADERDATA, &transfer);
    setOption(curl, CURLOPT_NOPROGRESS, 0L);
    setOption(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    setOption(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = library.perform(curl);
    long status = 0;
    library.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.error = transfer.tooLarge    ? HttpError::TooLarge
                     : transfer.fileFailed ? HttpError::File
                                           : ErrorOf(code);
    if (transfer.tooLarge) {
        response.message = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.message = errorText[0] ? errorText : library.strerror(code);
    }
    library.slistFreeAll(headers);
    library.cleanup(curl);
    return response;
}

}  // namespace

HttpResponse Http::Perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    Transfer transfer;
    transfer.cancel = cancel;
    return Run(request, transfer);
}

HttpResponse Http::Download(const HttpRequest& request, const std::filesystem::path& target,
                            const HttpProgress& progress, const std::atomic<bool>* cancel) {
    const std::filesystem::path partial = target.string() + ".part";
    Transfer transfer;
    transfer.cancel = cancel;
    transfer.progress = &progress;
    transfer.file = std::fopen(partial.c_str(), "wb");
    if (!transfer.file) {
        HttpResponse response;
        response.error = HttpError::File;
        response.NoSpaceLeft = errno == ENOSPC;
        response.message = std::string("cannot write ") + partial.string();
        return response;
    }
    HttpResponse response = Run(request, transfer);
    if (std::fclose(transfer.file) != 0 && response.error == HttpError::None) {
        response.error = HttpError::File;
        response.NoSpaceLeft = errno == ENOSPC;
        response.message = "the downloaded file could not be completed";
    }
    std::error_code ignored;
    if (response.Ok()) {
        std::filesystem::rename(partial, target, ignored);
        if (ignored) {
            response.error = HttpError::File;
            response.message = "the downloaded file could not be put in place: " + ignored.message();
            std::filesystem::remove(partial, ignored);
        }
    } else {
        std::filesystem::remove(partial, ignored);
    }
    return response;
}

std::string Http::Escape(std::string_view text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

/// Jobs dropped by a stop, which live as long as the process.
std::vector<std::function<void()>>& Abandoned() {
    static auto* jobs = new std::vector<std::function<void()>>;
    return *jobs;
}

class Pool {
public:
    static constexpr int kThreads = 4;

    ~Pool() { Stop(); }

    void Run(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (threads_.empty()) {
            stopping_ = false;
            stopAll = false;
            for (int i = 0; i < kThreads; ++i) {
                threads_.emplace_back([this] { Work(); });
            }
        }
        ++jobsUnderWay;
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }

    void Stop() {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            stopAll = true;
            jobsUnderWay -= static_cast<int>(jobs_.size());
            // Not started yet: never run. They are kept rather than destroyed, since a job holds the only reference
            // to what its caller awaits, and at exit nothing resumes that caller to finish it. The running ones end
            // at their next report.
            for (auto& job : jobs_) {
                Abandoned().push_back(std::move(job));
            }
            jobs_.clear();
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (auto& thread : threads) {
            thread.join();
        }
        // Stopped: an exchange made after the stop, on the caller's thread or on the pool started again, goes
        // through rather than ending at its first report as the ones under way did.
        stopAll = false;
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) {
                    return;  // Stopping, and nothing is left to do.
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
            --jobsUnderWay;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Pool& ThePool() {
    static Pool pool;  // Joined at exit, after the jobs that were queued.
    return pool;
}

}  // namespace

void NetWorkers::Run(std::function<void()> job) {
    ThePool().Run(std::move(job));
}

int NetWorkers::JobsUnderWay() {
    return jobsUnderWay.load();
}

bool NetWorkers::AwaitIdle(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (jobsUnderWay.load() > 0) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void NetWorkers::Shutdown() {
    ThePool().Stop();
}

}  // namespace Engine::Net
