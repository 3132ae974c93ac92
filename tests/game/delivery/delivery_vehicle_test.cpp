// A delivery vehicle in a bare scene: its throttle and speed by move state, its top speed, and what it does at a
// station, from the approach to driving on, with the queue of a station met while busy.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shapes.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_level_manager.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/delivery/vehicle_dressing.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Move = TrainContainer::TrainMoveState;
using Load = TrainContainer::TrainLoadState;
using Cargo = TrainGameManager::CargoType;
using Railcar = TrainGameManager::RailcarType;

class DeliveryVehicleTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Delivery");
        manager = &SceneObject::Create("Game").AddComponent<TrainGameManager>();
    }

    /// A vehicle whose children are railcars of the given types, each able to carry coal; none follows a route.
    TrainContainer& Vehicle(const std::vector<Railcar>& types, bool main = true) {
        auto& node = SceneObject::Create("Train");
        node.SetActive(false);
        auto& train = node.AddComponent<TrainContainer>();
        train.MAIN_TRAIN = main;
        for (const auto type : types) {
            auto& car = SceneObject::Create("Car", &node).AddComponent<RailcarController>();
            car.railcarType = type;
            car.maxSpeedFactor = TrainGameManager::IsEngine(type) ? 100.0f : 0.0f;
            if (!TrainGameManager::IsEngine(type)) {
                car.cargoTypes = {Cargo::coal};
            }
        }
        node.SetActive(true);
        return train;
    }

    TrainStopTrigger& Station(const std::string& name, bool loading, int capacity, Engine::Vec3 at) {
        auto& stop = SceneObject::Create(name).AddComponent<TrainStopTrigger>();
        stop.loadAnimation = loading;
        stop.railcarsCapacity = capacity;
        stop.cargoTypeToInteraction = Cargo::coal;
        stop.transform().SetPosition(at);
        return stop;
    }

    /// Rolls `railcar` up to the station at the origin and a little past it, a frame a step.
    void RollPast(RailcarController& railcar) {
        for (const float z : {-2.5f, -1.0f, -0.2f, 1.5f, 3.0f}) {
            railcar.transform().SetPosition({0, 0, z});
            RunFrames(1);
        }
        RunFrames(2);
    }

    TrainGameManager* manager = nullptr;
};

TEST_F(DeliveryVehicleTest, TheThrottleFollowsTheMoveStateAndOnlyOtherVehiclesBrake) {
    struct Case {
        Move state;
        bool main;
        Load load;
        float expected;
    };
    constexpr float kDt = 0.1f;
    constexpr float kStart = 0.5f;
    const Case cases[] = {
        {Move::autoAcceleration, true, Load::driving, kStart + (1 - kStart) * kDt * 0.33f},
        {Move::slow, true, Load::driving, kStart + (1 - kStart) * kDt * 0.33f},
        {Move::slow, false, Load::driving, kStart + (0.3f - kStart) * kDt * 0.33f},
        {Move::braking, true, Load::driving, kStart + (1 - kStart) * kDt * 0.33f},
        {Move::braking, false, Load::driving, kStart - kStart * kDt * 1},
        {Move::stop, true, Load::loadingOrUnloadingProcess, 0},
        {Move::stop, true, Load::driving, kStart - kStart * kDt * 2},
        {Move::stop, false, Load::loadingOrUnloadingProcess, kStart - kStart * kDt * 2},
        {Move::none, true, Load::driving, kStart},
    };
    for (const auto& c : cases) {
        auto& train = Vehicle({Railcar::locomotive}, c.main);
        train.trainMoveState = c.state;
        train.trainLoadState = c.load;
        train.throttle = kStart;
        train.UpdateThrottleAndSpeed(kDt);
        EXPECT_NEAR(train.throttle, c.expected, 1e-5f) << "state " << static_cast<int>(c.state) << ", main " << c.main;
        Engine::DestroyNow(train.object());
    }
}

