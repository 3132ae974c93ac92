/*
 * Takes addresses apart and decides which of them may be requested or opened. The parsing rests on
 * `SchemeEnd`: scheme, origin and host are all found from the colon it reports, and npos stands
 * for "no scheme". `IsRequestable` and `IsOpenable` combine these parts into yes-or-no rules, and
 * `Open` asks `IsOpenable` before it reaches the device. No state is kept between calls.
 */
#include "framework/crosspromo/targets/promo_links.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/device/device.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::PromoLinks {

namespace {

// Entries must be in lower case, because `IsOpenable` compares them with the lowered scheme.
constexpr std::array<std::string_view, 3> kStoreSchemes = {"market", "samsungapps", "amzn"};

std::string Lower(std::string_view text) {
    std::string out(text);
    // Taking the character as unsigned matters: `std::tolower` is undefined for negative values
    // other than EOF, which a signed char gives for bytes above 0x7F.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool Printable(std::string_view url) {
    // Bytes above 0x7F pass, so UTF-8 text is accepted; an empty address fails.
    return !url.empty() &&
           std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7F; });
}

/// Where the scheme's colon is, when the text starts with a valid scheme (a letter, then letters, digits, "+-.").
size_t SchemeEnd(std::string_view url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::string_view::npos;
    }
    for (size_t i = 1; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ':') {
            return i;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

/// "scheme://authority", or empty when the address has no authority.
std::string_view Origin(std::string_view url) {
    const size_t colon = SchemeEnd(url);
    if (colon == std::string_view::npos || url.substr(colon + 1, 2) != "//") {
        return {};
    }
    const size_t end = url.find_first_of("/?#", colon + 3);
    return url.substr(0, end);
}

bool IsWeb(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

}  // namespace

std::string SchemeOf(std::string_view url) {
    const size_t colon = SchemeEnd(url);
    return colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
}

std::string HostOf(std::string_view url) {
    const std::string_view origin = Origin(url);
    if (origin.empty()) {
        return {};
    }
    std::string_view authority = origin.substr(SchemeEnd(url) + 3);
    // User information goes before the port is cut, since it may hold a colon itself: `u:p@H:80`
    // becomes `H:80`, then `h`.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    // A bracketed IPv6 host is full of colons, so it ends at the bracket instead. The brackets
    // stay in the result.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        return Lower(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

std::string QueryOf(std::string_view url) {
    const size_t question = url.find('?');
    if (question == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = url.substr(question + 1);
    return std::string(rest.substr(0, rest.find('#')));
}

std::string Normalize(std::string_view url) {
    if (SchemeEnd(url) != std::string_view::npos) {
        return std::string(url);
    }
    return "http://" + std::string(url.starts_with("//") ? url.substr(2) : url);
}

bool IsLoopback(std::string_view url) {
    const std::string host = HostOf(url);
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

bool IsRequestable(std::string_view url) {
    return Printable(url) && IsWeb(SchemeOf(url)) && !HostOf(url).empty();
}

bool IsOpenable(std::string_view url) {
    if (!Printable(url)) {
        return false;
    }
    const std::string scheme = SchemeOf(url);
    if (IsWeb(scheme)) {
        return !HostOf(url).empty();
    }
    const bool store = std::find(kStoreSchemes.begin(), kStoreSchemes.end(), scheme) != kStoreSchemes.end();
    // Something must follow the colon: `market:` has 7 characters, which is not more than 6 + 1,
    // so it is refused.
    return store && url.size() > scheme.size() + 1;
}

std::string Resolve(std::string_view base, std::string_view location) {
    if (SchemeEnd(location) != std::string_view::npos) {
        return std::string(location);
    }
    // Must be tested before the single slash below, which would also match and put the new host
    // behind the old origin.
    if (location.starts_with("//")) {
        return SchemeOf(base) + ":" + std::string(location);
    }
    const std::string_view origin = Origin(base);
    if (location.starts_with('/')) {
        return std::string(origin) + std::string(location);
    }
    // A relative path replaces the last segment of the base's path.
    std::string_view path = base.substr(origin.size());
    path = path.substr(0, path.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    const std::string_view directory = slash == std::string_view::npos ? "/" : path.substr(0, slash + 1);
    return std::string(origin) + std::string(directory) + std::string(location);
}

bool Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::WarningFormat("[CP] Not opened, not a web or store address: {0}", std::string(url));
        return false;
    }
    // True means that the address was handed over, not that something opened it.
    Engine::Device::OpenLink(std::string(url));
    return true;
}

}  // namespace Vantorel::CrossPromo::PromoLinks
