// The purchases a kill campaign finds in a trace of the store, and what each stored with the balance it lowered.

#include "tools/playtest/purchases.hpp"

#include <gtest/gtest.h>

namespace {

using Playtest::FindPurchases;
using Playtest::TracedState;

TEST(PlaytestPurchases, EachLoweredBalanceComesWithTheKeysItsFrameChanged) {
    const std::vector<TracedState> trace = {
        {0, {}},
        {10, {{"coinsValueString", "500"}}},
        // A car bought for 300 coins in one write.
        {20, {{"coinsValueString", "200"}, {"cu2", "1"}}},
        // Coins earned: no purchase.
        {30, {{"coinsValueString", "900"}, {"cu2", "1"}}},
        // An upgrade whose coins went in one frame and whose level came a frame later.
        {40, {{"coinsValueString", "700"}, {"cu2", "1"}}},
        {41, {{"coinsValueString", "700"}, {"cu2", "1"}, {"engine", "1"}}},
        // Tickets and coins in one write, with a key removed.
        {50, {{"coinsValueString", "600"}, {"engine", "1"}, {"ticketsValueString", "0"}}},
        // A railcar from the delivery games' own wallet.
        {60, {{"coinsValueString", "600"}, {"engine", "1"}, {"ticketsValueString", "0"}, {"train_coins", "360"}}},
        {61, {{"coinsValueString", "600"}, {"engine", "1"}, {"ticketsValueString", "0"}, {"train_coins", "80"},
              {"trainString", "3;5;4"}}},
    };
    const auto purchases = FindPurchases(trace);
    ASSERT_EQ(purchases.size(), 4u);
    EXPECT_EQ(purchases[0].frame, 20);
    EXPECT_EQ(purchases[0].spent, 300u);
    EXPECT_EQ(purchases[0].goods, std::set<std::string>{"cu2"});
    EXPECT_EQ(purchases[1].frame, 40);
    EXPECT_TRUE(purchases[1].goods.empty()) << "the coins went without the goods: a kill here loses them";
    EXPECT_EQ(purchases[2].goods, (std::set<std::string>{"cu2"})) << "a key taken away counts as stored";
    EXPECT_EQ(purchases[3].balance, "train_coins");
    EXPECT_EQ(purchases[3].spent, 280u);
    EXPECT_EQ(purchases[3].goods, std::set<std::string>{"trainString"});
}

TEST(PlaytestPurchases, ABalanceThatIsNoNumberOnEitherSideIsNoPurchase) {
    const std::vector<TracedState> trace = {
        {0, {{"coinsValueString", "garbage"}}},
        {1, {{"coinsValueString", "5"}}},
        {2, {{"coinsValueString", "-1"}}},
    };
    EXPECT_TRUE(FindPurchases(trace).empty());
}

}  // namespace