TEST_F(DeliveryVehicleTest, SpeedIsCutByTheStationBrakeTheSlopeAndAnIdleThrottleButton) {
    struct Case {
        const char* what;
        Move state;
        float brake;
        float slope;
        bool byInput;
        float expected;  ///< Share of top speed x throttle.
    };
    const Case cases[] = {
        {"free", Move::autoAcceleration, 0, 0, false, 1},
        {"braking into a station halfway", Move::slow, 0.5f, 0, false, 0.5f},
        {"never below a tenth", Move::slow, 0.99f, 0, false, 0.1f},
        {"a slight slope changes nothing", Move::autoAcceleration, 0, -0.04f, false, 1},
        {"steep uphill", Move::autoAcceleration, 0, -1, false, 0.6f},
        {"downhill", Move::autoAcceleration, 0, 0.5f, false, 1.2f},
    };
    for (const auto& c : cases) {
        auto& train = Vehicle({Railcar::locomotive});
        train.maxSpeedFactor = 0.8f;
        train.throttle = 1;
        train.trainMoveState = c.state;
        train.trainLoadState = Load::driving;
        train.tryToShowLowSpeedTutorial = false;
        train.stopTriggerBreakingFactor = c.brake;
        train.currentNormalizedSlopeFactor = c.slope;
        train.targetNormalizedSlopeFactor = c.slope;
        train.UpdateThrottleAndSpeed(0);
        EXPECT_NEAR(train.currentSpeed, 0.8f * c.expected, 1e-5f) << c.what;
        Engine::DestroyNow(train.object());
    }

    // Gated by the button: released, the input share falls, faster on rough ground.
    auto& train = Vehicle({Railcar::locomotive});
    train.controlledByInput = true;
    train.throttle = 1;
    train.trainMoveState = Move::autoAcceleration;
    train.inputFactor = 1;
    train.offroadFactor = train.targetOffroadFactor = 0.5f;
    train.UpdateThrottleAndSpeed(0.05f);
    const float rate = 0.05f * 11;
    EXPECT_NEAR(train.inputFactor, 1 - rate * rate, 1e-5f);
    manager->SetThrottleButtonDown(true);
    const float before = train.inputFactor;
    train.UpdateThrottleAndSpeed(0.05f);
    EXPECT_NEAR(train.inputFactor, before + (1 - before) * 0.2f * 0.2f, 1e-5f);
}

TEST_F(DeliveryVehicleTest, TopSpeedFallsWithTheLoadAndRisesWithTheEngineLevel) {
    struct Case {
        int level;
        int empty;
        int full;
        std::vector<float> extra;
        float top;
    };
    const Case cases[] = {
        {0, 1, 2, {}, 1 / (2.5f + 0.2f + 1)},
        {4, 1, 2, {}, 1},
        {0, 0, 0, {}, 1},
        {1, 3, 0, {}, std::min(1.0f, (1 / 0.64f + 1) / (0.6f + 1))},
        {1, 1, 2, {0, 0.25f}, (1 / 0.64f + 1) / 3.7f + 0.25f},
        {5, 1, 2, {0, 0.25f}, 1},  // Past the table: no extra.
    };
    auto& train = Vehicle({Railcar::locomotive});
    for (const auto& c : cases) {
        manager->additionalMaxSpeedValuePerUpgrade = c.extra;
        EXPECT_NEAR(train.CalculateMaxSpeedFactor(1, c.level, c.empty, c.full), c.top, 1e-5f) << "level " << c.level;
    }
    train.SetEngineUpgrade(2);
    EXPECT_NEAR(train.accelerationFactor, 0.33f + 0.06f, 1e-6f);
    EXPECT_NEAR(train.brakingFactor, 1.2f, 1e-6f);
    EXPECT_NEAR(train.stopFactor, 2.2f, 1e-6f);
}

