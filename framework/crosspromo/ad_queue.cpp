/*
 * Picks the next ad a placement can show and asks for the files of the ads after it. A lookup
 * leaves currentAdIndex on the ad its circular scan found, Advance moves on after an impression,
 * and QueueNextAdForDownload then searches from the new position. Positions whose files were still
 * missing are remembered in notReadyElements and tried first by later lookups. The queue, index
 * and list are used under queueLock.
 */
#include "framework/crosspromo/ad_queue.hpp"

#include "framework/crosspromo/ad_data.hpp"
#include "framework/crosspromo/ad_filters.hpp"
#include "framework/crosspromo/assets_download_manager.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

namespace {
constexpr int kDownloadPriority = 2;

/// The asset's download was asked for and will not come: it failed, or it was dropped from the line.
bool WillNeverArrive(const AssetsDownloadManager& downloads, const std::shared_ptr<Asset>& asset) {
    // The local checks come first, so the manager is asked only about an asset that has an address
    // and no local path.
    return asset && !asset->RemoteUri.empty() && asset->LocalUri().empty() &&
           downloads.WillNeverArrive(asset->RemoteUri);
}
}  // namespace

// The filter's answer is inverted, so its "not installed" in doubt keeps the ad eligible. The
// internal identifier fills both bundleId and numericId.
bool IsPromotedAppInstalled(const AdData& ad) {
    auto* service = Service();
    auto* filter = service ? service->AdFilter() : nullptr;
    if (!filter) {
        return false;
    }
    AdFilterArgs args;
    args.bundleId = ad.internalIdentifier;
    args.numericId = ad.internalIdentifier;
    args.name = ad.name;
    return !filter->IsTargetAppNotInstalled(args);
}

// The caller must hold queueLock and pass a position inside the queue. Required addresses are
// checked separately because an asset without one counts as ready. Only an ad still waiting for
// files is listed; one rejected for a missing address or an installed game is not.
bool AdQueue::IsReady(int position, bool requireHostContent, bool requireAssetContent, bool addToNotReady) {
    const auto& ad = queue[position];
    if (requireHostContent && ad->remoteHostAssetUrl().empty()) {
        return false;
    }
    if (requireAssetContent && ad->remoteContentAssetUrl().empty()) {
        return false;
    }
    if (IsPromotedAppInstalled(*ad)) {
        return false;
    }
    const bool ready = ad->ContentAssetReady() && ad->HostAssetReady();
    if (!ready && addToNotReady) {
        notReadyElements.push_back(position);
    }
    return ready;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
    {
        std::lock_guard lock(queueLock);
        // Until some ad has been seen ready, this pass answers null without moving the index or
        // listing positions. Once the flag is set, the pass is skipped.
        if (!isAnyAdReady) {
            for (int position = 0; position < static_cast<int>(queue.size()) && !isAnyAdReady; ++position) {
                isAnyAdReady = IsReady(position, requireHostContent, requireAssetContent, false);
            }
            if (!isAnyAdReady) {
                return nullptr;
            }
        }
    }
    std::lock_guard lock(queueLock);
    const int length = static_cast<int>(queue.size());
    if (currentAdIndex >= length) {
        currentAdIndex = 0;
    }
    for (auto listed = notReadyElements.begin(); listed != notReadyElements.end(); ++listed) {
        const int position = *listed;
        if (position < length && IsReady(position, requireHostContent, requireAssetContent, false)) {
            // The position was copied out first and the function returns right away, because
            // erasing invalidates the iterator.
            notReadyElements.erase(listed);
            Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", position + 1, length);
            return queue[position];
        }
    }
    if (length == 0) {
        return nullptr;
    }
    // One full circle at most: with 3 ads and index 2 the order is 2, 0, 1. The index stays on the
    // ad found, or is back at its start when none is ready. Listed positions were tried above, and
    // skipping them keeps duplicates out of the list.
    for (int step = 0; step < length; ++step) {
        const bool listed =
            std::find(notReadyElements.begin(), notReadyElements.end(), currentAdIndex) != notReadyElements.end();
        if (!listed && IsReady(currentAdIndex, requireHostContent, requireAssetContent, true)) {
            Log::InfoFormat("[CP] Next ad is ready at {0} of {1}", currentAdIndex + 1, length);
            return queue[currentAdIndex];
        }
        currentAdIndex = (currentAdIndex + 1) % length;
    }
    return nullptr;
}

bool AdQueue::IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
    return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
}

void AdQueue::Advance() {
    {
        std::lock_guard lock(queueLock);
        if (queue.empty()) {
            return;
        }
        if (currentAdIndex >= static_cast<int>(queue.size())) {
            currentAdIndex = 0;
        }
        queue[currentAdIndex]->RotateContent();
        ++currentAdIndex;  // May equal the length now; the next lookup wraps it.
    }
    // Runs after the index has moved, so the search starts at the following ad.
    QueueNextAdForDownload();
}

void AdQueue::StartDownloadingAssets(int adsDownloadedInAdvance) {
    Log::InfoFormat("[CP] Starting assets prewarm for placement {0}", placementId);
    int length = 0;
    {
        std::lock_guard lock(queueLock);
        length = static_cast<int>(queue.size());
    }
    // Makes no more calls than there are ads: 5 in advance with 3 ads gives 3 calls, and zero or
    // less gives none.
    for (int i = 0; i < std::min(adsDownloadedInAdvance, length); ++i) {
        QueueNextAdForDownload();
    }
}

void AdQueue::QueueNextAdForDownload() {
    auto* service = Service();
    if (!service) {
        return;
    }
    auto& downloads = service->AssetsDownloadManager();
    std::lock_guard lock(queueLock);
    const int length = static_cast<int>(queue.size());
    for (int i = 0; i < length; ++i) {
        // After Advance the index may equal the length, and the modulo wraps it: with 3 ads, index
        // 3 visits 0, 1, 2. An empty queue never enters the loop, so there is no modulo by zero.
        const auto& ad = queue[(currentAdIndex + i) % length];
        const bool videoReady = ad->ContentAssetReady();
        const bool hostReady = ad->HostAssetReady();
        if (videoReady && hostReady) {
            continue;
        }
        if (IsPromotedAppInstalled(*ad)) {
            continue;
        }
        // An ad whose file failed stays unready for the run: waiting on it would stop the line for good.
        const auto content = ad->CurrentContent();
        if (content && (WillNeverArrive(downloads, content->VideoAsset()) ||
                        WillNeverArrive(downloads, content->HtmlAsset()))) {
            continue;
        }
        // An unready file has a non-empty address by definition, so no empty address is requested.
        // The queue passes itself as a weak pointer, which requires it to be owned by a
        // shared_ptr.
        if (!videoReady) {
            downloads.QueueAssetDownload(ad->remoteContentAssetUrl(), true, ad, kDownloadPriority, weak_from_this());
        }
        if (!hostReady) {
            downloads.QueueAssetDownload(ad->remoteHostAssetUrl(), false, ad, kDownloadPriority, weak_from_this());
        }
        return;
    }
}

}  // namespace Vantorel::CrossPromo
