// The 2D car, its camera and track props, the slingshots and their targets, driven in a real 2D world.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/car2d/camera_move_2d.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/finish_flag_2d.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/car2d/track_props_2d.hpp"
#include "game/vehicles/ramp_slingshot_controller.hpp"
#include "tests/game/game_content.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using MultiProject::MultiProjectTypeEnum;

class Car2DTest : public Engine::Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    void UseVariant(MultiProjectTypeEnum type) {
        root_ = std::filesystem::temp_directory_path() / ("car2d_" + std::to_string(getpid()));
        GameTesting::UseBareGame(root_, type);
    }

    /// A chassis on two wheels, at `position`, on the car's layer.
    static CarController& MakeCar(Vec2 position) {
        auto& car = SceneObject::Create("Car");
        car.SetActive(false);
        car.SetLayer(Engine::Layers::NameToLayer("car2D"));
        car.transform().SetPosition(Engine::Vec3(position, 0));
        auto& chassis = car.AddComponent<Engine::Body2D>();
        chassis.mass = 100;
        car.AddComponent<Engine::BoxCollider2D>().size = {3, 1};
        auto& controller = car.AddComponent<CarController>();
        for (float x : {1.2f, -1.2f}) {
            auto& wheel = SceneObject::Create("Wheel");
            wheel.SetLayer(Engine::Layers::NameToLayer("car2D"));
            wheel.transform().SetPosition(Engine::Vec3(position + Vec2{x, -1.1f}, 0));
            auto& body = wheel.AddComponent<Engine::Body2D>();
            body.mass = 10;
            wheel.AddComponent<Engine::CircleCollider2D>().radius = 0.5f;
            auto& joint = car.AddComponent<Engine::WheelJoint2D>();
            joint.connectedBody = body;
            joint.anchor = {x, -1.1f};
            (x > 0 ? controller.frontwheel : controller.backwheel) = joint;
        }
        car.SetActive(true);
        return controller;
    }

    std::filesystem::path root_;
};

TEST_F(Car2DTest, AirTimePaysOnlyWhileTheGameRuns) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] { MakeCar({0, 500}); });
    RunFrames(1);
    auto& car = *CarController::Instance();
    car.SetEnabled(true);
    car.SetMyVelocity({20, 0});  // Off the ramp's edge: fast enough not to count as stopped.
    car.Jump();
    RunSeconds(3);
    ASSERT_GT(car.airTimeSeconds, 0) << "airborne, the stretch is counted";
    // Frozen (a video, a pause), the real clock runs on but nothing is paid.
    Engine::Time::SetScale(0);
    RunFrames(30);  // The payment under way when time stopped is the last.
    const float frozen = car.airTimeSeconds;
    RunSeconds(3);
    EXPECT_EQ(car.airTimeSeconds, frozen);
    Engine::Time::SetScale(1);
    RunSeconds(1);
    EXPECT_GT(car.airTimeSeconds, frozen) << "and pays again once time runs";
}

TEST_F(Car2DTest, ALiftInAFrozenFrameGivesTheCarNoSpeed) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        MakeCar({0, 0}).GetComponent<Engine::Body2D>()->gravityScale = 0;
        auto& lift = SceneObject::Create("Lift");
        auto& platform = SceneObject::Create("Platform");
        lift.AddComponent<Engine::BoxCollider2D>().trigger = true;
        lift.GetComponent<Engine::BoxCollider2D>()->size = {10, 10};
        lift.AddComponent<ElevatorScript>().targetTransPosY = &platform.transform();
    });
    RunFrames(5);
    auto& platform = SceneObject::FindNamed("Platform")->transform();
    auto* lift = SceneObject::FindNamed("Lift")->GetComponent<ElevatorScript>();
    ASSERT_TRUE(lift->IsOnTrigger());
    platform.SetPosition({0, 1, 0});
    RunFrames(1);
    EXPECT_GT(CarController::Velocity().y, 0) << "a rising platform lifts the car";
    Engine::Time::SetScale(0);
    platform.SetPosition({0, 2, 0});
    RunFrames(2);
    EXPECT_TRUE(std::isfinite(CarController::Velocity().y));
    EXPECT_TRUE(std::isfinite(CarController::Position().y));
}

TEST_F(Car2DTest, ACloseUpOutsideARunGivesTheSlingshotBack) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& rig = SceneObject::Create("Camera Rig");
        SceneObject::Create("Camera").SetParent(&rig);
        rig.AddComponent<CameraMove2D>();
        SceneObject::Create("Slingshot").AddComponent<SlingshotController>();
        SceneObject::Create("Wreck").transform().SetPosition({80, 0, 0});
    });
    RunFrames(2);
    auto& camera = *CameraMove2D::Instance();
    auto& slingshot = *SlingshotController::Instance();
    camera.SetState(CameraMove2D::State::slingshot);
    camera.SetCloseUp(SceneObject::FindNamed("Wreck")->transform());
    EXPECT_EQ(camera.CurrentState(), CameraMove2D::State::cameraCloseUp);
    EXPECT_TRUE(slingshot.blockInput);
    RunSeconds(2);
    EXPECT_EQ(camera.CurrentState(), CameraMove2D::State::slingshot) << "no run has started, yet the view returns";
    EXPECT_FALSE(slingshot.blockInput);
}

