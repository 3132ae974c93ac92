/*
 * Drives race opponents along the route clip, forward or in reverse, and places other objects on
 * the same route. OnCreate poses a racer at its start; GameplayStart then either keeps it hidden
 * while it waits or hands over to Race, and TriggerDelay removes the collider and calls
 * GameplayStart again. Speeds and route placement come from the GameplayAnimController singleton,
 * which may be absent. GameplayEndPositions gives out end points by a running counter, and its
 * static flag also affects how forward racers move once their clip stops.
 */
#include "game/modes/race/opponent_racers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/modes/opponent_indicator_controller.hpp"

ENGINE_TYPE(OpponentRacerBase, BaseAnimController,
            FIELDS(delayCollider, speedUpgradeLevel, speedMultiplierFactor, localPosX, targetPosLerpSpeed,
                   editorShowGizmos, editorGizmosAlways));
ENGINE_TYPE(OpponentGameplayAnimController, OpponentRacerBase, FIELDS(opponentReviveTime),
            Method<&OpponentRacerBase::TriggerDelay>("TriggerDelay"));
ENGINE_TYPE(OpponentGameplayBackwardsAnimController, OpponentRacerBase,
            Method<&OpponentRacerBase::TriggerDelay>("TriggerDelay"));
ENGINE_TYPE(GameplayEndPositions, Engine::Component,
            FIELDS(endAnimations, positionPoints, itsFirstPosition, currentIndex));
ENGINE_TYPE(GameplayAnimPositioner, Engine::Component,
            FIELDS(useGameplayStartTime, position, addLocalPos, addLocalRot, gameplayStartTime));
ENGINE_TYPE(GameplayAnimPositionerGroup, Engine::Component,
            FIELDS(startPosition, positionGap, usePosCurve, usePosCurveAsGlobal, posCurveMultiplier, posCurveAdd, posX,
                   useRotCurve, useRotCurveAsGlobal, rotCurveMultiplier, rotCurveAdd, rotY, useRotRandom, minRotY,
                   maxRotY));

namespace {

// A float holds this whole number exactly, which is why the code can compare against it with ==.
constexpr float kOutOfRace = -999;

// Used for the race stamps, while the t_ fields use game time. Don't subtract one kind from the
// other.
float Now() {
    return static_cast<float>(Engine::Time::SinceLoad());
}

}  // namespace

// Shared by both kinds.

bool OpponentRacerBase::Waits() const {
    // A positive resume time cancels the wait: a racer revived at 12.5 seconds has already passed
    // its trigger and races at once.
    return static_cast<bool>(delayCollider) && resumeTime_ <= 0.0001f;
}

void OpponentRacerBase::PlaceSideways(float percentage, float sign) {
    const float x = sign * localPosX.Evaluate(percentage);
    // Seeds the easing in FollowSideCurve, so the first frames don't slide in from an old offset.
    targetLocalPos.x = x;
    if (playerObject) {
        playerObject->SetLocalPosition({x, 0, 0});
    }
}

void OpponentRacerBase::FollowSideCurve(float sign) {
    if (!playerObject) {
        return;
    }
    const float target = sign * localPosX.Evaluate(CurrentNormalizedTimeIgnoredStartTime());
    // Share of the remaining gap closed this frame: 0.02 s at speed 6 closes 12%. The clamp keeps
    // a long frame from overshooting the target.
    const float t = std::clamp(Engine::Time::SmoothDelta() * targetPosLerpSpeed, 0.0f, 1.0f);
    targetLocalPos.x += (target - targetLocalPos.x) * t;
    playerObject->SetLocalPosition(targetLocalPos);
}

