// The languages screen: the order of the buttons, a tap that switches the game's language and goes back, the
// stored choice across launches, the one-time offer at the first launch, and the rows that turn round for a language
// read from right to left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/languages/languages_panel.hpp"
#include "game/screens/right_to_left_mirror.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Store;
using Board = BoardManager::Board;
using namespace UI::Languages;

// Runs the languages screen and the right-to-left rows on a real framework start, with a small
// configuration written to a temporary folder. `StartFramework` comes first, because the panel
// builds its buttons from the languages the framework has loaded, and a stored choice has to be in
// the store before that. `Build` then makes the boards, the manager and the panel, and the tests
// tap buttons or switch boards and compare the framework's active language, the store and the
// board on show. The two mirror tests skip `Build` and lay out rows of their own, then switch the
// active language there and back.
class LanguagesPanelTest : public Engine::Testing::UiTest {
protected:
    void TearDown() override {
        // The folder goes before the base tears down the rest, so the next test in this process,
        // which uses the same path, writes its configuration afresh.
        std::filesystem::remove_all(root);
        UiTest::TearDown();
    }

    /// The framework on a configuration with these languages, in this order.
    void StartFramework(const std::string& languages =
                            R"({"name":"German","translatedName":"Deutsch"},{"name":"English","translatedName":"English"},)"
                            R"({"name":"French","translatedName":"Français"})") {
        // Fixes the device's language, so the result does not depend on the machine that runs the
        // tests.
        Engine::Device::SetSystemLanguage("English");
        std::filesystem::create_directories(root / "Core");
        std::ofstream(root / "Core/config.json") << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""},)"
                                                 << R"("localization":{"defaultLanguage":"English","languages":[)"
                                                 << languages << R"(],"languageTranslationsCollection":{}}})";
        // The order matters: the file is written, the resources are pointed at it and their cache
        // is dropped before the core is reset. Otherwise the core could come up with the languages
        // of an earlier configuration.
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Core::ResetForTesting();
        // A failed assertion here leaves this helper and not the test that called it, so the test
        // would go on with no framework.
        ASSERT_TRUE(Core::IsInitialized());
    }

    /// The screen with its template button, every board and a manager, after the manager's start-up.
    void Build(std::function<void(LanguagesPanel&)> configure = {}) {
        StartCanvas([this, configure] {
            boards = &canvas->object().AddComponent<BoardManager>();
            for (int i = 0; i < BoardManager::kBoardCount; ++i) {
                boards->boards.emplace_back(
                    Box(("Board" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {540, 960}).object().AddComponent<BoardAnim>());
            }
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            auto& screen = boards->GetBoard(Board::languages)->object();
            // The template the panel makes its language buttons from, with the title and tick that
            // `Title` and `Ticked` read on the copies.
            auto& origin = Box("Language", {0.5f, 0.5f}, {}, {300, 80}, &screen);
            origin.object().AddComponent<Engine::Image>();
            origin.object().AddComponent<Engine::Button>();
            auto& button = origin.object().AddComponent<LanguageButton>();
            button.title = SceneObject::Create("Title", &origin.object()).AddComponent<Engine::Text>();
            button.toggle = SceneObject::Create("Tick", &origin.object());
            auto& object = SceneObject::Create("Languages", &screen);
            auto& scroll = Box("Scroll", {0.5f, 0.5f}, {}, {300, 300}, &object);
            // The content is 900 high in a view of 300, so there is something to scroll.
            auto& content = Box("Content", {0.5f, 1}, {}, {300, 900}, &scroll.object());
            scroll.object().AddComponent<Engine::ScrollRect>().content = content;
            // The object stays inactive while the panel is added and wired, so that its start-up
            // finds `originButton` and whatever `configure` sets. If it were active, options such
            // as `showOnFirstLaunch` could arrive too late.
            object.SetActive(false);
            panel = &object.AddComponent<LanguagesPanel>();
            panel->originButton = button;
            if (configure) {
                configure(*panel);
            }
            object.SetActive(true);
        });
        // Gives the manager and the panel time to start and to make the buttons before a test
        // looks at them.
        RunFrames(3);
    }

    // The index is the place on the screen, not the place in the configuration. `at` throws for a
    // missing button instead of reading past the end.
    std::string Title(size_t i) { return panel->buttons.at(i)->title->GetText(); }
    bool Ticked(size_t i) { return panel->buttons.at(i)->toggle->ActiveSelf(); }
    // Asks the framework, not the panel's own `selectedLanguage`, so a tap that changed the panel
    // alone would not pass.
    std::string Active() { return Core::Localization()->ActiveLanguage()->Name(); }

    // The process id keeps test processes that run side by side out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("vantorel-languages-" + std::to_string(getpid()));
    BoardManager* boards = nullptr;
    GameManager* manager = nullptr;
    LanguagesPanel* panel = nullptr;
};