// A car is as long as its body along its forward axis: a plain body is measured with the car turned straight, so a
// car authored at an angle measures the same, and a bent one as its blend shapes bend it when the car is built.
TEST_F(DeliveryVehicleTest, ACarIsAsLongAsItsBodyStraightAndAsBentAsItIsBuilt) {
    auto plain = Engine::Shapes::Box({1, 1, 4});
    auto bent = Engine::Shapes::Box({1, 1, 4});
    std::vector<Engine::Vec3> longer;
    for (const auto& vertex : bent->Vertices()) {
        longer.push_back({0, 0, vertex.z > 0 ? 2.0f : 0.0f});
    }
    bent->AddBlendShape({"Long", longer, {}});
    struct Case {
        const char* what;
        bool skinned;
        float yaw;     ///< The car's heading, degrees.
        float weight;  ///< The bend, 0 to 100.
        float scaleZ;  ///< The body's own scale along the car.
        float length;
    };
    const Case cases[] = {
        {"a plain body", false, 0, 0, 1, 4},
        {"a plain body on a car turned across", false, 90, 0, 1, 4},
        {"a plain body on a car turned aslant", false, 30, 0, 1, 4},
        {"a bent body at rest", true, 0, 0, 1, 4},
        {"a bent body at full bend", true, 0, 100, 1, 6},
        {"a bent body half bent and drawn out", true, 0, 50, 2, 10},
    };
    for (const auto& c : cases) {
        auto& car = SceneObject::Create("Car");
        car.transform().SetRotation(Engine::Quat::Euler({0, c.yaw, 0}));
        auto& railcar = car.AddComponent<RailcarController>();
        auto& body = SceneObject::Create("Body", &car);
        body.transform().SetLocalScale({1, 1, c.scaleZ});
        if (c.skinned) {
            auto& skinned = body.AddComponent<Engine::SkinnedMeshRenderer>();
            skinned.SetSharedMesh(bent.get());
            skinned.SetBlendShapeWeight(0, c.weight);
        } else {
            body.AddComponent<Engine::MeshRenderer>().SetSharedMesh(plain.get());
        }
        railcar.railwayMeshTransform = Engine::Ref<Engine::Transform>(&body.transform());
        EXPECT_NEAR(railcar.CalculateMeshLength(), c.length, 1e-4f) << c.what;
        EXPECT_NEAR(car.transform().EulerAngles().y, c.yaw, 1e-3f) << c.what << ": the car's heading is given back";
        Engine::DestroyNow(car);
    }
}

// Cars are put on the route one behind the other by searching the route clip's time: a car's own anchors stand as
// far apart as they are authored, and a following car's front anchor the gap behind the rear anchor of the car
// ahead that the two lengths leave, within one forward step of the search; each body sits midway, along the route.
TEST_F(DeliveryVehicleTest, CarsArePutOnTheRouteTheGapTheirLengthsLeaveApart) {
    // A straight route along z, a metre a second of clip time.
    Engine::AnimationClip clip;
    clip.SetName("Anim");
    clip.AddCurve("", "Transform", "localPosition.z", Engine::Curve::Linear(0, 0, 400, 400));
    auto& route = SceneObject::Create("Route");
    auto& marker = SceneObject::Create("Marker", &route);
    marker.AddComponent<Engine::AnimationPlayer>().clip = Engine::Ref<Engine::AnimationClip>(&clip);
    marker.SetActive(false);

    struct Car {
        Railcar type;
        float length;  ///< Metres.
        float front;   ///< Local z of the front anchor.
        float rear;    ///< Local z of the rear anchor.
    };
    const Car cars[] = {
        {Railcar::locomotive, 10, 3, -3},
        {Railcar::hopper, 8, 2.5f, -2.5f},
        {Railcar::flatcar, 12, 5, -4},
        {Railcar::container_car, 9, 1, -3},
    };
    constexpr float kStep = 0.001f;  ///< Metres of route in one forward step of clip time.
    for (const float space : {0.0f, 1.5f}) {
        SCOPED_TRACE("extra space " + std::to_string(space));
        auto& node = SceneObject::Create("Train");
        node.SetActive(false);
        auto& train = node.AddComponent<TrainContainer>();
        train.railcarAnimationTemplate = Engine::Ref<SceneObject>(&marker);
        train.initAnimationNormalizedTime = 0.5f;
        train.useRaycast = false;
        train.addSpacingBetweenRailcars = space > 0;
        train.minSpaceLength = train.maxSpaceLength = space;
        for (const auto& spec : cars) {
            auto& carNode = SceneObject::Create("Car", &node);
            auto& car = carNode.AddComponent<RailcarController>();
            car.railcarType = spec.type;
            car.lengthModificatorInMeters = spec.length;
            for (const float z : {spec.front, spec.rear}) {
                auto& anchor = SceneObject::Create("Anchor", &carNode);
                anchor.transform().SetLocalPosition({0, 0, z});
                car.railwayAnchorPoints.emplace_back(&anchor.transform());
            }
        }
        node.SetActive(true);
        ASSERT_EQ(train.railcars.size(), std::size(cars));
        for (size_t i = 0; i < std::size(cars); ++i) {
            SCOPED_TRACE("car " + std::to_string(i));
            const auto& car = *train.railcars[i];
            ASSERT_EQ(car.animationPoints.size(), 2u);
            const Engine::Vec3 front = car.animationPoints[0]->Position();
            const Engine::Vec3 rear = car.animationPoints[1]->Position();
            const float own = cars[i].front - cars[i].rear;
            EXPECT_LE(front.z - rear.z, own + 1e-3f);
            EXPECT_GE(front.z - rear.z, own - kStep - 1e-3f);
            EXPECT_NEAR(car.transform().Position().z, (front.z + rear.z) / 2, 1e-3f);
            EXPECT_NEAR(car.transform().Forward().z, 1, 1e-4f) << "facing along the route";
            if (i == 0) {
                EXPECT_NEAR(front.z, 200, 1e-3f) << "the first car starts where the vehicle does";
                continue;
            }
            const auto& ahead = cars[i - 1];
            const float gap =
                space + (ahead.length / 2 - std::fabs(ahead.rear)) + std::fabs(cars[i].length / 2 - cars[i].front);
            const float behind = train.railcars[i - 1]->animationPoints[1]->Position().z - front.z;
            EXPECT_LE(behind, gap + 1e-3f);
            EXPECT_GE(behind, gap - kStep - 1e-3f);
        }
        Engine::DestroyNow(node);
    }
}

