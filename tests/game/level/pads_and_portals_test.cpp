/*
 * Checks the pieces that change a vehicle's velocity on contact: pads, slow-down strips,
 * trampolines and portals. The launch and bounce formulas are tried directly through static
 * functions with tables of cases, and the same pieces are then met by a vehicle in a running
 * scene. In the driven tests Launch follows StartWithScene, time is run until the touch, and the
 * velocity shows the effect. Whether the zone's collider is enabled tells if the piece is spent or
 * armed again.
 */
#include <gtest/gtest.h>

#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/level/speed_pads.hpp"
#include "game/level/trampolines.hpp"
#include "game/screens/power_indicator.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::Quat;
using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::CarBody;
using LevelTesting::ExpectNear;
using LevelTesting::LevelTest;

using PadsTest = LevelTest;

TEST_F(PadsTest, APadLaunchesAlongItsOwnAxisAtAMultipleOfTheSpeedNeverBelowItsMinimum) {
    struct Case {
        Vec3 velocity;
        float powerFactor;
        float minimum;
        Vec3 expected;
    };
    const Vec3 padForward{1, 0, 0};
    // In the row with {3, 0, 4} the speed is 5, so a factor of 10 gives 50 along the pad. In the
    // last row 10 times -1 is smaller in size than the minimum, which raises it to 25 and keeps
    // the sign.
    const Case cases[] = {
        {{0, 0, 20}, 1.5f, 0, {30, 0, 0}},  // Whatever the previous direction.
        {{0, 0, 20}, 0, 40, {40, 0, 0}},    // A zero factor leaves nothing to rescale: along the pad.
        {{0, 0, 0}, 0, 40, {0, 0, 0}},      // A vehicle standing still stays still.
        {{0, 0, 10}, 1, 25, {25, 0, 0}},   {{3, 0, 4}, 10, 0, {50, 0, 0}},
        {{0, 0, 10}, -1, 25, {-25, 0, 0}},  // A pad that throws back keeps throwing back at its minimum.
    };
    for (const Case& c : cases) {
        ExpectNear(SpeedPad::LaunchVelocity(c.velocity, padForward, c.powerFactor, c.minimum), c.expected, 1e-4f);
    }
}

TEST_F(PadsTest, AVehicleDrivingOverAPadTurnedAcrossTheRoadLeavesAlongItOnce) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 20});
        auto& pad = Zone<SpeedArrowsTrigger>("Pad", {0, 0, 8}, {4, 1, 1});
        // A quarter turn about y carries the pad's forward from +z to +x and lays its 4 m side
        // along the road, from z = 6 to 10.
        pad.transform().SetRotation(Quat::Euler(0, 90, 0));
        pad.powerFactor = 1.5f;
        SceneObject::Create("Arrow", &pad.object()).AddComponent<Engine::MeshRenderer>();
    });
    Launch({0, 0, 20});
    RunSeconds(0.5);
    ExpectNear(CarBody().Velocity(), {30, 0, 0}, 1e-3f);
    EXPECT_FALSE(SceneObject::FindNamed("Pad")->GetComponent<Engine::BoxCollider>()->Enabled()) << "a pad fires once";
    // The car goes back and drives the same way again; keeping 20 m/s along +z shows that the
    // spent pad leaves it alone.
    CarBody().SetVelocity({0, 0, 20});
    CarBody().SetPosition({0, 0, 0});
    RunSeconds(0.5);
    ExpectNear(CarBody().Velocity(), {0, 0, 20}, 1e-3f);
}

TEST_F(PadsTest, SlowDownStripsShareTheLaunchPowerByTheirNumberAndTakeAShareOfTheVelocity) {
    WriteRoster();
    StartWithScene("Main", [] {
        AddRoster();
        for (int i = 0; i < 5; ++i) {
            // The strips lie 150 m and more ahead of the vehicle's start, so the direct SlowDown
            // calls below do the work, not a drive through them.
            auto& strip = Zone<SlowDownTrigger>("Strip " + std::to_string(i),
                                                {0, 0, 100 + 10.0f * static_cast<float>(i)}, {4, 1, 1});
            strip.decreasePower = true;
        }
    });
    Engine::Body& body = *StartRosterVehicle({0, 0, -50}, {10, 0, 20}).rigid;
    EXPECT_EQ(SlowDownTrigger::AllSlowDownTrigger(), 5);
    EXPECT_FLOAT_EQ(PowerIndicator::power, 1);
    // Each of the five strips takes a fifth of the full power. The last would leave 0, but the
    // power stops at 0.1.
    const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        SceneObject::FindNamed("Strip " + std::to_string(i))->GetComponent<SlowDownTrigger>()->SlowDown();
        EXPECT_NEAR(PowerIndicator::power, expected[i], 1e-5f) << "strip " << i;
    }
    // Each strip scales the velocity by 0.95 and keeps its direction: 0.95 to the fifth is about
    // 0.774, so {10, 0, 20} becomes about {7.74, 0, 15.48}.
    ExpectNear(body.Velocity(), Vec3{10, 0, 20} * std::pow(0.95f, 5.0f), 1e-3f);
}

using TrampolineTest = LevelTest;

