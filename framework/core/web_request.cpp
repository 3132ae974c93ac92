#include "framework/core/web_request.hpp"

#include <algorithm>

#include "engine/net/http.hpp"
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
        std::ranges::find_if(customHeaders_, [&](const auto& h) { return Lower(h.first) == Lower(name); });
    if (found != customHeaders_.end()) {
        found->second = value;
    } else {
        customHeaders_.emplace_back(name, value);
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

void WebRequest::Send(std::function<void()> callback) {
    sent_ = true;
    sendCallback_ = std::move(callback);
    Engine::Net::NetWorkers::Run([self = shared_from_this()] { self->Exchange(); });
}

void WebRequest::Exchange() {
    Engine::Net::HttpRequest request;
    request.url = FullUrl();
    request.method = Method;
    request.timeoutMs = Timeout;
    request.decompress = AutomaticDecompression;
    const bool typedContentType =
        std::ranges::any_of(customHeaders_, [](const auto& h) { return Lower(h.first) == "content-type"; });
    if (!typedContentType && !ContentType.empty()) {
        request.headers.emplace_back("Content-Type", ContentType);
    }
    request.headers.insert(request.headers.end(), customHeaders_.begin(), customHeaders_.end());
    if (!Authorization.empty()) {
        request.headers.emplace_back("Authorization", Authorization);
    }
    if (Payload && !Payload->AttachToUri()) {
        request.body = Payload->BinaryData();
    }
    const auto answer = Engine::Net::Http::Perform(request, &aborted_);
    WebResponse response;
    response.code = answer.status;
    response.Text = answer.body;
    response.success = answer.error == Engine::Net::HttpError::None && answer.status >= 200 && answer.status < 400;
    if (answer.error != Engine::Net::HttpError::None) {
        response.message = answer.message;
    } else if (!response.success) {
        response.message = "The remote server returned an error: (" + std::to_string(answer.status) + ").";
    }
    responseHeaders_ = answer.headers;
    response_ = std::move(response);
    hasResponse_ = true;
    Raise(response_.success ? Succeeded : Failed);
    Raise(Executed);
    if (auto callback = std::exchange(sendCallback_, nullptr)) {
        if (DispatchEventsInMainThread) {
            Utility::ThreadUtility::ExecuteOnMainThread(std::move(callback));
        } else {
            callback();
        }
    }
}

void WebRequest::Raise(Engine::Event<>& event) {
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
