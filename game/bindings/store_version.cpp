/*
 * Decides whether the build is ahead of the store by turning both texts into lists of numbers and
 * comparing them from the left. `IsInReview` prepares each text first, because `Parse` itself
 * takes neither a comma nor a bare number.
 */
#include "game/bindings/store_version.hpp"

#include <algorithm>

namespace {

constexpr size_t kMinParts = 2;
constexpr size_t kMaxParts = 4;
constexpr size_t kMaxDigits = 9;  ///< Keeps every part inside 32 bits.

}  // namespace

std::string StoreVersion::PrepareStringForVersion(std::string_view text) {
    std::string prepared(text);
    std::ranges::replace(prepared, ',', '.');
    if (prepared.find('.') == std::string::npos) {
        prepared += ".0";
    }
    return prepared;
}

std::optional<std::vector<long long>> StoreVersion::Parse(std::string_view text) {
    std::vector<long long> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('.', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        // These tests come before `std::stoll`, which throws on text such as "x" and on a number
        // too large for it. "1..2" and "1.2." fail through their empty part.
        if (part.empty() || part.size() > kMaxDigits ||
            !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        parts.push_back(std::stoll(std::string(part)));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (parts.size() < kMinParts || parts.size() > kMaxParts) {
        return std::nullopt;
    }
    return parts;
}

bool StoreVersion::IsInReview(std::string_view appVersion, std::string_view storeVersion) {
    const auto app = Parse(PrepareStringForVersion(appVersion));
    const auto store = Parse(PrepareStringForVersion(storeVersion));
    if (!app || !store) {
        return true;
    }
    for (size_t i = 0; i < std::max(app->size(), store->size()); ++i) {
        // Parsed parts are never negative, so -1 ranks a missing part below a present 0: for 1.2
        // against 1.2.0 the third round compares -1 with 0 and returns false.
        const long long left = i < app->size() ? (*app)[i] : -1;
        const long long right = i < store->size() ? (*store)[i] : -1;
        if (left != right) {
            return left > right;
        }
    }
    return false;
}