void OpponentRacerBase::Race(float clipTime, bool reverse) {
    // Taken when the ride begins, not when the wait does, so the ride time in OnAnimStop leaves
    // the wait out.
    t_startTime = static_cast<float>(Engine::Time::GameTime());
    BaseAnimController::GameplayStart();
    auto* player = GameplayAnimController::Instance();
    if (player) {
        // Assigned after the base GameplayStart so that these values have the last word. With no
        // player, the current speeds stay as they are.
        gameplayMinSpeed = player->GetMinAnimationSpeed() * speedMultiplierFactor;
        gameplayMaxSpeed = player->GetMaxAnimationSpeed(false) * speedMultiplierFactor;
        gameplayAnimSpeed = player->GetAnimationSpeed(speedUpgradeLevel, true, true) * speedMultiplierFactor;
    }
    RecomputeSpeedFactor();
    if (auto* state = SceneState()) {
        gameAnim->Play(gameAnimName);
        state->SetTime(clipTime);
        // A negative speed runs the clip from clipTime back toward its beginning.
        state->speed = reverse ? -gameplayAnimSpeed : gameplayAnimSpeed;
    }
    isGameplaySpeedIncreased = false;
    // A positive stamp, such as one made while the racer waited, is not overwritten here.
    if (startRaceTime <= 0) {
        startRaceTime = Now();
    }
    SetEnabled(true);
    OnAnimStartEvent.Raise(this);
    const float length = AnimLength();
    // Scales the full-route estimate by the part of the clip still ahead: starting at 10 of 40
    // seconds leaves 0.75 of it. The checks avoid dividing by zero and give 0 instead.
    t_time_calculated = player && gameplayAnimSpeed > 0 && length > 0
                            ? player->AnimDistance() / gameplayAnimSpeed / 7.3f * (1 - startTime / length)
                            : 0.0f;
}

void OpponentRacerBase::TriggerDelay() {
    auto* player = GameplayAnimController::Instance();
    // A trigger hit after the player is destroyed is ignored, and the racer goes on waiting.
    if (player && player->IsDestroyed()) {
        return;
    }
    if (delayCollider) {
        delayCollider->SetEnabled(false);
    }
    // Must be cleared before GameplayStart, which would otherwise find the racer still waiting and
    // hide it again.
    delayCollider = nullptr;
    SetPlayerParentShown(true);
    // Comes after showing the racer, so that a forward one marked as out of the race ends up
    // hidden.
    GameplayStart();
}

float OpponentRacerBase::DelayedCurrentNormalizedTime() {
    if (!delayCollider) {
        return CurrentNormalizedTime();
    }
    auto* player = GameplayAnimController::Instance();
    const float p = player ? player->startTimeNormalized() : 0.0f;
    const float length = AnimLength();
    const float own = length > 0 ? startTime / length : 0.0f;
    // Maps the racer's start onto the part of the route ahead of the player's own start: 0.6
    // against 0.2 gives 0.4 / 0.8 = 0.5. A player start of 1 would divide by zero, hence the test.
    const float s0 = p < 1 ? (own - p) / (1 - p) : own;
    const Engine::Vec3 at = delayCollider->transform().Position();
    if (delayDistance_ < 0) {
        // The reference is the collider's distance from the world origin, measured once.
        delayDistance_ = at.Length();
    }
    const float d = player ? (player->transform().Position() - at).Length() : delayDistance_;
    const float share = delayDistance_ > 0 ? std::clamp(d / delayDistance_, 0.0f, 1.0f) : 0.0f;
    // Grows from 0 to s0 as the player nears the collider: with s0 at 0.5 and half the distance
    // left, it is 0.25.
    const float value = s0 * (1 - share);
    // A negative stored value means there is none yet. After that the maximum holds the progress
    // when the player moves away.
    lastDelayedTime_ = lastDelayedTime_ < 0 ? value : std::max(value, lastDelayedTime_);
    return lastDelayedTime_;
}

void OpponentRacerBase::OnAnimStop(bool gameWinStatus) {
    // Tested before the base call, which ends the run. A stop while nothing plays leaves the ride
    // time alone.
    if (isPlayingAnim) {
        t_endTime = static_cast<float>(Engine::Time::GameTime());
        t_time_ride = t_endTime - t_startTime;
    }
    BaseAnimController::OnAnimStop(gameWinStatus);
}

