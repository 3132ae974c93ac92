// The shipped screens that a short playthrough does not reach: the bonus level's result page and its offer, and
// the start logo, built from their templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/render/graphics.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/level/bonus_caterpillar.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/modes/match_race_result_screen.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/bonus_level_result_page.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/localization_service.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class ScreensContentTest : public ShippedScreensTest {
protected:
    void SetUp() override {
        ShippedScreensTest::SetUp();
        UseGame("Marvesh");
    }

    SceneObject& Show(const char* path) {
        SceneObject* shown = nullptr;
        StartWithScene("Main", [&shown, path] {
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            shown = &Engine::Resources::LoadTemplate(path)->Instantiate(&canvas);
        });
        RunFrames(2);
        return *shown;
    }
};

TEST_F(ScreensContentTest, TheBonusResultPageWritesItsAmountsIntoTheShippedTexts) {
    BonusLevelCoin::totalCoinsReward = 750;
    BonusLevelCoin::coinsMultiplier = 25;
    BonusCaterpillarController::multiplier = 2;
    auto& board = Show("UI/Boards/LiveOpsResultPage");
    auto* page = board.GetComponent<BonusLevelResultPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getButtonAnim->show) << "everything waits for the board";
    page->ShowResultPage();
    EXPECT_EQ(board.Find("Get/Amount")->GetComponent<Engine::Text>()->GetText(), "2,250");
    EXPECT_EQ(board.Find("Video/Amount")->GetComponent<Engine::Text>()->GetText(), "13,500");
    EXPECT_EQ(board.Find("Video/Multiplier")->GetComponent<Engine::Text>()->GetText(), "x6");
    EXPECT_EQ(board.Find("Page/Coins/Value")->GetComponent<Engine::Text>()->GetText(), "25");
    EXPECT_EQ(board.Find("Page/Reward/Value")->GetComponent<Engine::Text>()->GetText(), "1,500");
    EXPECT_EQ(board.Find("Page/Bonus/Value")->GetComponent<Engine::Text>()->GetText(), "750");
}

TEST_F(ScreensContentTest, TheBonusOfferShipsSwitchedOffAndHidden) {
    auto& root = Show("UI/Screens/BonusLevelPopup");
    auto* popup = root.GetComponent<BonusLevelPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->FIRST_ATTEMPT, 0) << "until a bonus level ships";
    EXPECT_FALSE(popup->CanShowPopup());
    EXPECT_FALSE(BonusLevelPopup::IsShowed);
    EXPECT_FALSE(root.Find("Panel")->ActiveSelf());
}

TEST_F(ScreensContentTest, TheStartLogoCoversTheFirstLaunch) {
    auto& logo = Show("UI/Screens/StartLogo");
    EXPECT_TRUE(StartLogoController::IsShowed);
    EXPECT_TRUE(logo.ActiveSelf());
    EXPECT_TRUE(logo.Find("Welcome")->ActiveSelf()) << "the first launch's picture";
    EXPECT_FALSE(logo.Find("Maker")->ActiveSelf());
}

TEST_F(ScreensContentTest, ALevelsTileTakesTheTapOnItself) {
    auto& board = Show("UI/Boards/LevelSelect");
    auto* level = board.Find("Panel/List/Content/Level");
    level->SetActive(true);
    board.GetComponent<BoardAnim>()->Show();
    RunSeconds(1);
    // The framework's consent dialog lies over everything here; what matters is that the tile is hit at all.
    const auto hits = Engine::EventSystem::RaycastAll(Engine::RectTransform::Of(*level)->ScreenRect().Center());
    const auto* button = level->GetComponent<Engine::Button>();
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [button](const SceneObject* hit) {
        return hit->FindInParents<Engine::Button>(true) == button;
    }));
}

