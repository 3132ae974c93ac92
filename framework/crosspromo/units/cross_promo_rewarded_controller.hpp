#pragma once
// TODO(unbuilt): the cross-promotion rewarded unit; only what the service calls so far.

#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class RewardedController : public AdUnitControllerBase, public IFullscreenAdController {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    bool IsCurrentlyDisplayingFullscreenAd() const override { return false; }
};

}  // namespace Vantorel::CrossPromo
