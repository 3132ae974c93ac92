/*
 * Waterfall entries are grouped into one ad queue per placement, and lookups answer from those
 * queues. SetWaterfallsData replaces the whole set, starts the downloads and then marks the unit
 * as available; before that, availability checks answer false. The derived unit supplies its ad
 * unit, which selects the configuration, and its default placement, which selects the fallback
 * queue.
 */
#include "framework/crosspromo/cross_promo_ad_unit_controller_base.hpp"

#include <stdexcept>

#include "framework/core/exceptions.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"

namespace Vantorel::CrossPromo {

std::string AdUnitControllerBase::ConfiguredDefaultPlacement() const {
    auto* service = Service();
    const auto* configuration = service ? service->GetAdUnitConfiguration(SupportedAdUnit()) : nullptr;
    return configuration ? configuration->defaultPlacementIdentifier : std::string();
}

std::shared_ptr<AdQueue> AdUnitControllerBase::FindQueue(const std::string& placement) const {
    auto found = placementQueues.find(placement);
    if (found == placementQueues.end()) {
        found = placementQueues.find(DefaultPlacement());
    }
    return found == placementQueues.end() ? nullptr : found->second;
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
    if (!IsAvailable()) {
        return false;
    }
    const auto queue = FindQueue(placement);
    return queue && queue->GetNextReadyQueueElement(false, true) != nullptr;
}

// Unlike FindQueue this has no fallback: an unknown placement moves nothing, and the default queue
// keeps its position.
void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
    if (placement.empty()) {
        Exceptions::Throw(std::invalid_argument("Value cannot be null. (Parameter 'placement')"));
        return;
    }
    const auto found = placementQueues.find(placement);
    if (found != placementQueues.end()) {
        found->second->Advance();
    }
}

std::shared_ptr<IAd> AdUnitControllerBase::GetAdForPlacement(const std::string&) {
    return nullptr;
}

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
    // A placement that the new data no longer names loses its queue here.
    placementQueues.clear();
    std::vector<std::shared_ptr<AdQueue>> delivered;  // In the order the placements first came.
    for (const auto& entry : entries) {
        // A new placement starts as a null pointer and is filled below. Entries for B, A, B give B
        // two ads and A one; `delivered` keeps B before A, whereas the map would iterate by name.
        auto& queue = placementQueues[entry.targetPlacement];
        if (!queue) {
            queue = std::make_shared<AdQueue>(entry.targetPlacement);
            delivered.push_back(queue);
        }
        queue->queue.push_back(AdData::FromWaterfallEntry(entry));
    }
    auto* service = Service();
    const auto* configuration = service ? service->GetAdUnitConfiguration(SupportedAdUnit()) : nullptr;
    // Without a configuration the number comes from a default-built AdUnitConfiguration, which is
    // 1.
    const int adsDownloadedInAdvance =
        configuration ? configuration->adsDownloadedInAdvance : AdUnitConfiguration{}.adsDownloadedInAdvance;
    // The server's first placements get the first downloads.
    for (const auto& queue : delivered) {
        queue->StartDownloadingAssets(adsDownloadedInAdvance);
    }
    isAvailable_ = true;
}

}  // namespace Vantorel::CrossPromo
