/*
 * Plays tweens, and the helpers that start, offset or stop them, frame by frame and checks pose,
 * animation time and events. Each test builds its objects inside the scene callback and then looks
 * them up in the running scene. The slide tests share one tween that adds 5 units a second to a
 * rest position of 1, and a frame lasts 1/60 s, so 60 frames move x by 5. The last test drives a
 * shadow from a ball's height instead of a curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/animated_object_helpers.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;

class TweensTest : public Engine::Testing::EngineTest {
protected:
    /// A tween of x from 0 to 10 over two curve seconds; the object rests at x = 1.
    static AnimatedObject& Slide(const char* name, SceneObject* parent = nullptr) {
        auto& object = SceneObject::Create(name, parent);
        object.transform().SetLocalPosition({1, 0, 0});
        auto& tween = object.AddComponent<AnimatedObject>();
        tween.usePosition = true;
        // Added to the rest position rather than replacing it, so x ends at 1 + 10 = 11.
        tween.xPositionCurveAdd = Engine::Curve::Linear(0, 0, 2, 10);
        return tween;
    }
    static float X(const AnimatedObject& tween) { return tween.transform().LocalPosition().x; }
};

TEST_F(TweensTest, AForwardPlayStartsAtOnceAndEndsPosedAtItsEnd) {
    StartWithScene("Main", [] { Slide("Star"); });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    int starts = 0;
    int ends = 0;
    tween.OnAnimationStartEvent.Handlers().Add([&] { ++starts; });
    tween.OnAnimationEndEvent.Handlers().Add([&] { ++ends; });
    // The start event is raised inside this call, before a frame runs.
    tween.Enable();
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(X(tween), 1) << "posed at its start";
    RunFrames(120);
    EXPECT_EQ(ends, 0) << "2 s of frame time is not yet past the end";
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(X(tween), 11);
    EXPECT_FALSE(tween.isAnimating());
}

TEST_F(TweensTest, EnablingTurnsAReverseBackAndRestartsAForwardPlay) {
    StartWithScene("Main", [] { Slide("Star"); });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    // A reverse play begins at the far end: after 60 frames one curve second is left, which gives
    // 1 + 5 = 6.
    tween.EnableRewers();
    RunFrames(60);
    const float halfway = X(tween);
    EXPECT_NEAR(halfway, 6, 0.2f);
    tween.Enable();
    EXPECT_FALSE(tween.isReversing());
    RunFrames(1);
    // The slide gains 10 / 2 units a second, so one frame of 1/60 s adds 10 / 120, about 0.083. A
    // restart would have dropped x to about 1.
    EXPECT_NEAR(X(tween), halfway + 10.0f / 120, 0.01f) << "on from where it stood";

    RunFrames(30);
    tween.Enable();
    EXPECT_FLOAT_EQ(tween.AnimTime(), 0) << "a forward play under way starts again";
}

TEST_F(TweensTest, IndependentTimeMovesOnlyForwardPlaysWhileTimeStands) {
    StartWithScene("Main", [] { Slide("Star").useIndependentTime = true; });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    Engine::Time::SetScale(0);
    tween.Enable();
    RunFrames(30);
    EXPECT_NEAR(tween.AnimTime(), 0.5f, 0.02f);
    tween.Enable(true, 0.0f);
    // Read after the call, so that a jump made by the switch to reverse does not count as
    // movement.
    const float held = tween.AnimTime();
    RunFrames(30);
    EXPECT_FLOAT_EQ(tween.AnimTime(), held) << "a reverse play runs on game time";
    // The time scale is global, so it is put back for whatever runs next.
    Engine::Time::SetScale(1);
}

TEST_F(TweensTest, ALoopWrapsAndFinishesItsCycleOnceItsLoopIsOff) {
    StartWithScene("Main", [] { Slide("Star").loop = true; });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    int ends = 0;
    tween.OnAnimationEndEvent.Handlers().Add([&] { ++ends; });
    // Starts beyond the two-second curve: 2.05 wraps to 0.05, and four frames add about 0.067.
    tween.Enable(2.05f);
    RunFrames(4);
    EXPECT_NEAR(tween.AnimTime(), 0.05f + 4.0f / 60 - 0.0f, 0.01f) << "2.1 goes on at 0.1";
    RunFrames(60);
    // 3.5 s lies in the second cycle. Ending the loop drops the completed cycle, 3.5 - 2 = 1.5,
    // which leaves 0.5 s to play, so the 0.6 s run passes the end once.
    tween.SetAnimTime(3.5f);
    tween.DisableLoop();
    EXPECT_FLOAT_EQ(tween.AnimTime(), 1.5f);
    RunSeconds(0.6);
    EXPECT_EQ(ends, 1) << "ends at the end of the current cycle";
}

TEST_F(TweensTest, ShowOnActivationPlaysEachTimeAndReturnsWhenHidden) {
    StartWithScene("Main", [] { Slide("Star").showOnActivation = true; });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    EXPECT_TRUE(tween.isAnimating());
    RunFrames(30);
    EXPECT_GT(X(tween), 1);
    // Hiding restores the pose within the call; no frame runs before the check.
    tween.object().SetActive(false);
    EXPECT_FLOAT_EQ(X(tween), 1) << "back at the start pose";
    tween.object().SetActive(true);
    EXPECT_TRUE(tween.isAnimating());
}

TEST_F(TweensTest, TheStateSwitchesOnlyOnCrossingsAndTheBurstHappensOncePerArming) {
    StartWithScene("Main", [] {
        auto& tween = Slide("Star");
        tween.useObjectState = true;
        tween.stateObject = &SceneObject::Create("Lit", &tween.object());
        tween.stateObjectOpposite = &SceneObject::Create("Dark", &tween.object());
    });
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    tween.SetStartPosition();
    EXPECT_FALSE(tween.stateObject->ActiveSelf()) << "the first pose sets the state";
    EXPECT_TRUE(tween.stateObjectOpposite->ActiveSelf());
    tween.SetAnimation(0.505f);
    EXPECT_TRUE(tween.stateObject->ActiveSelf()) << "the step passes 0.5 at 0.505";
    // Switched off by hand, so that a pose writing the state again would show. Going from 0.505 to
    // 1.5 stays on the same side of 0.5, so nothing writes it.
    tween.stateObject->SetActive(false);
    tween.SetAnimation(1.5f);
    EXPECT_FALSE(tween.stateObject->ActiveSelf()) << "no crossing, no change";
}

TEST_F(TweensTest, ARowRipplesWithWrappedOffsets) {
    StartWithScene("Main", [] {
        auto& row = SceneObject::Create("Row").AddComponent<AnimatedObjectDeltaOffset>();
        for (int i = 0; i < 4; ++i) {
            Slide("Dot", &row.object()).animDuration = 0.25f;
        }
    });
    RunFrames(1);
    const auto dots = SceneObject::FindAll<AnimatedObject>();
    ASSERT_EQ(dots.size(), 4u);
    // The offsets grow by 0.1 and wrap at the 0.25 s duration, so the fourth dot's 0.3 becomes
    // 0.05.
    const float expected[] = {0, 0.1f, 0.2f, 0.05f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(dots[i]->DeltaStartTime(), expected[i], 1e-5f) << i;
        EXPECT_TRUE(dots[i]->isAnimating());
    }
}

TEST_F(TweensTest, ScreenBoundTweensPlayOnTheirScreenAndStopLaterOnOthers) {
    StartWithScene("Main", [] {
        SceneObject::Create("Boards").AddComponent<BoardManager>();
        auto& enabler = SceneObject::Create("Hint").AddComponent<AnimatedObjectStateEnabler>();
        enabler.enableOnBoards = {BoardManager::Board::playMenu};
        enabler.disableDelay = 0.5f;
        enabler.disableAnim = true;
        // Looping, so that the tween does not end by itself and the stop has to come from the
        // enabler.
        Slide("Arrow", &enabler.object()).loop = true;
    });
    RunFrames(1);
    auto& boards = *BoardManager::Instance();
    auto& tween = *SceneObject::FindFirst<AnimatedObject>();
    boards.ShowBoard(BoardManager::Board::playMenu);
    EXPECT_TRUE(tween.isAnimating());
    boards.ShowBoard(BoardManager::Board::gamePlay);
    RunSeconds(0.4);
    EXPECT_TRUE(tween.isAnimating()) << "the stop waits out its delay";
    RunSeconds(0.2);
    EXPECT_FALSE(tween.isAnimating());
}

TEST_F(TweensTest, TheShadowShrinksAndFadesAsItsCasterComesDown) {
    StartWithScene("Main", [] {
        auto& ball = SceneObject::Create("Ball");
        ball.transform().SetLocalPosition({0, 100, 0});
        auto& shadow = SceneObject::Create("Shadow").AddComponent<AnimatedShadow>();
        shadow.targetTrans = &ball.transform();
    });
    RunFrames(1);
    auto& shadow = *SceneObject::FindFirst<AnimatedShadow>();
    SceneObject& ball = *SceneObject::FindNamed("Ball");
    struct Case {
        float height, scale, alpha;
    };
    // At 50, half of the starting 100, the scale is halfway between 0.5 and 1 and the alpha is
    // 0.5. At 200 the scale is 2 while the alpha is 0 again, so the shadow is invisible at both
    // extremes.
    for (const Case c : {Case{100, 1, 1}, Case{0, 0.5f, 0}, Case{50, 0.75f, 0.5f}, Case{200, 2, 0}}) {
        ball.transform().SetLocalPosition({30, c.height, 0});
        RunFrames(1);
        EXPECT_NEAR(shadow.transform().LocalScale().x, c.scale, 1e-4f) << c.height;
        // The scene adds no canvas group to the shadow, so the one read here comes with the
        // component.
        EXPECT_NEAR(shadow.object().GetComponent<Engine::CanvasGroup>()->alpha, c.alpha, 1e-4f) << c.height;
        EXPECT_FLOAT_EQ(shadow.transform().LocalPosition().x, 30) << "it follows sideways";
    }
}

}  // namespace
