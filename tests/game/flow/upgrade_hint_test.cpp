// The hint to buy the engine and the boost upgrades before the third run, in the menus of the games as shipped:
// its covers leave the two upgrade cards clear and nothing else, the cards are there to tap, and the hint's
// banner covers none of the menu's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/unanswered_stand_ins.hpp"

namespace {

using Engine::Rect;
using Engine::SceneObject;

struct Game {
    const char* name;
    int attemptsOnLevel;  ///< Runs started on the current level: 0 for a level the player has just reached.
    bool boost = true;    ///< Whether the lesson asks for the boost too: the 2D cars have none to buy.
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name << " after " << game.attemptsOnLevel << " runs on the level";
}

class UpgradeHintTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().name);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Two runs ended, with no coins for the upgrades: the menu before the third run teaches to buy them.
        Engine::Store::SetInt("attemptsEndCounter", 2);
        Engine::Store::SetInt("attemptsCounter", 2);
        Engine::Store::SetInt("AttemptsPerLevel", GetParam().attemptsOnLevel);
        Engine::Store::SetInt("CanShowCharacterFirstChooseScreen", 0);
        Engine::Testing::StoreStandInIdentifiers();
        Engine::Frame::Start("Main");
        RunSeconds(4);  // The start logo, then the menu's boards sliding in.
    }

    static SceneObject* Shown(std::string_view name) {
        for (auto* object : Engine::EventSystem::FindByNameOrPath(name)) {
            if (Engine::EventSystem::IsShown(*object)) {
                return object;
            }
        }
        return nullptr;
    }

    static Rect ScreenRect(const SceneObject& object) {
        const auto* box = object.GetComponent<Engine::RectTransform>();
        return box ? box->ScreenRect() : Rect{};
    }

    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    static bool Inside(const Rect& rect, Engine::Vec2 point) {
        return point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y && point.y < rect.y + rect.height;
    }
};

// On Quillon's menu, whose upgrade cards stand lower than the other games', the covers reached over their tops. On a
// level the player had just reached, Corvanth's and Brennick's menus held their upgrade cards back, as they do on the
// first run of every level, while the hint's arrows pointed at where they stand and its covers kept every other
// button out of reach: nothing could be bought, and the run, which waits for both, never started.
// The engine and boost cards are shown and can be tapped, and the covers leave clear exactly their rectangles.
TEST_P(UpgradeHintTest, TheCoversLeaveClearTheTwoUpgradeCardsAndNothingElse) {
    ASSERT_TRUE(GameTutorial::IsThirdTutorialEnabled);
    std::vector<Rect> cards;
    std::vector<const char*> asked = {"Upgrades/Engine"};
    if (GetParam().boost) {
        asked.push_back("Upgrades/Boost");
    }
    for (const char* name : asked) {
        auto* card = Shown(name);
        ASSERT_NE(card, nullptr) << name << " is shown";
        EXPECT_EQ(Engine::EventSystem::FindTapPoint(*card).result, Engine::TapPoint::Result::Visible) << name;
        cards.push_back(ScreenRect(*card));
    }
    std::vector<Rect> covers;
    for (const char* name : {"Tutorial/CoverAbove", "Tutorial/CoverBelow", "Tutorial/CoverLeft", "Tutorial/CoverBetween",
                             "Tutorial/CoverEarnings"}) {
        auto* cover = Shown(name);
        ASSERT_NE(cover, nullptr) << name << " is up";
        covers.push_back(ScreenRect(*cover));
    }
    // Every point of the screen, on a grid a few pixels fine, lies in a card or under a cover, never both; a pixel's
    // rounding at the edges is let be.
    constexpr float kStep = 6;
    constexpr float kEdge = 1.5f;
    int wrong = 0;
    std::string first;
    for (float y = kStep / 2; y < Engine::Screen::Height(); y += kStep) {
        for (float x = kStep / 2; x < Engine::Screen::Width(); x += kStep) {
            const auto near = [&](const Rect& r) {
                return std::min({std::abs(x - r.x), std::abs(x - r.x - r.width), std::abs(y - r.y),
                                 std::abs(y - r.y - r.height)}) < kEdge;
            };
            if (std::any_of(cards.begin(), cards.end(), near) || std::any_of(covers.begin(), covers.end(), near)) {
                continue;
            }
            const bool inCard = std::any_of(cards.begin(), cards.end(), [&](const Rect& r) { return Inside(r, {x, y}); });
            const bool covered =
                std::any_of(covers.begin(), covers.end(), [&](const Rect& r) { return Inside(r, {x, y}); });
            if (inCard == covered) {
                if (wrong++ == 0) {
                    first = "(" + std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(y)) +
                            (inCard ? ") is a card under a cover" : ") is neither a card nor covered");
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << first;
}

// On Quillon's menu, whose name stands higher than the other games', the banner stood over the name.
// The banner covers neither the game's name, its ribbon and its line beneath, nor the cards it asks to buy.
TEST_P(UpgradeHintTest, TheHintsBannerCoversNeitherTheGamesNameNorTheCards) {
    ASSERT_TRUE(GameTutorial::IsThirdTutorialEnabled);
    auto* banner = Shown("Tutorial/UpgradeHint");
    ASSERT_NE(banner, nullptr);
    const Rect hint = ScreenRect(*banner);
    int words = 0;
    for (const char* name : {"PlayMenu/Title/Name", "PlayMenu/Title/Ribbon", "PlayMenu/Title/Tagline", "Upgrades/Engine",
                             "Upgrades/Boost"}) {
        if (auto* object = Shown(name)) {
            ++words;
            EXPECT_FALSE(Overlap(hint, ScreenRect(*object))) << name;
        }
    }
    EXPECT_GE(words, 3) << "the name and the cards are on the menu";
}

INSTANTIATE_TEST_SUITE_P(
    RampGames, UpgradeHintTest,
    ::testing::Values(Game{"Marvesh", 2}, Game{"Corvanth", 2}, Game{"Corvanth", 0}, Game{"Brennick", 0},
                      Game{"Quillon", 2},
                      Game{"Ruskell", 2}, Game{"Dravello", 2, false}, Game{"Ostrevin", 2}, Game{"Feldrin", 2},
                      Game{"Ulvarin", 2}, Game{"Wexlian", 2}, Game{"Cadriel", 2}, Game{"Brennick", 2},
                      Game{"Kaspern", 2}, Game{"Gastellan", 2}, Game{"Krosswen", 2}, Game{"Torvik", 2},
                      Game{"Yarrowen", 2}, Game{"Ellandor", 2}, Game{"Sorvane", 2}, Game{"Nimbrel", 2}),
    [](const auto& info) { return std::string(info.param.name) + "_" + std::to_string(info.param.attemptsOnLevel); });

}  // namespace
