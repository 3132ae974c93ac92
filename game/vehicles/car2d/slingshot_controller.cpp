/*
 * Runs the pull, the shot and the change of cars. Pressing seats the current car in the pouch and
 * enables the component, so each frame moves the pull point to the pointer; letting go pushes the
 * car by the stretch at that moment and leaves the frames to play the band's recoil, after which
 * the component disables itself. The car's afterJump flag blocks further pulls until
 * PrepareNextCar puts another car in place. When the list runs out without a win, a routine ends
 * the run. The hint sprite likewise stays enabled only while it fades.
 */
#include "game/vehicles/car2d/slingshot_controller.hpp"

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/car2d/camera_move_2d.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"

ENGINE_TYPE(StartSlingshotButton, Engine::Component, FIELDS(targetAlpha), METHODS(EnableButton, DisableButton));
ENGINE_TYPE(SlingshotController, Engine::Component,
            FIELDS(debug, line, phase0Speed, phase1Speed, slingshotHandle, maxSlingshotLength, carParent,
                   slingshotForce, useSlingshotForceCurve, slingshotForceCurve, cars, currentCarIndex, blockInput,
                   startSlingshotButton, slingshotTxt),
            METHODS(OnSlingshotDown, OnSlingshotUp));

namespace {

constexpr float kBehindRest = 5;       ///< Metres the pull point stays behind the rest point while held.
// The band closes a fraction of the remaining gap each frame, so it nears its target without
// landing on it; this distance ends the phase.
constexpr float kBandArrive = 0.66f;   ///< Metres from a band target that count as there.
// A pull point 10 m behind rest swings to 5 m in front of it before coming back.
constexpr float kOvershoot = 0.5f;     ///< Of the pull, past the rest point after release.
constexpr float kPhase0Divisor = 100000;
constexpr float kPhase1Divisor = 75000;
constexpr float kOmbrixEndDelay = 2;   ///< Real seconds after the last car's end.
constexpr float kOmbrixHudDelay = 1.3f;
constexpr float kBonusEndDelay = 4;
constexpr float kBonusFailDelay = 1;
constexpr const char* kOutOfAmmo = "OUT OF AMMO";

bool IsOmbrix() { return MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ombrix); }

// Does nothing in a scene without the 2D camera.
void SetCameraState(CameraMove2D::State state) {
    if (auto* camera = CameraMove2D::Instance()) {
        camera->SetState(state);
    }
}

}  // namespace

// The hint sprite.

void StartSlingshotButton::OnStart() {
    textMesh = FindInChildren<Engine::TextMesh>(true);
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    // targetAlpha is overwritten by every fade, so the authored value is kept here for
    // EnableButton to return to.
    startAlpha = targetAlpha;
    alpha = targetAlpha;
    SetColor();
    // Already at its target alpha, so no frames are needed until a fade is asked for.
    SetEnabled(false);
}

void StartSlingshotButton::EnableButton() {
    targetAlpha = startAlpha;
    SetEnabled(true);
}

// Starts a fade rather than hiding the sprite at once; the component has to be enabled for OnFrame
// to carry it out.
void StartSlingshotButton::DisableButton() {
    targetAlpha = 0;
    SetEnabled(true);
}

void StartSlingshotButton::OnFrame() {
    // Each frame closes a share of the gap equal to the frame time: at 0.02 s, fading from 1 to 0
    // gives 0.98, then 0.9604. The clamp keeps a frame longer than a second from overshooting.
    alpha += (targetAlpha - alpha) * Engine::Math::Clamp01(Engine::Time::Delta());
    if (std::abs(targetAlpha - alpha) < 0.01f) {
        // Snaps to the exact target before the last SetColor, since the easing alone would stop
        // slightly short.
        alpha = targetAlpha;
        SetEnabled(false);
    }
    SetColor();
}

void StartSlingshotButton::SetColor() {
    // White with the current alpha replaces whatever tint the sprite and the text had.
    const Engine::Color targetColor{1, 1, 1, alpha};
    if (spriteRenderer) {
        spriteRenderer->color = targetColor;
    }
    if (textMesh) {
        textMesh->color = targetColor;
    }
}

// The slingshot.

SlingshotController::SlingshotController() {
    // Engine level 0 gives 111000 and level 200 gives 444000, with a gentle slope at both ends.
    // Used only when useSlingshotForceCurve is set.
    slingshotForceCurve = Engine::Curve::EaseInOut(0, 111000, 200, 444000);
}

