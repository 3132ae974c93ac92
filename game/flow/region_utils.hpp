#pragma once
// Where the player is: the device's region code, whether the player is in the region of the regional build, and
// three-letter country codes turned into two-letter ones for the opponents' flags.

#include <array>
#include <string>
#include <string_view>

namespace Utils {

class RegionUtils {
public:
    static constexpr std::array<std::string_view, 1> ChineseRegionSigns = {"CN"};
    /// The device's system languages that count as Chinese.
    static constexpr std::array<std::string_view, 3> ChineseLanguage = {"Chinese", "ChineseSimplified",
                                                                        "ChineseTraditional"};
    /// Names of the game's own languages that count as Chinese.
    static constexpr std::array<std::string_view, 3> ChineseLanguageNames = {"Chinese", "ChineseSimplified",
                                                                             "ChineseTraditional"};

    /// The device's region as an upper-case two-letter code, asked again until the device names one.
    static const std::string& CurrentRegion();
    /// The system language, the region or the game's active language is Chinese.
    static bool IsChineseRegion();
    /// "DEU" → "DE" in any letter case; a code not in the table gives "US".
    static std::string ConvertISO3ToISO2(std::string_view iso3);

    /// Forgets the region kept for the process, for tests that share one.
    static void ForgetRegionForTesting();
};

}  // namespace Utils
