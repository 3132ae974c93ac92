// The running double-coins badge, as shipped, shows on the play menu and on the result page: at rest it stands
// clear of what either board shows at rest, the result card and its buttons, the menu's title, buttons and the
// cross-promotion square, in the games whose boards or canvas are their own as in the shared ones. The offer that
// starts it stands clear of the menu's own.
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
    /// `path` under the canvas (or under the other canvas it names first), with every sliding panel from it up to the
    /// canvas at its shown place.
    SceneObject* AtRest(const std::string& path) {
        SceneObject* found = SceneObject::FindNamed("Canvas")->Find(path);
        if (const size_t slash = path.find('/'); found == nullptr && slash != std::string::npos) {
            // Or under another canvas of the scene, which the path names first.
            if (SceneObject* root = SceneObject::FindNamed(path.substr(0, slash))) {
                found = root->Find(path.substr(slash + 1));
            }
        }
        for (SceneObject* at = found; at != nullptr; at = at->Parent()) {
            if (auto* slide = at->GetComponent<GuiRectAnim>()) {
                slide->ShowImmediately();
            }
        }
        return found;
    }

    /// `path` at rest keeps clear of each of `shown` (those the game has) at rest.
    void ExpectClearOf(const std::string& path, const std::vector<std::string>& shown) {
        SceneObject* badge = AtRest(path);
        ASSERT_NE(badge, nullptr);
        std::vector<std::pair<std::string, SceneObject*>> others;
        for (const auto& other : shown) {
            if (SceneObject* found = AtRest(other)) {
                others.emplace_back(other, found);
            }
        }
        RunFrames(1);
        const Engine::Rect at = Engine::RectTransform::Of(*badge)->ScreenRect();
        ASSERT_GT(at.width, 0.0f);
        const Engine::Rect screen{0, 0, 540, 960};
        EXPECT_TRUE(screen.Contains(at.Center())) << path << " rests off the screen";
        for (const auto& [name, other] : others) {
            std::vector<Engine::RectTransform*> parts;
            other->FindAllInChildren(parts, true);
            for (const auto* part : parts) {
                // The part named and the innermost pieces under it, which draw or take taps; a holder between them
                // (a row's band, a board's full-screen frame) shows nothing of its own.
                if (part->object().ChildCount() == 0 || part == Engine::RectTransform::Of(*other)) {
                    EXPECT_FALSE(part->ScreenRect().Overlaps(at)) << name << ": " << part->object().Name();
                }
            }
        }
    }
};

TEST_P(DoubleEarningsLayoutTest, TheRunningBadgeCoversNothingOfTheMenuOrTheResultPage) {
    ExpectClearOf("DoubleEarnings/Running",
                  {"Boards/ResultPage/Card", "Boards/ResultPage/Offer", "Boards/ResultPage/Video",
                   "Boards/ResultPage/Get", "Boards/ResultPage/NextLevel", "Boards/ResultPage/Continue",
                   "Boards/PlayMenu/TopBar", "Boards/PlayMenu/Title", "Boards/PlayMenu/Upgrades",
                   "Boards/PlayMenu/Play", "CrossPromoSquare/Panel"});
}

// The offer of more coins for a video shows on the menu alone, in the middle of it: in Lunaveth it lay over the
// race's level ("LEVEL: 2"), of which only the rim showed above it.
TEST_P(DoubleEarningsLayoutTest, TheOfferCoversNothingOfTheMenu) {
    ExpectClearOf("DoubleEarnings/Offer",
                  {"Boards/PlayMenu/TopBar", "Boards/PlayMenu/Title", "Boards/PlayMenu/Level",
                   "Boards/PlayMenu/Picker", "Boards/PlayMenu/Upgrades", "Boards/PlayMenu/Play",
                   "CrossPromoSquare/Panel"});
    // The race level, out from under the offer, keeps clear of the picker's row and of the type row that stands on
    // the menu from the third level on.
    if (SceneObject::FindNamed("Canvas")->Find("Boards/PlayMenu/Level") != nullptr) {
        ExpectClearOf("Boards/PlayMenu/Level", {"Boards/PlayMenu/Picker", "RaceCanvas/TypeRow", "Boards/PlayMenu/Play"});
    }
}

INSTANTIATE_TEST_SUITE_P(Games, DoubleEarningsLayoutTest,
                         ::testing::Values(Game{"Mirobel"}, Game{"Pemvaro"}, Game{"Quillon"}, Game{"Seftavi"},
                                           Game{"Lunaveth"}, Game{"Istrand"}, Game{"Ulvarin"}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
