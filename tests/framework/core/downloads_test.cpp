// Web requests and file downloads against a real HTTP server on loopback: slow, truncated, redirected, failing,
// compressed, cancelled and untrusted answers, and quitting in the middle of a download.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/net/http.hpp"
#include "framework/core/file_download_request.hpp"
#include "framework/core/web_request.hpp"
#include "tests/support/mapped_files.hpp"

namespace Vantorel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs downloads and web requests against an HTTP server inside the test process, so that odd
// answers can be made on demand. Gzip and LoopbackServer produce the answers; DownloadsTest::Fetch
// starts a FileDownloadRequest, lets Outcome wait for Executed and hands back the status code.
// Tests of the layer below call Engine::Net::Http directly, and QuietPort stands in for a host
// that refuses or ignores connections. Handlers refer to locals of the test, so a test waits for
// the end of its request before those locals go.
std::string Gzip(const std::string& text) {
    std::string out(text.size() + 128, '\0');
    z_stream stream{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own zlib
    // ones, as the Content-Encoding header of /gzip promises. The zeroed z_stream selects zlib's
    // default allocators.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

/// The answers the tests ask for, on 127.0.0.1 and a free port.
class LoopbackServer {
public:
    // Without an argument the class creates and owns a plain server. A server passed in, such as
    // the SSLServer of the certificate test, is borrowed and has to outlive this object, because
    // the destructor still stops it.
    explicit LoopbackServer(httplib::Server* server = nullptr) : owned_(server ? nullptr : new httplib::Server()) {
        server_ = server ? server : owned_.get();
        // The order matters: the routes are registered before a thread serves them, and the port
        // is bound on the constructing thread, so port_ is set before Url can be called.
        Routes();
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits for the accept loop to be up, so that neither a test's first request nor the
        // destructor's stop() comes before the server runs.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // Set before stop() so that a /slow handler leaves its wait loop within about 50 ms;
        // otherwise the join could last until the handler's seconds ran out, 30 of them in the
        // quitting test.
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Port() const { return port_; }

    static inline const std::string kBody = std::string(200000, 'v') + "end";

private:
    void Routes() {
        server_->Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBody, "application/octet-stream");
        });
        server_->Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_param_value("a") + "|" + req.get_header_value("X-Test"),
                            "text/plain");
        });
        server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_->Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent") + "|" + req.get_header_value("If-Modified-Since") + "|" +
                                req.get_header_value("Connection"),
                            "text/plain");
        });
        server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_->Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server_->Get("/busy", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        server_->Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
        server_->Get("/redirect-elsewhere",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server_->Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Encoding", "gzip");
            res.set_content(Gzip(kBody), "application/octet-stream");
        });
        // offset counts the bytes already written, so the provider needs no state of its own. For
        // 200003 bytes it writes 48 pieces of 4096 and one of 3395, and the call after that ends
        // the stream with done(). The client is not told the length beforehand.
        server_->Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset < kBody.size()) {
                    sink.write(kBody.data() + offset, std::min<size_t>(4096, kBody.size() - offset));
                } else {
                    sink.done();
                }
                return true;
            });
        });
        // Promises 1000 bytes, writes 13 and returns false, so the client sees the connection end
        // 987 bytes short and must not take the part for a whole file.
        server_->Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("only a little", 13);
                return false;  // Closes the connection early.
            });
        });
        // Sends a byte every 50 ms for `seconds` (query), then the rest; stops early when the server stops.
        server_->Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            const double seconds = std::stod(req.get_param_value("seconds"));
            const bool stall = req.has_param("stall");
            res.set_content_provider(100000, "application/octet-stream",
                                     [this, seconds, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The pacing belongs to the first call; a call with a
                                         // larger offset goes straight to the remainder. With
                                         // stall nothing is written during the wait, so the client
                                         // gets no body bytes until the time is up.
                                         if (offset == 0) {
                                             const auto end = std::chrono::steady_clock::now() +
                                                              std::chrono::duration<double>(seconds);
                                             while (std::chrono::steady_clock::now() < end && !stopping_) {
                                                 if (!stall) {
                                                     sink.write("s", 1);
                                                 }
                                                 std::this_thread::sleep_for(50ms);
                                             }
                                         }
                                         // The bytes already sent are worked out from the time:
                                         // 1.5 seconds at one per 50 ms counts as 30, leaving
                                         // 99970 of the announced 100000. A stalled answer has
                                         // sent none and still owes all of them.
                                         const size_t sent = stall ? 0 : static_cast<size_t>(seconds / 0.05);
                                         const std::string rest(100000 - std::min<size_t>(sent, 100000), 'r');
                                         sink.write(rest.data(), rest.size());
                                         return true;
                                     });
        });
    }

    std::unique_ptr<httplib::Server> owned_;
    httplib::Server* server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

