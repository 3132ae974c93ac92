/*
 * Keeps one ball of a level active and routes the run's events to it: a press on the pre-run board
 * selects a ball and starts its run, an unlock only selects it, and the rider's jump kicks it.
 * Every selection goes through SelectBall, which points the ragdoll and both cameras at the ball
 * before the ball sets itself up. The chosen index is static, so it outlives the component.
 * SelectedCharacterController prepares the current level's selection and copies the kick's delay
 * and animation to the rider. The colours follow the id that the ball controller announces and
 * need no link to the selection.
 */
#include "game/modes/ball/ball_selection.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/modes/ball/ball_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/cameras/camera_controller.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(BallSelection, Engine::Component, FIELDS(balls, ragdollController), METHODS(Initialize));
ENGINE_TYPE(SelectedCharacterController::CharacterSettings, Engine::NoBase,
            FIELDS(onTapAnimationsPerLevel, kickDelay, ballSelectionsPerLevel));
ENGINE_TYPE(SelectedCharacterController, Engine::Component, FIELDS(settings));
ENGINE_TYPE(UIBallActivator, Engine::Component, FIELDS(listObjects, shredderParticle, gradients));

// The choice

void BallSelection::OnCreate() {
    PreGameplayBoard::OnButtonDownEvent.Add(*this, &BallSelection::HandleButtonDown);
    PreGameplayBoard::OnButtonUnlockEvent.Add(*this, &BallSelection::HandleButtonUnlock);
    RagdollController::OnStartJumpEvent.Add(*this, &BallSelection::HandleStartJump);
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Add(*this, &BallSelection::HandleStartGame);
}

void BallSelection::OnDestroy() {
    // These events are static and outlast the component, so the removals mirror the four
    // registrations of OnCreate.
    PreGameplayBoard::OnButtonDownEvent.Remove(*this, &BallSelection::HandleButtonDown);
    PreGameplayBoard::OnButtonUnlockEvent.Remove(*this, &BallSelection::HandleButtonUnlock);
    RagdollController::OnStartJumpEvent.Remove(*this, &BallSelection::HandleStartJump);
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Remove(*this, &BallSelection::HandleStartGame);
}

void BallSelection::OnStart() {
    // A SelectedCharacterController above calls Initialize for the current level's selection
    // itself; starting here too would let another level's selection claim the rider and the
    // cameras.
    if (!FindInParents<SelectedCharacterController>(true)) {
        Initialize();
    }
}

void BallSelection::Initialize() {
    auto* rider = FindInParents<RagdollController>(true);
    ragdollController = rider ? rider : RagdollController::Ins();
    if (ragdollController) {
        ragdollController->ragdollObject = &object();
    }
    const int level = LevelSelectController::CurrentLevelIndex();
    // The same level keeps the index, so a retry shows the ball picked before; another level
    // starts again from ball 0.
    if (lastLevelIndex != level) {
        currentIndex = 0;
    }
    lastLevelIndex = level;
    SelectBall(currentIndex);
}

BallController* BallSelection::Chosen() const {
    // The index can come from a button or from an earlier scene, so it may not fit this list: with
    // 3 balls, index 3 gives null, as does an empty entry.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(balls.size())) {
        return nullptr;
    }
    return balls[static_cast<size_t>(currentIndex)].Get();
}

void BallSelection::SelectBall(int index) {
    currentIndex = index;
    for (size_t i = 0; i < balls.size(); ++i) {
        if (balls[i]) {
            balls[i]->object().SetActive(static_cast<int>(i) == currentIndex);
        }
    }
    auto* ball = Chosen();
    if (!ball) {
        return;
    }
    if (ragdollController) {
        ragdollController->ragdollMainRigid = ball->Rigid();
    }
    // The authored look target wins, then the body, which may sit on another object than the
    // controller, then the ball itself.
    Engine::Transform* watched = ball->startCameraTarget ? ball->startCameraTarget.Get()
                                 : ball->Rigid()          ? &ball->Rigid()->transform()
                                                          : &ball->transform();
    if (auto* camera = CameraController::Instance()) {
        camera->target = watched;
    }
    if (auto* follow = CameraMove::Instance()) {
        follow->target = watched;
    }
    ball->Initialize();
}

void BallSelection::HandleButtonUnlock(int index) {
    SelectBall(index);
}

void BallSelection::HandleButtonDown(int index) {
    // Storing the level beside the pick makes the next Initialize on this level keep the ball.
    lastLevelIndex = LevelSelectController::CurrentLevelIndex();
    SelectBall(index);
    if (auto* ball = Chosen()) {
        ball->OnStartGame();
    }
}

void BallSelection::HandleStartJump() {
    if (auto* ball = Chosen()) {
        ball->OnStartJump();
    }
}

void BallSelection::HandleStartGame() {}

// The kick per level

void SelectedCharacterController::OnCreate() {
    auto* rider = GetComponent<RagdollController>();
    if (!rider) {
        rider = FindInChildren<RagdollController>(true);
    }
    const int level = LevelSelectController::CurrentLevelIndex();
    // A level without an entry leaves the rider's own delay and animation as they are.
    if (level < 0 || level >= static_cast<int>(settings.size())) {
        return;
    }
    const CharacterSettings& entry = settings[static_cast<size_t>(level)];
    if (auto* selection = entry.ballSelectionsPerLevel.Get()) {
        // The choice is applied before the object is switched on, so the balls already have their
        // active states when it appears.
        selection->Initialize();
        selection->object().SetActive(true);
    }
    if (rider) {
        rider->kickDelay = entry.kickDelay;
        rider->onTapAnimation = entry.onTapAnimationsPerLevel;
    }
}

// The chosen ball's colours

void UIBallActivator::OnCreate() {
    BallController::OnChoosedBall.Add(*this, &UIBallActivator::Apply);
}

void UIBallActivator::OnDestroy() {
    BallController::OnChoosedBall.Remove(*this, &UIBallActivator::Apply);
}

void UIBallActivator::OnEnable() {
    // The event does not repeat a choice made before this component subscribed, so the stored id
    // is applied at each enable.
    Apply(BallController::CurrentID);
}

void UIBallActivator::Apply(int id) {
    for (auto& listed : listObjects) {
        if (listed) {
            listed->SetActive(false);
        }
    }
    // Objects and gradients are checked apart because the lists may differ in length: id 2 with 3
    // objects and 2 gradients shows its object and leaves the particle colours alone.
    if (id >= 0 && id < static_cast<int>(listObjects.size()) && listObjects[static_cast<size_t>(id)]) {
        listObjects[static_cast<size_t>(id)]->SetActive(true);
    }
    if (id < 0 || id >= static_cast<int>(gradients.size())) {
        return;
    }
    for (auto& particles : shredderParticle) {
        if (particles) {
            particles->startColor = gradients[static_cast<size_t>(id)].Evaluate(0);
        }
    }
}
