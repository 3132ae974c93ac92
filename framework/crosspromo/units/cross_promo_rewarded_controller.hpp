#pragma once
// The controller of the cross-promotion rewarded unit: the view's close says whether the reward was earned.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/units/fullscreen_unit_controller.hpp"

namespace Vantorel::CrossPromo {

class RewardedController : public FullscreenUnitController {
public:
    RewardedController() : FullscreenUnitController(Rewarded::kKind) {}

    AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    void Initialize() override;
    void Deinitialize() override;

    /// The view's listener: (ad id, event id, data), from any thread.
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

protected:
    std::shared_ptr<FullscreenAd> MakeAd(std::string identifier, std::string localHostAssetUrl,
                                         std::string localContentAssetUrl, DisplayedAdInfo info) override;
    /// "OnAdHidden" is the view's second name for its close.
    bool IsHiddenEvent(const std::string& eventId) const override {
        return eventId == "hidden" || eventId == "OnAdHidden";
    }
    void OnHidden(FullscreenAd& ad, const std::string& data) override;
    bool LogsLookups() const override { return true; }

private:
    static inline Engine::Ref<RewardedController> controller;
};

}  // namespace Vantorel::CrossPromo
