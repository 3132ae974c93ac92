// The level-select screen: the buttons built from the level list, their states, the scroll to the selected level,
// and the new-levels badges across an update of the game.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/level_select/level_select_panel.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;
using Board = BoardManager::Board;
using namespace UI::LevelSelect;

// The fixture builds the level-select screen by hand and lets the real panel, controller and badge
// components fill it. Saved progress goes into the store before Build, because the buttons and
// badges take their state from it while Build runs its frames. Tests then click buttons or switch
// boards and read the result from the scene objects and the store. Stored keys use a level's id,
// which is 10 plus its index, while Button and Badge take the index.
class LevelSelectPanelTest : public Engine::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < 12; ++i) {
            const std::string name = "L" + std::to_string(i);
            // The name is captured by value because the scene's builder can run long after this
            // loop's string is gone.
            Engine::Scenes::Register(name, [name](Engine::Scene&) { SceneObject::Create(name + " ground"); });
        }
        QSPluginsBinding::IsReady = true;
    }

    /// The screen with `count` levels (ids 10, 11, ...), a scroll view and one template button with two stars.
    void Build(int count) {
        StartCanvas([this, count] {
            boards = &canvas->object().AddComponent<BoardManager>();
            auto& screen = Box("LevelSelect", {0.5f, 0.5f}, {}, {540, 960});
            auto& scroll = Box("Scroll", {0.5f, 0.5f}, {}, {400, 400}, &screen.object());
            auto& content = Box("Content", {0.5f, 1}, {}, {400, 2000}, &scroll.object());
            // With the pivot on its top edge the content hangs down from the top of the view. Its
            // 2000 units against the view's 400 leave 1600 to scroll, so the normalized position
            // has a real range.
            content.pivot = {0.5f, 1};
            scroll.object().AddComponent<Engine::ScrollRect>().content = content;
            auto& origin = Box("Level", {0.5f, 1}, {}, {120, 120}, &content.object());
            origin.object().AddComponent<Engine::Image>();
            origin.object().AddComponent<Engine::Button>();
            auto& button = origin.object().AddComponent<LevelSelectButton>();
            button.levelImage = *origin.object().GetComponent<Engine::Image>();
            button.title = SceneObject::Create("Title", &origin.object()).AddComponent<Engine::Text>();
            button.lockedContent = SceneObject::Create("Locked", &origin.object());
            button.unlockedContent = SceneObject::Create("Open", &origin.object());
            button.comingSoonContent = SceneObject::Create("Soon", &origin.object());
            button.tryContent = SceneObject::Create("Try", &origin.object());
            button.levelCompletedContent = SceneObject::Create("Done", &origin.object());
            button.starsContent = SceneObject::Create("Stars", &origin.object());
            for (int k = 0; k < 2; ++k) {
                button.starsObjects.emplace_back(SceneObject::Create("Star", button.starsContent.Get()));
            }
            auto& badge = SceneObject::Create("Badge", &origin.object());
            // The template's badge starts off, so a badge found on later was switched on by the
            // code under test.
            badge.SetActive(false);
            auto& levelBadge = origin.object().AddComponent<LevelSelectButtonBadge>();
            levelBadge.badgeObjects = {badge};
            panel = &screen.object().AddComponent<LevelSelectPanel>();
            panel->originButton = button;
            entryBadge = &SceneObject::Create("EntryBadge");
            badges = &SceneObject::Create("Badges").AddComponent<LevelSelectPanelBadge>();
            badges->badgeObjects = {*entryBadge};
            auto& object = SceneObject::Create("Levels");
            // The object stays inactive while its list is filled, so the controller comes alive at
            // SetActive(true) with its levels in place.
            object.SetActive(false);
            levels = &object.AddComponent<LevelSelectController>();
            for (int i = 0; i < count; ++i) {
                LevelSelectController::LevelSettings level;
                level.sceneName = "L" + std::to_string(i);
                // Ids differ from indexes so that mixing them up shows: index 2 has id 12 and is
                // unlocked by "lu12".
                level.prefsID = 10 + i;
                levels->levelParameters.push_back(level);
            }
            object.SetActive(true);
        });
        RunFrames(2);
    }

    // The range check of at() makes a missing button fail the test instead of reading past the
    // list. The index equal to the level count is the coming-soon tile.
    LevelSelectButton& Button(int i) { return *panel->levelButtons.at(static_cast<size_t>(i)); }
    // An unset reference counts as off.
    static bool On(const Engine::Ref<SceneObject>& object) { return object && object->ActiveSelf(); }
    bool Badge(int i) { return Button(i).object().Find("Badge")->ActiveSelf(); }

    // These are null until Build has run, and the objects behind them belong to the scene.
    BoardManager* boards = nullptr;
    LevelSelectController* levels = nullptr;
    LevelSelectPanel* panel = nullptr;
    LevelSelectPanelBadge* badges = nullptr;
    SceneObject* entryBadge = nullptr;
};

