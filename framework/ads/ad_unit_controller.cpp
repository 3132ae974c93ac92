/*
 * Supplies what differs between the ad kinds in the shared controller template: the concrete class
 * of a failed result, and the full-screen notices of interstitials and rewarded videos.
 */
#include "framework/ads/ad_unit_controller.hpp"

namespace Vantorel::Advertisements {

// Nothing has to be set to mark the failure, as a new result starts with its success flag false
// and no provider.
template <>
std::shared_ptr<IInterstitialAdResult> MakeFailedResult<IInterstitialAdResult>(const std::string& placement) {
    return std::make_shared<InterstitialAdResult>(placement);
}
template <>
std::shared_ptr<IRewardedAdResult> MakeFailedResult<IRewardedAdResult>(const std::string& placement) {
    return std::make_shared<RewardedAdResult>(placement);
}
template <>
std::shared_ptr<IBannerAdResult> MakeFailedResult<IBannerAdResult>(const std::string& placement) {
    return std::make_shared<BannerAdResult>(placement);
}

// The start is told at WillShow, before the ad is on screen, and the end at Finished, whatever the
// result says.
InterstitialController::InterstitialController() {
    fullScreen_ = true;
    Subscribe(WillShow(), *this, [] { RaiseFullscreenAdEvent(true); });
    Subscribe(Finished(), *this, [](const IInterstitialAdResult&) { RaiseFullscreenAdEvent(false); });
}

// Same pairing as for interstitials; the reward does not affect it.
RewardedController::RewardedController() {
    fullScreen_ = true;
    Subscribe(WillShow(), *this, [] { RaiseFullscreenAdEvent(true); });
    Subscribe(Finished(), *this, [](const IRewardedAdResult&) { RaiseFullscreenAdEvent(false); });
}

}  // namespace Vantorel::Advertisements

ENGINE_TYPE(Vantorel::Advertisements::InterstitialController, Engine::Object,
            INTERFACES(Vantorel::Advertisements::IInterstitialController));
ENGINE_TYPE(Vantorel::Advertisements::RewardedController, Engine::Object,
            INTERFACES(Vantorel::Advertisements::IRewardedController));
