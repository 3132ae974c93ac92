// The delivery games' rules that are plain numbers and texts: prices, income, the wallet's arithmetic, the stored
// fleet, scrambled names, the wheel's sectors and the tutorial's level boards.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/stored_names.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/economy/rewards/spin_the_train.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Store;

// Feeds tables of inputs to static functions and compares exact results, with no scene built and
// no frames run. The upgrade prices show the same rounding that the round-number test checks
// alone, so a change to that rounding moves both tables. The stored array is the one subject here
// that goes through the Store; the other tests pass their inputs in directly. On a failure, the
// streamed level, value or text tells which row of a table broke.
class DeliveryRulesTest : public Engine::Testing::EngineTest {};

// The curve is baseCost times growth to the power of level, made whole before it is cut to a round
// number. Level 4 shows the order: 100 x 1.15^4 is about 174.9, which becomes 175 and then 180,
// while cutting 174.9 directly would give 170. Level 60 would come to about 438000 and is held at
// 200000. A zero or negative base gives a price of 0.
TEST_F(DeliveryRulesTest, UpgradePricesFollowTheCurveCutToRoundNumbersAndStayWithinTheCap) {
    struct Case {
        int level;
        int baseCost;
        float growth;
        int32_t price;
    };
    const Case cases[] = {
        {0, 100, 1.15f, 100},  {1, 100, 1.15f, 120},  {2, 100, 1.15f, 130},   {3, 100, 1.15f, 150},
        {4, 100, 1.15f, 180},  {5, 100, 1.15f, 200},  {6, 100, 1.15f, 230},   {7, 100, 1.15f, 270},
        {8, 100, 1.15f, 310},  {17, 100, 1.15f, 1100}, {18, 100, 1.15f, 1200}, {0, 1250, 1.5f, 1200},
        {0, 1350, 1.5f, 1400}, {60, 100, 1.15f, 200000},
        // Past the 32-bit range the curve is clamped to 2147483647, whose round number no longer fits 32 bits:
        // the price stays at the cap instead of turning free.
        {121, 100, 1.15f, 200000}, {150, 100, 1.15f, 200000}, {400, 100, 1.15f, 200000},
        {0, -500, 1.15f, 0},   {3, 0, 1.15f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrainUpgradesManager::CalculateUpgradeCost(c.level, c.baseCost, c.growth), c.price)
            << "level " << c.level << ", base " << c.baseCost;
    }
}

// An odd digit count keeps the larger half: 12345 keeps three digits and 123 keeps two. A dropped
// part of exactly one half goes to the even digit, so 1250 falls to 1200 while 1350 rises to 1400.
// A carry may add a digit, as 99999 does, and the largest 32-bit value rounds to 2147500000, which
// is why the function works in 64 bits. Negative input gives 0.
TEST_F(DeliveryRulesTest, RoundNumbersKeepTheLeadingHalfOfTheDigits) {
    const std::pair<int64_t, int64_t> cases[] = {
        {7, 7},           {15, 20},         {123, 120},       {1250, 1200},        {1350, 1400},
        {12345, 12300},   {99999, 100000},  {123456, 123000}, {2147483647, 2147500000},
        {0, 0},           {-40, 0},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(TrainUpgradesManager::RoundToSignificantHalfZeros(value), rounded) << value;
    }
}

TEST_F(DeliveryRulesTest, IncomePerRailcarGrowsWithTheIncomeLevelAndRoundsHalvesToEven) {
    // Each unloading level adds 27 coins, 15% of the base 180.
    const int unload[] = {180, 207, 234, 261};
    // Each loading level adds 13.5 coins, half the unloading step, so odd levels land on a half:
    // 193.5 goes up to 194, but 220.5 goes down to 220.
    const int load[] = {180, 194, 207, 220, 234, 248, 261, 274};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(TrainUpgradesManager::CoinsForRailcar(level, true), unload[level]) << level;
    }
    for (int level = 0; level < 8; ++level) {
        EXPECT_EQ(TrainUpgradesManager::CoinsForRailcar(level, false), load[level]) << level;
    }
}

TEST_F(DeliveryRulesTest, TheBalanceHoldsAtTheEndsOfItsRangeAndTheBurstIsSizedByTheAmount) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(TrainCoinsManager::SaturatingAdd(kMax - 5, 207), kMax);
    EXPECT_EQ(TrainCoinsManager::SaturatingAdd(kMin + 5, -207), kMin);
    EXPECT_EQ(TrainCoinsManager::SaturatingAdd(100, -30), 70);
    // One coin flies for every ten whole coins of the amount, up to the limit given second: 25
    // gives 2, 207 would give 20 but is held at 8, and 5 gives none.
    EXPECT_EQ(TrainCoinsManager::CoinsToFly(25, 8), 2);
    EXPECT_EQ(TrainCoinsManager::CoinsToFly(207, 8), 8);
    EXPECT_EQ(TrainCoinsManager::CoinsToFly(5, 8), 0);
}

