// The board switcher: overlays, the one-slot queue, the HUD switch, widgets shared by boards and the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/screens/back_button_handler.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/common_board_element.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Board = BoardManager::Board;
using Engine::SceneObject;

/// Sixteen boards, each a panel, a control and a dimmer, under one switcher.
class BoardsTest : public Engine::Testing::UiTest {
protected:
    // Builds the canvas and then runs `more` in the same step, after the boards are registered, so
    // a test can use At() there to set flags before it shows any board.
    void Build(std::function<void()> more = {}) {
        StartCanvas([this, more] {
            boards = &canvas->object().AddComponent<BoardManager>();
            for (int i = 0; i < BoardManager::kBoardCount; ++i) {
                auto& rect = Box(("Board" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {540, 960});
                auto& board = rect.object().AddComponent<BoardAnim>();
                auto& panel = Box("Panel", {0.5f, 0.5f}, {}, {200, 100}, &rect.object());
                panel.object().AddComponent<Engine::Image>();
                board.guiRectAnims = {panel.object().AddComponent<GuiRectAnim>()};
                auto& control = Box("Control", {0.5f, 0.5f}, {0, -200}, {200, 100}, &rect.object());
                control.object().AddComponent<Engine::Image>();
                board.controllsAnims = {control.object().AddComponent<GuiRectAnim>()};
                auto& dimmer = Box("Dimmer", {0.5f, 0.5f}, {}, {540, 960}, &rect.object());
                dimmer.object().AddComponent<Engine::Image>();
                board.guiImageAnims = {dimmer.object().AddComponent<GuiImageAnim>()};
                // Board i goes into slot i, so the list follows the numbers of the enum.
                boards->boards.emplace_back(board);
            }
            // Writes each event down as a word and the board's number, which lets a test compare
            // the whole order of shows and hides. Build() does not clear the list, so tests that
            // read it do so first.
            boards->OnBoardShow.Add(
                [this](Board b) { heard.push_back("show " + std::to_string(static_cast<int>(b))); });
            boards->OnBoardHide.Add(
                [this](Board b) { heard.push_back("hide " + std::to_string(static_cast<int>(b))); });
            if (more) {
                more();
            }
        });
    }
    // Dereferences the result, so it may be used only once Build() has registered the boards.
    BoardAnim& At(Board board) { return *boards->GetBoard(board); }
    bool PanelUp(Board board) { return At(board).guiRectAnims[0]->show; }
    bool ControlUp(Board board) { return At(board).controllsAnims[0]->show; }

    BoardManager* boards = nullptr;
    std::vector<std::string> heard;
};

TEST_F(BoardsTest, AnOverlayLeavesANormalBoardUpAndReplacesAnotherOverlay) {
    Build([this] {
        At(Board::rateMe).dontHideOther = true;
        At(Board::languages).dontHideOther = true;
    });
    boards->ShowBoard(Board::playMenu);
    boards->ShowBoard(Board::rateMe);
    EXPECT_TRUE(PanelUp(Board::playMenu)) << "an overlay over a normal board";
    EXPECT_TRUE(PanelUp(Board::rateMe));
    boards->ShowBoard(Board::languages);
    EXPECT_FALSE(PanelUp(Board::rateMe)) << "an overlay over an overlay";
    EXPECT_TRUE(PanelUp(Board::languages));
    // Two boards are up at this point, the menu and the overlay above it, and a normal board has
    // to take down both.
    boards->ShowBoard(Board::carSelect);
    EXPECT_FALSE(PanelUp(Board::languages));
    EXPECT_FALSE(PanelUp(Board::playMenu)) << "a normal board replaces the overlay and the board under it";
    EXPECT_TRUE(PanelUp(Board::carSelect));
    EXPECT_EQ(boards->CurrentBoard(), Board::carSelect);
}

// A car won by a video in the store brings the waiting screen back to the menu, not to the store.
TEST_F(BoardsTest, TheWaitingScreenTakesTheStoreDownOnlyWhenItGoesElsewhere) {
    Build([this] { At(Board::waitForPM).dontHideOther = true; });
    boards->ShowBoard(Board::coinsStore);
    boards->ShowBoard(Board::waitForPM);
    EXPECT_TRUE(PanelUp(Board::coinsStore)) << "the store stays under the waiting screen";
    // The target is the board already lying under the overlay, so only the overlay goes and the
    // store is left up.
    boards->ShowBoard(Board::coinsStore);
    EXPECT_TRUE(PanelUp(Board::coinsStore)) << "back to the store it came from";
    EXPECT_FALSE(PanelUp(Board::waitForPM));
    boards->ShowBoard(Board::waitForPM);
    // The same starting point with another target: now the store has to go too.
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(PanelUp(Board::coinsStore)) << "the menu is not drawn over the store";
    EXPECT_FALSE(PanelUp(Board::waitForPM));
    EXPECT_TRUE(PanelUp(Board::playMenu));
    boards->ShowBoard(Board::waitForPM);
    boards->ShowBoard(Board::settings);
    EXPECT_FALSE(PanelUp(Board::playMenu)) << "any other board takes the one under the overlay down too";
}

TEST_F(BoardsTest, TheQueueHoldsOneBoardShownRightAfterTheNextSwitch) {
    Build();
    heard.clear();
    // The queue has one slot, so levelSelect replaces rateMe, which is never shown.
    boards->ShowAsNextBoard(Board::rateMe);
    boards->ShowAsNextBoard(Board::levelSelect);
    // The result page, number 2, is shown and at once gives way to the queued levelSelect, number
    // 4. That makes two hide and show pairs from a single call.
    boards->ShowBoard(Board::resultPage);
    EXPECT_EQ(heard, (std::vector<std::string>{"hide 0", "show 2", "hide 2", "show 4"}))
        << "before the first switch the current board counts as the play menu";
    EXPECT_EQ(boards->nextInQueueBoard, Board::none);
    EXPECT_FALSE(PanelUp(Board::resultPage));
    EXPECT_TRUE(PanelUp(Board::levelSelect));
}

TEST_F(BoardsTest, WithTheHudOffTheRunBoardsStayDarkAndTheMenuShowsOnlyItsPictures) {
    Build();
    // This value is shared beyond the test, so it is set back at the end. The checks are all
    // EXPECT, which do not leave the test early and so cannot skip that.
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, false);
    heard.clear();
    boards->ShowBoard(Board::gamePlay);
    // The switch is still announced to listeners although the board itself stays dark.
    EXPECT_EQ(heard, (std::vector<std::string>{"hide 0", "show 1"}));
    EXPECT_FALSE(PanelUp(Board::gamePlay));
    EXPECT_FALSE(At(Board::gamePlay).IsShowed());