// A tile's parts share 124 units: the tick of a won level stood over the end of "LEVEL 1" (and of "المستوى 1"),
// and a level locked again by the levels' next round, which keeps its stars, showed the first star's tip beside
// its try. The tick keeps 4 units clear of the number's box, and the try covers every star.
TEST_F(ScreensContentTest, ALevelsTileKeepsItsTickClearOfItsNumberAndItsStarsUnderItsTry) {
    auto& board = Show("UI/Boards/LevelSelect");
    auto* level = board.Find("Panel/List/Content/Level");
    ASSERT_NE(level, nullptr);
    // A won level shows its tick, a locked one its try: both at once lay out every part.
    level->SetActive(true);
    level->Find("Done")->SetActive(true);
    level->Find("Try")->SetActive(true);
    board.GetComponent<BoardAnim>()->Show();
    RunSeconds(1);
    auto box = [level](const char* path) {
        auto* part = level->Find(path);
        EXPECT_NE(part, nullptr) << path;
        return part ? Engine::RectTransform::Of(*part)->ScreenRect() : Engine::Rect{};
    };
    const Engine::Rect title = box("Info/Title");
    const Engine::Rect kept{title.x - 3.5f, title.y - 3.5f, title.width + 7, title.height + 7};
    const Engine::Rect tick = box("Done");
    EXPECT_FALSE(kept.Overlaps(tick)) << "the number's box reaches " << title.y + title.height << ", the tick "
                                      << tick.y << ".." << tick.y + tick.height;
    const Engine::Rect tryButton = box("Try");
    for (const char* star : {"Info/Stars/Star0", "Info/Stars/Star1", "Info/Stars/Star2"}) {
        const Engine::Rect s = box(star);
        EXPECT_TRUE(s.x >= tryButton.x && s.x + s.width <= tryButton.x + tryButton.width &&
                    s.y >= tryButton.y && s.y + s.height <= tryButton.y + tryButton.height)
            << star << " spans " << s.x << ".." << s.x + s.width << ", the try " << tryButton.x << ".."
            << tryButton.x + tryButton.width;
    }
}

// The race's place over the bar, the races' one bar: the field's size stood beside "4th" as a bare "5", faint and
// without an outline, so that over the glacier's pale sky or the canyon's orange it was hard to make out and read
// as nothing in particular. Read left to right, the place is "4th/5", every part of it opaque and outlined.
TEST_F(ScreensContentTest, TheRacesPlaceReadsAsItsShareOfTheFieldOverAnySky) {
    auto& bar = Show("HUD/RaceBar");
    auto* place = bar.Find("Place");
    ASSERT_NE(place, nullptr);
    place->GetComponent<ChangePlayerPlaceAnim>()->OnPositionChange(0, 4);
    // The field's size comes from the race, which this screen alone has not got.
    bar.Find("Place/Count")->GetComponent<Engine::Text>()->SetText("5");
    RunFrames(1);
    std::vector<const Engine::Text*> parts;
    for (size_t i = 0; i < place->ChildCount(); ++i) {
        if (const auto* text = place->Child(i).GetComponent<Engine::Text>()) {
            parts.push_back(text);
        }
    }
    std::sort(parts.begin(), parts.end(), [](const Engine::Text* a, const Engine::Text* b) {
        return Engine::RectTransform::Of(a->object())->ScreenRect().x <
               Engine::RectTransform::Of(b->object())->ScreenRect().x;
    });
    std::string read;
    for (const auto* text : parts) {
        read += text->GetText();
        SCOPED_TRACE(text->object().Name());
        EXPECT_EQ(text->color.a, 1.0f);
        EXPECT_NE(text->object().GetComponent<Engine::Outline>(), nullptr);
    }
    EXPECT_EQ(read, "4th/5");
}

