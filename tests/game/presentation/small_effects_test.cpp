/*
 * Tests the small effects one by one: pooled splashes, lightning, scaling by screen shape, timed
 * removal, the speed read-out and the flag. Each test builds a scene with just the parts its
 * component needs, steps it by frames or seconds and reads the result from the scene objects.
 * Ranges and speeds are chosen so that the outcome can be worked out by hand. The screen size and
 * the time scale are global settings that some tests change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/effect_maker.hpp"
#include "game/presentation/flag_marker.hpp"
#include "game/presentation/lightning.hpp"
#include "game/presentation/small_effects.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Effects::EffectMaker;
using Effects::EffectTypeEnum;
using Engine::SceneObject;
using Engine::Vec3;

class SmallEffectsTest : public PresentationTesting::PresentationTest {};

/// A splash of one short burst.
Effects::Effect& Splash(const char* name, SceneObject* parent) {
    auto& object = SceneObject::Create(name, parent);
    auto& system = SceneObject::Create("Drops", &object).AddComponent<Engine::ParticleSystem>();
    system.playOnAwake = false;
    system.looping = false;
    // Particles are born for 0.2 s and live 0.3 s, so a splash is over after about 0.5 s, well
    // within the second the test waits.
    system.duration = 0.2f;
    system.startLifetime = 0.3f;
    auto& effect = object.AddComponent<Effects::Effect>();
    effect.particles = {&system};
    effect.positionOffset = {0, 0.5f, 0};
    return effect;
}

TEST_F(SmallEffectsTest, SplashesAreBusyUntilTheirParticlesDie) {
    StartWithScene("Main", [] {
        auto& maker = SceneObject::Create("Effects").AddComponent<EffectMaker>();
        maker.effects.push_back({&Splash("Splash", &maker.object()), 2});
    });
    RunFrames(1);
    EffectMaker& maker = *EffectMaker::Instance();
    ASSERT_EQ(maker.PoolCount(), 2);
    struct Case {
        int minimum;
        bool before;
        bool afterOneShow;
    };
    // The minimum is how many splashes must be free. With 2 free, 0 to 2 pass and 3 fails; after
    // one show 1 is free, and 2 fails as well.
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, true, false}, Case{3, false, false}}) {
        EXPECT_EQ(maker.CanShow(EffectTypeEnum::WaterSplash, c.minimum), c.before) << c.minimum;
    }
    maker.Show(EffectTypeEnum::WaterSplash, {0, 0, 10});
    for (const Case c : {Case{0, true, true}, Case{1, true, true}, Case{2, true, false}}) {
        EXPECT_EQ(maker.CanShow(EffectTypeEnum::WaterSplash, c.minimum), c.afterOneShow) << c.minimum;
    }
    // No frame runs between the shows, so the first splash is still busy and these two can't take
    // it again.
    maker.Show(EffectTypeEnum::WaterSplash, {0, 0, 20});
    maker.Show(EffectTypeEnum::WaterSplash, {0, 0, 30});  // None free: nothing.
    EXPECT_FALSE(maker.CanShow(EffectTypeEnum::WaterSplash));
    // The first point plus the offset of 0.5 in y. A z of 30 would mean that the third show had
    // taken a busy splash.
    EXPECT_EQ(SceneObject::FindNamed("Splash")->transform().Position(), Vec3(0, 0.5f, 10));

    RunSeconds(1);
    EXPECT_TRUE(maker.CanShow(EffectTypeEnum::WaterSplash, 2)) << "free again once the particles finished";
}

TEST_F(SmallEffectsTest, AnEmptyEffectPoolShowsNothing) {
    StartWithScene("Main", [] { SceneObject::Create("Effects").AddComponent<EffectMaker>(); });
    RunFrames(1);
    EXPECT_FALSE(EffectMaker::Instance()->CanShow(EffectTypeEnum::WaterSplash));
    // The call has only to return: there is no pool to take a splash from.
    EffectMaker::Instance()->Show(EffectTypeEnum::WaterSplash, {});
}

TEST_F(SmallEffectsTest, LouderThunderFollowsSooner) {
    EXPECT_FLOAT_EQ(Lightning::WaitFor(0.2f), 5.2f);
    // The result is not clamped at 0: the loudest thunder gives a negative number.
    EXPECT_FLOAT_EQ(Lightning::WaitFor(1), -2) << "no wait";
}

TEST_F(SmallEffectsTest, TheStormFlashesAndHidesItsBolt) {
    StartWithScene("Main", [] {
        auto& storm = SceneObject::Create("Storm").AddComponent<Lightning>();
        // Equal ends leave the random pauses no room: dark for 1 s, then a bolt for 0.5 s.
        storm.offMin = storm.offMax = 1;
        storm.onMin = storm.onMax = 0.5f;
        auto& bolt = SceneObject::Create("Bolt");
        bolt.SetActive(false);
        storm.LightningBolt = &bolt;
        auto& light = SceneObject::Create("Sun").AddComponent<Engine::Light>();
        light.intensity = 0.8f;
        storm.light = &light;
        storm.maxBrightness = 3;
    });
    RunFrames(1);
    auto& storm = *SceneObject::FindFirst<Lightning>();
    // The bolt starts at about 1 s and ends at about 1.5 s. The checks fall near 1.05, 1.35 and
    // 1.65 s: bolt and flash, flash over, bolt gone. The next bolt is due only at about 2.5 s.
    RunSeconds(1.05);
    EXPECT_TRUE(storm.LightningBolt->ActiveSelf());
    EXPECT_FLOAT_EQ(storm.light->intensity, 3);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(storm.light->intensity, 0.8f) << "back to the light it had";
    RunSeconds(0.3);
    EXPECT_FALSE(storm.LightningBolt->ActiveSelf());
}

TEST_F(SmallEffectsTest, AspectScaleFollowsTheScreen) {
    StartWithScene("Main", [] {
        auto& object = SceneObject::Create("Billboard").AddComponent<AspectObject>();
        object.minScale = 0.5f;
        object.maxScale = 1;
        object.scaleMultiplier = {2, 2, 1};
    });
    auto& aspect = *SceneObject::FindFirst<AspectObject>();
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is width over height, held between 0.5 and 1: 1080/1920 = 0.5625 stays, 1920/1080
    // = 1.78 becomes 1 and 300/1000 = 0.3 becomes 0.5. A screen of 0x0 has no ratio and gets the
    // minimum.
    for (const Case c : {Case{1080, 1920, 0.5625f}, Case{1920, 1080, 1}, Case{300, 1000, 0.5f}, Case{0, 0, 0.5f}}) {
        Engine::Screen::SetSize(c.width, c.height);
        RunFrames(1);
        EXPECT_FLOAT_EQ(aspect.scale, c.scale) << c.width << "x" << c.height;
        // The multiplier comes on top of the clamped scale, so the object's own x scale may exceed
        // maxScale: 2 * 1 = 2 on the wide screen.
        EXPECT_FLOAT_EQ(aspect.transform().LocalScale().x, 2 * c.scale);
    }
}

TEST_F(SmallEffectsTest, SelfDestructionWaitsAndZeroKeepsTheObject) {
    StartWithScene("Main", [] {
        SceneObject::Create("Debris").AddComponent<SelfDestruct>().selfdestruct_in = 1;
        SceneObject::Create("Keeper").AddComponent<SelfDestruct>().selfdestruct_in = 0;
    });
    // The checks at 0.9 s and 1.1 s lie on either side of the 1 s set for the debris.
    RunSeconds(0.9);
    EXPECT_TRUE(SceneObject::FindNamed("Debris"));
    RunSeconds(0.2);
    EXPECT_FALSE(SceneObject::FindNamed("Debris"));
    // A time of 0 means never and not at once, so the keeper outlives any wait.
    RunSeconds(10);
    EXPECT_TRUE(SceneObject::FindNamed("Keeper"));
}

TEST_F(SmallEffectsTest, TheSpeedReadOutSurvivesFramesWithoutTime) {
    StartWithScene("Main", [] {
        auto& target = SceneObject::Create("Car");
        auto& speed = SceneObject::Create("Gauge").AddComponent<TransformSpeed>();
        speed.target = &target.transform();
        speed.speedText = &SceneObject::Create("Label").AddComponent<Engine::Text>();
        speed.smoothingFactor = 5;  // Clamped to 1: no smoothing.
    });
    // This frame gives the gauge a first position to measure from before the car moves.
    RunFrames(1);
    auto& gauge = *SceneObject::FindFirst<TransformSpeed>();
    SceneObject& car = *SceneObject::FindNamed("Car");
    for (int i = 0; i < 3; ++i) {
        // 10/60 of a unit in a frame of 1/60 s is 10 units a second, and 10 * 3.6 gives the 36
        // km/h of the label.
        car.transform().Translate({0, 0, 10.0f / 60});
        RunFrames(1);
    }
    EXPECT_NEAR(gauge.speed, 10, 0.01);
    EXPECT_EQ(gauge.speedText->GetText(), "Speed: 36 km/h");

    Engine::Time::SetScale(0);
    // The car moves while the frame time is 0. Dividing by it would give infinity, which smoothing
    // would then carry into later frames.
    car.transform().Translate({0, 0, 1});
    RunFrames(2);
    EXPECT_TRUE(std::isfinite(gauge.smoothedSpeed));
    EXPECT_EQ(gauge.speedText->GetText(), "Speed: 36 km/h") << "a frame without time measures nothing";
    // The scale is global, so it goes back to 1 for whatever runs next.
    Engine::Time::SetScale(1);
}

TEST_F(SmallEffectsTest, TheSpeedReadOutWithoutItsPartsSwitchesOff) {
    StartWithScene("Main", [] { SceneObject::Create("Gauge").AddComponent<TransformSpeed>(); });
    RunFrames(2);
    // The object stays active and only the component is disabled, which is why FindFirst still
    // finds it.
    EXPECT_FALSE(SceneObject::FindFirst<TransformSpeed>()->Enabled());
}

TEST_F(SmallEffectsTest, TheFlagStandsWhereTheCarStoppedFacingTheCameraWay) {
    StartWithScene("Main", [] {
        auto& camera = SceneObject::Create("Camera").AddComponent<CameraMove>();
        // Pitch and yaw differ from 0 and from each other, so the checks can tell that the flag
        // takes the 35 of the yaw and leaves out the 20 of the pitch.
        camera.transform().SetEulerAngles({20, 35, 0});
        auto& flag = SceneObject::Create("Flag").AddComponent<FlagMarker>();
        flag.boxCollider = &flag.object().AddComponent<Engine::BoxCollider>();
        flag.boxCollider->SetTrigger(true);
        flag.rigidbody = &flag.object().AddComponent<Engine::Body>();
        auto& burst = SceneObject::Create("Burst", &flag.object()).AddComponent<Engine::ParticleSystem>();
        // The burst must not start by itself, so that its particles below come from Show alone.
        burst.playOnAwake = false;
        flag.particles = &burst;
        SceneObject::Create("Ground");
    });
    RunFrames(1);
    FlagMarker& flag = *FlagMarker::Instance();
    SceneObject& ground = *SceneObject::FindNamed("Ground");
    // The flag becomes a child of the ground it is given and would move with it. Here the ground
    // is at the origin, so world and local position agree.
    flag.Show({3, 0, 40}, &ground.transform());
    EXPECT_EQ(flag.transform().Position(), Vec3(3, 0, 40));
    EXPECT_NEAR(flag.transform().EulerAngles().y, 35, 1e-3);
    EXPECT_NEAR(flag.transform().EulerAngles().x, 0, 1e-3) << "no tilt";
    EXPECT_EQ(flag.object().Parent(), &ground);
    EXPECT_EQ(flag.particles->ParticleCount(), FlagMarker::kBurstParticles);
    // Show turns the trigger into a solid collider and makes the body kinematic, so the flag can
    // be hit but is not pushed by forces.
    EXPECT_FALSE(flag.boxCollider->IsTrigger());
    EXPECT_TRUE(flag.rigidbody->Kinematic());
}

}  // namespace
