#pragma once
// The banner: a shown banner stays up and is renewed. A show starts a cycle loop: the selector picks a banner
// provider, its banner is shown and every other one hidden, the cycle closes as a finished show, and after
// `bannerRefreshTimeMs` the next cycle starts, until the banner is hidden or destroyed. A full-screen ad hides it
// while it is up.

#include <memory>

#include "framework/ads/ad_unit_controller.hpp"

namespace Vantorel::Advertisements {

class BannerController : public AdUnitController<IBannerAdResult>,
                         public virtual IBannerController,
                         public Events::IAdEventHandler<Events::FullscreenAdShownEvent>,
                         public Events::IAdEventHandler<Events::FullscreenAdHiddenEvent> {
public:
    BannerController();
    ~BannerController() override;

    void Hide() override;
    void Destroy() override;
    void OnAdEvent(const Events::FullscreenAdShownEvent& event) override;
    void OnAdEvent(const Events::FullscreenAdHiddenEvent& event) override;

    bool WasBannerShown() const { return wasBannerShown_; }
    int32_t RefreshTime() const { return refreshTime_; }

protected:
    void ShowInternal(std::string placement) override;

private:
    void HookHost();
    void CleanUp();
    void OnFocus(bool hasFocus);
    void HideOthers(const ProviderPtr<IBannerAdResult>& keep);
    Engine::Task<void> SwapTimer(std::string placement, Engine::CancellationToken token);
    Engine::Task<void> ShowBannerAsync(std::string placement, Engine::CancellationToken token);

    int32_t refreshTime_ = 25000;  ///< Milliseconds between two cycles.
    bool destroyBannersOnFocusLost_ = false;
    bool wasBannerShown_ = false;
    bool isFullscrenAdShown_ = false;
    std::shared_ptr<Engine::CancellationSource> cts_;
    bool hooked_ = false;
};

}  // namespace Vantorel::Advertisements