// The menu's upgrade cards are white: over Fennoch's snow and Hestrel's ice they had no edge, and their icons and
// prices stood on the scene as if loose. Drawn over a white scene, each card of each play menu (the shared one and
// those written from it) keeps a darker rim just outside its edge, and the scene between two cards stays white.
TEST_F(ScreensContentTest, TheUpgradeCardsKeepAnEdgeOverSnow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(Engine::Graphics::Open({.width = 540, .height = 960})) << Engine::Graphics::Error();
    Engine::Frame::SetDrawing(true);
    for (const char* game : {"Marvesh", "Dravello", "Quillon", "Pemvaro", "Istrand"}) {
        SCOPED_TRACE(game);
        UseGame(game);
        SceneObject* board = nullptr;
        StartWithScene("Main", [&board] {
            auto& canvas = SceneObject::Create("Canvas");
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            auto& snow = SceneObject::Create("Snow", &canvas);
            auto& box = snow.AddComponent<Engine::RectTransform>();
            box.anchorMin = {0, 0};
            box.anchorMax = {1, 1};
            snow.AddComponent<Engine::Image>().color = Engine::Color::White();
            board = &Engine::Resources::LoadTemplate("UI/Boards/PlayMenu")->Instantiate(&canvas);
        });
        ASSERT_NE(board, nullptr);
        board->GetComponent<BoardAnim>()->Show();
        RunFrames(2);
        // The first start's consent question dims the screen.
        if (auto* accept = SceneObject::FindNamed("ConsentAccept")) {
            accept->GetComponent<Engine::Button>()->Press();
        }
        RunSeconds(2);
        int width = 0;
        int height = 0;
        const auto pixels = Engine::Graphics::ReadFrame(width, height);
        // Screen units from the bottom left, as the layout counts them.
        auto brightness = [&](float x, float y) {
            const int column = std::clamp(static_cast<int>(x), 0, width - 1);
            const int row = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
            const Engine::Color32 c = pixels.at(static_cast<size_t>(row) * width + column);
            return (int(c.r) + int(c.g) + int(c.b)) / 3;
        };
        for (const char* name : {"Upgrades/Engine", "Upgrades/Boost", "Upgrades/Earnings"}) {
            SCOPED_TRACE(name);
            auto* card = board->Find(name);
            ASSERT_NE(card, nullptr);
            const Engine::Rect r = Engine::RectTransform::Of(*card)->ScreenRect();
            const float middle = r.y + r.height / 2;
            EXPECT_LT(brightness(r.x - 1, middle), 235) << "left of the card";
            EXPECT_LT(brightness(r.x + r.width, middle), 235) << "right of the card";
            EXPECT_LT(brightness(r.x + r.width / 2, r.y - 1), 235) << "under the card";
            EXPECT_GT(brightness(r.x - 5, middle), 250) << "the scene between the cards";
        }
    }
}

// The side screens' back buttons answer the back key, as a tap on them would.
class BackKeyTest : public ScreensContentTest, public testing::WithParamInterface<const char*> {};

TEST_P(BackKeyTest, TheBackKeyPressesTheScreensBackButton) {
    auto& board = Show(GetParam());
    auto* back = board.Find("Back")->GetComponent<Engine::Button>();
    ASSERT_NE(back, nullptr);
    int pressed = 0;
    back->onClick.Handlers().Add([&pressed] { ++pressed; });
    board.GetComponent<BoardAnim>()->Show();
    RunSeconds(1);
    Engine::Input::Tap(Engine::KeyCode::Escape);
    RunFrames(2);
    EXPECT_EQ(pressed, 1);
}

INSTANTIATE_TEST_SUITE_P(SideScreens, BackKeyTest,
                         testing::Values("UI/Boards/Settings", "UI/Boards/Languages", "UI/Boards/LevelSelect"));

TEST_F(ScreensContentTest, TheMenuButtonsStopAnsweringAsSoonAsTheMenuGoes) {
    // The menu slides away when a run starts; a tap on a shortcut in that moment opened the level select or the
    // settings over the run, and a tap on an upgrade bought it mid-run. Both come back once the menu is up again.
    auto& board = Show("UI/Boards/PlayMenu");
    auto* menu = board.GetComponent<BoardAnim>();
    const auto buttons = {"Shortcuts/Settings", "Shortcuts/Levels", "Play", "Upgrades/Engine", "Upgrades/Boost",
                          "Upgrades/Earnings"};
    const auto expectAnswering = [&](bool answering, const char* when) {
        for (const char* path : buttons) {
            auto* button = board.Find(path)->GetComponent<Engine::Button>();
            ASSERT_NE(button, nullptr) << path;
            EXPECT_EQ(button->IsInteractable(), answering) << path << " " << when;
        }
    };
    menu->Show();
    RunSeconds(2);
    expectAnswering(true, "on the shown menu");
    menu->Hide();
    expectAnswering(false, "while the menu slides away");
    RunSeconds(2);
    menu->Show();
    expectAnswering(false, "while the menu slides in");
    RunSeconds(2);
    expectAnswering(true, "on the menu shown again");
}

