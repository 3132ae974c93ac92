/*
 * Routes a reward to one of two wallets, depending on whether the running game is a delivery
 * variant.
 */
#include "game/economy/wallet/reward_coins.hpp"

#include "game/delivery/train_coins_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"

namespace RewardCoins {

void Pay(int coins) {
    if (kDeliveryVariants.HasCurrent()) {
        if (auto* wallet = TrainCoinsManager::Instance()) {
            wallet->AddCoins(coins, true, nullptr);
        }
    } else if (auto* wallet = CoinsManager::Instance()) {
        // The first true forces the save, so the reward reaches the store now instead of at the
        // end of a run.
        wallet->AddCoins(coins, true, true);
    }
}

}  // namespace RewardCoins