TEST_F(TrampolineTest, AVehicleLandingOnAFlatTrampolineIsThrownBackUpWithItsSpinDoubled) {
    StartWithScene("Main", [] {
        Vehicle({0, 3, 0}, {0, -10, 20});
        Zone<TrampolineTrigger>("Trampoline", {0, 0, 5}, {6, 0.5f, 10});
    });
    Launch({0, -10, 20});
    CarBody().SetAngularVelocity({0, 0, 1});  // A roll, which leaves its nose on +z.
    // At 10 m/s the car falls from 3 m to 1 m here, with the trampoline's top at 0.25 m; the next
    // 0.2 s carries it into the zone.
    RunSeconds(0.2);
    EXPECT_LT(CarBody().Velocity().y, 0) << "still falling before the touch";
    RunSeconds(0.2);
    ExpectNear(CarBody().Velocity(), {0, 18, 21}, 1e-3f, "8 up plus the reflected 10, and 1 along its nose");
    EXPECT_NEAR(CarBody().AngularVelocity().z, 2, 0.05f) << "its spin doubled (less the angular drag)";
    EXPECT_FALSE(SceneObject::FindNamed("Trampoline")->GetComponent<Engine::BoxCollider>()->Enabled());
    RunSeconds(1.0);
    EXPECT_TRUE(SceneObject::FindNamed("Trampoline")->GetComponent<Engine::BoxCollider>()->Enabled())
        << "armed again a second after the bounce";
}

TEST_F(TrampolineTest, BounceVelocityKeepsTheCompoundingFactorsOfItsFormula) {
    struct Case {
        Vec3 v, up, forward;
        float c, p, k;
        Vec3 expected;
    };
    // In the third row x is 2 + 5 = 7, y is -4 times -2 = 8 and z is 0 + 3 = 3. The speed turned
    // round is the world's y, even though the up direction given there is x.
    const Case cases[] = {
        {{0, -10, 20}, {0, 1, 0}, {0, 0, 1}, 8, 1, 1, {0, 18, 21}},
        {{0, -10, 20}, {0, 1, 0}, {0, 0, 1}, 8, 0, 1, {0, 8, 21}},  // No power: only the fixed push.
        {{2, -4, 0}, {1, 0, 0}, {0, 0, 1}, 5, 2, 3, {7, 8, 3}},
    };
    for (const Case& c : cases) {
        ExpectNear(TrampolineTrigger::BounceVelocity(c.v, c.up, c.forward, c.c, c.p, c.k), c.expected, 1e-5f);
    }
}

TEST_F(TrampolineTest, APortalSendsTheVehicleOutOfItsPairTurnedAsThePortalsAre) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 10});
        auto& entry = Zone<Teleport>("Entry", {0, 0, 6}, {4, 4, 1});
        auto& exit = Zone<Teleport>("Exit", {60, 0, 0}, {4, 4, 1});
        exit.transform().SetRotation(Quat::Euler(0, 90, 0));
        exit.freezeRotation = true;
        entry.ConnectedTeleport = &exit;
        exit.ConnectedTeleport = &entry;
    });
    Launch({0, 0, 10});
    CarBody().SetAngularVelocity({0, 0, 0.5f});
    RunSeconds(0.45);
    Engine::Body& body = CarBody();
    EXPECT_GT(body.Position().x, 59) << "it came out at the exit, not offset";
    EXPECT_NEAR(body.Position().z, 0, 0.5f);
    ExpectNear(body.Velocity(), {10, 0, 0}, 1e-3f, "its velocity turned by the same 90 degrees");
    ExpectNear(body.object().transform().Forward(), {1, 0, 0}, 1e-3f, "and its heading");
    ExpectNear(body.AngularVelocity(), {0, 0, 0}, 1e-5f, "the exit freezes its spin");
    EXPECT_FALSE(SceneObject::FindNamed("Exit")->GetComponent<Engine::BoxCollider>()->Enabled())
        << "not sent straight back";
    RunSeconds(1.1);
    EXPECT_TRUE(SceneObject::FindNamed("Exit")->GetComponent<Engine::BoxCollider>()->Enabled());
}

TEST_F(TrampolineTest, PortalsReArmAfterASecondOfRealTimeInSlowMotion) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0}, {0, 0, 30});
        auto& entry = Zone<Teleport>("Entry", {0, 0, 4}, {4, 4, 1});
        auto& exit = Zone<Teleport>("Exit", {60, 0, 0}, {4, 4, 1});
        entry.ConnectedTeleport = &exit;
    });
    Launch({0, 0, 30});
    Engine::Time::SetScale(0.1f);
    // Two real seconds at a tenth of the speed are 0.2 s of game time. The car covers 6 m, enough
    // to reach the entry at z = 4, while a wait of one game second would still be going on.
    RunSeconds(2.0);
    EXPECT_GT(CarBody().Position().x, 59);
    EXPECT_TRUE(SceneObject::FindNamed("Entry")->GetComponent<Engine::BoxCollider>()->Enabled());
    // The scale is static and belongs to no object of the scene. The EXPECTs above do not return
    // on failure, so this line is still reached and the slow motion does not carry over.
    Engine::Time::SetScale(1);
}

}  // namespace
