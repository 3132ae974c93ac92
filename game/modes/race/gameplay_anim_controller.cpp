/*
 * Moves a racer along its route by playing an animation clip and steering the clip's speed, so
 * that progress, distance and place are all derived from clip time. The base class holds what the
 * player and the opponents share: GameplayStart arms the race state, RacerStep reads the clip,
 * approaches the target speed and measures motion, and OnAnimStop closes the race as a finish or a
 * crash. The derived class adds upgrade curves, input, route sampling and the camera. Racers read
 * the route's length and start fraction through its Instance(), which keeps their progress
 * comparable. Clip timing is cached on first use until OnValidate clears it.
 */
#include "game/modes/gameplay_anim_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/core.hpp"
#include "framework/localization/localize_string.hpp"
#include "framework/localization/localized_mesh_label.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/modes/opponent_indicator_controller.hpp"
#include "game/modes/race/opponent_names.hpp"
#include "game/modes/race/opponent_racers.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/hud/distance_manager.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

// startTime is in clip seconds, while endTimeNormalized is a fraction of the whole clip.
// tresholdPosToSetRot is the distance moved between two steps above which the racer turns to face
// its travel.
ENGINE_TYPE(BaseAnimController, Engine::Component,
            FIELDS(gameAnim, gameAnimName, gameEndAnimName, startTime, endTimeNormalized, forwardIsBack,
                   endDistanceAfterAnim, playerParent, playerSpawnLocalPos, playerObject, gamePlaceIndicator,
                   canRotateToDirection, lockRotationX, lockRotationY, lockRotationZ, targetRotLerpSpeed,
                   tresholdPosToSetRot));
// In inputDownUpPercentage, x is the share of the target speed while the button is held and y the
// share once it is released. maxUpgrade and maxUpgradeAfterLoop are the levels that map to 1 on
// the curves.
ENGINE_TYPE(GameplayAnimController, BaseAnimController,
            FIELDS(slowDownMultiplier, useInputToPlay, inputDownUpPercentage, gameAnimSampler,
                   setPlayerDistanceIndicator, animDistance, disableCameraPosAtEnd, cameraAngularToPosFactor,
                   usePlayerPosForCamera, useCustomCameraLookAtTarget, usePlayerPosForCameraRot, cameraLocalPosShift,
                   cameraGamePosShiftSecondsForRot, maxUpgrade, maxUpgradeAfterLoop, speedCurveMultiplier, speedCurve,
                   steeringCurveMultiplier, steeringFactorCurve, accelerationCurve));

namespace {

using Engine::Quat;
using Engine::Vec3;

constexpr float kThroughTime = 0.995f;   ///< Normalized time past which a racer is through.
// Share of the gap to the newest reading that is closed per measurement, whatever the frame time.
// A steady reading of 10 starting from 0 shows as 6.6, then 8.84.
constexpr float kVelocitySmoothing = 0.66f;
constexpr int kDistanceSamples = 5000;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Now() {
    return static_cast<float>(Engine::Time::SinceLoad());
}

bool IsZero(Vec3 v) {
    const auto near = [](float c) {
        // The relative term is always smaller than the component itself, so the absolute floor of
        // about 9.4e-38 decides. An offset of 0.001 therefore still counts as an offset.
        return std::fabs(c) <= std::max(1e-6f * std::fabs(c), 8 * std::numeric_limits<float>::min());
    };
    return near(v.x) && near(v.y) && near(v.z);
}

// Turns an offset along the transform's own axes into a world offset. With negate, right and
// forward flip but up does not, which equals a half turn about the up axis: (1, 0, 2) goes 1 to
// the left and 2 backwards. The transform's scale plays no part.
Vec3 LocalDisplacement(const Engine::Transform& t, Vec3 v, bool negate) {
    const float sign = negate ? -1.0f : 1.0f;
    return t.Right() * (v.x * sign) + t.Up() * v.y + t.Forward() * (v.z * sign);
}

// Inverse of LocalDisplacement for the same negate value: it reads a world vector as amounts along
// the transform's axes. Both must flip the same two axes, or offsets and measured velocities would
// disagree.
Vec3 Project(const Engine::Transform& t, Vec3 v, bool negate) {
    const float sign = negate ? -1.0f : 1.0f;
    return {Vec3::Dot(v, t.Right()) * sign, Vec3::Dot(v, t.Up()), Vec3::Dot(v, t.Forward()) * sign};
}

Quat Nlerp(Quat from, Quat to, float t) {
    // The clamp keeps a long frame from overshooting: a step of dt * speed = 1.4 lands on the
    // target instead of turning past it.
    return Quat::Lerp(from, to, Clamp01(t));
}

}  // namespace

// Timing.

float BaseAnimController::AnimLength() {
    // A negative length means not computed yet. The usable length is the clip cut at
    // endTimeNormalized, so a 10 second clip with 0.8 gives 8. With no clip state the length is
    // stored as 0, which callers have to check before dividing by it.
    if (animLength_ < 0) {
        const auto* state = SceneState();
        animLength_ = (state ? state->Length() : 0.0f) * endTimeNormalized;
        startTimeNormalized_ = animLength_ > 0 ? startTime / animLength_ : 0.0f;
    }
    return animLength_;
}

float BaseAnimController::startTimeNormalized() {
    // Called for its side effect: it fills startTimeNormalized_ together with the length. A
    // startTime of 2 in a usable length of 8 gives 0.25.
    AnimLength();
    return startTimeNormalized_;
}