TEST_F(DeliveryVehicleTest, AVisitBrakesServesEachRailcarThenDrivesOn) {
    auto& train = Vehicle({Railcar::locomotive, Railcar::hopper, Railcar::hopper}, false);
    auto& stop = Station("Mine", true, 0, {0, 0, 0});
    RunFrames(2);
    auto& first = *train.railcars[1];
    first.transform().SetPosition({0, 0, -2.5f});
    train.trainLoadState = Load::driving;
    train.TrainStopTriggerEnter(stop, false);
    EXPECT_EQ(train.trainLoadState, Load::loadingOrUnloadingProcess);
    EXPECT_EQ(train.trainMoveState, Move::slow);
    EXPECT_FALSE(stop.IsReady());
    RunFrames(1);
    EXPECT_NEAR(train.stopTriggerBreakingFactor, 0.5f, 1e-4f);

    // Past its closest point the railcar has arrived; the station has no machinery, so its end comes at once
    // and the vehicle drives up with the next empty railcar.
    RollPast(first);
    EXPECT_TRUE(first.railcarIsLoaded);
    EXPECT_EQ(first.currentLoadedCargoType, Cargo::coal);
    EXPECT_EQ(train.trainLoadState, Load::loadingOrUnloadingDrivingUp);
    RollPast(*train.railcars[2]);
    EXPECT_TRUE(train.railcars[2]->railcarIsLoaded);
    EXPECT_EQ(train.trainLoadState, Load::driving);
    EXPECT_EQ(train.trainMoveState, Move::autoAcceleration);
    EXPECT_TRUE(stop.IsReady());
}

// A railcar destroyed on its way into the station (broken off, or the train rebuilt on the fleet board) plays no
// clip, and the end of a clip was the only way on: the vehicle used to stand at the station for good.
TEST_F(DeliveryVehicleTest, ARailcarLostOnTheWayInLeavesTheVisitToTheNextOneOrEndsIt) {
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another railcar to serve" : "none left");
        auto& train = another ? Vehicle({Railcar::locomotive, Railcar::hopper, Railcar::hopper}, false)
                              : Vehicle({Railcar::locomotive, Railcar::hopper}, false);
        auto& stop = Station("Mine", true, 0, {0, 0, 0});
        RunFrames(2);
        train.railcars[1]->transform().SetPosition({0, 0, -2.5f});
        train.trainLoadState = Load::driving;
        train.TrainStopTriggerEnter(stop, false);
        RunFrames(1);
        Engine::DestroyNow(train.railcars[1]->object());
        RunFrames(2);
        if (another) {
            EXPECT_EQ(train.trainLoadState, Load::loadingOrUnloadingDrivingUp);
            EXPECT_EQ(train.currentRailcarToLoadUnload.Get(), train.railcars[2].Get());
            RollPast(*train.railcars[2]);
            EXPECT_TRUE(train.railcars[2]->railcarIsLoaded);
        }
        EXPECT_EQ(train.trainLoadState, Load::driving);
        EXPECT_EQ(train.trainMoveState, Move::autoAcceleration);
        EXPECT_TRUE(stop.IsReady());
        Engine::DestroyNow(train.object());
        Engine::DestroyNow(stop.object());
    }
}

