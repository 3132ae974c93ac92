/*
 * Runs level intros from the tap to their end and checks what moves, what plays and in which order
 * the events arrive. The fixture listens to three static events of AnimationBeginningGame and
 * writes them as words into one list, which the tests compare as a sequence. Two builders make the
 * intros: a body pushed along z to a mark, and a figure that plays a clip. They are called inside
 * StartWithScene, so the intro belongs to the scene from its start; a few frames then run before
 * StartAnimation stands in for the tap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/game/characters/characters_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

struct Listener : Engine::Tracked {};

class IntroTest : public CharacterTesting::CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        // The counter is static and goes up by one with each intro start, so -1 makes the first
        // start of a test number 0.
        AnimationBeginningGame::SlowMotionCounter = -1;
        AnimationBeginningGame::OnAnimationEnded.Add(listener, [this] { events.push_back("ended"); });
        AnimationBeginningGame::OnAnimationStarting.Add(listener, [this] { events.push_back("starting"); });
        AnimationBeginningGame::OnRigidReleased.Add(listener, [this] { events.push_back("released"); });
    }

    /// A pushed intro body at `position`, facing +z, whose push ends at z `mark`.
    AnimationBeginningGame& PushedBody(Vec3 position, float mark, float actionTime) {
        auto& object = SceneObject::Create("Intro Body");
        object.transform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>();
        auto& body = object.AddComponent<Engine::Body>();
        // Without gravity the body keeps its height, so the push along z is the motion that
        // counts.
        body.useGravity = false;
        auto& intro = object.AddComponent<AnimationBeginningGame>();
        intro.isRigidVehicle = true;
        intro.ZPos = mark;
        intro.actionTime = actionTime;
        intro.onJumpEventDelay = 0;
        return intro;
    }

    /// An intro that plays the one-second clip "Jump".
    AnimationBeginningGame& ClipIntro() {
        auto& object = SceneObject::Create("Intro Figure");
        // The fixture owns the clip, so it lives on after this function returns. A second call in
        // the same test would destroy the first clip.
        clip_ = std::make_unique<Engine::AnimationClip>();
        clip_->length = 1;
        auto& animation = object.AddComponent<Engine::AnimationPlayer>();
        // Nothing plays until the intro asks for it, so a playing "Jump" is proof that the intro
        // started it.
        animation.playAutomatically = false;
        animation.AddClip(*clip_, "Jump");
        auto& intro = object.AddComponent<AnimationBeginningGame>();
        intro.animation = Engine::Ref<Engine::AnimationPlayer>(animation);
        intro.animationToPlay = "Jump";
        // At speed 2 the one-second clip takes half a second, the same as the action time.
        intro.animationSpeed = 2;
        intro.actionTime = 0.5f;
        return intro;
    }

    Listener listener;
    std::vector<std::string> events;

private:
    std::unique_ptr<Engine::AnimationClip> clip_;
};

TEST_F(IntroTest, SlowMotionIsPacedByTheRemoteIntervalAndAnIntervalOfZeroAllowsOnlyTheFirst) {
    StartWithScene("Main");
    struct Case {
        const char* interval;
        std::vector<bool> enabledAtStarts;  ///< From the first intro start of the process on.
    };
    // Slow motion is on when the start's number, counted from 0, is a multiple of the interval:
    // with 3 it is on at starts 0 and 3. Both 1 and -1 turn it on at each start listed, and 0 at
    // the first alone.
    const Case cases[] = {
        {"2", {true, false, true, false, true}},
        {"3", {true, false, false, true, false}},
        {"1", {true, true, true}},
        {"-1", {true, true, true}},
        {"0", {true, false, false}},
    };
    for (const auto& c : cases) {
        Utils::RemoteValue::RemoteConfigFetchedSuccess({{"GAME_SLOWMOTION_INTERVAL", c.interval}});
        for (size_t start = 0; start < c.enabledAtStarts.size(); ++start) {
            // Setting the counter stands in for playing that many intros, since SlowMotionEnabled
            // reads it without changing it.
            AnimationBeginningGame::SlowMotionCounter = static_cast<int>(start);
            EXPECT_EQ(AnimationBeginningGame::SlowMotionEnabled(), c.enabledAtStarts[start])
                << "interval " << c.interval << ", intro start " << start + 1;
        }
    }
}

TEST_F(IntroTest, TheBodyIsPushedToItsMarkAndReleasedAlongItsForwardThenTheIntroEnds) {
    AnimationBeginningGame* intro = nullptr;
    // From z 4 to the mark at z 8 is 4 m, which a push of 4 m/s covers in one second. The body is
    // therefore on its way at 0.5 s, near z 6, and released by 1.5 s.
    StartWithScene("Main", [&] { intro = &PushedBody({0, 0, 4}, 8, 1); });
    RunFrames(2);
    intro->velocityMgn = 10;
    intro->StartAnimation();
    EXPECT_TRUE(intro->IsDuring());
    EXPECT_EQ(events, std::vector<std::string>{"starting"});
    Engine::Body& body = *intro->object().GetComponent<Engine::Body>();
    RunSeconds(0.5);
    EXPECT_TRUE(intro->IsDuring());
    EXPECT_TRUE(body.Kinematic());
    EXPECT_GT(body.Position().z, 5.0f) << "pushed at 4 m/s, its distance from the origin over one second";
    RunSeconds(1);
    EXPECT_FALSE(intro->IsDuring());
    EXPECT_FALSE(body.Kinematic());
    // On release the push speed of 4 gives way to velocityMgn along the body's forward, here 10
    // along +z.
    EXPECT_NEAR(body.Velocity().z, 10, 0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"starting", "released", "ended"}));
    EXPECT_EQ(AnimationBeginningGame::SlowMotionCounter, 0);
}

TEST_F(IntroTest, ABodyReleasedBeforeTheTapEndsTheIntroRatherThanHoldingTheLaunchForever) {
    AnimationBeginningGame* intro = nullptr;
    StartWithScene("Main", [&] { intro = &PushedBody({0, 0, 9}, 8, 0.5f); });
    RunFrames(2);
    EXPECT_FALSE(intro->vehicleRigid) << "at its mark already: released at the first physics step";
    intro->StartAnimation();
    RunSeconds(1);
    EXPECT_FALSE(intro->IsDuring());
    // The body was let go before the tap, yet "released" follows "starting": the release is
    // announced as part of the intro, so listeners still get the usual order.
    EXPECT_EQ(events, (std::vector<std::string>{"starting", "released", "ended"}));
}

TEST_F(IntroTest, APushThatGoesNowhereEndsTheIntro) {
    // A body at the world origin, or no action time, has no push speed and would never reach its mark.
    for (const float actionTime : {1.0f, 0.0f}) {
        // Both passes share one list, so the words of the first must not be left to satisfy the
        // check of the second.
        events.clear();
        AnimationBeginningGame* intro = nullptr;
        StartWithScene("Main",
                       [&] { intro = &PushedBody(actionTime > 0 ? Vec3{0, 0, 0} : Vec3{0, 0, 3}, 8, actionTime); });
        RunFrames(2);
        intro->StartAnimation();
        RunSeconds(1.5);
        EXPECT_FALSE(intro->IsDuring()) << "action time " << actionTime;
        EXPECT_EQ(events.back(), "ended") << "action time " << actionTime;
        // With an action time of zero, dividing the distance by it would give an infinite speed,
        // which would show up here as a position that is not finite.
        EXPECT_TRUE(std::isfinite(intro->object().transform().Position().z));
    }
}

TEST_F(IntroTest, TheTapClipKeepsItsRealTimePaceInSlowMotionAndIsLeftUndividedWhileTimeIsStopped) {
    AnimationBeginningGame* intro = nullptr;
    StartWithScene("Main", [&] { intro = &ClipIntro(); });
    RunFrames(1);
    intro->animationIgnoreTimeScale = true;
    Engine::Time::SetScale(0.5f);
    intro->StartAnimation();
    // The speed is divided by the time scale to cancel the slow motion: 2 / 0.5 = 4.
    EXPECT_FLOAT_EQ(intro->animation->State("Jump")->speed, 4);
    Engine::Time::SetScale(0);  // As while an ad shows.
    intro->StartAnimation();
    // Dividing by a scale of zero would give an infinite speed, so the authored speed of 2 is used
    // as it is.
    EXPECT_FLOAT_EQ(intro->animation->State("Jump")->speed, 2);
    // The time scale is global, so it is put back for whatever runs next.
    Engine::Time::SetScale(1);
}

TEST_F(IntroTest, TheEarlyPartsOfTheTapComeBeforeItsSoundsAndTheStartEvent) {
    AnimationBeginningGame* intro = nullptr;
    SceneObject* shown = nullptr;
    Engine::Body* loose = nullptr;
    StartWithScene("Main", [&] {
        intro = &ClipIntro();
        shown = &SceneObject::Create("Banner");
        shown->SetActive(false);
        intro->enableObjectsOnStartAnimation.emplace_back(*shown);
        loose = &Crate("Crate", {0, 2, 0});
        loose->SetKinematic(true);
        intro->releaseRigids.emplace_back(*loose);
        // The crate is let go at the tap itself and does not wait for the action time of 0.5 s.
        intro->relesedRigidsWillIgnoreActionTime = true;
        intro->velocityMin = {0, 5, 0};
        intro->velocityMax = {0, 5, 0};
        intro->useSlowMotionOnHit = true;
    });
    RunFrames(1);
    // The handler notes whether the banner is already visible when the jump is announced, which
    // turns the order of the two into a word that can be compared.
    intro->OnJump.Handlers().Add(listener,
                                 [&] { events.push_back(shown->ActiveSelf() ? "jump after banner" : "jump"); });
    intro->StartAnimation();
    EXPECT_EQ(events, (std::vector<std::string>{"jump after banner", "released", "starting"}));
    EXPECT_FALSE(loose->Kinematic());
    RunFrames(2);
    // Minimum and maximum are the same, so the crate leaves at exactly 5 m/s upwards; two frames
    // of gravity take off only about 0.3.
    EXPECT_GT(loose->Velocity().y, 4.0f);
    // The mark is static, so it is cleared here to make sure that it is the intro's end that sets
    // it.
    RagdollSkeleton::WasSlowMotion = false;
    RunSeconds(0.6);
    EXPECT_EQ(events.back(), "ended");
    EXPECT_TRUE(RagdollSkeleton::WasSlowMotion) << "the end's slow motion marks the scene";
    EXPECT_LT(Engine::Time::Scale(), 0.5f);
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(IntroTest, ASequenceIntroPlaysItsStepsInOrderAndUsesThemUp) {
    AnimationBeginningGame* intro = nullptr;
    StartWithScene("Main", [&] { intro = &ClipIntro(); });
    RunFrames(1);
    intro->USE_AnimationSeqOnTap = true;
    // At speed 1 the clip lasts its full second, so one step takes 0.2 + 1 + 0.3 = 1.5 s. The
    // checks fall at 0.1 s (waiting), 0.4 s (playing), 1.6 s (first step over) and 3.2 s (both
    // over, due at 3.0 s).
    intro->animationSpeed = 1;
    AnimationSeq first;
    first.delayBefore = 0.2f;
    first.animationName = "Jump";
    first.delayAfter = 0.3f;
    AnimationSeq second = first;
    intro->animationsSeqOnTap = {first, second};
    intro->StartAnimation();
    auto& animation = *intro->animation;
    RunSeconds(0.1);
    EXPECT_FALSE(animation.IsPlaying("Jump")) << "waits its delay first";
    RunSeconds(0.3);
    EXPECT_TRUE(animation.IsPlaying("Jump"));
    EXPECT_EQ(intro->animationsSeqOnTap.size(), 2u);
    RunSeconds(1.2);
    EXPECT_EQ(intro->animationsSeqOnTap.size(), 1u) << "a step goes once its clip and its wait are over";
    RunSeconds(1.6);
    EXPECT_TRUE(intro->animationsSeqOnTap.empty());
}

}  // namespace
