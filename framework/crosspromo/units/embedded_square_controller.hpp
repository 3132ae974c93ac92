#pragma once
// The controller of the embedded square unit: hands out squares for the creatives of its queues that have their
// video on the device.

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

class EmbeddedSquareController : public Engine::Object, public AdUnitControllerBase {
public:
    AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    /// A new square for the placement (or the default placement's queue); none when no video is ready.
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
};

}  // namespace Vantorel::CrossPromo
