/*
 * Checks a link's form and its scheme against a fixed list, and hands it to the device only when
 * both pass. Open runs IsSafe itself, so a caller need not check first.
 */
#include "game/screens/link_opener.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/core/console.hpp"
#include "engine/device/device.hpp"

namespace LinkOpener {

namespace {
/// The web, the social networks' own apps and the app stores.
constexpr std::array<std::string_view, 14> kSchemes = {
    "http", "https", "fb", "twitter", "youtube", "vnd.youtube", "instagram", "tumblr", "sinaweibo", "discord",
    "market", "itms-apps", "amzn", "samsungapps"};

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can give.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
}  // namespace

bool IsSafe(std::string_view url) {
    const auto colon = url.find(':');
    // The npos test comes first because npos + 1 wraps to 0 and would slip past the size test.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) {
        return false;
    }
    const bool plain = std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F; });
    if (!plain) {
        return false;
    }
    const std::string scheme = Lower(url.substr(0, colon));
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) {
        return false;
    }
    // A web link needs a host after "//".
    if (scheme == "http" || scheme == "https") {
        return url.substr(colon).starts_with("://") && url.size() > colon + 3;
    }
    return true;
}

bool Open(std::string_view url) {
    if (!IsSafe(url)) {
        Engine::Console::Warning("[Links] Not opened, not a web, app or store link: " + std::string(url));
        return false;
    }
    Engine::Device::OpenLink(std::string(url));
    return true;
}

}  // namespace LinkOpener
