#pragma once
// A small HTTP request: a URL, a body that also decides the method and content type, headers, a time-out and
// three completion events. The exchange runs on a network worker; events are raised there, or on the main thread
// when `DispatchEventsInMainThread` is set. Subscribe before `Send`.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/net/http.hpp"
#include "framework/core/json.hpp"

namespace Vantorel {

/// The body of a request.
class IWebRequestPayload {
public:
    virtual ~IWebRequestPayload() = default;
    virtual std::string Payload() const = 0;
    virtual std::string ContentType() const = 0;
    virtual std::string DefaultMethod() const = 0;
    /// The payload text goes after the URL instead of into the body.
    virtual bool AttachToUri() const = 0;
    /// Bytes sent as the body; empty for none.
    virtual std::string BinaryData() const = 0;
};

/// Form parameters attached to the URL, sent with GET.
class UrlEncodedPayload : public IWebRequestPayload {
public:
    explicit UrlEncodedPayload(std::string query = {}) : query_(std::move(query)) {}
    /// "?a=x%20y&b=1": keys as they are, values percent-encoded; nothing for no pairs.
    static std::shared_ptr<UrlEncodedPayload> CreateFromDictionary(
        const std::vector<std::pair<std::string, std::string>>& pairs);

    std::string Payload() const override { return query_; }
    std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
    std::string DefaultMethod() const override { return "GET"; }
    bool AttachToUri() const override { return true; }
    std::string BinaryData() const override { return {}; }

private:
    std::string query_;
};

/// A JSON body, sent with POST.
class JsonPayload : public IWebRequestPayload {
public:
    explicit JsonPayload(std::string json) : json_(std::move(json)) {}
    template <class T>
    static std::shared_ptr<JsonPayload> CreatePostFromObject(const T& value) {
        return std::make_shared<JsonPayload>(Json::SerializeToString(value));
    }

    std::string Payload() const override { return json_; }
    std::string ContentType() const override { return "application/json"; }
    std::string DefaultMethod() const override { return "POST"; }
    bool AttachToUri() const override { return false; }
    std::string BinaryData() const override { return json_; }

private:
    std::string json_;
};

struct WebResponse {
    std::string Text;
    std::string message;
    int code = 0;  ///< The HTTP status; 0 when none was received.
    bool success = false;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static inline std::atomic<bool> DispatchEventsToMainThreadByDefault{false};

    /// Headers that are set through typed settings of the request rather than as plain text: their values are
    /// checked (a date, a flag, a number) when the request is sent.
    static const std::vector<std::string>& RestrictedHeaders();
    /// Each restricted header's setting: its name without the hyphen ("Content-Type" to "ContentType"). Names
    /// compare ignoring case.
    struct IgnoreCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    static const std::map<std::string, std::string, IgnoreCaseLess>& HeaderProperties();

    static std::shared_ptr<WebRequest> Create(std::string url, std::shared_ptr<IWebRequestPayload> payload = nullptr);

    /// Stored now, sent by `Send`; "Content-Type" replaces the payload's.
    void SetRequestHeader(const std::string& name, const std::string& value);
    /// Prepares the request here and runs the exchange on a worker; `callback` runs after the events. A restricted
    /// header whose value does not fit its setting throws `std::invalid_argument` here.
    void Send(std::function<void()> callback = nullptr);
    void Abort() { aborted_ = true; }
    std::string GetResponseHeader(const std::string& name) const;

    std::string Url;
    std::string ContentType;
    std::string Method;
    int Timeout = 10000;  ///< Milliseconds.
    std::string Authorization;
    bool DispatchEventsInMainThread = false;
    bool AutomaticDecompression = true;
    std::shared_ptr<IWebRequestPayload> Payload;

    std::string FullUrl() const;
    bool Sent() const { return sent_; }
    bool HasResponse() const { return hasResponse_; }
    /// Set once the exchange has ended, before any event.
    const WebResponse& Response() const { return response_; }

    Engine::Event<> Succeeded;
    Engine::Event<> Failed;
    Engine::Event<> Executed;

private:
    WebRequest() = default;
    Engine::Net::HttpRequest PrepareRequest() const;
    void Exchange(Engine::Net::HttpRequest request);
    void FinalizeRequest(WebResponse response);
    void ExecuteEvent(Engine::Event<>& event);

    std::vector<std::pair<std::string, std::string>> customHeaders;
    std::function<void()> sendCallback;
    std::atomic<bool> aborted_{false};
    bool sent_ = false;
    std::atomic<bool> hasResponse_{false};
    WebResponse response_;
    std::map<std::string, std::string> responseHeaders_;
};

}  // namespace Vantorel
