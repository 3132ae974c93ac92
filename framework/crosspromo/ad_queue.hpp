#pragma once
// The queue of one placement: promoted-game ads in delivery order, the one to show next (the first whose creative
// files are on the device and whose game is not installed), the move on after each impression, and the downloads
// that prepare the next ads ahead of use.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vantorel::CrossPromo {

class AdData;

class AdQueue : public std::enable_shared_from_this<AdQueue> {
public:
    explicit AdQueue(std::string placement) : placementId(std::move(placement)) {}

    std::string placementId;
    std::vector<std::shared_ptr<AdData>> queue;
    int currentAdIndex = 0;  ///< Where the circular scan starts: the ad shown last until the next advance.
    std::vector<int> notReadyElements;  ///< Positions an earlier lookup found not ready, in the order found.
    mutable std::recursive_mutex queueLock;
    bool isAnyAdReady = false;  ///< Set once any ad was seen ready; never cleared.

    /// The ad to show next, or null.
    std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
    bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent);
    /// After an impression: the shown ad's next creative set, the next position, the next download.
    void Advance();
    void StartDownloadingAssets(int adsDownloadedInAdvance);
    /// Asks for the files of the first ad from the current position that lacks some; one ad per call.
    void QueueNextAdForDownload();

private:
    bool IsReady(int position, bool requireHostContent, bool requireAssetContent, bool addToNotReady);
};

/// Whether the promoted app of `ad` is on the device, by the service's filter (false without one).
bool IsPromotedAppInstalled(const AdData& ad);

}  // namespace Vantorel::CrossPromo