// Lunaveth's coin video offers the multiplier of the slot that the needle stands over: its bar's five slots are of
// one width, and the index curve it shipped with was the one for the default sweep, whose slots are not, so near the
// bar's ends the needle stood over "x2" while the button offered x3.
TEST_F(ScreensContentTest, TheRaceResultPagesNeedleOffersTheSlotItStandsOver) {
    UseGame("Lunaveth");
    auto& board = Show("UI/Boards/ResultPage");
    auto* bar = board.Find("CoinsVideo/Bar");
    ASSERT_NE(bar, nullptr);
    auto* indicator = bar->GetComponent<MultiplierIndicator>();
    ASSERT_NE(indicator, nullptr);
    std::vector<const Engine::RectTransform*> slots;
    for (int i = 0; i < static_cast<int>(indicator->multiplierValues.size()); ++i) {
        const auto* slot = bar->Find("Slot" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        slots.push_back(Engine::RectTransform::Of(*slot));
    }
    int checked = 0;
    std::vector<std::string> wrong;
    for (int step = 0; step <= 400; ++step) {
        const float position = step / 400.0f;
        const float needle = indicator->indicatorMoveCurve.Evaluate(position);
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            const float middle = slots[i]->anchoredPosition.x;
            const float half = slots[i]->sizeDelta.x / 2;
            if (needle > middle - half && needle < middle + half) {
                ++checked;
                if (indicator->SlotAt(position) != i) {
                    wrong.push_back("slot " + std::to_string(indicator->SlotAt(position)) + " with the needle at " +
                                    std::to_string(needle) + " over slot " + std::to_string(i));
                }
            }
        }
    }
    EXPECT_GT(checked, 300) << "the needle sweeps over every slot";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " positions, the first: " << (wrong.empty() ? "" : wrong.front());
}

// Lunaveth's menu wrote its race level as a plain "LEVEL: 1", in English whatever the language. It is a label of
// the level's key, handed the number.
class RaceLevelTitleTest : public ShippedScreensTest {
protected:
    /// Lunaveth started as the program starts it, its framework up and its menu shown.
    void StartLunaveth() {
        StartMainWithFramework("Lunaveth");
        if (!HasFatalFailure()) {
            RunSeconds(2);
        }
    }
};

TEST_F(RaceLevelTitleTest, TheMenusRaceLevelReadsInThePlayersLanguage) {
    StartLunaveth();
    ASSERT_FALSE(HasFatalFailure());
    auto* menu = SceneObject::FindNamed("PlayMenu");
    ASSERT_NE(menu, nullptr);
    auto* title = menu->Find("Level/Label");
    ASSERT_NE(title, nullptr);
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"English", "LEVEL: 1"}, {"Spanish", "NIVEL: 1"}, {"Russian", "УРОВЕНЬ: 1"}, {"English", "LEVEL: 1"}};
    for (const auto& c : cases) {
        Core::Localization()->SetActiveLanguage(c.language);
        RunFrames(2);
        EXPECT_EQ(title->GetComponent<Engine::Text>()->GetText(), c.shown) << c.language;
    }
}

// In Arabic the result page's "Next level" kept its words on the left and its arrow on the right, pointing back
// against the way the page reads. The button turns round with the language: the arrow stands before the words and
// points their way, and both come back as they were in English.
class ResultPageLanguageTest : public ShippedScreensTest {};

