#pragma once
// The ads service: one controller per ad kind, made and started at initialisation from the ads configuration;
// it hands out the controllers by kind, carries the impression and full-screen callbacks, and delivers the
// full-screen notifications to the controllers that want them.

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "framework/ads/ad_contracts.hpp"
#include "framework/ads/advertisements_config_node.hpp"
#include "framework/core/core_service.hpp"

namespace Vantorel::Advertisements {

class AdvertisementsService : public CoreService, public virtual IAdvertisementsService {
public:
    static constexpr const char* DefaultPlacement = "default";

    IAdUnitControllerBase* GetAdUnitController(const Engine::TypeInfo& kind) override;
    using IAdvertisementsService::GetAdUnitController;
    Engine::Event<std::shared_ptr<const IAdImpressionInfo>>& AdImpression() override { return adImpression_; }
    Engine::Event<bool>& FullscreenAdShown() override { return fullscreenAdShown_; }

    /// Delivers one event to every controller that handles it; one instance per event class, reused.
    template <class E>
    void RaiseEvent();

    /// The controllers in start order.
    const std::vector<std::pair<const Engine::TypeInfo*, std::unique_ptr<Engine::Object>>>& Controllers() const {
        return controllers_;
    }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    std::unique_ptr<Engine::Object> CreateController(const Engine::TypeInfo& kind);
    /// Tells the listeners of FullscreenAdShown; a listener that fails is logged here as the service's error.
    void InvokeFullscreenAdShown(bool shown);

    std::vector<std::pair<const Engine::TypeInfo*, std::unique_ptr<Engine::Object>>> controllers_;
    std::shared_ptr<Configuration::AdvertisementsConfigNode> configNode_;
    std::map<std::type_index, std::pair<std::shared_ptr<Events::IAdEvent>, std::function<void()>>> adEventDelegates_;
    Engine::Event<std::shared_ptr<const IAdImpressionInfo>> adImpression_;
    Engine::Event<bool> fullscreenAdShown_;
};

template <class E>
void AdvertisementsService::RaiseEvent() {
    auto found = adEventDelegates_.find(typeid(E));
    if (found == adEventDelegates_.end()) {
        auto instance = std::make_shared<E>();
        std::vector<Events::IAdEventHandler<E>*> handlers;
        for (auto& [kind, controller] : controllers_) {
            if (auto* handler = dynamic_cast<Events::IAdEventHandler<E>*>(controller.get())) {
                handlers.push_back(handler);
            }
        }
        auto deliver = [instance, handlers] {
            for (auto* handler : handlers) {
                handler->OnAdEvent(*instance);
            }
        };
        found = adEventDelegates_.emplace(typeid(E), std::make_pair(instance, deliver)).first;
    }
    found->second.second();
    if constexpr (std::is_same_v<E, Events::FullscreenAdShownEvent>) {
        InvokeFullscreenAdShown(true);
    } else if constexpr (std::is_same_v<E, Events::FullscreenAdHiddenEvent>) {
        InvokeFullscreenAdShown(false);
    }
}

}  // namespace Vantorel::Advertisements
