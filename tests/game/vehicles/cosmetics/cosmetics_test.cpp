// The vehicle's looks and cockpit widgets in small scenes of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/vehicles/cosmetics/end_boost_anims.hpp"
#include "game/vehicles/cosmetics/gearbox_panel.hpp"
#include "game/vehicles/cosmetics/steering_wheel.hpp"
#include "game/vehicles/cosmetics/vehicle_lights.hpp"
#include "game/vehicles/cosmetics/wheel_rotate.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

/// Without the framework: these are the game's own parts.
class CosmeticsTest : public FlowTesting::FlowTest {};

// A speed and the index expected for it, counted from 0 into gearsMaxSpeed.
struct GearCase {
    float speed;
    int gear;
};

// A gear's top speed belongs to that gear: 20 stays in gear 0, while 20.5 moves to gear 1. A speed
// above every limit, such as 200, gives the last gear, 2, and not an index past the end of the
// list.
TEST_F(CosmeticsTest, TheGearIsTheFirstWhoseTopSpeedIsNotBelowTheSpeed) {
    StartWithScene("Cockpit");
    auto& panel = SceneObject::Create("Gearbox").AddComponent<GearboxPanel>();
    panel.gearsMaxSpeed = {20, 50, 90};
    for (const GearCase c : {GearCase{0, 0}, GearCase{20, 0}, GearCase{20.5f, 1}, GearCase{90, 2}, GearCase{200, 2}}) {
        EXPECT_EQ(panel.GetGearIndex(c.speed), c.gear) << c.speed;
    }
}

TEST_F(CosmeticsTest, TheLeverWaitsForTheRunAndShiftsThroughTheNeutralLine) {
    GearboxPanel* panel = nullptr;
    Speedometer* speedometer = nullptr;
    GameManager* manager = nullptr;
    Engine::Transform* lever = nullptr;
    StartWithScene("Cockpit", [&] {
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        speedometer = &SceneObject::Create("Speedometer").AddComponent<Speedometer>();
        auto& gate = SceneObject::Create("Gearbox");
        // The gate stays inactive until the panel has its positions, limits and handle, so it
        // never wakes half set up.
        gate.SetActive(false);
        auto& handle = SceneObject::Create("Handle", &gate);
        lever = &handle.transform();
        panel = &gate.AddComponent<GearboxPanel>();
        // Gears 0 and 1 share the column at x -1, above and below the neutral line at y 0, and
        // gear 2 stands at the top of the column at x 0.
        panel->gearsPos = {{-1, 1}, {-1, -1}, {0, 1}};
        panel->gearsMaxSpeed = {20, 50, 90};
        panel->handle = *lever;
        panel->lerpSpeed = 8;
        gate.SetActive(true);
    });
    RunFrames(30);
    EXPECT_EQ(panel->currentGear, -1) << "nothing moves before the run";
    EXPECT_EQ(lever->LocalPosition(), Vec3::Zero());
    // The start of the run is raised by hand; until then the gear stays at -1, which stands for
    // none.
    manager->OnGameplayStart.Raise();
    RunFrames(60);
    EXPECT_EQ(panel->currentGear, 0);
    // An exact comparison: the lever has to land on the gear's position, not merely come near it.
    EXPECT_EQ(lever->LocalPosition(), (Vec3{-1, 1, 0}));
    // 60 is over gear 1's limit of 50 and under gear 2's 90, so the lever goes straight from gear
    // 0 to gear 2. Both are at y 1, so a direct move would slide across at that height and never
    // touch the neutral line.
    speedometer->SetSpeed(60);
    bool leftTheLineOnlyInTheGate = true;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        const auto at = lever->LocalPosition();
        // The margins of 0.05 leave out frames where the lever is in a column, where it may stand
        // at any height.
        const bool betweenColumns = at.x > -0.95f && at.x < -0.05f;
        // Once false, the flag stays false, so a single frame off the neutral line between the
        // columns fails the test.
        leftTheLineOnlyInTheGate &= !betweenColumns || std::abs(at.y) <= 0.05f;
    }
    EXPECT_EQ(panel->currentGear, 2);
    EXPECT_TRUE(leftTheLineOnlyInTheGate) << "across only along the neutral line";
    EXPECT_EQ(lever->LocalPosition(), (Vec3{0, 1, 0}));
}

TEST_F(CosmeticsTest, ASteeringWheelWithoutARotatingVehicleStaysHiddenUnlessForced) {
    SteeringWheel* wheel = nullptr;
    SceneObject* content = nullptr;
    StartWithScene("Cockpit", [&] {
        auto& root = SceneObject::Create("SteeringWheel");
        content = &SceneObject::Create("Content", &root);
        wheel = &root.AddComponent<SteeringWheel>();
        wheel->content = *content;
        wheel->rotTrans = content->transform();
    });
    RunFrames(2);
    // Default settings, and no vehicle in the scene for the wheel to follow.
    NewCarCounterManager::CarSettings settings;
    wheel->CarSelected(settings);
    EXPECT_FALSE(content->ActiveSelf()) << "no vehicle that rotates by input";
    EXPECT_FALSE(wheel->Enabled());
    // Puts back what the first selection hid, so that the second one starts from a shown wheel.
    content->SetActive(true);
    wheel->forceShow = true;
    wheel->CarSelected(settings);
    EXPECT_TRUE(wheel->Enabled()) << "forced, it follows the vehicle";
    // Selecting only lets the forced wheel through; it is the next frame that finds no vehicle and
    // switches it off.
    RunFrames(1);
    EXPECT_FALSE(wheel->Enabled()) << "and goes once there is none to follow";
}