TEST_F(ResultPageLanguageTest, NextLevelsArrowPointsTheWayThePageReads) {
    StartMainWithFramework("Marvesh");
    ASSERT_FALSE(HasFatalFailure());
    auto* page = SceneObject::FindNamed("ResultPage");
    ASSERT_NE(page, nullptr);
    auto* next = page->Find("NextLevel");
    ASSERT_NE(next, nullptr);
    page->SetActive(true);
    next->SetActive(true);
    RunFrames(1);
    auto* words = Engine::RectTransform::Of(*next->Find("Label"));
    auto* arrow = Engine::RectTransform::Of(*next->Find("Arrow"));
    ASSERT_TRUE(words && arrow);
    const auto centre = [](Engine::RectTransform* rect) { return rect->ScreenRect().x + rect->ScreenRect().width / 2; };
    const struct {
        const char* language;
        bool arrowFirst;  // From the left.
    } cases[] = {{"English", false}, {"Arabic", true}, {"English", false}};
    for (const auto& c : cases) {
        Core::Localization()->SetActiveLanguage(c.language);
        RunFrames(2);
        EXPECT_EQ(centre(arrow) < centre(words), c.arrowFirst) << c.language;
        EXPECT_EQ(arrow->object().transform().LocalScale().x < 0, c.arrowFirst)
            << c.language << ": the arrow points the way the words read";
        EXPECT_GT(words->object().transform().LocalScale().x, 0) << c.language << ": the words are never turned";
    }
}

// The race's result page confirmed a coin video with a plain "EARNED: 1,950", in English whatever the language. It
// is the earned key's label, handed the amount.
TEST_F(RaceLevelTitleTest, TheResultPagesEarnedCoinsReadInThePlayersLanguage) {
    StartLunaveth();
    ASSERT_FALSE(HasFatalFailure());
    auto* page = MatchRaceResultScreen::Instance();
    ASSERT_NE(page, nullptr);
    auto* earned = page->object().Find("Earned/Label");
    ASSERT_NE(earned, nullptr);
    page->AddEarnedCoins(650);
    ASSERT_TRUE(page->coinsVideoAdRewardAnim);
    page->coinsVideoAdRewardAnim->ShowImmediately();
    const struct {
        const char* language;
        int multiplier;
        const char* shown;
    } cases[] = {{"English", 3, "EARNED: 1,950"},
                 {"Spanish", 3, "GANADO: 1,950"},
                 {"Russian", 5, "ПОЛУЧЕНО: 3,250"},
                 {"English", 2, "EARNED: 1,300"}};
    for (const auto& c : cases) {
        Core::Localization()->SetActiveLanguage(c.language);
        page->SetCoinsVideoMultiplier(c.multiplier);
        RunFrames(2);
        EXPECT_EQ(earned->GetComponent<Engine::Text>()->GetText(), c.shown) << c.language;
    }
}

// The race's result page offers, after a win that leaves the next type locked, a video that counts the win's share
// of the unlock bar once more. Its button read "FILL THE BAR", which a second half of the bar does on the second
// level; from the fourth level a win adds a quarter, later a tenth, and the bar the video left stood at half. The
// button says what the video adds, in every language.
TEST_F(RaceLevelTitleTest, TheUnlockVideoSaysWhatItAdds) {
    StartLunaveth();
    ASSERT_FALSE(HasFatalFailure());
    auto* page = MatchRaceResultScreen::Instance();
    ASSERT_NE(page, nullptr);
    auto* label = page->object().Find("UnlockVideo/Label");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(page->videoButtonAnim);
    page->videoButtonAnim->ShowImmediately();
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"English", "DOUBLE THIS WIN"},
                 {"Spanish", "VICTORIA DOBLE"},
                 {"Russian", "ДВОЙНАЯ ПОБЕДА"},
                 {"ChineseSimplified", "胜利计两次"},
                 {"English", "DOUBLE THIS WIN"}};
    for (const auto& c : cases) {
        Core::Localization()->SetActiveLanguage(c.language);
        RunFrames(2);
        EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), c.shown) << c.language;
    }
}

}  // namespace
