// What the upgrade levels make of the vehicle, in the three families of games; and the roster's bars.

#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/car_parameter_values.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "tests/game/economy/economy_test.hpp"

namespace EconomyTests {
namespace {

using Engine::Store;
using Params = CarParameterManager::CarParameters;

// Each test stores three upgrade levels, builds a manager on hand-made sets and curves, calls
// UpdateCurrentCarParameters and reads currentParameters. Engine, tires and offline earnings
// levels are kept different where a test must show which of them drove a field.
class VehicleParametersTest : public EconomyTest {
protected:
    /// A manager whose sets differ in every blended field: level 0 gives 0, level 100 gives 100, level 200 gives 300.
    CarParameterManager& Manager(int engine, int boost, int offline) {
        Store::SetInt("engineUpgradeIndex", engine);
        Store::SetInt("tiresUpgradeIndex", boost);
        Store::SetInt("offlineEarningUpgradeIndex", offline);
        auto& object = Engine::SceneObject::Create("Upgrades");
        // The object stays inactive until the sets and curves are in place, so the component is
        // not activated half configured.
        object.SetActive(false);
        auto& manager = object.AddComponent<CarParameterManager>();
        // With sets at 0, 100 and 300 the two halves of the blend have different slopes. Level 150
        // gives 100 + 200 * 0.5 = 200, where a single straight line from 0 to 300 would give 225.
        manager.maxParameters = Uniform(100);
        manager.max200Parameters = Uniform(300);
        // Straight curves read back the level they are evaluated at, so a test sees which level was used.
        for (auto* curve :
             {&manager.timeScaleCurve, &manager.parameterFlyingForceCurve, &manager.parameterMaxUpVelocityCurve,
              &manager.parameterSpeedAccelerationCurve, &manager.parameterCoinsMultiplierCurve}) {
            *curve = Engine::Curve::Linear(0, 0, 1000, 1000);
        }
        object.SetActive(true);
        return manager;
    }

