/*
 * Runs one fighter, the player's or the opponent's, as a state machine over named animations. A
 * hit from a button, a key or auto-play plays on the attacker and at the same moment starts a
 * delayed routine on the target, which takes life and picks a reaction: damage, dodge or
 * counter-attack, mostly with a knock-back. The two instances read each other's state and
 * currentAnimInfo, so both must be kept right on each change of action. OnFrame raises queued
 * blocks, keeps the distance and returns to idle. The fight ends with either the win animation or
 * the ragdoll.
 */
#include "game/modes/fight/fighter_controller.hpp"

#include <algorithm>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/fight/fighter_life_controller.hpp"
#include "game/modes/fight/fighter_parameters.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_ENUM(FighterController::State, none, idle, walking, attacking, takingDamage, dodging, block);
ENGINE_ENUM(FighterController::Skin, bright, dark, glove_or_shoe);
ENGINE_TYPE(FighterController::AnimationInfo, Engine::NoBase,
            FIELDS(animClip, sfxClip, actionPosition, actionDelay, isAHit));
ENGINE_TYPE(FighterController, Engine::Component,
            FIELDS(fighterSkin, movingByKeys, controlsByKeys, shapeByKeys, changeShapeFactor, anim, targetOpponent,
                   skinnedMesh, useBlendShapes, autoPlay, optimalDistanceMin, optimalDistanceMax, fighterParameters,
                   fighterHealthController, particlesContainer, blockParticleTrans, blockClips, distanceRange, state,
                   hitAnimInfo, hit2AnimInfo, dodgeAnimInfo, damageAnimInfo, specialHitAnimInfo, idleAnimInfo,
                   idleWalkAnimInfo, winAnimInfo, blockEnableAnimInfo, blockDisableAnimInfo, autoDodgeChance,
                   ragdollObject, ragdollMainRigid, useHitShakeAnim, hitShake1AnimClip, hitShakeSeparationPositionY,
                   hitShake2AnimClip, damageShiftSpeed, damageShiftDistance),
            METHODS(Button_DoAHit, Button_DoAHit2, Button_DoASpecialHit, Button_DoABlockStart, Button_DoABlockEnd,
                    DoASpecialHit, DoIdle, DoWalking, TryToTakeHit, QueueWinAnim, EnableRagdoll, PlayBlockSfx));

using Engine::Random;
using Engine::Vec3;

namespace {
// Caps for the redraw loops below: a list with one entry can never offer a different one, and the
// cap is what lets the loop finish.
constexpr int kParticleRedraws = 10001;
constexpr int kIndexRedraws = 100001;
constexpr float kGlanceFactor = 0.33f;     // Knock-back of a hit that glances off a counter-attack.
constexpr float kBlockedLife = 0.2f;       // What a blocked opponent hit takes off the player.
constexpr float kUnblockedLife = 0.5f;     // What an unblocked one takes.
constexpr int kFreeReactions = 4;          // Hits after which the opponent hits back.
constexpr float kShakeWeight = 0.5f;
constexpr float kShakeFade = 0.033f;       // Seconds.
constexpr float kKnockBackStartWait = 0.1f;  // Real seconds.
constexpr float kKnockBackEndWait = 0.5f;    // Real seconds.
constexpr std::string_view kKnockBack = "BackForceTranslate";

// Animation starts and the time of the next auto hit are both stamped with this clock, so they can
// be compared and added.
float Now() {
    return static_cast<float>(Engine::Time::GameTime());
}
}  // namespace

std::string FighterController::AnimationInfo::Name() const {
    return animClip ? animClip->Name() : std::string();
}

bool FighterController::AnimationInfo::operator==(const AnimationInfo& other) const {
    return animClip == other.animClip && sfxClip == other.sfxClip && actionPosition == other.actionPosition &&
           actionDelay == other.actionDelay && isAHit == other.isAHit;
}

bool FighterController::IsFightScene() {
    return Engine::SceneObject::FindAll<FighterController>().size() >= 2;
}

Engine::Transform& FighterController::Trans() {
    if (!trans_) {
        trans_ = &transform();
    }
    return *trans_;
}

// The role hangs on this reference alone, not on autoPlay or the key flags. Reactions, life loss
// and the ragdoll's force all branch on it.
bool FighterController::IsPlayer() const {
    return static_cast<bool>(fighterParameters);
}

