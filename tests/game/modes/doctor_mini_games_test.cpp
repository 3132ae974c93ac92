// The clinic's doctor mini-games on the game clock: the tool following the pointer, spots treated under it, the
// patience clock that waits for the first contact and stops with the game clock during a video, the unlock by a
// video, and the heart monitor.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/modes/doctor_mini_game_target.hpp"
#include "game/modes/doctor_mini_games.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "tests/support/engine_test.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::SceneObject;
using Engine::Vec3;

/// A mini-game seen by an orthographic camera ten metres in front of it, with its pointer depth at 10 (world z 0)
/// and a number of spots along x.
class DoctorMiniGamesTest : public Engine::Testing::EngineTest {
protected:
    /// `setUp` fills in what the game must know before its start step.
    template <class Game>
    Game& Build(const std::vector<Vec3>& spots, float patience = 4, float work = 0.5f,
                void (*setUp)(Game&) = nullptr) {
        // The component belongs to its scene object, so the scene builder hands it out through
        // this pointer, and the reference returned holds as long as that scene stands.
        Game* made = nullptr;
        StartWithScene("Main", [&] {
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            SceneObject::Create("MiniGames").AddComponent<MiniGameManager>();
            auto& cameraObject = SceneObject::Create("Camera");
            cameraObject.transform().SetPosition({0, 0, -10});
            auto& cam = cameraObject.AddComponent<Engine::Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 10;
            camera = &cam;
            auto& root = SceneObject::Create("Game");
            auto& toolObject = SceneObject::Create("Tool", &root);
            // With a half height of 10 the camera sees y from -10 to 10, so at -20 the tool begins
            // out of view and far from the spots. A test can also tell by this value that the tool
            // has not moved yet.
            toolObject.transform().SetLocalPosition({0, -20, 10});
            auto& game = root.AddComponent<Game>();
            game.tool = toolObject;
            auto& depth = SceneObject::Create("Cursor depth", &root);
            depth.transform().SetLocalPosition({0, 0, 10});
            game.cursorDepth = depth;
            game.camera = cam;
            game.fingerOffset = {0, 0, 0};
            // Both ends of each curve carry the same value, so it reads the same wherever the game
            // samples it: a patience of 4 is 4 for any level or spot count. The tests can then
            // reckon in plain seconds.
            game.patienceCurve = Engine::Curve::Linear(0, patience, 1, patience);
            game.actionTime = Engine::Curve::Linear(0, work, 1, work);
            game.radiusCurve = Engine::Curve::Linear(0, 1, 1, 1);
            for (size_t i = 0; i < spots.size(); ++i) {
                auto& spot = SceneObject::Create("Spot " + std::to_string(i), &root);
                spot.transform().SetPosition(spots[i]);
                auto& target = spot.AddComponent<DoctorMiniGameTarget>();
                auto& point = SceneObject::Create("Point", &spot);
                // World positions, since the parent already stands at the spot: a local (8, 0, 0)
                // under a spot at x 8 would land at 16. The point and the movable part thus both
                // begin exactly on the spot.
                point.transform().SetPosition(spots[i]);
                target.target = point;
                auto& part = SceneObject::Create("Part", &spot);
                part.transform().SetPosition(spots[i]);
                target.movableElement = part;
                game.allMiniGameTargets.push_back(target);
            }
            // Runs before the first frame, so a flag set here is already in place when the game's
            // start step reads it. Setting it on the returned reference would come too late for
            // that.
            if (setUp) {
                setUp(game);
            }
            made = &game;
        });
        // One frame lets the start steps run, so a test receives a game that is set up but, for
        // the kinds that wait, not yet started.
        RunFrames(1);
        return *made;
    }

    /// Holds the pointer where the tool lands on `world` (the tool moves one and a half times as far sideways).
    void HoldToolAt(Vec3 world) {
        // Undoes the sideways gain: for the tool to land at x 3 the pointer must be at x 2, as 2 *
        // 1.5 = 3. The height is taken as it is, and any finger offset of the game comes on top.
        const Vec3 screen = camera->WorldToScreenPoint({world.x / 1.5f, world.y, 0});
        const auto rect = camera->PixelRect();
        const Engine::Vec2 fraction{screen.x / rect.width, screen.y / rect.height};
        // A hold that goes on is moved rather than pressed anew, so one unbroken touch can travel
        // from spot to spot until Release ends it.
        if (!held_) {
            Engine::Input::PressAt(fraction);
            held_ = true;
        } else {
            Engine::Input::MoveTo(fraction);
        }
    }
    void Release() {
        Engine::Input::Release();
        held_ = false;
    }

