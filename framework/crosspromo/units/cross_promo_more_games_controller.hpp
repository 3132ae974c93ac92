#pragma once
// TODO(unbuilt): the cross-promotion more-games page; only what the service calls so far.

#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Vantorel::CrossPromo {

class MoreGamesController : public virtual IAdUnitController,
                            public IFullscreenAdController,
                            public IMoreGamesController {
public:
    bool IsAvailable() const override { return false; }
    void Initialize() override {}
    void Deinitialize() override {}
    std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
    void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
    bool IsAdAvailableForPlacement(const std::string&) override { return false; }
    void AdvanceQueue(const std::string&) override {}
    bool IsCurrentlyDisplayingFullscreenAd() const override { return false; }
    void SetMoreGamesData(const std::string&, const std::map<std::string, DisplayedAdInfo>&) override {}
};

}  // namespace Vantorel::CrossPromo
