/*
 * Checks the hard mode switch in small "Main" scenes that each test builds for itself. The mode
 * lives in the store under "ExtremeMode" and is read through a static, so a test that needs a
 * starting value writes it before the scene starts. A switch changes the stored mode at once,
 * while the handle slides over the following frames, which is why frames are run by hand between
 * the checks. Objects that follow the mode and the play menu's panel are tested against the same
 * controller.
 */
#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;

class HardModeTest : public FlowTesting::FlowTest {
protected:
    ExtremeModeController& StartMain() {
        StartWithScene("Main", [this] {
            controller = &SceneObject::Create("HardMode").AddComponent<ExtremeModeController>();
            handle = &SceneObject::Create("Handle");
            // With the off end at x = 0 and the on end at x = 100, the handle's x reads as the
            // percentage of the way it has gone.
            controller->handleTrans = handle->transform();
            controller->handleOffPos = {0, 0, 0};
            controller->handleOnPos = {100, 0, 0};
        });
        RunFrames(1);
        return *controller;
    }

    ExtremeModeController* controller = nullptr;
    SceneObject* handle = nullptr;
};

TEST_F(HardModeTest, ALockedNextLevelTurnsHardModeOffAtStart) {
    Store::SetInt("ExtremeMode", 1);
    StartMain();
    EXPECT_FALSE(ExtremeModeController::IsExtreme());
    // The fallback of -1 tells a written 0 from a missing key: the mode must be stored as off, not
    // merely dropped.
    EXPECT_EQ(Store::GetInt("ExtremeMode", -1), 0);
}

TEST_F(HardModeTest, SwitchingTwiceQuicklyTurnsTheHandleBackFromWhereItIs) {
    auto& hardMode = StartMain();
    int changes = 0;
    hardMode.OnModeChange.Add([&changes] { ++changes; });
    hardMode.SwitchMode();
    EXPECT_TRUE(ExtremeModeController::IsExtreme());
    EXPECT_EQ(Store::GetInt("ExtremeMode", -1), 1);
    RunFrames(5);
    const float halfway = handle->transform().Position().x;
    // The bounds only ask that the slide is under way and not finished, so the exact step per
    // frame may change.
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, 90);

    hardMode.SwitchMode();
    RunFrames(3);  // The handle shows each step a frame late.
    const float back = handle->transform().Position().x;
    EXPECT_LT(back, halfway) << "from where it was, not from the end";
    EXPECT_GT(back, 0);
    RunFrames(30);
    EXPECT_FLOAT_EQ(handle->transform().Position().x, 0);
    // Thirty frames are more than the way back needs, so the factor must rest on exactly its off
    // end.
    EXPECT_FLOAT_EQ(hardMode.factor, 0);
    EXPECT_FALSE(hardMode.Enabled()) << "the step stops at the end";
    // One change per switch, even though the second came in the middle of the first one's slide.
    EXPECT_EQ(changes, 2);
}

TEST_F(HardModeTest, AModeObjectFollowsEverySwitchOnceHoweverOftenItWasShown) {
    auto& hardMode = StartMain();
    auto& label = SceneObject::Create("Label");
    auto& text = label.AddComponent<Engine::Text>();
    auto& swap = label.AddComponent<ExtremeModeObject>();
    swap.swapTextColor = true;
    swap.extremeOnColor = Engine::Color::Red();
    swap.extremeOffColor = Engine::Color::White();
    swap.DEBUG = true;
    // Showing the label subscribes it to the switch, so hiding it must unsubscribe it again, or
    // handlers would pile up with each round.
    for (int i = 0; i < 3; ++i) {
        label.SetActive(false);
        label.SetActive(true);
    }
    // With DEBUG on, each handled switch adds one line to the error count. The count is taken
    // after the rounds above, so that only the switch itself is measured.
    const int errors = Errors();
    hardMode.SwitchMode();
    EXPECT_EQ(text.color, Engine::Color::Red());
    EXPECT_EQ(Errors(), errors + 1) << "one handler, one trace line";

    // Destroyed at once and not at the end of the frame, so the next switch already runs without
    // it.
    Engine::DestroyNow(label);
    hardMode.SwitchMode();
    EXPECT_EQ(Errors(), errors + 1) << "a destroyed object hears nothing";
}

TEST_F(HardModeTest, TheSwitchShowsOnThePlayMenuOnlyWhileTheNextLevelIsOpen) {
    for (const char* name : {"L0", "L1"}) {
        Engine::Scenes::Register(name, [](Engine::Scene&) {});
    }
    GuiRectAnim* panel = nullptr;
    BoardManager* boards = nullptr;
    StartWithScene("Main", [&panel, &boards] {
        boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
        auto& levelsObject = SceneObject::Create("Levels");
        // Kept inactive while the list is filled, so that the component wakes up with both levels
        // in place.
        levelsObject.SetActive(false);
        auto& levels = levelsObject.AddComponent<LevelSelectController>();
        for (int i = 0; i < 2; ++i) {
            LevelSelectController::LevelSettings level;
            level.sceneName = "L" + std::to_string(i);
            // The levels get the ids 10 and 11. The second one is opened below through its id, as
            // "lu11".
            level.prefsID = 10 + i;
            levels.levelParameters.push_back(level);
        }
        levelsObject.SetActive(true);
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        auto& switchObject = SceneObject::Create("Switch", &canvas);
        switchObject.AddComponent<Engine::RectTransform>();
        panel = &switchObject.AddComponent<GuiRectAnim>();
        auto& hardMode = SceneObject::Create("HardMode").AddComponent<ExtremeModeController>();
        hardMode.extremeModeUI = {*panel};
    });
    RunFrames(2);
    boards->ShowBoard(BoardManager::Board::playMenu);
    EXPECT_FALSE(panel->show) << "the next level is locked";
    Store::SetInt("lu11", 1);
    // The board is shown again after the store has changed, so that the panel is decided on the
    // new value.
    boards->ShowBoard(BoardManager::Board::playMenu);
    EXPECT_TRUE(panel->show);
    boards->ShowBoard(BoardManager::Board::gamePlay);
    EXPECT_FALSE(panel->show) << "only on the play menu";
}

}  // namespace
