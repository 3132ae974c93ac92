#pragma once
// Counts a shown promotion: calls every impression-tracking address of the ad, one after another, each retried
// by the network handler's rules.

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class DefaultImpressionTarget : public Engine::Object, public IImpressionTarget {
public:
    /// (the shown ad) Raised once per impression address, before its request, also for an empty address.
    static inline Engine::Event<const DisplayedAdInfo&> Impression;

    int Priority() const override { return 0; }
    void Initialize() override {}
    void Deinitialize() override {}
    /// True when at least one address counted the impression.
    Engine::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) override;

private:
    static Engine::Task<bool> CallTrackingUrls(DisplayedAdInfo adInfo);
};

}  // namespace Vantorel::CrossPromo
