#include "game/flow/region_utils.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/device/device.hpp"
#include "framework/core/core.hpp"
#include "framework/services/tavisk/tavisk_trackers.hpp"

namespace Utils {

namespace {

std::string usedRegion;  // Empty while the device has named none.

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

void RegionUtils::ForgetRegionForTesting() {
    usedRegion.clear();
}

std::string RegionUtils::ConvertISO3ToISO2(std::string_view iso3) {
    // The facade's device-region mechanism keeps the one table of country codes.
    return Vantorel::TaviskSdk::DeviceRegionMechanism::ConvertISO3ToISO2(std::string(iso3));
}

}  // namespace Utils
