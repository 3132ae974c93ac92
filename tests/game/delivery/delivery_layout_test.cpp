// The delivery games' screen as shipped, on the tall phone, a tablet and a long phone: every board's card, the tip,
// the play menu and the maker's other games (the more-games button under the settings, the cross-promotion square
// under the coins) shown at once at their places. The promotions stand above the boards, so no card may reach
// under them, nor may the orders' panels of the play menu.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/delivery/add_railcar_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"

namespace {

using Engine::Rect;
using Engine::SceneObject;

struct Game {
    const char* game;
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.game;
}

class DeliveryLayoutTest : public ShippedScreensTest, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        ShippedScreensTest::SetUp();
        UseGame(GetParam().game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Engine::Frame::Start("Main");
        RunFrames(2);
    }
    void TearDown() override {
        SetScreen(540, 960);
        ShippedScreensTest::TearDown();
    }

    static void SetScreen(int width, int height) {
        Engine::Screen::SetSize(width, height);
        Engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    }

    /// The screen rectangle of the one visible object whose path ends with `path`.
    static Rect Box(const std::string& path) {
        const auto found = Engine::EventSystem::FindByNameOrPath(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return found.empty() ? Rect{} : Engine::RectTransform::Of(*found.front())->ScreenRect();
    }

    /// Every sliding panel at its shown place, and the first two orders' panels up, as on a level with two orders.
    void ShowEverything() {
        for (GuiRectAnim* anim : SceneObject::FindAll<GuiRectAnim>(true)) {
            for (SceneObject* object = &anim->object(); object; object = object->Parent()) {
                object->SetActive(true);
            }
            anim->ShowImmediately();
        }
        auto* orders = SceneObject::FindNamed("Canvas")->Find("Boards/PlayMenu/Cargo");
        ASSERT_NE(orders, nullptr);
        ASSERT_GE(orders->ChildCount(), 2u);
        for (size_t i = 0; i < orders->ChildCount(); ++i) {
            orders->Child(i).SetActive(i < 2);
        }
        RunFrames(2);
    }
};

/// Whether two rectangles keep `gap` pixels or more between them.
bool Apart(const Rect& one, const Rect& other, float gap) {
    return one.Max().x + gap <= other.x || other.Max().x + gap <= one.x || one.Max().y + gap <= other.y ||
           other.Max().y + gap <= one.y;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
           inner.Max().y <= outer.Max().y + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// The more-games button covered the corner of the level-completed tip and of every board's card, and the square stood
// on the result card's "DELIVERED" corner: the cards reached up under the promotions' row. The orders' panels,
// spread over the row's width, lay under both promotions and under the fleet's button beside them.
TEST_P(DeliveryLayoutTest, NoCardOrOrderReachesUnderThePromotionsAndTheTipKeepsItsPlace) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1350}, {540, 1170}};
    const std::vector<std::string> cards = {"Fleet/Card", "Railcars/Card", "Result/Card",
                                            "Wheel/Card", "LevelsBoard/Card", "Tutorial/Card"};
    const std::vector<std::string> promotions = {"MoreGamesButton/MoreGames", "CrossPromoSquare/Panel"};
    const std::vector<std::string> topBar = {"TopBar/Settings", "TopBar/Coins", "TopBar/Chests"};
    for (const auto& [width, height] : sizes) {
        SetScreen(width, height);
        ShowEverything();
        const std::string at = std::to_string(width) + "x" + std::to_string(height);
        // Canvas units to pixels: the canvas keeps at least 540 by 960 units.
        const float unit = std::min(static_cast<float>(width) / 540.0f, static_cast<float>(height) / 960.0f);
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        for (const auto& card : cards) {
            EXPECT_TRUE(Inside(Box(card), screen)) << card << " at " << at;
            for (const auto& promotion : promotions) {
                EXPECT_TRUE(Apart(Box(card), Box(promotion), 8 * unit))
                    << card << " " << Describe(Box(card)) << " and " << promotion << " " << Describe(Box(promotion))
                    << " at " << at;
            }
        }
        auto* orders = SceneObject::FindNamed("Canvas")->Find("Boards/PlayMenu/Cargo");
        for (size_t i = 0; i < 2; ++i) {
            const Rect order = Engine::RectTransform::Of(orders->Child(i))->ScreenRect();
            for (const auto& other : {promotions[0], promotions[1], std::string("Side/Fleet")}) {
                EXPECT_TRUE(Apart(order, Box(other), 4 * unit))
                    << "order " << i << " " << Describe(order) << " and " << other << " " << Describe(Box(other))
                    << " at " << at;
            }
        }
        for (const auto& promotion : promotions) {
            for (const auto& item : topBar) {
                EXPECT_TRUE(Apart(Box(promotion), Box(item), 4 * unit)) << promotion << " and " << item << " at " << at;
            }
        }
        // The tip lies on the railcar board between its title and its first offered row, and covers the level's
        // number, which it opens with, whole.
        EXPECT_TRUE(Apart(Box("Tutorial/Card"), Box("Railcars/Card/Title"), 0)) << at;
        EXPECT_TRUE(Apart(Box("Tutorial/Card"), Box("Railcars/Card/Slots/Slot2"), 0)) << at;
        EXPECT_TRUE(Inside(Box("PlayMenu/Banner"), Box("Tutorial/Card"))) << at;
        // The wheel's win panel covers the stopped wheel's pointer too.
        EXPECT_TRUE(Inside(Box("Wheel/Card/Pointer"), Box("Wheel/Card/Won"))) << at;
    }
}

// A locked slot of the railcar board showed its railcar's name and its buy button's caption faint through the cover,
// over and beside the cover's own words. The cover hides the whole slot.
TEST_P(DeliveryLayoutTest, ALockedRailcarSlotShowsItsCoverAlone) {
    auto* board = AddRailcarManager::Instance();
    ASSERT_NE(board, nullptr);
    board->ShowBoard();
    RunFrames(3);
    int locked = 0;
    for (size_t i = 0; i < board->buttonsParent->ChildCount(); ++i) {
        auto& slot = board->buttonsParent->Child(i);
        auto* cover = slot.Find("Locked");
        ASSERT_NE(cover, nullptr);
        if (!slot.ActiveInHierarchy() || !cover->ActiveInHierarchy()) {
            continue;
        }
        ++locked;
        EXPECT_GE(cover->GetComponent<Engine::Image>()->color.a, 0.999f) << slot.Name();
        const Rect covered = Engine::RectTransform::Of(*cover)->ScreenRect();
        for (const char* part : {"Name", "Picture", "Buy"}) {
            EXPECT_TRUE(Inside(Engine::RectTransform::Of(*slot.Find(part))->ScreenRect(), covered))
                << slot.Name() << "/" << part;
        }
    }
    EXPECT_GE(locked, 1) << "the first level locks a railcar or a slot past the catalogue";
}

INSTANTIATE_TEST_SUITE_P(Shipped, DeliveryLayoutTest,
                         ::testing::Values(Game{"Amberlo"}, Game{"Marrowin"}, Game{"Quarlin"}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
