/*
 * Supplies what is particular to interstitials and leaves the rest to the shared full-screen
 * controller. The view's events arrive at a static function, are moved to the main thread and go
 * to the instance that was initialized last. The base class gets its ads from `MakeAd` and hands a
 * hidden one to `OnHidden`.
 */
#include "framework/crosspromo/units/cross_promo_interstitial_controller.hpp"

#include "engine/core/type.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

void InterstitialController::Initialize() {
    controller = Engine::Ref<InterstitialController>(this);
}

void InterstitialController::Deinitialize() {
    // Only the registered instance clears the pointer, so a late stop doesn't silence a successor.
    // The display state below is cleared either way.
    if (controller.Get() == this) {
        controller = nullptr;
    }
    ClearDisplayState();
}

void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId,
                                           const std::string& data) {
    Units::OnMainThread([adId, eventId, data] {
        InterstitialController* self = controller.Get();
        if (!self) {
            Log::Error(Interstitial::kKind.controllerNotSet);
            return;
        }
        self->Dispatch(adId, eventId, data);
    });
}

std::shared_ptr<FullscreenAd> InterstitialController::MakeAd(std::string identifier, std::string localHostAssetUrl,
                                                             std::string localContentAssetUrl,
                                                             DisplayedAdInfo info) {
    return std::make_shared<Interstitial>(std::move(identifier), std::move(localHostAssetUrl),
                                          std::move(localContentAssetUrl), std::move(info));
}

// The event's data is ignored; each hide is passed to the ad in the same way.
void InterstitialController::OnHidden(FullscreenAd& ad, const std::string&) {
    ad.Hide();
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::InterstitialController, Vantorel::CrossPromo::FullscreenUnitController);
