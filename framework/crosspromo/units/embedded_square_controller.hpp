#pragma once
// TODO(unbuilt): the square that plays a promoted game's video in the scene; only what the service calls so far.

#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class EmbeddedSquareController : public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
};

}  // namespace Vantorel::CrossPromo