// Puts both cached values back to the negative marker, so the next AnimLength call derives them
// again from the current fields.
void BaseAnimController::OnValidate() {
    animLength_ = -1;
    startTimeNormalized_ = -1;
}

Engine::AnimationState* BaseAnimController::SceneState() const {
    return gameAnim ? gameAnim->State(gameAnimName) : nullptr;
}

Engine::AnimationState* BaseAnimController::EndState() const {
    return gameAnim ? gameAnim->State(gameEndAnimName) : nullptr;
}

void BaseAnimController::ReadClipTiming() {
    const auto* state = SceneState();
    if (!state) {
        return;
    }
    AnimLength();
    currentTime_ = state->Time() - startTime;
    // Rescales the clip's own fraction so that 1 means the cut end rather than the clip's end.
    // With endTimeNormalized at 0.8, a clip fraction of 0.4 becomes 0.5.
    const float normalized = endTimeNormalized > 0 ? state->NormalizedTime() / endTimeNormalized : 0.0f;
    currentNormalizedTimeIgnoredStartTime_ = normalized;
    currentNormalizedTime_ = normalized;
    // The start offset is taken from the player for opponents too, so that both are measured over
    // the same stretch of route. With p = 0.2, a fraction of 0.5 becomes 0.3 / 0.8 = 0.375. A
    // racer still before the start point gets a negative value.
    auto* player = GameplayAnimController::Instance();
    if (player && player->startTime > 0.001f) {
        const float p = player->startTimeNormalized();
        currentNormalizedTime_ = p < 1 ? (normalized - p) / (1 - p) : normalized;
    }
}

float BaseAnimController::CurrentDistance() const {
    auto* player = GameplayAnimController::Instance();
    const float length = player ? player->AnimDistance() : 0.0f;
    // A finished racer reports the full length, because its clip time may have stopped just short
    // of 1.
    return isLevelEnd_ ? length : length * currentNormalizedTime_;
}

void BaseAnimController::SetCurrentPlaceIndex(int place) {
    const int old = currentPlaceIndex_;
    // The new place is stored before the event goes out, so a listener that asks for
    // CurrentPlaceIndex already gets it. Setting the same place again raises nothing.
    currentPlaceIndex_ = place;
    if (old != place) {
        OnPositionChangeEvent.Raise(old, place);
    }
}

float BaseAnimController::CurrentNormalizedTimeOrRaceTimeForPositioning() const {
    // Builds one sort key, higher meaning further ahead. A crash at 0.4 gives -0.6, which puts it
    // behind racers still running between 0 and 1. A finish gives 9999 minus the race time, so 60
    // seconds (9939) beats 65 (9934), and both beat anyone still on the route.
    if (isDestroyed_ && currentNormalizedTime_ < 0.99f) {
        return currentNormalizedTime_ - 1;
    }
    if (!isLevelEnd_) {
        return currentNormalizedTime_;
    }
    const float end = endRaceTime < 0 ? Now() : endRaceTime;
    return startRaceTime - end + 9999;
}

float BaseAnimController::CurrentRaceTime() const {
    // A negative endRaceTime marks a race still under way, so the clock runs on until OnAnimStop
    // freezes it.
    return (endRaceTime < 0 ? Now() : endRaceTime) - startRaceTime;
}

// Geometry.

Vec3 BaseAnimController::AddLocalPosToTrans(const Engine::Transform& target, Vec3 addLocalPos) const {
    return target.Position() + LocalDisplacement(target, addLocalPos, forwardIsBack);
}

Vec3 BaseAnimController::AddLocalRotToTrans(const Engine::Transform& target, Vec3 addLocalRot) {
    return (target.Rotation() * Quat::Euler(addLocalRot)).EulerAngles();
}

Vec3 BaseAnimController::ConvertCurrentPlayerPosToForce(Vec3 forceVector) const {
    // The vehicle's own axes are used without the flip. Only the fallback to this transform
    // honours forwardIsBack, since that flag describes the route object's facing.
    if (playerObject) {
        return LocalDisplacement(*playerObject, forceVector, false);
    }
    return LocalDisplacement(transform(), forceVector, forwardIsBack);
}

Vec3 BaseAnimController::GetCurrentPlayerLocalPos() const {
    if (!playerObject) {
        return {};
    }
    // The local position is multiplied by the parent's scale, which turns it into an offset usable
    // with LocalDisplacement, where scale is ignored. A local x of 0.5 under a scale of 2 gives 1.
    const Vec3 scale = playerParent ? playerParent->LocalScale() : Vec3::One();
    const Vec3 local = playerObject->LocalPosition();
    return {local.x * scale.x, local.y * scale.y, local.z * scale.z};
}

Vec3 BaseAnimController::GetCurrentPlayerPos() const {
    return playerObject ? playerObject->Position() : transform().Position();
}

Vec3 BaseAnimController::GetCurrentPlayerPos(Vec3 addLocalPos) const {
    const Engine::Transform& t = playerObject ? *playerObject : transform();
    return t.Position() + LocalDisplacement(t, addLocalPos, false);
}

Vec3 BaseAnimController::GetCurrentPlayerRot(Vec3 addLocalRot) const {
    return AddLocalRotToTrans(playerObject ? *playerObject : transform(), addLocalRot);
}

// Life.