/// Waits for `Executed`, which every download ends with.
struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool executed = false;
    int succeeded = 0;
    int failed = 0;

    // The handlers keep a pointer to this Outcome, so it must stay alive until Executed has been
    // raised. The counters are plain ints read after the end of the download, which relies on
    // Succeded or Failed being raised before Executed.
    void Watch(FileDownloadRequest& request) {
        request.Succeded.Add([this] { ++succeeded; });
        request.Failed.Add([this] { ++failed; });
        request.Executed.Add([this] {
            // Notifying with the mutex held keeps Wait from returning, and an Outcome on the
            // waiter's stack from being destroyed, while notify_all still uses the condition
            // variable.
            std::lock_guard lock(mutex);
            executed = true;
            done.notify_all();
        });
    }
    bool Wait(std::chrono::seconds limit = 20s) {
        std::unique_lock lock(mutex);
        // The predicate makes an end that came before the wait count as well, as when a request is
        // refused inside StartDownload. False means that the limit passed first.
        return done.wait_for(lock, limit, [this] { return executed; });
    }
};

class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart; tests within one process
        // share the name, so the folder is cleared before and after each. Nothing creates it here:
        // a successful Fetch relies on the download making the missing folder.
        folder = fs::temp_directory_path() / ("vantorel-downloads-" + std::to_string(getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    /// Runs a download to its end and gives its status code.
    int Fetch(const std::string& path, std::shared_ptr<FileDownloadRequest>* kept = nullptr, int timeoutMs = 10000) {
        auto request = FileDownloadRequest::Create(server.Url(path), (folder / "file.bin").string(), timeoutMs);
        request->OverwriteIfExists = true;
        Outcome outcome;
        outcome.Watch(*request);
        request->StartDownload();
        EXPECT_TRUE(outcome.Wait());
        EXPECT_EQ(outcome.succeeded + outcome.failed, 1);
        if (kept) {
            *kept = request;
        }
        return request->StatusCode();
    }
    std::string Downloaded() const {
        std::ifstream in(folder / "file.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    LoopbackServer server;
    fs::path folder;
};

// Runs each answer through Fetch and checks status, file and progress together. HTTP errors split
// by class, 404 to BadWebRequest but 500 and 503 to ServerError, while a body cut short after a
// good status is UnknownError.
TEST_F(DownloadsTest, StatusCodesOfTheAnswers) {
    struct Case {
        const char* path;
        int code;
        bool fileLeft;
    };
    const Case cases[] = {
        {"/file", FileDownloaderStatusCode::Success, true},
        {"/redirect", FileDownloaderStatusCode::Success, true},
        {"/gzip", FileDownloaderStatusCode::Success, true},
        {"/missing", FileDownloaderStatusCode::BadWebRequest, false},
        {"/broken", FileDownloaderStatusCode::ServerError, false},
        {"/busy", FileDownloaderStatusCode::ServerError, false},
        {"/truncated", FileDownloaderStatusCode::UnknownError, false},
        {"/redirect-elsewhere", FileDownloaderStatusCode::BadWebRequest, false},
    };
    for (const auto& c : cases) {
        // A failed download leaves an existing file alone, so without this the file.bin of /gzip
        // would still be there for /missing and break its fileLeft check.
        fs::remove_all(folder);
        std::shared_ptr<FileDownloadRequest> request;
        EXPECT_EQ(Fetch(c.path, &request), c.code) << c.path << ": " << request->Error();
        EXPECT_TRUE(request->Completed());
        EXPECT_EQ(fs::exists(folder / "file.bin"), c.fileLeft) << c.path;
        if (c.fileLeft) {
            EXPECT_EQ(Downloaded(), LoopbackServer::kBody) << c.path;  // Decoded, whole.
            EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
        }
        EXPECT_FALSE(fs::exists(folder / "file.bin.part")) << c.path;
    }
}

using Engine::Testing::InAFreshProcess;
using Engine::Testing::Mapped;

TEST_F(DownloadsTest, TheHttpClientLibraryLoadsAtTheFirstExchange) {
    // A library stays mapped once it is loaded, and other tests in this program load it, so the
    // first check needs a process that has made no exchange yet.
    InAFreshProcess([&] {
        EXPECT_FALSE(Mapped("libcurl")) << "a program that stays offline maps no HTTP client";
        const auto response = Engine::Net::Http::Perform({.url = server.Url("/file")});
        EXPECT_TRUE(response.Ok()) << response.message;
        EXPECT_EQ(response.body, LoopbackServer::kBody);
        EXPECT_TRUE(Mapped("libcurl"));
    });
}

/// A port on 127.0.0.1 that no other program can take meanwhile: bound and not listening, it refuses every
/// connection; listening with a full queue, it answers none.
class QuietPort {
public:
    explicit QuietPort(bool listening) {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        // sin_port stays 0, so the system picks a free port; getsockname then writes the chosen
        // one back into address, where both port_ and the filler's connect take it from.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        socklen_t length = sizeof(address);
        EXPECT_EQ(getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        if (listening) {
            // The one connection the queue holds fills it; the system drops the openings of every later one.
            EXPECT_EQ(listen(socket_, 0), 0);
            filler_ = socket(AF_INET, SOCK_STREAM, 0);
            // The system completes this connection without an accept, so connect returns although
            // nobody ever takes it from the queue.
            EXPECT_EQ(connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        }
    }
    ~QuietPort() {
        if (filler_ >= 0) {
            close(filler_);
        }
        close(socket_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int socket_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

// Where nothing listens, an exchange fails as the client library's would without the library being opened; once
// something answers, the library speaks to it and answers every exchange from then on.
TEST_F(DownloadsTest, AnExchangeWhereNothingListensFailsWithoutOpeningTheHttpClientLibrary) {
    InAFreshProcess([&] {
        using Engine::Net::Http;
        using Engine::Net::HttpError;
        const QuietPort refusing(false);
        const std::string nowhere = refusing.Url("/config?a=1");

        // Makes the same checks twice in one process, before and after the library is loaded, so
        // that a caller cannot tell from the result which path met the refusal.
        auto refusedOnce = [&](const char* when) {
            const auto refused = Http::Perform({.url = nowhere, .method = "POST", .body = "{}"});
            EXPECT_EQ(refused.error, HttpError::Connection) << when << ": " << refused.message;
            EXPECT_EQ(refused.status, 0) << when;
            EXPECT_FALSE(refused.Ok()) << when;
            EXPECT_FALSE(refused.message.empty()) << when;
            fs::create_directories(folder);
            { std::ofstream(folder / "kept.bin") << "as it was"; }
            const auto download = Http::Download({.url = nowhere}, folder / "kept.bin", {});
            EXPECT_EQ(download.error, HttpError::Connection) << when;
            std::ifstream kept(folder / "kept.bin");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "as it was") << when;
            EXPECT_FALSE(fs::exists(folder / "kept.bin.part")) << when;
        };
        refusedOnce("before the library");
        EXPECT_FALSE(Mapped("libcurl")) << "the library is opened only to find that nothing listens";

        // The first answered exchange loads the library. It has to come after the Mapped check and
        // before the second round, or both rounds would take the same path.
        const auto answered = Http::Perform({.url = server.Url("/file")});
        EXPECT_TRUE(answered.Ok()) << answered.message;
        EXPECT_EQ(answered.body, LoopbackServer::kBody);
        EXPECT_TRUE(Mapped("libcurl"));
        refusedOnce("through the library");
    });
}

// A connection that is never answered gives up at the shorter of the whole exchange's time-out and the stall
// time-out, as the library does, whether or not the library is open yet.
TEST_F(DownloadsTest, AConnectionNeverAnsweredTimesOutAtTheShorterLimitBeforeAndThroughTheLibrary) {
    InAFreshProcess([&] {
        using Engine::Net::Http;
        using Engine::Net::HttpError;
        const QuietPort unanswered(true);
        struct Limits {
            int timeoutMs;
            int stallTimeoutMs;
        };
        auto timesOut = [&](const char* when) {
            // Each limit is the short one once, 300 ms against 60 seconds, so ignoring either of
            // them would make one pass wait far beyond the 20 seconds allowed.
            for (const Limits limits : {Limits{300, 60000}, Limits{60000, 300}}) {
                const auto start = std::chrono::steady_clock::now();
                const auto response = Http::Perform({.url = unanswered.Url("/"),
                                                     .timeoutMs = limits.timeoutMs,
                                                     .stallTimeoutMs = limits.stallTimeoutMs});
                const auto waited = std::chrono::steady_clock::now() - start;
                EXPECT_EQ(response.error, HttpError::Timeout) << when << ": " << response.message;
                EXPECT_EQ(response.status, 0) << when;
                // Far from the longer limit, however loaded the machine.
                EXPECT_LT(waited, 20s) << when << " " << limits.timeoutMs << "/" << limits.stallTimeoutMs;
            }
        };
        timesOut("before the library");
        EXPECT_FALSE(Mapped("libcurl"));
        ASSERT_TRUE(Http::Perform({.url = server.Url("/file")}).Ok());
        timesOut("through the library");
    });
}

// With a proxy named for plain HTTP, the library sends every exchange through it, numeric and loopback hosts
// included: the connection to the host itself is not the one to try, and what the proxy answers is the answer.
TEST_F(DownloadsTest, WithAProxyNamedAnExchangeWithANumericHostGoesThroughTheProxy) {
    using Engine::Net::Http;
    using Engine::Net::HttpError;
    // The address asked for refuses connections, so an HTTP answer proves that the proxy was used;
    // a direct attempt would end in HttpError::Connection.
    const QuietPort refusing(false);
    setenv("http_proxy", server.Url("").c_str(), 1);
    // The proxy is the test's own server, which serves no absolute address.
    const auto response = Http::Perform({.url = refusing.Url("/file")});
    // The variable belongs to the whole process, so it is removed right after the exchange, before
    // the checks, to keep later requests off the proxy.
    unsetenv("http_proxy");
    EXPECT_EQ(response.error, HttpError::None) << response.message;
    EXPECT_EQ(response.status, 404);
}

TEST_F(DownloadsTest, AnExistingFileIsKeptUnlessOverwritingIsAllowed) {
    fs::create_directories(folder);
    std::ofstream(folder / "file.bin") << "old";
    // OverwriteIfExists is not set here, so the existing file is a reason to refuse. The Fetch
    // calls below set it, and then the old file gives way only to a download that succeeds.
    auto request = FileDownloadRequest::Create(server.Url("/file"), (folder / "file.bin").string());
    Outcome outcome;
    outcome.Watch(*request);
    request->StartDownload();
    EXPECT_TRUE(outcome.executed);  // Refused at once, on the calling thread.
    EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::FileAlreadyExist);
    EXPECT_EQ(Downloaded(), "old");

    EXPECT_EQ(Fetch("/missing"), FileDownloaderStatusCode::BadWebRequest);
    EXPECT_EQ(Downloaded(), "old");  // A failed download leaves the old file.
    EXPECT_EQ(Fetch("/file"), FileDownloaderStatusCode::Success);
    EXPECT_EQ(Downloaded(), LoopbackServer::kBody);
}

TEST_F(DownloadsTest, SlowButSteadyFinishesAndAStallTimesOut) {
    std::shared_ptr<FileDownloadRequest> steady;
    // The 1000 ms limit applies to a gap without data, not to the whole transfer: this answer
    // takes 1.5 seconds but brings a byte every 50 ms, so it succeeds.
    EXPECT_EQ(Fetch("/slow?seconds=1.5", &steady, 1000), FileDownloaderStatusCode::Success);
    const auto started = std::chrono::steady_clock::now();
    // No body byte comes for 5 seconds, so the download gives up after about 1 second; the bound
    // of 4 seconds shows that it did not wait for the server to go on.
    EXPECT_EQ(Fetch("/slow?seconds=5&stall=1", nullptr, 1000), FileDownloaderStatusCode::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_F(DownloadsTest, CancellingEndsTheDownload) {
    auto request = FileDownloadRequest::Create(server.Url("/slow?seconds=10"), (folder / "file.bin").string());
    Outcome outcome;
    outcome.Watch(*request);
    std::atomic<int> progressed{0};
    request->DownloadProgressChanged.Add([&] { ++progressed; });
    request->StartDownload();
    // Cancels once data has arrived, so that the request is in the middle of its transfer and not
    // still waiting to start. The counter is atomic since progress can be raised on another
    // thread.
    while (progressed == 0) {
        std::this_thread::sleep_for(10ms);
    }
    request->CancelDownload();
    ASSERT_TRUE(outcome.Wait(5s));
    EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::WebRequestCanceled);
    EXPECT_EQ(request->Error(), "Request has been cancelled.");
    EXPECT_FALSE(fs::exists(folder / "file.bin"));
}

TEST(NetWorkersTest, AwaitingIdleWorkersHoldsUntilTheLastJobEndsAndGivesUpAtItsLimit) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    Engine::Net::NetWorkers::Run([&] {
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    {
        std::unique_lock lock(mutex);
        // Makes sure that the job is running before idleness is asked for, so that the 20 ms limit
        // is tried against work under way.
        changed.wait(lock, [&] { return started; });
    }
    EXPECT_FALSE(Engine::Net::NetWorkers::AwaitIdle(20ms));
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    // The job refers to this test's mutex, condition and flags, so waiting for its end also keeps
    // them alive for as long as it uses them.
    EXPECT_TRUE(Engine::Net::NetWorkers::AwaitIdle(10s));
    EXPECT_EQ(Engine::Net::NetWorkers::JobsUnderWay(), 0);
}

TEST_F(DownloadsTest, QuittingInTheMiddleOfADownloadDoesNotWaitForIt) {
    auto request = FileDownloadRequest::Create(server.Url("/slow?seconds=30"), (folder / "file.bin").string());
    Outcome outcome;
    outcome.Watch(*request);
    std::atomic<int> progressed{0};
    request->DownloadProgressChanged.Add([&] { ++progressed; });
    request->StartDownload();
    while (progressed == 0) {
        std::this_thread::sleep_for(10ms);
    }
    const auto started = std::chrono::steady_clock::now();
    // Has to cancel the 30-second transfer and return within 3 seconds. Executed has been raised
    // by the time it returns, so the test checks the flag without calling Wait.
    Engine::Net::NetWorkers::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_TRUE(outcome.executed);
    EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::WebRequestCanceled);
    // The stop ended the exchanges under way, not those that come after it.
    const auto after = Engine::Net::Http::Perform({.url = server.Url("/file")});
    EXPECT_TRUE(after.Ok()) << after.message;
    EXPECT_EQ(after.body, LoopbackServer::kBody);
}

TEST_F(DownloadsTest, AnAnswerPastTheBodyLimitFailsAsTooLargeHoweverItIsSent) {
    using Engine::Net::Http;
    using Engine::Net::HttpError;
    using Engine::Net::HttpRequest;
    // With its length told, streamed in chunks, and compressed far below the limit but not once decoded.
    for (const char* path : {"/file", "/chunked", "/gzip"}) {
        SCOPED_TRACE(path);
        HttpRequest request;
        request.url = server.Url(path);
        // One byte under the body, 200002 of 200003, must refuse the answer, and the exact size
        // set further down must let it through: the limit is inclusive. A refused answer hands
        // over an empty body, not the part received so far.
        request.maxBodyBytes = LoopbackServer::kBody.size() - 1;
        const auto refused = Http::Perform(request);
        EXPECT_EQ(refused.error, HttpError::TooLarge);
        EXPECT_FALSE(refused.Ok());
        EXPECT_TRUE(refused.body.empty());
        request.maxBodyBytes = LoopbackServer::kBody.size();
        const auto whole = Http::Perform(request);
        EXPECT_TRUE(whole.Ok()) << whole.message;
        EXPECT_EQ(whole.body, LoopbackServer::kBody);
    }
}

TEST_F(DownloadsTest, WebRequestsCarryPayloadsAndReportFailures) {
    const auto payload = UrlEncodedPayload::CreateFromDictionary({{"a", "x y"}, {"b", "1"}});
    EXPECT_EQ(payload->Payload(), "?a=x%20y&b=1");
    struct Result {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::string> events;
        bool called = false;
    };
    const auto send = [](const std::shared_ptr<WebRequest>& request) {
        // The handlers stay in the request after this function returns, so they share ownership of
        // the result instead of referring to a local.
        auto result = std::make_shared<Result>();
        request->Succeeded.Add([result] { result->events.push_back("succeeded"); });
        request->Failed.Add([result] { result->events.push_back("failed"); });
        request->Executed.Add([result] { result->events.push_back("executed"); });
        // The callback given to Send is the signal to wait for, and it has to come after the
        // events: the lists compared below must be complete when it runs.
        request->Send([result] {
            std::lock_guard lock(result->mutex);
            result->called = true;
            result->done.notify_all();
        });
        std::unique_lock lock(result->mutex);
        EXPECT_TRUE(result->done.wait_for(lock, 20s, [&] { return result->called; }));
        return result->events;
    };

    auto get = WebRequest::Create(server.Url("/echo"), payload);
    get->SetRequestHeader("X-Test", "yes");
    EXPECT_EQ(send(get), (std::vector<std::string>{"succeeded", "executed"}));
    EXPECT_EQ(get->Response().Text, "GET x y|yes");
    EXPECT_EQ(get->Response().code, 200);

    auto post = WebRequest::Create(server.Url("/echo"), std::make_shared<JsonPayload>(R"({"k":1})"));
    EXPECT_EQ(post->Method, "POST");
    send(post);
    EXPECT_EQ(post->Response().Text, R"(application/json|{"k":1})");

    auto typed = WebRequest::Create(server.Url("/echo"), std::make_shared<JsonPayload>("{}"));
    typed->SetRequestHeader("Content-Type", "text/custom");
    send(typed);
    EXPECT_EQ(typed->Response().Text, "text/custom|{}");

    // Restricted headers go through their settings, which check their values before anything is sent.
    auto restricted = WebRequest::Create(server.Url("/headers"));
    // The name is matched whatever its case. In the answer, the ISO time set next comes back as an
    // HTTP date, and a Keep-Alive of false comes back as Connection: close.
    restricted->SetRequestHeader("user-agent", "Vantorel/1");
    restricted->SetRequestHeader("If-Modified-Since", "2026-12-28T09:00:00Z");
    restricted->SetRequestHeader("Keep-Alive", "false");
    send(restricted);
    EXPECT_EQ(restricted->Response().Text, "Vantorel/1|Mon, 28 Dec 2026 09:00:00 GMT|close");
    // Each value is one that its header cannot take: not a date, not a boolean, not a number.
    // SetRequestHeader accepts them, and it is Send that throws, on the calling thread.
    for (const auto& [name, value] : {std::pair{"Date", "yesterday"}, {"Keep-Alive", "maybe"},
                                      {"Content-Length", "12 bytes"}}) {
        auto refusedHeader = WebRequest::Create(server.Url("/headers"));
        refusedHeader->SetRequestHeader(name, value);
        EXPECT_THROW(refusedHeader->Send(), std::invalid_argument) << name;
    }
    EXPECT_EQ(WebRequest::RestrictedHeaders().size(), 14u);
    EXPECT_EQ(WebRequest::HeaderProperties().at("transfer-encoding"), "TransferEncoding");

    auto missing = WebRequest::Create(server.Url("/missing"));
    EXPECT_EQ(send(missing), (std::vector<std::string>{"failed", "executed"}));
    EXPECT_FALSE(missing->Response().success);
    EXPECT_EQ(missing->Response().code, 404);
    EXPECT_EQ(missing->Response().Text, "not here");

    // A scheme that is not served fails in the ordinary way: Failed and Executed are raised,
    // nothing is thrown, and the code is 0 because there was no HTTP status.
    auto refused = WebRequest::Create("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/file");
    EXPECT_EQ(send(refused), (std::vector<std::string>{"failed", "executed"}));
    EXPECT_EQ(refused->Response().code, 0);
}

/// A self-signed certificate for 127.0.0.1, written as PEM files.
void MakeCertificate(const fs::path& certificate, const fs::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    // Valid from now for 3600 seconds, so the dates give no reason to refuse it, and the missing
    // trust is what the client meets.
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Naming the subject as the issuer is what makes the certificate self-signed. Signing comes
    // last because the signature covers the fields set before it.
    X509_set_issuer_name(x509, name);
    X509_sign(x509, pkey, EVP_sha256());
    FILE* out = std::fopen(certificate.c_str(), "wb");
    PEM_write_X509(out, x509);
    std::fclose(out);
    out = std::fopen(key.c_str(), "wb");
    PEM_write_PrivateKey(out, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

TEST_F(DownloadsTest, AnUntrustedCertificateIsRefused) {
    fs::create_directories(folder);
    MakeCertificate(folder / "cert.pem", folder / "key.pem");
    httplib::SSLServer secure((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
    ASSERT_TRUE(secure.is_valid());
    LoopbackServer https(&secure);
    const std::string url = "https://127.0.0.1:" + std::to_string(https.Port()) + "/file";
    auto request = FileDownloadRequest::Create(url, (folder / "secure.bin").string());
    Outcome outcome;
    outcome.Watch(*request);
    request->StartDownload();
    ASSERT_TRUE(outcome.Wait());
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(request->StatusCode(), FileDownloaderStatusCode::BadWebRequest);
    EXPECT_FALSE(fs::exists(folder / "secure.bin"));
    const auto answer = Engine::Net::Http::Perform({.url = url});
    EXPECT_EQ(answer.error, Engine::Net::HttpError::Certificate);
}

}  // namespace
}  // namespace Vantorel
