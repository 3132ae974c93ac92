/*
 * Looks for spending by comparing each stored state with the one before it. FindPurchases walks
 * the states in pairs, reads each balance as a whole number and, where it fell, gathers the other
 * keys that changed across the same pair. The states must come in frame order, since only
 * neighbours are compared.
 */
#include "tools/playtest/purchases.hpp"

#include <charconv>
#include <map>
#include <optional>

namespace Playtest {
namespace {

std::optional<uint64_t> Balance(const StoredValues& values, const std::string& key) {
    for (const auto& [k, v] : values) {
        if (k == key) {
            uint64_t number = 0;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), number);
            // The whole text must be digits: "12.5", "-5", an empty text and a number past 64 bits
            // give no balance, so that key is skipped for the pair.
            return error == std::errc() && end == v.data() + v.size() ? std::optional(number) : std::nullopt;
        }
    }
    return std::nullopt;
}

/// A key's value in one state; a key that is not there reads as empty.
const std::string& ValueOf(const std::map<std::string, std::string>& values, const std::string& key) {
    static const std::string kAbsent;
    const auto found = values.find(key);
    return found == values.end() ? kAbsent : found->second;
}

/// The keys outside the balances whose values differ between two states.
std::set<std::string> Goods(const StoredValues& before, const StoredValues& after) {
    const std::map<std::string, std::string> a(before.begin(), before.end());
    const std::map<std::string, std::string> b(after.begin(), after.end());
    std::set<std::string> changed;
    // Both sides are walked because a removed key is only in the first and a new one only in the
    // second.
    for (const auto* side : {&a, &b}) {
        for (const auto& [key, value] : *side) {
            if (!BalanceKeys().contains(key) && ValueOf(a, key) != ValueOf(b, key)) {
                changed.insert(key);
            }
        }
    }
    return changed;
}

}  // namespace

const std::set<std::string>& BalanceKeys() {
    // The delivery games keep a wallet of their own.
    static const std::set<std::string> keys = {"coinsValueString", "coinsValueStringE", "gemsValueString",
                                               "ticketsValueString", "train_coins"};
    return keys;
}

std::vector<Purchase> FindPurchases(const std::vector<TracedState>& states) {
    std::vector<Purchase> purchases;
    for (size_t i = 1; i < states.size(); ++i) {
        for (const auto& key : BalanceKeys()) {
            const auto before = Balance(states[i - 1].values, key);
            const auto after = Balance(states[i].values, key);
            // The test also keeps the unsigned subtraction from wrapping: 500 to 350 gives 150.
            if (before && after && *after < *before) {
                purchases.push_back({states[i].frame, key, *before - *after,
                                     Goods(states[i - 1].values, states[i].values)});
            }
        }
    }
    return purchases;
}

}  // namespace Playtest
