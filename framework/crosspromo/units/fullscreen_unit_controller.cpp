/*
 * Turns a placement's queue into ad objects and routes the web view's events back to them.
 * GetAdForPlacement registers each new ad in activeAds under a fresh id, and Dispatch finds it
 * there by that id. The hidden event takes the ad out again, so a later event for the same id only
 * logs a warning. Dispatch sets the displaying flag from the shown and hidden events, so handing
 * out an ad does not change it.
 */
#include "framework/crosspromo/units/fullscreen_unit_controller.hpp"

#include "engine/core/type.hpp"
#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

std::shared_ptr<IAd> FullscreenUnitController::GetAdForPlacement(const std::string& placement) {
    if (!IsAvailable()) {
        return nullptr;
    }
    const auto queue = FindQueue(placement);  // Else the default placement's.
    if (!queue) {
        if (LogsLookups()) {
            Log::InfoFormat("[CP] No waterfall queue for {0}.", placement);
        }
        return nullptr;
    }
    if (LogsLookups()) {
        Log::InfoFormat("[CP] Queue size for {0} is {1}.", placement, queue->queue.size());
    }
    const auto adData = queue->GetNextReadyQueueElement(true, true);
    if (!adData) {
        if (LogsLookups()) {
            Log::InfoFormat("[CP] GetNextReadyQueueElement returned null, placement = {0}.", placement);
        }
        return nullptr;
    }
    auto ad = MakeAd(Units::NewAdIdentifier(), adData->localHostAssetUrl(), adData->localContentAssetUrl(),
                     DisplayedAdInfo::FromAdData(*adData, placement));
    activeAds[ad->Identifier()] = ad;
    // ContentIndex counts from 0, so index 0 of three contents is logged as 1 and 3.
    Log::InfoFormat(kind_.createdLog, adData->ContentIndex + 1, adData->contents.size());
    return ad;
}

std::shared_ptr<FullscreenAd> FullscreenUnitController::Find(const std::string& adId) const {
    const auto found = activeAds.find(adId);
    return found == activeAds.end() ? nullptr : found->second;
}

void FullscreenUnitController::Dispatch(const std::string& adId, const std::string& eventId,
                                        const std::string& data) {
    if (eventId == "click") {
        if (const auto ad = Find(adId)) {
            ad->Click();
        } else {
            Log::Warning(kind_.goneClicked);
        }
    } else if (IsHiddenEvent(eventId)) {
        if (const auto ad = Find(adId)) {
            // The ad is still registered while OnHidden runs. The local pointer keeps the object
            // alive through the erase that follows.
            OnHidden(*ad, data);
            activeAds.erase(adId);
            isCurrentlyDisplayingFullscreenAd_ = false;
        } else {
            Log::Warning(kind_.goneHidden);
        }
    } else if (eventId == "shown") {
        if (const auto ad = Find(adId)) {
            // Data that is neither "true" nor "false" counts as a failed show: " True " is a
            // success, "1" a failure.
            const bool success = Units::ParseFlag(data).value_or(false);
            ad->OnAdExecuted(success);
            // A show that failed puts nothing on screen, so it must not keep the banner away.
            isCurrentlyDisplayingFullscreenAd_ = success;
        } else {
            Log::Warning(kind_.goneExecuted);
        }
    } else {
        Log::ErrorFormat(kind_.unknownEvent, eventId, adId, data);
    }
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::FullscreenUnitController, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IAdUnitController), INTERFACES(Vantorel::CrossPromo::IFullscreenAdController));