// Writes a too large index back as the last car's, unlike the const overload, which clamps only
// its own lookup. PrepareNextCar therefore has to test the index before anything calls this, or
// the end of the list would go unnoticed.
CarSlingshotController* SlingshotController::CurrentCar() {
    if (cars.empty()) {
        return nullptr;
    }
    if (currentCarIndex >= static_cast<int>(cars.size())) {
        currentCarIndex = static_cast<int>(cars.size()) - 1;
    }
    return cars[std::max(currentCarIndex, 0)].Get();
}

CarSlingshotController* SlingshotController::CurrentCar() const {
    if (cars.empty()) {
        return nullptr;
    }
    return cars[std::clamp(currentCarIndex, 0, static_cast<int>(cars.size()) - 1)].Get();
}

void SlingshotController::OnCreate() {
    SceneSingleton::OnCreate();
    LevelSelectController::LevelLoadedEvent.Add(*this, &SlingshotController::HandleLevelLoaded);
}

void SlingshotController::OnDestroy() {
    // Pairs with the Add in OnCreate, so the event holds no handler for a slingshot that is gone.
    LevelSelectController::LevelLoadedEvent.Remove(*this, &SlingshotController::HandleLevelLoaded);
}

void SlingshotController::OnStart() {
    if (line && line->PositionCount() > 1) {
        // The rest point must be read before the first pull, because UpdateSlingshotPosition
        // overwrites the same point of the band.
        linePos0 = line->positions[1];
    } else if (slingshotHandle) {
        linePos0 = slingshotHandle->Position();
    }
    // Stretch is counted from the nearest point the pull can be held at, 5 m behind rest, so the
    // usable length shrinks by the same 5 m: 22 becomes 17.
    linePos0ForDistance = linePos0 - Engine::Vec3{kBehindRest, 0, 0};
    maxSlingshotLengthForDistance = maxSlingshotLength - kBehindRest;
    currentLinePos = linePos0;
    SetEnabled(false);
    SetCameraState(CameraMove2D::State::slingshotSceneStart);
}

void SlingshotController::HandleLevelLoaded(const std::string& /*name*/, bool /*success*/,
                                            const std::vector<Engine::SceneObject*>& /*roots*/) {
    // In other modes no car is put on the slingshot, and OnSlingshotUp then refuses to shoot.
    if (!GameManager::liveOps && !IsOmbrix()) {
        return;
    }
    if (slingshotTxt) {
        slingshotTxt->text.clear();
    }
    InitCar();
    if (auto* liveOps = LiveOpsManager::Instance()) {
        liveOps->SetPointsGui(true);
    }
}

// Puts the car at currentCarIndex on the slingshot, for the first car after loading and for later
// ones from PrepareNextCar. With no car to be had, currentCarOnSlingshot is left empty.
void SlingshotController::InitCar() {
    if (debug) {
        Engine::Console::Warning("SLINGSHOT InitCar ::: currentCarIndex = " + std::to_string(currentCarIndex));
    }
    currentCarOnSlingshot = CurrentCar();
    if (!currentCarOnSlingshot) {
        return;
    }
    // The holder is switched on here, so a car whose holder was authored inactive appears only
    // when its turn comes.
    if (auto* parent = currentCarOnSlingshot->object().Parent()) {
        parent->SetActive(true);
    }
    if (auto* camera = CameraMove2D::Instance()) {
        camera->targetRigid = currentCarOnSlingshot->carRigid;
    }
    auto* liveOps = LiveOpsManager::Instance();
    if (liveOps && !liveOps->win) {
        liveOps->UpdateMissionsTxt();
        liveOps->SetShotGui(true);
        liveOps->SetNormalModeGui(true);
        liveOps->SetSkipGui(false);
    }
}

void SlingshotController::OnSlingshotDown() {
    if (blockInput) {
        return;
    }
    auto* car = currentCarOnSlingshot.Get();
    if (car) {
        if (car->afterJump) {
            return;  // A car in flight: the band is empty.
        }
        car->FreezeCar();
        if (carParent) {
            if (auto* holder = car->object().Parent()) {
                // The holder is moved to the seat and hung under it, so that the car follows the
                // pouch during the pull. The car's own rotation and position are then set as well,
                // which removes any offset it had inside the holder.
                holder->transform().SetPose(carParent->Position(), carParent->Rotation());
                holder->SetParent(&carParent->object(), true);
            }
            car->transform().SetLocalRotation(Engine::Quat::Identity());
            car->SetMyPosition(carParent->Position());
        }
        if (auto* game = GameManager::Instance()) {
            // OnSlingshotUp shoots only while inGameplay is set, so gameplay has to be started
            // before the finger lifts.
            game->StartGameplay();
        }
        SetCameraState(CameraMove2D::State::slingshot);
    }
    pointerDown = true;
    SetEnabled(true);
    if (startSlingshotButton) {
        startSlingshotButton->DisableButton();
    }
    if (auto* liveOps = LiveOpsManager::Instance()) {
        liveOps->SetShotGui(false);
        liveOps->SetNormalModeGui(false);
    }
}