    boards->ShowBoard(Board::playMenu);
    // The menu counts as shown, but only its image animation is up; the panel and the control stay
    // hidden.
    EXPECT_TRUE(At(Board::playMenu).IsShowed());
    EXPECT_FALSE(PanelUp(Board::playMenu));
    EXPECT_FALSE(ControlUp(Board::playMenu));
    EXPECT_TRUE(At(Board::playMenu).guiImageAnims[0]->show);
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
}

TEST_F(BoardsTest, TheWaitingBoardIsAlwaysShownWithoutAnimation) {
    Build();
    // The second pass shows the board again after it has been hidden, so the rule is not limited
    // to the first time.
    for (int pass = 0; pass < 2; ++pass) {
        boards->ShowBoard(Board::waitForPM);
        EXPECT_TRUE(At(Board::waitForPM).showWithoutAnim);
        EXPECT_FALSE(At(Board::waitForPM).guiRectAnims[0]->IsAnimating());
        boards->ShowBoard(Board::playMenu);
    }
}

TEST_F(BoardsTest, ASharedWidgetFollowsItsBoardsAndTheRunsThatEnded) {
    struct Case {
        int ended;
        bool onlyThese;
        bool shownOnMenu;
    };
    // Each row holds the runs ended, whether only that count will do, and the expected result.
    // With the limit at 3, the open form is hidden at 2 and shown at 3 and 4; the strict form is
    // shown at 3 and hidden at 4.
    const Case cases[] = {{2, false, false}, {3, false, true}, {4, false, true}, {3, true, true}, {4, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ended);
        // Stored before Build(), so the widget finds this count when it is created.
        Engine::Store::SetInt("attemptsEndCounter", c.ended);
        CommonBoardElement* element = nullptr;
        Build([&] {
            auto& rect = Box("Coins", {0.5f, 1}, {}, {100, 50});
            rect.object().AddComponent<Engine::Image>();
            rect.object().AddComponent<GuiRectAnim>();
            element = &rect.object().AddComponent<CommonBoardElement>();
            element->showFromGameAttempts = 3;
            element->showOnlyOnThisAttempts = c.onlyThese;
            element->showOnBoards = {Board::playMenu};
        });
        RunFrames(1);
        boards->ShowBoard(Board::playMenu);
        EXPECT_EQ(element->myAnim->show, c.shownOnMenu);
        // This board is not in the widget's list, so the widget must hide whatever the count is.
        boards->ShowBoard(Board::gamePlay);
        EXPECT_FALSE(element->myAnim->show);
    }
}