void BaseAnimController::OnCreate() {
    if (!playerParent) {
        playerParent = &transform();
    }
    if (gameAnim) {
        // The clip must not start by itself, because GameplayStart decides when it runs and from
        // which time.
        gameAnim->playAutomatically = false;
        isEndAnimAvailable = EndState() != nullptr;
        if (!itsOpponent()) {
            // This is the same clip time that GameplayStart sets later. If the two differed, the
            // racer would jump when the race begins.
            PoseAt(startTime + ReviveController::ReviveTime);
        }
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &BaseAnimController::GameplayStart);
        manager->OnGameplayStop.Add(*this, &BaseAnimController::GameplayStop);
    }
}

// Shows the racer at a clip time without leaving the clip running. The state has to be playing for
// the sample to take effect, and the time is written again after Stop so that the state ends at
// clipTime whatever Stop does to it.
void BaseAnimController::PoseAt(float clipTime) {
    auto* state = SceneState();
    if (!state) {
        return;
    }
    gameAnim->Play(gameAnimName);
    state->SetTime(clipTime);
    gameAnim->Sample();
    gameAnim->Stop();
    state->SetTime(clipTime);
}

void BaseAnimController::OnStart() {
    // Backward racers get no name, no label and no share in the place count.
    if (!itsBackwards()) {
        auto* names = OpponentNames::Instance();
        if (itsOpponent()) {
            if (names) {
                playerParams = names->GetCachedOpponentParams();
            }
        } else {
            playerParams = PlayerParamsClass{};
            TakePlayersNick();
            if (names) {
                playerParams.flag = names->RegionFlag();
            }
        }
        // The parameters have to be filled by now, since Init reads the nick and the flag straight
        // away.
        if (auto* label = object().FindInChildren<PlaceListIndicatorGame>(true)) {
            gamePlaceIndicator = label;
            label->Init(this);
        }
        if (auto* localization = Core::Localization(); localization && !itsOpponent()) {
            localization->LanguageChanged().Add(*this, &BaseAnimController::TakePlayersNick);
        }
        // Every racer that takes part adds itself to the player's total, so the count is complete
        // only after all of them have started.
        if (auto* player = GameplayAnimController::Instance()) {
            player->SetAllPlaceIndex(player->AllPlaceIndex() + 1);
        }
    }
    isPlayingAnim = false;
    // Frame updates stay off until GameplayStart turns them on for the player.
    SetEnabled(false);
}

void BaseAnimController::LeaveRunEvents() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &BaseAnimController::GameplayStart);
        manager->OnGameplayStop.Remove(*this, &BaseAnimController::GameplayStop);
    }
}

void BaseAnimController::OnDestroy() {
    // The handlers point at this object, so they have to be gone before it is.
    LeaveRunEvents();
    if (auto* localization = Core::Localization()) {
        localization->LanguageChanged().RemoveAllOf(*this);
    }
}

// Serves both as a direct call from OnStart and as the language handler. The language argument is
// not needed, as the text is looked up afresh. The label may not exist yet on the first call, in
// which case its Init picks up the nick.
void BaseAnimController::TakePlayersNick(const Vantorel::Localization::ILanguage*) {
    playerParams.nick = Utils::Localizations::LocalizeString::GetLocalize("you", "you");
    if (gamePlaceIndicator && gamePlaceIndicator->nameTitle) {
        gamePlaceIndicator->nameTitle->SetTextDirectly(playerParams.nick);
    }
}

void BaseAnimController::SetPlayerParentShown(bool shown) {
    if (playerParent) {
        playerParent->object().SetActive(shown);
    }
}

// Makes the current pose the starting point for the next difference. Without it, the first
// measurement after a start would count the whole distance from an old position as one frame's
// motion.
void BaseAnimController::ResetMotionReference() {
    if (playerObject) {
        playerLastPos_ = playerObject->Position();
        playerLastEuler_ = playerObject->LocalEulerAngles();
    }
    gameplayLastPos_ = transform().Position();
    gameplayLastEuler_ = transform().LocalEulerAngles();
}

void BaseAnimController::RecomputeSpeedFactor() {
    const float range = gameplayMaxSpeed - gameplayMinSpeed;
    // The clamp is of the difference, before the division: the rider's blends are tuned to it.
    const float clamped = std::clamp(gameplayAnimSpeed - gameplayMinSpeed, 0.0f, 1.0f);
    // With a minimum of 2 and a maximum of 6, a speed of 2.5 gives 0.5 / 4 = 0.125, and anything
    // from 3 upwards stays at 0.25. Equal speeds give 0 rather than a division by zero.
    gameplayAnimSpeedFactor01 = std::fabs(range) > 1e-9f ? clamped / range : 0.0f;
}

// The race.

