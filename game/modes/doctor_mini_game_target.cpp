/*
 * Drives the feedback of a treatment spot and the pose blending used around it. While the tool
 * works, BeginAnimations starts at most one routine per spot, which feeds the spot's progress into
 * its clips or into an Animatrix. On completion PlayFinishAnimations marks the spot done, plays
 * clips that were not scrubbed, swaps objects, vibrates and notifies listeners. The pose animators
 * share AnimationParams::Pose and differ in where their progress comes from and whether it may
 * pass the end pose.
 */
#include "game/modes/doctor_mini_game_target.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/screens/animated_object.hpp"

#define ANIMATION_PARAMS_FIELDS                                                                                       \
    animatedObject, sprite, useLocRotation, useLocalPosition, useScale, useAlpha, startLocRotation, endLocRotation, \
        startLocPosition, endLocPosition, startScale, endScale, startAlpha, endAlpha, useAnimCurve, animCurve
#define POSE_METHODS SaveStartParameters, SaveEndParameters, LoadStartParameters, LoadEndParameters, Clear

ENGINE_TYPE(AnimationParams, Engine::NoBase, FIELDS(ANIMATION_PARAMS_FIELDS));
ENGINE_TYPE(PoseAnimator, Engine::Component, FIELDS(animatedObjects), METHODS(POSE_METHODS));
ENGINE_TYPE(Animatrix, PoseAnimator, FIELDS(Progress));
ENGINE_TYPE(DoctorToolAnimation, PoseAnimator);
ENGINE_TYPE(DoctorMiniGameTarget, Engine::Component,
            FIELDS(animSpeed, anims, animByProgress, disableAfterAnimationEnd, animationWhenActive, neigborTargets,
                   vibrationWhenAllNeigh, done, progress, marker, objectsToEnable, objectsToDisableOnEnd, target,
                   movableElement, OnDoneEvent, actionTime, animRoutineStarted, movableSprite, Use2DProgressAnim,
                   anim),
            METHODS(PlayFinishAnimations, TargetIsActive));

