#include "game/bindings/review_link.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "market", "itms-apps"};

}  // namespace

std::string ReviewLink::Build(std::string_view linkTemplate, std::string_view appId) {
    const std::string_view source = linkTemplate.empty() ? kDefaultTemplate : linkTemplate;
    std::string link;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "%@") == 0) {
            link += appId;
            ++i;
        } else {
            link += source[i];
        }
    }
    return IsAllowed(link) ? link : std::string();
}

bool ReviewLink::IsAllowed(std::string_view link) {
    const bool printable = std::ranges::all_of(link, [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    const size_t colon = link.find(':');
    if (!printable || colon == std::string_view::npos || colon + 1 >= link.size()) {
        return false;
    }
    std::string scheme(link.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::ranges::find(kAllowedSchemes, scheme) == kAllowedSchemes.end()) {
        return false;
    }
    // A web link needs a host after "//".
    if (scheme == "http" || scheme == "https") {
        return link.substr(colon).starts_with("://") && link.size() > colon + 3;
    }
    return true;
}
