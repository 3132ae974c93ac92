// An upgrade button: its level label, its row of chunks and tier icons, and the celebration of a full row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/screens/upgrade_button.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

using Engine::SceneObject;

// Fixture for one upgrade button. The tests set levels and read back the lights and icons that the
// button itself gathered from the two rows, whose children are created in index order.
class UpgradeButtonTest : public Engine::Testing::UiTest {
protected:
    /// A button with `chunks` chunk lights and `icons` tier icons, and a wallet.
    void Build(int chunks, int icons) {
        StartCanvas([&] {
            wallet = &SceneObject::Create("Wallet").AddComponent<CoinsManager>();
            auto& rect = Box("Engine", {0.5f, 0.5f}, {}, {160, 200});
            rect.object().AddComponent<Engine::Image>();
            rect.object().AddComponent<Engine::Button>();
            button = &rect.object().AddComponent<UpgradeButton>();
            button->levelValueTxt =
                Box("Level", {0.5f, 0.5f}, {}, {100, 30}, &rect.object()).object().AddComponent<Engine::Text>();
            auto& chunkRow = Box("Chunks", {0.5f, 0.5f}, {}, {100, 10}, &rect.object());
            auto& iconRow = Box("Icons", {0.5f, 0.5f}, {}, {40, 40}, &rect.object());
            for (int i = 0; i < chunks; ++i) {
                Box("Chunk", {0.5f, 0.5f}, {}, {10, 10}, &chunkRow.object());
            }
            for (int i = 0; i < icons; ++i) {
                Box("Icon", {0.5f, 0.5f}, {}, {40, 40}, &iconRow.object());
            }
            // The button fills `chunkLights` and `icons` from these parents, so their children are
            // made first.
            button->chunksParent = &chunkRow.object().transform();
            button->iconsParent = &iconRow.object().transform();
        });
    }
    std::vector<int> Lit() const {
        std::vector<int> lit;
        for (size_t i = 0; i < button->chunkLights.size(); ++i) {
            if (button->chunkLights[i]->ActiveSelf()) {
                lit.push_back(static_cast<int>(i));
            }
        }
        return lit;
    }
    // Stops at the first active icon, so it gives the lowest index; -1 means that no icon is
    // shown.
    int ShownIcon() const {
        for (size_t i = 0; i < button->icons.size(); ++i) {
            if (button->icons[i]->ActiveSelf()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    CoinsManager* wallet = nullptr;
    UpgradeButton* button = nullptr;
};

TEST_F(UpgradeButtonTest, TheLevelLightsItsChunksAndReadsOneMore) {
    Build(5, 5);
    struct Case {
        int level;
        std::vector<int> lit;
        const char* label;
    };
    // With five chunks, the last lit index is the level mod 5: level 7 leaves 2 and lights 0, 1
    // and 2. The label ignores the rows and shows the level plus one.
    for (const auto& c : {Case{0, {0}, "1"}, Case{3, {0, 1, 2, 3}, "4"}, Case{7, {0, 1, 2}, "8"}}) {
        SCOPED_TRACE(c.level);
        button->SetLevel(c.level, false);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(button->levelValueTxt->GetText(), c.label);
    }
}

TEST_F(UpgradeButtonTest, AFullRowPaysItsBonusAndBlinksThePairsOff) {
    Build(5, 5);
    // Level 9 fills the second row (9 mod 5 = 4) without celebrating, and going on to 10 completes
    // it. The wallet is checked empty in between, so the 1000 coins found later are the bonus
    // alone.
    button->SetLevel(9, false);
    ASSERT_FALSE(wallet->HasCoins(1, false, false));
    button->SetLevel(10, true);
    EXPECT_TRUE(button->IsUpgradeAnimationCor());
    EXPECT_FALSE(button->IsInteractable()) << "grey while it celebrates";
    EXPECT_TRUE(wallet->HasCoins(1000, false, false)) << "two rows done: 2 x 500";
    EXPECT_FALSE(wallet->HasCoins(1001, false, false));

    RunFrames(1);
    // Level 10 by itself lights just chunk 0 (10 mod 5 = 0), yet the finished row stays lit for
    // the blink and the plain display returns after it.
    EXPECT_EQ(Lit(), (std::vector<int>{0, 1, 2, 3, 4}));
    RunSeconds(0.31);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 2, 3})) << "the outer pair first";
    RunSeconds(0.15);
    EXPECT_EQ(Lit(), (std::vector<int>{2}));
    RunSeconds(0.15);
    EXPECT_TRUE(Lit().empty());
    RunSeconds(0.35);
    EXPECT_FALSE(button->IsUpgradeAnimationCor());
    EXPECT_EQ(Lit(), std::vector<int>{0});
    // 10 / 5 = 2 rows are done, and 2 mod 5 icons gives icon 2.
    EXPECT_EQ(ShownIcon(), 2);
    button->SetGray(false, false);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(UpgradeButtonTest, FewerIconsThanChunksCelebrateWithoutReachingPastTheIcons) {
    Build(5, 2);
    button->SetLevel(9, false);
    button->SetLevel(10, true);  // Row 2: icon 2 of the chunk count, which two icons do not have.
    // Longer than the celebration, which in the test above is over within about a second.
    RunSeconds(1.5);
    EXPECT_FALSE(button->IsUpgradeAnimationCor());
    EXPECT_EQ(ShownIcon(), 1) << "(10 / 2) mod 2";
}

TEST_F(UpgradeButtonTest, ATopLevelButtonShowsItsMaxLookAndStaysGrey) {
    Build(5, 0);
    auto& max = SceneObject::Create("Max", &button->object());
    auto& coins = SceneObject::Create("Coins", &button->object());
    button->maxLevelContent = max;
    button->forCoins = coins;
    // The top level is set first. The calls after it ask for the coin look and for the grey to be
    // lifted, and the level overrules both.
    button->SetLevel(CarParameterManager::MaxEngineUpgradesLevels(), false);
    button->SetState(UpgradeButton::State::forCoins);
    button->SetGray(false, false);
    EXPECT_TRUE(max.ActiveSelf());
    EXPECT_FALSE(coins.ActiveSelf());
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