namespace {
// Clips are looked up by this name, so each player in `anims` needs a clip called this.
constexpr const char* kClip = "Anim";

/// A normalised linear blend that may run past either end.
Engine::Quat BlendUnclamped(Engine::Quat a, Engine::Quat b, float t) {
    // A quaternion and its negation are the same rotation; flipping one when the dot product is
    // negative makes the blend take the shorter way round.
    if (Engine::Quat::Dot(a, b) < 0) {
        b = Engine::Quat(-b.x, -b.y, -b.z, -b.w);
    }
    return Engine::Quat(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}
}  // namespace

Engine::SpriteRenderer* AnimationParams::GetSprite() {
    if (!sprite && animatedObject) {
        sprite = animatedObject->GetComponent<Engine::SpriteRenderer>();
    }
    return sprite.Get();
}

// Gives 0 when there is no renderer, and saving a pose then stores that 0.
float AnimationParams::Alpha() {
    auto* renderer = GetSprite();
    return renderer ? renderer->color.a : 0;
}

void AnimationParams::SetAlpha(float alpha) {
    if (auto* renderer = GetSprite()) {
        renderer->color.a = alpha;
    }
}

// Writes only the channels whose flags are on, so position, rotation, scale or alpha can be left
// to other code.
void AnimationParams::Pose(float k, float c) {
    if (!animatedObject) {
        return;
    }
    auto& t = animatedObject->transform();
    if (useLocalPosition) {
        t.SetLocalPosition(Engine::Vec3::LerpUnclamped(startLocPosition, endLocPosition, k));
    }
    if (useLocRotation) {
        t.SetLocalRotation(BlendUnclamped(startLocRotation, endLocRotation, k));
    }
    if (useScale) {
        t.SetLocalScale(Engine::Vec3::LerpUnclamped(startScale, endScale, k));
    }
    if (useAlpha) {
        SetAlpha(startAlpha + (endAlpha - startAlpha) * c);
    }
}

// Captures only the flagged channels; the others keep the values they had.
void AnimationParams::SaveStart() {
    if (!animatedObject) {
        return;
    }
    const auto& t = animatedObject->transform();
    if (useLocalPosition) startLocPosition = t.LocalPosition();
    if (useLocRotation) startLocRotation = t.LocalRotation();
    if (useScale) startScale = t.LocalScale();
    if (useAlpha) startAlpha = Alpha();
}

void AnimationParams::SaveEnd() {
    if (!animatedObject) {
        return;
    }
    const auto& t = animatedObject->transform();
    if (useLocalPosition) endLocPosition = t.LocalPosition();
    if (useLocRotation) endLocRotation = t.LocalRotation();
    if (useScale) endScale = t.LocalScale();
    if (useAlpha) endAlpha = Alpha();
}

void AnimationParams::LoadStart() { Pose(0, 0); }

void AnimationParams::LoadEnd() { Pose(1, 1); }

// Resets the stored poses but leaves the object itself, the channel flags and the curve alone.
void AnimationParams::Clear() {
    startLocPosition = endLocPosition = {};
    startLocRotation = endLocRotation = Engine::Quat::Identity();
    startScale = endScale = {};
    startAlpha = endAlpha = 0;
}

void Animatrix::Animation(float progress) {
    const float c = std::clamp(progress, 0.0f, 1.0f);
    for (auto& entry : animatedObjects) {
        entry.Pose(c, c);
    }
}

void DoctorToolAnimation::Animation(float progress) {
    const float c = std::clamp(progress, 0.0f, 1.0f);
    for (auto& entry : animatedObjects) {
        // The curve gets the unclamped progress while alpha gets the clamped one. Without a curve,
        // progress 1.2 on a move from 0 to 10 lands at 12, but alpha stops at its end value.
        entry.Pose(entry.GetCurveValue(progress), c);
    }
}

// Reads the progress shared through MiniGameBase, not that of one particular spot.
void DoctorToolAnimation::OnFrame() { Animation(MiniGameBase::Progress); }

void PoseAnimator::SaveStartParameters() {
    for (auto& entry : animatedObjects) entry.SaveStart();
}

void PoseAnimator::SaveEndParameters() {
    for (auto& entry : animatedObjects) entry.SaveEnd();
}

void PoseAnimator::LoadStartParameters() {
    for (auto& entry : animatedObjects) entry.LoadStart();
}

void PoseAnimator::LoadEndParameters() {
    for (auto& entry : animatedObjects) entry.LoadEnd();
}

void PoseAnimator::Clear() {
    for (auto& entry : animatedObjects) entry.Clear();
}

// Scrubbing needs an action longer than 0.4 seconds; exactly 0.4 does not count. Both modes share
// one flag, so scrubbing wins when both apply, and repeated calls do not start a second routine.
void DoctorMiniGameTarget::BeginAnimations(float time) {
    actionTime = time;
    if (animByProgress && time > kMinScrubbedActionTime && !animRoutineStarted) {
        animRoutineStarted = true;
        StartRoutine(ScrubClips());
    }
    if (Use2DProgressAnim && !animRoutineStarted) {
        animRoutineStarted = true;
        StartRoutine(PoseByProgress());
    }
}

Engine::Routine DoctorMiniGameTarget::ScrubClips() {
    while (progress < 1) {
        for (const auto& player : anims) {
            if (!player) continue;
            // A clip that has stopped is played again, so progress can go on setting its time.
            if (!player->IsPlaying(kClip)) player->Play(kClip);
            if (auto* state = player->State(kClip)) state->SetNormalizedTime(progress);
        }
        co_await Engine::EndOfFrame{};
    }
    // The loop ends without drawing progress 1, so the clips are put on their last frame here.
    for (const auto& player : anims) {
        if (!player) continue;
        if (auto* state = player->State(kClip)) state->SetNormalizedTime(1);
    }
}

Engine::Routine DoctorMiniGameTarget::PoseByProgress() {
    while (true) {
        // Copied before the end check, so the final value also reaches the animator.
        if (anim) anim->Progress = progress;
        if (progress >= 1) co_return;
        co_await Engine::EndOfFrame{};
    }
}

void DoctorMiniGameTarget::PlayFinishAnimations() {
    // Set first, so that neighbours and OnDoneEvent listeners already see this spot as finished.
    done = true;
    // Clips that followed the progress are already at their end; only the others are played now.
    if (!(animByProgress && actionTime > kMinScrubbedActionTime)) {
        // The clips keep their real speed whatever the time scale; a stopped clock (an ad) leaves them undivided.
        const float scale = Engine::Time::Scale();
        // With animSpeed 1 and a time scale of 0.5 the clip runs at 2, which cancels the slowdown.
        const float speed = scale > 0 ? animSpeed / scale : animSpeed;
        for (const auto& player : anims) {
            if (!player) continue;
            if (auto* state = player->State(kClip)) state->speed = speed;
            player->Play(kClip);
        }
    }
    for (const auto& shown : objectsToEnable) {
        if (shown) shown->SetActive(true);
    }
    for (const auto& hidden : objectsToDisableOnEnd) {
        if (hidden) hidden->SetActive(false);
    }
    if (marker) {
        marker->SetActive(false);
    }
    if (vibrationWhenAllNeigh) {
        // Only a spot that finds its whole group done gives the medium vibration. Empty references
        // count as done, and so does an empty list.
        if (std::all_of(neigborTargets.begin(), neigborTargets.end(), [](const auto& t) { return !t || t->done; })) {
            Vibration::PlayMediumVibe(false);
        }
    } else {
        Vibration::PlayLightVibe(false);
    }
    // Runs after the objects and marker have been switched, so listeners find the finished look in
    // place.
    OnDoneEvent.Invoke();
    if (disableAfterAnimationEnd) {
        StartRoutine(HideAfterClips());
    }
}

bool DoctorMiniGameTarget::AnyClipPlaying() const {
    return std::any_of(anims.begin(), anims.end(), [](const auto& p) { return p && p->IsPlaying(kClip); });
}

Engine::Routine DoctorMiniGameTarget::HideAfterClips() {
    while (true) {
        // Sampled before the wait, so the object stays for one more frame after its clips are
        // found stopped.
        const bool playing = AnyClipPlaying();
        co_await Engine::EndOfFrame{};
        if (!playing) {
            // Checked again because the flag may have been cleared while the clips were playing.
            if (disableAfterAnimationEnd) object().SetActive(false);
            co_return;
        }
    }
}

void DoctorMiniGameTarget::TargetIsActive() {
    for (const auto& tween : animationWhenActive) {
        // Running tweens are skipped, so calling this repeatedly does not restart them.
        if (tween && !tween->isAnimating()) tween->Enable();
    }
}

float DoctorMiniGameTarget::NeighborProgress() const { return MeanTargetProgress(neigborTargets); }

float MeanTargetProgress(const std::vector<Engine::Ref<DoctorMiniGameTarget>>& targets) {
    if (targets.empty()) return 0;
    float sum = 0;
    // An empty reference adds 0 but still counts in the divisor: 1, 0.5 and an empty one give 0.5.
    for (const auto& t : targets) sum += t ? t->progress : 0;
    return sum / static_cast<float>(targets.size());
}