    // Set by Build and read by HoldToolAt, so a test must build its game before it holds the
    // pointer anywhere.
    Engine::Camera* camera = nullptr;

private:
    bool held_ = false;
};

TEST_F(DoctorMiniGamesTest, TheToolFollowsThePointerWithItsOffsetOnceTheInputDelayIsOver) {
    // The spot lies out of reach: the tool ends at (3, 3), about 4.2 from (6, 6) against a radius
    // of 1, so no treatment mixes into the check of the movement.
    auto& game = Build<DoctorMGRemoveMark>({{6, 6, 0}});
    // Set after Build, which puts the offset to zero.
    game.fingerOffset = {0, 2, 0};
    game.StartMiniGame();
    HoldToolAt({3, 1, 0});
    RunFrames(1);
    // The first frames of play fall inside the 0.05 s input delay.
    EXPECT_FLOAT_EQ(game.tool->transform().Position().y, -20);
    RunSeconds(0.1);
    const Vec3 at = game.tool->transform().Position();
    EXPECT_NEAR(at.x, 3, 1e-3);
    EXPECT_NEAR(at.y, 1 + 2, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
    Release();
    RunSeconds(0.1);
    EXPECT_NEAR(game.tool->transform().Position().y, 3, 1e-3) << "the tool stays where it was let go";
}

TEST_F(DoctorMiniGamesTest, ASpotUnderTheToolIsTreatedAfterItsWorkTimeAndKeepsItsProgressWhenLeft) {
    // Of 0.3 s held, about 0.05 s goes to the input delay, which leaves some 0.25 s of the 0.5 s
    // work time, or a progress near one half. The bounds 0.2 and 0.9 leave room for frame steps.
    auto& game = Build<DoctorMGRemoveMark>({{0, 0, 0}, {8, 0, 0}}, 10, 0.5f);
    auto& first = *game.allMiniGameTargets[0];
    game.StartMiniGame();
    HoldToolAt({0, 0, 0});
    RunSeconds(0.3);
    const float halfWay = first.progress;
    EXPECT_GT(halfWay, 0.2f);
    EXPECT_LT(halfWay, 0.9f);
    // The tool goes to a place about 6.4 from both spots, well beyond the radius of 1, so neither
    // of them gains.
    HoldToolAt({4, 5, 0});
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(first.progress, halfWay) << "away from the tool the spot keeps its progress";
    HoldToolAt({0, 0, 0});
    // About half the work is left, some 0.25 s, so 0.5 s is enough if the progress was kept and
    // the spot goes on from there.
    RunSeconds(0.5);
    EXPECT_TRUE(first.done);
    EXPECT_FALSE(game.allMiniGameTargets[1]->done);
    EXPECT_GT(MiniGameBase::collectedReward, 49.f);
    HoldToolAt({8, 0, 0});
    RunSeconds(0.6);
    EXPECT_TRUE(game.isWin);
    EXPECT_FALSE(game.isLose);
    // The game's own flag is checked first and the game manager's result a moment later, which
    // leaves time for the win to be passed on.
    RunSeconds(0.3);
    EXPECT_TRUE(GameManager::win);
    EXPECT_FLOAT_EQ(MiniGameBase::MiniGameProgress, 1);
}

TEST_F(DoctorMiniGamesTest, PatienceWaitsForTheFirstContactStandsDuringAVideoAndLosesWhenItRunsOut) {
    // A work time of 100 s keeps the spots from being finished: a second of contact brings a
    // progress of about 0.01. The patience of 2 s is then what ends the game.
    auto& game = Build<DoctorMGRemoveMark>({{0, 0, 0}, {8, 0, 0}}, 2, 100);
    game.StartMiniGame();
    // Longer than the whole patience, so a clock that ran without contact would have lost the game
    // by now.
    RunSeconds(3);
    EXPECT_FALSE(game.allowTimeFlow);
    EXPECT_FLOAT_EQ(game.time, 0) << "no contact yet: the patience clock stands";
    HoldToolAt({0, 0, 0});
    RunSeconds(1);
    EXPECT_TRUE(game.allowTimeFlow);
    const float used = game.time;
    EXPECT_NEAR(used, 1, 0.1);
    const float progress = game.allMiniGameTargets[0]->progress;
    Engine::Time::SetScale(0);  // a video is showing
    // Five seconds is far more than the one second of patience left, so a clock that ignored the
    // time scale would lose here.
    RunSeconds(5);
    EXPECT_FLOAT_EQ(game.time, used);
    EXPECT_FLOAT_EQ(game.allMiniGameTargets[0]->progress, progress);
    EXPECT_FALSE(game.isLose);
    Engine::Time::SetScale(1);
    // The pointer is still held from before. About 1 s was used, and 1.2 s more makes 2.2 s, past
    // the patience of 2 s.
    RunSeconds(1.2);
    EXPECT_TRUE(game.isLose);
    EXPECT_FALSE(game.isWin);
    RunSeconds(0.3);
    EXPECT_FALSE(GameManager::win);
    EXPECT_FALSE(game.IsDuring());
    EXPECT_FALSE(game.tool->ActiveSelf());
}

TEST_F(DoctorMiniGamesTest, TheFinishClipsKeepTheirRealSpeedAndStayUndividedWhileTheClockStands) {
    auto& game = Build<DoctorMGRemoveMark>({{0, 0, 0}});
    auto& target = *game.allMiniGameTargets[0];
    auto& player = target.object().AddComponent<Engine::AnimationPlayer>();
    Engine::AnimationClip clip;
    clip.length = 1;
    player.AddClip(clip, "Anim");
    target.anims = {player};
    target.animSpeed = 1;
    // The clip speed is divided by the time scale: at 0.5 it is 1 / 0.5 = 2, so a clip of one
    // second still takes one real second. At 0 there is nothing to divide by and the speed stays
    // at 1.
    for (const auto& [scale, speed] : std::vector<std::pair<float, float>>{{0.5f, 2}, {1, 1}, {0, 1}}) {
        Engine::Time::SetScale(scale);
        target.PlayFinishAnimations();
        EXPECT_FLOAT_EQ(player.State("Anim")->speed, speed) << "time scale " << scale;
    }
    // The scale is shared by the whole engine, so it is put back to 1 after the last case left it
    // at 0.
    Engine::Time::SetScale(1);
}

TEST_F(DoctorMiniGamesTest, ALevelsMiniGameIsUnlockedOnlyByTheValueFiveAndOpeningStoresIt) {
    Build<DoctorMGRemoveMark>({});
    auto* manager = MiniGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const std::string key = MiniGameManager::UnlockKey(LevelSelectController::CurrentSelectedLevelIndex());
    EXPECT_FALSE(manager->IsMiniGameUnlocked());
    // A stored 4 shows that a value under the key is not enough to unlock the level. Opening then
    // overwrites it with 5.
    Engine::Store::SetInt(key, 4);
    EXPECT_FALSE(manager->IsMiniGameUnlocked());
    manager->OpenMinigame();
    EXPECT_EQ(Engine::Store::GetInt(key), 5);
    EXPECT_TRUE(manager->IsMiniGameUnlocked());
    EXPECT_TRUE(GameManager::liveOps);
}

TEST_F(DoctorMiniGamesTest, AFloatingRewardRisesFromItsSpotOnTheCanvasWithItsWholeCoins) {
    Build<DoctorMGRemoveMark>({});
    auto& manager = *MiniGameManager::Instance();
    auto& canvasObject = SceneObject::Create("HUD");
    auto& canvas = canvasObject.AddComponent<Engine::RectTransform>();
    canvasObject.AddComponent<Engine::Canvas>();
    auto& labelObject = SceneObject::Create("Reward", &canvasObject);
    auto& labelRect = labelObject.AddComponent<Engine::RectTransform>();
    auto& text = labelObject.AddComponent<Engine::Text>();
    auto& label = labelObject.AddComponent<HitPointAnim>();
    // An inactive label counts as free to be used. ShowCoin switches it on, and from then on it is
    // busy.
    labelObject.SetActive(false);
    manager.canvas = canvas;
    manager.hitPoints = {label};
    RunFrames(1);
    const Engine::Vec2 size = canvas.Size();
    ASSERT_GT(size.x, 0);
    // Amounts are cut to whole coins, 214.9 to 214, but a reward below one still shows as 1.
    for (const auto& [reward, shown] : std::vector<std::pair<float, std::string>>{{214.9f, "214"}, {0.4f, "1"}}) {
        // Frees the label again, as the round before left it active.
        labelObject.SetActive(false);
        MiniGameBase::tmpCollectedReward = reward;
        // The point is given in fractions of the view with its middle at 0.5, so 0.75 across lies
        // 0.25 of the width to the right, and 0.25 up lies 0.25 of the height below.
        manager.ShowCoin({0.75f, 0.25f, 0});
        EXPECT_TRUE(labelObject.ActiveSelf());
        EXPECT_EQ(text.text, shown);
        EXPECT_FLOAT_EQ(MiniGameBase::tmpCollectedReward, 0);
        // A quarter of the canvas right of its middle and a quarter below, a hundred units higher.
        EXPECT_NEAR(labelRect.anchoredPosition.x, 0.25f * size.x, 0.01f);
        EXPECT_NEAR(labelRect.anchoredPosition.y, -0.25f * size.y + 100, 0.01f);
    }
    MiniGameBase::tmpCollectedReward = 30;
    // The label is still active from the last round, so there is none to take the amount.
    manager.ShowCoin({0.5f, 0.5f, 0});
    EXPECT_FLOAT_EQ(MiniGameBase::tmpCollectedReward, 30) << "every label busy: the amount waits for the next one";
}

TEST_F(DoctorMiniGamesTest, AnElectrodeChargesOnItsPlaceAndEachTreatedPlaceBeatsOnTheMonitor) {
    auto& game = Build<DoctorMGDefibrilator>({{0, 0, 0}, {3, 0, 0}}, 10, 0.3f);
    auto& rest = SceneObject::Create("Rest");
    rest.transform().SetPosition({0, -8, 0});
    game.monitor.defibrilattoStartPos = rest;
    // The monitor's two pictures, flat and with a beat.
    const auto root = fs::temp_directory_path() / ("vantorel-monitor-" + std::to_string(getpid()));
    fs::create_directories(root);
    for (const char* name : {"flat", "beat"}) {
        std::ofstream(root / (std::string(name) + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"><rect width="64" height="32"/></svg>)";
    }
    Engine::Resources::SetRoot(root);
    game.monitor.defNoLifeSignal = "flat";
    game.monitor.defLifeSignal = "beat";
    auto& strip = SceneObject::Create("Strip");
    std::vector<Engine::SpriteRenderer*> segments;
    Engine::Texture* flat = nullptr;
    Engine::Texture* beat = nullptr;
    for (int i = 0; i < 5; ++i) {
        auto& segment = SceneObject::Create("Segment", &strip).AddComponent<Engine::SpriteRenderer>();
        // Loaded at the segment's own pixel width, so that the monitor's later load of the same
        // name gives the same texture and the sprites can be compared by pointer.
        flat = Engine::SpriteRenderer::LoadPicture("flat", segment.pixelWidth);
        beat = Engine::SpriteRenderer::LoadPicture("beat", segment.pixelWidth);
        // Segments stand 2.2 apart from x -6.8 to 2, so the strip reaches over to the left of the
        // blip line, where a beat needs to find one.
        segment.transform().SetLocalPosition({-6.8f + 2.2f * i, 0, 0});
        segment.SetSprite(flat);
        game.monitor.defLines.push_back(segment);
        segments.push_back(&segment);
    }
    game.StartMiniGame();
    RunFrames(2);
    ASSERT_TRUE(game.lastTarget);
    auto& first = *game.allMiniGameTargets[0];
    EXPECT_TRUE(first.object().ActiveSelf());
    EXPECT_NEAR(first.movableElement->transform().Position().y, -8, 1e-3) << "a new electrode starts at rest";
    HoldToolAt({0, 0, 0});
    RunSeconds(0.6);
    EXPECT_TRUE(first.done);
    const int beats = static_cast<int>(std::count_if(segments.begin(), segments.end(),
                                                     [&](auto* s) { return s->GetSprite() == beat; }));
    // Without these two checks the count would prove nothing: a picture that failed to load would
    // match empty segments, and equal pictures would count the flat ones as beats.
    ASSERT_NE(beat, nullptr);
    ASSERT_NE(flat, beat);
    EXPECT_GE(beats, 1);
    Release();
    RunSeconds(0.2);
    EXPECT_FALSE(game.allMiniGameTargets[1]->done) << "let go, the next electrode goes back to rest";
}

TEST_F(DoctorMiniGamesTest, TheAllInOneTouchGameWaitsToBeStartedAndNeverBecomesTheCurrentGame) {
    auto& game = Build<DoctorMiniGame>({{0, 0, 0}}, 10, 0.3f);
    auto& spot = *game.allMiniGameTargets[0];
    EXPECT_NE(MiniGameBase::Instance, &game) << "it does not register";
    EXPECT_FALSE(game.miniGameStarded);
    HoldToolAt({0, 0, 0});
    // Twice the work time of 0.3 s, with the pointer on the spot, so any play before the start
    // would show as progress. The same touch is then held on through the start and finishes the
    // spot.
    RunSeconds(0.6);
    EXPECT_EQ(spot.progress, 0) << "no play before its own start is called";
    game.StartMiniGame();
    RunSeconds(0.6);
    EXPECT_TRUE(spot.done);
    EXPECT_NE(MiniGameBase::Instance, &game);
}

TEST_F(DoctorMiniGamesTest, TheAllInOneDefibrillatorPlaysFromItsStartWithoutThePreRunBoard) {
    // The flag goes in through the set-up function because the start step decides by it whether
    // play begins at once.
    auto& game = Build<DoctorMiniGame>({{3, 0, 0}}, 10, 0.3f, [](DoctorMiniGame& g) { g.isDefibrillator = true; });
    RunFrames(1);
    EXPECT_TRUE(game.miniGameStarded && game.isDuring) << "play begins at its start step";
    EXPECT_NE(MiniGameBase::Instance, &game);
    ASSERT_TRUE(game.lastTarget) << "the first electrode is in play at once";
    EXPECT_EQ(game.currTargets.size(), 1u) << "and it joins the touched set";
    HoldToolAt({3, 0, 0});
    // The frame's start never ran, so the work time is the frame's own 0.1 s, after a first delay of 0.2 s.
    RunSeconds(0.45);
    EXPECT_TRUE(game.allMiniGameTargets[0]->done);
    EXPECT_TRUE(game.currTargets.empty()) << "a done place empties the touched set";
}

TEST_F(DoctorMiniGamesTest, AMonitorWithNoSegmentLeftOfTheBlipLineShowsNoBlipAndGoesOn) {
    // Three strips without a place for the blip: an empty one, one well to the right of the line,
    // and a lone segment at -3.4, which does not count as left of it.
    for (const std::vector<float>& xs : std::vector<std::vector<float>>{{}, {-1, 1, 3}, {-3.4f}}) {
        HeartMonitor monitor;
        monitor.defLifeSignal = "beat";
        std::vector<SceneObject*> owned;
        for (float x : xs) {
            auto& segment = SceneObject::Create("Segment").AddComponent<Engine::SpriteRenderer>();
            segment.transform().SetLocalPosition({x, 0, 0});
            monitor.defLines.push_back(segment);
        }
        monitor.DefSignal();
        for (const auto& segment : monitor.defLines) {
            // The segments never had a sprite, so a null one shows that the signal changed none of
            // them.
            EXPECT_EQ(segment->GetSprite(), nullptr);
        }
        // The monitor must also take its next update with such a strip, the empty one included,
        // and come back from it.
        monitor.Defibrillator(false, false);
    }
}

}  // namespace