TEST_F(DeliveryVehicleTest, AStationMetWhileBusyIsQueuedOnceAndAnEmptyQueuedVisitDrivesForwards) {
    auto& train = Vehicle({Railcar::locomotive, Railcar::hopper}, false);
    auto& busy = Station("Mine", true, 0, {0, 0, 0});
    auto& second = Station("Quarry", true, 0, {0, 0, 50});
    auto& third = Station("Pit", true, 0, {0, 0, 80});
    RunFrames(2);
    train.trainLoadState = Load::driving;
    train.TrainStopTriggerEnter(busy, false);
    train.TrainStopTriggerEnter(second, false);
    train.TrainStopTriggerEnter(third, false);
    EXPECT_EQ(train.trainStopTriggerInQueue(), &second);

    // The railcar it should serve rolled past: the queued visit starts in reverse, and as the railcar is
    // already loaded meanwhile there is nothing to serve, so the vehicle must not go on backwards.
    train.railcars[1]->railcarIsLoaded = true;
    train.needToReverseOnQueuedStopTrigger = true;
    train.TrainStopTriggerEnter(second, true);
    EXPECT_FALSE(train.inReverseGear);
    EXPECT_EQ(train.trainLoadState, Load::driving);
    EXPECT_GT(train.SpeedFactorGlobalMultiplier(), 0);
}

TEST_F(DeliveryVehicleTest, AnEarlyEndFactorStillSignalsWhenTheClipEndsBeforeAFrameSeesIt) {
    auto& train = Vehicle({Railcar::locomotive, Railcar::hopper}, false);
    auto& stop = Station("Mine", true, 0, {0, 0, 0});
    stop.earlierAnimEndFactor = 0.8f;
    RunFrames(2);
    train.trainLoadState = Load::driving;
    train.railcars[1]->transform().SetPosition({0, 0, -3});
    train.TrainStopTriggerEnter(stop, false);
    RollPast(*train.railcars[1]);
    EXPECT_TRUE(train.railcars[1]->railcarIsLoaded);
    EXPECT_EQ(train.trainLoadState, Load::driving);
}