// One bad piece refuses the whole text instead of being skipped, and an empty piece counts as bad,
// so a doubled or trailing semicolon fails too. Valid types run from 0 to 23, and repeats and
// order are kept.
TEST_F(DeliveryRulesTest, TheStoredFleetStringReadsOnlyWholeRailcarTypes) {
    struct Case {
        const char* text;
        std::optional<std::vector<int32_t>> config;
    };
    const Case cases[] = {
        {"3", std::vector<int32_t>{3}},
        {"3;5;5;11", std::vector<int32_t>{3, 5, 5, 11}},
        {"23;0", std::vector<int32_t>{23, 0}},
        {"", std::nullopt},
        {"3;24", std::nullopt},  // Past the catalogue's 24 types.
        {"3;-1", std::nullopt},
        {"3;x", std::nullopt},
        {"3;;5", std::nullopt},
        {"3;5;", std::nullopt},
        {"3.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrainManager::ParseTrainString(c.text), c.config) << '"' << c.text << '"';
    }
    // The optional second argument receives the piece that could not be read, not the whole text.
    std::string bad;
    EXPECT_FALSE(TrainManager::ParseTrainString("3;7;wagon", &bad));
    EXPECT_EQ(bad, "wagon");
    EXPECT_EQ(TrainManager::JoinTrainString({3, 5, 11}), "3;5;11");
    EXPECT_EQ(TrainManager::JoinTrainString({}), "");
    // Joining is the exact inverse of parsing for every accepted text.
    for (const auto& c : cases) {
        if (c.config) {
            EXPECT_EQ(TrainManager::JoinTrainString(*c.config), c.text);
        }
    }
}

TEST_F(DeliveryRulesTest, ScrambledNamesRoundTripAndWrapAroundTheKey) {
    EXPECT_EQ(EncryptionUtility::key.size(), 23u);
    EXPECT_EQ(EncryptionUtility::EncryptString(""), "");
    // The third text is longer than the key and so makes it wrap; the last holds multi-byte
    // characters, which must survive byte by byte.
    for (const std::string plain : {"Upgrade0", "lastUsedDate", "a name longer than the twenty-three byte key",
                                    "Gänsefüßchen and 列车"}) {
        const std::string scrambled = EncryptionUtility::EncryptString(plain);
        EXPECT_NE(scrambled, plain);
        EXPECT_EQ(scrambled.size() % 4, 0u);
        EXPECT_EQ(EncryptionUtility::DecryptString(scrambled), plain);
    }
    // Scrambling the same name twice must give the same text, so nothing random may go into it.
    EXPECT_EQ(EncryptionUtility::EncryptString("Upgrade0"), EncryptionUtility::EncryptString("Upgrade0"));
    EXPECT_THROW(EncryptionUtility::DecryptString("not base64!"), std::invalid_argument);
}

TEST_F(DeliveryRulesTest, AStoredArrayReadsZeroForMissingElementsAndRefusesIndicesOutside) {
    PrefsBackedArray owned("ownedRailcars", 24);
    EXPECT_EQ(owned.Get(5), 0);
    // Reading a missing element must not create its key.
    EXPECT_FALSE(Store::HasKey("ownedRailcars_5"));
    owned.Set(5, 2);
    EXPECT_EQ(Store::GetInt("ownedRailcars_5"), 2);
    for (const int index : {-1, 24, 100}) {
        EXPECT_THROW(owned.Get(index), std::out_of_range);
        EXPECT_THROW(owned.Set(index, 1), std::out_of_range);
    }
    // The loop above already proves that index 24 throws; this checks the message alone.
    try {
        owned.Get(24);
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range");
    }
}

TEST_F(DeliveryRulesTest, TheWheelsSectorFollowsItsAngleAndTheLevelBoardsTheLevel) {
    // Sectors are 60 degrees wide and numbered one ahead of the angle, wrapping at six: 150 / 60
    // gives 2, so sector 3, and from 300 degrees the sixth is sector 0.
    const std::pair<float, int> sectors[] = {{30, 1}, {330, 0}, {0, 1}, {59.9f, 1}, {60, 2}, {150, 3}, {299.9f, 5}, {300, 0}};
    for (const auto& [angle, sector] : sectors) {
        EXPECT_EQ(SpinTheTrain::GetPriceIndex(angle), sector) << angle;
    }
    // Levels 0 to 5 have a step each, with a jump from 8 to 11, and level 6 and later share step
    // 18.
    const std::pair<int, int> boards[] = {{0, 6}, {1, 7}, {2, 8}, {3, 11}, {4, 12}, {5, 13}, {6, 18}, {7, 18}, {10, 18}};
    for (const auto& [level, step] : boards) {
        EXPECT_EQ(TrainGameTutorial::LevelCompletedStep(level), step) << level;
        EXPECT_TRUE(TrainGameTutorial::IsLevelCompletedStep(step));
    }
    EXPECT_FALSE(TrainGameTutorial::IsLevelCompletedStep(2));
    // The result is an index, not the value: 40 is 10 away from 50 and 15 away from 25, so index
    // 2.
    EXPECT_EQ(CustomIndicator::FindIndexClosestAllowedValue({0, 25, 50, 75}, 40), 2);
    EXPECT_EQ(CustomIndicator::FindIndexClosestAllowedValue({0, 20, 40}, 30), 1);  // The earliest wins a tie.
    EXPECT_EQ(CustomIndicator::FindIndexClosestAllowedValue({7}, 30), 0);
}

}  // namespace
