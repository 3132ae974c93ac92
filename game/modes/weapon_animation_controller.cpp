/*
 * Shows, hides, aims and shoots one selectable weapon by playing clip sequences with matching
 * sounds and an optional particle effect. A button choice reaches HandleButtonDown, which compares
 * the index with the weapon's own and starts the show or hide; keys and the shoot flag are polled
 * each frame. These paths all end in PlayWeaponAnimationInfo, which stops the running routines
 * before it starts the new set. The flags selected, showed and firstShow carry the state between
 * choices, while the renderer list collected in OnCreate decides what is switched on and off.
 */
#include "game/modes/weapon_animation_controller.hpp"

#include <algorithm>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/pre_gameplay_board.hpp"

ENGINE_TYPE(WeaponAnimationController::WeaponAnimationInfo, Engine::NoBase,
            FIELDS(animSequence, sfxSequence, particle, particleDelay));
ENGINE_TYPE(WeaponAnimationController, Engine::Component,
            FIELDS(myIndex, startGameplayAdditionalDelay, hitDelay, awakeAnimLastFrame, showAnimInfo, hideAnimInfo,
                   aimAnimInfo, shootAnimInfo),
            METHODS(PlayShowWeapon, PlayHideWeapon, PlayAiming, PlayShoot));

namespace {
constexpr double kPendingShowSeconds = 0.3;  // Game time before a later choice comes up.
// The first name belongs to a routine and the second to a delayed call, so each is cancelled
// through its own function.
constexpr std::string_view kPendingShow = "PendingShow";
constexpr std::string_view kHideRenderers = "HideRenderers";
}  // namespace

void WeaponAnimationController::WeaponAnimationInfo::PlayParticle() const {
    if (particle) {
        particle->Play();
    }
}

void WeaponAnimationController::OnCreate() {
    playShoot = false;
    anim_ = GetComponent<Engine::AnimationPlayer>();
    if (!anim_) {
        anim_ = FindInChildren<Engine::AnimationPlayer>(true);
    }
    animNames.clear();
    if (anim_) {
        for (const auto& clip : anim_->clips) {
            if (clip) {
                animNames.push_back(clip->Name());
            }
        }
        // Despite its name, awakeAnimLastFrame is an index into animNames. A value outside the
        // list, such as -1, leaves the model's pose alone.
        if (awakeAnimLastFrame >= 0 && awakeAnimLastFrame < static_cast<int>(animNames.size())) {
            const auto& rest = animNames[static_cast<size_t>(awakeAnimLastFrame)];
            anim_->Play(rest);
            if (auto* state = anim_->State(rest)) {
                // Normalized time 1 is the clip's end, and sampling straight away puts the model
                // into that pose without waiting for the animation to advance.
                state->SetNormalizedTime(1);
            }
            anim_->Sample();
        }
    }
    audio_ = GetComponent<Engine::AudioSource>();
    selected = false;
    PreGameplayBoard::OnButtonDownEvent.Add(*this, &WeaponAnimationController::HandleButtonDown);
    firstShow = true;
    std::vector<Engine::Renderer*> renderers;
    object().FindAllInChildren<Engine::Renderer>(renderers, true);
    // The search may or may not return this object's own renderer, so it is added only when absent
    // and is listed once.
    if (auto* own = GetComponent<Engine::Renderer>(); own && std::find(renderers.begin(), renderers.end(), own) == renderers.end()) {
        renderers.push_back(own);
    }
    renderers_.clear();
    for (auto* renderer : renderers) {
        // Particles show by playing; only the model's own look goes on and off.
        if (!dynamic_cast<Engine::ParticleSystem*>(renderer)) {
            renderers_.emplace_back(renderer);
        }
    }
    // The weapon stays invisible until its index is chosen.
    SetRenderersEnabled(false);
}

void WeaponAnimationController::OnDestroy() {
    PreGameplayBoard::OnButtonDownEvent.Remove(*this, &WeaponAnimationController::HandleButtonDown);
}

void WeaponAnimationController::SetRenderersEnabled(bool enabled) {
    for (const auto& renderer : renderers_) {
        if (renderer) {
            renderer->SetEnabled(enabled);
        }
    }
}

bool WeaponAnimationController::Visible() const {
    return std::any_of(renderers_.begin(), renderers_.end(),
                       [](const auto& renderer) { return renderer && renderer->Enabled(); });
}

// Only a change acts: choosing a weapon already shown does nothing. The first show plays at once,
// later ones wait in PendingShow. Choosing again during that wait restarts it, because showed is
// still false.
void WeaponAnimationController::HandleButtonDown(int buttonIndex) {
    selected = buttonIndex == myIndex;
    if (selected && !showed) {
        // A hide still to come from an earlier choice would switch the weapon off again under its show.
        CancelCalls(kHideRenderers);
        SetRenderersEnabled(true);
        if (firstShow) {
            PlayWeaponAnimationInfo(showAnimInfo, false);
            showed = true;
            firstShow = false;
        } else {
            StopRoutine(kPendingShow);
            StartRoutine(PendingShow(), std::string(kPendingShow));
        }
    } else if (!selected && showed) {
        PlayWeaponAnimationInfo(hideAnimInfo, true);
        showed = false;
    } else if (!selected) {
        StopRoutine(kPendingShow);
    }
}

