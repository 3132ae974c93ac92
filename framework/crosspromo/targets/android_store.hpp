#pragma once
// Opens a promoted game's page in the phone's store app, or launches the game when it is installed, through the
// cross-promotion plug-in's store class.

#include <string>

namespace Vantorel::CrossPromo {

struct DisplayedAdInfo;

class AndroidStore {
public:
    /// The page of `bundleId` in the store app `vendorBundleId`. Bridge failures reach the caller.
    static void OpenStore(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource);
    static void OpenStore(const DisplayedAdInfo& adInfo);
    static void OpenAppDirectly(const std::string& bundleId);
    /// The store's link for the game; a store this system does not know is an std::invalid_argument.
    static std::string GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId,
                                    const std::string& utmSource);
};

}  // namespace Vantorel::CrossPromo