void BaseAnimController::GameplayStart() {
    // Falls back to the last child of the parent when no vehicle has been assigned through
    // SelectedCar.
    if (!playerObject && playerParent && playerParent->ChildCount() > 0) {
        playerObject = &playerParent->Child(playerParent->ChildCount() - 1);
    }
    auto* player = GameplayAnimController::Instance();
    if (!itsOpponent() && player) {
        gameplayTargetAcceleration = player->GetAnimationAcceleration();
        // Minimum and maximum come from the curve's points 0 and 1 without the loop divisor. The
        // target speed on the last line does use it, along with the current upgrade level.
        gameplayMinSpeed = player->GetAnimationSpeed(0, false, false);
        gameplayMaxSpeed = player->GetMaxAnimationSpeed(false);
        gameplayTargetSpeed = currentGameplayTargetSpeed = player->GetAnimationSpeed();
    }
    ResetMotionReference();
    if (!itsOpponent()) {
        gameplayAnimSpeed = 0;
        RecomputeSpeedFactor();
        if (auto* state = SceneState()) {
            gameAnim->Play(gameAnimName);
            state->SetTime(startTime + ReviveController::ReviveTime);
            // The clip plays but stands still at first. ApproachSpeed then raises its speed from 0
            // towards the target, which gives the racer its run-up.
            state->speed = 0;
        }
    }
    if (auto* end = EndState()) {
        end->speed = gameplayAnimSpeed;
    }
    isGameplaySpeedIncreased = true;
    // The start time is kept if one is already set, so a second start does not restart the race
    // clock.
    if (startRaceTime <= 0) {
        startRaceTime = Now();
        endRaceTime = -1;
    }
    isPlayingAnim = true;
    // Opponents leave here: the start events and the enabling below belong to the player's racer.
    if (itsOpponent()) {
        return;
    }
    SetEnabled(true);
    OnAnimStartEvent.Raise(this);
    const float range = gameplayMaxSpeed - gameplayMinSpeed;
    OnAnimStartStaticEvent.Raise(gameplayTargetSpeed,
                                  std::fabs(range) > 1e-9f ? (gameplayTargetSpeed - gameplayMinSpeed) / range : 0.0f);
}

void BaseAnimController::ChangeIncreaseSpeedTarget(float percentage01) {
    // A repeated percentage is ignored, which keeps a running slow-down from being cancelled and
    // the change event from being raised again for nothing.
    if (!isPlayingAnim || IsDestroyed() || percentage01 == lastGameplayTargetSpeedPercentage) {
        return;
    }
    lastGameplayTargetSpeedPercentage = percentage01;
    isSlowDownActivated = false;
    currentGameplayTargetSpeed = gameplayTargetSpeed * percentage01;
    isGameplaySpeedIncreased = true;
    OnGameplaySpeedChangeEvent.Raise(this, currentGameplayTargetSpeed);
}

// Cuts the current speed at once but leaves the target alone, so ApproachSpeed brings the racer
// back afterwards. A speed of 5 with 0.3 drops to 3.5, and the floor is a fifth of the minimum
// speed. The flag halves the recovery rate.
void BaseAnimController::SlowDown(float slowDownPercent) {
    gameplayAnimSpeed = (1 - slowDownPercent) * gameplayAnimSpeed;
    gameplayAnimSpeed = std::max(gameplayAnimSpeed, 0.2f * gameplayMinSpeed);
    isSlowDownActivated = true;
    isGameplaySpeedIncreased = true;
    OnGameplaySpeedChangeEvent.Raise(this, currentGameplayTargetSpeed);
}

void BaseAnimController::SetInGameJumpStatus(bool status) {
    isInGameJumpActive = status;
}

void BaseAnimController::OnPlayerCrashed() {
    if (isPlayingAnim) {
        OnAnimStop(false);
    }
}

void BaseAnimController::OnAnimStop(bool gameWinStatus) {
    // Makes the stop happen once per start. A crash on the same frame as the finish cannot
    // overwrite the outcome or the end time.
    if (!isPlayingAnim) {
        return;
    }
    if (itsOpponent() && gamePlaceIndicator) {
        gamePlaceIndicator->DisableObject();
    }
    isPlayingAnim = false;
    // The outcome flags and the end time are set before the events below, so listeners read the
    // final state. Exactly one of the two flags is true after a stop.
    isLevelEnd_ = gameWinStatus;
    isDestroyed_ = !gameWinStatus;
    isGameplaySpeedIncreased = false;
    endRaceTime = Now();
    // The end clip is used only for a win in a scene without end positions. Where those exist,
    // FinishStep moves the vehicle itself, so the clip is stopped instead.
    if (!GameplayEndPositions::IsAvailable && gameWinStatus && isEndAnimAvailable && gameAnim) {
        gameAnim->PlayQueued(gameEndAnimName);
        if (auto* end = EndState()) {
            end->speed = gameplayAnimSpeed;
        }
    } else if (gameAnim) {
        gameAnim->Stop(gameAnimName);
    }
    OnAnimStopEvent.Raise(this);
    if (!itsOpponent()) {
        if (auto* camera = CameraMove::Instance()) {
            camera->updatePos = false;
        }
        OnAnimStopStaticEvent.Raise();
    }
}

void BaseAnimController::OnFrame() {
    RacerStep();
}

void BaseAnimController::RacerStep() {
    const float dt = Engine::Time::SmoothDelta();
    // Facing has to come before MeasureMotion, which overwrites playerLastPos_. In the other order
    // the travelled direction would be zero.
    if (playerObject && canRotateToDirection) {
        FaceDirection(dt);
    }
    if (isPlayingAnim) {
        ReadClipTiming();
    }
    // Checked after the clip has been read, so the finish is noticed on the frame that reaches it.
    // From then on no speed or velocity is updated, and FinishStep works with the last measured
    // GameplayVelocity.
    if (currentNormalizedTime_ >= kThroughTime || isLevelEnd_) {
        FinishStep(dt);
        return;
    }
    if (isGameplaySpeedIncreased) {
        ApproachSpeed(dt);
    }
    MeasureMotion(dt);
}

