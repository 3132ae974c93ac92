/*
 * Checks two sources of slow motion: a trigger zone that a rolling vehicle enters and leaves, and
 * a side camera that slows time for a set number of seconds while its overlay shows. Both work on
 * the global time scale, so the tests read Time::Scale() next to the component's own flags. Zone
 * tests either drive the vehicle to a given z or call the trigger directly. The win flag and the
 * timed zone's flag are static and sit on other classes.
 */
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/cameras/slow_motion_trigger.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/level/level_test.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Time;

/// A zone from z = 5 to 15 and a vehicle without rider, a metre long, that rolls through it at 10 m/s.
class SlowMotionTest : public LevelTesting::LevelTest {
protected:
    SlowMotionTrigger& Start(std::function<void(SlowMotionTrigger&)> setUp = {}) {
        StartWithScene("Main", [&] {
            auto& zone = SceneObject::Create("Zone");
            zone.transform().SetPosition({0, 0, 10});
            auto& box = zone.AddComponent<Engine::BoxCollider>();
            box.size = {4, 4, 10};
            box.SetTrigger(true);
            trigger = &zone.AddComponent<SlowMotionTrigger>();
            // The callback changes the zone while the scene is still being built, before the
            // vehicle exists and can touch it.
            if (setUp) {
                setUp(*trigger);
            }
            car = &Vehicle({0, 0, 0}).object();
            car->GetComponent<Engine::BoxCollider>()->size = {1, 1, 1};
        });
        car->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
        return *trigger;
    }
    /// Runs until the vehicle reaches `z`, counting in game time.
    void DriveTo(float z) {
        // The cap on frames ends the loop if the vehicle stalls. Slow motion needs more frames for
        // the same distance, so it is set generously.
        for (int i = 0; i < 2000 && car->transform().Position().z < z; ++i) {
            RunFrames(1);
        }
    }

    SlowMotionTrigger* trigger = nullptr;
    SceneObject* car = nullptr;
};

TEST_F(SlowMotionTest, TimeFallsInAFrameInsideAndRisesAtFourASecondAfter) {
    SlowMotionTrigger& zone = Start();
    DriveTo(5.5f);
    ASSERT_TRUE(zone.slowMoEnabled);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f) << "80 a second is one frame from 1 to 0.2";
    // Half a metre of the vehicle trails its position, so it clears the zone's end at 15 only
    // beyond z = 15.5.
    DriveTo(15.6f);
    EXPECT_FALSE(zone.slowMoEnabled);
    // At 4 a second the scale climbs from 0.2 to about 0.6 in 0.1 s and needs 0.2 s for the whole
    // way, so the later check at 0.25 s finds exactly 1.
    RunSeconds(0.1);
    EXPECT_GT(Time::Scale(), 0.4f);
    EXPECT_LT(Time::Scale(), 1);
    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(Time::Scale(), 1);
}

TEST_F(SlowMotionTest, TheVariantsChangeWhatAZoneDoes) {
    struct Case {
        const char* game;
        float slowest;
    };
    // A slowest scale of 1 means the zone leaves time alone in that variant; Kaspern slows to 0.4
    // where the default zone goes to 0.2.
    for (const Case& c : {Case{"Sorvane", 1}, Case{"SorvaneFPV", 1}, Case{"Kaspern", 0.4f}}) {
        SCOPED_TRACE(c.game);
        SetVariant(c.game);
        // Each case stops at z = 8, still inside the zone, so the scale it leaves behind must be
        // reset before the next scene starts.
        Time::SetScale(1);
        Start();
        DriveTo(8);
        EXPECT_FLOAT_EQ(Time::Scale(), c.slowest);
    }
}

TEST_F(SlowMotionTest, AWinEndsTheFallAndAZoneEnteredAfterAWinDoesNothing) {
    // With a floor of 0.01 the recovery at 1 a second should read 0.01 + 0.5 = 0.51 after half a
    // second.
    SlowMotionTrigger& zone = Start([](SlowMotionTrigger& t) { t.initMinTimeScale = 0.01f; });
    RunFrames(1);
    zone.EnableSlowMotion();
    GameManager::win = true;
    RunFrames(1);
    EXPECT_FALSE(zone.slowMoEnabled);
    RunSeconds(0.5);
    EXPECT_NEAR(Time::Scale(), 0.51f, 0.03f) << "the recovery after a win runs at 1 a second";
    zone.EnableSlowMotion();
    EXPECT_FALSE(zone.slowMoEnabled);
}

