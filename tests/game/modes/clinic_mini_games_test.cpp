// Pemvaro's doctor mini-games as shipped: each level opens its own kind in the treatment room, the pre-run board
// offers the tools to it (and not before a throw), a tool starts it with nothing left to tap, and the heart monitor
// keeps a segment left of its blip line at every frame, so that every shock shows a beat.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "game/modes/doctor_mini_games.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "engine/ui/graphic.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/ui_picture.hpp"
#include "tests/game/level/thrown_rider_test.hpp"

namespace {

class ClinicMiniGamesTest : public ThrownRiderTest {
protected:
    void SetUp() override {}

    /// The level's mini-game, opened from the play menu as a paid video opens it.
    MiniGameBase* Open(int level) {
        StartAt("Pemvaro", level);
        auto* manager = MiniGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (!manager) {
            return nullptr;
        }
        manager->OpenMinigame();
        RunSeconds(2);
        return MiniGameBase::Instance;
    }

    static bool Shown(const std::string& path) {
        for (const auto* object : Engine::EventSystem::FindByNameOrPath(path)) {
            if (Engine::EventSystem::IsShown(*object)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ClinicMiniGamesTest, TheToolsWaitForAMiniGameAndAChosenToolStartsItWithNothingLeftToTap) {
    StartAt("Pemvaro", 0);
    auto* board = PreGameplayBoard::Instance();
    ASSERT_NE(board, nullptr);
    board->PreButtonAction(0);
    RunSeconds(1);
    EXPECT_FALSE(GameManager::inGameplay) << "before a throw the doctor board starts nothing";
    EXPECT_FALSE(Shown("PreRun/Tools/Tool1")) << "and offers no tool";
    TearDown();

    auto* game = Open(0);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->miniGameStarded);
    EXPECT_TRUE(Shown("PreRun/Tools/Tool1")) << "the mini-game waits for its tool";
    EXPECT_FALSE(Shown("PreRun/TapToPlay"));
    PreGameplayBoard::Instance()->PreButtonAction(0);
    RunSeconds(1);
    EXPECT_TRUE(game->miniGameStarded);
    EXPECT_TRUE(GameManager::inGameplay);
    EXPECT_FALSE(Shown("PreRun/TapToPlay")) << "the chosen tool started the mini-game: no tap to play comes up";
}

TEST_F(ClinicMiniGamesTest, EachLevelOpensItsOwnKindOfMiniGame) {
    const std::pair<const char*, const std::type_info*> kinds[] = {
        {"Ointment", &typeid(DoctorMGPicking)}, {"Surgery", &typeid(DoctorMGSurgery)},
        {"Defibrillator", &typeid(DoctorMGDefibrilator)}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        if (level > 0) {
            TearDown();
        }
        auto* game = Open(level);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->object().Name(), kinds[level].first);
        EXPECT_EQ(typeid(*game), *kinds[level].second);
        EXPECT_TRUE(game->camera && game->camera->IsActiveAndEnabled());
        EXPECT_FALSE(game->allMiniGameTargets.empty());
    }
}

TEST_F(ClinicMiniGamesTest, ThePatienceBarsLookChangesAtThreeFifthsAndAtSevenTwentieths) {
    ASSERT_NE(Open(0), nullptr);
    auto& manager = *MiniGameManager::Instance();
    ASSERT_TRUE(manager.patienceBar);
    const auto look = [&](const std::string& picture) {
        return static_cast<Engine::Texture*>(
            UiPicture::Load(picture, manager.patienceBar->GetComponent<UiPicture>()->pixelWidth));
    };
    const struct {
        float value;
        const std::string& picture;
    } cases[] = {{1, manager.defaultPatienceSprite},  {0.6f, manager.defaultPatienceSprite},
                 {0.59f, manager.orangePatienceSprite}, {0.35f, manager.orangePatienceSprite},
                 {0.34f, manager.redPatienceSprite},   {0, manager.redPatienceSprite},
                 {1.2f, manager.redPatienceSprite}};  // Above full the look stays.
    for (const auto& c : cases) {
        manager.SetPatienceBar(c.value);
        ASSERT_NE(look(c.picture), nullptr);
        EXPECT_EQ(manager.patienceBar->sprite.texture, look(c.picture)) << "patience " << c.value;
        EXPECT_FLOAT_EQ(manager.patienceBar->fillAmount, c.value);
    }
}

TEST_F(ClinicMiniGamesTest, TheMonitorKeepsASegmentLeftOfTheBlipLineAtEveryFrame) {
    auto* game = dynamic_cast<DoctorMGDefibrilator*>(Open(2));
    ASSERT_NE(game, nullptr);
    const auto& strip = game->monitor.defLines;
    ASSERT_FALSE(strip.empty());
    PreGameplayBoard::Instance()->PreButtonAction(0);
    // Twenty seconds: every segment wraps many times over, before the device comes up and after.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        RunFrames(1);
        bool left = false;
        for (const auto& segment : strip) {
            left = left || segment->transform().LocalPosition().x < HeartMonitor::kBlipLeftOf;
        }
        ASSERT_TRUE(left) << "frame " << frame;
    }
}

}  // namespace
