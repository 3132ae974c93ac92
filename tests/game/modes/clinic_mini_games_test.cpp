// Pemvaro's doctor mini-games as shipped: each level opens its own kind in the treatment room, the pre-run board
// offers the tools to it (and not before a throw), a tool starts it with nothing left to tap, the heart monitor
// keeps a segment left of its blip line at every frame, so that every shock shows a beat, each moment the games
// sound is heard, and the bonus result page pays the treatment, names the outcome and shows a badge for a patient
// fully treated.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/characters/ragdoll_audio.hpp"
#include "game/modes/doctor_mini_game_target.hpp"
#include "game/modes/doctor_mini_games.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/localization/label.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "game/screens/bonus_level_result_page.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/ui_picture.hpp"
#include "tests/game/level/thrown_rider_test.hpp"

namespace {

class ClinicMiniGamesTest : public ThrownRiderTest {
protected:
    void SetUp() override {}

    /// The level's mini-game, opened from the play menu as a paid video opens it; with `frames`, only that many
    /// frames after it opened.
    MiniGameBase* Open(int level, int frames = 120) {
        StartAt("Pemvaro", level);
        Engine::AudioDevice::OpenLoopback();  // Sources play and end as they would on a speaker.
        auto* manager = MiniGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (!manager) {
            return nullptr;
        }
        manager->OpenMinigame();
        RunFrames(frames);
        return MiniGameBase::Instance;
    }

    /// The level's mini-game opened and its first tool chosen.
    MiniGameBase* Play(int level) {
        auto* game = Open(level);
        if (game) {
            PreGameplayBoard::Instance()->PreButtonAction(0);
            RunSeconds(0.5);
        }
        return game;
    }

    /// A player who gave up: the patience runs out at the next frame.
    static void RunOutOfPatience(MiniGameBase& game) {
        game.allowTimeFlow = true;
        game.time = game.currPatienceTime;
    }

    /// Some entry of the player is sounding now.
    static bool Sounding(const Engine::Ref<AudioClipPlayer>& player) {
        if (!player) {
            return false;
        }
        for (const auto& entry : player->audioClips) {
            if (entry.clip && entry.IsPlaying()) {
                return true;
            }
        }
        return false;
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
        {"Defibrillator", &typeid(DoctorMGDefibrilator)}, {"Bruises", &typeid(DoctorMGRemoveMark)}};
    for (int level = 0; level < 4; ++level) {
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

TEST_F(ClinicMiniGamesTest, EachMomentThatTheMiniGamesSoundIsHeard) {
    // The defibrillator: the device comes on when the treatment room opens, the paddle clicks when it is taken up,
    // and a paddle that fires zaps and beats on the monitor.
    auto* defibrillator = dynamic_cast<DoctorMGDefibrilator*>(Open(2, 3));
    ASSERT_NE(defibrillator, nullptr);
    auto& monitor = defibrillator->monitor;
    EXPECT_TRUE(Sounding(monitor.defibrilatorActiveAudio)) << "the device switching on";
    PreGameplayBoard::Instance()->PreButtonAction(0);
    RunFrames(2);
    ASSERT_TRUE(defibrillator->lastTarget);
    EXPECT_TRUE(Sounding(monitor.electrodeActiveAudio)) << "the first paddle taken up";
    auto& pad = *defibrillator->lastTarget;
    pad.progress = 0.99f;
    pad.movableElement->transform().SetPosition(pad.target->transform().Position());
    RunFrames(2);
    ASSERT_TRUE(pad.done);
    EXPECT_TRUE(Sounding(monitor.defibrilatorUseAudio)) << "the shock";
    EXPECT_TRUE(Sounding(monitor.ekgAliveAudio)) << "the beat";
    TearDown();

    // Surgery: a thing taken out.
    auto* surgery = dynamic_cast<DoctorMGSurgery*>(Play(1));
    ASSERT_NE(surgery, nullptr);
    ASSERT_TRUE(surgery->lastTarget);
    auto& thing = *surgery->lastTarget;
    surgery->tool->transform().SetPosition(thing.target->transform().Position());
    thing.progress = 0.99f;
    RunFrames(2);
    ASSERT_TRUE(thing.done);
    EXPECT_TRUE(Sounding(surgery->takeThingsAudio)) << "a thing out of the belly";
    TearDown();

    // A patient left waiting groans.
    auto* ointment = Play(0);
    ASSERT_NE(ointment, nullptr);
    auto* voice = RagdollAudio::Ins();
    ASSERT_NE(voice, nullptr) << "the treatment room has the patient's voice";
    ASSERT_FALSE(voice->onLoseMiniGame.empty());
    RunOutOfPatience(*ointment);
    RunSeconds(0.3);
    ASSERT_TRUE(ointment->isLose);
    const auto& groan = voice->onLoseMiniGame.front();
    ASSERT_TRUE(groan.clip);
    EXPECT_GT(groan.clip->Length(), 0.1f);
    EXPECT_TRUE(groan.source && groan.source->IsPlaying()) << "the groan";
}

/// Whether every bruise was treated (else the patience ran out); each case in a process of its own, as a run
/// leaves the end-of-run state of the game behind.
class ClinicResultPageTest : public ClinicMiniGamesTest, public testing::WithParamInterface<bool> {
protected:
    /// The page's title as the player reads it: of the titles shown, the one drawn last.
    static std::string ReadTitle() {
        std::string read;
        for (const char* path : {"LiveOpsResultPage/Page/Title", "LiveOpsResultPage/Page/Cured/Title/Label"}) {
            for (const auto* object : Engine::EventSystem::FindByNameOrPath(path)) {
                const auto* label = object->GetComponent<Vantorel::UI::Label>();
                if (label && Engine::EventSystem::IsShown(*object)) {
                    read = label->DisplayedText();
                }
            }
        }
        return read;
    }
};

TEST_P(ClinicResultPageTest, ThePagePaysTheTreatmentAndOnlyAFullyTreatedPatientEarnsTheBadge) {
    const bool treated = GetParam();
    auto* game = Play(3);
    ASSERT_NE(game, nullptr);
    if (treated) {
        for (const auto& target : game->allMiniGameTargets) {
            target->progress = 1;
            target->PlayFinishAnimations();
        }
    } else {
        RunOutOfPatience(*game);
    }
    for (int frame = 0; frame < 20 * 60 && !Shown("LiveOpsResultPage/Get"); ++frame) {
        RunFrames(1);
    }
    RunSeconds(1);  // The badge pops up as the page settles.
    auto* page = BonusLevelResultPage::Instance();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Shown("LiveOpsResultPage/Get")) << "the page came up";
    EXPECT_EQ(Shown("LiveOpsResultPage/Page/Cured"), treated);
    // The title names the outcome: a patient who gave up is no bonus complete. The badge's title lies over the
    // page's own, so the last one shown is the one read.
    EXPECT_EQ(ReadTitle(), treated ? "BONUS COMPLETE!" : "OUT OF PATIENCE!");
    EXPECT_FALSE(Shown("LiveOpsResultPage/Page/Coins")) << "a mini-game picks up no coins: no row counts them";
    // The page pays what the treatment collected, split into reward and bonus, each rounded down.
    const float collected = std::max(100.0f, MiniGameBase::collectedReward);
    EXPECT_LE(page->totalGetReward, static_cast<int>(collected));
    EXPECT_GE(page->totalGetReward, static_cast<int>(collected) - 1);
}

INSTANTIATE_TEST_SUITE_P(TreatedOrNot, ClinicResultPageTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "EveryBruiseTreated" : "PatienceRanOut";
                         });

}  // namespace