    // Fills just the fields that are blended between sets. The speed limit, the start time scale
    // and the other curve-driven fields are left out, so a test that sees a value there knows it
    // came from a curve.
    static Params Uniform(float value) {
        Params p;
        p.frictionSlip = p.frictionValue = p.torque = p.accelerationBoost = p.flyingBoost = p.flyingBoostTime =
            p.jumpBoost = p.coinsMultiplier = value;
        return p;
    }
};

TEST_F(VehicleParametersTest, BlendGamesMoveThroughTheThreeSetsByLevel) {
    struct Case {
        int engine, boost, offline;
        float torque, friction, coins;
    };
    // Each level acts on its own field group. In the fourth row engine 150 gives torque 200, while
    // tires 200 already reach the last set's 300. The last row goes past 200 everywhere and must
    // hold at 300 instead of extrapolating.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {50, 25, 100, 50, 25, 100},
        {100, 100, 150, 100, 100, 200},
        {150, 200, 200, 200, 300, 300},
        {250, 400, 999, 300, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.engine << "/" << c.boost << "/" << c.offline);
        auto& manager = Manager(c.engine, c.boost, c.offline);
        manager.UpdateCurrentCarParameters();
        const auto& p = manager.currentParameters;
        EXPECT_FLOAT_EQ(p.torque, c.torque);
        // jumpBoost stands in for the engine group beside torque, as flyingBoostTime does for the
        // tires group beside friction.
        EXPECT_FLOAT_EQ(p.jumpBoost, c.torque);
        EXPECT_FLOAT_EQ(p.frictionSlip, c.friction);
        EXPECT_FLOAT_EQ(p.flyingBoostTime, c.friction);
        EXPECT_FLOAT_EQ(p.coinsMultiplier, c.coins);
        EXPECT_FLOAT_EQ(manager.GetCurrentCoinMultiplier(), c.coins);
        // The time scale is read from its curve at the raw level, so engine 250 gives 250 here
        // although the blended fields stop at 300 from level 200 on.
        EXPECT_FLOAT_EQ(p.startTimeScale, static_cast<float>(c.engine));
        EXPECT_FLOAT_EQ(p.speedAcceleratioForce, 0);  // Not this family's.
        // Removes this row's manager at once, so the next row starts without it.
        Engine::DestroyNow(manager.object());
    }
}

// The mean of 60 and 20 is 40, and 40 of 80 engine steps is halfway to the 100 set. Had the tires
// blend kept its own 10 steps, any of these levels would have filled it and flyingBoost would not
// be 50.
TEST_F(VehicleParametersTest, TheAverageSwitchFeedsBothBlendsWithTheEngineSteps) {
    auto& manager = Manager(60, 20, 0);
    manager.useAvgParametersFrom0To100Curve = true;
    manager.engineUpgradeSteps = 80;
    manager.tiresUpgradeSteps = 10;
    manager.UpdateCurrentCarParameters();
    EXPECT_FLOAT_EQ(manager.currentParameters.torque, 50);  // 40 / 80.
    EXPECT_FLOAT_EQ(manager.currentParameters.flyingBoost, 50);
}

// With no steps, a level above zero counts as the full first set: engine 3 and offline 2 both give
// 100. Level 0 still gives 0, as the tires show, so an unupgraded part gains nothing from a zero
// step count.
TEST_F(VehicleParametersTest, ZeroStepsCountAsReachedRatherThanDividingByZero) {
    auto& manager = Manager(3, 0, 2);
    manager.engineUpgradeSteps = 0;
    manager.tiresUpgradeSteps = 0;
    manager.offlineEarningsUpgradeSteps = 0;
    manager.UpdateCurrentCarParameters();
    EXPECT_FLOAT_EQ(manager.currentParameters.torque, 100);
    EXPECT_FLOAT_EQ(manager.currentParameters.frictionValue, 0);
    EXPECT_FLOAT_EQ(manager.currentParameters.coinsMultiplier, 100);
}

TEST_F(VehicleParametersTest, TheSpeedLimitFollowsTheEngineLevel) {
    auto& manager = Manager(10, 0, 0);
    manager.UpdateCurrentCarParameters();
    // Level 10 is halfway along the curve: 100 + 220 * 10 / 20 = 210. Level 40 lies past the last
    // key and holds the end value.
    EXPECT_FLOAT_EQ(manager.currentParameters.speedLimit, 210);  // Default curve: 100 at 0 to 320 at 20.
    EXPECT_FLOAT_EQ(manager.GetSpeedLimitValue(40), 320);
}

// The stored levels are all 0, so torque 100 and friction 50 can come only from the mission's
// levels. The speed limit of 100 is the curve at the player's own level 0; the mission's engine
// level of 100 would have given 320.
TEST_F(VehicleParametersTest, TheBonusLevelBlendsTheMissionLevelsButKeepsThePlayersSpeedLimit) {
    auto& liveOps = Make<LiveOpsManager>("LiveOps");
    liveOps.missionsParameters = {{100, 50, 0}};
    GameManager::liveOps = true;
    auto& manager = Manager(0, 0, 0);
    manager.UpdateCurrentCarParameters();
    EXPECT_FLOAT_EQ(manager.currentParameters.torque, 100);
    EXPECT_FLOAT_EQ(manager.currentParameters.frictionSlip, 50);
    EXPECT_FLOAT_EQ(manager.currentParameters.speedLimit, 100);
    // The identity curve would return 0 for the player's level or 100 for the mission's, so this
    // value shows that the bonus level does not use the curve.
    EXPECT_FLOAT_EQ(manager.GetStartTimeScale(), 1.4f);
}

TEST_F(VehicleParametersTest, AMathGateSceneStartsAtTimeScaleOne) {
    auto& manager = Manager(30, 0, 0);
    manager.UpdateCurrentCarParameters();
    EXPECT_FLOAT_EQ(manager.GetStartTimeScale(), 30);
    Make<MathMultiplierController>("Gates");
    GameManager::liveOps = true;
    // The gates win over the bonus level's own start scale, and they do so without another
    // parameter update: the scene is looked at when the value is asked for.
    EXPECT_FLOAT_EQ(manager.GetStartTimeScale(), 1);
}

TEST_F(VehicleParametersTest, CurveGamesReadEachCurveByItsOwnLevel) {
    for (const auto variant : {MultiProjectTypeEnum::Sorvane, MultiProjectTypeEnum::SorvaneFPV}) {
        UseVariant(variant);
        auto& manager = Manager(40, 70, 5);
        manager.UpdateCurrentCarParameters();
        // A reference, so the checks after the second update below read the new values.
        const auto& p = manager.currentParameters;
        EXPECT_FLOAT_EQ(p.speedAcceleratioForce, 40);
        EXPECT_FLOAT_EQ(p.startTimeScale, 40);
        EXPECT_FLOAT_EQ(p.flyingBoost, 70);
        EXPECT_FLOAT_EQ(p.maxUpVelocity, 70);
        EXPECT_FLOAT_EQ(p.coinsMultiplier, 5);
        EXPECT_FLOAT_EQ(p.torque, 0);  // Not this family's.

        // The fake curve reshapes levels up to 100 only: here it halves them, rounded half to even.
        manager.useFakeParametersFrom0To100Curve = true;
        // This curve works on the level as a fraction of 100, not on the level itself: 40 becomes
        // 0.4, the curve returns 0.2, and the parameter curves are then read at 20. Likewise 70
        // becomes 35.
        manager.fakeParametersFrom0To100Curve = Engine::Curve::Linear(0, 0, 1, 0.5f);
        manager.UpdateCurrentCarParameters();
        EXPECT_FLOAT_EQ(p.speedAcceleratioForce, 20);
        EXPECT_FLOAT_EQ(p.flyingBoost, 35);
        Engine::DestroyNow(manager.object());
    }
}

TEST_F(VehicleParametersTest, AverageGamesReadTheCurvesByTheMeanLevelAndVirelleCapsItsFirstLevels) {
    struct Case {
        MultiProjectTypeEnum variant;
        int runningLevel;
        float t;
    };
    // The mean of levels 10 and 12 is 11. Virelle holds it to 4 on its first level and 7 on its
    // second, and lets it through from the third row on. Quarlin on level 1 shows that the cap is
    // not shared by the family.
    const Case cases[] = {
        {MultiProjectTypeEnum::Virelle, 1, 4},  {MultiProjectTypeEnum::Virelle, 2, 7},
        {MultiProjectTypeEnum::Virelle, 3, 11}, {MultiProjectTypeEnum::Quarlin, 1, 11},
        {MultiProjectTypeEnum::Lorquin, 2, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.variant) << " on level " << c.runningLevel);
        UseVariant(c.variant);
        Store::SetInt("TotalLevelID", c.runningLevel);
        auto& manager = Manager(10, 12, 3);
        manager.useUpgradesPerLevel = false;  // Virelle counts per level from its start; these are global.
        manager.UpdateCurrentCarParameters();
        const auto& p = manager.currentParameters;
        EXPECT_FLOAT_EQ(p.speedAcceleratioForce, c.t);
        EXPECT_FLOAT_EQ(p.startTimeScale, c.t);
        EXPECT_FLOAT_EQ(p.flyingBoost, c.t);
        EXPECT_FLOAT_EQ(p.maxUpVelocity, c.t);
        // Coins keep to the offline earnings level and take no part in the mean or the cap.
        EXPECT_FLOAT_EQ(p.coinsMultiplier, 3);
        Engine::DestroyNow(manager.object());
    }
}

