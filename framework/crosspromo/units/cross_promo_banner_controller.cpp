/*
 * Feeds picture creatives into the inherited queues, makes banners from them and passes the view's
 * events on. A banner handed out is also stored in `banners`, which is how an event carrying just
 * an id finds its object. Events enter through the static `HandleAdEvent`, move to the main
 * thread, and reach the current controller's `Dispatch`. An entry leaves the map when the view
 * reports "unloaded", not when the banner is hidden or destroyed.
 */
#include "framework/crosspromo/units/cross_promo_banner_controller.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/type.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/units/unit_helpers.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

bool BannerController::IsMp4(const std::string& address) {
    const size_t slash = address.rfind('/');
    // The last segment is cut out first, so that a dot in a directory name doesn't count:
    // `/v.mp4/clip` leaves `clip` and is no video, while `/v/clip.mp4` is one.
    const std::string segment = slash == std::string::npos ? address : address.substr(slash + 1);
    const size_t dot = segment.rfind('.');
    return dot != std::string::npos && segment.compare(dot, std::string::npos, ".mp4") == 0;
}

void BannerController::Initialize() {
    controller = Engine::Ref<BannerController>(this);
}

void BannerController::Deinitialize() {
    // A newer controller may have taken over already; an older one that stops later must not cut
    // it off from the events.
    if (controller.Get() == this) {
        controller = nullptr;
    }
}

void BannerController::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
    // Content that is null or has no video asset is not a video and stays.
    const auto isVideo = [](const std::shared_ptr<Content>& content) {
        const auto video = content ? content->VideoAsset() : nullptr;
        return video && IsMp4(video->RemoteUri);
    };
    std::vector<WaterfallEntry> kept;
    for (const WaterfallEntry& entry : entries) {
        // Entries come in two shapes. One with a contents list is filtered creative by creative,
        // on a copy: video and picture leaves the picture, video alone drops the entry. One
        // without the list has a single set of assets, judged by its "video" address below.
        if (!entry.contents.empty()) {
            WaterfallEntry pictures = entry;
            std::erase_if(pictures.contents, isVideo);
            if (!pictures.contents.empty()) {
                kept.push_back(std::move(pictures));
            }
            continue;
        }
        const auto video = entry.contentAssetsUrl.find("video");
        if (video == entry.contentAssetsUrl.end() || !IsMp4(video->second)) {
            kept.push_back(entry);
        }
    }
    // The base class gets the filtered list only, so no queue is built from a video creative.
    AdUnitControllerBase::SetWaterfallsData(kept);
}

std::shared_ptr<IAd> BannerController::GetAdForPlacement(const std::string& placement) {
    if (!IsAvailable()) {
        return nullptr;
    }
    const auto queue = FindQueue(placement);  // Else the default placement's.
    if (!queue) {
        return nullptr;
    }
    const auto adData = queue->GetNextReadyQueueElement(true, true);
    if (!adData) {
        return nullptr;
    }
    // Reached only with an ad in hand, so the view isn't started for a placement that has nothing
    // to show. The flag is shared by all controllers of the process.
    if (!viewInitialized) {
        Engine::BridgeClass(Engine::WebViews::kBannerClass).CallStatic("Initialize");
        viewInitialized = true;
    }
    auto banner = std::make_shared<Banner>(Units::NewAdIdentifier(), adData->localHostAssetUrl(),
                                           adData->localContentAssetUrl(),
                                           DisplayedAdInfo::FromAdData(*adData, placement));
    // Stored before the caller can show it, so that the first event already finds it. The map
    // shares ownership, so the banner lives on even if the caller lets go.
    banners[banner->Identifier()] = banner;
    Log::InfoFormat("[CP] Add banner id to banners. Id: {0}.", banner->Identifier());
    // The index counts from zero and is logged from one: index 0 of 3 reads "1 out of 3".
    Log::InfoFormat("[CP] Created banner ad with content at index {0} out of {1}.", adData->ContentIndex + 1,
                    adData->contents.size());
    return banner;
}

void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    // The strings are copied into the task, as the caller's may be gone when it runs. The
    // controller is looked up inside it for the same reason.
    Units::OnMainThread([adId, eventId, data] {
        BannerController* self = controller.Get();
        if (!self) {
            Log::Error("[CP] Banner event received, but the controller is not set!");
            return;
        }
        Log::InfoFormat("[CP] Native callback from banner ad. adId: {0}, eventId: {1}, data: {2}.", adId, eventId,
                        data);
        self->Dispatch(adId, eventId, data);
    });
}

// Returns shared ownership, so the banner outlives its own event handling even if its entry is
// erased meanwhile.
std::shared_ptr<Banner> BannerController::Find(const std::string& adId) const {
    const auto found = banners.find(adId);
    return found == banners.end() ? nullptr : found->second;
}

void BannerController::Dispatch(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (eventId == "click") {
        if (const auto banner = Find(adId)) {
            banner->Click();
        } else {
            Log::ErrorFormat("[CP] Couldn't match banner on click event! Id: {0}.", adId);
        }
    } else if (eventId == "hidden") {
        Log::InfoFormat("[CP] Banner with id {0} hidden.", adId);
    } else if (eventId == "override") {
        Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
        if (const auto banner = Find(adId)) {
            // `UnloadBanner` carries no id, so calling `Destroy` here could unload the banner that
            // has just replaced this one. The entry stays until "unloaded" arrives.
            banner->MarkOverridden();
        } else {
            Log::WarningFormat("[CP] Couldn't match banner on overriden event! Id: {0}.", adId);
        }
    } else if (eventId == "unloaded") {
        if (Find(adId)) {
            Log::InfoFormat("[CP] Remove banner from banners. Id: {0}.", adId);
            banners.erase(adId);
        } else {
            Log::WarningFormat("[CP] Couldn't match banner on unload event! Id: {0}.", adId);
        }
    } else if (eventId == "shown") {
        if (const auto banner = Find(adId)) {
            // A flag that can't be read counts as a failed show, which uses the banner up.
            banner->OnShowResult(Units::ParseFlag(data).value_or(false));
        } else {
            Log::ErrorFormat("[CP] Couldn't match banner on shown event! Id: {0}.", adId);
        }
    } else {
        Log::ErrorFormat("[CP] Unrecognized ad event {0} for banner with id {1} and data: {2}.", eventId, adId, data);
    }
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::BannerController, Engine::Object, INTERFACES(Vantorel::CrossPromo::IAdUnitController));
