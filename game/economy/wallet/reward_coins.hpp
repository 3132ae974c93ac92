#pragma once
// Where the coins of a reward screen go (the offline earnings, the coin store's video and cross-promotion offers):
// the delivery games keep theirs in a wallet of their own, every other game in the coins wallet.

#include "game/flow/multi_project_type_config.hpp"

namespace RewardCoins {

/// The delivery games, which pay into their own wallet, price their offers on their own upgrades and offer no
/// earnings while away.
inline constexpr MultiProject::VariantSet kDeliveryVariants{MultiProject::MultiProjectTypeEnum::Amberlo,
                                                            MultiProject::MultiProjectTypeEnum::Marrowin,
                                                            MultiProject::MultiProjectTypeEnum::Quarlin};

/// Pays `coins` into the current game's wallet, with the wallet's fly-in. Nothing happens without a wallet.
void Pay(int coins);

}  // namespace RewardCoins
