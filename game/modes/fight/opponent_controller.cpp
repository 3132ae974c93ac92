/*
 * Runs one of a pair of fighters as a small state machine that is stepped once a frame. OnStart
 * hands the clips to the animation player and enters idle; after that OnFrame turns the fighter to
 * its partner, corrects the distance and then acts on the state. The actions pass through
 * PlayAnimationInfo, which cancels what the previous action left running and records the new
 * action and its start time. The partner's own controller reads that record in AnswerPartner, so
 * the two stay in step without calling each other. Attacks, flinches and dodges end when the clip
 * stops playing, which brings the fighter back to idle.
 */
#include "game/modes/fight/opponent_controller.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/extensions.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_ENUM(OpponentController::State, none, idle, walking, attacking, takingDamage, dodging);
ENGINE_TYPE(OpponentController::AnimationInfo, Engine::NoBase, FIELDS(animClip, sfxClip, particle, actionDelay),
            METHODS(PlayParticle));
ENGINE_TYPE(OpponentController, Engine::Component,
            FIELDS(movingByKeys, controlsByKeys, shapeByKeys, changeShapeFactor, anim, targetOpponent, skinnedMesh,
                   useBlendShapes, autoPlay, optimalDistanceMin, optimalDistanceMax, optimalDistanceShiftSpeed,
                   distanceRange, state, hitAnimInfo, dodgeAnimInfo, damageAnimInfo, specialHitAnimInfo,
                   idleAnimInfo, idleWalkAnimInfo, damageShiftSpeed, damageShiftDistance),
            METHODS(DoIdle, DoASpecialHit, DoWalking));

using Engine::Input;
using Engine::KeyCode;
using Engine::Random;
using Engine::Vec3;

