/*
 * Routes the view's events to the registered controller, builds the unit's ads and reads the
 * reward out of the close event's data.
 */
#include "framework/crosspromo/units/cross_promo_rewarded_controller.hpp"

#include "engine/core/type.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

// The last controller initialised wins: a second instance takes over the events from the first.
void RewardedController::Initialize() {
    controller = Engine::Ref<RewardedController>(this);
}

void RewardedController::Deinitialize() {
    // Lets go only of its own registration, so a late teardown of a replaced controller leaves its
    // successor registered.
    if (controller.Get() == this) {
        controller = nullptr;
    }
    ClearDisplayState();
}

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId,
                                       const std::string& data) {
    // The strings are captured by copy because the caller's references may be gone by then. The
    // controller is looked up inside, so an event that arrives after `Deinitialize` is logged and
    // dropped.
    Units::OnMainThread([adId, eventId, data] {
        RewardedController* self = controller.Get();
        if (!self) {
            Log::Error(Rewarded::kKind.controllerNotSet);
            return;
        }
        self->Dispatch(adId, eventId, data);
    });
}

std::shared_ptr<FullscreenAd> RewardedController::MakeAd(std::string identifier, std::string localHostAssetUrl,
                                                         std::string localContentAssetUrl, DisplayedAdInfo info) {
    return std::make_shared<Rewarded>(std::move(identifier), std::move(localHostAssetUrl),
                                      std::move(localContentAssetUrl), std::move(info));
}

// The downcast relies on `MakeAd` building nothing but `Rewarded`.
void RewardedController::OnHidden(FullscreenAd& ad, const std::string& data) {
    // Anything but a clear "true" earns nothing.
    static_cast<Rewarded&>(ad).HideWithResult(Units::ParseFlag(data).value_or(false));
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::RewardedController, Vantorel::CrossPromo::FullscreenUnitController);
