// The running double-coins badge, as shipped, shows on the play menu and on the result page: at rest it stands
// clear of what either board shows at rest, the result card and its buttons, the menu's title, buttons and the
// cross-promotion square, in the games whose boards or canvas are their own as in the shared ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"

namespace {

using Engine::SceneObject;

struct Game {
    const char* game;
};

class DoubleEarningsLayoutTest : public ShippedMainTest<Game> {
protected:
    /// `path` under the canvas, with every sliding panel from it up to the canvas at its shown place.
    SceneObject* AtRest(const std::string& path) {
        SceneObject* found = SceneObject::FindNamed("Canvas")->Find(path);
        for (SceneObject* at = found; at != nullptr; at = at->Parent()) {
            if (auto* slide = at->GetComponent<GuiRectAnim>()) {
                slide->ShowImmediately();
            }
        }
        return found;
    }
};

TEST_P(DoubleEarningsLayoutTest, TheRunningBadgeCoversNothingOfTheMenuOrTheResultPage) {
    const std::vector<std::string> shown = {
        "Boards/ResultPage/Card", "Boards/ResultPage/Offer", "Boards/ResultPage/Video", "Boards/ResultPage/Get",
        "Boards/ResultPage/NextLevel", "Boards/ResultPage/Continue", "Boards/PlayMenu/TopBar",
        "Boards/PlayMenu/Title", "Boards/PlayMenu/Upgrades", "Boards/PlayMenu/Play", "CrossPromoSquare/Panel",
    };
    SceneObject* badge = AtRest("DoubleEarnings/Running");
    ASSERT_NE(badge, nullptr);
    std::vector<std::pair<std::string, SceneObject*>> others;
    for (const auto& path : shown) {
        if (SceneObject* other = AtRest(path)) {
            others.emplace_back(path, other);
        }
    }
    RunFrames(1);
    const Engine::Rect at = Engine::RectTransform::Of(*badge)->ScreenRect();
    ASSERT_GT(at.width, 0.0f);
    const Engine::Rect screen{0, 0, 540, 960};
    EXPECT_TRUE(screen.Contains(at.Center())) << "the badge rests off the screen";
    for (const auto& [path, other] : others) {
        std::vector<Engine::RectTransform*> parts;
        other->FindAllInChildren(parts, true);
        for (const auto* part : parts) {
            // The part named and the innermost pieces under it, which draw or take taps; a holder between them
            // (a row's band, a board's full-screen frame) shows nothing of its own.
            if (part->object().ChildCount() == 0 || part == Engine::RectTransform::Of(*other)) {
                EXPECT_FALSE(part->ScreenRect().Overlaps(at)) << path << ": " << part->object().Name();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, DoubleEarningsLayoutTest,
                         ::testing::Values(Game{"Mirobel"}, Game{"Pemvaro"}, Game{"Quillon"}, Game{"Seftavi"},
                                           Game{"Lunaveth"}, Game{"Istrand"}, Game{"Ulvarin"}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
