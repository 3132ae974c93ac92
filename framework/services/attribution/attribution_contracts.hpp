#pragma once
// Attribution: how the player came to the game (conversion data), in-game events and ad revenue for the
// attribution network.

#include <map>
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Attribution {

enum class ConversionStatus : int32_t { Unspecified = 0, Received = 1, Failed = 2 };
enum class AdRevenueMediation : int32_t { LevelPlay = 0, AppLovinMax = 1, Custom = 2, Direct = 3, Other = 4 };

/// Conversion data: text keys to text values (null values are absent).
using ConversionData = std::map<std::string, std::string>;
using EventParameters = std::map<std::string, std::string>;

class IAttributionService : public virtual ICoreService {
public:
    virtual Engine::Event<const ConversionData&>& ConversionDataReceived() = 0;
    virtual Engine::Event<const std::string&>& ConversionDataFailed() = 0;
    virtual Engine::Event<>& AttributionProviderStarted() = 0;
    virtual ConversionStatus ConversionDataStatus() const = 0;
    virtual bool IsAttributionProviderStarted() const = 0;
    virtual std::string UniqueDeviceId() = 0;
    virtual const ConversionData* GetConversionData() const = 0;
    virtual void StartAttributionProvider() = 0;
    virtual void SetCustomUserId(const std::string& id) = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const EventParameters& parameters) = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, AdRevenueMediation mediation, double revenue,
                              const std::string& currency, const EventParameters& parameters) = 0;
    virtual void SetAdditionalData(const EventParameters& data) = 0;
};

}  // namespace Vantorel::Attribution
