/*
 * Drives a foot sound controller through whole frames and checks which step moments fire and which
 * ground's clips are in use. The fixture builds a rider with a looping animation. Tests then set
 * the clip's time by hand, run a frame or a stretch of seconds, and read the controller's event
 * index, fired flags and sources. The last test sends a vehicle through trigger zones instead, and
 * reads the ground type that the zones leave on the controller. The run flag, the last sound time
 * and the trigger count are static state shared by all riders and zones.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sound/foot_sound_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using namespace FootSoundClip;

class FootSoundTest : public LevelTesting::LevelTest {
protected:
    /// A rider whose one-second loop "RideLoop" steps at 0.25 and 0.75 s.
    FootSoundController& Rider() {
        auto& rider = SceneObject::Create("Rider");
        clip_ = std::make_unique<Engine::AnimationClip>();
        clip_->length = 1;
        clip_->wrapMode = Engine::WrapMode::Loop;
        auto& animation = rider.AddComponent<Engine::AnimationPlayer>();
        // Nothing plays until a test calls Play, so the test decides where the first pass begins.
        animation.playAutomatically = false;
        animation.AddClip(*clip_, "RideLoop");
        auto& controller = rider.AddComponent<FootSoundController>();
        // Added out of order and with 0.25 twice on purpose: the first test expects the list to
        // come out as 0.25, 0.75, sorted and without the duplicate.
        controller.EDITOR_AddEventTime("RideLoop", 0.75f);
        controller.EDITOR_AddEventTime("RideLoop", 0.25f);
        controller.EDITOR_AddEventTime("RideLoop", 0.25f);
        controller.defaultFootClips[0].clips = {&Tone(0.05f)};
        return controller;
    }
    /// A set of one ground with a short step.
    CustomFootClip Ground(FootTypeEnum type) {
        CustomFootClip set;
        set.footTypeSound = type;
        set.clips[0].clips = {&Tone(0.05f)};
        return set;
    }

    // Owned by the fixture so that the clip outlives Rider(). A second Rider() call in the same
    // test would destroy the clip of the first rider.
    std::unique_ptr<Engine::AnimationClip> clip_;
};

TEST_F(FootSoundTest, AStepSoundsAtEachMomentAndAJumpOverTwoFiresOneAFrame) {
    FootSoundController* controller = nullptr;
    StartWithScene("Main", [&] { controller = &Rider(); });
    GameManager::inGameplay = true;
    ASSERT_EQ(controller->animEvents.size(), 1u);
    EXPECT_EQ(controller->animEvents[0].eventTimes, (std::vector<float>{0.25f, 0.75f}));
    auto& animation = *controller->GetComponent<Engine::AnimationPlayer>();
    animation.Play("RideLoop");
    // Just short of the first moment at 0.25, so one frame must leave the index at 0.
    animation.State("RideLoop")->SetTime(0.2f);
    RunFrames(1);
    EXPECT_EQ(controller->animEvents[0].eventIndex, 0);

    // Jumps past both 0.25 and 0.75. The first frame fires 0.25 and moves the index to 1; the next
    // fires 0.75 and brings the index back to 0 with both flags set.
    animation.State("RideLoop")->SetTime(0.8f);
    RunFrames(1);
    EXPECT_EQ(controller->animEvents[0].eventIndex, 1) << "only the first moment fires in the frame of the jump";
    EXPECT_TRUE(controller->defaultFootClips[0].IsPlaying());
    RunFrames(1);
    EXPECT_EQ(controller->animEvents[0].eventIndex, 0);
    EXPECT_EQ(controller->animEvents[0].eventFired, (std::vector<uint8_t>{1, 1}));
    // From about 0.8 this runs to about 1.3, which is 0.3 in the second pass: 0.25 has fired again
    // and 0.75 has not.
    RunSeconds(0.5);
    EXPECT_EQ(controller->animEvents[0].eventFired, (std::vector<uint8_t>{1, 0})) << "the wrap began a new pass";
}

TEST_F(FootSoundTest, MomentsChangedDuringAPassAreTakenUpSafely) {
    FootSoundController* controller = nullptr;
    StartWithScene("Main", [&] { controller = &Rider(); });
    GameManager::inGameplay = true;
    auto& animation = *controller->GetComponent<Engine::AnimationPlayer>();
    animation.Play("RideLoop");
    animation.State("RideLoop")->SetTime(0.8f);
    RunFrames(1);
    ASSERT_EQ(controller->animEvents[0].eventIndex, 1);
    // The index is 1 when the list becomes empty, so it points past the end. The two frames must
    // cope with that, and the flags must then shrink to the single new moment.
    controller->EDITOR_ClearEventTimes("RideLoop");
    RunFrames(2);
    controller->EDITOR_AddEventTime("RideLoop", 0.5f);
    RunSeconds(1.5);
    EXPECT_EQ(controller->animEvents[0].eventFired.size(), 1u);
    EXPECT_LT(controller->animEvents[0].eventIndex, 1);
}

TEST_F(FootSoundTest, AFadedClipStepsSilentlyAndNoRunMeansNoSound) {
    FootSoundController* controller = nullptr;
    StartWithScene("Main", [&] { controller = &Rider(); });
    auto& animation = *controller->GetComponent<Engine::AnimationPlayer>();
    animation.Play("RideLoop");
    // The 0.25 moment goes by in this half second, but the run flag has not been set by this test
    // yet.
    RunSeconds(0.5);
    EXPECT_FALSE(controller->defaultFootClips[0].usedSource) << "outside a run";
    GameManager::inGameplay = true;
    animation.State("RideLoop")->weight = 0.3f;
    // One full loop passes both moments at weight 0.3. No source is taken, yet the time of the
    // last step still advances.
    RunSeconds(1);
    EXPECT_FALSE(controller->defaultFootClips[0].usedSource);
    EXPECT_GT(FootAnimEvent::lastPlayedSoundTime, 0) << "the bookkeeping goes on";
}

TEST_F(FootSoundTest, OverlappingGroundsKeepTheLastEnteredUntilAllAreLeft) {
    FootSoundController* controller = nullptr;
    SceneObject* car = nullptr;
    StartWithScene("Main", [&] {
        controller = &Rider();
        CustomFootClip sand;
        sand.footTypeSound = FootTypeEnum::SAND;
        // The half volume marks the controller's own sand set, so the last check can tell it from
        // the set carried by the sand zone.
        sand.clips[0].volume = 0.5f;
        controller->customFootClips = {sand};
        const auto zone = [&](float z, float length, CustomFootClip set) {
            auto& object = SceneObject::Create("Zone");
            object.transform().SetPosition({0, 0, z});
            object.AddComponent<Engine::BoxCollider>().size = {4, 4, length};
            object.AddComponent<FootSoundCustomTrigger>().footClips = std::move(set);
        };
        // Along z the grass covers 0 to 10, the mud 5 to 20 and the sand 28 to 32. At 10 units a
        // second from -2, the car is near 3 after 0.5 s, 8 after 1 s, 14 after 1.6 s, 24 after 2.6
        // s and 29 after 3.1 s.
        zone(5, 10, Ground(FootTypeEnum::GRASS));
        zone(12.5f, 15, Ground(FootTypeEnum::MUD));
        zone(30, 4, Ground(FootTypeEnum::SAND));
        car = &Vehicle({0, 0, -2}).object();
        // A unit cube keeps the moments of entry and exit close to the car's position, which the
        // timings below depend on.
        car->GetComponent<Engine::BoxCollider>()->size = {1, 1, 1};
    });
    car->GetComponent<Engine::Body>()->SetVelocity({0, 0, 10});
    RunSeconds(0.5);
    EXPECT_EQ(controller->usedCustomFootType, FootTypeEnum::GRASS);
    RunSeconds(0.5);
    EXPECT_EQ(controller->usedCustomFootType, FootTypeEnum::MUD);
    RunSeconds(0.6);
    EXPECT_EQ(controller->usedCustomFootType, FootTypeEnum::MUD) << "left the grass, still in the mud";
    EXPECT_EQ(FootSoundCustomTrigger::triggerCount, 1);
    RunSeconds(1);
    EXPECT_EQ(controller->usedCustomFootType, FootTypeEnum::NONE);
    EXPECT_TRUE(controller->usedCustomFootClips.empty());
    RunSeconds(0.5);
    ASSERT_EQ(controller->usedCustomFootType, FootTypeEnum::SAND);
    EXPECT_FLOAT_EQ(controller->usedCustomFootClips[0].volume, 0.5f) << "the controller's own sand wins";
}

}  // namespace
