#include "game/flow/region_utils.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/device/device.hpp"
#include "framework/core/core.hpp"

namespace Utils {

namespace {

std::string usedRegion;  // Empty while the device has named none.

// Sorted, so that a lookup is a binary search. Two keys outside the current list stay as the game has always
// known them: SCG (Serbia and Montenegro) and TAJ (Tajikistan).
constexpr std::pair<std::string_view, std::string_view> kCountries[] = {
    {"AFG", "AF"}, {"ALB", "AL"}, {"ARE", "AE"}, {"ARG", "AR"}, {"ARM", "AM"}, {"AUS", "AU"}, {"AUT", "AT"},
    {"AZE", "AZ"}, {"BEL", "BE"}, {"BGD", "BD"}, {"BGR", "BG"}, {"BHR", "BH"}, {"BIH", "BA"}, {"BLR", "BY"},
    {"BLZ", "BZ"}, {"BOL", "BO"}, {"BRA", "BR"}, {"BRN", "BN"}, {"CAN", "CA"}, {"CHE", "CH"}, {"CHL", "CL"},
    {"CHN", "CN"}, {"COL", "CO"}, {"CRI", "CR"}, {"CZE", "CZ"}, {"DEU", "DE"}, {"DNK", "DK"}, {"DOM", "DO"},
    {"DZA", "DZ"}, {"ECU", "EC"}, {"EGY", "EG"}, {"ESP", "ES"}, {"EST", "EE"}, {"ETH", "ET"}, {"FIN", "FI"},
    {"FRA", "FR"}, {"FRO", "FO"}, {"GBR", "GB"}, {"GEO", "GE"}, {"GRC", "GR"}, {"GRL", "GL"}, {"GTM", "GT"},
    {"HKG", "HK"}, {"HND", "HN"}, {"HRV", "HR"}, {"HUN", "HU"}, {"IDN", "ID"}, {"IND", "IN"}, {"IRL", "IE"},
    {"IRN", "IR"}, {"IRQ", "IQ"}, {"ISL", "IS"}, {"ISR", "IL"}, {"ITA", "IT"}, {"JAM", "JM"}, {"JOR", "JO"},
    {"JPN", "JP"}, {"KAZ", "KZ"}, {"KEN", "KE"}, {"KGZ", "KG"}, {"KHM", "KH"}, {"KOR", "KR"}, {"KWT", "KW"},
    {"LAO", "LA"}, {"LBN", "LB"}, {"LBY", "LY"}, {"LIE", "LI"}, {"LKA", "LK"}, {"LTU", "LT"}, {"LUX", "LU"},
    {"LVA", "LV"}, {"MAC", "MO"}, {"MAR", "MA"}, {"MCO", "MC"}, {"MDV", "MV"}, {"MEX", "MX"}, {"MKD", "MK"},
    {"MLT", "MT"}, {"MNE", "ME"}, {"MNG", "MN"}, {"MYS", "MY"}, {"NGA", "NG"}, {"NIC", "NI"}, {"NLD", "NL"},
    {"NOR", "NO"}, {"NPL", "NP"}, {"NZL", "NZ"}, {"OMN", "OM"}, {"PAK", "PK"}, {"PAN", "PA"}, {"PER", "PE"},
    {"PHL", "PH"}, {"POL", "PL"}, {"PRI", "PR"}, {"PRT", "PT"}, {"PRY", "PY"}, {"QAT", "QA"}, {"ROU", "RO"},
    {"RUS", "RU"}, {"RWA", "RW"}, {"SAU", "SA"}, {"SCG", "CS"}, {"SEN", "SN"}, {"SGP", "SG"}, {"SLV", "SV"},
    {"SRB", "RS"}, {"SVK", "SK"}, {"SVN", "SI"}, {"SWE", "SE"}, {"SYR", "SY"}, {"TAJ", "TJ"}, {"THA", "TH"},
    {"TKM", "TM"}, {"TTO", "TT"}, {"TUN", "TN"}, {"TUR", "TR"}, {"TWN", "TW"}, {"UKR", "UA"}, {"URY", "UY"},
    {"USA", "US"}, {"UZB", "UZ"}, {"VEN", "VE"}, {"VNM", "VN"}, {"YEM", "YE"}, {"ZAF", "ZA"}, {"ZWE", "ZW"},
};
static_assert(std::size(kCountries) == 126);

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// The game's own language, which the player may have chosen apart from the system's; empty before it is known.
std::string ActiveLanguageName() {
    auto* localization = Core::Localization();
    const auto* language = localization ? localization->ActiveLanguage() : nullptr;
    return language ? language->Name() : std::string();
}

template <size_t N>
bool OneOf(std::string_view value, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

const std::string& RegionUtils::CurrentRegion() {
    if (usedRegion.empty()) {
        usedRegion = UpperAscii(Engine::Device::Region());
    }
    return usedRegion;
}

bool RegionUtils::IsChineseRegion() {
    if (OneOf(Engine::Device::SystemLanguage(), ChineseLanguage)) {
        return true;
    }
    if (OneOf(CurrentRegion(), ChineseRegionSigns)) {
        return true;
    }
    return OneOf(ActiveLanguageName(), ChineseLanguageNames);
}

std::string RegionUtils::ConvertISO3ToISO2(std::string_view iso3) {
    const std::string key = UpperAscii(iso3);
    const auto* end = std::end(kCountries);
    const auto* found = std::lower_bound(std::begin(kCountries), end, key,
                                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    if (found != end && found->first == key) {
        return std::string(found->second);
    }
    return "US";
}

}  // namespace Utils
