#pragma once
// TODO(unbuilt): the cross-promotion interstitial unit; only what the service calls so far.

#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class InterstitialController : public AdUnitControllerBase, public IFullscreenAdController {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    bool IsCurrentlyDisplayingFullscreenAd() const override { return false; }
};

}  // namespace Vantorel::CrossPromo
