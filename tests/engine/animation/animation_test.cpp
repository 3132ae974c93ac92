// Clips and the player: sampling, states, wrap modes, speeds, cross-fades, queues and events.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_player.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/support/engine_test.hpp"

namespace AnimationTests {

/// A component with animated fields and methods that clip events call.
class Lamp : public Engine::Component {
public:
    float intensity = 0;
    Engine::Vec3 offset;
    bool lit = false;
    std::vector<std::string> calls;
    void Flash(std::string what) { calls.push_back("Flash " + what); }
    void Ping() { calls.push_back("Ping"); }
};

}  // namespace AnimationTests

ENGINE_TYPE(AnimationTests::Lamp, Engine::Component, FIELDS(intensity, offset, lit), METHODS(Flash, Ping));

namespace AnimationTests {
namespace {

using namespace Engine;

class AnimationTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Animated");
        RunFrames(1);
    }
    /// Runs frames of `seconds` each.
    void Run(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(seconds);
            Frame::Run();
        }
    }

    /// Moves "Door" from x 0 to 10 over 2 s, turns it 90° about y, and dims the lamp from 1 to 0.
    std::unique_ptr<AnimationClip> DoorClip(const std::string& name = "Open") {
        auto clip = std::make_unique<AnimationClip>();
        clip->SetName(name);
        clip->AddCurve("Door", "Transform", "localPosition.x", Curve::Linear(0, 0, 2, 10));
        clip->AddCurve("Door", "Transform", "localEulerAngles.y", Curve::Linear(0, 0, 2, 90));
        clip->AddCurve("", "AnimationTests.Lamp", "intensity", Curve::Linear(0, 1, 2, 0));
        clip->AddCurve("", "Lamp", "offset.y", Curve::Linear(0, 0, 2, 4));
        clip->AddCurve("Missing/Child", "Transform", "localPosition.x", Curve::Linear(0, 0, 2, 1));
        return clip;
    }

    SceneObject& House() {
        auto& house = SceneObject::Create("House");
        SceneObject::Create("Door", &house);
        house.AddComponent<Lamp>();
        return house;
    }
    static float DoorX(SceneObject& house) { return house.Find("Door")->transform().LocalPosition().x; }

    /// A player on `house` with the door's "Open" and a 1 s "Shut" that holds the door at x -10; the clips live as
    /// long as the test.
    AnimationPlayer& OpenAndShut(SceneObject& house) {
        clips_.push_back(DoorClip("Open"));
        auto shut = std::make_unique<AnimationClip>();
        shut->SetName("Shut");
        shut->AddCurve("Door", "Transform", "localPosition.x", Curve::Constant(0, 1, -10));
        clips_.push_back(std::move(shut));
        auto& player = house.AddComponent<AnimationPlayer>();
        player.AddClip(*clips_[clips_.size() - 2]);
        player.AddClip(*clips_.back());
        return player;
    }

private:
    std::vector<std::unique_ptr<AnimationClip>> clips_;
};

TEST_F(AnimationTest, ClipSamplesTransformsAndRegisteredFieldsOntoAnyObject) {
    auto clip = DoorClip();
    EXPECT_FLOAT_EQ(clip->Length(), 2);
    auto& first = House();
    auto& second = House();
    clip->SampleAnimation(first, 1);
    clip->SampleAnimation(second, 1.5f);
    EXPECT_NEAR(DoorX(first), 5, 1e-4f);
    EXPECT_NEAR(DoorX(second), 7.5f, 1e-4f);
    EXPECT_NEAR(first.Find("Door")->transform().LocalEulerAngles().y, 45, 1e-2f);
    EXPECT_NEAR(first.GetComponent<Lamp>()->intensity, 0.5f, 1e-4f);
    EXPECT_NEAR(first.GetComponent<Lamp>()->offset.y, 2, 1e-4f);
    // Times outside the clip hold its ends; a pose at 90° about y stays 90°, not another triple.
    clip->SampleAnimation(first, 5);
    EXPECT_NEAR(DoorX(first), 10, 1e-4f);
    EXPECT_NEAR(first.Find("Door")->transform().LocalEulerAngles().y, 90, 1e-2f);
    clip->SampleAnimation(first, -1);
    EXPECT_NEAR(DoorX(first), 0, 1e-4f);
    // A looping clip (a closed route) goes round again instead.
    clip->wrapMode = WrapMode::Loop;
    clip->SampleAnimation(first, 5);
    EXPECT_NEAR(DoorX(first), 5, 1e-3f);
    clip->SampleAnimation(first, -0.5f);
    EXPECT_NEAR(DoorX(first), 7.5f, 1e-3f);
    clip->wrapMode = WrapMode::Once;
    // Thousands of samples on the same object reuse what was found.
    for (int i = 0; i < 20000; ++i) {
        clip->SampleAnimation(first, float(i % 200) / 100);
    }
    EXPECT_NEAR(DoorX(first), 9.95f, 1e-3f);
}