// Forward.

void OpponentGameplayAnimController::OnCreate() {
    BaseAnimController::OnCreate();
    if (!playerObject && playerParent && playerParent->ChildCount() > 0) {
        // With no object assigned, the last child is taken, so the order of children matters.
        playerObject = &playerParent->Child(playerParent->ChildCount() - 1);
    }
    // The object's name is the lookup key, so racers need distinct names to have their own revive
    // times.
    opponentReviveTime = OpponentIndicatorController::GetReviveTime(object().Name());
    resumeTime_ = opponentReviveTime;
    PoseAt(opponentReviveTime + startTime);
    const float length = AnimLength();
    // Offset for the resumed position: start 4 plus revive 6 in a 40-second clip evaluates the
    // curve at 0.25.
    PlaceSideways(length > 0 ? (startTime + opponentReviveTime) / length : 0.0f, 1);
}

void OpponentGameplayAnimController::OnStart() {
    BaseAnimController::OnStart();
    if (opponentReviveTime == kOutOfRace) {
        SetIsDestroyed(true);
        ReadClipTiming();
        SetPlayerParentShown(false);
    } else if (Waits()) {
        SetPlayerParentShown(false);
    }
}

void OpponentGameplayAnimController::GameplayStart() {
    // Tested before Waits, because -999 also counts as no resume time and a racer with a collider
    // would be treated as waiting.
    if (opponentReviveTime == kOutOfRace) {
        startRaceTime = Now();
        endRaceTime = -1;
        SetIsDestroyed(true);
        ReadClipTiming();
        SetPlayerParentShown(false);
        return;
    }
    // The first call only stamps the time and hides the racer; the call from TriggerDelay gets
    // past this point.
    if (Waits()) {
        startRaceTime = Now();
        endRaceTime = -1;
        SetPlayerParentShown(false);
        return;
    }
    Race(opponentReviveTime + startTime, false);
}

void OpponentGameplayAnimController::OnFrame() {
    // Where end points exist, a racer whose clip has stopped is left alone, since following the
    // curve would keep rewriting its local position.
    if (!GameplayEndPositions::IsAvailable || isPlayingAnim) {
        FollowSideCurve(1);
    }
    RacerStep();
}

// Backwards.

void OpponentGameplayBackwardsAnimController::OnCreate() {
    BaseAnimController::OnCreate();
    if (!playerObject && playerParent && playerParent->ChildCount() > 0) {
        playerObject = &playerParent->Child(playerParent->ChildCount() - 1);
    }
    if (playerParent) {
        // The half turn also flips the local sideways axis, which is why this class passes -1 as
        // the sign: the curve then bends to the same side of the route as for forward racers.
        playerParent->SetLocalRotation(playerParent->LocalRotation() * Engine::Quat::AngleAxis(180, Engine::Vec3::Up()));
    }
    PoseAt(startTime);
    const float length = AnimLength();
    PlaceSideways(length > 0 ? startTime / length : 0.0f, -1);
}

void OpponentGameplayBackwardsAnimController::OnStart() {
    BaseAnimController::OnStart();
    // The collider alone decides the wait here, as backwards racers have no revive time.
    if (delayCollider) {
        SetPlayerParentShown(false);
    }
}

void OpponentGameplayBackwardsAnimController::GameplayStart() {
    if (delayCollider) {
        startRaceTime = Now();
        endRaceTime = -1;
        SetPlayerParentShown(false);
        return;
    }
    Race(startTime, true);
}

void OpponentGameplayBackwardsAnimController::OnFrame() {
    FollowSideCurve(-1);
    RacerStep();
}

// End points.

void GameplayEndPositions::OnCreate() {
    IsAvailable = true;
    SceneSingleton::OnCreate();
}

