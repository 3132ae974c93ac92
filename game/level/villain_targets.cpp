/*
 * Places a character at the level's target and lets it react to the win, and releases a held
 * figure when the run begins. The container builds its character at start and again on each car
 * selection, then answers the target's win event at the end of that frame. The trigger answers the
 * same kind of event at once, for a character that is already there. Both show particles and play
 * the clip through VillainHit. The hostage polls the run flag, acts once and switches itself off.
 */
#include "game/level/villain_targets.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/scene_target.hpp"

ENGINE_TYPE(VillainContainer, Engine::Component,
            FIELDS(hitTarget, hitParticles, villainAnim, st, scale, particleScale),
            METHODS(InstantiateVillainTarget));
ENGINE_TYPE(VillainTrigger, Engine::Component, FIELDS(hitTarget, hitParticles, targetAnim));
ENGINE_TYPE(HostageObject, Engine::Component,
            FIELDS(unparent, rotate, targetRotation, translate, targetDeltaPosition, stopAnimation, lerpSpeed));

namespace {

constexpr float kContainerParticleShare = 1.3f / 2.5f;

}  // namespace

// A timeScale of 0.5 gives 0.25 / 0.5 = 0.5; game time then halves that again, which leaves a
// quarter of real pace.
float VillainHit::ClipSpeed(float timeScale) {
    // While an ad holds time at 0 there is nothing to divide by: the clip keeps its plain quarter speed.
    return timeScale > 0 ? kRealTimeShare / timeScale : kRealTimeShare;
}

void VillainHit::Play(Engine::AnimationPlayer* animation) {
    if (animation == nullptr) {
        return;
    }
    if (Engine::AnimationState* state = animation->State(kClip)) {
        // Set once as the clip starts; a later change of the time scale is not followed here.
        state->speed = ClipSpeed(Engine::Time::Scale());
        animation->Play(kClip);
    }
}

void VillainHit::ShowParticles(const std::vector<Engine::Ref<Engine::SceneObject>>& templates, Engine::Vec3 at,
                               float scale) {
    if (templates.empty()) {
        return;
    }
    // The index needs a range without its upper bound: three templates allow 0 to 2. If an empty
    // slot is drawn, nothing is shown and there is no second draw.
    const auto& chosen = templates[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(templates.size())))];
    if (!chosen) {
        return;
    }
    auto& copy = Engine::SceneObject::Copy(*chosen);
    copy.transform().SetPose(at, Engine::Quat::Identity());
    copy.transform().SetLocalScale(Engine::Vec3::One() * scale);
    // Switched on last, so that an inactive copy wakes at its final place and size.
    copy.SetActive(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Container

void VillainContainer::OnCreate() {
    NewCarCounterManager::SelectedCarEvent.Add(*this, &VillainContainer::SelectedCar);
}

void VillainContainer::OnDestroy() {
    // The event is reached through the class, not through an instance, so a handler left in it
    // could outlive this container.
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &VillainContainer::SelectedCar);
}

void VillainContainer::OnStart() {
    if (st) {
        st->sceneWinEvent.Add(*this, &VillainContainer::SceneWin);
    }
    InstantiateVillainTarget();
}

void VillainContainer::SelectedCar(const NewCarCounterManager::CarSettings& /*settings*/) {
    InstantiateVillainTarget();
}

