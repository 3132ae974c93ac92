/*
 * Checks scenery that moves by itself or answers a trigger: clips, hinges, eased and random poses,
 * scrolling textures, fades and landing markers. Each test sets speeds and durations to simple
 * numbers, runs the clock for a known time and compares the pose, texture offset, alpha or scale
 * with the value worked out from them. Samples are mostly taken in the middle of a movement, and
 * again after its end to show that it settles. Where chance is involved, the range is narrowed to
 * one value or many objects are sampled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/anim_controller.hpp"
#include "game/level/look_at_movers.hpp"
#include "game/level/material_animators.hpp"
#include "game/level/mesh_fader.hpp"
#include "game/level/reactive_props.hpp"
#include "game/level/rotators.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

using SceneryAnimatorsTest = LevelTest;

// Three identical gates each take one trigger, so no result depends on an earlier one. The first
// meets a seated vehicle, the second the same vehicle with its rider loose, and the third a body
// part of the rider.
TEST_F(SceneryAnimatorsTest, AClipPlayedByTheZoneCountsTheSeatedVehicleButOnlyTheRiderOnceItIsLoose) {
    Engine::AnimationClip swing;
    swing.length = 10;
    // A looping clip does not end by itself, so a gate found at rest was stopped by its
    // controller.
    swing.wrapMode = Engine::WrapMode::Loop;
    struct Gate {
        AnimController* controller;
        Engine::AnimationPlayer* clips;
    };
    std::vector<Gate> gates;
    RearWheelDrive* vehicle = nullptr;
    Engine::Collider* part = nullptr;
    StartWithScene("Main", [&] {
        vehicle = &Vehicle({0, 0, -50});
        for (int i = 0; i < 3; ++i) {
            auto& gate = SceneObject::Create("Gate");
            gate.transform().SetPosition({static_cast<float>(40 + 10 * i), 0, 0});
            auto& clips = gate.AddComponent<Engine::AnimationPlayer>();
            clips.playAutomatically = false;
            clips.AddClip(swing, "Anim");
            auto& controller = gate.AddComponent<AnimController>();
            controller.playOnTrigger = true;
            // Playing and stopping are both switched on, so one touch can do both. Which of the
            // two happens depends on who touches the gate and on whether the rider is loose.
            controller.stopOnTrigger = true;
            gates.push_back({&controller, &clips});
        }
        auto& rider = SceneObject::Create("Rider");
        rider.transform().SetPosition({0, 60, 0});
        vehicle->ragdollController = rider.AddComponent<RagdollController>();
        auto& arm = SceneObject::Create("Arm");
        arm.transform().SetPosition({0, 80, 0});
        part = &arm.AddComponent<Engine::SphereCollider>();
        // The arm is not a child of the rider. Apart from its collider, this component is all that
        // marks it as a body part.
        arm.AddComponent<RagdollSoundController>();
    });
    RunFrames(1);
    auto* carCollider = vehicle->object().GetComponent<Engine::Collider>();
    Engine::ComponentAccess::TriggerEnter(*gates[0].controller, *carCollider);
    EXPECT_TRUE(gates[0].clips->IsPlaying()) << "the seated vehicle plays it and nothing more";

    vehicle->ragdollController->ragdollEnabled = true;
    Engine::ComponentAccess::TriggerEnter(*gates[1].controller, *carCollider);
    EXPECT_FALSE(gates[1].clips->IsPlaying()) << "the vehicle alone counts no more, but it still stops the clip";

    // With a stop speed set, the clip slows down and does not halt at once. A steady loss of 0.5 a
    // second would leave it at 0.75 after half a second, between the two bounds checked below.
    gates[2].controller->stopOnTriggerSpeed = 0.5f;
    Engine::ComponentAccess::TriggerEnter(*gates[2].controller, *part);
    EXPECT_TRUE(gates[2].clips->IsPlaying()) << "a body part plays it, then the smooth stop begins";
    RunSeconds(0.5);
    const float slowed = gates[2].clips->State("Anim")->speed;
    EXPECT_LT(slowed, 1);
    EXPECT_GT(slowed, 0.5f);
    RunSeconds(15);
    EXPECT_FALSE(gates[2].clips->IsPlaying()) << "it comes to rest";
}

TEST_F(SceneryAnimatorsTest, AQueuedClipTakesTheRandomSpeedOverTheSetOneAndAnAbsentClipIsSkipped) {
    Engine::AnimationClip clip;
    clip.length = 2;
    struct Case {
        bool setSpeed;
        bool setRandomSpeed;
        // The speed expected on the state of "Next" after it has been queued; 1 is the speed left
        // alone when neither option is set.
        float queuedSpeed;
    };
    // animSpeed is 5; the random range is 2 to 2, so the first frame leaves the clip at 2 when it draws.
    const Case cases[] = {{true, false, 5}, {false, true, 2}, {true, true, 2}, {false, false, 1}};
    std::vector<AnimController*> controllers;
    StartWithScene("Main", [&] {
        for (const auto& c : cases) {
            auto& prop = SceneObject::Create("Prop");
            auto& clips = prop.AddComponent<Engine::AnimationPlayer>();
            clips.playAutomatically = false;
            clips.AddClip(clip, "Anim");
            clips.AddClip(clip, "Next");
            auto& controller = prop.AddComponent<AnimController>();
            controller.setSpeed = c.setSpeed;
            controller.animSpeed = 5;
            controller.setRandomSpeed = c.setRandomSpeed;
            controller.animSpeedRandom = {2, 2};
            controllers.push_back(&controller);
        }
    });
    RunFrames(1);
    for (size_t i = 0; i < controllers.size(); ++i) {
        controllers[i]->PlayAnimAndQueueNext("Next");
        // An unknown name must leave both the clip that is playing and the one already queued as
        // they were.
        controllers[i]->PlayAnimAndQueueNext("Missing");
        auto* clips = controllers[i]->GetComponent<Engine::AnimationPlayer>();
        EXPECT_FLOAT_EQ(clips->State("Next")->speed, cases[i].queuedSpeed) << "case " << i;
        // Automatic play is off, so "Anim" runs because the controller started it, and the queued
        // clip has not yet taken over.
        EXPECT_TRUE(clips->IsPlaying("Anim")) << "case " << i;
    }
}

TEST_F(SceneryAnimatorsTest, AHingeSwingsBetweenItsBoundsAndAnEasedPoseSettles) {
    HingeRotate* hinge = nullptr;
    SetRotation* ease = nullptr;
    StartWithScene("Main", [&] {
        hinge = &SceneObject::Create("Sign").AddComponent<HingeRotate>();
        hinge->MinTiltAngle = 10;
        hinge->MaxTiltAngle = 30;
        hinge->tiltSpeed = 60;
        ease = &SceneObject::Create("Crane").AddComponent<SetRotation>();
        ease->targetLocalRotationEuler = {0, 30, 0};
        ease->speed = 20;
    });
    // Both extremes start at 0, which lies inside the swing from -30 to 10, so neither bound can
    // be met without the hinge moving there.
    float low = 0;
    float high = 0;
    for (int i = 0; i < 400; ++i) {
        RunFrames(1);
        float y = hinge->transform().LocalEulerAngles().y;
        // Euler angles may be reported from 0 to 360, so angles above 180 are folded to negative
        // ones: 330 becomes -30.
        y = y > 180 ? y - 360 : y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    // The two settings act in opposite directions: MaxTiltAngle of 30 is reached at -30 degrees,
    // and MinTiltAngle of 10 at +10.
    EXPECT_NEAR(low, -30, 0.5f);
    EXPECT_NEAR(high, 10, 0.5f);
    EXPECT_FALSE(ease->Enabled()) << "30 degrees at 20 a second have long been reached";
    EXPECT_NEAR(ease->transform().LocalEulerAngles().y, 30, 1e-3);
}

TEST_F(SceneryAnimatorsTest, RandomPosesAreWholeDegreesBelowTheUpperEnd) {
    std::vector<SetRandomRotation*> turned;
    StartWithScene("Main", [&] {
        // Forty rocks make it very unlikely that one of the four values is missed: with even draws
        // the chance is about 4 * 0.75^40, or 1 in 25,000.
        for (int i = 0; i < 40; ++i) {
            turned.push_back(&SceneObject::Create("Rock").AddComponent<SetRandomRotation>());
            turned.back()->rangeMax = 4;
        }
    });
    RunFrames(1);
    std::set<int> seen;
    for (auto* rock : turned) {
        const float y = rock->transform().EulerAngles().y;
        EXPECT_NEAR(y, std::round(y), 1e-3);
        // A pose of 0 degrees may be read back as just under 360, which rounds to 360. The
        // remainder turns it into 0 again.
        seen.insert(static_cast<int>(std::lround(y)) % 360);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

// A slide takes 1 s and a rest 2 s. The samples fall at 0.5 s (half way), 1.5 and 2.5 s (resting
// until 3 s), 3.5 s (half way back) and 4.5 s (resting since 4 s).
TEST_F(SceneryAnimatorsTest, ABannerSlidesRestsAndSlidesBackInPingPong) {
    StadionBannerSwapUV* banner = nullptr;
    StartWithScene("Main", [&] {
        auto& board = SceneObject::Create("Banner");
        board.AddComponent<Engine::MeshRenderer>();
        banner = &board.AddComponent<StadionBannerSwapUV>();
        banner->uv0 = {0, 0};
        banner->uv1 = {1, 0};
        banner->animSpeed = 1;
        banner->pauseDuration = 2;
        banner->wrapMode = StadionBannerSwapUV::WrapMode::pingpong;
    });
    auto& material = banner->GetComponent<Engine::MeshRenderer>()->GetMaterial();
    const auto offset = [&] { return material.GetTextureOffset("_MainTex").x; };
    RunSeconds(0.5);
    EXPECT_NEAR(offset(), 0.5f, 0.05f);
    RunSeconds(1.0);
    EXPECT_NEAR(offset(), 1, 1e-4) << "resting at the far end";
    RunSeconds(1.0);
    EXPECT_NEAR(offset(), 1, 1e-4);
    RunSeconds(1.0);
    EXPECT_NEAR(offset(), 0.5f, 0.1f) << "and back";
    RunSeconds(1.0);
    EXPECT_NEAR(offset(), 0, 1e-4) << "resting at the near end";
}

TEST_F(SceneryAnimatorsTest, ATrackScrollsWithTheGameClockWhateverTimeItAppears) {
    StartWithScene("Main", [] {});
    RunSeconds(3);
    auto& track = SceneObject::Create("Track");
    auto& renderer = track.AddComponent<Engine::MeshRenderer>();
    track.AddComponent<TrackScroll>();
    RunFrames(2);
    auto& material = renderer.GetMaterial();
    const float expected = -0.5f * static_cast<float>(Engine::Time::GameTime());
    // Makes sure the clock has really advanced. Near zero, a track that counted from its own
    // creation would pass the next check as well.
    EXPECT_LT(expected, -1.4f);
    EXPECT_NEAR(material.GetTextureOffset("_MainTex").x, expected, 0.02f) << "a track laid late is in step";
    EXPECT_NEAR(material.GetTextureOffset("_BumpMap").x, expected, 0.02f);
}

TEST_F(SceneryAnimatorsTest, AFadeEndsShownOrHiddenAndABandMarkerSlowsDownEachShow) {
    MeshFader* fader = nullptr;
    Marker* marker = nullptr;
    StartWithScene("Main", [&] {
        auto& mark = SceneObject::Create("Stop mark");
        mark.AddComponent<Engine::MeshRenderer>();
        fader = &mark.AddComponent<MeshFader>();
        fader->fadeDuration = 0.5f;
        marker = &SceneObject::Create("Landing").AddComponent<Marker>();
    });
    RunFrames(1);
    EXPECT_FALSE(fader->object().ActiveSelf()) << "hidden until shown";
    // The object is inactive at this point, so the call itself has to switch it on for the fade to
    // advance.
    fader->ShowFade();
    // Slightly longer than the fade of 0.5 s, so the alpha must have arrived at its end value
    // exactly.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(fader->material->MainColor().a, 1);
    fader->HideFade();
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(fader->material->MainColor().a, 0);
    EXPECT_FALSE(fader->object().ActiveSelf());

    EXPECT_FALSE(marker->object().ActiveSelf());
    // The x of 3 is dropped and the marker is centred at 0, while the height and the distance
    // along the track are kept.
    marker->Show({3, 1, 40}, false);
    LevelTesting::ExpectNear(marker->transform().Position(), {0, 1, 40}, 1e-4, "across the track at the landing");
    RunSeconds(2.5);
    EXPECT_NEAR(marker->transform().LocalScale().x, 500, 20) << "a band grows in 5 s";
    // Brings the first show to 5.2 s, past its growth time, so the scale must stop at 1000 and not
    // overshoot to 1040.
    RunSeconds(2.7);
    EXPECT_FLOAT_EQ(marker->transform().LocalScale().x, 1000);
    marker->Show({0, 1, 60}, false);
    // The second show grows again from nothing: 5 s out of 50 give a tenth of 1000, which is 100.
    RunSeconds(5);
    EXPECT_NEAR(marker->transform().LocalScale().x, 100, 5) << "and the next in 50 s";
}

}  // namespace