// The start

void FighterController::OnCreate() {
    // The player's fighter is the one that carries the strength of the upgrades.
    if (!fighterParameters) {
        fighterParameters = GetComponent<FighterParameters>();
    }
    if (!fighterHealthController) {
        fighterHealthController = GetComponent<FighterLifeController>();
    }
}

void FighterController::OnStart() {
    StartRoutine(StartCoro(), "StartCoro");
}

Engine::Routine FighterController::StartCoro() {
    // Until an opponent turns up nothing below runs, and OnFrame skips a fighter whose state is
    // none.
    while (!FindOpponent()) {
        co_await Engine::NextFrame{};
    }
    if (ragdollObject) {
        ragdollObject->SetActive(false);
    }
    audio_ = &object().AddComponent<Engine::AudioSource>();
    audio_->playOnAwake = false;
    // Clips are played by name later, so they have to be in the animation player before the first
    // PlayAnimationInfo.
    RegisterClips();
    if (useBlendShapes && skinnedMesh) {
        // Key changes are added to the weight the model starts with instead of jumping to 0.
        currentBlendFactor = skinnedMesh->GetBlendShapeWeight(0);
    }
    CollectRagdollChildren();
    // Distance covered per second by KeepOptimalDistance; the opponent adjusts slightly faster
    // than the player.
    optimalDistanceShiftSpeed = IsPlayer() ? 2.1f : 2.3f;
    state = State::idle;
    PlayAnimationInfo(idleAnimInfo);
}

bool FighterController::FindOpponent() {
    if (targetOpponent) {
        return true;
    }
    FighterController* found = nullptr;
    for (auto* fighter : Engine::SceneObject::FindAll<FighterController>()) {
        if (fighter != this) {
            // The search does not stop at the first match, so with more than two fighters the last
            // one found wins.
            found = fighter;
        }
    }
    targetOpponent = found;
    return found != nullptr;
}

void FighterController::RegisterClip(const Engine::Ref<Engine::AnimationClip>& clip) {
    if (anim && clip) {
        anim->AddClip(*clip);
    }
}

void FighterController::RegisterClips() {
    for (const auto* list : {&hitAnimInfo, &hit2AnimInfo, &dodgeAnimInfo, &damageAnimInfo}) {
        for (const auto& info : *list) {
            RegisterClip(info.animClip);
        }
    }
    for (const auto* info : {&specialHitAnimInfo, &idleAnimInfo, &idleWalkAnimInfo, &winAnimInfo}) {
        RegisterClip(info->animClip);
    }
    if (useHitShakeAnim) {
        RegisterClip(hitShake1AnimClip);
        RegisterClip(hitShake2AnimClip);
    }
    RegisterClip(blockEnableAnimInfo.animClip);
    RegisterClip(blockDisableAnimInfo.animClip);
}

void FighterController::CollectRagdollChildren() {
    ragdollChilds.clear();
    animationChilds.clear();
    ragdollChildsRigids.clear();
    if (ragdollObject) {
        // SetRigidRagdoll pairs this list with animationChilds by index, so both skeletons must
        // list their nodes in the same order.
        RagdollController::CollectChildren(ragdollChilds, ragdollObject->transform());
    }
    if (anim) {
        RagdollController::CollectChildren(animationChilds, anim->transform());
    }
    for (auto& node : ragdollChilds) {
        if (auto* body = node ? node->GetComponent<Engine::Body>() : nullptr) {
            // Kinematic bodies ignore gravity and forces, which keeps the ragdoll together until
            // the knock-out releases it.
            body->SetKinematic(true);
            ragdollChildsRigids.emplace_back(body);
        }
    }
}

// Actions