void VillainContainer::InstantiateVillainTarget() {
    if (instaniatedTarget) {
        Engine::Destroy(*instaniatedTarget);
    }
    // Both references are cleared before the load, so that after a missing template a win finds no
    // animation to play rather than one of the destroyed character.
    instaniatedTarget = nullptr;
    villainAnim = nullptr;
    std::string name = kDefaultVillain;
    auto* roster = NewCarCounterManager::Instance();
    auto* levels = LevelSelectController::Instance();
    // The level's hero is used only when the selected car is itself the default villain and a
    // level controller exists; otherwise the default name stands.
    if (roster != nullptr && roster->SelectedCarSettings().name == kDefaultVillain && levels != nullptr) {
        name = levels->CurrentSelectedLevel().forcedHero;
    }
    const std::string path = std::string(kTemplateFolder) + name;
    const Engine::Template* villain = Engine::Resources::LoadTemplate(path);
    if (villain == nullptr) {
        Engine::Console::Error("VillainContainer: there is no character template '" + path + "'");
        return;
    }
    Engine::SceneObject& created = villain->Instantiate(&object());
    created.transform().SetLocalPose(Engine::Vec3::Zero(), Engine::Quat::Identity());
    created.transform().SetLocalScale(Engine::Vec3::One() * scale);
    instaniatedTarget = &created;
    villainAnim = created.FindInChildren<Engine::AnimationPlayer>(true);
}

void VillainContainer::SceneWin(Engine::SceneObject* /*hitter*/) {
    StartRoutine(WinCor(), "WinCor");
}

Engine::Routine VillainContainer::WinCor() {
    // By the end of the frame, a time scale set by other win handlers in this frame is in force,
    // and Play derives the clip speed from it.
    co_await Engine::EndOfFrame{};
    if (hitTarget) {
        // With scale 1 and particleScale 1.3 the copy gets 1 * 0.52 * 1.3 = 0.676.
        VillainHit::ShowParticles(hitParticles, hitTarget->Position(), scale * kContainerParticleShare * particleScale);
    }
    VillainHit::Play(villainAnim.Get());
}

// ---------------------------------------------------------------------------------------------------------------
// Trigger

void VillainTrigger::OnStart() {
    if (auto* target = GetComponent<SceneTarget>()) {
        target->sceneWinEvent.Add(*this, &VillainTrigger::SceneWin);
    }
}

void VillainTrigger::SceneWin(Engine::SceneObject* hitter) {
    if (hitter == nullptr || hitter->FindInParents<RagdollController>() == nullptr) {
        return;  // Only the rider's hit.
    }
    if (hitTarget) {
        VillainHit::ShowParticles(hitParticles, hitTarget->Position(), kParticleScale);
    }
    VillainHit::Play(targetAnim.Get());
}

// ---------------------------------------------------------------------------------------------------------------
// Hostage

void HostageObject::OnCreate() {
    trans = &transform();
}

void HostageObject::OnFrame() {
    if (!GameManager::inGameplay) {
        return;
    }
    if (unparent) {
        transform().SetParent(nullptr, true);
    }
    if (rotate || translate) {
        StartRoutine(TransformCor(), "TransformCor");
    }
    if (stopAnimation) {
        if (auto* animation = GetComponent<Engine::AnimationPlayer>()) {
            animation->Stop();
        }
    }
    // Makes the release happen once; TransformCor is counted on to go on after this.
    SetEnabled(false);
}

Engine::Routine HostageObject::TransformCor() {
    const Engine::Quat startRotation = transform().Rotation();
    const Engine::Quat endRotation = Engine::Quat::Euler(targetRotation);
    const Engine::Vec3 startPosition = transform().Position();
    const Engine::Vec3 endPosition = startPosition + targetDeltaPosition;
    float lerpFactor = 0;
    while (lerpFactor < 1) {
        // With lerpSpeed 2 and frames of 0.3 s the factor runs 0.6, 1.2; the clamp turns the last
        // into 1, so the figure lands exactly on its end pose. The loop needs a positive lerpSpeed
        // to finish.
        lerpFactor += Engine::Time::Delta() * lerpSpeed;
        const float t = std::clamp(lerpFactor, 0.0f, 1.0f);
        if (rotate) {
            transform().SetRotation(Engine::Quat::Lerp(startRotation, endRotation, t));
        }
        if (translate) {
            transform().SetPosition(startPosition + (endPosition - startPosition) * t);
        }
        co_await Engine::NextFrame{};
    }
}
