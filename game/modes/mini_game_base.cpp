/*
 * Runs one mini-game from registration to outcome. The start step publishes the component through
 * the static Instance, through which the manager calls StartMiniGame; until then FrameStep returns
 * at once. After that a frame reports progress, moves the tool and tests for a win before it runs
 * the patience clock, so finished targets beat a clock that would expire in the same frame. Win
 * and loss both lead to Finish, which waits briefly and then passes isWin to the manager. Reward
 * and progress live in statics, so they outlast the component.
 */
#include "game/modes/mini_game_base.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_audio.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/doctor_mini_game_target.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/screens/pre_gameplay_board.hpp"

#define MINI_GAME_FIELDS                                                                                             \
    OnStartMGEvent, OnWinMGEvent, OnLoseMGEvent, OnDoneEvent, tool, fingerOffset, allMiniGameTargets, radiusCurve, \
        patienceCurve, actionTime, currRadius, currPatienceTime, currActionTime, isWin, isLose, isEndGame,         \
        isDuring, miniGameStarded, toolProgressBar, camera, allowTimeFlow, pointerPosition, time, cursorDepth,     \
        totalReward, deltaReward, inputDelay, tmpProgress
#define MINI_GAME_METHODS StartMiniGame, MiniGameWin, MiniGameLose, ShowMiniGame

ENGINE_TYPE(MiniGameBase, Engine::Component, FIELDS(MINI_GAME_FIELDS), METHODS(MINI_GAME_METHODS));
ENGINE_TYPE(MiniGameTattoo, MiniGameBase, FIELDS(mask));
ENGINE_TYPE(TattooMiniGame, MiniGameBase);
ENGINE_TYPE(MiniGameTarget, Engine::Component, FIELDS(spriteMasks, done, progress));

namespace {
constexpr float kStartReward = 50;
constexpr float kFinishDelay = 0.15f;
}  // namespace

// Both vectors are copies, so the caller's z values survive. For (0, 0, 5) and (3, 4, -2) the
// result is 5.
float PlanarDistance(Engine::Vec3 a, Engine::Vec3 b) {
    a.z = 0;
    b.z = 0;
    return Engine::Vec3::Distance(a, b);
}

bool MiniGameBase::PointerHeld() {
    return Engine::Input::AnyKey() || Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButton(1) ||
           Engine::Input::GetMouseButton(2) || Engine::Input::TouchCount() > 0;
}

// The first touch takes precedence; the mouse position serves when PointerHeld was satisfied by a
// key or a mouse button.
Engine::Vec2 MiniGameBase::PointerScreenPosition() {
    if (Engine::Input::TouchCount() > 0) {
        return Engine::Input::GetTouch(0).position;
    }
    return Engine::Input::MousePosition();
}

void MiniGameBase::SetRing(float arc) {
    if (toolProgressBar) {
        if (auto* material = toolProgressBar->SharedMaterial()) {
            material->SetFloat("_Arc2", arc);
        }
    }
}

void MiniGameBase::OnStart() { StartStep(); }

void MiniGameBase::OnFrame() { FrameStep(); }

void MiniGameBase::OnDestroy() {
    // Another mini-game may have registered since; its registration must survive the destruction
    // of this one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void MiniGameBase::StartStep() {
    Instance = this;
    SetRing(360);
    // Being static, Progress would otherwise carry over from the previous mini-game.
    Progress = 0;
    ShowMiniGame();
    if (auto* board = PreGameplayBoard::Instance()) {
        board->StartPreGameplay();
    }
}

void MiniGameBase::SwitchToOwnCamera() {
    if (camera) {
        camera->SetEnabled(true);
    }
    if (auto* follow = CameraMove::Instance(); follow && follow->Cam()) {
        follow->Cam()->SetEnabled(false);
    }
}

void MiniGameBase::ShowMiniGame() {
    object().SetActive(true);
    SwitchToOwnCamera();
}

void MiniGameBase::StartMiniGame() {
    auto* upgrades = CarParameterManager::Instance();
    const int price = upgrades ? upgrades->GetAverageUpgradePrice() : 0;
    const float m = Utils::RemoteValue::GetParameter("_GAME_END_COIN_MULTIPLIER", 1.0f);
    const float r = Engine::Random::Range(1.5f, 2.0f);
    // The total is a whole number: price 100, multiplier 1 and a draw of 1.5 give 150. Without a
    // parameter manager the price is 0, and just the starting 50 coins remain.
    totalReward = std::trunc((m * static_cast<float>(price)) * r);
    // An empty list would divide by zero. With a total of 150 and three targets a share is 50, so
    // collectedReward runs 50, 100, 150, 200.
    deltaReward = allMiniGameTargets.empty() ? 0 : totalReward / static_cast<float>(allMiniGameTargets.size());
    collectedReward = kStartReward;
    SetRing(360);
    const float lvl = upgrades ? upgrades->AvgUpgradesLvl() : 0;
    // The power is read once, here, so it must be settled before the start. A curve value of 4
    // seconds and a power of 1.5 give 6 seconds of patience.
    currPatienceTime = patienceCurve.Evaluate(lvl) * PowerIndicator::power;
    currActionTime = actionTime.Evaluate(lvl);
    currRadius = radiusCurve.Evaluate(lvl);
    SwitchToOwnCamera();
    isDuring = true;
    miniGameStarded = true;
    OnStartMGEvent.Invoke();
    inputDelay = 0.05f;
}

