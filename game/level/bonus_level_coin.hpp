#pragma once
// TODO(unbuilt): the bonus level's coins; only what the economy calls so far.

class BonusLevelCoin {
public:
    static inline int totalCoins = 0;  ///< What the bonus result page pays.
    static void AddTotalCoins(int value) { totalCoins += value; }
};