void GameplayEndPositions::OnDestroy() {
    // The flag is static and outlives the component; left set, it would mislead racers in a later
    // scene without end points.
    IsAvailable = false;
}

// Each call advances the counter, so call it once per finisher and keep the result.
Engine::Vec3 GameplayEndPositions::GetPositionForOpponent(bool /*itsPlayer*/) {
    if (currentIndex == 0) {
        for (auto& anim : endAnimations) {
            if (auto* player = dynamic_cast<Engine::AnimationPlayer*>(anim.Get())) {
                player->Play();
            }
        }
    }
    const int k = currentIndex;
    const int n = OpponentIndicatorController::OpponentGameplaysCount;
    const int points = static_cast<int>(positionPoints.size());
    currentIndex = k + 1;
    if (points == 0) {
        return transform().Position();
    }
    int index = k;
    // A count well above the number of points holds early finishers at point 0. With 3 points and
    // a count of 4 the test fails at once (4 > 4), and finishers get 0, 1, 2 and then 2 again.
    if (n >= 0 && n > k + 1 + points) {
        index = 0;
    }
    // More finishers than points: the last point takes the rest rather than reading past the list.
    index = std::clamp(index, 0, points - 1);
    const auto& point = positionPoints[static_cast<size_t>(index)];
    // An unassigned point falls back to this object's own position.
    return point ? point->Position() : transform().Position();
}

// Route positioners.

void GameplayAnimPositioner::UpdateTransform() {
    auto* player = GameplayAnimController::Instance();
    if (!player) {
        return;
    }
    float fraction = position * 0.01f;
    if (useGameplayStartTime) {
        const float s = player->startTime;
        gameplayStartTime = s + (100 - s) * position * 0.01f;
        fraction = gameplayStartTime * 0.01f;
    }
    player->SetAnimationPositionAndRotation(transform(), fraction, addLocalPos, addLocalRot);
}

// The values are stored in the fields, so later calls without arguments reuse them. The other
// offset axes are kept.
void GameplayAnimPositioner::UpdateTransform(float position0100, float posX, float rotY) {
    position = position0100;
    addLocalPos.x = posX;
    addLocalRot.y = rotY;
    UpdateTransform();
}

void GameplayAnimPositionerGroup::UpdateGroup() {
    auto* player = GameplayAnimController::Instance();
    if (player) {
        // The group moves before its children, because moving it afterwards would drag them off
        // their places.
        player->SetAnimationPositionAndRotation(transform(), startPosition / 100);
    }
    std::vector<GameplayAnimPositioner*> children;
    object().FindAllInChildren(children, true);
    const size_t m = children.size();
    for (size_t i = 0; i < m; ++i) {
        // Here a is the child's share of the row and b its place on the route. Start 10, gap 5 and
        // three children give b = 10, 15, 20 and a = 0, 0.5, 1. A lone child uses 0, which avoids
        // dividing by zero.
        const float a = m < 2 ? 0.0f : static_cast<float>(i) / static_cast<float>(m - 1);
        const float b = startPosition + positionGap * static_cast<float>(i);
        const float x = usePosCurve ? posX.Evaluate(usePosCurveAsGlobal ? b : a) * posCurveMultiplier : 0.0f;
        float r = useRotCurve ? rotY.Evaluate(useRotCurveAsGlobal ? b : a) * rotCurveMultiplier : 0.0f;
        if (useRotRandom) {
            // Replaces the curve's angle and is drawn anew on each call, so repeated updates
            // change the rotations. rotCurveAdd still applies.
            r = Engine::Random::Range(minRotY, maxRotY);
        }
        auto* child = children[i];
        // Overwrites position, sideways offset and yaw set by hand on the child; its other offset
        // axes survive.
        child->position = b;
        child->addLocalPos.x = x + posCurveAdd;
        child->addLocalRot.y = r + rotCurveAdd;
        child->UpdateTransform();
    }
}
