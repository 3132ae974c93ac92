/*
 * Drives two screens around a run in "Main": the titles played for a good run, and the first
 * choice of a character. StartMain sets up the boards and the GameManager, and each test then adds
 * its own component and runs a frame, so that it has started before the manager's events reach it.
 * The results are read from the tweens, the current board and the store.
 */
#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/run_screens/character_first_choose_screen.hpp"
#include "game/flow/run_screens/congraculation_title.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Engine::SceneObject;
using Board = BoardManager::Board;

class RunScreensTest : public FlowTesting::FlowTest {
protected:
    void StartMain() {
        StartWithScene("Main", [this] {
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        });
        RunFrames(3);
    }

    static AnimatedObject& Tween(const char* name) {
        auto& tween = SceneObject::Create(name).AddComponent<AnimatedObject>();
        // Long enough that a tween started in a test is still running when it is checked.
        tween.animDuration = 10;
        return tween;
    }

    BoardManager* boards = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(RunScreensTest, TheTitlesPlayInOrderAndEachOnlyOnce) {
    StartMain();
    auto& title = SceneObject::Create("Title").AddComponent<CongraculationTitle>();
    auto& end = Tween("End");
    title.endGameAnim = end;
    title.anims = {Tween("First"), Tween("Second"), Tween("Third")};
    RunFrames(1);

    manager->StartGameplay();
    // No frame runs before the check, so the title has to start its tween within this call.
    manager->EndGameplay(true);
    EXPECT_TRUE(end.isAnimating()) << "the run's end plays the title";

    // An index plays everything up to and including it: 1 starts the first and second tween and
    // leaves the third.
    title.InvokeAnim(1);
    EXPECT_TRUE(title.anims[0]->isAnimating());
    EXPECT_TRUE(title.anims[1]->isAnimating());
    EXPECT_FALSE(title.anims[2]->isAnimating());
    for (const auto& tween : title.anims) {
        // Stopped by hand, so that a title played a second time would show up as animating again.
        tween->Disable();
    }
    title.InvokeAnim(1);
    title.InvokeAnim(0);
    for (const auto& tween : title.anims) {
        EXPECT_FALSE(tween->isAnimating()) << "already played";
    }
    // There are three tweens and two have been played, so index 7 can start only the third, and it
    // doesn't read past the end.
    title.InvokeAnim(7);
    EXPECT_TRUE(title.anims[2]->isAnimating()) << "an index past the list plays the rest";
}

TEST_F(RunScreensTest, TheFirstChoiceScreenIsDoneOnceClosed) {
    StartMain();
    auto& screen = SceneObject::Create("FirstChoice").AddComponent<CharacterFirstChooseScreen>();
    RunFrames(1);
    // Raised by hand to stand for the game having started; with no panel and no buttons the screen
    // doesn't open.
    manager->OnGameInited.Raise();
    EXPECT_FALSE(boards->CurrentBoardIs(Board::characterFirstChoose)) << "no panel, no buttons: nothing to choose";
    // Closing works although the screen was never shown: it stores that the choice is done, moves
    // on to the play menu and disables itself. The default of 1 below proves that the 0 was really
    // written.
    screen.ClosePopup();
    EXPECT_EQ(Engine::Store::GetInt("CanShowCharacterFirstChooseScreen", 1), 0);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu));
    EXPECT_FALSE(screen.Enabled());
}

}  // namespace