TEST_F(Car2DTest, TheSlingshotGamesCameraWaitsForItsNextTarget) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& rig = SceneObject::Create("Camera Rig");
        SceneObject::Create("Camera").SetParent(&rig);
        rig.AddComponent<CameraMove2D>();
    });
    RunFrames(10);
    auto& camera = *CameraMove2D::Instance();
    EXPECT_TRUE(camera.Enabled()) << "frames without a target do not switch it off";
    auto& target = SceneObject::Create("Target");
    target.transform().SetPosition({30, 4, 0});
    camera.targetRigid = target.AddComponent<Engine::Body2D>();
    target.GetComponent<Engine::Body2D>()->gravityScale = 0;
    camera.SetState(CameraMove2D::State::follow);
    const float before = camera.transform().Position().x;
    RunSeconds(3);
    EXPECT_GT(camera.transform().Position().x, before + 5) << "it follows the car it is given";
}

TEST_F(Car2DTest, AHitFasterThanTheDrawsTopFreesEveryPiece) {
    UseVariant(MultiProjectTypeEnum::Ombrix);
    StartWithScene("Main", [] {
        auto& target = SceneObject::Create("Target");
        target.AddComponent<Engine::BoxCollider2D>().trigger = true;
        target.AddComponent<SceneCar2D>().triggerVelocity = 5;
        for (int i = 0; i < 8; ++i) {
            auto& piece = SceneObject::Create("Piece " + std::to_string(i));
            piece.SetParent(&target);
            piece.AddComponent<Engine::Body2D>().kinematic = true;
        }
        auto& container = SceneObject::Create("Container");
        container.transform().SetPosition({-6, 0, 0});
        auto& body = container.AddComponent<Engine::Body2D>();
        body.gravityScale = 0;
        container.AddComponent<Engine::BoxCollider2D>();
        container.AddComponent<SceneContainer2D>();
    });
    RunFrames(1);
    auto* body = SceneObject::FindNamed("Container")->GetComponent<Engine::Body2D>();
    body->SetVelocity({75, 0});
    RunFrames(10);
    auto* target = SceneObject::FindNamed("Target")->GetComponent<SceneCar2D>();
    ASSERT_TRUE(target->IsDestroyed());
    for (int i = 0; i < 8; ++i) {
        auto* piece = SceneObject::FindNamed("Piece " + std::to_string(i));
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->GetComponent<Engine::Body2D>()->kinematic) << "piece " << i;
        EXPECT_EQ(piece->Parent(), nullptr);
    }
}

TEST_F(Car2DTest, TheRampSlingshotPullsOnlyFromAPressOfItsOwn) {
    UseVariant(MultiProjectTypeEnum::Marvesh);
    StartWithScene("Main", [] { SceneObject::Create("Ramp Slingshot").AddComponent<RampSlingshotController>(); });
    RunFrames(1);
    auto& slingshot = *RampSlingshotController::Instance();
    // The tap that started the run is still down when the launcher wakes; its release is no pull.
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(1);
    slingshot.slingshotEnabled = true;
    Engine::Input::Release();
    RunFrames(2);
    EXPECT_FALSE(slingshot.AutoStretch());
    EXPECT_FALSE(slingshot.IsPulling());
    // A press on the bottom edge has no room to pull in.
    Engine::Input::PressAt({0.5f, 0});
    RunFrames(2);
    EXPECT_FALSE(slingshot.IsPulling());
    Engine::Input::Release();
    RunFrames(1);
    EXPECT_FALSE(slingshot.AutoStretch());
    // A real pull, let go at part of its range, finishes by itself.
    Engine::Input::PressAt({0.5f, 0.6f});
    RunFrames(2);
    Engine::Input::MoveTo({0.5f, 0.45f});
    RunFrames(5);
    EXPECT_GT(slingshot.PercentagePower(), 0);
    EXPECT_LT(slingshot.PercentagePower(), 100);
    Engine::Input::Release();
    RunFrames(1);
    EXPECT_TRUE(slingshot.AutoStretch());
}

TEST_F(Car2DTest, TheFlagScoresTheHighestHitAndTheStarsOnlyRise) {
    UseVariant(MultiProjectTypeEnum::Dravello);
    StartWithScene("Main", [] {
        MakeCar({0, 0}).GetComponent<Engine::Body2D>()->gravityScale = 0;
        auto& pole = SceneObject::Create("Pole");
        auto& flag = SceneObject::Create("Flag");
        flag.SetParent(&pole);
        auto& finish = pole.AddComponent<FinishFlag2D>();
        finish.flagParent = &flag.transform();
        for (int i = 1; i <= 3; ++i) {
            auto& mark = SceneObject::Create("Star " + std::to_string(i));
            mark.SetParent(&pole);
            mark.transform().SetLocalPosition({0, 2.0f * static_cast<float>(i), 0});
            (i == 1 ? finish.positionStar1 : i == 2 ? finish.positionStar2 : finish.positionStar3) = &mark.transform();
        }
    });
    RunFrames(1);
    struct Case {
        float carHeight;
        int stars;
    };
    const Case cases[] = {{1, 0}, {2.5f, 1}, {1, 1}, {4.5f, 2}, {9, 3}, {0, 3}};
    for (const auto& c : cases) {
        CarController::SetPosition({0, c.carHeight, 0});
        RunFrames(1);
        FinishFlagTrigger2D::OnFlagHittedEvent.Raise();
        EXPECT_EQ(FinishFlag2D::ReachedStars, c.stars) << "a hit at " << c.carHeight;
    }
    FinishFlagTrigger2D::OnFlagForceStarsEvent.Raise(2);
    EXPECT_EQ(FinishFlag2D::ReachedStars, 3) << "a forced lower count changes nothing";
}

}  // namespace
