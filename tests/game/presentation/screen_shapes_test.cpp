#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/math.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Rect;
using Engine::SceneObject;

/// The shipped main canvas on screens of other shapes than the tall phone it is drawn for: a tablet, a larger
/// tablet and a long phone. What a board shows must lie on the screen, and its buttons clear of its panels.
class ScreenShapesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
    }
    void TearDown() override {
        Engine::Screen::SetSize(540, 960);
        Engine::Screen::SetSafeArea({0, 0, 540, 960});
        EngineTest::TearDown();
    }
    /// The screen rectangle of the one visible object whose path ends with `path`.
    static Rect Box(const std::string& path) {
        const auto found = Engine::EventSystem::FindByNameOrPath(path);
        EXPECT_EQ(found.size(), 1u) << path;
        return found.empty() ? Rect{} : Engine::RectTransform::Of(*found.front())->ScreenRect();
    }
};

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.Max().x <= outer.Max().x + slack && inner.Max().y <= outer.Max().y + slack;
}

TEST_F(ScreenShapesTest, BoardsStayOnTheScreenWithTheirButtonsClearOfTheirPanels) {
    const std::pair<int, int> sizes[] = {{540, 960}, {768, 1024}, {1200, 1600}, {540, 1170}};
    // The settings, the menu with the store's buttons over it, and the result page.
    const std::vector<std::string> onScreen = {"Settings/Panel",   "Settings/Back",      "PlayMenu/Upgrades",
                                               "PlayMenu/TopBar",  "StoreButtons/Wheel", "StoreButtons/Box",
                                               "ResultPage/Card",  "ResultPage/Video",   "ResultPage/Continue"};
    const std::vector<std::pair<std::string, std::string>> apart = {
        {"Settings/Panel", "Settings/Back"},       {"StoreButtons/Wheel", "PlayMenu/Upgrades"},
        {"StoreButtons/Box", "PlayMenu/Upgrades"}, {"StoreButtons/Wheel", "PlayMenu/Play"},
        {"StoreButtons/Box", "PlayMenu/Play"},     {"ResultPage/Card", "ResultPage/Offer"},
        {"ResultPage/Card", "ResultPage/Video"},   {"ResultPage/Offer", "ResultPage/Video"},
        {"ResultPage/Video", "ResultPage/Continue"}};
    for (const auto& [width, height] : sizes) {
        Engine::Screen::SetSize(width, height);
        Engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
        StartWithScene("Main", [] { Engine::Resources::LoadTemplate("UI/MainCanvas")->Instantiate(); });
        RunFrames(2);
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        // Every panel at its shown place, whichever board it belongs to.
        for (GuiRectAnim* anim : SceneObject::FindAll<GuiRectAnim>(true)) {
            for (SceneObject* object = &anim->object(); object; object = object->Parent()) {
                object->SetActive(true);
            }
            anim->ShowImmediately();
        }
        RunFrames(2);
        const std::string at = std::to_string(width) + "x" + std::to_string(height);
        for (const std::string& path : onScreen) {
            EXPECT_TRUE(Inside(Box(path), screen)) << path << " at " << at;
        }
        for (const auto& [one, other] : apart) {
            EXPECT_FALSE(Box(one).Overlaps(Box(other))) << one << " and " << other << " at " << at;
        }
    }
}

/// Whether two rectangles keep `gap` pixels or more between them.
bool Apart(const Rect& one, const Rect& other, float gap) {
    return one.Max().x + gap <= other.x || other.Max().x + gap <= one.x || one.Max().y + gap <= other.y ||
           other.Max().y + gap <= one.y;
}

// The races' result page grew its card for the standings, and its last row came down onto the reward's row, the card
// onto the offer's coins under it. Each keeps room from the next, on every screen, in the three races that show it.
TEST_F(ScreenShapesTest, TheRacesResultPageKeepsRoomBetweenItsStandingsRewardAndButtons) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 1350}, {540, 1170}};
    const std::vector<std::pair<std::string, std::string>> apart = {
        {"ResultPage/Standings", "ResultPage/Card/Reward"}, {"ResultPage/Card", "ResultPage/Offer"},
        {"ResultPage/Offer", "ResultPage/Video"},           {"ResultPage/Offer", "ResultPage/Earned"},
        {"ResultPage/Video", "ResultPage/Get"},             {"ResultPage/Video", "ResultPage/NextLevel"},
        {"ResultPage/Earned", "ResultPage/Get"}};
    for (const char* game : {"Seftavi", "Fennoch", "Lorquin"}) {
        Engine::Resources::SetVariant(game);
        for (const auto& [width, height] : sizes) {
            Engine::Screen::SetSize(width, height);
            Engine::Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
            StartWithScene("Main", [] { Engine::Resources::LoadTemplate("UI/MainCanvas")->Instantiate(); });
            RunFrames(2);
            for (GuiRectAnim* anim : SceneObject::FindAll<GuiRectAnim>(true)) {
                for (SceneObject* object = &anim->object(); object; object = object->Parent()) {
                    object->SetActive(true);
                }
                anim->ShowImmediately();
            }
            RunFrames(2);
            const std::string at = std::string(game) + " at " + std::to_string(width) + "x" + std::to_string(height);
            const float unit = std::min(static_cast<float>(width) / 540.0f, static_cast<float>(height) / 960.0f);
            for (const auto& [one, other] : apart) {
                EXPECT_TRUE(Apart(Box(one), Box(other), 6 * unit)) << one << " and " << other << ", " << at;
            }
        }
    }
}

}  // namespace
