#pragma once
// The controller of the interactive icons: small square pictures of promoted games that a screen shows in a row
// or one by one. It hands out at most one live icon per promoted game, so that icons shown side by side always
// show different games.

#include <map>
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

namespace Vantorel::CrossPromo {

namespace InteractiveIcons {
class InteractiveIcon;
}
using InteractiveIcons::InteractiveIcon;

class InteractiveIconsController : public Engine::Object, public AdUnitControllerBase {
public:
    ~InteractiveIconsController() override;

    void Initialize() override;
    void Deinitialize() override;
    AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
    std::string DefaultPlacement() const override { return ConfiguredDefaultPlacement(); }
    /// A new icon for a promoted game that has no live icon yet; none when every ready game has one.
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    /// An icon was destroyed: its game may be served again.
    void OnAdUnloaded(const std::string& adId);

    /// The icons handed out and not yet destroyed, by id.
    const std::map<std::string, std::shared_ptr<InteractiveIcon>>& Icons() const { return icons; }

private:
    std::map<std::string, std::shared_ptr<InteractiveIcon>> icons;
    Engine::SubscriptionId focusSubscription_ = 0;
};

}  // namespace Vantorel::CrossPromo
