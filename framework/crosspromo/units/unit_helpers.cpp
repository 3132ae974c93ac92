/*
 * Makes random ad ids, reads flags sent as text and brings work to the main thread. The functions
 * do not depend on each other, and only the id generator keeps state between calls.
 */
#include "framework/crosspromo/units/unit_helpers.hpp"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <random>

#include "framework/foundation/thread_utility.hpp"

namespace Vantorel::CrossPromo::Units {

std::string NewAdIdentifier() {
    // Ad ids only name an ad to the views, so they take nothing from the game's seeded random source.
    static std::mutex mutex;
    // Seeded once, on the first call. Drawing a number changes the generator, hence the lock.
    static std::mt19937_64 generator{std::random_device{}()};
    const std::lock_guard lock(mutex);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // Four hyphens split 32 digits into groups of 8, 4, 4, 4 and 12, which gives the 36
        // characters reserved above.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        int digit = static_cast<int>(generator() & 15);
        if (i == 12) {
            digit = 4;  // A random id, by the version digit.
        } else if (i == 16) {
            // Fixes the top two bits to 10 and keeps two random ones: 7 becomes 8 | 3 = 11,
            // written "b".
            digit = 8 | (digit & 3);
        }
        id += kHex[digit];
    }
    return id;
}

std::optional<bool> ParseFlag(std::string_view data) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!data.empty() && space(data.front())) {
        data.remove_prefix(1);
    }
    while (!data.empty() && space(data.back())) {
        data.remove_suffix(1);
    }
    std::string word(data);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true") {
        return true;
    }
    if (word == "false") {
        return false;
    }
    return std::nullopt;
}

void OnMainThread(std::function<void()> work) {
    if (Utility::ThreadUtility::IsMainThread()) {
        work();
        return;
    }
    Utility::ThreadUtility::ExecuteOnMainThread(std::move(work));
}

}  // namespace Vantorel::CrossPromo::Units
