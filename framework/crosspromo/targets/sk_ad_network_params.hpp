#pragma once
// Install attribution of the other phone platform. Kept so that its answers read whole; nothing here makes one.

#include <string>

namespace Vantorel::CrossPromo {

struct SkAdNetworkParams {
    std::string targetAppId;
    std::string sourceAppId;
    std::string timestamp;
    std::string campaignId;
    std::string nonce;
    std::string signature;
    std::string productPageId;

    std::string ToJson(bool prettyPrint = false) const;
};

}  // namespace Vantorel::CrossPromo
