#pragma once
// The sections of the store's currency list.

#include <cstdint>

/// The section of the currency list to scroll to; the value is the index of a child of the list's content, 0 being
/// the top of the list.
enum class CoinsStoreTypeEnum : int32_t { None = -1, Coins = 1, Gems = 2, Tickets = 3, CrossPromo = 4 };