TEST_F(DeliveryVehicleTest, AnUnloadingVisitCountsFillsTheSuitcaseAndThePageHoldsTheClockAndPaysOnce) {
    auto& pageNode = SceneObject::Create("Page");
    auto& page = pageNode.AddComponent<TrainResultPage>();
    auto& suitcaseNode = SceneObject::Create("Suitcase", &pageNode);
    page.suitcase = Engine::Ref<TrainResultPageSuitcase>(&suitcaseNode.AddComponent<TrainResultPageSuitcase>());
    for (const char* name : {"Cash1", "Cash2"}) {
        auto& cash = SceneObject::Create(name, &suitcaseNode);
        cash.AddComponent<Engine::Image>();
        page.suitcase->cashStates.emplace_back(&cash.AddComponent<GuiImageAnim>());
    }
    auto& wallet = SceneObject::Create("Wallet").AddComponent<TrainCoinsManager>();
    auto& level = SceneObject::Create("Level").AddComponent<TrainLevelManager>();
    auto& panels = SceneObject::Create("Panels");
    SceneObject::Create("Panel", &panels).AddComponent<CargoInfoPanel>();
    level.previewCargoParent = Engine::Ref<SceneObject>(&panels);
    auto& train = Vehicle({Railcar::locomotive, Railcar::hopper}, true);
    auto& wagon = *train.railcars[1];
    wagon.railcarIsLoaded = true;
    wagon.currentLoadedCargoType = Cargo::coal;
    for (const char* name : {"MineA", "MineB", "MineC"}) {
        Station(name, true, 0, {0, 0, 300});
    }
    auto& yard = Station("Yard", false, 1, {0, 0, 0});
    yard.completedIndicator = Engine::Ref<CompletedIndicator>(&yard.object().AddComponent<CompletedIndicator>());
    RunFrames(2);
    level.InitLevel();
    // Three loading stations and one unloading station: one entry, no empty one.
    ASSERT_EQ(level.trainStopTriggers.size(), 1u);
    EXPECT_EQ(level.trainStopTriggers[0].Get(), &yard);
    EXPECT_FALSE(level.CompletionStarted());

    train.trainLoadState = Load::driving;
    wagon.transform().SetPosition({0, 0, -3});
    train.TrainStopTriggerEnter(yard, false);
    RollPast(wagon);
    EXPECT_EQ(yard.GetMyPrefsID(), "Yard_0_0_0");
    EXPECT_EQ(Engine::Store::GetInt("Yard_0_0_0"), 1);
    EXPECT_TRUE(yard.isFull);
    EXPECT_FALSE(wagon.railcarIsLoaded);
    EXPECT_EQ(page.suitcase->currentCoins, 180);
    EXPECT_TRUE(page.suitcase->cashStates[0]->show) << "one bundle of cash a railcar";
    EXPECT_FALSE(page.suitcase->cashStates[1]->show);
    EXPECT_TRUE(TrainResultPage::IsShown());
    EXPECT_TRUE(level.CompletionStarted());

    // A failed video hands the clock back; the open page takes it again, so the level's end waits for the player.
    Engine::Time::SetScale(1);
    RunFrames(1);
    EXPECT_EQ(Engine::Time::Scale(), 0);
    page.ButtonGet();
    page.ButtonGet();
    page.RVSuccess();
    EXPECT_EQ(wallet.GetCoins(), 180);
    EXPECT_EQ(Engine::Store::GetInt(TrainCoinsManager::kCoinsKey), 180);
    for (const auto& cash : page.suitcase->cashStates) {
        EXPECT_FALSE(cash->show) << "collected, the cash goes with the suitcase";
    }
    EXPECT_FALSE(TrainResultPage::IsShown());
    EXPECT_EQ(train.trainLoadState, Load::driving);
    EXPECT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(DeliveryVehicleTest, AVisitServesTheRailcarsItsStationCanTakeUntilItsOrderIsFilled) {
    struct Case {
        const char* what;
        bool loading;
        int capacity;
        int deliveredBefore;
        std::vector<bool> loaded;  ///< The wagons behind the locomotive, front first.
        Cargo carried;             ///< What the loaded wagons carry.
        std::vector<bool> after;   ///< The wagons' loads once the vehicle drives on.
        int deliveredAfter;
        int suitcase;  ///< Coins put in the suitcase, at income level 0.
    };
    const Case cases[] = {
        {"loading fills every empty wagon", true, 1, 0, {false, false}, Cargo::coal, {true, true}, 0, 0},
        {"loading passes a full wagon", true, 1, 0, {true, false, false}, Cargo::coal, {true, true, true}, 0, 0},
        {"unloading empties what the order takes", false, 3, 0, {true, true}, Cargo::coal, {false, false}, 2, 360},
        {"unloading stops at the order", false, 2, 1, {true, true, true}, Cargo::coal, {false, true, true}, 2, 180},
        {"a filled order takes nothing", false, 2, 2, {true}, Cargo::coal, {true}, 2, 0},
        {"another cargo is not unloaded", false, 2, 0, {true}, Cargo::sand, {true}, 0, 0},
        {"an empty train passes an unloading station", false, 2, 0, {false}, Cargo::coal, {false}, 0, 0},
    };
    auto& pageNode = SceneObject::Create("Page");
    auto& page = pageNode.AddComponent<TrainResultPage>();
    page.suitcase = Engine::Ref<TrainResultPageSuitcase>(&SceneObject::Create("Suitcase", &pageNode).AddComponent<TrainResultPageSuitcase>());
    SceneObject::Create("Wallet").AddComponent<TrainCoinsManager>();
    auto& level = SceneObject::Create("Level").AddComponent<TrainLevelManager>();
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Station" + std::to_string(++n);
        std::vector<Railcar> types = {Railcar::locomotive};
        types.insert(types.end(), c.loaded.size(), Railcar::hopper);
        auto& train = Vehicle(types, true);
        for (size_t i = 0; i < c.loaded.size(); ++i) {
            auto& wagon = *train.railcars[i + 1];
            wagon.railcarIsLoaded = c.loaded[i];
            wagon.currentLoadedCargoType = c.loaded[i] ? c.carried : Cargo::none;
        }
        if (!c.loading) {
            Engine::Store::SetInt(name + "_0_0_0", c.deliveredBefore);
        }
        auto& stop = Station(name, c.loading, c.capacity, {0, 0, 0});
        RunFrames(2);
        level.InitLevel();
        page.suitcase->Show();

        train.trainLoadState = Load::driving;
        train.TrainStopTriggerEnter(stop, false);
        // Each railcar the vehicle drives up to is rolled past the station, as the route would carry it.
        for (int served = 0; served < 8 && train.currentRailcarToLoadUnload; ++served) {
            auto& railcar = *train.currentRailcarToLoadUnload;
            railcar.transform().SetPosition({0, 0, -3});
            RunFrames(1);
            RollPast(railcar);
        }
        std::vector<bool> after;
        for (size_t i = 1; i < train.railcars.size(); ++i) {
            after.push_back(train.railcars[i]->railcarIsLoaded);
        }
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(stop.railcarsDelivered(), c.deliveredAfter) << c.what;
        EXPECT_EQ(stop.isFull, !c.loading && c.deliveredAfter >= c.capacity) << c.what;
        EXPECT_EQ(page.suitcase->currentCoins, c.suitcase) << c.what;
        EXPECT_EQ(TrainResultPage::IsShown(), c.suitcase > 0) << c.what << ": the page opens after an unloading";
        if (TrainResultPage::IsShown()) {
            page.ButtonGet();
        }
        EXPECT_EQ(train.trainLoadState, Load::driving) << c.what << ": it drives on";
        Engine::DestroyNow(train.object());
        Engine::DestroyNow(stop.object());
        Engine::Time::SetScale(1);
    }
}