// Turns the vehicle towards where it has moved since the reference position. Each lock copies one
// coordinate of the present position into the reference, which removes that part of the direction:
// lockRotationX drops the height difference, so the nose does not pitch. In a jump, or when the
// movement is too small to give a reliable direction, the vehicle eases back to its parent's
// orientation.
void BaseAnimController::FaceDirection(float dt) {
    const Vec3 now = playerObject->Position();
    Vec3 reference = playerLastPos_;
    if (lockRotationX) {
        reference.y = now.y;
    }
    if (lockRotationY) {
        reference.x = now.x;
    }
    if (lockRotationZ) {
        reference.z = now.z;
    }
    const Vec3 direction = now - reference;
    if (isInGameJumpActive) {
        playerObject->SetLocalRotation(Nlerp(playerObject->LocalRotation(), Quat::Identity(), dt * 8));
    } else if (direction.Length() > tresholdPosToSetRot) {
        const Vec3 up = playerParent ? playerParent->Up() : Vec3::Up();
        playerObject->SetRotation(
            Nlerp(playerObject->Rotation(), Quat::LookRotation(direction, up), dt * targetRotLerpSpeed));
    } else {
        playerObject->SetLocalRotation(
            Nlerp(playerObject->LocalRotation(), Quat::Identity(), dt * targetRotLerpSpeed));
    }
}

void BaseAnimController::ApproachSpeed(float dt) {
    auto* state = SceneState();
    const float target = currentGameplayTargetSpeed;
    // The approach closes a share of the gap and would never quite arrive, so the last 0.025 is
    // snapped. That also ends the slow-down state and stops further calls until the target
    // changes.
    if (std::fabs(target - gameplayAnimSpeed) < 0.025f) {
        gameplayAnimSpeed = target;
        RecomputeSpeedFactor();
        if (state) {
            state->speed = gameplayAnimSpeed;
        }
        isGameplaySpeedIncreased = false;
        isSlowDownActivated = false;
        return;
    }
    // With a target of 4, a speed of 0, an acceleration of 2 and a frame of 0.02, k is 0.04 and
    // the speed rises to 0.16. During a slow-down k is 0.02 and the rise is 0.08. The clamp
    // prevents overshooting on long frames.
    float k = dt * gameplayTargetAcceleration;
    if (isSlowDownActivated) {
        k *= 0.5f;
    }
    gameplayAnimSpeed += (target - gameplayAnimSpeed) * Clamp01(k);
    RecomputeSpeedFactor();
    if (state) {
        state->speed = gameplayAnimSpeed;
    }
}

void BaseAnimController::MeasureMotion(float dt) {
    // The smoothed frame time is 0 while a video holds the game; a measurement then would divide by it.
    if (dt <= 0) {
        return;
    }
    if (playerObject) {
        const Vec3 pos = playerObject->Position();
        PlayerVelocity += ((pos - playerLastPos_) / dt - PlayerVelocity) * kVelocitySmoothing;
        playerLastPos_ = pos;
        // The projection takes the velocity already smoothed above and smooths it once more, so
        // the local value lags slightly behind the world one.
        PlayerLocalVelocity += (Project(*playerObject, PlayerVelocity, false) - PlayerLocalVelocity) * kVelocitySmoothing;
        // Euler differences are taken as they stand, unwrapped: the rider's slide blends are tuned to them.
        const Vec3 euler = playerObject->LocalEulerAngles();
        PlayerAngularVelocity += ((euler - playerLastEuler_) / dt - PlayerAngularVelocity) * kVelocitySmoothing;
        playerLastEuler_ = euler;
    }
    const Vec3 pos = transform().Position();
    GameplayVelocity += ((pos - gameplayLastPos_) / dt - GameplayVelocity) * kVelocitySmoothing;
    gameplayLastPos_ = pos;
    GameplayLocalVelocity +=
        (Project(transform(), GameplayVelocity, forwardIsBack) - GameplayLocalVelocity) * kVelocitySmoothing;
    const Vec3 euler = transform().LocalEulerAngles();
    GameplayAngularVelocity += ((euler - gameplayLastEuler_) / dt - GameplayAngularVelocity) * kVelocitySmoothing;
    gameplayLastEuler_ = euler;
}

