/*
 * Checks three small screen parts on a test canvas: a panel that slides in and out, a button whose
 * look changes while its video loads, and a logo that turns in steps. Each test builds only the
 * part it needs, sets its options while the canvas is being put up, and then lets frames or
 * seconds pass before looking at the result. The video and logo tests also steer their part
 * through static state of the plugin binding and the game manager, which isn't tied to the scene.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/circle_logo.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/video_content_enabler.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;
using Utils::UI::VideoContentEnabler;
using Bonus = QSPluginsBinding::BonusType;

class ScreenBitsTest : public Engine::Testing::UiTest {};

TEST_F(ScreenBitsTest, APanelHiddenWhenMadeWaitsBeyondTheEdgeAndSwitchedOff) {
    GuiRectAnim* panel = nullptr;
    StartCanvas([&] {
        auto& rect = Box("Popup", {0.5f, 0.5f}, {0, 100}, {600, 400});
        panel = &rect.object().AddComponent<GuiRectAnim>();
        panel->myDirection = GuiRectAnim::AnimDirection::down;
        panel->hideImmediatelyOnCreate = true;
        panel->disableObjectOnHide = true;
    });
    EXPECT_FALSE(panel->object().ActiveSelf());
    EXPECT_FALSE(panel->show);
    const auto* rect = panel->object().GetComponent<Engine::RectTransform>();
    // The way out is 0.51 of the canvas height and the panel height together: 0.51 * 2,320 =
    // 1,183.2, which takes the panel from y 100 down to -1,083.2.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100 - 0.51f * (1920 + 400)) << "measured on the frame it was made";
    panel->Show();
    RunSeconds(2.1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100);
    EXPECT_FALSE(panel->IsAnimating());
}

TEST_F(ScreenBitsTest, TheVideoLookWaitsUntilTheVideoIsReady) {
    VideoContentEnabler* look = nullptr;
    StartCanvas([&] {
        auto& button = Box("Video", {0.5f, 0.5f}, {0, 0}, {200, 100});
        look = &button.object().AddComponent<VideoContentEnabler>();
        look->videoContents = {&Box("Spinner", {0.5f, 0.5f}, {0, 0}, {50, 50}, &button.object()).object()};
        look->hideWhenLoading = {&Box("Icon", {0.5f, 0.5f}, {0, 0}, {50, 50}, &button.object()).object()};
    });
    SceneObject& spinner = *look->videoContents[0];
    SceneObject& icon = *look->hideWhenLoading[0];

    look->StartCheckingVideo();
    EXPECT_FALSE(spinner.ActiveSelf()) << "no video type: nothing to wait for";
    EXPECT_TRUE(icon.ActiveSelf());

    look->videoType = Bonus::upgrade_engine;
    look->StartCheckingVideo();
    RunFrames(20);
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_FALSE(icon.ActiveSelf());
    // Nobody tells the component about this; it has to notice the entry by its own checking,
    // within the quarter second that follows, and then stop checking.
    QSPluginsBinding::availableVideos.insert(Bonus::upgrade_engine);
    RunSeconds(0.25);
    EXPECT_FALSE(spinner.ActiveSelf());
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_FALSE(look->IsCheckingVideo());
}

TEST_F(ScreenBitsTest, TheLogoTurnsByQuartersUntilTheRunIsWonAndHidesInReview) {
    struct Case {
        bool inReview;
        bool shown;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // Set before the canvas is built, because the logo decides on starting whether to show
        // itself.
        QSPluginsBinding::isInReview = c.inReview;
        GameManager::win = false;
        StartCanvas([this] { Box("Logo", {0.5f, 0.5f}, {0, 0}, {100, 100}).object().AddComponent<CircleLogo>(); });
        // Switched-off objects have to be included in the search, or the logo hidden in the first
        // case wouldn't be found.
        auto* logo = SceneObject::FindFirst<CircleLogo>(true);
        EXPECT_EQ(logo->object().ActiveSelf(), c.shown);
        if (!c.shown) {
            continue;
        }
        RunSeconds(1);
        EXPECT_EQ(logo->RotationIndex(), 1);
        EXPECT_GT(logo->transform().EulerAngles().z, 60) << "closing on the first quarter";
        // 6.5 seconds in all: the first quarter is completed, the rest is over and the second turn
        // has begun.
        RunSeconds(5.5);
        EXPECT_EQ(logo->RotationIndex(), 2) << "a quarter reached, then two seconds' rest";
        GameManager::win = true;
        // A turn already begun may still finish, so the index may reach 3. Twelve seconds would
        // otherwise be time for more turns, and the next twelve confirm that it has come to a
        // halt.
        RunSeconds(12);
        EXPECT_LE(logo->RotationIndex(), 3) << "a won run stops the turning";
        const int stopped = logo->RotationIndex();
        RunSeconds(12);
        EXPECT_EQ(logo->RotationIndex(), stopped);
    }
}

}  // namespace
