// The loopback listener over the HTTP server library, built as a library of its own and opened when the first
// listener is made (loopback_listener.hpp).

#include <httplib.h>

#include <chrono>
#include <thread>

#include "standins/crosspromo_server/loopback_listener.hpp"

namespace StandIns::CrossPromo {
namespace {

// `Listen` sets `server_` and `thread_` together and `Stop` ends them together, so a null
// `server_` means there is no thread to join.
class HttpListener final : public LoopbackListener {
public:
    explicit HttpListener(ListenerHandler handler) : handler_(std::move(handler)) {}
    // Destroying a `std::thread` that is still joinable ends the process, so the server is stopped
    // and joined first.
    ~HttpListener() override { Stop(); }

    int Listen(int wanted) override {
        Stop();
        auto server = std::make_unique<httplib::Server>();
        const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
            const ListenerCall call{req.method, req.target, req.body, req.get_header_value("Content-Type")};
            ListenerAnswer answer;
            handler_(call, answer);
            if (answer.status != -1) {
                res.status = answer.status;
            }
            if (answer.hasContent) {
                res.set_content(answer.body, answer.contentType.c_str());
            }
        };
        server->Get(".*", serve);
        server->Post(".*", serve);
        // The port is bound before the thread starts, so a failure is reported from here with
        // `server_` still null.
        const int bound = wanted > 0 ? (server->bind_to_port("127.0.0.1", wanted) ? wanted : -1)
                                     : server->bind_to_any_port("127.0.0.1");
        if (bound <= 0) {
            return -1;
        }
        server_ = std::move(server);
        thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
        // `stop` acts only on a running server: returning sooner would let a quick `Stop` miss it
        // and then wait in `join` without end.
        while (!server_->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return bound;
    }

    void Stop() override {
        if (!server_) {
            return;
        }
        // The thread uses the server through a raw pointer, so it has to be joined before the
        // server is destroyed.
        server_->stop();
        thread_.join();
        server_.reset();
    }

private:
    ListenerHandler handler_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

}  // namespace
}  // namespace StandIns::CrossPromo

// C linkage keeps the name unmangled, so that it can be looked up as text; the caller owns the
// returned object.
extern "C" StandIns::CrossPromo::LoopbackListener* VantorelLoopbackListener(
    const StandIns::CrossPromo::ListenerHandler& handler) {
    return new StandIns::CrossPromo::HttpListener(handler);
}