void BaseAnimController::FinishStep(float dt) {
    if (isPlayingAnim) {
        // Runs first so that the race closes before the vehicle is moved. OnAnimStop clears
        // isPlayingAnim, so this happens on one frame only.
        OnAnimStop(true);
    }
    // The reference is taken before the move below. FaceDirection on the next frame then sees that
    // move as travel and turns the vehicle towards its end position.
    ResetMotionReference();
    if (GameplayEndPositions::IsAvailable) {
        if (!playerObject) {
            return;
        }
        // The end position is requested once and kept. The look-at point is the place where the
        // racer left the route, so it turns back towards the route after arriving.
        if (!isGameplayEndPositionReady) {
            isGameplayEndPositionReady = true;
            if (auto* ends = GameplayEndPositions::Instance()) {
                gameplayEndPosition = ends->GetPositionForOpponent(!itsOpponent());
            }
            gameplayEndLookAt = playerObject->Position();
            if (!itsOpponent()) {
                OnGameplayEndPositionReadyStaticEvent.Raise();
            }
        }
        const Vec3 here = playerObject->Position();
        const Vec3 toEnd = gameplayEndPosition - here;
        if (toEnd.Length() > 0.1f) {
            // Travels at the last route speed but never further than what is left, so the vehicle
            // does not swing to and fro around the end point.
            const float step = std::min(GameplayVelocity.Length() * dt, toEnd.Length());
            playerObject->SetPosition(here + toEnd.Normalized() * step);
            return;
        }
        if (!isGameplayEndAnimFired) {
            // Switching off FaceDirection leaves the turn below as the only writer of the
            // rotation. The player wins with place 1, while an opponent wins by being ahead of the
            // player.
            canRotateToDirection = false;
            isGameplayEndAnimFired = true;
            auto* player = GameplayAnimController::Instance();
            const bool win = itsOpponent() ? (player && CurrentPlaceIndex() < player->CurrentPlaceIndex())
                                           : currentPlaceIndex_ == 1;
            OnMetaAnimStartEvent.Raise(win, CurrentPlaceIndex());
        }
        Vec3 look = gameplayEndLookAt;
        const Vec3 now = playerObject->Position();
        if (lockRotationX) {
            look.y = now.y;
        }
        if (lockRotationY) {
            look.x = now.x;
        }
        if (lockRotationZ) {
            look.z = now.z;
        }
        const Vec3 direction = look - now;
        if (direction.Length() > 1e-5f) {
            playerObject->SetRotation(
                Nlerp(playerObject->Rotation(), Quat::LookRotation(direction), dt * targetRotLerpSpeed));
        }
        return;
    }
    // While either clip still plays, it moves the racer. The parent is pushed on by hand only
    // afterwards, until it is endDistanceAfterAnim away from this transform.
    if (isEndAnimAvailable && gameAnim && (gameAnim->IsPlaying(gameAnimName) || gameAnim->IsPlaying(gameEndAnimName))) {
        return;
    }
    if (playerParent && (transform().Position() - playerParent->Position()).Length() < endDistanceAfterAnim) {
        playerParent->SetPosition(playerParent->Position() + GameplayVelocity * dt);
    }
}

// The player's racer.

GameplayAnimController* GameplayAnimController::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<GameplayAnimController>(false);
    }
    return instance_.Get();
}

void GameplayAnimController::OnCreate() {
    if (!instance_) {
        instance_ = this;
    }
    // The player component must be found before the base OnCreate, which poses the clip and looks
    // up the end clip through it.
    if (!gameAnim) {
        gameAnim = GetComponent<Engine::AnimationPlayer>();
    }
    BaseAnimController::OnCreate();
    isCameraMoveAvailable = CameraMove::Instance() != nullptr;
    auto* roster = NewCarCounterManager::Instance();
    if (!ReviveController::ItsRevive) {
        if (roster) {
            roster->UpdateTemplateLoaderParent(playerParent ? &playerParent->object() : &object(), playerSpawnLocalPos,
                                               true);
        }
    } else if (auto* opponent = Engine::SceneObject::FindFirst<OpponentGameplayAnimController>()) {
        const float length = AnimLength();
        const float scale = playerParent ? playerParent->LocalScale().x : 1.0f;
        const float shift = length > 0 ? opponent->GetLocalPosShiftInX((ReviveController::ReviveTime + startTime) / length)
                                       : 0.0f;
        // The shift is divided by the parent's scale because the spawn position is local to it: a
        // shift of 3 under a scale of 1.5 becomes 2. It has to be added before the roster receives
        // the spawn position.
        ReviveController::RevivePlayerX = std::fabs(scale) > 1e-6f ? shift / scale : shift;
        playerSpawnLocalPos.x += ReviveController::RevivePlayerX;
        if (roster) {
            roster->UpdateTemplateLoaderParent(playerParent ? &playerParent->object() : &object(), playerSpawnLocalPos,
                                               true);
        }
    }
    NewCarCounterManager::SelectedCarEvent.Add(*this, &GameplayAnimController::SelectedCar);
    JumpTrigger::OnAfterJumpEvent.Add(*this, &GameplayAnimController::OnPlayerCrashed);
}

void GameplayAnimController::OnDestroy() {
    BaseAnimController::OnDestroy();
    JumpTrigger::OnAfterJumpEvent.Remove(*this, &GameplayAnimController::OnPlayerCrashed);
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &GameplayAnimController::SelectedCar);
}