// Share of the full pull, from 0 to 1. With the default length, 13.5 m straight back is 8.5 m past
// the nearest hold point, and 8.5 / 17 gives 0.5. A slanting pull can lie more than 17 m from that
// point, hence the clamp.
float SlingshotController::GetSlingshotStretch() const {
    if (maxSlingshotLengthForDistance <= 0) {
        return 0;
    }
    return Engine::Math::Clamp01(Engine::Vec3::Distance(linePos0ForDistance, currentLinePos) /
                                 maxSlingshotLengthForDistance);
}

void SlingshotController::OnFrame() {
    if (pointerDown) {
        const auto* camera = CameraMove2D::Instance();
        auto* main = Engine::Camera::Main();
        if (main) {
            const Engine::Vec2 pointer = Engine::Input::MousePosition();
            // The screen point needs a depth to become a world point. Without the 2D camera, the
            // main camera's own distance from z = 0 stands in; the resulting z is replaced by the
            // rest point's anyway.
            const float depth = camera ? camera->CameraDistanceZ() : std::abs(main->transform().Position().z);
            currentLinePos = main->ScreenToWorldPoint({pointer.x, pointer.y, depth});
        }
        UpdateSlingshotPosition();
        if (slingshotTxt) {
            slingshotTxt->text = std::to_string(Engine::Math::RoundToInt(GetSlingshotStretch() * 100)) + "%";
        }
        return;
    }
    ReleaseBand();
}

// Brings currentLinePos within the limits, then moves the band and the pouch to it. Both the pull
// and the recoil go through here.
void SlingshotController::UpdateSlingshotPosition() {
    currentLinePos.z = linePos0.z;
    if (pointerDown) {
        // Applies only while held: the recoil has to be able to cross the rest point.
        currentLinePos.x = std::min(currentLinePos.x, linePos0.x - kBehindRest);
    }
    const Engine::Vec3 offset = currentLinePos - linePos0;
    // Runs after the limit on x, so the pull keeps its direction and loses only its excess: 30 m
    // back becomes 22 m back.
    if (offset.Length() > maxSlingshotLength) {
        currentLinePos = linePos0 + offset.Normalized() * maxSlingshotLength;
    }
    if (line && line->PositionCount() > 1) {
        line->SetPosition(1, {currentLinePos.x, currentLinePos.y, linePos0.z});
    }
    if (slingshotHandle) {
        slingshotHandle->SetPosition(currentLinePos);
        const Engine::Vec3 look = linePos0 - currentLinePos;
        // At the rest point there is no direction to look in, so the pouch keeps its last
        // rotation.
        if (look.Length() > Engine::kNormalizeEpsilon) {
            slingshotHandleRotation = Engine::Quat::LookRotation(look);
            slingshotHandle->SetRotation(slingshotHandleRotation);
        }
    }
}

// Plays the recoil over several frames: phase0 carries the pull point past rest, then the second
// part brings it back. Clamping the step to 1 keeps a long frame from jumping beyond the target.
void SlingshotController::ReleaseBand() {
    const float dt = Engine::Time::Delta();
    if (phase0) {
        currentLinePos = Engine::Vec3::LerpUnclamped(currentLinePos, phase0Pos, Engine::Math::Clamp01(dt * phase0Speed));
        UpdateSlingshotPosition();
        if (Engine::Vec3::Distance(currentLinePos, phase0Pos) < kBandArrive) {
            phase0 = false;
        }
        return;
    }
    currentLinePos = Engine::Vec3::LerpUnclamped(currentLinePos, linePos0, Engine::Math::Clamp01(dt * phase1Speed));
    UpdateSlingshotPosition();
    if (Engine::Vec3::Distance(currentLinePos, linePos0) < kBandArrive) {
        if (line && line->PositionCount() > 1) {
            // The return stops up to 0.66 m short, so the band is set exactly on its rest point
            // before the frames end.
            line->SetPosition(1, linePos0);
        }
        SetEnabled(false);
    }
}

