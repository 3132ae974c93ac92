// The 2D cars' upgrade tracks: prices on the global levels, values on the level's own ones.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/store.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;

// A fixture for Car2DParameters in the Dravello variant. It calls EngineTest::SetUp directly,
// bypassing EconomyTest's own, then makes a wallet and the upgrades and records each level raised
// through EngineUpgradeEvent.
class Upgrades2DTest : public EconomyTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseVariant(MultiProjectTypeEnum::Dravello);
        StartWithScene("Main");
        Make<CoinsManager>("Wallet");
        upgrades = &Make<Car2DParameters>("Upgrades 2D");
        // Detaches the upgrades from coin changes, so that from here on they move only through the
        // calls a test makes.
        CoinsManager::CoinsChangedEvent.RemoveAllOf(*upgrades);
        // The event is static, so the handler is registered under the fixture's own listener;
        // engineEvents then keeps both the levels and how often they were raised.
        Car2DParameters::EngineUpgradeEvent.Add(listener, [this](int level) { engineEvents.push_back(level); });
    }

    Car2DParameters* upgrades = nullptr;
    Engine::Tracked listener;
    std::vector<int> engineEvents;
};

TEST_F(Upgrades2DTest, PricesRoundHalvesToEvenWithNoMinimum) {
    struct Case {
        float curve;
        int price;
    };
    // A constant curve makes the level irrelevant and leaves the rounding alone: 2.5 goes down to
    // 2 and 3.5 up to 4. A value of 0.4 gives a price of 0, so an upgrade may be free.
    for (const auto c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{0.4f, 0}, Case{1234.5f, 1234}}) {
        upgrades->priceCurve = Engine::Curve::Constant(0, 200, c.curve);
        EXPECT_EQ(upgrades->GetPrice(0), c.price) << c.curve;
    }
    // The line gives 100 + 100 per level. Engine level 4 costs 500, the unset boost level counts
    // as 0 and costs 100, and earnings level 1 costs 200. Their average is 800 / 3 = 266.67,
    // rounded to 267.
    upgrades->priceCurve = Engine::Curve::Linear(0, 100, 200, 20100);
    Store::SetInt("engineUpgradeIndex", 4);
    Store::SetInt("offlineEarningUpgradeIndex", 1);
    EXPECT_EQ(upgrades->GetEngineUpgradePrice(), 500);
    EXPECT_EQ(upgrades->GetBoostUpgradePrice(), 100);
    EXPECT_EQ(upgrades->GetCoinsUpgradePrice(), 200);
    EXPECT_EQ(upgrades->GetCurrentMinUpgradePrice(), 100);
    EXPECT_EQ(upgrades->GetCurrentMaxUpgradePrice(), 500);
    EXPECT_EQ(upgrades->GetAverageUpgradePrice(), 267);
}

TEST_F(Upgrades2DTest, ARemoteMultiplierStretchesSpeedTorqueFrictionAndTimeScaleButNotTheBoost) {
    // With each curve returning its own level, level 10 reads as 10, and any other result is the
    // work of the multiplier.
    for (auto* curve : {&upgrades->parameterSpeedCurve, &upgrades->parameterTorqueCurve,
                        &upgrades->parameterFrictionCurve, &upgrades->timeScaleCurve,
                        &upgrades->parameterBoostPowerCurve, &upgrades->parameterBoostTimeCurve}) {
        *curve = Engine::Curve::Linear(0, 0, 200, 200);
    }
    // A percentage for level 0 only, as the key's suffix says: 150 percent turns 10 into 15. The
    // two boost values keep their 10.
    SetRemote("_GAME_UPGRADE_MULTIPLIER_LEVEL_0", "150");
    EXPECT_FLOAT_EQ(upgrades->GetSpeed(10, true), 15);
    EXPECT_FLOAT_EQ(upgrades->GetTorque(10, true), 15);
    EXPECT_FLOAT_EQ(upgrades->GetFriction(10, true), 15);
    EXPECT_FLOAT_EQ(upgrades->GetStartTimeScale(10), 15);
    EXPECT_FLOAT_EQ(upgrades->GetBoostPower(10, true), 10);
    EXPECT_FLOAT_EQ(upgrades->GetBoostTime(10, true), 10);
    // A negative level is the current one: the boost track's when the engine is not asked for.
    Store::SetInt("engineUpgradeIndex0", 4);
    // The trailing 0 in the keys is the level's id, so these are the level's own counts and not
    // the global ones that set prices.
    Store::SetInt("boostUpgradeIndex0", 8);
    EXPECT_FLOAT_EQ(upgrades->GetBoostPower(-1, true), 4);
    EXPECT_FLOAT_EQ(upgrades->GetBoostPower(-1, false), 8);
}