void FighterController::PlayAnimationInfo(const AnimationInfo& info) {
    // A new animation hands the distance back to KeepOptimalDistance, even if a knock-back is
    // still running.
    blockToKeepOptimalDistance = false;
    const std::string name = info.Name();
    if (anim && !name.empty()) {
        if (anim->IsPlaying()) {
            // The same move again starts over from its beginning; a different one is faded in.
            if (info == currentAnimInfo) {
                anim->Rewind(name);
                anim->Play(name);
            } else {
                const float length = info.animClip->Length();
                // Half the clip's length, at most 0.25 s: a clip of 0.3 s fades in over 0.15 s,
                // one of 1 s over 0.25 s.
                anim->CrossFade(name, std::clamp(length * 0.5f, 0.0f, 0.25f));
            }
        } else {
            anim->Play(name);
        }
    }
    // Stored after the comparison above, which needs the previous move, and even when no clip
    // could be played, because the other fighter reads isAHit and actionPosition from it.
    currentAnimInfo = info;
    if (info.isAHit) {
        lastHitAnimInfo = info;
    }
    startCurrentAnimInfo = Now();
    // The delay is the time from the start of the move to its impact, when sound and particles are
    // due.
    if (info.actionDelay > 0) {
        StartRoutine(ActionEffectsCoro(info, info.actionDelay), "ActionEffects");
    } else {
        ActionEffects(info);
    }
}

// The info is taken by value: a reference could dangle by the time the routine resumes.
Engine::Routine FighterController::ActionEffectsCoro(AnimationInfo info, float delay) {
    co_await Engine::RealSeconds{delay};
    ActionEffects(info);
}

void FighterController::ActionEffects(const AnimationInfo& info) {
    bool blocked = false;
    if (auto* node = info.actionPosition.Get()) {
        auto* opponent = targetOpponent.Get();
        // The block is judged at the moment of impact, so an opponent who raises it during the
        // delay still blocks. A move without an actionPosition skips this test and plays its
        // normal sound.
        if (info.isAHit && opponent && opponent->state == State::block) {
            blocked = true;
            PlayBlockParticle(*node);
            Vibration::PlayLightVibe(false);
        } else {
            PlayHitParticle(*node);
        }
    }
    if (SfxManager::AudioEnabled()) {
        if (blocked) {
            PlayBlockSfx();
        } else if (auto* clip = info.sfxClip.Get()) {
            // Hits vary a little in pitch so that repeated ones do not sound alike; other moves
            // keep theirs.
            PlaySfx(*clip, info.isAHit ? Random::Range(0.85f, 1.05f) : 1.0f);
        }
    }
    if (info.isAHit) {
        Vibration::PlayMediumVibe(false);
    }
}

void FighterController::PlaySfx(Engine::AudioClip& clip, float pitch) {
    if (audio_) {
        audio_->pitch = pitch;
        audio_->PlayOneShot(clip);
    }
}

void FighterController::PlayHitParticle(Engine::Transform& node) {
    if (particlesContainer.empty()) {
        return;
    }
    const int count = static_cast<int>(particlesContainer.size());
    int index = Random::Range(0, count);
    // Draws until the effect differs from the last one. With a single effect the loop runs to its
    // cap and the same one plays again.
    for (int i = 0; i < kParticleRedraws && index == lastRandomParticleIndex; ++i) {
        index = Random::Range(0, count);
    }
    lastRandomParticleIndex = index;
    auto* effect = particlesContainer[static_cast<size_t>(index)].Get();
    if (!effect) {
        return;
    }
    const Vec3 at = node.Position();
    // Height and depth come from the node, but x is forced to 0, unlike in PlayBlockParticle,
    // which takes the whole position.
    effect->transform().SetPosition({0, at.y, at.z});
    effect->transform().SetRotation(node.Rotation());
    if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) {
        particles->Play();
    }
}

void FighterController::PlayBlockParticle(Engine::Transform& node) {
    if (fighterHealthController) {
        fighterHealthController->SuccessfullBlock();
    }
    if (auto* effect = blockParticleTrans.Get()) {
        effect->SetPosition(node.Position());
        effect->SetRotation(node.Rotation());
        if (auto* particles = effect->GetComponent<Engine::ParticleSystem>()) {
            particles->Play();
        }
    }
}

void FighterController::PlayBlockSfx() {
    if (blockClips.empty()) {
        return;
    }
    if (auto* clip = blockClips[static_cast<size_t>(Random::Range(0, static_cast<int>(blockClips.size())))].Get()) {
        PlaySfx(*clip, 1);
    }
}

// Hits

