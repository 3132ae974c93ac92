/*
 * Turns the next ready element of a placement's queue into a new square, or gives null when the
 * unit is unavailable, no queue is found or nothing is ready.
 */
#include "framework/crosspromo/units/embedded_square_controller.hpp"

#include "engine/core/type.hpp"
#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/embedded_square.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(const std::string& placement) {
    if (!IsAvailable()) {
        return nullptr;
    }
    const auto queue = FindQueue(placement);  // Else the default placement's.
    if (!queue) {
        return nullptr;
    }
    const auto adData = queue->GetNextReadyQueueElement(false, true);
    if (!adData) {
        return nullptr;
    }
    // `ContentIndex` counts from zero, so the first of three creatives is logged as 1 out of 3.
    Log::InfoFormat("[CP] Created embedded square ad with content at index {0} out of {1}.", adData->ContentIndex + 1,
                    adData->contents.size());
    // The info gets the placement that was asked for, even when the default placement's queue
    // served the ad.
    return std::make_shared<EmbeddedSquare>(adData->localContentAssetUrl(),
                                            DisplayedAdInfo::FromAdData(*adData, placement));
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::EmbeddedSquareController, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAdUnitController));
