#pragma once
// Creative downloads of the ad queues: each remote address is fetched once per run through the assets service, at
// most a configured number at a time, the most urgent first; the local path is written into every queued ad that
// asked for that address. Ads are held weakly: one that its queue dropped is no longer written to.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/foundation/stable_priority_queue.hpp"

namespace Vantorel::Assets {
class IAssetFileDownloadRequest;
}

namespace Vantorel::CrossPromo {

class AdData;
class AdQueue;

/// One remote creative address and the ads that wait for it.
class AssetRequest {
public:
    std::string remoteUrl;
    std::string localUrl;  ///< Empty until the download succeeded.
    bool isContent = false;  ///< A video creative rather than an HTML host page; fixed at creation.
    bool isBeingDownloaded = false;  ///< Left the waiting line; never cleared.
    bool hasFailed = false;  ///< The fetch failed; it is not tried again.
    std::vector<std::weak_ptr<AdData>> elements;  ///< In the order asked; an ad may appear more than once.
    /// The queues that wait for this address, each once; told when the fetch fails, so that they move on.
    std::vector<std::weak_ptr<AdQueue>> waitingQueues;
};

class AssetsDownloadManager : public std::enable_shared_from_this<AssetsDownloadManager> {
public:
    /// Asks for one creative of one ad; a lower priority is more urgent. `waitingQueue`, when given, asks for the
    /// files of its next ad should this fetch fail.
    void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                            int priority, const std::weak_ptr<AdQueue>& waitingQueue = {});
    /// Starts the next download when a slot is free.
    void ProcessNextQueueElement();
    void OnContentAssetDownloadSucceeded(Assets::IAssetFileDownloadRequest& request);
    void OnContentAssetDownloadFailed(Assets::IAssetFileDownloadRequest& request);
    /// Empties the waiting line; running downloads still report back.
    void StopAllDownloads();
    /// Whether a request for exactly that address waits in the line (not while it is fetched).
    bool IsQueued(const std::string& assetUrl) const;

    int MaximumActiveDownloads() const { return maximumActiveDownloads_; }
    void SetMaximumActiveDownloads(int value) { maximumActiveDownloads_ = value; }
    int ActiveDownloads() const { return activeDownloads; }
    /// The request recorded for the address; null when none was made.
    std::shared_ptr<const AssetRequest> FindRequest(const std::string& remoteUrl) const;
    /// Asked for, and will not arrive while the manager lives: it failed, or left the line without being fetched.
    bool WillNeverArrive(const std::string& remoteUrl) const;
    /// The waiting line's priority of the address; negative when it does not wait.
    float QueuedPriority(const std::string& remoteUrl) const;

private:
    /// Into every asset of the ad fetched from `remoteUrl`, whichever creative set is in use now.
    static void WritePath(AdData& ad, const std::string& remoteUrl, const std::string& path);
    void Fail(const std::string& remoteUrl, const std::string& error, int statusCode);
    /// Http and https addresses only go to the network.
    static bool IsFetchableAddress(const std::string& url);

    mutable std::recursive_mutex requestLock;
    std::map<std::string, std::shared_ptr<AssetRequest>> requests;
    Utility::StablePriorityQueue<std::string> queue;
    int activeDownloads = 0;
    int maximumActiveDownloads_ = 3;
};

}  // namespace Vantorel::CrossPromo
