#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/local_notification_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"

namespace {

/// The shipped scene "Main" of Marvesh.
class ShippedMainTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunFrames(5);
    }
};

TEST_F(ShippedMainTest, MainComesUpWithItsManagersAndTheFirstLevel) {
    RunSeconds(3);  // The first screen waits for the start logo to go.
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(GameManager::Instance()->IsInited());
    auto* levels = LevelSelectController::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->LevelParameters().size(), 3u);
    EXPECT_TRUE(levels->IsLevelLoaded());
    EXPECT_NE(CameraMove::Instance(), nullptr);
    EXPECT_TRUE(CameraMove::Instance()->Enabled()) << "switched on once the game was inited";
    EXPECT_NE(LocalNotificationBinding::Instance(), nullptr);
}

// The graphics tier is set as the game starts, not when the settings are first opened: the device's default is
// stored and its shadows are used from the first run; the settings' switch turns the tier.
TEST_F(ShippedMainTest, TheGraphicsTierIsSetAtTheStartAndTheSettingsSwitchTurnsIt) {
    RunSeconds(1);
    EXPECT_EQ(Engine::Store::GetInt("hqEnabled", -1), 1) << "a phone of this class starts in high quality";
    EXPECT_EQ(Engine::QualitySettings::GetShadowResolution(), Engine::ShadowResolution::VeryHigh);
    auto* canvas = Engine::SceneObject::FindNamed("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* on = canvas->Find("Boards/Settings/Panel/Quality/Switch/On");
    auto* off = canvas->Find("Boards/Settings/Panel/Quality/Switch/Off");
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    auto* button = canvas->Find("Boards/Settings/Panel/Quality/Switch");
    ASSERT_NE(button, nullptr);
    button->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Engine::Store::GetInt("hqEnabled", -1), 0);
    EXPECT_FALSE(QualityManager::HqEnabledStatic);
    EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(ShippedMainTest, EveryEngineLevelBoughtStrengthensTheJumpAndTimeKeepsRunning) {
    auto* upgrades = CarParameterManager::Instance();
    ASSERT_NE(upgrades, nullptr);
    float jump = -1;
    float torque = -1;
    for (int level = 0; level <= 10; ++level) {
        upgrades->SetEngineUpgradeIndex(level);
        upgrades->UpdateCurrentCarParameters();
        EXPECT_FLOAT_EQ(upgrades->currentParameters.startTimeScale, 1) << "level " << level;
        EXPECT_GT(upgrades->currentParameters.jumpBoost, jump * 1.02f) << "level " << level;
        EXPECT_GT(upgrades->currentParameters.torque, torque) << "level " << level;
        jump = upgrades->currentParameters.jumpBoost;
        torque = upgrades->currentParameters.torque;
    }
    EXPECT_GT(upgrades->GetEngineUpgradePrice(), 0);
}

/// One held run on the first level with the given upgrade levels: how far the car flew and where it came to rest.
struct JumpResult {
    float flight = 0;
    float rest = 0;
    float takeOff = 0;
};

class ShippedJumpTest : public ShippedMainTest {
protected:
    JumpResult HeldRun(int engine, int boost) {
        auto* upgrades = CarParameterManager::Instance();
        upgrades->SetEngineUpgradeIndex(engine);
        upgrades->SetTiresUpgradeIndex(boost);
        upgrades->UpdateCurrentCarParameters();
        GameManager::Instance()->StartGameplay();
        Engine::Input::PressAt({0.5f, 0.4f});
        RearWheelDrive* car = nullptr;
        JumpResult result;
        for (int frame = 0; frame < 60 * 60 && !RearWheelDrive::carStopped; ++frame) {
            RunFrames(1);
            car = car ? car : Engine::SceneObject::FindFirst<RearWheelDrive>();
            if (car && car->afterJump && result.takeOff == 0) {
                result.takeOff = car->rigid->Velocity().Length();
            }
            if (car && car->afterJump && car->endHopPos.z > 0 && result.flight == 0) {
                result.flight = car->endHopPos.z - car->startHopPos.z;
            }
            if (car && car->afterJump && car->rigid->Position().y < 0) {
                Engine::Input::Release();
            }
        }
        Engine::Input::Release();
        if (car) {
            result.rest = car->rigid->Position().z;
        }
        return result;
    }
};

TEST_F(ShippedJumpTest, EveryEngineAndBoostLevelBoughtLengthensTheFlight) {
    // An engine level speeds up the take-off; a boost level pushes longer in the air. The first contact after
    // the take-off may be a prop in the landing zone, so an engine level need only add to the flight.
    struct Case {
        int engine;
        int boost;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {0, 1}, {0, 2}};
    JumpResult previous;
    for (const Case c : cases) {
        TearDown();
        SetUp();
        const auto jump = HeldRun(c.engine, c.boost);
        const auto where = ::testing::Message() << "engine " << c.engine << ", boost " << c.boost;
        if (c.engine > 0) {
            EXPECT_GT(jump.takeOff, previous.takeOff + 1) << where;
            EXPECT_GT(jump.flight, previous.flight) << where;
        } else if (c.boost > 0) {
            EXPECT_NEAR(jump.takeOff, previous.takeOff, 0.1f) << where;
            EXPECT_GT(jump.flight, previous.flight + 2) << where;
        } else {
            EXPECT_GT(jump.flight, 60) << "the first jump already clears the gap";
        }
        previous = jump;
    }
}

// The bonus level takes the place of the first level within the same scene "Main": the car must come along to its
// start point, body and all, rather than go with the first level.
TEST_F(ShippedMainTest, TheCarComesAlongIntoTheBonusLevel) {
    RunSeconds(3);
    GameManager::Instance()->ButtonLiveOps();
    RunSeconds(2);
    auto* car = Engine::SceneObject::FindFirst<RearWheelDrive>();
    ASSERT_NE(car, nullptr) << "the car was unloaded with the first level";
    ASSERT_NE(car->transform().Parent(), nullptr);
    EXPECT_EQ(car->transform().Parent()->object().Name(), "Start");
    EXPECT_EQ(car->transform().Parent()->object().scene().Name(), "BonusLevel");
    EXPECT_TRUE(car->rigid);
    const auto* start = car->transform().Parent();
    EXPECT_LT(Engine::Vec3::Distance(car->transform().Position(), start->Position()), 1.0f)
        << "the car's body drew it back to where the first level had left it";
    GameManager::liveOps = false;
}

// The bonus level's menu shows the car from the follow camera's height, not from inside it.
TEST_F(ShippedMainTest, TheBonusLevelsMenuShowsTheCar) {
    RunSeconds(3);
    GameManager::Instance()->ButtonLiveOps();
    RunSeconds(3);
    const auto* car = Engine::SceneObject::FindFirst<RearWheelDrive>();
    const auto* camera = Engine::Camera::Main();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(camera, nullptr);
    const Engine::Vec3 lens = camera->transform().Position();
    EXPECT_GT(Engine::Vec3::Distance(lens, car->transform().Position()), 6.0f) << "the camera sits in the car";
    const Engine::Vec3 seen = camera->WorldToViewportPoint(car->transform().Position());
    EXPECT_GT(seen.z, 0.0f) << "the car is behind the camera";
    EXPECT_TRUE(seen.x > 0.1f && seen.x < 0.9f && seen.y > 0.1f && seen.y < 0.9f)
        << "the car is out of the picture at " << seen.x << ", " << seen.y;
    GameManager::liveOps = false;
}

// A run going nowhere is given up by the skip button on the run's screen: the attempt ends and the menu comes back.
TEST_F(ShippedMainTest, TheSkipButtonGivesUpTheRunAndBringsTheMenuBack) {
    RunSeconds(3);
    GameManager::Instance()->StartGameplay();
    RunSeconds(1);
    ASSERT_TRUE(GameManager::inGameplay);
    auto* skip = Engine::SceneObject::FindNamed("SkipButton");
    ASSERT_NE(skip, nullptr) << "no skip button on the run's screen";
    ASSERT_NE(skip->GetComponent<Engine::Button>(), nullptr);
    skip->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(GameManager::skipWasUsed);
    RunSeconds(2);
    EXPECT_FALSE(GameManager::inGameplay) << "the run goes on";
    EXPECT_FALSE(GameManager::skipWasUsed) << "no fresh scene: the skip of the last one is still on record";
    EXPECT_EQ(Engine::SceneObject::FindNamed("SkipButton"), nullptr) << "the run's screen stays up";
}

/// Main at the start of the third run, when the upgrade tutorial holds the menu.
class ShippedUpgradeTutorialTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Store::SetInt("attemptsEndCounter", 2);
        Engine::Store::SetInt("CanShowCharacterFirstChooseScreen", 0);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunSeconds(3);
    }
};

