/*
 * Builds a small dashboard by hand and checks how it switches off, follows the held pointer and
 * reacts to a crash. The fixture's Start creates the objects, lets a test adjust them, and runs
 * one frame. The tests then change shared static state such as GameManager::inGameplay, or press
 * the screen, and run more frames before they read the result. The tilt clamp is checked apart, on
 * plain rotations without a scene.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/localization/label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/dashboard/dashboard_controller.hpp"
#include "game/presentation/dashboard/dashboard_parts.hpp"
#include "game/vehicles/cosmetics/steering_wheel.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;

/// A dashboard with its panel child, an altitude read-out, a steering wheel and its parent for the off state.
class DashboardTest : public PresentationTesting::PresentationTest {
protected:
    // The callback runs last in the scene's set-up, when panel and the dashboard's references are
    // already filled in but no frame has run. A test can therefore hang further objects under
    // panel and set fields that the first frame will see. Each call overwrites the fixture's
    // pointers, so they refer to the latest scene.
    void Start(std::function<void(DashboardController&)> setUp = {}) {
        StartWithScene("Main", [&] {
            auto& board = SceneObject::Create("Dashboard");
            panel = &SceneObject::Create("Panel", &board);
            dashboard = &board.AddComponent<DashboardController>();
            altitude = &board.AddComponent<DashboardAltitudeController>();
            auto& wheelParent = SceneObject::Create("WheelParent");
            wheel = &SceneObject::Create("Wheel", panel);
            // The offset is deliberately not zero: SwitchedOff looks for a local x of 0, which
            // would hold from the start if the wheel were created at its parent's origin.
            wheel->transform().SetLocalPosition({3, 1, 0});
            auto& steering = wheel->AddComponent<SteeringWheel>();
            steering.rotTrans = &SceneObject::Create("Rim", wheel).transform();
            steering.rotTrans->SetLocalPosition({2, 0, 0});
            dashboard->steeringWheelTrans = &wheel->transform();
            dashboard->steeringWheelParentTrans = &wheelParent.transform();
            dashboard->boostFillImage = &SceneObject::Create("Boost", panel).AddComponent<Engine::Image>();
            if (setUp) {
                setUp(*dashboard);
            }
        });
        RunFrames(1);
    }
    // All five conditions must hold together, so a false result means only that at least one part
    // is still on, not that the whole dashboard is.
    bool SwitchedOff() const {
        return !dashboard->Enabled() && !panel->ActiveSelf() && !altitude->Enabled() &&
               wheel->transform().Parent() == dashboard->steeringWheelParentTrans.Get() &&
               wheel->transform().LocalPosition().x == 0;
    }

    SceneObject* panel = nullptr;
    SceneObject* wheel = nullptr;
    DashboardController* dashboard = nullptr;
    DashboardAltitudeController* altitude = nullptr;
};

TEST_F(DashboardTest, TheRemoteSwitchTurnsTheDashboardOffOnlyInItsGame) {
    Utils::RemoteValue::RemoteConfigFetchedSuccess({{"_GAME_DASHBOARD_DISABLE", "True"}});
    for (const char* game : {"Marvesh", "Corvanth"}) {
        SCOPED_TRACE(game);
        SetVariant(game);
        // The flag is static and the previous pass left it true. It has to be cleared before
        // Start, so that the dashboard is first seen enabled and the switch is tested on entering
        // gameplay.
        GameManager::inGameplay = false;
        Start();
        EXPECT_TRUE(dashboard->Enabled());
        GameManager::inGameplay = true;
        RunFrames(1);
        const bool corvanth = std::string(game) == "Corvanth";
        EXPECT_EQ(SwitchedOff(), corvanth);
        if (corvanth) {
            // The rim began at x 2, so 0 here shows that switching off recentres it as well as the
            // wheel, and enlarges it to 1.5.
            const auto* rim = wheel->GetComponent<SteeringWheel>()->rotTrans.Get();
            EXPECT_FLOAT_EQ(rim->LocalPosition().x, 0);
            EXPECT_FLOAT_EQ(rim->LocalScale().x, 1.5f);
        }
    }
}

TEST_F(DashboardTest, TheFirstLevelCanGoWithoutADashboard) {
    SetVariant("Corvanth");
    // No remote value is set in this test, so the field alone has to bring about the same off
    // state.
    Start([](DashboardController& d) { d.disableDashboardAtFirstLevel = true; });
    GameManager::inGameplay = true;
    RunFrames(1);
    EXPECT_TRUE(SwitchedOff());
}

TEST_F(DashboardTest, HoldingTheScreenWindsTheSmallGaugeDownAndTheBoostFills) {
    Start();
    GameManager::inGameplay = true;
    RunFrames(1);
    EXPECT_FALSE(dashboard->waitForStartCorutine);
    EXPECT_FLOAT_EQ(dashboard->boostFillImage->fillAmount, 0);
    Engine::Input::PressAt({0.5f, 0.5f});
    // Long enough for the slow small gauge to run all the way down and for the boost to reach
    // exactly 1; the throttle must be within 0.01 of full by then.
    RunSeconds(4.1);
    EXPECT_LE(dashboard->smallRotationFactor, 0.01f);
    EXPECT_GT(dashboard->smallRotationFactor, -0.01f) << "it stops falling at 0";
    EXPECT_GT(dashboard->throttleFactor, 0.99f);
    EXPECT_FLOAT_EQ(dashboard->boostFillImage->fillAmount, 1);
    EXPECT_FALSE(dashboard->boostStartAnim);
    Engine::Input::Release();
    RunSeconds(1);
    EXPECT_LT(dashboard->throttleFactor, 0.01f);
    // With the pointer up for a second the small gauge climbs back from 0 to about its middle,
    // while the throttle falls to nearly 0.
    EXPECT_NEAR(dashboard->smallRotationFactor, 0.5f, 0.02f);
}

TEST_F(DashboardTest, TheLeverAndTheBoostGaugeAreRedrawnAsTheyFill) {
    Engine::Image* lever = nullptr;
    Start([&](DashboardController& d) {
        lever = &SceneObject::Create("Lever", panel).AddComponent<Engine::Image>();
        d.throttleLever = lever;
    });
    GameManager::inGameplay = true;
    RunFrames(1);
    // Both versions are read after the first gameplay frame, so redraws made while the scene
    // starts don't count towards the increase expected below.
    const uint64_t leverBefore = lever->Version();
    const uint64_t boostBefore = dashboard->boostFillImage->Version();
    Engine::Input::PressAt({0.5f, 0.5f});
    RunSeconds(1);
    EXPECT_GT(lever->fillAmount, 0.5f);
    EXPECT_GT(lever->Version(), leverBefore) << "a lever that fills without a redraw stays empty on screen";
    EXPECT_GT(dashboard->boostFillImage->Version(), boostBefore);
}

TEST_F(DashboardTest, TheCrashStateBreaksTheGlassAndSwingsTheOrnamentsWildly) {
    DashboardWunderVelmoraBaum* ornament = nullptr;
    SceneObject* glass = nullptr;
    Start([&](DashboardController& d) {
        auto& hanging = SceneObject::Create("Ornament", panel);
        ornament = &hanging.AddComponent<DashboardWunderVelmoraBaum>();
        ornament->rotationAnim = Engine::Curve::Linear(0, 0, 2, 1);
        d.dashboardWunderVelmoraBaums = {ornament};
        glass = &SceneObject::Create("Glass", panel);
        glass->SetActive(false);
        auto& broken = panel->AddComponent<DashboardBrokenGlass>();
        broken.brokenGlassTrans = &glass->transform();
        broken.maxRandomScale = 2;
        d.brokenGlass = &broken;
        d.lights2 = {&SceneObject::Create("Lamp", panel)};
    });
    dashboard->enableWhiteNoise = false;
    ornament->EnableCrash();
    dashboard->brokenGlass->Show();
    EXPECT_TRUE(glass->ActiveSelf());
    EXPECT_GE(glass->transform().LocalScale().x, 1);
    EXPECT_LE(glass->transform().LocalScale().x, 2);
    // Read before any frame has run, so this is the peak that EnableCrash sets. A second later the
    // target must have begun to decay, yet still be above 10, while the current multiplier has
    // risen past 9.
    EXPECT_FLOAT_EQ(ornament->targetMagnitudeMultiplier, 400);
    RunSeconds(1);
    EXPECT_LT(ornament->targetMagnitudeMultiplier, 400);
    EXPECT_GT(ornament->targetMagnitudeMultiplier, 10);
    EXPECT_GT(ornament->currentMagnitudeMultiplier, 9);
    RunSeconds(2);
    EXPECT_TRUE(dashboard->lights2[0]) << "a lamp group of one entry is stepped safely";
}

TEST(DashboardTilt, EachAxisOfThePanelIsHeldWithinItsBound) {
    const Engine::Quat tilted = Engine::Quat::Euler(0, 0, 30);
    // A roll of 30 degrees with a bound of 4 comes back as 4, and the roll of 2 below passes
    // unchanged. Angle has no sign, but a clamp to the wrong side would still show, as a
    // difference of 8.
    const Engine::Quat clamped = DashboardAltitudeController::ClampRotation(tilted, {0, 0, 4});
    EXPECT_NEAR(Engine::Quat::Angle(clamped, Engine::Quat::Euler(0, 0, 4)), 0, 0.05f);
    const Engine::Quat level = DashboardAltitudeController::ClampRotation(Engine::Quat::Euler(0, 0, 2), {0, 0, 4});
    EXPECT_NEAR(Engine::Quat::Angle(level, Engine::Quat::Euler(0, 0, 2)), 0, 0.05f);
    // A half turn has a real part of 0, so a clamp that divides by it would yield infinities or
    // NaN. Only finiteness is asked for here, not a particular angle.
    const Engine::Quat flipped = DashboardAltitudeController::ClampRotation(Engine::Quat{0, 0, 1, 0}, {0, 0, 4});
    EXPECT_TRUE(flipped.IsFinite());
}

}  // namespace
