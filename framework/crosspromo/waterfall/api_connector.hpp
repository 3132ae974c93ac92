#pragma once
// A small GET layer over the cross-promotion server's other routes: a route with named placeholders, a GET of the
// server address and the route, and one that asks for JSON and reads it into a type. The queue and more-games
// queries do not use it; they post through `NetworkHandler`.
//
//     ApiConnector::JsonApiGetRequest<Whitelist> request(url, ApiConnector::Route("api/Whitelists/{productId}"),
//                                                       {{"productId", appId}});
//     const std::optional<Whitelist> list = co_await request.SendAndParseAsync();

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.hpp"
#include "framework/core/json.hpp"

namespace Vantorel::CrossPromo::WaterfallSource::ApiConnector {

inline constexpr const char* LogPrefix = "[ApiConnector]";

/// Logs why an answer could not be read into its type.
void LogApiParseFailure(const std::string& why);

/// A path pattern whose placeholders "{name}" are filled from parameters.
class Route {
public:
    explicit Route(std::string pattern) : pattern_(std::move(pattern)) {}
    const std::string& Pattern() const { return pattern_; }
    /// The path with each placeholder replaced by its parameter, escaped for a path; one without a parameter stays.
    std::string Build(const std::map<std::string, std::string>& parameters) const;

private:
    std::string pattern_;
};

/// A GET of the server address and the route, joined by "/".
class ApiGetRequest {
public:
    ApiGetRequest(std::string serverUrl, Route route, std::map<std::string, std::string> parameters = {});
    virtual ~ApiGetRequest() = default;

    /// Seconds the exchange may take; 0 for no limit. A negative value is refused with std::invalid_argument.
    void SetTimeout(double seconds);
    double Timeout() const { return timeoutSeconds_; }
    std::string Url() const;

    /// The body of a successful answer; nothing, with the reason logged, otherwise.
    Engine::Task<std::optional<std::string>> SendAsync() const;

protected:
    virtual std::vector<std::pair<std::string, std::string>> Headers() const { return {}; }

private:
    static Engine::Task<std::optional<std::string>> Exchange(std::string url,
                                                            std::vector<std::pair<std::string, std::string>> headers,
                                                            double timeoutSeconds);

    std::string serverUrl_;
    Route route_;
    std::map<std::string, std::string> parameters_;
    double timeoutSeconds_ = 10;
};

/// A GET that asks for JSON and reads a successful answer into a T.
template <class T>
class JsonApiGetRequest : public ApiGetRequest {
public:
    using ApiGetRequest::ApiGetRequest;

    /// Nothing when the request failed or its body is not a T's JSON.
    Engine::Task<std::optional<T>> SendAndParseAsync() const { return Parse(SendAsync()); }

protected:
    std::vector<std::pair<std::string, std::string>> Headers() const override {
        return {{"accept", "application/json"}};
    }

private:
    static Engine::Task<std::optional<T>> Parse(Engine::Task<std::optional<std::string>> request) {
        const std::optional<std::string> body = co_await request;
        if (!body) {
            co_return std::nullopt;
        }
        try {
            co_return Json::DeserializeFromString<T>(*body);
        } catch (const std::exception& error) {
            LogApiParseFailure(error.what());
            co_return std::nullopt;
        }
    }
};

}  // namespace Vantorel::CrossPromo::WaterfallSource::ApiConnector