TEST_F(CosmeticsTest, AChaserLightsEachLampInTurnWithADarkPauseBeforeEachRound) {
    std::vector<SceneObject*> lamps;
    StartWithScene("Lights", [&] {
        auto& strip = SceneObject::Create("Strip");
        strip.SetActive(false);
        auto& chaser = strip.AddComponent<LightsAnim>();
        for (int i = 0; i < 3; ++i) {
            lamps.push_back(&SceneObject::Create("Lamp" + std::to_string(i), &strip));
            chaser.lights.emplace_back(*lamps.back());
        }
        strip.SetActive(true);
    });
    // Gives the index of the lit lamp, -1 when all are dark and -2 when more than one is lit. No
    // sample expects -2, so overlapping lamps always fail.
    const auto lit = [&] {
        int index = -1;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (lamps[i]->ActiveSelf()) {
                index = i;
                ++count;
            }
        }
        return count > 1 ? -2 : index;
    };
    // Sampled in the middle of each step of 0.3 s dark, then 0.2 s per lamp.
    const std::vector<std::pair<double, int>> timeline = {{0.15, -1}, {0.4, 0}, {0.6, 1}, {0.8, 2},
                                                          {1.05, -1}, {1.3, 0}, {1.5, 1}};
    double now = 0;
    for (const auto& [at, lamp] : timeline) {
        // Runs only the frames since the last sample. Rounding matters: 0.6 - 0.4 comes out
        // slightly under 0.2, and cutting 11.999 down would run 11 frames instead of 12.
        RunFrames(static_cast<int>(std::lround((at - now) * 60)));
        now = at;
        EXPECT_EQ(lit(), lamp) << "at " << at << " s";
    }
}

TEST_F(CosmeticsTest, BrakeLightsGlowExactlyWhileTheVehicleBrakes) {
    RearWheelDrive* car = nullptr;
    SceneObject* lamp = nullptr;
    StartWithScene("Lights", [&] {
        auto& root = SceneObject::Create("Car");
        root.SetActive(false);
        car = &root.AddComponent<RearWheelDrive>();
        lamp = &SceneObject::Create("Lamp", &root);
        root.AddComponent<RearLights>().lights.emplace_back(*lamp);
        root.SetActive(true);
    });
    RunFrames(1);
    EXPECT_FALSE(lamp->ActiveSelf());
    // The flag is set directly, so no driving is needed, and the lamp has one frame to follow it
    // each way.
    car->isBraking = true;
    RunFrames(1);
    EXPECT_TRUE(lamp->ActiveSelf());
    car->isBraking = false;
    RunFrames(1);
    EXPECT_FALSE(lamp->ActiveSelf());
}

TEST_F(CosmeticsTest, TheEndOfTheBoostSwapsItsObjects) {
    SceneObject* wings = nullptr;
    SceneObject* parachute = nullptr;
    StartWithScene("Boost", [&] {
        auto& root = SceneObject::Create("Car");
        root.SetActive(false);
        wings = &SceneObject::Create("Wings", &root);
        parachute = &SceneObject::Create("Parachute", &root);
        auto& anims = root.AddComponent<EndBoostAnims>();
        anims.enableWithAnim.emplace_back(*parachute);
        anims.disableWithAnim.emplace_back(*wings);
        root.SetActive(true);
    });
    EXPECT_FALSE(parachute->ActiveSelf());
    EXPECT_TRUE(wings->ActiveSelf());
    // No frame runs between the event and the checks, so both objects must be swapped while it is
    // being raised.
    RearWheelDrive::OnBoostEndEvent.Raise();
    EXPECT_TRUE(parachute->ActiveSelf());
    EXPECT_FALSE(wings->ActiveSelf());
}

TEST_F(CosmeticsTest, VisualWheelsSpinByTheDistanceRolledAndCopyTheFirst) {
    SceneObject* body = nullptr;
    std::vector<SceneObject*> tyres;
    StartWithScene("Wheels", [&] {
        body = &SceneObject::Create("Car");
        body->SetActive(false);
        auto& spinner = body->AddComponent<WheelRotate>();
        for (int i = 0; i < 2; ++i) {
            tyres.push_back(&SceneObject::Create("Tyre" + std::to_string(i), body));
            spinner.wheels.emplace_back(tyres.back()->transform());
        }
        body->SetActive(true);
    });
    // Gives the spinner a frame at the starting place, so that the move below is measured from
    // there.
    RunFrames(1);
    body->transform().SetPosition({0, 3, 0.5f});  // Height does not count.
    RunFrames(1);
    // About 43.8 degrees for the 0.5 rolled forward. If the climb of 3 counted, the distance would
    // be about 3.04 and the angle some six times larger. Staying under 90 degrees also lets the x
    // angle be read back directly.
    const float expected = 100 * 0.5f / (0.363f * std::numbers::pi_v<float>);
    EXPECT_NEAR(tyres[0]->transform().LocalEulerAngles().x, expected, 0.05f);
    // Compared exactly, because the second wheel takes over the first one's rotation instead of
    // working out its own.
    EXPECT_EQ(tyres[1]->transform().LocalRotation(), tyres[0]->transform().LocalRotation());
}

}  // namespace
