/*
 * Each remote address has one record here. An ask creates or joins the record, the address waits
 * in a priority line, and a free slot hands it to the assets service. Success stores the local
 * path in the record and in the ads that are still alive; failure wakes the ad queues that waited
 * for the file. Both outcomes give the slot back and start the next download, so the line drains
 * by itself. The records, the line and the slot count share one recursive lock, because an ask
 * starts the next download while it still holds that lock.
 */
#include "framework/crosspromo/assets_download_manager.hpp"

#include <algorithm>
#include <cctype>

#include "framework/core/asset_requests.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/ad_data.hpp"
#include "framework/crosspromo/ad_queue.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

namespace {
constexpr uint32_t kResourceVersion = 1;
}

bool AssetsDownloadManager::IsFetchableAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    // std::tolower is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t schemeLength = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    return schemeLength > 0 && url.size() > schemeLength && url[schemeLength] != '/';
}

void AssetsDownloadManager::WritePath(AdData& ad, const std::string& remoteUrl, const std::string& path) {
    for (const auto& content : ad.contents) {
        if (!content) {
            continue;
        }
        for (const auto& [key, asset] : content->Assets) {
            if (asset && asset->RemoteUri == remoteUrl) {
                asset->SetLocalUri(path);
            }
        }
    }
}

// For a known address there are three outcomes: it has arrived and the path is written at once, it
// still waits and becomes more urgent, or it is being fetched or has failed and the ad is only
// recorded. `isContent` counts on the first ask only. `element` must point to an ad, since it is
// dereferenced when the file is already there.
void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, int priority,
                                               const std::weak_ptr<AdQueue>& waitingQueue) {
    std::lock_guard lock(requestLock);
    // A queue is noted once per request even if several of its ads share the address, so one
    // failure makes it move on once. After a failure it is not noted, because no further report
    // will come.
    const auto wait = [&waitingQueue](AssetRequest& request) {
        const auto same = [&](const std::weak_ptr<AdQueue>& other) {
            // Two weak pointers have the same owner when neither orders before the other; this
            // needs no lock on them and also works for queues that are gone.
            return !other.owner_before(waitingQueue) && !waitingQueue.owner_before(other);
        };
        if (!waitingQueue.expired() && !request.hasFailed && std::ranges::none_of(request.waitingQueues, same)) {
            request.waitingQueues.push_back(waitingQueue);
        }
    };
    const auto found = requests.find(remoteUrl);
    if (found != requests.end()) {
        auto& request = *found->second;
        request.elements.push_back(element);
        if (request.localUrl.empty()) {
            wait(request);
        }
        // The smaller half wins below: an address that waits at 4 and is asked for again with 1
        // gets min(2, 0.5) = 0.5.
        if (!request.localUrl.empty()) {
            WritePath(*element, remoteUrl, request.localUrl);
        } else if (!request.isBeingDownloaded && queue.Contains(remoteUrl)) {
            // Every repeated ask makes it more urgent: 2, then 1, then 0.5 and so on.
            queue.UpdatePriority(remoteUrl,
                                  std::min(queue.GetPriority(remoteUrl) / 2, static_cast<float>(priority) / 2));
        }
    } else {
        auto request = std::make_shared<AssetRequest>();
        request->remoteUrl = remoteUrl;
        request->isContent = isContent;
        request->elements.push_back(element);
        wait(*request);
        // Every address in the line has a record; ProcessNextQueueElement relies on this when it
        // reads the record with at(), which throws for a missing key.
        requests.emplace(remoteUrl, request);
        queue.Enqueue(remoteUrl, static_cast<float>(priority));
    }
    ProcessNextQueueElement();
}

// The limit check, the slot count and the removal from the line form one locked step, so two
// threads cannot both take the last slot. With 3 of 3 slots in use it just returns, and the next
// report calls it again.
void AssetsDownloadManager::ProcessNextQueueElement() {
    std::string url;
    {
        std::lock_guard lock(requestLock);
        if (activeDownloads >= maximumActiveDownloads_ || queue.Count() == 0) {
            return;
        }
        ++activeDownloads;
        url = queue.Dequeue();
        // Without this mark WillNeverArrive would take a running download for a lost one, as it is
        // no longer in the line.
        requests.at(url)->isBeingDownloaded = true;
    }
    // The slot is already taken at this point, so the early exits go through Fail, which gives it
    // back.
    if (!IsFetchableAddress(url)) {
        Fail(url, "only http and https addresses are downloaded", 0);
        return;
    }
    auto* assets = Core::Assets();
    if (!assets) {
        Fail(url, "no assets service", 0);
        return;
    }
    // The manager may be gone by the time a download reports back.
    const std::weak_ptr<AssetsDownloadManager> weak = weak_from_this();
    // `weak` is filled only when a shared_ptr owns the manager; otherwise neither callback would
    // do anything and the slot would stay taken.
    assets->DownloadTemporaryResource(
        url, kResourceVersion, {},
        [weak](Assets::IAssetFileDownloadRequest& request) {
            if (const auto self = weak.lock()) {
                self->OnContentAssetDownloadSucceeded(request);
            }
        },
        [weak](Assets::IAssetFileDownloadRequest& request) {
            if (const auto self = weak.lock()) {
                self->OnContentAssetDownloadFailed(request);
            }
        });
}

