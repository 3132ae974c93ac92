#pragma once
// Version texts as the store and the build write them: "1.2", "1,2", "2" or "1.2.0.7".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Tells whether this build is newer than the one the store offers, which means the store is still reviewing it.
class StoreVersion {
public:
    /// "," reads as "." and a bare number gains ".0".
    static std::string PrepareStringForVersion(std::string_view text);
    /// Two to four non-negative integer parts; nothing for any other text.
    static std::optional<std::vector<long long>> Parse(std::string_view text);
    /// The build is newer than the store's version, part by part, an absent part below any present one (1.2 is
    /// below 1.2.0); also when either text does not read as a version.
    static bool IsInReview(std::string_view appVersion, std::string_view storeVersion);
};
