#pragma once
// The controller of the cross-promotion interstitial unit.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/units/fullscreen_unit_controller.hpp"

namespace Vantorel::CrossPromo {

class InterstitialController : public FullscreenUnitController {
public:
    InterstitialController() : FullscreenUnitController(Interstitial::kKind) {}

    AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    /// Becomes the controller that hears the view's events.
    void Initialize() override;
    void Deinitialize() override;

    /// The view's listener: (ad id, event id, data), from any thread.
    static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);

protected:
    std::shared_ptr<FullscreenAd> MakeAd(std::string identifier, std::string localHostAssetUrl,
                                         std::string localContentAssetUrl, DisplayedAdInfo info) override;
    void OnHidden(FullscreenAd& ad, const std::string& data) override;

private:
    static inline Engine::Ref<InterstitialController> controller;
};

}  // namespace Vantorel::CrossPromo