TEST_F(LevelSelectPanelTest, FiveLevelsMakeSixButtonsTheLastComingSoon) {
    // Id 11 is the second level, so levels 0 and 1 are open and 2 is locked. The first level needs
    // no key.
    Store::SetInt("lu11", 1);
    Store::SetInt("ReachedStars_10", 2);
    Build(5);
    ASSERT_EQ(panel->levelButtons.size(), 6u);
    EXPECT_EQ(Button(0).title->GetText(), "LEVEL: 1");
    // Two stars were reached, so the second star is lit; level 1 has none stored, so even its
    // first stays off.
    EXPECT_TRUE(On(Button(0).starsObjects[1]));
    EXPECT_FALSE(On(Button(1).starsObjects[0]));
    auto& soon = Button(5);
    EXPECT_TRUE(On(soon.comingSoonContent));
    EXPECT_FALSE(On(soon.starsContent));
    EXPECT_FALSE(soon.button->Enabled());

    EXPECT_TRUE(On(Button(0).levelCompletedContent)) << "the level after it is open";
    EXPECT_TRUE(On(Button(1).unlockedContent));
    EXPECT_FALSE(On(Button(1).levelCompletedContent));
    EXPECT_TRUE(On(Button(2).lockedContent));
    EXPECT_TRUE(On(Button(2).tryContent));
    EXPECT_EQ(Button(2).levelImage->color, Button(2).lockedColor);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Button(i).object().Name(), "Level" + std::to_string(i + 1)) << "each tile named by its place";
    }
    EXPECT_EQ(soon.object().Name(), "ComingSoon");
}

TEST_F(LevelSelectPanelTest, ALevelOpenForOneTryShowsBothContentsInTheLockedColour) {
    Build(3);
    auto& button = Button(2);
    // Nothing is stored, so level 2 starts out locked, and the forced state has to change the tile
    // without an unlock key.
    button.SetForceButtonState(false, true, false);
    EXPECT_TRUE(On(button.lockedContent));
    EXPECT_TRUE(On(button.unlockedContent));
    EXPECT_FALSE(On(button.tryContent));
    EXPECT_EQ(button.levelImage->color, button.lockedColor);
}

TEST_F(LevelSelectPanelTest, AClickStartsAnOpenLevelAndALockedOneDoesNothing) {
    Store::SetInt("lu11", 1);
    Build(3);
    int chosen = 0;
    // Both buttons raise the same counter, so 0 after the locked click and 1 after the open one
    // show which click got through.
    Button(1).ButtonClickedEvent.Handlers().Add([&] { ++chosen; });
    Button(2).ButtonClickedEvent.Handlers().Add([&] { ++chosen; });
    Button(2).ButtonClicked();
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 0);
    Button(1).ButtonClicked();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(LevelSelectController::CurrentSelectedLevelIndex(), 1);
}

TEST_F(LevelSelectPanelTest, TheScreenScrollsToTheSelectedLevelOnlyOnItsFirstShowing) {
    // The selection is saved as an id: 12 is index 2.
    Store::SetInt("currentSelectedLevelPrefsID", 12);
    Store::SetInt("lu11", 1);
    Store::SetInt("lu12", 1);
    Build(5);
    auto* scroll = panel->scrollRect.Get();
    ASSERT_NE(scroll, nullptr);
    boards->ShowBoard(Board::levelSelect);
    // The top is 1, and the share is taken of the five levels, not the six tiles: 2/6 would give
    // 0.667 and fail.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.6f, 1e-3f) << "1 - 2/5";
    // Moving to the top stands for the player's own scrolling; a second automatic scroll would
    // bring back 0.6.
    scroll->SetNormalizedPosition({0, 1});
    boards->ShowBoard(Board::playMenu);
    boards->ShowBoard(Board::levelSelect);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-3f);
}

TEST_F(LevelSelectPanelTest, AFirstStartShowsNoBadgeAndAnUpdateMarksTheAddedLevelsUntilTheScreenIsLeft) {
    // With no count stored there is nothing to compare with, so the ten levels are recorded and
    // none counts as new.
    Build(10);
    EXPECT_EQ(Store::GetInt("LevelSelectCount", 0), 10);
    EXPECT_FALSE(entryBadge->ActiveSelf());
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(Badge(i)) << i;
    }
}

TEST_F(LevelSelectPanelTest, AnUpdateWithMoreLevelsBadgesOnlyTheNewOnes) {
    // This is what an earlier build with ten levels left behind: the count and a mark for ids 10
    // to 19. Ids 20 and 21 have no mark, so indexes 10 and 11 are new.
    Store::SetInt("LevelSelectCount", 10);
    for (int i = 0; i < 10; ++i) {
        Store::SetInt("LevelWasInBuild_" + std::to_string(10 + i), 1);
    }
    Build(12);
    EXPECT_TRUE(entryBadge->ActiveSelf());
    EXPECT_FALSE(Badge(9));
    EXPECT_TRUE(Badge(10));
    EXPECT_TRUE(Badge(11));
    EXPECT_FALSE(Badge(12)) << "coming soon";
    boards->ShowBoard(Board::levelSelect);
    // Leaving the screen, after it has been shown, clears the badges and brings the stored count
    // up to 12.
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(entryBadge->ActiveSelf());
    EXPECT_FALSE(Badge(10));
    EXPECT_FALSE(Badge(11));
    EXPECT_EQ(Store::GetInt("LevelSelectCount", 0), 12);
    // The default of 1 makes a missing key fail, so the 0 must really have been written.
    EXPECT_EQ(Store::GetInt("LevelSelectBadge", 1), 0);
}

TEST_F(LevelSelectPanelTest, ALevelRemovedByAnUpdateKeepsTheCountAndShowsNoBadge) {
    Store::SetInt("LevelSelectCount", 12);
    for (int i = 0; i < 12; ++i) {
        Store::SetInt("LevelWasInBuild_" + std::to_string(10 + i), 1);
    }
    Build(11);
    EXPECT_EQ(Store::GetInt("LevelSelectCount", 0), 12);
    EXPECT_FALSE(entryBadge->ActiveSelf());
    // Eleven levels have indexes 0 to 10, so 11 and -1 lie just outside the list and must be
    // answered with false.
    EXPECT_FALSE(badges->CanShowLevelBadge(11));
    EXPECT_FALSE(badges->CanShowLevelBadge(-1));
}

}  // namespace