namespace {
constexpr int kAutoHits = 6;  // The attacks of the auto play and of the number keys: entries 0 to 5.
constexpr double kKnockBackEndWait = 0.5;  // Real seconds.

float Now() {
    return static_cast<float>(Engine::Time::GameTime());
}

/// A vector as the log writes it: "(0.00, 1.00, 0.00)".
std::string Text(Vec3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
}  // namespace

void OpponentController::AnimationInfo::PlayParticle() const {
    if (particle) {
        particle->Play();
    }
}

std::string OpponentController::AnimationInfo::Name() const {
    return animClip ? animClip->Name() : std::string();
}

// Decides in PlayAnimationInfo whether an action repeats the current one. The whole entry counts,
// so two entries that share a clip but differ in delay or sound are different actions.
bool OpponentController::AnimationInfo::operator==(const AnimationInfo& other) const {
    return animClip == other.animClip && sfxClip == other.sfxClip && particle == other.particle &&
           actionDelay == other.actionDelay;
}

void OpponentController::OnStart() {
    if (anim) {
        // The clips are added before DoIdle below, because PlayAnimationInfo starts them by name.
        // Entries without a clip are skipped, as they may carry only a sound or a particle.
        for (const auto* list : {&hitAnimInfo, &dodgeAnimInfo, &damageAnimInfo}) {
            for (const auto& info : *list) {
                if (info.animClip) {
                    anim->AddClip(*info.animClip);
                }
            }
        }
        for (const auto* info : {&specialHitAnimInfo, &idleAnimInfo, &idleWalkAnimInfo}) {
            if (info->animClip) {
                anim->AddClip(*info->animClip);
            }
        }
    }
    audio_ = &object().AddComponent<Engine::AudioSource>();
    audio_->playOnAwake = false;
    trans = &transform();
    if (useBlendShapes && skinnedMesh) {
        // Takes over the weight the mesh already has, so the first key press changes the shape
        // from there instead of jumping to a value near zero.
        currentBlendFactor = skinnedMesh->GetBlendShapeWeight(0);
    }
    DoIdle();
}

// Common entry for the actions. An entry without a clip, or a fighter without an animation player,
// still gets its start time, sound and particle.
void OpponentController::PlayAnimationInfo(const AnimationInfo& info) {
    blockToKeepOptimalDistance = false;
    // Drops a particle still waiting from the previous action and a knock-back in progress. A
    // stopped knock-back can no longer release the distance block itself, which is why the flag is
    // cleared here as well.
    StopAllRoutines();
    const std::string name = info.Name();
    if (anim && !name.empty()) {
        // The same action again is rewound, so that a second identical hit starts from its first
        // frame.
        if (info == currentAnimInfo) {
            anim->Rewind(name);
            anim->Play(name);
        } else if (anim->IsPlaying()) {
            // The fade takes half the clip but at most a quarter of a second: a 0.3 s clip fades
            // in over 0.15 s, a 1 s clip over 0.25 s.
            anim->CrossFade(name, std::clamp(info.animClip->Length() * 0.5f, 0.0f, 0.25f));
        } else {
            anim->Play(name);
        }
    }
    // Stored only after the comparison above, which needs the previous action. The partner adds
    // actionDelay to this start time to find the moment the blow lands.
    currentAnimInfo = info;
    startCurrentAnimInfo = Now();
    if (SfxManager::AudioEnabled() && info.sfxClip && audio_) {
        audio_->PlayOneShot(*info.sfxClip);
    }
    if (info.particle) {
        if (info.actionDelay > 0) {
            StartRoutine(PlayParticleLater(info, info.actionDelay), "PlayParticle");
        } else {
            info.PlayParticle();
        }
    }
}

// The entry is taken by value, so the routine keeps its own copy while it is suspended.
Engine::Routine OpponentController::PlayParticleLater(AnimationInfo info, float delay) {
    co_await Engine::RealSeconds{delay};
    info.PlayParticle();
}

void OpponentController::DoIdle() {
    state = State::idle;
    PlayAnimationInfo(idleAnimInfo);
}

void OpponentController::DoWalking() {
    state = State::walking;
    PlayAnimationInfo(idleWalkAnimInfo);
}

// An index outside the list is ignored and leaves the state and the running clip untouched, so
// keys and random picks may exceed a short list. DoADodge and DoADamage keep the same rule.
void OpponentController::DoAHit(int hitIndex) {
    if (hitIndex < 0 || hitIndex >= static_cast<int>(hitAnimInfo.size())) {
        return;
    }
    state = State::attacking;
    PlayAnimationInfo(hitAnimInfo[static_cast<size_t>(hitIndex)]);
}

void OpponentController::DoASpecialHit() {
    state = State::attacking;
    PlayAnimationInfo(specialHitAnimInfo);
}

void OpponentController::DoADodge(int dodgeIndex) {
    if (dodgeIndex < 0 || dodgeIndex >= static_cast<int>(dodgeAnimInfo.size())) {
        return;
    }
    state = State::dodging;
    PlayAnimationInfo(dodgeAnimInfo[static_cast<size_t>(dodgeIndex)]);
}

void OpponentController::DoADamage(int damageIndex) {
    if (damageIndex < 0 || damageIndex >= static_cast<int>(damageAnimInfo.size())) {
        return;
    }
    state = State::takingDamage;
    PlayAnimationInfo(damageAnimInfo[static_cast<size_t>(damageIndex)]);
    blockToKeepOptimalDistance = false;
    StopRoutine("DamageTranslate");
    // Has to come after PlayAnimationInfo, which stops all routines and would end the knock-back
    // at once.
    StartRoutine(DamageTranslate(), "DamageTranslate");
}

// Pushes the fighter backwards until it is damageShiftDistance from where it stood. With the
// defaults, 1 metre a second over 0.3 metres, that takes about 0.3 seconds of game time.
Engine::Routine OpponentController::DamageTranslate() {
    Engine::Transform& own = transform();
    const Vec3 step = -own.Forward() * (damageShiftSpeed * Engine::Time::Delta());
    Engine::Console::Error(fmt::format("DamageTranslate {}; trans.forward = {}; Translate vector = {}", object().Name(),
                                       Text(own.Forward()), Text(step)));
    const Vec3 start = own.Position();
    // Without the block KeepOptimalDistance would pull the fighter forward again as soon as the
    // push took it past the far limit.
    blockToKeepOptimalDistance = true;
    while (true) {
        // The forward axis is read anew for this step because OnFrame keeps turning the fighter to
        // its partner during the push.
        own.SetPosition(own.Position() - own.Forward() * (damageShiftSpeed * Engine::Time::Delta()));
        co_await Engine::NextFrame{};
        if (Vec3::Distance(own.Position(), start) >= damageShiftDistance) {
            break;
        }
    }
    // Holds the fighter at the end of the push for a moment before the distance correction may
    // move it again. A new action cuts this wait short.
    co_await Engine::RealSeconds{kKnockBackEndWait};
    blockToKeepOptimalDistance = false;
}

// False without a partner. By default the range of 2.3 metres lies beyond the 2.1 metre far limit,
// so a partner kept inside the band can be hit.
bool OpponentController::OpponentIsInRange() const {
    auto* partner = targetOpponent.Get();
    return partner && Vec3::Distance(transform().Position(), partner->transform().Position()) <= distanceRange;
}

// Moves along the fighter's own forward axis, so OnFrame has to turn it to the partner first. By
// default a distance of 2.5 metres shrinks by 1 metre a second until it is down to 2.1; between
// 1.6 and 2.1 nothing moves.
void OpponentController::KeepOptimalDistance() {
    auto* partner = targetOpponent.Get();
    if (blockToKeepOptimalDistance || !partner) {
        return;
    }
    Engine::Transform& own = transform();
    tmpDist = Vec3::Distance(own.Position(), partner->transform().Position());
    const float step = optimalDistanceShiftSpeed * Engine::Time::Delta();
    // A correction is written to the log as the partner leaves the band, not on every frame it stays out of it:
    // with the clock stopped by a video it never gets back and would fill the log at sixty lines a second.
    const DistanceBand band = tmpDist > optimalDistanceMax   ? DistanceBand::tooFar
                              : tmpDist < optimalDistanceMin ? DistanceBand::tooClose
                                                             : DistanceBand::inside;
    const bool entered = band != distanceBand_;
    distanceBand_ = band;
    if (tmpDist > optimalDistanceMax) {
        if (entered) {
            Engine::Console::Error(
                fmt::format("KeepOptimalDistance [ZA daleko] {}, current distance = {}", object().Name(), tmpDist));
        }
        own.SetPosition(own.Position() + own.Forward() * step);
    }
    if (tmpDist < optimalDistanceMin) {
        if (entered) {
            Engine::Console::Error(fmt::format("KeepOptimalDistance [zbyt BLISKO] {}, current distance = {}",
                                               object().Name(), tmpDist));
        }
        own.SetPosition(own.Position() - own.Forward() * step);
    }
}

// Called on each frame a key is held, so delta is a step per frame: with the default factor, three
// frames of X add 30 to the weight.
void OpponentController::ChangeBlendShape(float delta) {
    if (!useBlendShapes) {
        return;
    }
    Engine::Console::Error(
        fmt::format("ChangeBlendShape ::: delta = {}, currentBlendFactor = {}", delta, currentBlendFactor));
    currentBlendFactor += delta;
    if (skinnedMesh) {
        skinnedMesh->SetBlendShapeWeight(0, currentBlendFactor);
    }
}

void OpponentController::OnFrame() {
    // Cleared first because ReadMoveKeys writes it only when movingByKeys is set; a leftover value
    // would keep the fighter walking.
    moveVector = {};
    if (shapeByKeys) {
        if (Input::GetKey(KeyCode::Z)) {
            ChangeBlendShape(-changeShapeFactor);
        }
        if (Input::GetKey(KeyCode::X)) {
            ChangeBlendShape(changeShapeFactor);
        }
    }
    if (auto* partner = targetOpponent.Get()) {
        transform().LookAt(partner->transform().Position());
    }
    KeepOptimalDistance();
    switch (state) {
        case State::idle:
            HandleControlls();
            ReadMoveKeys();
            if (!Extensions::IsVectorZero(moveVector)) {
                // Self space, after the turn to the partner: the vertical axis moves toward or
                // away from it and the horizontal one sideways around it.
                transform().Translate(moveVector * Engine::Time::Delta(), Engine::Space::Self);
                DoWalking();
            }
            // Called in this state only, so a fighter busy with its own clip does not react.
            // Coming after HandleControlls, an answer replaces an attack begun in the same frame.
            AnswerPartner();
            if (anim && !anim->IsPlaying()) {
                PlayAnimationInfo(idleAnimInfo);
            }
            return;
        case State::walking:
            ReadMoveKeys();
            if (!Extensions::IsVectorZero(moveVector)) {
                transform().Translate(moveVector * Engine::Time::Delta(), Engine::Space::Self);
            } else {
                DoIdle();
            }
            HandleControlls();
            // Walking shares the check below: when the walk clip runs out the fighter goes idle,
            // and keys still held start the walk again on the next frame.
            [[fallthrough]];
        case State::attacking:
        case State::takingDamage:
        case State::dodging:
            // Keys and auto play are not read during an attack, flinch or dodge, so these run to
            // the end of their clip unless something outside starts another action.
            if (anim && !anim->IsPlaying()) {
                DoIdle();
            }
            return;
        case State::none:
            return;
    }
}

void OpponentController::ReadMoveKeys() {
    if (movingByKeys) {
        moveVector = {Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
    }
}

void OpponentController::AnswerPartner() {
    auto* partner = targetOpponent.Get();
    if (!partner) {
        return;
    }
    const float landing = partner->startCurrentAnimInfo + partner->currentAnimInfo.actionDelay;
    if (!waitForHit) {
        // The start time serves as the identity of an attack, so one attack is noted once however
        // long its clip goes on. The initial -1 matches no real start time.
        if (partner->state == State::attacking && partner->startCurrentAnimInfo != lastOpponentHitStartTime &&
            Now() > landing) {
            waitForHit = true;
            lastOpponentHitStartTime = partner->startCurrentAnimInfo;
        } else if (partner->state == State::attacking) {
            waitForHit = false;
        }
        return;
    }
    // While the partner is out of range the noted blow stays pending. The landing time is taken
    // from the partner's current action, so a new action on its side can postpone the answer.
    if (OpponentIsInRange() && Now() > landing) {
        if (Random::Value() > 0.5f) {
            if (!damageAnimInfo.empty()) {
                DoADamage(Random::Range(0, static_cast<int>(damageAnimInfo.size())));
            }
        } else if (!dodgeAnimInfo.empty()) {
            DoADodge(Random::Range(0, static_cast<int>(dodgeAnimInfo.size())));
        }
        // Cleared even when the chosen list is empty; the blow then passes without an answer.
        waitForHit = false;
    }
}

void OpponentController::HandleControlls() {
    if (autoPlay && Now() > allowNextAutoPlay && OpponentIsInRange()) {
        DoAHit(Random::Range(0, kAutoHits));
        // The pause counts from the start time DoAHit has just recorded, so this line must follow
        // it. An attack started at 10.0 allows the next one somewhere between 10.2 and 14.0.
        allowNextAutoPlay = startCurrentAnimInfo + Random::Range(0.2f, 4.0f);
    }
    if (!controlsByKeys) {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Q)) {
        autoPlay = !autoPlay;
    }
    if (Input::GetKeyDown(KeyCode::Alpha0)) {
        // Plays the idle clip without touching the state, unlike DoIdle.
        PlayAnimationInfo(idleAnimInfo);
    }
    constexpr KeyCode kHitKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,
                                    KeyCode::Alpha4, KeyCode::Alpha5, KeyCode::Alpha6};
    for (int i = 0; i < kAutoHits; ++i) {
        if (Input::GetKeyDown(kHitKeys[i])) {
            DoAHit(i);
        }
    }
    // Keys 7, 8 and 9 stand for dodge entries 0, 1 and 2.
    constexpr KeyCode kDodgeKeys[] = {KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9};
    for (int i = 0; i < 3; ++i) {
        if (Input::GetKeyDown(kDodgeKeys[i])) {
            DoADodge(i);
        }
    }
    if (Input::GetKeyDown(KeyCode::R)) {
        DoASpecialHit();
    }
    if (Input::GetKeyDown(KeyCode::T)) {
        DoADamage(0);
    }
    if (Input::GetKeyDown(KeyCode::Y)) {
        DoADamage(1);
    }
}
