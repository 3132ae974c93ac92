#pragma once
// What the store's characters and outfit items share as things the player owns: an unlock kept in the settings
// store, a price in coins or gems paid through the wallet, and the order in which the store lists them.

#include <functional>
#include <string>

#include "game/characters/outfit_enums.hpp"

namespace OwnedItems {

using Currency = OutfitEnums::OutfitCurrencyEnum;

/// Free from the start, or bought earlier (the stored key holds 1).
bool IsUnlocked(bool isDefaultUnlocked, const std::string& unlockedKey);

/// The wallet could pay `price` now, without showing or opening anything; a price of 0 is never for sale.
bool CanAfford(Currency currency, int price);

/// Pays `price` and calls `unlock` just before the wallet is charged. False when the wallet is short, which shows
/// its not-enough animation and opens the coin store.
bool Buy(Currency currency, int price, const std::function<void()>& unlock);

/// The store's order: free items first, then coins before gems, then the cheaper. Negative when `x` goes first.
template <class Item>
int ComparePrices(const Item& x, const Item& y) {
    if (x.isDefaultUnlocked != y.isDefaultUnlocked) {
        return x.isDefaultUnlocked ? -1 : 1;
    }
    if (x.currency != y.currency) {
        return x.currency == Currency::coins ? -1 : 1;
    }
    return x.price < y.price ? -1 : (x.price > y.price ? 1 : 0);
}

}  // namespace OwnedItems
