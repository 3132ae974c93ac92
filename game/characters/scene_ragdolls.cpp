/*
 * Keeps level figures frozen as kinematic ragdolls until something wakes them, then hands their
 * bodies to physics. At creation a figure gathers the bodies and colliders under its container and
 * freezes them; the gathering must come first, since freezing and waking both walk the lists it
 * fills. A collider on the "Car" layer or a direct call wakes it, and ragdollActivated stops a
 * second wake. Two of the types also run idle clips and test their distance from the follow
 * camera's target, on timers in level seconds.
 */
#include "game/characters/scene_ragdolls.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/camera_move.hpp"

ENGINE_TYPE(SceneRagdoll, Engine::Component, FIELDS(OnRagdollActivated, ragdollActivated, ragdollContainer));
ENGINE_TYPE(RagdollObstacle, SceneRagdoll,
            FIELDS(anim, forceAnimId, animationsName, rigid, trigger, disableTrigger, render, renderDistance2,
                   useAnimation, shiftAnimationRandomly, useTriggerSounds, DEBUG),
            METHODS(CallTrigger, EnableRagdol, DisableRagdol));
ENGINE_TYPE(RagdollAnimatedController, SceneRagdoll,
            FIELDS(animationComponent, animationsName, rigidBody, ragdollPelvisRigid, triggerCollider, useAnimation,
                   checkVisibility, visibilityDistance, activeTriggers),
            METHODS(TryActivateRagdoll, EnableRagdoll, DisableRagdoll));
ENGINE_TYPE(RagdollDriverController, SceneRagdoll, FIELDS(rigid, render),
            METHODS(CallTrigger, EnableRagdol, DisableRagdol));

