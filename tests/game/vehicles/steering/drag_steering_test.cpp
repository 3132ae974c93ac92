// Steering the vehicle sideways by dragging, and the slider screen that may start the run.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/skidmarks.hpp"
#include "game/vehicles/steering/rigid_move_barrier.hpp"
#include "game/vehicles/steering/rigid_move_custom_area.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"
#include "game/vehicles/steering/rigid_move_ui.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;

/// A vehicle body at rest on its wheels on a 1080 pixel wide screen, steered from its first frame on. It is
/// kinematic, so that only the steering moves it.
class DragSteeringTest : public FlowTesting::FlowTest {
protected:
    void TearDown() override {
        // Input outlives a test, so a press still held here would reach the next one as a drag.
        Engine::Input::Release();
        FlowTest::TearDown();
    }

    void Build() {
        Engine::Screen::SetSize(1080, 1920);
        StartWithScene("Track", [this] {
            SceneObject::Create("Skidmarks").AddComponent<Skidmarks>();
            auto& root = SceneObject::Create("Car");
            // The object stays inactive while its parts are added, so when it is switched on
            // below, body, vehicle and steering can already find each other.
            root.SetActive(false);
            body = &root.AddComponent<Engine::Body>();
            body->kinematic = true;
            car = &root.AddComponent<RearWheelDrive>();
            steering = &root.AddComponent<RigidMoveOnInput>();
            root.SetActive(true);
        });
        // The first frame lets the steering put itself to sleep, as it does before a run. Build
        // then wakes it by hand, because no run is started in these tests.
        RunFrames(1);
        EXPECT_FALSE(steering->Enabled()) << "idle until a run starts";
        EXPECT_TRUE(RigidMoveOnInput::CanMove);
        // The vehicle's own frame step stays off: the test says where its wheels are.
        car->SetEnabled(false);
        // With its frame step off the vehicle does not update this flag, so the value a test
        // writes stays.
        car->allWheelsInAir = false;
        steering->rwd = *car;
        steering->SetEnabled(true);
    }

    /// Presses at the middle of the screen and drags to `x`, a share of the screen width.
    void DragTo(float x) {
        // The press gets a frame of its own, so the steering notes the start point before the
        // pointer moves. Later calls keep the same press, which means x is measured from the
        // middle each time and not from the last drag.
        if (!Engine::Input::GetMouseButton(0)) {
            Engine::Input::PressAt({0.5f, 0.5f});
            RunFrames(1);
        }
        Engine::Input::MoveTo({x, 0.5f});
        RunFrames(1);
    }

    Engine::Body* body = nullptr;
    RearWheelDrive* car = nullptr;
    RigidMoveOnInput* steering = nullptr;
};

TEST_F(DragSteeringTest, AFifthOfTheScreenReachesTheFullRangeAndAReleaseKeepsTheTarget) {
    Build();
    struct Case {
        float x;  ///< Share of the screen width.
        float target;
    };
    // The target is (x - 0.5) / 0.2 * 5, held within -5 and 5: 0.6 gives 2.5, 0.45 gives -1.25,
    // and 0.95 would give 11.25 but stops at 5.
    for (const Case c : {Case{0.6f, 2.5f}, Case{0.7f, 5}, Case{0.95f, 5}, Case{0.45f, -1.25f}, Case{0.1f, -5}}) {
        DragTo(c.x);
        EXPECT_NEAR(steering->moveTarget, c.target, 0.01f) << c.x;
    }
    DragTo(0.6f);
    Engine::Input::Release();
    RunFrames(30);
    EXPECT_NEAR(steering->moveTarget, 2.5f, 0.01f) << "released, the target stays";
    // After 30 frames the body is under way but not there, so it must approach the target
    // gradually instead of jumping to it.
    EXPECT_GT(body->Position().x, 0.5f) << "at rest the body still slides towards it";
    EXPECT_LT(body->Position().x, 2.5f);
}

TEST_F(DragSteeringTest, AtRestADragByDeltaDoesNotMoveTheTarget) {
    Build();
    // Switches from the distance to the press point to the movement between frames, which is
    // scaled by the vehicle's speed.
    steering->useViewportOffset = false;
    DragTo(0.9f);
    DragTo(0.1f);
    // Compared exactly: a multiplier of 0 leaves no remainder, however wide the two drags are.
    EXPECT_EQ(steering->moveTarget, 0) << "the move multiplier is 0 at 0 m/s";
}

TEST_F(DragSteeringTest, TheVehicleLeansOnlyWhileAWheelCouldTouchTheGround) {
    Build();
    DragTo(0.7f);
    RunFrames(10);
    // Euler angles may come back as 350 for a turn of -10; DeltaAngle folds them around 0, so the
    // sign tells the side.
    const float groundYaw = Engine::Math::DeltaAngle(0, body->Rotation().EulerAngles().y);
    EXPECT_GT(groundYaw, 1.0f) << "leans to the right, the way it slides";
    EXPECT_GT(steering->rotateTarget, 0);

    car->allWheelsInAir = true;
    RunFrames(2);  // The last lean on the ground reaches the body.
    const auto before = body->Rotation();
    // A drag to the other side, because a lean that still worked in the air would now turn the
    // body visibly away from the stored rotation.
    DragTo(0.3f);
    RunFrames(10);
    EXPECT_LT(steering->moveTarget, 0) << "it still steers in the air";
    EXPECT_LT(Engine::Quat::Angle(before, body->Rotation()), 0.01f) << "but does not turn there";
}