// The configuration lists German, English, French and the screen shows English, German, French, so
// the order is neither the configuration's nor the alphabet's. The titles are the translated names
// in capitals, including the Ç, while the button objects keep the plain `name`.
TEST_F(LanguagesPanelTest, TheListedLanguagesComeFirstInTheirOwnNames) {
    StartFramework();
    Build();
    ASSERT_EQ(panel->buttons.size(), 3u);
    EXPECT_EQ(Title(0), "ENGLISH");
    EXPECT_EQ(Title(1), "DEUTSCH");
    EXPECT_EQ(Title(2), "FRANÇAIS");
    EXPECT_EQ(panel->buttons[1]->object().Name(), "German");
    EXPECT_EQ(Store::GetString("SelectedLanguage"), "English") << "the active one is stored at the first start";
}

TEST_F(LanguagesPanelTest, ATapSwitchesTheLanguageStoresItAndGoesBackToTheMenuFromAPopup) {
    StartFramework();
    Build();
    // A popup is on show just before the languages screen, so the way back must pass over it and
    // end at the menu.
    boards->ShowBoard(Board::offlineEarnings);
    boards->ShowBoard(Board::languages);
    EXPECT_TRUE(Ticked(0));
    panel->buttons[2]->Clicked();
    EXPECT_EQ(Active(), "French");
    EXPECT_EQ(Store::GetString("SelectedLanguage"), "French");
    EXPECT_TRUE(Ticked(2));
    EXPECT_FALSE(Ticked(0));
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu)) << "a popup is not a screen to go back to";

    // The settings are a screen of their own, so this time the way back leads there. The tap is on
    // the language already active, which must still close the screen and keep its tick.
    boards->ShowBoard(Board::settings);
    boards->ShowBoard(Board::languages);
    panel->buttons[2]->Clicked();  // The one already chosen: stored again, back again.
    EXPECT_TRUE(Ticked(2));
    EXPECT_TRUE(boards->CurrentBoardIs(Board::settings));
}

TEST_F(LanguagesPanelTest, BackWithNothingRememberedGoesToTheMenu) {
    StartFramework();
    Build();
    panel->boardToHide = Board::none;
    boards->ShowBoard(Board::languages);
    // Cleared a second time because showing the screen may note the board it came from. The way
    // back is then left with nothing to go on.
    panel->boardToHide = Board::none;
    panel->ClickedButtonBack();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu));
}

TEST_F(LanguagesPanelTest, TheStoredChoiceIsAppliedAndAnUnknownOneKeepsTheActiveLanguage) {
    // Stored before the framework and the panel start, as a choice from an earlier launch would
    // be.
    Store::SetString("SelectedLanguage", "German");
    StartFramework();
    Build();
    EXPECT_EQ(Active(), "German");
    EXPECT_EQ(LanguagesPanel::selectedLanguage, "German");
    // German is button 1 on the screen although it stands first, at 0, in the configuration. The
    // scroll position follows the order of the buttons.
    EXPECT_EQ(LanguagesPanel::ShowSliderOnID, 1);
}

// A stored name that matches none of the languages is replaced, not just passed over: the store
// ends up with "English", and no fourth button appears for the old name.
TEST_F(LanguagesPanelTest, AStoredLanguageThatIsNoLongerOfferedKeepsTheActiveOne) {
    Store::SetString("SelectedLanguage", "Klingon");
    StartFramework();
    Build();
    EXPECT_EQ(Active(), "English");
    EXPECT_EQ(LanguagesPanel::selectedLanguage, "English");
    EXPECT_EQ(Store::GetString("SelectedLanguage"), "English");
    EXPECT_EQ(panel->buttons.size(), 3u);
}

TEST_F(LanguagesPanelTest, ASingleLanguageShowsWithoutScrolling) {
    StartFramework(R"({"name":"English","translatedName":"English"})");
    // Turned off so that the tap at the end can be seen to leave the screen open.
    Build([](LanguagesPanel& p) { p.backOnClick = false; });
    boards->ShowBoard(Board::languages);
    // With one language there is no button to scroll to, which -1 stands for. A position worked
    // out as a share of the count less one would divide by zero here.
    EXPECT_EQ(LanguagesPanel::ShowSliderOnID, -1);
    EXPECT_NEAR(panel->scrollRect->NormalizedPosition().y, 1.0f, 1e-3f) << "at the top, no division by zero";
    EXPECT_TRUE(Ticked(0));
    panel->buttons[0]->Clicked();
    EXPECT_TRUE(boards->CurrentBoardIs(Board::languages)) << "without back on click the screen stays";
}