namespace {

constexpr float kAnimationChoiceGap = 0.3f;  ///< Level seconds between two idle clip choices.
constexpr float kObstacleFade = 0.2f;        ///< Seconds.
constexpr float kAnimatedFade = 0.5f;        ///< Seconds.
constexpr float kShiftedStartMax = 0.2f;     ///< Normalized time.
// The random spread keeps figures from being tested in step: after a test at 10 s the next falls
// between 11 and 11.2 s.
constexpr float kVisibilityGapMin = 1;       ///< Level seconds between visibility tests.
constexpr float kVisibilityGapMax = 1.2f;
constexpr float kTriggerPitchMin = 0.85f;
constexpr float kTriggerPitchMax = 1.15f;

float LevelTime() {
    return static_cast<float>(Engine::Time::SinceLoad());
}

/// Metres from the follow camera's target to `body`; negative while either is missing.
float DistanceFromCameraTarget(const Engine::Body* body) {
    auto* camera = CameraMove::Instance();
    if (!camera || !camera->target || !body) {
        // Callers must check the sign before comparing with a limit, or a missing camera would
        // count as very near.
        return -1;
    }
    return Engine::Vec3::Distance(camera->target->Position(), body->Position());
}

bool IsCar(const Engine::Collider& other) {
    return other.object().Layer() == Engine::Layers::NameToLayer("Car");
}

// The list must not be empty, which the callers check first. The pick relies on the integer Range
// leaving out its upper bound, so three names give an index from 0 to 2.
const std::string& RandomName(const std::vector<std::string>& names) {
    return names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace

void SceneRagdoll::GatherRagdoll() {
    ragdollRigids.clear();
    ragdollColliders.clear();
    if (!ragdollContainer) {
        return;
    }
    std::vector<Engine::Body*> bodies;
    ragdollContainer->FindAllInChildren(bodies, true);
    ragdollRigids.assign(bodies.begin(), bodies.end());
    std::vector<Engine::Collider*> colliders;
    ragdollContainer->FindAllInChildren(colliders, true);
    ragdollColliders.assign(colliders.begin(), colliders.end());
}

void SceneRagdoll::DisableRagdoll() {
    for (auto& body : ragdollRigids) {
        if (body) {
            body->SetKinematic(true);
        }
    }
    for (auto& collider : ragdollColliders) {
        if (collider) {
            collider->SetEnabled(false);
        }
    }
    // Must follow the loop above: a collider in activeTriggers may also lie under the container
    // and would have just been switched off.
    KeepAwakeColliders();
    ragdollActivated = false;
}

void SceneRagdoll::EnableRagdoll() {
    if (ragdollActivated) {
        return;
    }
    for (auto& body : ragdollRigids) {
        if (body) {
            body->SetKinematic(false);
        }
    }
    for (auto& collider : ragdollColliders) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
    // Set before the event, so that a listener calling EnableRagdoll again returns at the check
    // above instead of raising the event once more.
    ragdollActivated = true;
    if (RaisesOnWake()) {
        OnRagdollActivated.Invoke();
    }
}

void RagdollObstacle::OnCreate() {
    GatherRagdoll();
    DisableRagdoll();
    if (disableTrigger && trigger) {
        trigger->object().SetActive(false);
    }
    // A negative distance or a missing figure counts as visible from the start, which ends the
    // tests. The latch is one-way: once shown, the figure is not hidden again by distance.
    if (renderDistance2 >= 0 && render) {
        render->SetActive(false);
    } else {
        isVisibled = true;
    }
}

void RagdollObstacle::OnFrame() {
    if (!isVisibled && LevelTime() >= visibilityInterval) {
        CheckVisibility();
    }
    if (useAnimation && !ragdollActivated && anim && !animationsName.empty() && !anim->IsPlaying() &&
        LevelTime() >= animInterval) {
        ChooseAnimation();
    }
}

void RagdollObstacle::CheckVisibility() {
    visibilityInterval = LevelTime() + Engine::Random::Range(kVisibilityGapMin, kVisibilityGapMax);
    const float distance = DistanceFromCameraTarget(rigid.Get());
    if (distance >= 0 && distance < renderDistance2) {
        isVisibled = true;
        if (render) {
            render->SetActive(true);
        }
    }
}

void RagdollObstacle::ChooseAnimation() {
    animInterval = LevelTime() + kAnimationChoiceGap;
    // An index outside the list, such as 3 with three clips, falls back to a random pick just as
    // -1 does.
    const bool forced = forceAnimId >= 0 && forceAnimId < static_cast<int>(animationsName.size());
    currAnimationName = forced ? animationsName[static_cast<size_t>(forceAnimId)] : RandomName(animationsName);
    anim->CrossFade(currAnimationName, kObstacleFade);
    if (auto* state = anim->State(currAnimationName); state && shiftAnimationRandomly) {
        state->SetNormalizedTime(Engine::Random::Range(0.0f, kShiftedStartMax));
    }
}

void RagdollObstacle::OnTriggerEnter(Engine::Collider& other) {
    if (!ragdollActivated && IsCar(other)) {
        Wake();
    }
}

void RagdollObstacle::CallTrigger() {
    if (!ragdollActivated) {
        Wake();
    }
}

// EnableRagdoll comes first: it sets the flag that keeps OnTriggerEnter and OnFrame from acting
// again, and its event reaches listeners while the animated body and the zone still exist.
void RagdollObstacle::Wake() {
    EnableRagdoll();
    if (!useTriggerSounds.empty()) {
        if (auto* sfx = SfxManager::Instance()) {
            const auto clip = useTriggerSounds[static_cast<size_t>(
                Engine::Random::Range(0, static_cast<int>(useTriggerSounds.size())))];
            sfx->PlaySound(clip, 1, Engine::Random::Range(kTriggerPitchMin, kTriggerPitchMax), 0, 0, false);
        }
    }
    if (useAnimation && anim) {
        anim->Stop();
    }
    if (rigid) {
        Engine::Destroy(*rigid);
    }
    // The zone's whole object goes, so if DisableRagdoll freezes the figure again, the next wake
    // has to come from a call and not from the vehicle.
    if (trigger) {
        Engine::Destroy(trigger->object());
    }
}

void RagdollAnimatedController::OnCreate() {
    GatherRagdoll();
    DisableRagdoll();
    if (useAnimation && animationComponent && !animationsName.empty()) {
        QueueAnimation(kAnimatedFade);
        // A random starting point keeps figures that share a clip from idling in unison.
        if (auto* state = animationComponent->State(lastAnimationName)) {
            state->SetNormalizedTime(Engine::Random::Value());
        }
    }
}

void RagdollAnimatedController::KeepAwakeColliders() {
    for (auto& collider : activeTriggers) {
        if (collider) {
            collider->SetEnabled(true);
        }
    }
}

void RagdollAnimatedController::OnStart() {
    if (checkVisibility) {
        CheckVisibility();
    } else if (ragdollContainer) {
        ragdollContainer->SetActive(true);
    }
}

void RagdollAnimatedController::OnFrame() {
    const float now = LevelTime();
    if (checkVisibility && now >= checkVisibilityInterval) {
        CheckVisibility();
    }
    if (!useAnimation || ragdollActivated || !animationComponent || animationsName.empty() || now < animInterval) {
        return;
    }
    // The clip picked last decides: at normalized time 0.3 a follow-up is queued, at 0.7 nothing
    // is added unless playing has stopped. The animInterval check above limits this to one pick
    // per 0.3 s.
    auto* current = animationComponent->State(lastAnimationName);
    if (!animationComponent->IsPlaying() || (current && current->NormalizedTime() < 0.5f)) {
        QueueAnimation(kAnimatedFade);
    }
}

void RagdollAnimatedController::QueueAnimation(float fade) {
    animInterval = LevelTime() + kAnimationChoiceGap;
    lastAnimationName = RandomName(animationsName);
    animationComponent->CrossFadeQueued(lastAnimationName, fade);
}

// Unlike the obstacle's test, this one works both ways and goes on after the collapse. At exactly
// visibilityDistance the figure is still shown, and without a camera target or pelvis the
// container keeps its current state.
void RagdollAnimatedController::CheckVisibility() {
    checkVisibilityInterval = LevelTime() + Engine::Random::Range(kVisibilityGapMin, kVisibilityGapMax);
    const float distance = DistanceFromCameraTarget(ragdollPelvisRigid.Get());
    if (distance < 0 || !ragdollContainer) {
        return;
    }
    isVisibled = distance <= visibilityDistance;
    ragdollContainer->SetActive(isVisibled);
}

void RagdollAnimatedController::OnTriggerEnter(Engine::Collider& other) {
    if (!ragdollActivated && IsCar(other)) {
        TryActivateRagdoll();
    }
}

void RagdollAnimatedController::TryActivateRagdoll() {
    if (ragdollActivated) {
        return;
    }
    EnableRagdoll();
    if (useAnimation && animationComponent) {
        animationComponent->Stop();
    }
    if (rigidBody) {
        Engine::Destroy(*rigidBody);
    }
    if (triggerCollider) {
        Engine::Destroy(*triggerCollider);
    }
    // Raised here because RaisesOnWake is false for this type: listeners run after the clip has
    // stopped and the body and zone collider have been passed to Destroy.
    OnRagdollActivated.Invoke();
}

// This type handles no trigger contact, so the driver stays frozen until CallTrigger or one of the
// enable methods is called.
void RagdollDriverController::OnCreate() {
    GatherRagdoll();
    DisableRagdoll();
}
