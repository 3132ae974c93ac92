#pragma once
// A plain HTTP listener on 127.0.0.1 for the cross-promotion server. The HTTP server library it is built on links
// the TLS library and sets it up as it is loaded (about 3.5 MB with what they link in turn), so it lives in a
// library of its own (loopback_http_module.cpp), opened when the first listener is made: a program that starts no
// server does not load it.

#include <functional>
#include <memory>
#include <string>

namespace StandIns::CrossPromo {

/// What a call brought: the method, the target as sent (path and query), the body and its content type.
struct ListenerCall {
    std::string method;
    std::string target;
    std::string body;
    std::string contentType;
};

/// What is answered. A status left at -1 is the library's own choice; no content is sent unless one was given.
struct ListenerAnswer {
    int status = -1;
    std::string body;
    std::string contentType;
    bool hasContent = false;

    void Set(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
        hasContent = true;
    }
};

/// Runs on the listener's threads, for every GET and POST (HEAD as GET).
using ListenerHandler = std::function<void(const ListenerCall& call, ListenerAnswer& answer)>;

class LoopbackListener {
public:
    virtual ~LoopbackListener() = default;
    /// Binds 127.0.0.1 on `port` (a free one for 0) and serves on a thread of its own until `Stop`; returns the
    /// port, or -1 when it could not be had.
    virtual int Listen(int port) = 0;
    /// Closes the port and waits for the calls under way; harmless when not listening.
    virtual void Stop() = 0;
};

/// Null, with the reason in `error`, when the listener's library cannot be opened.
std::unique_ptr<LoopbackListener> MakeLoopbackListener(ListenerHandler handler, std::string& error);

}  // namespace StandIns::CrossPromo

/// The one function the listener's library gives, found by name when it is opened.
extern "C" StandIns::CrossPromo::LoopbackListener* VantorelLoopbackListener(
    const StandIns::CrossPromo::ListenerHandler& handler);