void GameplayAnimController::SelectedCar(const NewCarCounterManager::CarSettings& /*car*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    if (!vehicle) {
        return;
    }
    // From here on the vehicle, not its parent, is measured and turned. The steering component
    // gives up its rotation so that it does not compete with FaceDirection.
    playerObject = &vehicle->transform();
    if (canRotateToDirection) {
        if (auto* steering = vehicle->GetComponent<TransformMoveOnInput>()) {
            steering->canRotate = false;
        }
    }
}

float GameplayAnimController::AnimDistance() {
    CalculateAnimDistance(false);
    return animDistance;
}

// Adds up 5000 straight pieces between sampled route points, which is costly, so a positive length
// is reused unless force is set. The length may also come preset in the field. Sampling moves
// gameAnimSampler and leaves the racer alone.
void GameplayAnimController::CalculateAnimDistance(bool force) {
    if (animDistance > 0 && !force) {
        return;
    }
    animDistance = 0;
    Vec3 last = GetAnimationPosition(0);
    for (int i = 1; i <= kDistanceSamples; ++i) {
        const Vec3 next = GetAnimationPosition(static_cast<float>(i) / kDistanceSamples);
        animDistance += (next - last).Length();
        last = next;
    }
}

float GameplayAnimController::LoopDivisor() const {
    // Once at least one loop of the levels is complete, levels are spread over the other maximum.
    // With 20 and 40, level 10 reads the curve at 0.5 before and at 0.25 after.
    return LevelSelectController::Instance() && LevelSelectController::TotalLoopCount() >= 1
               ? static_cast<float>(maxUpgradeAfterLoop)
               : static_cast<float>(maxUpgrade);
}

float GameplayAnimController::GetAnimationSpeed(float upgrade, bool forOpponent, bool canUseLoop) {
    float divisor = forOpponent ? 10.0f : static_cast<float>(maxUpgrade);
    if (canUseLoop && !forOpponent) {
        divisor = LoopDivisor();
    }
    const float a = AnimDistance();
    const float e = endTimeNormalized;
    const float s = startTimeNormalized();
    // Lengthens the route for the parts cut off at either end, so that the reference rests on the
    // whole clip. With a = 1000, e = 0.8 and s = 0.2 this is 1250 + 1250 - 1000 = 1500. A longer
    // route gives a lower clip speed for the same curve value.
    const float d = a / e + a / (1 - s) - a;
    const float reference = d > 1e-6f ? defAnimLengthInMeters / d : 0.0f;
    return speedCurveMultiplier * speedCurve.Evaluate(std::max(upgrade, 0.0f) / divisor) * 6 * reference;
}

float GameplayAnimController::GetAnimationSpeed() {
    const auto* upgrades = CarParameterManager::Instance();
    // The average level is rounded for speed, whereas acceleration uses it with its fraction. In
    // the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const float level = upgrades ? std::nearbyint(upgrades->AvgUpgradesLvl()) : 0.0f;
    return GetAnimationSpeed(level, false, true);
}

float GameplayAnimController::GetMaxAnimationSpeed(bool getUnclamped) {
    // Unclamped reads the curve at 2, otherwise at 1. The loop divisor is left out, so the result
    // does not change with completed loops.
    return GetAnimationSpeed(static_cast<float>(getUnclamped ? 2 * maxUpgrade : maxUpgrade), false, false);
}

float GameplayAnimController::GetAnimationAcceleration(float upgrade) {
    return accelerationCurve.Evaluate(upgrade / LoopDivisor());
}

float GameplayAnimController::GetAnimationAcceleration() {
    const auto* upgrades = CarParameterManager::Instance();
    return GetAnimationAcceleration(upgrades ? upgrades->AvgUpgradesLvl() : 0.0f);
}

float GameplayAnimController::GetSteeringFactor(float upgrade) {
    float k = 1;
    if (MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Fennoch)) {
        if (!tmoi) {
            tmoi = object().FindInChildren<TransformMoveOnInput>(true);
        }
        if (tmoi && std::fabs(tmoi->moveRangeMinMax) > 1e-6f) {
            // Scales steering inversely to the movement range: a range of 3 leaves the factor at 1
            // and a range of 6 halves it.
            k = 3 / tmoi->moveRangeMinMax;
        }
    }
    return k * steeringFactorCurve.Evaluate(upgrade / LoopDivisor()) * steeringCurveMultiplier;
}

float GameplayAnimController::GetSteeringFactor() {
    const auto* upgrades = CarParameterManager::Instance();
    return GetSteeringFactor(upgrades ? static_cast<float>(upgrades->BoostLevelReadyToUse()) : 0.0f);
}

// Route samples.

Engine::Transform* GameplayAnimController::SampleAnimation(float percentage, bool ignoreStartTime) {
    if (!samplerTransform_ && gameAnimSampler) {
        samplerTransform_ = &gameAnimSampler->transform();
    }
    if (!samplerTransform_ || !gameAnim || !gameAnim->clip) {
        return samplerTransform_.Get();
    }
    const float p = Clamp01(percentage);
    const float length = AnimLength();
    // With a startTime of 2 and a length of 10, a percentage of 0.5 means second 5 when the start
    // is ignored and second 6 when it is not. The second form matches CurrentNormalizedTime.
    const float time = ignoreStartTime ? p * length : startTime + p * (length - startTime);
    gameAnim->clip->SampleAnimation(*gameAnimSampler, time);
    return samplerTransform_.Get();
}

Vec3 GameplayAnimController::GetAnimationPosition(float percentage, Vec3 addLocalPos, bool ignoreStartTime) {
    if (!gameAnim) {
        return {};
    }
    auto* sampler = SampleAnimation(percentage, ignoreStartTime);
    if (!sampler) {
        return {};
    }
    return IsZero(addLocalPos) ? sampler->Position() : AddLocalPosToTrans(*sampler, addLocalPos);
}

Vec3 GameplayAnimController::GetAnimationRotation(float percentage, Vec3 addLocalRot, bool ignoreStartTime) {
    if (!gameAnim) {
        return {};
    }
    auto* sampler = SampleAnimation(percentage, ignoreStartTime);
    if (!sampler) {
        return {};
    }
    return IsZero(addLocalRot) ? sampler->EulerAngles() : AddLocalRotToTrans(*sampler, addLocalRot);
}

void GameplayAnimController::SetAnimationPositionAndRotation(Engine::Transform& target, float percentage,
                                                             Vec3 addLocalPos, Vec3 addLocalRot) {
    if (!gameAnim) {
        return;
    }
    const Vec3 position = GetAnimationPosition(percentage, addLocalPos, true);
    const Vec3 rotation = GetAnimationRotation(percentage, addLocalRot, true);
    target.SetPosition(position);
    target.SetEulerAngles(rotation);
}

// Camera.

Vec3 GameplayAnimController::GetPositionForCamera(Vec3 addLocalPos) const {
    if (!IsLevelEnd() && usePlayerPosForCamera) {
        return GetCurrentPlayerPos(addLocalPos);
    }
    return AddLocalPosToTrans(transform(), addLocalPos);
}

Vec3 GameplayAnimController::GetPositionForCameraRotation(Vec3 addLocalPos) {
    const float ahead = cameraGamePosShiftSecondsForRot;
    if (IsLevelEnd()) {
        return GetCurrentPlayerPos(addLocalPos);
    }
    const float length = AnimLength();
    // Converts the look-ahead from seconds to a route fraction: half a second in a length of 20 is
    // 0.025. Near the finish SampleAnimation clamps the sum to 1.
    const float shift = length > 0 ? ahead / length : 0.0f;
    if (usePlayerPosForCameraRot) {
        if (ahead > 0.001f) {
            // Adding the vehicle's local offset keeps the look-at point on the side of the route
            // where the vehicle drives, instead of on its centre line.
            return GetAnimationPosition(CurrentNormalizedTime() + shift, addLocalPos + GetCurrentPlayerLocalPos(), false);
        }
        return GetCurrentPlayerPos(addLocalPos);
    }
    if (ahead > 0.001f) {
        return GetAnimationPosition(CurrentNormalizedTime() + shift, addLocalPos, false);
    }
    return AddLocalPosToTrans(transform(), addLocalPos);
}

void GameplayAnimController::SetCustomLookAtTargetCamera() {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetCustomLookAtTarget(useCustomCameraLookAtTarget, GetPositionForCameraRotation(cameraLocalPosShift));
    }
}

void GameplayAnimController::StopCameraFollow() {
    if (auto* camera = CameraMove::Instance()) {
        camera->updatePos = false;
    }
}

// Overrides.

void GameplayAnimController::OnPlayerCrashed() {
    // The revive time is saved before the base call stops the clip and marks the racer as crashed.
    if (auto* revive = ReviveController::Instance()) {
        revive->SaveReviveTime();
    }
    BaseAnimController::OnPlayerCrashed();
}

void GameplayAnimController::OnAnimStop(bool gameWinStatus) {
    // The base class has the same guard, but it is needed here as well: a second stop would
    // otherwise overwrite the ride time.
    if (!isPlayingAnim) {
        return;
    }
    t_endTime = static_cast<float>(Engine::Time::GameTime());
    t_time_ride = t_endTime - t_startTime;
    BaseAnimController::OnAnimStop(gameWinStatus);
    if (disableCameraPosAtEnd) {
        StopCameraFollow();
    }
}

void GameplayAnimController::SetInGameJumpStatus(bool status) {
    BaseAnimController::SetInGameJumpStatus(status);
    if (useInputToPlay) {
        // OnFrame ignores button changes during a jump, so on landing the button is read afresh.
        // Held gives x, released gives y, and in the air the racer counts as held.
        const bool held = status || Engine::Input::GetMouseButton(0);
        ChangeIncreaseSpeedTarget(held ? inputDownUpPercentage.x : inputDownUpPercentage.y);
    }
}

void GameplayAnimController::SlowDown(float slowDownPercent) {
    if (useInputToPlay) {
        BaseAnimController::SlowDown(slowDownMultiplier * slowDownPercent);
    }
}

void GameplayAnimController::GameplayStart() {
    t_startTime = static_cast<float>(Engine::Time::GameTime());
    // The base call comes first because it computes the gameplayTargetSpeed that the lines below
    // use.
    BaseAnimController::GameplayStart();
    t_speed = gameplayTargetSpeed;
    const float length = AnimLength();
    t_time_calculated = t_speed > 0 && length > 0 ? AnimDistance() / t_speed / 7.3f * (1 - startTime / length) : 0.0f;
}

void GameplayAnimController::GameplayStop() {
    if (disableCameraPosAtEnd) {
        StopCameraFollow();
    }
}

void GameplayAnimController::OnFrame() {
    // Input is handled before RacerStep so that a new target already counts on this frame. The
    // camera follows after it, so it sees the velocity and progress just measured.
    if (useInputToPlay && isPlayingAnim && !isInGameJumpActive) {
        if (Engine::Input::GetMouseButtonDown(0)) {
            ChangeIncreaseSpeedTarget(inputDownUpPercentage.x);
        }
        if (Engine::Input::GetMouseButtonUp(0)) {
            ChangeIncreaseSpeedTarget(inputDownUpPercentage.y);
        }
    }
    RacerStep();
    if (isCameraMoveAvailable) {
        if (auto* camera = CameraMove::Instance()) {
            const float yaw = GameplayAngularVelocity.y;
            // Turn rates of 65 or more are left out of the camera shift. That also drops the
            // spikes that arise when an angle wraps from 359 to 1 and is measured as a turn of
            // -358.
            if (cameraAngularToPosFactor > 1e-6f && yaw > -65 && yaw < 65) {
                camera->CustomDeltaVecPosX({-yaw * cameraAngularToPosFactor, 0, 0});
            }
            SetCustomLookAtTargetCamera();
        }
    }
    if (setPlayerDistanceIndicator) {
        if (auto* distance = DistanceManager::Instance()) {
            distance->SetPlayerDistance(CurrentNormalizedTime());
        }
    }
}