TEST_F(DeliveryVehicleTest, WheelSprayIsOffOnTheRoadAndFollowsTheWheelSpinOnRoughGround) {
    auto& truck = Vehicle({Railcar::truck_kraz});
    auto& cab = *truck.railcars.front();
    auto& sprayNode = SceneObject::Create("Spray", &cab.object());
    auto& spray = sprayNode.AddComponent<TruckParticlesController>();
    spray.particlesInfo = {{TruckParticlesController::ParticleType::mud, Engine::Color{0.4f, 0.3f, 0.2f, 1}, 4, 20}};
    // Authored to throw by the second and by the metre, as a road emitter would.
    auto& emitter = SceneObject::Create("Mud", &sprayNode).AddComponent<Engine::ParticleSystem>();
    emitter.rateOverTime = 10;
    emitter.rateOverDistance = 3;
    RunFrames(1);
    ASSERT_EQ(truck.truckParticlesController.Get(), &spray);
    EXPECT_EQ(emitter.rateOverTime, 0);
    EXPECT_EQ(emitter.rateOverDistance, 0) << "nothing is thrown on the road";

    cab.currentWheelSpeed = 1.5f;
    spray.SetParticles(TruckParticlesController::ParticleType::mud);
    EXPECT_FLOAT_EQ(emitter.rateOverTime, 1.5f * 20);
    EXPECT_FLOAT_EQ(emitter.startSpeed, 1.5f * 4);
    EXPECT_EQ(emitter.rateOverDistance, 0);
    cab.currentWheelSpeed = 9;
    spray.UpdateParticles();
    EXPECT_FLOAT_EQ(emitter.rateOverTime, 3 * 20.0f) << "the wheel spin counts up to 3";

    spray.SetParticles(TruckParticlesController::ParticleType::none);
    EXPECT_FALSE(spray.Enabled()) << "back on the road the spray is no longer updated";
}

}  // namespace

namespace {

// A station's stored count as the level starts: a count from a visit stands, a full one included; one below zero or
// past the order was never a visit's and is read as none delivered, where the order once read as filled (2147483647)
// and the level went by with nothing delivered and no coins earned, or read as needing more railcars than it asks.
TEST_F(DeliveryVehicleTest, AStoredDeliveredCountOutsideTheOrderIsReadAsNoneDelivered) {
    struct Case {
        int stored;
        int read;
        bool full;
    };
    for (const auto& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, true}, Case{3, 0, false},
                          Case{2147483647, 0, false}, Case{-1, 0, false}, Case{-2147483647 - 1, 0, false}}) {
        auto& probe = Station("PowerPlant", false, 2, {});
        const std::string key = probe.GetMyPrefsID();
        Engine::DestroyNow(probe.object());
        Engine::Store::SetInt(key, c.stored);
        auto& stop = Station("PowerPlant", false, 2, {});
        RunFrames(1);
        EXPECT_EQ(stop.railcarsDelivered(), c.read) << c.stored;
        EXPECT_EQ(stop.isFull, c.full) << c.stored;
        EXPECT_EQ(stop.IsReady(), !c.full) << c.stored;
        stop.AddRailcarCargo();
        EXPECT_EQ(Engine::Store::GetInt(key), c.read + 1) << c.stored << ": the next railcar counts on from there";
        Engine::DestroyNow(stop.object());
        Engine::Store::DeleteKey(key);
    }
}

}  // namespace