TEST_F(BoardsTest, TheBackKeyPressesTheLatestBackButtonAndWaitsBetweenPresses) {
    int first = 0;
    int second = 0;
    BackButtonHandler* later = nullptr;
    Build([&] {
        // Both buttons get the same setup in turn, so `later` ends up as the handler of the second
        // one.
        for (auto* count : {&first, &second}) {
            auto& rect = Box("Back", {0, 1}, {}, {80, 80});
            rect.object().AddComponent<Engine::Image>();
            auto& button = rect.object().AddComponent<Engine::Button>();
            // Captures the pointer by value, since the loop variable is gone by the time the
            // button is pressed.
            button.onClick.Handlers().Add([count] { ++*count; });
            later = &rect.object().AddComponent<BackButtonHandler>();
        }
    });
    RunSeconds(0.6);
    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(later->canClick);

    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_EQ(first, 0) << "within half a second of the last press";
    // The pause between presses is over after this, so only the waiting flag can hold back the
    // next tap.
    RunSeconds(0.6);
    BackButtonHandler::IsWaitingScreen = true;
    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_EQ(first, 0) << "the waiting board takes no back key";
    // The flag is static and would go on blocking the back key in later tests if it stayed set.
    BackButtonHandler::IsWaitingScreen = false;
    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(2);
    // The later handler has had its press, and the next one accepted reaches the first button.
    EXPECT_EQ(first, 1);
}

}  // namespace

namespace {

TEST_F(BoardsTest, VideoButtonsComeInOnceEveryVideoOfTheBoardIsReady) {
    GuiRectAnim* video = nullptr;
    Build([&] {
        auto& board = At(Board::resultPage);
        auto& rect = Box("Video", {0.5f, 0.5f}, {0, -300}, {200, 80}, &board.object());
        rect.object().AddComponent<Engine::Image>();
        video = &rect.object().AddComponent<GuiRectAnim>();
        board.videoButtonAnims = {*video};
        // The board holds its video buttons back until each type listed here is available.
        board.cacheBonusTypes = {QSPluginsBinding::BonusType::result_page};
    });
    // The list is static, so it is emptied before the board is shown and again at the end of the
    // test.
    QSPluginsBinding::availableVideos.clear();
    int ready = 0;
    At(Board::resultPage).AllVideoOnBoardAreCached.Add([&ready] { ++ready; });
    boards->ShowBoard(Board::resultPage);
    // The board is up for a whole second with no video ready, and the button must stay out.
    RunSeconds(1);
    EXPECT_FALSE(video->show);
    QSPluginsBinding::availableVideos = {QSPluginsBinding::BonusType::result_page};
    // Nothing tells the board about the change; it has to notice the filled list by itself within
    // 0.3 s.
    RunSeconds(0.3);
    EXPECT_TRUE(video->show);
    // The event is raised once, not again for each further look at the list.
    EXPECT_EQ(ready, 1);
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(video->show);
    QSPluginsBinding::availableVideos.clear();
}

}  // namespace

namespace {

TEST_F(BoardsTest, ABoardSetUpOnItsFirstActiveFrameStartsHiddenToo) {
    GuiRectAnim* panel = nullptr;
    Build([&] {
        auto& rect = Box("Late", {0.5f, 0.5f}, {}, {540, 960});
        auto& late = rect.object().AddComponent<BoardAnim>();
        // Puts off the board's setup from its creation to its first active frame.
        late.dontInitAtAwake = true;
        auto& box = Box("Panel", {0.5f, 0.5f}, {}, {200, 100}, &rect.object());
        box.object().AddComponent<Engine::Image>();
        panel = &box.object().AddComponent<GuiRectAnim>();
        // Starts the panel as shown, so the hidden state checked below can only come from the
        // board's setup. This board is not in the switcher's list, and no call hides it.
        panel->show = true;
        late.guiRectAnims = {*panel};
    });
    RunFrames(1);
    EXPECT_FALSE(panel->show);
    EXPECT_TRUE(panel->disableObjectOnHide);
}

}  // namespace