TEST_F(DragSteeringTest, AHitAfterTheTakeOffStopsSteeringForGood) {
    Build();
    int stops = 0;
    // A static event, so the handler is added to the type and not to this vehicle's component.
    RigidMoveOnInput::OnStopSteeringEvent.Add([&stops] { ++stops; });
    car->afterJump = true;
    car->afterFirstHit = true;
    DragTo(0.7f);
    EXPECT_FALSE(steering->Enabled());
    EXPECT_EQ(stops, 1);
    // The same drag to 0.7 gives 5 while steering works, so 0 shows that the stop came before the
    // input was used.
    EXPECT_EQ(steering->moveTarget, 0);
}

TEST_F(DragSteeringTest, AStretchOfTheLevelWidensTheRangeFromItsStartMarkerToItsEndMarker) {
    Build();
    steering->moveRangeMinMax = 9;  // As a level's own range sets it when the vehicle arrives.
    RigidMoveCustomArea* area = nullptr;
    auto& stretch = SceneObject::Create("Stretch");
    // Inactive until the markers and end values are in place, so the area does not wake up half
    // configured.
    stretch.SetActive(false);
    area = &stretch.AddComponent<RigidMoveCustomArea>();
    area->endMoveRangeMinMax = 13;
    area->endSpeedMultiplier = 2;
    auto& start = SceneObject::Create("Start");
    start.transform().SetPosition({0, 0, 100});
    auto& end = SceneObject::Create("End");
    end.transform().SetPosition({0, 0, 200});
    area->startRangeArea = start.transform();
    area->endRangeArea = end.transform();
    stretch.SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(area->isReady) << "no vehicle was selected";
    // Does by hand what the arrival of a selected vehicle would do; vehicle and steering are set
    // before isReady and the frame step are switched on.
    area->rwd = *car;
    area->rmoi = *steering;
    area->isReady = true;
    area->SetEnabled(true);

    struct Case {
        float z, range, speed;
        bool active;
    };
    // The markers are at 100 and 200, so z 150 is half-way: 9 + (13 - 9) * 0.5 is 11 and 1 + (2 -
    // 1) * 0.5 is 1.5. Past the end the final values stay. The order matters, since the area
    // switches itself off in the last case.
    for (const Case c : {Case{50, 9, 1, false}, Case{150, 11, 1.5f, true}, Case{201, 13, 2, false}}) {
        body->SetPosition({0, 0, c.z});
        RunFrames(1);
        EXPECT_FLOAT_EQ(steering->moveRangeMinMax, c.range) << c.z;
        EXPECT_FLOAT_EQ(steering->globalMoveSpeedMultiplier, c.speed) << c.z;
        EXPECT_EQ(RigidMoveCustomArea::IsActive, c.active) << c.z;
    }
    EXPECT_FALSE(area->Enabled()) << "finished";
}

TEST_F(DragSteeringTest, ABarrierFadesInAsTheVehicleNearsItAndGoesWhenItBrakes) {
    Build();
    auto& holder = SceneObject::Create("Barriers");
    holder.SetActive(false);
    auto* barriers = &holder.AddComponent<RigidMoveBarrier>();
    Engine::SpriteRenderer* glow[2] = {};
    for (int side = 0; side < 2; ++side) {
        auto& barrier = SceneObject::Create(side == 0 ? "Left" : "Right");
        // The glow is a child of its barrier, so it moves with it and is hidden with it.
        glow[side] = &SceneObject::Create("Glow", &barrier).AddComponent<Engine::SpriteRenderer>();
        (side == 0 ? barriers->leftBarrier : barriers->rightBarrier) = barrier;
    }
    holder.SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(barriers->isShowed) << "no vehicle was selected";
    // Sets the barriers at -5 and 5, the distances the fade below is measured against.
    barriers->UpdateBarrierPositions(5);
    EXPECT_EQ(barriers->leftBarrier->transform().Position().x, -5);
    barriers->rwd = *car;
    barriers->Show();

    // 2.5 of the 5 towards the left gives an alpha of 0.5 there, while the right barrier, now
    // farther away than from the middle, stays at 0.
    body->SetPosition({-2.5f, 0, 0});
    RunFrames(1);
    EXPECT_NEAR(glow[0]->color.a, 0.5f, 0.001f) << "half-way to the left barrier";
    EXPECT_EQ(glow[0]->color.g, 1) << "in the barrier colour";
    EXPECT_EQ(glow[1]->color.a, 0) << "the right one stays clear";

    // One frame with braking set is enough to take the barriers away, even though the vehicle is
    // still near one.
    car->braking = true;
    RunFrames(1);
    EXPECT_FALSE(barriers->isShowed);
    EXPECT_FALSE(barriers->leftBarrier->ActiveSelf());
}

