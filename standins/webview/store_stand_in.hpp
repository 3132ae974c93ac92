#pragma once
// The phone's store opener: it opens a promoted game's page in a store app, or launches an installed game. On the
// desktop nothing is opened; every request is recorded, in order, for tests and playthroughs to read.

#include <string>
#include <vector>

namespace StandIns {

/// One request to the store opener.
struct StoreRequest {
    enum class Kind { StorePage, LaunchApp };
    Kind kind = Kind::StorePage;
    std::string vendorBundleId;  ///< The store app asked to open the page; empty for a launch.
    std::string target;          ///< The store link, or the bundle id of the app to launch.

    bool operator==(const StoreRequest&) const = default;
};

class StoreStandIn {
public:
    static void Open(std::string vendorBundleId, std::string storeLink);
    static void OpenAppDirectly(std::string bundleId);

    /// Every request since the start (or the last Reset), oldest first.
    static std::vector<StoreRequest> Requests();
    static void Reset();
};

}  // namespace StandIns
