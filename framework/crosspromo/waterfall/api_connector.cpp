/*
 * Builds an address from a server and a route pattern, sends a GET through NetworkHandler's client
 * and gives back the body, or nothing after logging the reason. SendAsync collects the address,
 * headers and time-out, and the Exchange coroutine works on those values alone.
 */
#include "framework/crosspromo/waterfall/api_connector.hpp"

#include <stdexcept>

#include "engine/net/http.hpp"
#include "framework/crosspromo/waterfall/network_handler.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::WaterfallSource::ApiConnector {

std::string Route::Build(const std::map<std::string, std::string>& parameters) const {
    std::string path;
    for (size_t at = 0; at < pattern_.size();) {
        // Copies the text before a placeholder, then its value, and goes on after the closing
        // brace: "api/{id}/x" with id 7 becomes "api/7/x".
        const size_t open = pattern_.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : pattern_.find('}', open);
        // Without a complete pair of braces ahead, the rest of the pattern is copied as it stands
        // and the loop ends.
        if (close == std::string::npos) {
            path += pattern_.substr(at);
            break;
        }
        path += pattern_.substr(at, open - at);
        const std::string name = pattern_.substr(open + 1, close - open - 1);
        const auto found = parameters.find(name);
        path += found == parameters.end() ? pattern_.substr(open, close - open + 1)
                                          : Engine::Net::Http::Escape(found->second);
        at = close + 1;
    }
    return path;
}

ApiGetRequest::ApiGetRequest(std::string serverUrl, Route route, std::map<std::string, std::string> parameters)
    : serverUrl_(std::move(serverUrl)), route_(std::move(route)), parameters_(std::move(parameters)) {}

void ApiGetRequest::SetTimeout(double seconds) {
    if (seconds < 0) {
        throw std::invalid_argument("The time-out cannot be negative (Parameter 'value')");
    }
    timeoutSeconds_ = seconds;
}

std::string ApiGetRequest::Url() const {
    std::string server = serverUrl_;
    // Slashes at the seam are stripped from both sides so that exactly one joins them: "server//"
    // and "/api/x" give "server/api/x".
    while (server.ends_with('/')) {
        server.pop_back();
    }
    std::string path = route_.Build(parameters_);
    while (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return server + "/" + path;
}

Engine::Task<std::optional<std::string>> ApiGetRequest::SendAsync() const {
    // Headers() is virtual and is read here, so a derived request's headers are sent.
    return Exchange(Url(), Headers(), timeoutSeconds_);
}

Engine::Task<std::optional<std::string>> ApiGetRequest::Exchange(
    std::string url, std::vector<std::pair<std::string, std::string>> headers, double timeoutSeconds) {
    Engine::Net::HttpRequest request;
    // Copied rather than moved, because the warnings after the wait still print the address.
    request.url = url;
    request.headers = std::move(headers);
    // Seconds become whole milliseconds: 2.5 gives 2500.
    request.timeoutMs = static_cast<int>(timeoutSeconds * 1000);
    const Engine::Net::HttpResponse response = co_await NetworkHandler::Client().SendAsync(std::move(request));
    if (response.Ok()) {
        co_return response.body;
    }
    if (response.error != Engine::Net::HttpError::None) {
        Log::WarningFormat("{0} Request to {1} failed: {2}", LogPrefix, url, response.message);
    } else {
        Log::WarningFormat("{0} Request to {1} failed with status code {2}: {3}", LogPrefix, url, response.status,
                           response.body);
    }
    co_return std::nullopt;
}

void LogApiParseFailure(const std::string& why) {
    Log::ErrorFormat("{0} The answer could not be read: {1}", LogPrefix, why);
}

}  // namespace Vantorel::CrossPromo::WaterfallSource::ApiConnector