int FighterController::GetRandomIndex(bool even, int maxIndex) {
    // True for an index of the unwanted parity. With one move in the list an odd index can't be
    // drawn, so after the capped redraws index 0 is returned anyway; callers get an index of the
    // wrong parity rather than none.
    const auto wrong = [even](int value) { return even ? value % 2 != 0 : value % 2 == 0; };
    int index = Random::Range(0, maxIndex + 1);
    for (int i = 0; i < kIndexRedraws && wrong(index); ++i) {
        index = Random::Range(0, maxIndex + 1);
    }
    return index;
}

// Successive presses alternate between even and odd entries of the list: with four hits one press
// draws 0 or 2, the next 1 or 3. The flag flips even if DoAHit then refuses, as it does outside
// gameplay or for an empty list.
void FighterController::Button_DoAHit() {
    const bool even = !evenHit;
    evenHit = !evenHit;
    DoAHit(GetRandomIndex(even, static_cast<int>(hitAnimInfo.size()) - 1));
}

void FighterController::Button_DoAHit2() {
    if (hit2AnimInfo.empty()) {
        return;
    }
    // The second set keeps its own flag, so mixing the two buttons does not disturb either
    // alternation.
    const bool even = !evenHit2;
    evenHit2 = !evenHit2;
    DoAHit2(GetRandomIndex(even, static_cast<int>(hit2AnimInfo.size()) - 1));
}

void FighterController::DoAHit(int hitIndex) {
    if (!GameManager::inGameplay || hitIndex < 0 || hitIndex >= static_cast<int>(hitAnimInfo.size())) {
        return;
    }
    state = State::attacking;
    const AnimationInfo info = hitAnimInfo[static_cast<size_t>(hitIndex)];
    PlayAnimationInfo(info);
    if (auto* opponent = targetOpponent.Get()) {
        // The target is told at the start of the move and waits out the same delay itself, so its
        // reaction falls together with the impact.
        opponent->TryToTakeHit(info.actionDelay);
    }
    // The counter-attack counts as forced until its impact; from then on TakeHitCoro treats the
    // player's hits normally again.
    if (forcedHit) {
        StartRoutine(ClearForcedHitCoro(info.actionDelay), "ClearForcedHit");
    }
}

void FighterController::DoAHit2(int hitIndex) {
    if (!GameManager::inGameplay || hitIndex < 0 || hitIndex >= static_cast<int>(hit2AnimInfo.size())) {
        return;
    }
    state = State::attacking;
    const AnimationInfo info = hit2AnimInfo[static_cast<size_t>(hitIndex)];
    PlayAnimationInfo(info);
    if (auto* opponent = targetOpponent.Get()) {
        opponent->TryToTakeHit(info.actionDelay);
    }
    if (forcedHit) {
        StartRoutine(ClearForcedHitCoro(info.actionDelay), "ClearForcedHit");
    }
}

Engine::Routine FighterController::ClearForcedHitCoro(float delay) {
    co_await Engine::RealSeconds{delay};
    forcedHit = false;
}

void FighterController::Button_DoASpecialHit() {
    DoASpecialHit();
}

// Unlike the ordinary hits this neither asks for gameplay nor starts TakeHit on the opponent; it
// plays the move and its effects.
void FighterController::DoASpecialHit() {
    state = State::attacking;
    PlayAnimationInfo(specialHitAnimInfo);
}

void FighterController::TryToTakeHit(float hitActionDelay) {
    StartRoutine(TakeHitCoro(hitActionDelay), "TakeHit");
}