void SlingshotController::OnSlingshotUp() {
    auto* car = currentCarOnSlingshot.Get();
    // Also covers the release that follows a press OnSlingshotDown turned away for a car in
    // flight.
    if (blockInput || !GameManager::inGameplay || !car || car->afterJump) {
        return;
    }
    // Must be cleared before the recoil starts, or OnFrame would keep following the pointer and
    // the limit on x would hold the band back.
    pointerDown = false;
    phase0Pos = linePos0 + (linePos0 - currentLinePos) * kOvershoot;
    phase0 = true;
    car->UnFreezeCar();
    if (auto* holder = car->object().Parent()) {
        holder->SetParent(nullptr, true);
    }
    float force = slingshotForce;
    if (useSlingshotForceCurve) {
        const auto* upgrades = Car2DParameters::Instance();
        force = slingshotForceCurve.Evaluate(static_cast<float>(upgrades ? upgrades->engineUpgradeIndex() : 0));
        forceCurveValue = force;
        // A stronger shot also snaps the band faster: a force of 111000 gives 1.11 and 1.48, while
        // 444000 gives 4.44 and 5.92. Without the curve the authored speeds stay in use.
        phase0Speed = force / kPhase0Divisor;
        phase1Speed = force / kPhase1Divisor;
    }
    if (car->carRigid) {
        const Engine::Vec3 right = car->transform().Right();
        // Pushes along the car's own right axis, not along the band. The stretch still reflects
        // the pull here, because the recoil first moves currentLinePos in a later frame. Half a
        // stretch at a factor of 100000 gives 50000.
        car->carRigid->AddForce(Engine::Vec2(right.x, right.y) * (force * GetSlingshotStretch()));
    }
    car->afterJump = true;
    car->SetEnabled(true);
    if (auto* liveOps = LiveOpsManager::Instance()) {
        liveOps->SetSkipGui(true);
    }
    SetCameraState(CameraMove2D::State::follow);
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(SfxManager::ClipType::pointsHide);
    }
}

void SlingshotController::PrepareNextCar() {
    if (debug) {
        Engine::Console::Warning("SLINGSHOT :::PPP::: PrepareNextCar");
    }
    if (slingshotTxt) {
        slingshotTxt->text.clear();
    }
    if (auto* camera = CameraMove2D::Instance()) {
        // Lets go of the spent car; InitCar sets the new target if there is another car.
        camera->targetRigid = nullptr;
    }
    currentCarIndex += 1;
    // With three cars the index goes from 2 to 3 after the last shot, which fails this test and
    // leads to the end of the run.
    if (currentCarIndex < static_cast<int>(cars.size())) {
        if (startSlingshotButton) {
            startSlingshotButton->EnableButton();
        }
        InitCar();
        SetCameraState(CameraMove2D::State::slingshot);
        return;
    }
    const auto* liveOps = LiveOpsManager::Instance();
    if (!liveOps || !liveOps->win) {
        StartRoutine(WaitAfterLastShoot(), "WaitAfterLastShoot");
    }
}

void SlingshotController::OutOfAmmo() {
    if (auto* liveOps = LiveOpsManager::Instance()) {
        if (liveOps->missionTxt) {
            liveOps->missionTxt->SetText(kOutOfAmmo);
        }
        liveOps->SetShotGui(true);
        liveOps->SetNormalModeGui(false);
        liveOps->SetSkipGui(false);
        if (liveOps->cameraScrollbar) {
            liveOps->cameraScrollbar->object().SetActive(false);
        }
    }
    // Stops scaled time, and nothing in this class starts it again.
    Engine::Time::SetScale(0);
    if (auto* game = GameManager::Instance()) {
        game->PrepareRateMeOrInterstitial();
    }
}

// Ends a run that was not won, along one of two paths by project type: the first ends gameplay and
// opens the result page itself, the second hands the failure to the live ops manager.
Engine::Routine SlingshotController::WaitAfterLastShoot() {
    if (debug) {
        Engine::Console::Warning("SLINGSHOT WaitAfterLastShoot");
    }
    const auto won = [] {
        const auto* liveOps = LiveOpsManager::Instance();
        return liveOps && liveOps->win;
    };
    if (won()) {
        co_return;
    }
    if (IsOmbrix()) {
        // The waits count real seconds because OutOfAmmo sets the time scale to 0; a scaled wait
        // after it would not finish.
        co_await Engine::RealSeconds{kOmbrixEndDelay};
        OutOfAmmo();
        blockInput = true;
        if (auto* game = GameManager::Instance()) {
            game->EndGameplay(false);
        }
        if (auto* boards = BoardManager::Instance()) {
            boards->ShowBoard(BoardManager::Board::liveOps_resultPage);
        }
        co_await Engine::RealSeconds{kOmbrixHudDelay};
        if (auto* liveOps = LiveOpsManager::Instance()) {
            liveOps->SetShotGui(false);
        }
        co_return;
    }
    co_await Engine::RealSeconds{kBonusEndDelay};
    OutOfAmmo();
    co_await Engine::RealSeconds{kBonusFailDelay};
    if (auto* liveOps = LiveOpsManager::Instance()) {
        liveOps->LiveOpsFailed();
    }
}
