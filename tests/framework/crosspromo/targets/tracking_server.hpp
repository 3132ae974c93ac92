#pragma once
// A tracking server on loopback for the cross-promotion tests: it records every path it is asked for and answers
// by the first segment of the path: "/ok/..." 200, "/gone/..." 404, "/to/<n>" a 302 to the n-th location given.
// While held, it records what it is asked for and keeps the answers back until released.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CrossPromoTests {

class TrackingServer {
public:
    TrackingServer() {
        server_.Get(R"(/ok/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("ok", "text/plain");
        });
        server_.Get(R"(/gone/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 404;
        });
        server_.Get(R"(/to/(\d+).*)", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            const std::lock_guard lock(mutex_);
            res.status = 302;
            res.set_header("Location", locations_.at(std::stoul(req.matches[1])));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TrackingServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    /// "/to/<n>" answers with this Location; returns n.
    size_t AddRedirect(std::string location) {
        const std::lock_guard lock(mutex_);
        locations_.push_back(std::move(location));
        return locations_.size() - 1;
    }
    /// Keeps every answer back from now until `Release`, so that a caller's request is surely still on its way.
    void Hold() {
        const std::lock_guard lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    /// Paths with their queries, in the order they were asked for.
    std::vector<std::string> Requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Record(const httplib::Request& req) {
        std::unique_lock lock(mutex_);
        std::string path = req.path;
        std::string query;
        for (const auto& [key, value] : req.params) {
            query += (query.empty() ? "?" : "&") + key + "=" + value;
        }
        requests_.push_back(path + query);
        released_.wait(lock, [this] { return !held_; });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> locations_;
    std::vector<std::string> requests_;
    bool held_ = false;
    std::condition_variable released_;
};

}  // namespace CrossPromoTests
