#include "framework/core/web_request.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "framework/foundation/log.hpp"
#include "framework/foundation/thread_utility.hpp"

namespace Vantorel {
namespace {

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::shared_ptr<UrlEncodedPayload> UrlEncodedPayload::CreateFromDictionary(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string query;
    for (const auto& [key, value] : pairs) {
        query += query.empty() ? '?' : '&';
        query += key + "=" + Engine::Net::Http::Escape(value);
    }
    return std::make_shared<UrlEncodedPayload>(std::move(query));
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::shared_ptr<IWebRequestPayload> payload) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->Url = std::move(url);
    request->Payload = payload ? std::move(payload) : UrlEncodedPayload::CreateFromDictionary({});
    request->ContentType = request->Payload->ContentType();
    request->Method = request->Payload->DefaultMethod();
    request->DispatchEventsInMainThread = DispatchEventsToMainThreadByDefault;
    return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    const auto found =
        std::ranges::find_if(customHeaders, [&](const auto& h) { return Lower(h.first) == Lower(name); });
    if (found != customHeaders.end()) {
        found->second = value;
    } else {
        customHeaders.emplace_back(name, value);
    }
}

std::string WebRequest::FullUrl() const {
    return Payload && Payload->AttachToUri() ? Url + Payload->Payload() : Url;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    if (!hasResponse_) {
        return {};
    }
    const auto found = responseHeaders_.find(Lower(name));
    return found == responseHeaders_.end() ? std::string() : found->second;
}

const std::vector<std::string>& WebRequest::RestrictedHeaders() {
    static const std::vector<std::string> names{"Accept",        "Connection",       "Content-Length",  "Content-Type",
                                                "Date",          "Expect",           "Host",            "If-Modified-Since",
                                                "Keep-Alive",    "Proxy-Connection", "Range",           "Referer",
                                                "Transfer-Encoding", "User-Agent"};
    return names;
}

bool WebRequest::IgnoreCaseLess::operator()(const std::string& a, const std::string& b) const {
    return Lower(a) < Lower(b);
}

const std::map<std::string, std::string, WebRequest::IgnoreCaseLess>& WebRequest::HeaderProperties() {
    static const std::map<std::string, std::string, IgnoreCaseLess> properties = [] {
        std::map<std::string, std::string, IgnoreCaseLess> byName;
        for (const std::string& name : RestrictedHeaders()) {
            std::string property = name;
            std::erase(property, '-');
            byName.emplace(name, property);
        }
        return byName;
    }();
    return properties;
}

namespace {

/// "Mon, 28 Dec 2026 09:00:00 GMT", from that form or from "2026-12-28T09:00:00Z".
std::string HttpDate(const std::string& name, const std::string& text) {
    std::tm time{};
    for (const char* format : {"%a, %d %b %Y %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M:%S"}) {
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        time = {};
        in >> std::get_time(&time, format);
        if (!in.fail()) {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << std::put_time(&time, "%a, %d %b %Y %H:%M:%S GMT");
            return out.str();
        }
    }
    throw std::invalid_argument("The value '" + text + "' of the header " + name + " is not a date and time.");
}

bool Flag(const std::string& name, const std::string& text) {
    if (Lower(text) == "true") {
        return true;
    }
    if (Lower(text) == "false") {
        return false;
    }
    throw std::invalid_argument("The value '" + text + "' of the header " + name + " is not true or false.");
}

void CheckLength(const std::string& name, const std::string& text) {
    int64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc() || end != text.data() + text.size() || length < 0) {
        throw std::invalid_argument("The value '" + text + "' of the header " + name + " is not a length.");
    }
}

}  // namespace

Engine::Net::HttpRequest WebRequest::PrepareRequest() const {
    Engine::Net::HttpRequest request;
    request.url = FullUrl();
    request.method = Method;
    request.timeoutMs = Timeout;
    request.decompress = AutomaticDecompression;
    std::string contentType = ContentType;
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& [name, value] : customHeaders) {
        const auto typed = HeaderProperties().find(name);
        const std::string property = typed == HeaderProperties().end() ? std::string() : typed->second;
        if (property == "ContentType") {
            contentType = value;
        } else if (property == "Date" || property == "IfModifiedSince") {
            headers.emplace_back(name, HttpDate(name, value));
        } else if (property == "KeepAlive") {
            headers.emplace_back("Connection", Flag(name, value) ? "keep-alive" : "close");
        } else if (property == "ContentLength") {
            CheckLength(name, value);  // The length sent is the body's own.
        } else {
            headers.emplace_back(name, value);
        }
    }
    if (!contentType.empty()) {
        request.headers.emplace_back("Content-Type", contentType);
    }
    request.headers.insert(request.headers.end(), headers.begin(), headers.end());
    if (!Authorization.empty()) {
        request.headers.emplace_back("Authorization", Authorization);
    }
    if (Payload) {
        request.body = Payload->BinaryData();
    }
    return request;
}

void WebRequest::Send(std::function<void()> callback) {
    sent_ = true;
    sendCallback = std::move(callback);
    Engine::Net::NetWorkers::Run(
        [self = shared_from_this(), request = PrepareRequest()]() mutable { self->Exchange(std::move(request)); });
}

void WebRequest::Exchange(Engine::Net::HttpRequest request) {
    WebResponse response;
    try {
        const auto answer = Engine::Net::Http::Perform(request, &aborted_);
        response.code = answer.status;
        response.Text = answer.body;
        response.success =
            answer.error == Engine::Net::HttpError::None && answer.status >= 200 && answer.status < 400;
        if (answer.error != Engine::Net::HttpError::None) {
            response.message = answer.message;
        } else if (!response.success) {
            response.message = "The remote server returned an error: (" + std::to_string(answer.status) + ").";
        }
        responseHeaders_ = answer.headers;
    } catch (const std::exception& error) {
        Log::ErrorFormat("Unhandled exception with request ({0})\n{1}", typeid(error).name(), error.what());
        response = {};
    }
    FinalizeRequest(std::move(response));
}

void WebRequest::FinalizeRequest(WebResponse response) {
    response_ = std::move(response);
    hasResponse_ = true;
    ExecuteEvent(response_.success ? Succeeded : Failed);
    ExecuteEvent(Executed);
    if (auto callback = std::exchange(sendCallback, nullptr)) {
        if (DispatchEventsInMainThread) {
            Utility::ThreadUtility::ExecuteOnMainThread(std::move(callback));
        } else {
            callback();
        }
    }
}

void WebRequest::ExecuteEvent(Engine::Event<>& event) {
    if (event.Empty()) {
        return;
    }
    if (DispatchEventsInMainThread) {
        Utility::ThreadUtility::ExecuteOnMainThread([self = shared_from_this(), &event] { event.Raise(); });
    } else {
        event.Raise();
    }
}

}  // namespace Vantorel