// The tutorial keeps every button but the engine and boost upgrades out of reach: the earnings upgrade beside them
// spent the coins granted for the two, and with the boost unaffordable the menu stayed covered for good.
TEST_F(ShippedUpgradeTutorialTest, OnlyTheEngineAndBoostUpgradesCanBeTapped) {
    ASSERT_TRUE(GameTutorial::IsThirdTutorialEnabled);
    const auto reach = [](const char* name) {
        const auto found = Engine::EventSystem::FindByNameOrPath(name);
        EXPECT_FALSE(found.empty()) << name;
        return found.empty() ? Engine::TapPoint::Result::Hidden : Engine::EventSystem::FindTapPoint(*found.front()).result;
    };
    EXPECT_EQ(reach("PlayMenu/Upgrades/Engine"), Engine::TapPoint::Result::Visible);
    EXPECT_EQ(reach("PlayMenu/Upgrades/Boost"), Engine::TapPoint::Result::Visible);
    EXPECT_EQ(reach("PlayMenu/Upgrades/Earnings"), Engine::TapPoint::Result::Covered);
    EXPECT_EQ(reach("PlayMenu/Play"), Engine::TapPoint::Result::Covered);
    EXPECT_EQ(reach("Shortcuts/Settings"), Engine::TapPoint::Result::Covered);
}

}  // namespace