Engine::Routine WeaponAnimationController::PendingShow() {
    co_await Engine::GameSeconds{kPendingShowSeconds};
    PlayWeaponAnimationInfo(showAnimInfo, false);
    showed = true;
}

void WeaponAnimationController::OnFrame() {
    // The flag is consumed once: a selected weapon plays its shot, and disabling the component
    // then ends the polling in either case.
    if (playShoot) {
        if (selected) {
            PlayWeaponAnimationInfo(shootAnimInfo, false);
        }
        SetEnabled(false);  // The run has started: no more keys or choices.
        return;
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::S)) {
        PlayShowWeapon();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::H)) {
        PlayHideWeapon();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        PlayShoot();
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::A)) {
        PlayAiming();
    }
}

// Plays the sequence alone; selected, showed and the renderers keep their values, unlike a show
// through HandleButtonDown.
void WeaponAnimationController::PlayShowWeapon() {
    PlayWeaponAnimationInfo(showAnimInfo, false);
}
void WeaponAnimationController::PlayHideWeapon() {
    PlayWeaponAnimationInfo(hideAnimInfo, true);
}
void WeaponAnimationController::PlayAiming() {
    PlayWeaponAnimationInfo(aimAnimInfo, false);
}
void WeaponAnimationController::PlayShoot() {
    PlayWeaponAnimationInfo(shootAnimInfo, false);
}

void WeaponAnimationController::PlayWeaponAnimationInfo(const WeaponAnimationInfo& info, bool hideAtEnd) {
    // Cuts off the previous action's remaining sounds, its delayed particle and a waiting show, so
    // that they don't run into the new action.
    StopAllRoutines();
    const float total = PlayAnimSequence(info.animSequence);
    if (hideAtEnd) {
        CancelCalls(kHideRenderers);
        // The model must stay visible while its hide clips play. Clips of 0.5 and 1.0 seconds
        // switch the renderers off after 1.5; with no playable clip the delay is 0.
        CallLater(std::string(kHideRenderers), total, [this] { SetRenderersEnabled(false); });
    }
    if (SfxManager::AudioEnabled()) {
        StartRoutine(PlaySfxSequence(info.sfxSequence));
    }
    if (info.particle) {
        if (info.particleDelay > 0) {
            StartRoutine(PlayParticleAfter(info.particle, info.particleDelay));
        } else {
            info.PlayParticle();
        }
    }
}

// Returns the summed length of the valid clips, without subtracting cross-fade overlap. Indices
// out of range are skipped and don't use up the first slot, so the first valid clip is still the
// one that interrupts.
float WeaponAnimationController::PlayAnimSequence(const std::vector<int>& sequence) {
    float total = 0;
    if (!anim_) {
        return total;
    }
    bool first = true;
    for (const int index : sequence) {
        if (index < 0 || index >= static_cast<int>(animNames.size())) {
            continue;
        }
        const auto& name = animNames[static_cast<size_t>(index)];
        const auto* state = anim_->State(name);
        const float length = state ? state->Length() : 0;
        if (anim_->IsPlaying()) {
            if (first) {
                // The fade takes half the clip up to a quarter second: a 0.3 second clip fades
                // over 0.15, a 2 second clip over 0.25.
                anim_->CrossFade(name, std::clamp(length * 0.5f, 0.0f, 0.25f));
            } else {
                // Later clips queue up behind the first; cross-fading here would cut off the one
                // just started.
                anim_->PlayQueued(name);
            }
        } else {
            anim_->Play(name);
        }
        first = false;
        total += length;
    }
    return total;
}

// The list is taken by value because the routine outlives the call that starts it.
Engine::Routine WeaponAnimationController::PlaySfxSequence(std::vector<Engine::Ref<Engine::AudioClip>> clips) {
    for (const auto& clip : clips) {
        if (!clip || !audio_) {
            continue;
        }
        audio_->clip = clip;
        audio_->Play();
        // Waiting out each clip keeps the next one from replacing it on the shared audio source.
        co_await Engine::GameSeconds{clip->Length()};
    }
}

Engine::Routine WeaponAnimationController::PlayParticleAfter(Engine::Ref<Engine::ParticleSystem> particle,
                                                             float seconds) {
    // This delay runs in real time, whereas the sounds and the pending show wait in game time, so
    // a changed time scale shifts them against each other.
    co_await Engine::RealSeconds{seconds};
    // The particle system may have been destroyed during the wait, so the reference is tested
    // again.
    if (particle) {
        particle->Play();
    }
}
