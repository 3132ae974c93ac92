#pragma once
// What the queue-based unit controllers share: one queue per placement, filled from the waterfall data, and
// lookups that fall back to the unit's default placement.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class AdUnitControllerBase : public virtual IAdUnitController {
public:
    bool IsAvailable() const override { return isAvailable_; }
    bool IsAdAvailableForPlacement(const std::string& placement) override;
    void AdvanceQueue(const std::string& placement) override;
    void Initialize() override {}
    void Deinitialize() override {}
    virtual AdUnit SupportedAdUnit() const = 0;
    /// The unit's default placement name, from its configuration; empty without one.
    virtual std::string DefaultPlacement() const = 0;
    /// Null here; each unit builds its own ad.
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;

    const std::map<std::string, std::shared_ptr<AdQueue>>& PlacementQueues() const { return placementQueues; }

protected:
    /// `defaultPlacementIdentifier` of this unit's configuration; empty while the service has none.
    std::string ConfiguredDefaultPlacement() const;
    /// The queue of the placement, else of the default placement; null when neither exists.
    std::shared_ptr<AdQueue> FindQueue(const std::string& placement) const;

    std::map<std::string, std::shared_ptr<AdQueue>> placementQueues;

private:
    bool isAvailable_ = false;
};

}  // namespace Vantorel::CrossPromo