/// "Main" with its screens and the run's manager, and the slider screen that starts the run at its first touch.
class SliderStartTest : public FlowTesting::FlowTest {
protected:
    // Leaves the manager without a frame, so a test can touch the slider before the manager is
    // ready.
    void Build() {
        StartWithScene("Main", [this] {
            SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            manager->OnGameplayStart.Add([this] { ++started; });
            screen = &SceneObject::Create("SteeringUI").AddComponent<RigidMoveUI>();
            screen->startGameOnFirstClick = true;
        });
    }

    GameManager* manager = nullptr;
    RigidMoveUI* screen = nullptr;
    int started = 0;
};

TEST_F(SliderStartTest, AStartTheManagerTurnsDownIsNotUsedUp) {
    Build();
    // The refused start must leave both flags of the screen as they were; if the touch were used
    // up, the run could no longer be started from this screen.
    screen->OnSliderValueChanged(0.3f);
    EXPECT_FALSE(GameManager::inGameplay) << "the manager is not ready yet";
    EXPECT_FALSE(screen->gameWasStarted);
    EXPECT_TRUE(screen->startGameOnFirstClick) << "the next touch tries again";

    RunFrames(3);
    ASSERT_TRUE(manager->IsInited());
    screen->OnSliderValueChanged(0.5f);
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(screen->startGameOnFirstClick);

    // After the run has ended, both ways in are tried, the slider and the direct call, and neither
    // may start a second one.
    manager->EndGameplay(false);
    screen->OnSliderValueChanged(0.1f);
    screen->StartGameplay();
    EXPECT_EQ(started, 1) << "one start a screen";
}

TEST_F(SliderStartTest, TheStoredDisplayChoiceShowsOneSteeringWheel) {
    Build();
    auto& wheel = SceneObject::Create("Wheel");
    auto& first = SceneObject::Create("Wheel1");
    auto& second = SceneObject::Create("Wheel2");
    screen->middleObject = wheel.transform();
    screen->middleObjects = {first.transform(), second.transform()};
    struct Case {
        int stored;  ///< -1: nothing stored yet.
        int shown;
    };
    // The unset case has to come first, while the store is still empty. 0 stands for middleObject
    // and n for middleObjects[n - 1], so a stored 2 shows the second extra wheel.
    for (const Case c : {Case{-1, 0}, Case{2, 2}, Case{1, 1}}) {
        if (c.stored >= 0) {
            Engine::Store::SetInt(RigidMoveUI::testVariantKey, c.stored);
        }
        screen->RefreshType();
        EXPECT_EQ(wheel.ActiveSelf(), c.shown == 0) << c.stored;
        EXPECT_EQ(first.ActiveSelf(), c.shown == 1) << c.stored;
        EXPECT_EQ(second.ActiveSelf(), c.shown == 2) << c.stored;
    }
    // The loop left 1 in the store, so the first step gives 2, the last of the three choices, and
    // the second wraps to 0.
    screen->TestToggleTypeSwitch();
    EXPECT_EQ(Engine::Store::GetInt(RigidMoveUI::testVariantKey), 2);
    screen->TestToggleTypeSwitch();
    EXPECT_EQ(Engine::Store::GetInt(RigidMoveUI::testVariantKey), 0) << "past the last wheel, back to the first";

    screen->OnTargetAndCurrentFactor(0.5f, 0.2f, 0.25f);
    // The choice is back at 0 by now, yet the second extra wheel has turned, so the lean is not
    // limited to the chosen wheel.
    EXPECT_NEAR(Engine::Math::DeltaAngle(0, second.transform().LocalEulerAngles().z), 90, 0.01f)
        << "turned by the lean";
}

// The test button steps the stored choice on by one and past the last wheel back to the first; a spoilt choice
// at the top of the int range is past the last wheel as well.
TEST_F(SliderStartTest, TheTestButtonStepsAnyStoredChoiceOnToAWheel) {
    Build();
    screen->middleObjects = {SceneObject::Create("Wheel1").transform(), SceneObject::Create("Wheel2").transform()};
    struct Case {
        int stored, next;
    };
    // INT32_MAX + 1 does not fit an int, so the range has to be settled without that sum. A
    // negative choice is not reset but climbs by one: -5 gives -4.
    for (const Case c : {Case{1, 2}, Case{2, 0}, Case{-5, -4}, Case{INT32_MAX, 0}}) {
        Engine::Store::SetInt(RigidMoveUI::testVariantKey, c.stored);
        screen->TestToggleTypeSwitch();
        EXPECT_EQ(Engine::Store::GetInt(RigidMoveUI::testVariantKey), c.next) << c.stored;
    }
}

}  // namespace