Engine::Routine FighterController::TakeHitCoro(float hitActionDelay) {
    co_await Engine::GameSeconds{hitActionDelay};
    // An opponent in the middle of a forced counter-attack shrugs the hit off: a third of the
    // knock-back, a shake, no life lost and no step of the counter.
    if (!IsPlayer() && forcedHit && currentAnimInfo.isAHit) {
        BackForceTranslate(kGlanceFactor);
        PlayHitSHake();
        co_return;
    }
    auto* attacker = targetOpponent.Get();
    // A hit by the opponent is dropped if another animation, such as a damage reaction, has
    // replaced it before the impact. The player's hit counts even then.
    if (!attacker || (!attacker->IsPlayer() && !attacker->currentAnimInfo.isAHit)) {
        co_return;
    }
    PlayHitSHake();
    if (IsPlayer()) {
        // A block still costs some life, but it spares the player the damage animation and the
        // knock-back.
        if (state == State::block) {
            if (fighterHealthController) {
                fighterHealthController->DecLife(kBlockedLife, 0);
            }
        } else {
            if (fighterHealthController) {
                fighterHealthController->DecLife(kUnblockedLife, 0);
            }
            DoADamage();
        }
        co_return;
    }
    const float power = attacker->fighterParameters ? attacker->fighterParameters->HitPower() : 0.0f;
    if (fighterHealthController) {
        // Spreads the damage by a tenth either way: a power of 10 takes between 9 and 11.
        fighterHealthController->DecLife(Random::Range(0.9f, 1.1f) * power, 0);
    }
    const int counted = forceHitCounter++;
    // After a reset, counted is 0 to 4 for the next five hits, so the sixth gets past this branch
    // at the latest, and a failed first draw gets there sooner. With autoDodgeChance at 0.2, a hit
    // in that range leads to damage in 64% of cases, to a dodge in 16% and to the forced part
    // below in 20%.
    if (counted <= kFreeReactions && Random::Value() > autoDodgeChance) {
        if (Random::Value() > autoDodgeChance) {
            DoADamage();
        } else if (!dodgeAnimInfo.empty()) {
            DoADodge(Random::Range(0, static_cast<int>(dodgeAnimInfo.size())));
            BackForceTranslate(1);
        }
        co_return;
    }
    forceHitCounter = 0;
    // The first time through, the opponent takes the damage and merely gets the flag, which makes
    // HandleControlls strike without waiting for its timer. If the flag is still up from before,
    // the counter-attack starts right here.
    if (forcedHit && !hitAnimInfo.empty()) {
        DoAHit(Random::Range(0, static_cast<int>(hitAnimInfo.size())));
    } else {
        DoADamage();
    }
    // Set after DoAHit, whose own timer clears it again at that hit's impact.
    forcedHit = true;
}

void FighterController::PlayHitSHake() {
    if (IsPlayer() || !useHitShakeAnim || !anim) {
        return;
    }
    auto* attacker = targetOpponent.Get();
    auto* node = attacker ? attacker->currentAnimInfo.actionPosition.Get() : nullptr;
    // The height of the attacker's striking node at this moment chooses between the two shakes;
    // without a node the first is used.
    const bool high = node && node->Position().y > hitShakeSeparationPositionY;
    const auto& clip = high ? hitShake2AnimClip : hitShake1AnimClip;
    if (clip) {
        // Blended in at part weight, so the shake lies over the current animation without
        // replacing it or touching currentAnimInfo.
        anim->Blend(clip->Name(), kShakeWeight, kShakeFade);
    }
}

// Reactions

void FighterController::DoADamage() {
    // A fighter about to play the win animation no longer reacts, as a reaction would hold the win
    // back.
    if (forceWinAnim || damageAnimInfo.empty()) {
        return;
    }
    const int count = static_cast<int>(damageAnimInfo.size());
    if (count > 2) {
        int index = Random::Range(0, count);
        // With three or more entries a different index exists, so the loop simply goes on until it
        // is drawn; the counter decides when to log, not when to stop.
        for (int i = 0; index == lastDamageIndex; ++i) {
            if (i >= kIndexRedraws) {
                Engine::Console::Error("wd expired");
            }
            index = Random::Range(0, count);
        }
        lastDamageIndex = index;
        DoADamage(index);
        return;
    }
    // One or two reactions take turns.
    const int index = std::clamp(lastDamageIndex + 1, 0, count - 1);
    // With two entries and lastDamageIndex at -1 the calls give 0, 1, 0, 1: after the last entry
    // the memory goes back to -1. With one entry the index is 0 each time.
    lastDamageIndex = index == count - 1 ? -1 : index;
    DoADamage(index);
}

void FighterController::DoADamage(int damageIndex) {
    if (forceWinAnim) {
        return;
    }
    // The push comes before the checks below, so a fighter whose animation is not interrupted is
    // still driven back.
    BackForceTranslate(1);
    if (damageIndex < 0 || damageIndex >= static_cast<int>(damageAnimInfo.size())) {
        return;
    }
    // An opponent's hit is not cut short in its first half: with a clip of 1 s, damage at 0.4 s
    // lets it go on, while at 0.5 s the reaction takes over. The player is interrupted at any
    // point.
    if (!currentAnimInfo.isAHit || IsPlayer() || IsCurrentAnimationProgressReached(0.5f)) {
        state = State::takingDamage;
        PlayAnimationInfo(damageAnimInfo[static_cast<size_t>(damageIndex)]);
        blockToKeepOptimalDistance = false;
    }
}

