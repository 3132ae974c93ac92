#pragma once
// The purchases in a trace of the store: every frame that lowered a balance, and what it stored with it. A
// purchase that takes the coins in one write and stores the goods in a later one leaves a player who is cut off
// between the two with coins spent and nothing bought.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Playtest {

using StoredValues = std::vector<std::pair<std::string, std::string>>;

/// The store as one frame left it.
struct TracedState {
    int64_t frame = 0;  ///< The first frame that ended with these values.
    StoredValues values;
};

/// One lowering of a balance.
struct Purchase {
    int64_t frame = 0;
    std::string balance;  ///< The balance's key.
    uint64_t spent = 0;
    std::set<std::string> goods;  ///< The other keys that the same frame changed; empty: nothing was bought.
};

/// The balances a purchase lowers.
const std::set<std::string>& BalanceKeys();

/// Every lowering of a balance between consecutive states, in order.
std::vector<Purchase> FindPurchases(const std::vector<TracedState>& states);

}  // namespace Playtest
