#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"

bool QSPluginsBinding::ShowBanner() {
    if (MultiProject::MultiProjectTypeConfig::ItsChineseBuild()) {
        return false;
    }
    // In review no interstitial ever shows, so the wait for the first one would hold the banner back for good.
    if (END_AD_BLOCK_BANNER && !interstitialShownAtLeastOnce && !isInReview) {
        return false;
    }
    if (disableAllAds || !IsInitialized) {
        return false;
    }
    if (DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD) ||
        !DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
        return false;
    }
    Vantorel::Tavisk::ShowBanner();
    return true;
}

void QSPluginsBinding::HideBanner() {
    if (!IsInitialized) {
        return;
    }
    Vantorel::Tavisk::HideBanner();
    BannerHideEvent.Raise();
}