TEST_F(LanguagesPanelTest, TheScreenIsOfferedOnceAtTheFirstLaunch) {
    StartFramework();
    Build([](LanguagesPanel& p) { p.showOnFirstLaunch = true; });
    EXPECT_TRUE(boards->CurrentBoardIs(Board::languages));
    // Being shown is enough to count as offered, since nothing has been tapped yet. That is what
    // keeps the screen from coming up again.
    EXPECT_TRUE(LanguagesPanel::ChoosedLanguageOnLaunch());
    boards->ShowBoard(Board::playMenu);
    EXPECT_TRUE(boards->CurrentBoardIs(Board::playMenu)) << "not offered again";
}

TEST_F(LanguagesPanelTest, ARowTurnsRoundForALanguageReadFromRightToLeftAndBack) {
    StartFramework(R"({"name":"English","translatedName":"English"},)"
                   R"({"name":"Arabic","translatedName":"Arabic","rightToLeft":true})");
    RightToLeftMirror* row = nullptr;
    Engine::RectTransform* name = nullptr;
    Engine::RectTransform* toggle = nullptr;
    Engine::Text* label = nullptr;
    Engine::Image* bar = nullptr;
    SceneObject* later = nullptr;
    StartCanvas([&] {
        auto& box = Box("Row", {0.5f, 0.5f}, {}, {420, 68});
        // The two children are anchored differently on purpose: the name at the left edge, the
        // switch at the middle. Turning moves the name's anchor from 0 to 1 and its x from 125 to
        // -125, while the switch changes only the sign of its x, from 130 to -130.
        name = &Box("Name", {0, 0.5f}, {125, 0}, {250, 68}, &box.object());
        label = &name->object().AddComponent<Engine::Text>();
        label->alignment = Engine::TextAnchor::MiddleLeft;
        toggle = &Box("Switch", {0.5f, 0.5f}, {130, 0}, {150, 60}, &box.object());
        bar = &Box("Bar", {0.5f, 0.5f}, {}, {100, 10}, &box.object()).object().AddComponent<Engine::Image>();
        // A horizontal fill has a side it starts from, which has to turn with the row: origin 0
        // becomes 1.
        bar->type = Engine::Image::Type::Filled;
        bar->fillMethod = Engine::Image::FillMethod::Horizontal;
        row = &box.object().AddComponent<RightToLeftMirror>();
        later = &Box("Later", {0.5f, 0.5f}, {}, {420, 68}).object();
        Box("Switch", {0.5f, 0.5f}, {130, 0}, {150, 60}, later);
        later->AddComponent<RightToLeftMirror>();
        // Inactive before the language changes, so this row is not on show for the switch and has
        // to catch up when it is activated.
        later->SetActive(false);
    });
    const auto left = [](Engine::RectTransform* rect) { return rect->ScreenRect().x; };
    ASSERT_LT(left(name), left(toggle));
    EXPECT_FALSE(row->Mirrored());

    Core::Localization()->SetActiveLanguage("Arabic");
    RunFrames(1);
    EXPECT_TRUE(row->Mirrored());
    EXPECT_GT(left(name), left(toggle)) << "the switch on the left, the name on the right";
    EXPECT_EQ(name->anchorMin.x, 1);
    EXPECT_EQ(name->anchoredPosition.x, -125);
    EXPECT_EQ(toggle->anchoredPosition.x, -130);
    EXPECT_EQ(label->alignment, Engine::TextAnchor::MiddleRight);
    EXPECT_EQ(bar->fillOrigin, 1) << "a bar fills from the right";
    later->SetActive(true);
    EXPECT_TRUE(later->GetComponent<RightToLeftMirror>()->Mirrored()) << "a row that shows later turns at once";
    // A copy of a turned row, as the store makes its cards, keeps its children turned once.
    auto& copy = SceneObject::Copy(row->object(), row->object().Parent());
    // The copy starts with children that are already turned. If its mirror took those places as
    // the unturned ones, the name would go from -125 back to 125.
    RunFrames(1);
    EXPECT_TRUE(copy.GetComponent<RightToLeftMirror>()->Mirrored());
    EXPECT_EQ(Engine::RectTransform::Of(copy.Child(0))->anchoredPosition.x, -125);

    // Going back must restore the exact starting values. An error left by one turn would add up
    // with every further switch of language.
    Core::Localization()->SetActiveLanguage("English");
    RunFrames(1);
    EXPECT_FALSE(row->Mirrored());
    EXPECT_EQ(name->anchorMin.x, 0);
    EXPECT_EQ(name->anchoredPosition.x, 125);
    EXPECT_EQ(toggle->anchoredPosition.x, 130);
    EXPECT_EQ(label->alignment, Engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(bar->fillOrigin, 0);
}

TEST_F(LanguagesPanelTest, RowsAndGridsLaidOutByAGroupTakeTheirChildrenFromTheOtherSide) {
    StartFramework(R"({"name":"English","translatedName":"English"},)"
                   R"({"name":"Arabic","translatedName":"Arabic","rightToLeft":true})");
    Engine::RectTransform* tabs[3] = {};
    Engine::RectTransform* close = nullptr;
    Engine::RectTransform* cells[3] = {};
    Engine::RectTransform* cards = nullptr;
    StartCanvas([&] {
        auto& list = Box("Cards", {0.5f, 0.5f}, {0, -200}, {400, 400});
        auto& grid = list.object().AddComponent<Engine::GridLayoutGroup>();
        grid.cellSize = {150, 150};
        // Three cards in two columns put the third on a second row, which shows that each row
        // starts from the right and not just the first.
        grid.constraintCount = 2;
        // Padding on one side alone, here and on the tabs, makes it visible whether the padding
        // changes sides with the children.
        grid.padding.left = 50;
        for (int i = 0; i < 3; ++i) {
            cells[i] = &Box(("Card" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {150, 150}, &list.object());
        }
        list.object().AddComponent<RightToLeftMirror>();
        cards = &list;
        auto& row = Box("Tabs", {0.5f, 0.5f}, {}, {400, 80});
        auto& group = row.object().AddComponent<Engine::HorizontalLayoutGroup>();
        group.padding.left = 40;
        group.childControlWidth = true;
        for (int i = 0; i < 3; ++i) {
            tabs[i] = &Box(("Tab" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {}, {100, 80}, &row.object());
        }
        close = &Box("Close", {0, 0.5f}, {20, 0}, {40, 40}, &row.object());
        // Left out by the group, the button keeps its own anchor and has to be turned like a child
        // of a plain row, while the tabs are turned through the group's order.
        close->object().AddComponent<Engine::LayoutElement>().ignoreLayout = true;
        row.object().AddComponent<RightToLeftMirror>();
    });
    // Places are compared on the screen, because the groups set the children's positions and the
    // anchors given above say little about where they end up.
    const auto left = [](Engine::RectTransform* rect) { return rect->ScreenRect().x; };
    ASSERT_LT(left(tabs[0]), left(tabs[1]));
    ASSERT_LT(left(tabs[1]), left(tabs[2]));
    const float firstFromLeft = left(tabs[0]);
    const auto right = [](Engine::RectTransform* rect) { return rect->ScreenRect().x + rect->ScreenRect().width; };
    // Measured on the screen instead of taken as 50, so the canvas's scale does not matter. After
    // the switch the same gap must stand between the first card and the list's right edge.
    const float gridPadding = left(cells[0]) - left(cards);

    Core::Localization()->SetActiveLanguage("Arabic");
    RunFrames(1);
    EXPECT_GT(left(tabs[0]), left(tabs[1])) << "the first tab on the right";
    EXPECT_GT(left(tabs[1]), left(tabs[2]));
    EXPECT_GT(left(close), left(tabs[0])) << "the button outside the row's order goes to the other edge";
    EXPECT_GT(left(cells[0]), left(cells[1])) << "a grid fills its rows from the right";
    EXPECT_FLOAT_EQ(left(cells[2]), left(cells[0])) << "the next row starts on the right too";
    EXPECT_FLOAT_EQ(right(cards) - right(cells[0]), gridPadding) << "the padding goes with it";

    Core::Localization()->SetActiveLanguage("English");
    RunFrames(1);
    // The exact place is compared, not just the order, because padding left on the wrong side
    // would shift the tabs and still keep them in order.
    EXPECT_FLOAT_EQ(left(tabs[0]), firstFromLeft) << "back where it was, padding and all";
    EXPECT_LT(left(tabs[1]), left(tabs[2]));
    EXPECT_LT(left(close), left(tabs[0]));
    EXPECT_LT(left(cells[0]), left(cells[1]));
}

}  // namespace