TEST_F(Upgrades2DTest, AVideoRaisesTheGlobalAndTheLevelsCountAndEarningsStopAtTheCap) {
    Store::SetInt("engineUpgradeIndex", 7);
    upgrades->AddVideoEngineReward();
    EXPECT_EQ(upgrades->engineUpgradeIndex(), 8);
    EXPECT_EQ(upgrades->engineUpgradeIndexPerLevel(), 1);
    // One purchase changes two counts but raises the event once, with the global level.
    EXPECT_EQ(engineEvents, (std::vector<int>{8}));
    EXPECT_TRUE(upgrades->AnyUpgradesWasClicked());

    // With the level's own count at the cap, a further step still moves the global level from 8 to
    // 9.
    Store::SetInt("engineUpgradeIndex0", Car2DParameters::MaxUpgradesLevels);
    upgrades->ChangeEngineUpgradeButtonVal(true);
    EXPECT_EQ(upgrades->engineUpgradeIndex(), 9) << "the global level has no cap";
    EXPECT_EQ(upgrades->engineUpgradeIndexPerLevel(), Car2DParameters::MaxUpgradesLevels);

    Store::SetInt("offlineEarningUpgradeIndex", Car2DParameters::MaxUpgradesLevels);
    upgrades->AddVideoBonusReward();
    EXPECT_EQ(upgrades->offlineEarningUpgradeIndex(), Car2DParameters::MaxUpgradesLevels);
}

// Spoilt levels at the top of the int range: a video keeps the global level there and the level's own and the
// earnings levels at the cap, and the analytics get the top too, rather than levels wrapped below zero.
TEST_F(Upgrades2DTest, AVideoOnLevelsAtTheTopOfTheIntRangeKeepsThemThere) {
    QSPluginsBinding::IsReady = true;
    using Type = EventManager::EventType;
    Store::SetInt("engineUpgradeIndex", INT32_MAX);
    Store::SetInt("engineUpgradeIndex0", INT32_MAX);
    Store::SetInt("offlineEarningUpgradeIndex", INT32_MAX);
    upgrades->AddVideoEngineReward();
    upgrades->AddVideoBonusReward();
    EXPECT_EQ(upgrades->engineUpgradeIndex(), INT32_MAX);
    EXPECT_EQ(upgrades->engineUpgradeIndexPerLevel(), Car2DParameters::MaxUpgradesLevels);
    EXPECT_EQ(upgrades->offlineEarningUpgradeIndex(), Car2DParameters::MaxUpgradesLevels);
    // Only the engine reward raises this event, so the earnings reward adds no second entry.
    EXPECT_EQ(engineEvents, (std::vector<int>{INT32_MAX}));
    // The earnings level started at INT32_MAX too, but its cap applies before the report, hence
    // 200.
    EXPECT_EQ(EventManager::sentUpgrades, (std::vector<std::pair<Type, int>>{{Type::UPGRADE_ENGINE_FOR_VIDEO, INT32_MAX},
                                                                            {Type::UPGRADE_BONUS_FOR_VIDEO, 200}}));
}

}  // namespace
}  // namespace EconomyTests
