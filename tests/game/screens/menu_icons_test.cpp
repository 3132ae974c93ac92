// The promoted games' icons on the menus, as shipped: Marvesh shows two beside the play button, the left loading
// first, other games show none, and the regional build turns an icon display off even where a menu carries one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "framework/crosspromo/icons/interactive_icons_ui.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Vantorel::CrossPromo::InteractiveIconsUI::InteractiveIconsUiSingleDisplay;

struct Menu {
    const char* game;
    std::vector<int> priorities;  ///< Of the menu's icon displays, left to right.
    bool iconsShown;              ///< Whether an icon display stays on in this build.
};

class MenuIconsTest : public ShippedMainTest<Menu> {};

TEST_P(MenuIconsTest, TheMenuCarriesItsGamesIconsAndTheRegionalBuildNone) {
    auto* menu = Engine::SceneObject::FindNamed("PlayMenu");
    Engine::SceneObject* band = menu ? menu->Find("InteractiveIcons") : nullptr;
    ASSERT_NE(band, nullptr);
    std::vector<InteractiveIconsUiSingleDisplay*> displays;
    band->FindAllInChildren(displays, true);
    std::vector<int> priorities;
    for (const auto* display : displays) {
        priorities.push_back(display->priority);
    }
    EXPECT_EQ(priorities, GetParam().priorities);

    // An icon display made where it is active at once, as a game's own band would make it when it slides in.
    Engine::SceneObject& icon = Engine::Resources::LoadTemplate("UI/Bindings/InteractiveIcon")->Instantiate();
    RunFrames(1);
    EXPECT_EQ(icon.ActiveSelf(), GetParam().iconsShown);
}

INSTANTIATE_TEST_SUITE_P(Games, MenuIconsTest,
                         ::testing::Values(Menu{"Marvesh", {1, 2}, true}, Menu{"Corvanth", {}, true},
                                           Menu{"TorvikChinese", {}, false}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
