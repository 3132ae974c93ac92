/*
 * Builds small widgets on a test canvas, drives them with frames, taps or direct pointer calls,
 * and checks what they leave on their transform, colour, size or events. A test usually hands
 * StartCanvas a lambda that adds the widget and keeps a raw pointer to it. That pointer is used as
 * soon as StartCanvas returns, so the lambda has to run within the call. Time then moves on
 * through RunFrames or RunSeconds, and a check with neither before it expects the widget to act at
 * once, inside the call just made.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/application_pause_helper.hpp"
#include "game/screens/button_widgets.hpp"
#include "game/screens/color_changers.hpp"
#include "game/screens/layout_helpers.hpp"
#include "game/screens/ui_input_controller.hpp"
#include "game/screens/ui_pictures.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::Color;
using Engine::SceneObject;

class WidgetsTest : public Engine::Testing::UiTest {};

TEST_F(WidgetsTest, AOneOffWobbleStopsOnItsLastAngleAndResetPutsItBack) {
    RotateButton* wobble = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Upgrade", {0.5f, 0.5f}, {0, 0}, {200, 100});
        rect.transform().SetLocalEulerAngles({0, 0, 5});
        wobble = &rect.object().AddComponent<RotateButton>();
        // The curve climbs 20 degrees a second, to 30 at 1.5 s. At 1.4 s it already gives 28, so a
        // last angle taken a little early still clears the 25 checked below.
        wobble->angleZ = Engine::Curve::Linear(0, 0, 1.5f, 30);
        wobble->playOnce = true;
    });
    wobble->Enable();
    // The two runs bracket the end of the curve: 1.4 s is short of 1.5 s, and 0.2 s more makes 1.6
    // s.
    RunSeconds(1.4);
    EXPECT_TRUE(wobble->Enabled());
    RunSeconds(0.2);
    EXPECT_FALSE(wobble->Enabled()) << "1.5 s of game time";
    const float last = wobble->transform().LocalEulerAngles().z;
    EXPECT_GT(last, 25);
    RunFrames(5);
    EXPECT_FLOAT_EQ(wobble->transform().LocalEulerAngles().z, last);
    // The box started at 5 degrees rather than 0, so this tells a reset to the starting angle from
    // a plain zeroing.
    wobble->Reset();
    EXPECT_NEAR(wobble->transform().LocalEulerAngles().z, 5, 1e-3f);
}

TEST_F(WidgetsTest, ASquashSnapsSmallAndGrowsBack) {
    ButtonAnimation* squash = nullptr;
    StartCanvas(
        [&] { squash = &Box("Play", {0.5f, 0.5f}, {0, 0}, {200, 100}).object().AddComponent<ButtonAnimation>(); });
    squash->Go();
    // No frame has run since Go, so Go itself must set the half scale; the frames that follow only
    // grow it back.
    EXPECT_FLOAT_EQ(squash->transform().LocalScale().y, 0.5f);
    RunSeconds(0.5);
    EXPECT_FALSE(squash->Going());
    // The scale is compared exactly, so the animation has to finish on 1 and not merely come close
    // to it.
    EXPECT_EQ(squash->transform().LocalScale(), Engine::Vec3(1, 1, 1));
}

TEST_F(WidgetsTest, TheLevelUpBurstEndsAfterOneAndAHalfSeconds) {
    ButtonLevelUpParticle* burst = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Burst", {0.5f, 0.5f}, {0, 0}, {200, 100});
        burst = &rect.object().AddComponent<ButtonLevelUpParticle>();
        auto& flash = Box("Flash", {0.5f, 0.5f}, {0, 0}, {200, 100}, &rect.object());
        burst->whitePlane = &flash.object().AddComponent<Engine::Image>();
        auto& star = Box("Star", {0.5f, 0.5f}, {0, 0}, {20, 20}, &rect.object());
        star.object().AddComponent<Engine::Image>();
        // The two lists run in parallel: target 0 belongs to particle 0, so the star travels from
        // x 0 to x 100.
        burst->particles = {&star.transform()};
        burst->particleLocalTargetPos = {{100, 50, 0}};
    });
    EXPECT_FALSE(burst->object().ActiveSelf()) << "hidden until shown";
    burst->Show();
    RunSeconds(1);
    EXPECT_NEAR(burst->whitePlane->color.a, 0, 0.05f) << "the flash fades in a second";
    auto& star = *SceneObject::FindNamed("Star");
    // After 1 s of a 1.5 s burst the star need not have arrived, hence the wide tolerance of 15
    // units.
    EXPECT_NEAR(star.GetComponent<Engine::RectTransform>()->anchoredPosition.x, 100, 15);
    // Brings the total to 1.55 s, just past the end, when the burst switches its own object off
    // again.
    RunSeconds(0.55);
    EXPECT_FALSE(burst->object().ActiveSelf());
}

TEST_F(WidgetsTest, AWorldButtonCountsOnlyQuickPresses) {
    StartCanvas();
    struct Case {
        float maxTime;
        double hold;
        bool released;
    };
    // With a limit of 0.5 s, a hold of 0.6 s is too long and 0.3 s counts. A limit of 0 means no
    // limit, so even 5 s counts.
    for (const Case c : {Case{0.5f, 0.6, false}, Case{0.5f, 0.3, true}, Case{0, 5, true}}) {
        SCOPED_TRACE(c.hold);
        auto& button = SceneObject::Create("Crate").AddComponent<ColliderButton>();
        button.maxTimeToClick = c.maxTime;
        int down = 0, up = 0, asButton = 0;
        button.OnButtonDown.Handlers().Add([&] { ++down; });
        button.OnButtonUp.Handlers().Add([&] { ++up; });
        button.OnButtonUpAsButton.Handlers().Add([&] { ++asButton; });
        Engine::PointerEventData data;
        button.OnPointerDown(data);
        RunSeconds(c.hold);
        button.OnPointerUp(data);
        button.OnPointerClick(data);
        EXPECT_EQ(down, 1);
        EXPECT_EQ(up, c.released ? 1 : 0);
        EXPECT_EQ(asButton, c.released ? 1 : 0);
        // A second release without a new press must not raise OnButtonUp again. The count stays 0
        // in the case that was held too long, so the check is an upper bound.
        button.OnPointerUp(data);
        EXPECT_LE(up, 1) << "one release a press";
    }
}

TEST_F(WidgetsTest, TheKeyShortcutIsOffOutsideTheEditorUnlessAsked) {
    Engine::Button* button = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Play", {0.5f, 0.5f}, {0, 0}, {200, 100});
        button = &rect.object().AddComponent<Engine::Button>();
        // Leaves useOnlyInEditor at its default, which is what keeps the key from reaching this
        // button. Both shortcuts share one key, so a single tap tests the two settings side by
        // side.
        auto& only = rect.object().AddComponent<ButtonKey>();
        only.key = "Space";
        auto& always = Box("Retry", {0.5f, 0.5f}, {0, 300}, {200, 100}).object().AddComponent<ButtonKey>();
        always.useOnlyInEditor = false;
        always.key = "Space";
        // Here the Button comes after its ButtonKey, the other way round from the first box, and
        // the tap must still reach onClick.
        always.object().AddComponent<Engine::Button>();
    });
    int plays = 0;
    int retries = 0;
    button->onClick.Handlers().Add([&] { ++plays; });
    SceneObject::FindNamed("Retry")->GetComponent<Engine::Button>()->onClick.Handlers().Add([&] { ++retries; });
    Engine::Input::Tap(Engine::KeyCode::Space);
    RunFrames(3);
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(retries, 1);
}

TEST_F(WidgetsTest, ColourIndicesAreClampedIntoTheList) {
    UIColorChanger* changer = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Price", {0.5f, 0.5f}, {0, 0}, {200, 100});
        // Black is the colour the changer has to remember, as RevertDefColor must bring it back
        // after several changes.
        rect.object().AddComponent<Engine::Text>().color = Color::Black();
        changer = &rect.object().AddComponent<UIColorChanger>();
        changer->newColors = {Color::Green(), Color::Red()};
    });
    auto* text = changer->object().GetComponent<Engine::Text>();
    const struct {
        int index;
        Color color;
    } cases[] = {{5, Color::Red()}, {-1, Color::Green()}, {1, Color::Red()}};
    // The list has entries 0 and 1, so index 5 becomes 1 (red) and index -1 becomes 0 (green).
    for (const auto& c : cases) {
        changer->SetNewColor(c.index);
        EXPECT_EQ(text->color, c.color) << c.index;
    }
    // The last case left the text red, so green shows that SetState(true) really picked entry 0.
    changer->SetState(true);
    EXPECT_EQ(text->color, Color::Green());
    changer->RevertDefColor();
    EXPECT_EQ(text->color, Color::Black());

    changer->newColors.clear();
    changer->SetNewColor(3);
    EXPECT_EQ(text->color, Color::White()) << "an empty list is one white entry";
}

TEST_F(WidgetsTest, ClampingOnANarrowScreenCanLeaveTheSizeAlone) {
    ImageRectClamp* clamp = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Banner", {0.5f, 0.5f}, {0, 0}, {1200, 100});
        clamp = &rect.object().AddComponent<ImageRectClamp>();
        // Just the width can exceed its limit: 1200 is over 1000, while the height of 100 is far
        // below 9999.
        clamp->maxSize = {1000, 9999};
        clamp->onlyWhenAspectBigger = true;
    });
    RunFrames(1);
    auto* rect = clamp->object().GetComponent<Engine::RectTransform>();
    // 540 / 960 is about 0.56. The flag is true although the width below is still 1200, so it must
    // not be read as proof that the size was changed.
    EXPECT_TRUE(clamp->IsSizeClamped()) << "540×960 is below 0.67, yet it counts as clamped";
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 1200);
    clamp->onlyWhenAspectBigger = false;
    // Applies the new setting at once, without waiting for a frame.
    clamp->TestClamp();
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 1000);
}

TEST_F(WidgetsTest, AFlipBookWithoutLoopStopsOnItsLastFrame) {
    ImageAnimator* book = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Coin", {0.5f, 0.5f}, {0, 0}, {100, 100});
        rect.object().AddComponent<Engine::Image>();
        book = &rect.object().AddComponent<ImageAnimator>();
    });
    std::vector<Engine::Sprite> frames(4);
    for (int i = 0; i < 4; ++i) {
        // Each frame starts a quarter further along, so region.x alone tells which one is showing:
        // frame 3 starts at 0.75.
        frames[static_cast<size_t>(i)].region = {0.25f * static_cast<float>(i), 0, 0.25f, 1};
    }
    int first = 0, looped = 0;
    book->OnAnimationLoopedFirstTime.Add([&](ImageAnimator&) { ++first; });
    book->OnAnimationLooped.Add([&](ImageAnimator&) { ++looped; });
    book->PlayAnimation(frames, 0.1f);
    RunSeconds(1);
    // The end of a single pass counts as a loop, so both events are raised once. A book that went
    // on playing would raise OnAnimationLooped again.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(looped, 1);
    EXPECT_FALSE(book->IsPlaying());
    EXPECT_EQ(book->object().GetComponent<Engine::Image>()->sprite.region.x, 0.75f) << "frame 3 stays";
}

TEST_F(WidgetsTest, TheUiSwitchActsOnChangesOnlyAndComesBackAfterThePause) {
    StartCanvas();
    UiInputController* controller = UiInputController::Instance();
    ASSERT_NE(controller, nullptr) << "added to the dispatcher's object";
    int changes = 0;
    controller->UiInputStateChanged.Handlers().Add([&](bool) { ++changes; });
    controller->SetUiInput(false);
    // Repeats the current state, which must not raise the event a second time.
    controller->SetUiInput(false);
    EXPECT_EQ(changes, 1);
    auto* module = controller->object().GetComponent<Engine::StandaloneInputModule>();
    EXPECT_FALSE(module->Enabled());
    // Resuming switches the input on again even though SetUiInput had turned it off before the
    // pause. The pair adds one change, as pausing finds the input already off.
    Utils::ApplicationPauseHelper::ChangePaused(true);
    Utils::ApplicationPauseHelper::ChangePaused(false);
    EXPECT_TRUE(module->Enabled());
    EXPECT_EQ(changes, 2);
}

TEST_F(WidgetsTest, ABreathingWidthMeasuresItsOwnBoxOnItsFirstActivation) {
    RectWidthAnimator* breath = nullptr;
    StartCanvas([&] {
        // Activated before its first frame, and before any layout: the width is still read from its own box.
        breath = &Box("Claim", {0.5f, 0.5f}, {0, 0}, {400, 100}).object().AddComponent<RectWidthAnimator>();
    });
    EXPECT_FLOAT_EQ(breath->OriginalWidth(), 400);
    float widest = 0;
    float narrowest = 1e9f;
    // 120 frames are about two seconds, which has to cover both the widest and the narrowest point
    // of a breath.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        const float width = breath->rect->sizeDelta.x;
        widest = std::max(widest, width);
        narrowest = std::min(narrowest, width);
    }
    // The width swings by 20 either way, 5% of 400. Sampling once a frame can miss the exact peak,
    // hence the tolerance of 2.
    EXPECT_NEAR(widest, 420, 2);
    EXPECT_NEAR(narrowest, 380, 2);
}

TEST_F(WidgetsTest, CanvasPositionsAreRelativeToThePivot) {
    StartCanvas();
    // The screen is 540×960, so this is its centre, and the pivot lies there. One pixel is two
    // canvas units, which puts the corner, 270 and 480 pixels away, at 540 and 960.
    const Engine::Vec2 centre = CanvasExtensions::ScreenToCanvas(*canvas, {270, 480, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    const Engine::Vec2 corner = CanvasExtensions::ScreenToCanvas(*canvas, {540, 960, 0});
    EXPECT_NEAR(corner.x, 540, 1e-2f) << "half the 1080-unit canvas";
    EXPECT_NEAR(corner.y, 960, 1e-2f);
}

}  // namespace
