/*
 * Reads unlock flags from the settings store and turns a currency and a price into calls on the
 * coins wallet. Nothing is cached, so each answer reflects the store and the wallet at the moment
 * of the call. A purchase runs in a fixed order: check the balance, unlock, charge.
 */
#include "game/economy/wallet/owned_items.hpp"

#include "engine/core/store.hpp"
#include "game/economy/wallet/coins_manager.hpp"

namespace OwnedItems {

bool IsUnlocked(bool isDefaultUnlocked, const std::string& unlockedKey) {
    // A missing key reads as 0, so the item stays locked; a stored value other than 1 does not
    // unlock it either.
    return isDefaultUnlocked || Engine::Store::GetInt(unlockedKey, 0) == 1;
}

bool CanAfford(Currency currency, int price) {
    auto* wallet = CoinsManager::Instance();
    if (price == 0 || !wallet) {
        return false;
    }
    switch (currency) {
        case Currency::coins:
            return wallet->HasCoins(price, false, false);
        case Currency::gems:
            return wallet->HasGems(price, false, false);
    }
    return false;
}

bool Buy(Currency currency, int price, const std::function<void()>& unlock) {
    auto* wallet = CoinsManager::Instance();
    if (!wallet) {
        return false;
    }
    switch (currency) {
        case Currency::gems:
            // The check has to come before the unlock, because spending stops at 0: a balance of
            // 30 against a price of 50 would be emptied and the item still handed over.
            if (!wallet->HasGems(price, true, true)) {
                return false;
            }
            unlock();
            wallet->SpendGems(price);
            return true;
        case Currency::coins:
            if (!wallet->HasCoins(price, true, true)) {
                return false;
            }
            unlock();
            wallet->SpendCoins(price);
            return true;
    }
    return false;
}

}  // namespace OwnedItems
