#pragma once
// TODO(unbuilt): the cross-promotion banner unit; only what the service calls so far.

#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class BannerController : public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Vantorel::CrossPromo
