/*
 * Patches the live core configuration with text from the plug-ins' remote config. Initialize just
 * subscribes and reports back; the work then follows events, from core start to plug-in start to
 * Apply, which runs again after each download. Unsubscribe undoes all of it and serves both
 * Deinitialize and the destructor, so that no event keeps calling a destroyed handler.
 */
#include "framework/core/plugins_remote_config_handler.hpp"

#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"

namespace Vantorel {

PluginsRemoteConfigHandler::~PluginsRemoteConfigHandler() {
    Unsubscribe();
}

void PluginsRemoteConfigHandler::Initialize(std::function<void()> downloaded) {
    if (const auto config = Core::Config()) {
        if (const auto node =
                config->GetConfigNode<PluginsRemoteHandlerConfig>(PluginsRemoteHandlerConfig::DefaultConfigKey)) {
            coreDiffKey = node->coreDiffKey;
        }
    }
    // Without a key there is no parameter to ask for, so the handler stays idle.
    if (!coreDiffKey.empty()) {
        Core::InitializationSucceeded().Add(*this, &PluginsRemoteConfigHandler::OnCoreStarted);
    }
    // Called at once, without waiting for a patch, which arrives later through the events.
    if (downloaded) {
        downloaded();
    }
}

void PluginsRemoteConfigHandler::Deinitialize(std::function<void()> finished) {
    Unsubscribe();
    if (finished) {
        finished();
    }
}

void PluginsRemoteConfigHandler::Unsubscribe() {
    Core::InitializationSucceeded().Remove(*this, &PluginsRemoteConfigHandler::OnCoreStarted);
    if (plugins_) {
        plugins_->Initialized().RemoveAllOf(*this);
        if (auto* remote = plugins_->Config()) {
            remote->NewConfigDownloaded().RemoveAllOf(*this);
        }
    }
    plugins_ = nullptr;
}

void PluginsRemoteConfigHandler::OnCoreStarted() {
    Core::InitializationSucceeded().Remove(*this, &PluginsRemoteConfigHandler::OnCoreStarted);
    plugins_ = Core::Plugins();
    if (!plugins_) {
        return;
    }
    // Plug-ins that are already running are handled directly instead of through their start event.
    if (plugins_->IsInitialized()) {
        OnPluginsStarted();
    } else {
        plugins_->Initialized().Add(*this, &PluginsRemoteConfigHandler::OnPluginsStarted);
    }
}

void PluginsRemoteConfigHandler::OnPluginsStarted() {
    plugins_->Initialized().Remove(*this, &PluginsRemoteConfigHandler::OnPluginsStarted);
    // Values already present are applied first; the subscription covers later downloads.
    Apply();
    if (auto* remote = plugins_->Config()) {
        remote->NewConfigDownloaded().Add(*this, &PluginsRemoteConfigHandler::Apply);
    }
}

void PluginsRemoteConfigHandler::Apply() {
    auto* remote = plugins_ ? plugins_->Config() : nullptr;
    // The empty default stands for "no patch", which leaves the configuration untouched.
    const std::string patch = remote ? remote->GetParameter(coreDiffKey, "") : std::string();
    if (!patch.empty()) {
        if (const auto live = Core::Config()) {
            Config::ConfigTools::ApplyPatch(patch, true, *live);  // The same text twice is recognised there.
        }
    }
}

}  // namespace Vantorel

ENGINE_TYPE(Vantorel::PluginsRemoteHandlerConfig, Vantorel::Config::ConfigNode, FIELDS(coreDiffKey));
// The handler named in the configuration may be chosen only among the types that are handlers.
ENGINE_TYPE(Vantorel::Initialization::IRemoteConfigHandler, Engine::NoBase, INTERFACE());
ENGINE_TYPE(Vantorel::PluginsRemoteConfigHandler, Engine::Object,
            INTERFACES(Vantorel::Initialization::IRemoteConfigHandler), FIELDS(coreDiffKey));