void FighterController::DoADodge(int dodgeIndex) {
    if (forceWinAnim || dodgeIndex < 0 || dodgeIndex >= static_cast<int>(dodgeAnimInfo.size())) {
        return;
    }
    state = State::dodging;
    PlayAnimationInfo(dodgeAnimInfo[static_cast<size_t>(dodgeIndex)]);
}

void FighterController::DoIdle() {
    state = State::idle;
    PlayAnimationInfo(idleAnimInfo);
}

void FighterController::DoWalking() {
    state = State::walking;
    PlayAnimationInfo(idleWalkAnimInfo);
}

bool FighterController::IsCurrentAnimationProgressReached(float threshold) const {
    const float length = currentAnimInfo.animClip ? currentAnimInfo.animClip->Length() : 0.0f;
    // No clip, or one of no length, counts as finished, which also avoids the division by 0.
    if (length <= 0) {
        return true;
    }
    return Engine::Math::Clamp01(threshold) <= (Now() - startCurrentAnimInfo) / length;
}

bool FighterController::Dodging() const {
    // Judged by clip name and not by state, so it stays true for as long as a dodge is the last
    // move started.
    const std::string current = currentAnimInfo.Name();
    return !current.empty() && std::any_of(dodgeAnimInfo.begin(), dodgeAnimInfo.end(),
                                           [&](const AnimationInfo& info) { return info.Name() == current; });
}

bool FighterController::OpponentIsInRange() const {
    auto* opponent = targetOpponent.Get();
    return opponent && Vec3::Distance(transform().Position(), opponent->transform().Position()) <= distanceRange;
}

// The knock-back

void FighterController::BackForceTranslate(float factor) {
    // A stopped routine never reaches its own last lines, so the flag is cleared for it here. The
    // new push replaces the old one; they do not add up.
    if (translateCor) {
        StopRoutine(kKnockBack);
        translateCor = false;
    }
    shiftFactor = factor;
    if (!targetOpponent) {
        return;
    }
    StartRoutine(BackForceTranslateCoro(), std::string(kKnockBack));
}

Engine::Routine FighterController::BackForceTranslateCoro() {
    translateCor = true;
    // The distance pushed is measured from here, so the fighter's own shifts during the first wait
    // count towards it.
    const Vec3 start = Trans().Position();
    blockToKeepOptimalDistance = true;
    // Working copies in fields, not locals, so that OnTriggerStay can cut the push short from
    // outside.
    currentDamageShiftSpeed = damageShiftSpeed;
    currentDamageShiftDistance = damageShiftDistance * shiftFactor;
    if (auto* opponent = targetOpponent.Get(); opponent && opponent->IsPlayer() && opponent->fighterParameters) {
        // The player's upgrades decide how far the opponent flies: a factor of 0.5 gives 0.83 of
        // the speed and 0.6 of the distance, and from 0.9 up both are full.
        const float f = opponent->fighterParameters->UpgradesMultipliedFactor();
        currentDamageShiftSpeed *= Engine::Math::Clamp01(f + 0.33f);
        currentDamageShiftDistance *= Engine::Math::Clamp01(f + 0.1f);
    }
    co_await Engine::RealSeconds{kKnockBackStartWait};
    while (true) {
        auto* opponent = targetOpponent.Get();
        // The push also ends when the opponent is gone or the gap exceeds one and a half times the
        // fighting range.
        if (!opponent || Vec3::Distance(Trans().Position(), opponent->Trans().Position()) > 1.5f * distanceRange) {
            break;
        }
        // OnFrame keeps the fighter turned to its opponent, so minus forward leads straight away
        // from it.
        Trans().SetPosition(Trans().Position() - Trans().Forward() * (currentDamageShiftSpeed * Engine::Time::Delta()));
        co_await Engine::NextFrame{};
        if (Vec3::Distance(Trans().Position(), start) >= currentDamageShiftDistance) {
            break;
        }
    }
    // Holds the gap open for a moment; otherwise KeepOptimalDistance would walk the fighter back
    // in at once.
    co_await Engine::RealSeconds{kKnockBackEndWait};
    blockToKeepOptimalDistance = false;
    translateCor = false;
}

