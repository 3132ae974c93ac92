#pragma once
// Applies the configuration patch that the plugins service's remote values carry under one key, once the
// framework has started and each time new remote values arrive. Without a plugins service it does nothing.

#include <string>

#include "engine/core/object.hpp"
#include "framework/core/config.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel {

/// "PluginsRemoteHandlerConfig": the name of the remote value that holds the patch.
class PluginsRemoteHandlerConfig : public Config::ConfigNode {
public:
    static constexpr const char* DefaultConfigKey = "PluginsRemoteHandlerConfig";
    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

class PluginsRemoteConfigHandler : public Engine::Object, public Initialization::IRemoteConfigHandler {
public:
    std::string coreDiffKey;

    ~PluginsRemoteConfigHandler() override;
    bool IsAwaitable() const override { return false; }
    void Initialize(std::function<void()> downloaded) override;
    void Deinitialize(std::function<void()> finished) override;

private:
    void OnCoreStarted();
    void OnPluginsStarted();
    void Apply();
    void Unsubscribe();

    Plugins::IPluginsService* plugins_ = nullptr;
};

}  // namespace Vantorel