TEST_F(SlowMotionTest, TheTimedZoneHoldsForItsDurationAndEndsAtExactlyOne) {
    SlowMotionTrigger& zone = Start([](SlowMotionTrigger& t) { t.useSlowMotionWithDuration = true; });
    // The timed zone doesn't raise slowMoEnabled, so its start is recognised by this static flag.
    for (int i = 0; i < 100 && !RagdollSkeleton::WasSlowMotion; ++i) {
        RunFrames(1);
    }
    RunFrames(1);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
    EXPECT_FALSE(zone.slowMoEnabled);
    // The two runs bracket the end of the hold: time is still slow after 1.9 s and back at 1 by
    // 2.2 s.
    RunSeconds(1.9);
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Time::Scale(), 1);
}

TEST_F(SlowMotionTest, ThePullDrawsTheBodyTowardTheTarget) {
    SceneObject* goal = nullptr;
    SlowMotionTrigger& zone = Start([&](SlowMotionTrigger& t) {
        t.forceToTarget = true;
        goal = &SceneObject::Create("Goal");
        // The goal lies far off to the side and the vehicle rolls along z, so a positive x
        // velocity can only come from the pull.
        goal->transform().SetPosition({50, 0, 10});
    });
    zone.targetTrans = &goal->transform();
    DriveTo(6);
    EXPECT_TRUE(zone.playerRigid);
    EXPECT_GT(car->GetComponent<Engine::Body>()->Velocity().x, 0);
}

/// The side camera with its overlay: six battery chunks.
class SideCameraTest : public PresentationTesting::PresentationTest {
protected:
    SlowMotionCamera& Start() {
        StartWithScene("Main", [&] {
            auto& rig = SceneObject::Create("SideCamera");
            auto& hud = SceneObject::Create("Hud");
            camera = &rig.AddComponent<SlowMotionCamera>();
            camera->slowMotionCameraHud = &hud;
            camera->slowMotionCameraRecIcon = &SceneObject::Create("Rec", &hud).AddComponent<Engine::Image>();
            camera->batteryEmpty = &SceneObject::Create("Empty", &hud).AddComponent<Engine::Image>();
            camera->slowMotionCameraTimerTxt = &SceneObject::Create("Timer", &hud).AddComponent<Engine::Text>();
            for (int i = 0; i < 6; ++i) {
                camera->slowMotionCameraBatteryChunks.emplace_back(
                    &SceneObject::Create("Chunk", &hud).AddComponent<Engine::Image>());
            }
        });
        RunFrames(1);
        return *camera;
    }
    // Counts the images' own enabled flags, which is how the battery level is drawn; the overlay
    // object's active state plays no part.
    int ShownChunks() const {
        int shown = 0;
        for (const auto& chunk : camera->slowMotionCameraBatteryChunks) {
            shown += chunk->Enabled() ? 1 : 0;
        }
        return shown;
    }

    SlowMotionCamera* camera = nullptr;
};

TEST_F(SideCameraTest, TheBatteryShowsItsChunksOrBlinksEmpty) {
    struct Case {
        float level;
        int chunks;
        bool empty;
    };
    SlowMotionCamera& side = Start();
    // The cases share one camera, so each also shows that the last left nothing behind: 0.9 must
    // light six chunks and clear the empty sign that -1 had set. A negative level is treated as
    // empty.
    for (const Case& c : {Case{0.1f, 1, false}, Case{0.02f, 0, true}, Case{-1, 0, true}, Case{0.9f, 6, false}}) {
        SCOPED_TRACE(c.level);
        Engine::Device::SetBatteryLevel(c.level);
        side.EnableSlowMotionCamera(nullptr, 5);
        EXPECT_EQ(ShownChunks(), c.chunks);
        EXPECT_EQ(side.isBatteryEmpty, c.empty);
        EXPECT_FLOAT_EQ(Time::Scale(), 0.33f);
        // At 0.4 s the record icon is in the dark part of its blink while the empty sign, if the
        // battery is empty, is in its lit part.
        RunSeconds(0.4);
        EXPECT_FALSE(side.slowMotionCameraRecIcon->Enabled()) << "the record icon blinks";
        EXPECT_EQ(side.batteryEmpty->Enabled(), c.empty);
        // 0.4 + 4.7 is 5.1 s, just past the 5 s asked for, so the camera must have ended by
        // itself, restored the time scale and hidden the overlay.
        RunSeconds(4.7);
        EXPECT_FALSE(side.IsOn());
        EXPECT_FLOAT_EQ(Time::Scale(), 1);
        EXPECT_FALSE(side.slowMotionCameraHud->ActiveSelf());
    }
}

}  // namespace