void FighterController::OnTriggerStay(Engine::Collider& other) {
    if (other.object().Layer() == RearWheelDrive::CarLayerValue()) {
        return;
    }
    // With both at 0 the knock-back takes no further step, and its distance check is met on the
    // next pass. The next knock-back fills them in again.
    currentDamageShiftSpeed = 0;
    currentDamageShiftDistance = 0;
}

// The block

void FighterController::Button_DoABlockStart() {
    // A request only: OnFrame raises the block, and until then IsBlocking already reports it.
    forceQueueBlockAnim = true;
}

void FighterController::Button_DoABlockEnd() {
    // The release came before OnFrame took up the request, so there is no block to lower yet.
    if (forceQueueBlockAnim) {
        forceQueueBlockAnim = false;
        return;
    }
    // In other states a release changes nothing, so it can't cut off a hit or a damage reaction.
    if (state == State::block) {
        PlayAnimationInfo(blockDisableAnimInfo);
        state = State::idle;
        PlayAnimationInfo(idleAnimInfo);
    }
}

bool FighterController::IsBlocking() const {
    return forceQueueBlockAnim || state == State::block;
}

// The end of the fight

void FighterController::QueueWinAnim() {
    // The current animation is allowed to finish first; OnFrame starts the win once nothing is
    // playing.
    forceWinAnim = true;
}

void FighterController::EnableRagdoll() {
    SetRigidRagdoll();
}

void FighterController::SetRigidRagdoll() {
    // A second call would copy the pose onto a falling body and push it again.
    if (physicRagdollEnabled) {
        return;
    }
    physicRagdollEnabled = true;
    // Copies the animated pose bone by bone, so that the ragdoll appears just where the animated
    // body disappears. The shorter list sets the limit in case the skeletons differ.
    const size_t count = std::min(ragdollChilds.size(), animationChilds.size());
    for (size_t i = 0; i < count; ++i) {
        if (ragdollChilds[i] && animationChilds[i]) {
            ragdollChilds[i]->SetPosition(animationChilds[i]->Position());
            ragdollChilds[i]->SetRotation(animationChilds[i]->Rotation());
        }
    }
    if (ragdollObject) {
        ragdollObject->SetActive(true);
    }
    if (anim) {
        anim->object().SetActive(false);
    }
    for (auto& body : ragdollChildsRigids) {
        if (body) {
            // Physics takes over after the pose has been set; released earlier, the bodies would
            // start from their old places.
            body->SetKinematic(false);
            body->SetInterpolation(Engine::Interpolation::Interpolate);
        }
    }
    auto* tuning = GlobalPlayerFighterParameters::Instance();
    if (ragdollMainRigid && tuning) {
        const Vec3 force = Trans().Rotation().Inverse() * tuning->GetRagdollForce(IsPlayer());
        ragdollMainRigid->AddForce(force, Engine::ForceKind::Impulse);
    }
}

// Each frame

