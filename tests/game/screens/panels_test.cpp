/*
 * Builds sliding panels, a fading image and a switcher that unfolds a column of panels on a test
 * canvas, then steps frames and checks where they stand, what they notify and when they come to
 * rest. Objects are made inside StartCanvas; after that a test calls the panel, reads its place
 * through At() and counts its events with Heard. The slide tests share one distance, 0.51 ×
 * (canvas side + panel side), at which a panel is wholly off the canvas. The time scale is global
 * state, so the test that changes it sets it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/gui_rect_switcher.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

/// Counts a panel's notifications.
struct Heard {
    int showStart = 0, showEnd = 0, hideStart = 0, hideEnd = 0;
    // The handlers capture this, so the object must stay where it is for as long as the panel can
    // notify. Events sent before the call are not counted, which lets a test bring the panel into
    // a state first and listen afterwards.
    void Listen(GuiRectAnim& panel) {
        panel.OnShowStartEvent.Handlers().Add([this] { ++showStart; });
        panel.OnShowEndEvent.Handlers().Add([this] { ++showEnd; });
        panel.OnHideStartEvent.Handlers().Add([this] { ++hideStart; });
        panel.OnHideEndEvent.Handlers().Add([this] { ++hideEnd; });
    }
};

class PanelsTest : public Engine::Testing::UiTest {
protected:
    /// A 400×200 panel at the canvas centre, sliding up; the canvas is 1080×1920 units.
    GuiRectAnim& Panel(GuiRectAnim::AnimDirection direction = GuiRectAnim::AnimDirection::up) {
        // Filled by the builder, which StartCanvas runs before it returns, so the reference given
        // back is bound to a finished panel.
        GuiRectAnim* made = nullptr;
        StartCanvas([&] {
            auto& rect = Box("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
            rect.object().AddComponent<Engine::Image>();
            made = &rect.object().AddComponent<GuiRectAnim>();
            made->myDirection = direction;
        });
        return *made;
    }
    static Vec2 At(const GuiRectAnim& panel) { return RectTransform::Of(panel.object())->anchoredPosition; }
};

TEST_F(PanelsTest, ASlideLandsWithinTwoRealSecondsAlsoWhenTimeStands) {
    GuiRectAnim& panel = Panel();
    Heard heard;
    heard.Listen(panel);
    panel.Show();
    // That is 0.51 × 2120 = 1081.2. The panel's lower edge clears the canvas at 960 + 100 = 1060,
    // so it starts about 21 units outside.
    EXPECT_FLOAT_EQ(At(panel).y, 0.51f * (1920 + 200)) << "the first show starts just beyond the top edge";
    EXPECT_EQ(heard.showStart, 1);

    // With game time stopped, only a slide that runs on real time can still land.
    Engine::Time::SetScale(0);
    int landed = -1;
    int ended = -1;
    // The limit lies a little above the 120 frames allowed below, so a late landing is still
    // recorded and reported with its number.
    for (int frame = 1; frame <= 130 && ended < 0; ++frame) {
        RunFrames(1);
        if (landed < 0 && std::abs(At(panel).y) <= 0.03f) {
            landed = frame;
            EXPECT_EQ(heard.showEnd, 0) << "the end comes on the next frame";
        }
        if (heard.showEnd > 0) {
            ended = frame;
        }
    }
    EXPECT_LE(landed, 120) << "within two real seconds";
    // Also catches a slide that never lands: both values then stay at -1, and -1 is not -1 + 1.
    EXPECT_EQ(ended, landed + 1);
    EXPECT_EQ(At(panel), Vec2(0, 0));
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_FALSE(panel.Enabled()) << "the per-frame step is off at rest";
    Engine::Time::SetScale(1);
}

TEST_F(PanelsTest, ShowingAShownPanelOnlyCallsBack) {
    GuiRectAnim& panel = Panel();
    panel.ShowImmediately();
    Heard heard;
    heard.Listen(panel);
    int done = 0;
    panel.fixFirstShow = false;
    // No frame runs before the check, so the callback has to come within the call itself.
    panel.Show([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(heard.showStart + heard.showEnd, 0);
}

TEST_F(PanelsTest, ADelayedShowComesLaterAndAHideCancelsIt) {
    GuiRectAnim& panel = Panel();
    panel.HideImmediately();
    panel.Show(0.0f);
    EXPECT_TRUE(panel.show) << "no delay shows in the same call";

    panel.HideImmediately();
    RunFrames(1);
    // Due after 1.5 s. The hide comes at 1 s, and one more second takes the clock to 2 s, past the
    // moment at which an uncancelled show would have come.
    panel.Show(1.5f);
    RunSeconds(1);
    EXPECT_FALSE(panel.show);
    panel.Hide();
    RunSeconds(1);
    EXPECT_FALSE(panel.show) << "the hide cancelled the pending show";

    panel.Show(0.5f);
    RunSeconds(0.6);
    EXPECT_TRUE(panel.show);
    EXPECT_EQ(Engine::UncaughtCount(), 0);
}

TEST_F(PanelsTest, AnOppositeExitLeavesDownAndEntersFromAboveAgain) {
    GuiRectAnim& panel = Panel();
    panel.useOppositeExitDirection = true;
    const float away = 0.51f * (1920 + 200);
    panel.Show();
    EXPECT_GT(At(panel).y, away - 1);
    // Slightly more than the two seconds a slide may take, so the panel is at rest before the next
    // call.
    RunSeconds(2.1);
    panel.Hide();
    RunFrames(10);
    EXPECT_LT(At(panel).y, 0) << "it leaves downwards";
    RunSeconds(2.1);
    EXPECT_FLOAT_EQ(At(panel).y, -away);
    // Jumps from -1081.2 to +1081.2 in the call itself, before a frame runs; otherwise the panel
    // would come back in from below.
    panel.Show();
    EXPECT_FLOAT_EQ(At(panel).y, away) << "and comes in from above";
}

TEST_F(PanelsTest, HidingAtOnceLeavesTheObjectOffAndTheSlidePending) {
    GuiRectAnim& panel = Panel(GuiRectAnim::AnimDirection::left);
    panel.disableObjectOnHide = true;
    panel.ShowImmediately();
    panel.HideImmediately();
    EXPECT_FALSE(panel.object().ActiveSelf());
    // A left slide uses the widths: 0.51 × (1080 + 400) = 754.8, negative because it leaves to the
    // left.
    EXPECT_FLOAT_EQ(At(panel).x, -0.51f * (1080 + 400));
    RunSeconds(1);
    // An object that is off gets no per-frame step, so the slide cannot finish.
    EXPECT_TRUE(panel.IsAnimating()) << "until it is shown again";
    panel.Show();
    EXPECT_TRUE(panel.object().ActiveSelf());
}

TEST_F(PanelsTest, APanelOutsideACanvasSwitchesOffAndSaysSo) {
    StartCanvas([] {
        // Made without a parent, so there is no canvas above it.
        auto& stray = SceneObject::Create("Stray");
        stray.AddComponent<RectTransform>();
        stray.AddComponent<GuiRectAnim>();
    });
    auto* stray = SceneObject::FindFirst<GuiRectAnim>(true);
    EXPECT_FALSE(stray->object().ActiveSelf());
    EXPECT_FALSE(stray->IsPrepared());
}

TEST_F(PanelsTest, AFadeWithACanvasGroupEndsNearItsTarget) {
    GuiImageAnim* fade = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Dimmer", {0.5f, 0.5f}, {0, 0}, {100, 100});
        rect.object().AddComponent<Engine::Image>();
        fade = &rect.object().AddComponent<GuiImageAnim>();
        fade->useCanvasGroup = true;
    });
    int ended = 0;
    fade->OnHideEndEvent.Handlers().Add([&] { ++ended; });
    fade->Hide();
    auto* group = fade->object().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr) << "one is added";
    // Both are read before a frame is run. After the loop, last is the alpha that the ending frame
    // found and before is the one a frame earlier, which together pin the threshold from both
    // sides.
    float before = 1;
    float last = 1;
    for (int frame = 0; frame < 600 && ended == 0; ++frame) {
        before = last;
        last = group->alpha;
        RunFrames(1);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_LE(last, 0.03f) << "it ends once the alpha is within 0.03 of 0";
    EXPECT_GT(before, 0.03f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(fade->object().GetComponent<Engine::Image>()->Enabled());
}

TEST_F(PanelsTest, TheSwitcherUnfoldsOnlyItemsWhoseParentIsOn) {
    GuiRectSwitcher* switcher = nullptr;
    StartCanvas([&] {
        auto& column = Box("Column", {0.5f, 0.5f}, {0, 0}, {100, 400});
        switcher = &column.object().AddComponent<GuiRectSwitcher>();
        // The slots stand at -100, -200 and -300, which gives the spacing of (0, -100) expected
        // below.
        for (int i = 0; i < 3; ++i) {
            auto& slot = Box(("Slot" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0, -100.0f * (i + 1)}, {80, 80},
                             &column.object());
            auto& item = Box("Item", {0.5f, 0.5f}, {0, 0}, {80, 80}, &slot.object());
            item.object().AddComponent<GuiRectAnim>().myDirection = GuiRectAnim::AnimDirection::custom;
        }
    });
    RunFrames(1);
    EXPECT_EQ(switcher->PosShift(), Vec2(0, -100));
    SceneObject::FindNamed("Slot1")->SetActive(false);
    switcher->SwitchToggle();
    std::vector<GuiRectAnim*> items;
    switcher->object().FindAllInChildren(items, true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->show);
    EXPECT_FALSE(items[1]->show);
    EXPECT_TRUE(items[2]->show);
    EXPECT_FLOAT_EQ(items[0]->speed, switcher->guiSpeedCurve.Evaluate(0));
    // The curve is read at the number of items already unfolded, not at the slot's index: the
    // third item is the second one shown and gets Evaluate(1).
    EXPECT_FLOAT_EQ(items[2]->speed, switcher->guiSpeedCurve.Evaluate(1));
    EXPECT_EQ(items[0]->hidePosLocal, Vec3(0, 100, 0)) << "one spacing back";
    EXPECT_EQ(items[2]->hidePosLocal, Vec3(0, 200, 0)) << "two spacings: the skipped one does not count";
}

}  // namespace
