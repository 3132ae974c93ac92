/*
 * Waits until the logo and the first boards are gone, then chases a target in two stages: a damped
 * point follows the target plus the state's offset, and the object eases toward that point plus
 * the drag offset and looks at the target. The start routine disables the CameraMove on the same
 * object, looks for the target and applies the start settings before it sets running_; until then
 * the frame work returns at once. The disabled CameraMove still supplies cameraState, which
 * selects the offset and the easing rate. A drag shifts the position, and the rotation follows
 * from looking at the target.
 */
#include "game/presentation/camera_move_simple.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(CameraMoveSimple::StateParaameters, Engine::NoBase, FIELDS(cameraDelta, positionLerpSpeed));
ENGINE_TYPE(CameraMoveSimple, Engine::Component,
            FIELDS(awakeParameters, startParameters, downhillParameters, jumpParameters, flyingParameters,
                   landingParameters, finishParameters, closeToTargetParameters, currentCameraMoveSmoothTime,
                   positionLerpSpeed, rotateInputSpeed, rotateMinMaxX, rotateMinMaxY));

namespace {

constexpr float kSettleSeconds = 0.2f;  ///< Real seconds after the logo and after the first boards.
constexpr float kDragEaseRate = 4;      ///< Per second.

// Without a board manager this is false, so the start routine goes on instead of waiting for good.
bool OnFirstBoards() {
    const BoardManager* boards = BoardManager::Instance();
    return boards && (boards->CurrentBoardIs(BoardManager::Board::offlineEarnings) ||
                      boards->CurrentBoardIs(BoardManager::Board::rateMe));
}

RearWheelDrive* LoadedVehicle() {
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

}  // namespace

void CameraMoveSimple::OnStart() {
    running_ = false;
    StartRoutine(StartSequence(), "Start");
}

Engine::Routine CameraMoveSimple::StartSequence() {
    legacyCameraMove = GetComponent<CameraMove>();
    // Both components write this object's position, so CameraMove must stop before the chase
    // begins.
    if (legacyCameraMove) {
        legacyCameraMove->SetEnabled(false);
    }
    cam = FindInChildren<Engine::Camera>(true);
    trans = &transform();
    currentCameraPosition = transform().Position();
    currentCameraDelta = awakeParameters.cameraDelta;
    co_await Engine::NextFrame{};
    co_await Engine::While{[] { return StartLogoController::IsShowed; }};
    co_await Engine::RealSeconds{kSettleSeconds};
    co_await Engine::NextFrame{};
    co_await Engine::While{[] { return OnFirstBoards(); }};
    co_await Engine::RealSeconds{kSettleSeconds};
    Initialize();
    // currentCameraState already begins as start, so without force the call would return early and
    // leave the offset from awakeParameters in place.
    UpdateState(CameraMove::State::start, true);
    running_ = true;
}

void CameraMoveSimple::Initialize() {
    FindTarget();
    childTrans = transform().ChildCount() > 0 ? &transform().Child(0) : nullptr;
    ResetChild();
}

// The chase places this object, so an offset or turn left on the child would add to it and shift
// the picture.
void CameraMoveSimple::ResetChild() {
    if (childTrans) {
        childTrans->SetLocalRotation(Engine::Quat::Identity());
        childTrans->SetLocalPosition({});
    }
}

// Prefers a ragdoll part that can trigger the win, then the vehicle if it has no ragdoll
// controller, then that controller's main body. If none fits, the target stays null and
// OnLateFrame tries again in the next frame.
bool CameraMoveSimple::FindTarget() {
    targetTrans = nullptr;
    RearWheelDrive* vehicle = LoadedVehicle();
    if (!vehicle) {
        return false;
    }
    std::vector<RagdollSimpleController*> parts;
    vehicle->object().FindAllInChildren(parts, true);
    const auto winner = std::find_if(parts.begin(), parts.end(),
                                     [](const RagdollSimpleController* part) { return part->canTriggerWin; });
    if (winner != parts.end() && (*winner)->mainRigid) {
        targetTrans = &(*winner)->mainRigid->transform();
    } else if (!vehicle->ragdollController) {
        targetTrans = &vehicle->transform();
    } else if (vehicle->ragdollController->ragdollMainRigid) {
        targetTrans = &vehicle->ragdollController->ragdollMainRigid->transform();
    }
    return static_cast<bool>(targetTrans);
}

const CameraMoveSimple::StateParaameters* CameraMoveSimple::ParametersOf(CameraMove::State state) const {
    switch (state) {
        case CameraMove::State::start:
            return &startParameters;
        case CameraMove::State::downhill:
            return &downhillParameters;
        case CameraMove::State::jump:
            return &jumpParameters;
        case CameraMove::State::flying:
            return &flyingParameters;
        case CameraMove::State::landing:
            return &landingParameters;
        case CameraMove::State::finish:
            return &finishParameters;
        case CameraMove::State::closeToTarget:
            return &closeToTargetParameters;
        default:
            return nullptr;  // The other states keep the offset they have.
    }
}

// The same state again is ignored, so the per-frame call does not keep resetting the child. A
// state without parameters still becomes current and resets the child.
void CameraMoveSimple::UpdateState(CameraMove::State toState, bool force) {
    if (toState == currentCameraState && !force) {
        return;
    }
    currentCameraState = toState;
    if (const StateParaameters* parameters = ParametersOf(toState)) {
        currentCameraDelta = parameters->cameraDelta;
        positionLerpSpeed = parameters->positionLerpSpeed;
    }
    ResetChild();
}

void CameraMoveSimple::UpdateDragOffset(float dt) {
    const RearWheelDrive* vehicle = LoadedVehicle();
    const bool allowed = GameManager::inGameplay && vehicle && vehicle->afterJump && !QuestionPopup::IsShowed &&
                         !MysteryBoxPanel::IsShowed && !FortuneWheelPopup::IsShowed;
    // Leaving before the ease at the end freezes the shift where it is.
    if (!allowed) {
        return;
    }
    // Across the picture: in the mirrored one the view still turns the way the finger drags the world.
    const Engine::Vec2 pointer = Engine::Camera::MainPicturePoint(Engine::Input::MousePosition());
    // The reference point starts at the pointer, so a finger that was down before dragging was
    // allowed causes no jump.
    if (Engine::Input::GetMouseButtonDown(0) || fixFitstTouch) {
        fixFitstTouch = false;
        lastMouseViewportPos = {pointer.x, pointer.y, 0};
    }
    if (Engine::Input::GetMouseButton(0)) {
        currentMouseViewportPos = {pointer.x, pointer.y, 0};
        // With a speed of 0.01, a drag of 100 pixels shifts the goal by 1 metre. The stored sum is
        // clamped, so a drag past the limit leaves no excess to undo before the view moves back.
        inputRotateAdd.x =
            std::clamp(inputRotateAdd.x + (currentMouseViewportPos.x - lastMouseViewportPos.x) * rotateInputSpeed,
                       rotateMinMaxX.x, rotateMinMaxX.y);
        inputRotateAdd.y =
            std::clamp(inputRotateAdd.y - (currentMouseViewportPos.y - lastMouseViewportPos.y) * rotateInputSpeed,
                       rotateMinMaxY.x, rotateMinMaxY.y);
        lastMouseViewportPos = currentMouseViewportPos;
    }
    currentInputRotateAdd = Engine::Vec3::Lerp(currentInputRotateAdd, inputRotateAdd, kDragEaseRate * dt);
}

void CameraMoveSimple::OnLateFrame() {
    if (!running_) {
        return;
    }
    if (!targetTrans) {
        // This frame is spent on the search; the chase starts in the next one if it succeeds.
        FindTarget();
        return;
    }
    if (legacyCameraMove) {
        UpdateState(legacyCameraMove->cameraState, false);
    }
    const float dt = Engine::Time::Delta();
    UpdateDragOffset(dt);
    const Engine::Vec3 goal = targetTrans->Position() + currentCameraDelta;
    currentCameraPosition =
        Engine::Vec3::SmoothDamp(currentCameraPosition, goal, currentVelocityRef, currentCameraMoveSmoothTime, dt);
    // The drag is added after the damping, so it does not disturb currentVelocityRef and is
    // smoothed by its own ease and this one.
    transform().SetPosition(Engine::Vec3::Lerp(transform().Position(), currentCameraPosition + currentInputRotateAdd,
                                               dt * positionLerpSpeed));
    // LookAt needs a direction, which is missing when both points coincide.
    if ((targetTrans->Position() - transform().Position()).Length() > 1e-5f) {
        transform().LookAt(targetTrans->Position());
    }
}