// The address that the request reports is the key to the record, so it must be the same text that
// was asked for. The slot is given back even when no record matches.
void AssetsDownloadManager::OnContentAssetDownloadSucceeded(Assets::IAssetFileDownloadRequest& request) {
    const std::string url = request.FileUrl();
    const std::string path = request.DestinationPath().value_or("");
    Log::InfoFormat("[CP] Received asset {0} {1}", url, path);
    {
        std::lock_guard lock(requestLock);
        const auto found = requests.find(url);
        if (found != requests.end()) {
            // Kept in the record, so that a later ask for this address gets the path without a
            // second download.
            found->second->localUrl = path;
            found->second->waitingQueues.clear();
            for (const auto& weakElement : found->second->elements) {
                if (const auto element = weakElement.lock()) {
                    WritePath(*element, url, path);
                }
            }
        } else {
            Log::WarningFormat("[CP] Could not find matching request for url {0}", url);
        }
        --activeDownloads;
    }
    ProcessNextQueueElement();
}

void AssetsDownloadManager::OnContentAssetDownloadFailed(Assets::IAssetFileDownloadRequest& request) {
    Fail(request.FileUrl(), request.Error().value_or(""), request.StatusCode());
}

// Call this only for a fetch that holds a slot, because it gives one back. It loops over its own
// copy of the waiting queues, since a queue that moves on may come back with new asks meanwhile.
void AssetsDownloadManager::Fail(const std::string& remoteUrl, const std::string& error, int statusCode) {
    std::vector<std::weak_ptr<AdQueue>> waiting;
    {
        std::lock_guard lock(requestLock);
        --activeDownloads;
        const auto found = requests.find(remoteUrl);
        if (found != requests.end()) {
            // Set before the queues are told, so that a new ask for the same address no longer
            // enters them as waiting.
            found->second->hasFailed = true;
            waiting = std::exchange(found->second->waitingQueues, {});
        }
    }
    Log::ErrorFormat("[CP] Could not download asset {0} with error {1} status code {2}", remoteUrl, error, statusCode);
    // A queue that waited for this file would otherwise wait for good: it asks for the files of its next ad.
    for (const auto& weakQueue : waiting) {
        if (const auto queue = weakQueue.lock()) {
            queue->QueueNextAdForDownload();
        }
    }
    ProcessNextQueueElement();
}

// The records of the dropped addresses stay, neither failed nor being fetched, and WillNeverArrive
// answers true for them from then on.
void AssetsDownloadManager::StopAllDownloads() {
    std::lock_guard lock(requestLock);
    queue.Clear();
}

bool AssetsDownloadManager::IsQueued(const std::string& assetUrl) const {
    std::lock_guard lock(requestLock);
    return queue.Contains(assetUrl);
}

// The caller shares the live record and not a copy, so its fields go on changing as the download
// proceeds.
std::shared_ptr<const AssetRequest> AssetsDownloadManager::FindRequest(const std::string& remoteUrl) const {
    std::lock_guard lock(requestLock);
    const auto found = requests.find(remoteUrl);
    return found == requests.end() ? nullptr : found->second;
}

float AssetsDownloadManager::QueuedPriority(const std::string& remoteUrl) const {
    std::lock_guard lock(requestLock);
    return queue.Contains(remoteUrl) ? queue.GetPriority(remoteUrl) : -1.0f;
}

// False for an address that was never asked for, that has arrived, that waits or that is being
// fetched.
bool AssetsDownloadManager::WillNeverArrive(const std::string& remoteUrl) const {
    std::lock_guard lock(requestLock);
    const auto found = requests.find(remoteUrl);
    if (found == requests.end() || !found->second->localUrl.empty()) {
        return false;
    }
    const auto& request = *found->second;
    return request.hasFailed || (!request.isBeingDownloaded && !queue.Contains(remoteUrl));
}

}  // namespace Vantorel::CrossPromo