TEST(CarParameterValues, BarsSpanTheRosterAndWeightIsInverted) {
    // The values sit behind static calls and are not tied to a fixture, so each test calls Init
    // before adding its own roster.
    CarParameterValues::Init();
    CarParameterValues::AddValue(0, CarParameterValues::ValueType::SPEED, 10);
    CarParameterValues::AddValue(1, CarParameterValues::ValueType::SPEED, 30);
    CarParameterValues::AddValue(2, CarParameterValues::ValueType::SPEED, 15);
    CarParameterValues::AddValue(0, CarParameterValues::ValueType::WEIGHT, 1000);
    CarParameterValues::AddValue(1, CarParameterValues::ValueType::WEIGHT, 2000);

    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(0, CarParameterValues::ValueType::SPEED), 0);
    // Car 2 lies a quarter of the way from 10 to 30: (15 - 10) / 20. The plain index 0 selects the
    // same column as SPEED.
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(2, 0), 0.25f);
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(1, CarParameterValues::ValueType::WEIGHT), 0);
    // The lightest car gets the full bar and the heaviest the empty one, the reverse of speed.
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(0, CarParameterValues::ValueType::WEIGHT), 1);
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(2, CarParameterValues::ValueType::WEIGHT), 0);  // None.
    // A value that was never added reads as -1, while its percentage above reads as 0, so a bar
    // never turns negative.
    EXPECT_FLOAT_EQ(CarParameterValues::GetValue(1, CarParameterValues::ValueType::LENGTH), -1);
}

// When lowest and highest are equal the span is zero and no position in it exists. The bar is then
// full for both kinds, so the inversion of weight must not turn it into an empty one.
TEST(CarParameterValues, ARosterOfEqualVehiclesShowsFullBarsInsteadOfDividingByZero) {
    CarParameterValues::Init();
    for (int car = 0; car < 3; ++car) {
        CarParameterValues::AddValue(car, CarParameterValues::ValueType::SPEED, 12);
        CarParameterValues::AddValue(car, CarParameterValues::ValueType::WEIGHT, 900);
    }
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(1, CarParameterValues::ValueType::SPEED), 1);
    EXPECT_FLOAT_EQ(CarParameterValues::GetValuePercent(1, CarParameterValues::ValueType::WEIGHT), 1);
}

}  // namespace
}  // namespace EconomyTests