TEST_F(AnimationTest, StatesKeepTimeAndStopAtTheEndOfASinglePass) {
    auto clip = DoorClip();
    auto& house = House();
    auto& player = house.AddComponent<AnimationPlayer>();
    player.AddClip(*clip);
    ASSERT_TRUE(player.Play("Open"));
    AnimationState& state = *player.State("Open");
    EXPECT_FLOAT_EQ(state.Length(), 2);
    Run(50, 0.02);
    EXPECT_NEAR(state.Time(), 1, 1e-4f);
    EXPECT_NEAR(state.NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(DoorX(house), 5, 1e-3f);
    EXPECT_TRUE(player.IsPlaying("Open"));
    Run(60, 0.02);
    EXPECT_FALSE(player.IsPlaying()) << "game logic waits for this, with no screen";
    EXPECT_NEAR(DoorX(house), 10, 1e-4f) << "the last pose is held";

    // A missing clip is a no-op.
    EXPECT_FALSE(player.Play("Close"));
    EXPECT_FALSE(player.CrossFade("Close"));
    EXPECT_FALSE(player.PlayQueued("Close"));
    EXPECT_EQ(player.State("Close"), nullptr);
    EXPECT_NEAR(DoorX(house), 10, 1e-4f);
}

TEST_F(AnimationTest, WrapModesAndSpeedsIncludingZeroAndNegative) {
    struct Case {
        WrapMode mode;
        float speed;
        float startTime;
        float expectedX;  // After 3 s.
        bool playing;
    };
    for (const Case c : {Case{WrapMode::Loop, 1, 0, 5, true}, Case{WrapMode::PingPong, 1, 0, 5, true},
                         Case{WrapMode::HoldLast, 1, 0, 10, true}, Case{WrapMode::Once, 0.5f, 0, 7.5f, true},
                         Case{WrapMode::Once, 0, 0.4f, 2, true}, Case{WrapMode::Once, -1, -1, 0, false},
                         Case{WrapMode::Loop, -1, -1, 5, true}}) {
        auto clip = DoorClip();
        auto& house = House();
        auto& player = house.AddComponent<AnimationPlayer>();
        player.AddClip(*clip);
        AnimationState& state = *player.State("Open");
        state.wrapMode = c.mode;
        state.speed = c.speed;
        player.Play("Open");
        if (c.startTime >= 0) {
            state.SetTime(c.startTime);
        }
        Run(150, 0.02);
        EXPECT_NEAR(DoorX(house), c.expectedX, 1e-3f) << int(c.mode) << " at speed " << c.speed;
        EXPECT_EQ(player.IsPlaying(), c.playing) << int(c.mode) << " at speed " << c.speed;
        DestroyNow(house);
    }
}

TEST_F(AnimationTest, StopRewindCrossFadeAndQueue) {
    auto& house = House();
    auto& player = OpenAndShut(house);

    player.Play("Open");
    Run(25, 0.02);
    player.Stop();
    Run(25, 0.02);
    EXPECT_NEAR(DoorX(house), 2.5f, 1e-3f) << "stopped where it was";
    player.Play("Open");
    Run(1, 0.02);
    EXPECT_NEAR(DoorX(house), 0.1f, 1e-3f) << "a stopped state starts again from the start";
    Run(49, 0.02);
    player.Rewind("Open");
    Run(1, 0.02);
    EXPECT_NEAR(DoorX(house), 0.1f, 1e-3f);

    // Half-way through a 1 s fade the door is between both clips.
    Run(49, 0.02);  // Open is at x 5.
    player.CrossFade("Shut", 1);
    Run(25, 0.02);
    EXPECT_NEAR(player.State("Open")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(player.State("Shut")->weight, 0.5f, 1e-3f);
    EXPECT_NEAR(DoorX(house), (7.5f + -10) / 2, 0.05f);
    Run(26, 0.02);
    EXPECT_FALSE(player.IsPlaying("Open"));
    EXPECT_NEAR(DoorX(house), -10, 1e-3f);

    // Queued after the running clip ends.
    player.Play("Shut");
    player.PlayQueued("Open");
    Run(25, 0.02);
    EXPECT_TRUE(player.IsPlaying("Shut"));
    EXPECT_FALSE(player.IsPlaying("Open"));
    Run(30, 0.02);
    EXPECT_TRUE(player.IsPlaying("Open"));
}

// A queued cross-fade waits for the running clip to end and then fades in from the pose it left, over its own time;
// with nothing running, or queued to start now, it fades in at once.
TEST_F(AnimationTest, AQueuedCrossFadeFadesInFromThePoseTheRunningClipLeft) {
    auto& house = House();
    auto& player = OpenAndShut(house);

    player.Play("Shut");
    ASSERT_TRUE(player.CrossFadeQueued("Open", 1));
    Run(40, 0.02);
    EXPECT_TRUE(player.IsPlaying("Shut"));
    EXPECT_FALSE(player.IsPlaying("Open")) << "it waits for the running clip";
    Run(15, 0.02);  // Shut ended at 1 s.
    ASSERT_TRUE(player.IsPlaying("Open"));
    const float weight = player.State("Open")->weight;
    EXPECT_NEAR(weight, player.State("Open")->Time(), 1e-4f) << "1 s of fade: the weight grows as its clip runs";
    EXPECT_GT(weight, 0.05f);
    EXPECT_LT(weight, 0.2f);
    EXPECT_LT(DoorX(house), -2) << "still mostly where Shut left it, far from Open's own 0.5 or less";
    EXPECT_GT(DoorX(house), -10);
    Run(60, 0.02);
    EXPECT_FLOAT_EQ(player.State("Open")->weight, 1);
    EXPECT_NEAR(DoorX(house), player.State("Open")->Time() * 5, 1e-3f) << "the fade is over";

    for (const QueueMode mode : {QueueMode::AfterOthers, QueueMode::Now}) {
        player.Stop();
        if (mode == QueueMode::Now) {
            player.Play("Shut");
        }
        ASSERT_TRUE(player.CrossFadeQueued("Open", 0.5f, mode));
        EXPECT_TRUE(player.IsPlaying("Open")) << "nothing to wait for, or not waiting";
        EXPECT_FLOAT_EQ(player.State("Open")->weight, 0) << "it fades in from nothing";
        Run(13, 0.02);
        EXPECT_NEAR(player.State("Open")->weight, 0.52f, 1e-3f);
        EXPECT_EQ(player.IsPlaying("Shut"), mode == QueueMode::Now) << "what ran fades out beside it";
    }
    EXPECT_FALSE(player.CrossFadeQueued("Close", 1)) << "a missing clip is a no-op";
}

// A blend lays a clip over the running one at a share of its own, and leaves the running one alone.
TEST_F(AnimationTest, BlendFadesOneClipInOverTheOthersToItsWeight) {
    auto& house = House();
    auto& player = OpenAndShut(house);

    player.Play("Open");
    Run(10, 0.02);
    player.Blend("Shut", 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(player.State("Shut")->weight, 0) << "a stopped clip fades in from nothing";
    Run(10, 0.02);
    EXPECT_TRUE(player.IsPlaying("Open"));
    EXPECT_FLOAT_EQ(player.State("Open")->weight, 1);
    EXPECT_FLOAT_EQ(player.State("Shut")->weight, 0.5f);
    EXPECT_NEAR(DoorX(house), (2.0f * 1 + -10 * 0.5f) / 1.5f, 0.05f) << "blended by weight";
    player.Blend("Open", 0.25f, 0);
    EXPECT_FLOAT_EQ(player.State("Open")->weight, 0.25f) << "no fade time sets the weight at once";
    EXPECT_FALSE(player.Blend("Missing", 1, 0.1f));
}

// A bent elbow past 90 degrees reads back as another triple of angles; blended in at a part share, the old axis by
// axis mix of the two triples flung the forearm round.
TEST_F(AnimationTest, APartShareTurnsTheLimbTowardTheClipsRotation) {
    auto bend = std::make_unique<AnimationClip>();
    bend->SetName("Bend");
    bend->AddCurve("Door", "Transform", "localEulerAngles.x", Curve::Constant(0, 1, -120));
    bend->AddCurve("Door", "Transform", "localEulerAngles.y", Curve::Constant(0, 1, 0));
    bend->AddCurve("Door", "Transform", "localEulerAngles.z", Curve::Constant(0, 1, 0));
    auto& house = House();
    Transform& door = house.Find("Door")->transform();
    door.SetLocalEulerAngles({-100, 0, 0});
    auto& player = house.AddComponent<AnimationPlayer>();
    player.AddClip(*bend);
    player.Blend("Bend", 0.5f, 0);
    player.Sample();
    EXPECT_LT(Quat::Angle(door.LocalRotation(), Quat::Euler(-110, 0, 0)), 0.5f);
}

TEST_F(AnimationTest, DefaultClipPlaysByItselfAndEventsCallRegisteredMethods) {
    auto clip = DoorClip();
    clip->wrapMode = WrapMode::Loop;
    clip->AddEvent({1.0f, "Flash", "half"});
    clip->AddEvent({2.0f, "Ping"});
    // Set up as a scene file does: fields first, then the object comes alive.
    auto& house = House();
    house.SetActive(false);
    auto& player = house.AddComponent<AnimationPlayer>();
    player.clip = clip.get();
    house.SetActive(true);
    Run(1, 0.02);
    EXPECT_TRUE(player.IsPlaying("Open"));
    Run(154, 0.02);  // Past 3 s: the first event twice, the second once.
    const auto& calls = house.GetComponent<Lamp>()->calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "Flash half");
    EXPECT_EQ(calls[1], "Ping");
    EXPECT_EQ(calls[2], "Flash half");

    // At time scale 0 the clip holds.
    const float x = DoorX(house);
    Time::SetScale(0);
    Run(30, 0.02);
    EXPECT_FLOAT_EQ(DoorX(house), x);
    Time::SetScale(1);
}

}  // namespace
}  // namespace AnimationTests