void FighterController::OnFrame() {
    // Tested before the gameplay check, because the win is played when the run may already be
    // over. Disabling the component afterwards keeps later frames from starting the animation
    // again.
    if (forceWinAnim && anim && !anim->IsPlaying()) {
        PlayAnimationInfo(winAnimInfo);
        SetEnabled(false);
        return;
    }
    if (!GameManager::inGameplay || state == State::none) {
        return;
    }
    // Taken up ahead of the state switch, so a block breaks off whatever the fighter is doing, a
    // hit included.
    if (forceQueueBlockAnim) {
        forceQueueBlockAnim = false;
        state = State::block;
        PlayAnimationInfo(blockEnableAnimInfo);
    }
    // ReadMoveKeys writes this just for fighters moved by keys and not in each state, so last
    // frame's value must not linger.
    moveVector = {};
    if (shapeByKeys) {
        if (Engine::Input::GetKey(Engine::KeyCode::Z)) {
            ChangeBlendShape(-changeShapeFactor);
        }
        if (Engine::Input::GetKey(Engine::KeyCode::X)) {
            ChangeBlendShape(changeShapeFactor);
        }
    }
    if (auto* opponent = targetOpponent.Get()) {
        // Turning comes before any movement, since KeepOptimalDistance and the key movement both
        // work along the fighter's own axes.
        Trans().LookAt(opponent->Trans().Position());
    } else {
        FindOpponent();
    }
    KeepOptimalDistance();
    switch (state) {
        case State::idle:
            HandleControlls();
            ReadMoveKeys();
            if (!Extensions::IsVectorZero(moveVector)) {
                Trans().Translate(moveVector * Engine::Time::Delta(), Engine::Space::Self);
                DoWalking();
            }
            if (anim && !anim->IsPlaying()) {
                PlayAnimationInfo(idleAnimInfo);
            }
            return;
        case State::walking:
            ReadMoveKeys();
            if (!Extensions::IsVectorZero(moveVector)) {
                Trans().Translate(moveVector * Engine::Time::Delta(), Engine::Space::Self);
            } else {
                DoIdle();
            }
            // Hits and blocks can be started from idle and walking alone; in the other states this
            // call is missing, so a move is played out first.
            HandleControlls();
            [[fallthrough]];
        case State::attacking:
        case State::takingDamage:
        case State::dodging:
            // Moves here end with their animation: once nothing is playing, the fighter goes back
            // to idle.
            if (anim && !anim->IsPlaying()) {
                DoIdle();
            }
            return;
        // A block does not end with its clip; it lasts until a release or another action changes
        // the state.
        case State::none:
        case State::block:
            return;
    }
}

void FighterController::ReadMoveKeys() {
    if (movingByKeys) {
        moveVector = {Engine::Input::GetAxis("Horizontal") * moveSpeed, 0, Engine::Input::GetAxis("Vertical") * moveSpeed};
    }
}

void FighterController::ChangeBlendShape(float delta) {
    if (!useBlendShapes || !skinnedMesh) {
        return;
    }
    currentBlendFactor += delta;
    skinnedMesh->SetBlendShapeWeight(0, currentBlendFactor);
}

void FighterController::KeepOptimalDistance() {
    auto* opponent = targetOpponent.Get();
    if (blockToKeepOptimalDistance || !opponent) {
        return;
    }
    tmpDist = Vec3::Distance(Trans().Position(), opponent->Trans().Position());
    const float step = optimalDistanceShiftSpeed * Engine::Time::Delta();
    // Between the two limits nobody moves, which keeps the fighters from trembling back and forth.
    // Both run this, so at 60 frames per second a gap that is too wide closes by about 0.035 +
    // 0.038 = 0.073 a frame.
    if (tmpDist > optimalDistanceMax) {
        Trans().SetPosition(Trans().Position() + Trans().Forward() * step);
    }
    if (tmpDist < optimalDistanceMin) {
        Trans().SetPosition(Trans().Position() - Trans().Forward() * step);
    }
}

void FighterController::HandleControlls() {
    if (autoPlay) {
        // A pending counter-attack sets the timer to a time long past, so the check below lets it
        // through.
        if (forcedHit && state != State::takingDamage) {
            allowNextAutoPlay = 0;
        }
        if (Now() > allowNextAutoPlay) {
            // The first pass strikes nothing and just sets the opening delay: with a delay of 2, a
            // fight entered at 10 sees the first hit after 12.
            if (bypassFirstAutoHit) {
                bypassFirstAutoHit = false;
                allowNextAutoPlay = Now() + startAutoPlayDelay;
            } else if (!hitAnimInfo.empty()) {
                DoAHit(Random::Range(0, static_cast<int>(hitAnimInfo.size())));
                // Counted from the start of the hit, not its end. As auto-play runs in idle or
                // walking, the hit's own length usually outlasts this and sets the real pace.
                allowNextAutoPlay = startCurrentAnimInfo + Random::Range(0.01f, 0.15f);
            }
        }
    }
    if (controlsByKeys) {
        using Engine::Input;
        using Engine::KeyCode;
        if (Input::GetKeyDown(KeyCode::H)) {
            Button_DoAHit();
        }
        if (Input::GetKeyDown(KeyCode::U)) {
            Button_DoAHit2();
        }
        if (Input::GetKeyDown(KeyCode::B)) {
            Button_DoABlockStart();
        }
        if (Input::GetKeyUp(KeyCode::B)) {
            Button_DoABlockEnd();
        }
    }
}