void MiniGameBase::FrameStep() {
    // Once Finish has set isEndGame, the tool and the clock stand still through the finish delay.
    if (!miniGameStarded || isEndGame) {
        return;
    }
    auto* manager = MiniGameManager::Instance();
    if (manager) {
        manager->SetTotalProgressBar(CalculateProgress(allMiniGameTargets));
    }
    const float dt = Engine::Time::Delta();
    inputDelay -= dt;
    if (tool && camera && PointerHeld() && inputDelay < 0) {
        // ScreenToWorldPoint needs a depth beside the screen point; the local z of cursorDepth
        // supplies it, or the tool's own when no cursorDepth is set.
        const float depth = (cursorDepth ? cursorDepth->transform() : tool->transform()).LocalPosition().z;
        const Engine::Vec2 screen = PointerScreenPosition();
        const Engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
        pointerPosition = w + fingerOffset;
        // Sideways the tool travels one and a half times as far from world x 0: a
        // pointerPosition.x of 2 puts it at 3. pointerPosition itself stays unscaled.
        tool->transform().SetPosition({pointerPosition.x * 1.5f, pointerPosition.y, pointerPosition.z});
    }
    // Null entries count as done so that they can't block the win. An empty list is also all done,
    // which wins on the first played frame.
    const bool allDone = std::all_of(allMiniGameTargets.begin(), allMiniGameTargets.end(),
                                     [](const auto& target) { return !target || target->done; });
    if (allDone) {
        // Stopping the clock first keeps the block below from declaring a loss in the frame of the
        // win.
        allowTimeFlow = false;
        MiniGameWin();
    }
    if (allowTimeFlow) {
        time += dt;
        // The share of patience left: 1 second used of 4 gives 0.75. A patience of 0 or less skips
        // the division and loses as soon as the clock runs.
        const float value = currPatienceTime > 0 ? std::clamp(1 - time / currPatienceTime, 0.0f, 1.0f) : 0;
        if (manager) {
            manager->SetPatienceBar(value);
        }
        if (value <= 0) {
            MiniGameLose();
        }
    }
}

// The share goes into two sums: collectedReward is the running total, while tmpCollectedReward
// waits until ShowCoin finds a free label and resets it.
void MiniGameBase::ElementDone(Engine::Vec3 worldPosition) {
    collectedReward += deltaReward;
    tmpCollectedReward += deltaReward;
    if (auto* manager = MiniGameManager::Instance(); manager && camera) {
        manager->ShowCoin(camera->WorldToViewportPoint(worldPosition));
    }
}

float MiniGameBase::CalculateProgress(const std::vector<Engine::Ref<DoctorMiniGameTarget>>& targets) {
    tmpProgress = MeanTargetProgress(targets);
    return tmpProgress;
}

void MiniGameBase::MiniGameWin() {
    // FrameStep can ask again before the end flag stops it; this guard keeps the event and Finish
    // from running twice.
    if (isWin) {
        return;
    }
    MiniGameProgress = CalculateProgress(allMiniGameTargets);
    isWin = true;
    OnWinMGEvent.Invoke();
    StartRoutine(Finish());
}

void MiniGameBase::MiniGameLose() {
    if (isLose) {
        return;
    }
    MiniGameProgress = CalculateProgress(allMiniGameTargets);
    // Finish reads isWin alone to tell the outcomes apart, so a loss must leave it false.
    isWin = false;
    isLose = true;
    OnLoseMGEvent.Invoke();
    StartRoutine(Finish());
}

Engine::Routine MiniGameBase::Finish() {
    isEndGame = true;
    // This wait follows the game clock, so slow motion stretches it: at a scale of 0.05, 0.15
    // seconds last 3 real seconds.
    co_await Engine::GameSeconds{kFinishDelay};
    if (isWin) {
        Vibration::PlayMediumVibe(false);
    } else if (auto* voice = RagdollAudio::Ins()) {
        voice->PlayLoseMiniGame();
    }
    if (auto* manager = MiniGameManager::Instance()) {
        manager->MiniGameFinished(isWin);
    }
    if (tool) {
        tool->SetActive(false);
    }
    SetRing(360);
    isDuring = false;
}

void MiniGameBase::SlowMotion(float delay, float duration) { StartRoutine(SlowMotionRoutine(delay, duration)); }

// Waits and steps use real time, because scaled time almost stands still at 0.05 and the way back
// up would crawl.
Engine::Routine MiniGameBase::SlowMotionRoutine(float delay, float duration) {
    float s = Engine::Time::Scale();
    co_await Engine::RealSeconds{delay};
    co_await Engine::NextFrame{};
    while (s > 0.05f) {
        // At 60 frames per second the step is 1, so the scale falls from 1 to 0.05 in a single
        // frame. The clamp returns exactly 0.05, which ends the loop.
        s = std::clamp(s - 60 * Engine::Time::UnscaledDelta(), 0.05f, 1.0f);
        Engine::Time::SetScale(s);
        co_await Engine::NextFrame{};
    }
    Engine::Time::SetScale(0.05f);
    co_await Engine::RealSeconds{duration};
    s = Engine::Time::Scale();
    while (s < 1) {
        // At 60 frames per second the step is 0.25: 0.05, 0.3, 0.55, 0.8, 1. On shorter frames the
        // lower bound lifts the first step to at least 0.2.
        s = std::clamp(s + 15 * Engine::Time::UnscaledDelta(), 0.2f, 1.0f);
        Engine::Time::SetScale(s);
        co_await Engine::NextFrame{};
    }
    Engine::Time::SetScale(1);
}
