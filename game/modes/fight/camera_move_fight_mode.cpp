/*
 * Moves a fight level's camera from the scene's start to the end of the fight. A start routine
 * waits for the level, takes two fighters as targets and places the camera; the late-frame handler
 * then recomputes their centre and acts by state. In the two moves the offset from that centre
 * follows curves, in the other following states it stays as the last move left it.
 * GameManager::inGameplay triggers the steps into and out of the run.
 */
#include "game/modes/fight/camera_move_fight_mode.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/rotate.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_ENUM(CameraMoveFightMode::State, none, startSceneTranslation, playMenu, startGameplayTranslation, gameplay,
            endGameplay);
ENGINE_TYPE(CameraMoveFightMode, Engine::Component,
            FIELDS(speed, targets, startSceneTranslationX, startSceneTranslationY, startSceneTranslationZ,
                   startSceneTranslationSpeed, startGameplayTranslationX, startGameplayTranslationY,
                   startGameplayTranslationZ, startGameplayTranslationSpeed, deltaLookAt, waitOnBoards, state,
                   freezeAnimation));

using Engine::Vec3;

namespace {
constexpr double kStartPoll = 0.1;      // Real seconds between looks for the roster and the follow camera.
constexpr double kStartPause = 0.33;    // Real seconds before the scene's move.
constexpr float kMoveEnd = 1.01f;       // A move's progress aims a little past its end, so that it gets there.
constexpr float kEndSlowdown = 8;       // Follow rate lost per second after the run.
constexpr Vec3 kFinalOffset{0, 6, -8};  // Metres from the circling parent.
}  // namespace

void CameraMoveFightMode::OnStart() {
    StartRoutine(StartCoro(), "StartCoro");
}

Engine::Routine CameraMoveFightMode::StartCoro() {
    state = State::none;
    currentSpeed = speed;
    do {
        co_await Engine::RealSeconds{kStartPoll};
    } while (!NewCarCounterManager::Instance());
    while (!CameraMove::Instance()) {
        co_await Engine::RealSeconds{kStartPoll};
    }
    if (auto* follow = CameraMove::Instance(); follow && follow->cam) {
        follow->cam->SetEnabled(false);
    }
    const auto waiting = [this] {
        auto* boards = BoardManager::Instance();
        return boards && std::find(waitOnBoards.begin(), waitOnBoards.end(), boards->CurrentBoard()) != waitOnBoards.end();
    };
    while (waiting()) {
        co_await Engine::NextFrame{};
    }
    while (!TakeTargets()) {
        co_await Engine::NextFrame{};
    }
    // OnLateFrame works from here on, yet state is still none, so the camera rests where
    // PlaceCamera put it until the pause is over.
    isTargetInitialized = true;
    PlaceCamera();
    co_await Engine::RealSeconds{kStartPause};
    state = State::startSceneTranslation;
    currentSpeed = startSceneTranslationSpeed;
}

bool CameraMoveFightMode::TakeTargets() {
    const auto fighters = Engine::SceneObject::FindAll<FighterController>();
    // The old targets stay untouched on failure, and the callers try again on a later frame.
    if (fighters.size() < 2) {
        return false;
    }
    targets = {&fighters[0]->Trans(), &fighters[1]->Trans()};
    return true;
}

void CameraMoveFightMode::PlaceCamera() {
    targetPos = GetTargetPos();
    cameraAnimationFactor = 0;
    deltaPos = {startSceneTranslationX.Evaluate(0), startSceneTranslationY.Evaluate(0), startSceneTranslationZ.Evaluate(0)};
    transform().SetPosition(targetPos + deltaPos);
    transform().LookAt(targetPos + deltaLookAt);
}

Vec3 CameraMoveFightMode::GetTargetPos() const {
    if (targets.size() == 1) {
        return targets[0]->Position();
    }
    Vec3 sum;
    for (const auto& target : targets) {
        sum = sum + target->Position();
    }
    // An empty list must not reach the division, whose divisor would be 0.
    return targets.empty() ? sum : sum / static_cast<float>(targets.size());
}

void CameraMoveFightMode::SetTarget(Engine::Transform& node) {
    targets = {&node};
}

void CameraMoveFightMode::OnLateFrame() {
    if (!isTargetInitialized) {
        return;
    }
    try {
        targetPos = GetTargetPos();
    } catch (const Engine::MissingObject&) {
        // A target that has gone costs this frame its movement; the next one works with the
        // rebuilt pair.
        TakeTargets();
        return;
    }
    switch (state) {
        case State::startSceneTranslation:
            if (freezeAnimation) {
                Follow();
            } else {
                AdvanceMove(startSceneTranslationX, startSceneTranslationY, startSceneTranslationZ, State::playMenu);
            }
            break;
        case State::playMenu:
            if (GameManager::inGameplay) {
                currentSpeed = startGameplayTranslationSpeed;
                state = State::startGameplayTranslation;
            }
            Follow();
            break;
        case State::startGameplayTranslation:
            AdvanceMove(startGameplayTranslationX, startGameplayTranslationY, startGameplayTranslationZ, State::gameplay);
            break;
        case State::gameplay:
            if (!GameManager::inGameplay) {
                currentSpeed = speed;
                state = State::endGameplay;
            }
            Follow();
            break;
        case State::endGameplay:
            // From a speed of 3 the rate reaches 0 after 3 / 8 = 0.375 s. Follow then leaves the
            // position alone but still turns the camera to the fighters, so a rotating parent can
            // carry it round.
            currentSpeed = currentSpeed > 0 ? std::max(0.0f, currentSpeed - kEndSlowdown * Engine::Time::Delta()) : 0.0f;
            Follow();
            break;
        case State::none:
            break;
    }
}

void CameraMoveFightMode::AdvanceMove(const Engine::Curve& x, const Engine::Curve& y, const Engine::Curve& z,
                                      State next) {
    // Each frame closes a share of the gap to 1.01, so the move starts fast and eases out, passing
    // 1 after about 4.6 s. Aiming at 1 itself would never get beyond 1, and the state would not
    // change. currentSpeed has no part in this; it sets how closely Follow tracks the offset.
    cameraAnimationFactor += (kMoveEnd - cameraAnimationFactor) * Engine::Math::Clamp01(Engine::Time::Delta());
    deltaPos = {x.Evaluate(cameraAnimationFactor), y.Evaluate(cameraAnimationFactor), z.Evaluate(cameraAnimationFactor)};
    if (cameraAnimationFactor > 1) {
        // Progress restarts for the next move, while deltaPos keeps the final offset for the
        // states that merely follow.
        cameraAnimationFactor = 0;
        currentSpeed = speed;
        state = next;
    }
    Follow();
}

void CameraMoveFightMode::Follow() {
    // The clamp makes a long frame land on the goal instead of beyond it: at speed 3 a frame of
    // 0.5 s gives 1.5, cut to 1.
    const float t = Engine::Math::Clamp01(Engine::Time::Delta() * currentSpeed);
    transform().SetPosition(Vec3::Lerp(transform().Position(), targetPos + deltaPos, t));
    transform().LookAt(targetPos + deltaLookAt);
}

void CameraMoveFightMode::EnableFinalCutscene(Engine::Transform* /*node*/) {
    deltaLookAt = {};
    // The place is relative to the parent, so the camera swings round with it once Rotate is
    // enabled.
    transform().SetLocalPosition(kFinalOffset);
    if (auto* parent = object().Parent()) {
        if (auto* rotate = parent->GetComponent<Rotate>()) {
            rotate->SetEnabled(true);
        }
    }
}
