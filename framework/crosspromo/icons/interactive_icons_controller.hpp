#pragma once
// TODO(unbuilt): the interactive icon ads; only what the service calls so far.

#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class InteractiveIconsController : public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Vantorel::CrossPromo
