// The launch of the thrown games: the rider is flung off as a ragdoll, every bone kicked and spun.
#include <vector>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/animation_beginning_game.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/weapon_animation_controller.hpp"

using namespace RagdollVariants;
using Engine::Body;
using Engine::Random;
using Engine::Vec3;

namespace {

constexpr float kRandomKick = 5;        ///< m/s and rad/s of the random kick.
constexpr float kRootSpinShare = 2.5f;  ///< The root spins this much harder than the limbs.

// Each axis is drawn on its own, so results fill the whole box between the corners; equal corners
// give a fixed vector.
Vec3 RandomBetween(Vec3 min, Vec3 max) {
    return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

}  // namespace

// The draw happens here, once, so all parts pushed later share the same vector. Kick gets to this
// force only when a custom torque is set too and the launch is not calm.
void RagdollController::SetCustomAddForce(Vec3 min, Vec3 max) {
    isCustomAddForce = true;
    customAddForce = RandomBetween(min, max);
}

// Setting a torque is what moves Kick from the random kick to KickCustom.
void RagdollController::SetCustomAddTorque(Vec3 min, Vec3 max) {
    isCustomAddTorque = true;
    customAddTorque = RandomBetween(min, max);
}

void RagdollController::SetIgnoreStartVelocity(bool ignore) {
    isIgnoreStartingVelocity = ignore;
}

// When true, PushBody and SpinBody read their vectors in each body's own axes instead of the
// world's.
void RagdollController::SetRelativeForceTorque(bool useRelative) {
    useRelativeForceTorque = useRelative;
}

// The haptic comes at the call itself, while the launch may follow much later, after the tap
// animation and the intro.
void RagdollController::JumpRagdoll() {
    if (vibrateOnJump) {
        Vibration::PlayHeavyVibe(false);
    }
    StartRoutine(JumpRagdollCoro(), "JumpRagdollCoro");
}

// Runs the launch in order: tap animation, intro, start of driving, optional scare, flight pose,
// then the switch to the ragdoll and the kick. Listeners are told of the jump last, when the bones
// are already moving.
Engine::Routine RagdollController::JumpRagdollCoro() {
    ragdollEnabled = true;
    if (USEOnTapAnimation && anim) {
        // A named tap animation holds the launch for kickDelay; the default clip only queues its
        // idle and costs a single frame.
        if (!onTapAnimation.empty()) {
            anim->CrossFade(onTapAnimation, 0.3f);
            co_await Engine::GameSeconds{kickDelay};
        } else {
            if (auto* tap = anim->State("OnTapAnimation")) {
                tap->speed = 1;
            }
            anim->Play("OnTapAnimation");
            anim->PlayQueued("Idle");
        }
        co_await Engine::EndOfFrame();
    }
    co_await WaitForIntro();
    // Must precede the velocity below, since a kinematic body is not moved by its velocity.
    if (rigid) {
        rigid->SetKinematic(false);
    }
    isRunningStage = false;
    isRunning = false;
    delayInputAfterStart = 0;
    if (kDownhill.HasCurrent()) {
        SetBoostParameters();
    } else {
        StartDriving();
    }
    const Vec3 launch = startingVelocity + Vec3{0, 1, 0};
    if (rigid) {
        rigid->SetVelocity(launch);
    }
    if (USEScareAnimation && anim) {
        if (auto* scare = anim->State("Scare")) {
            scare->speed = 1;
        }
        anim->Play("Scare");
        // The player is tested again each frame because it can disappear while this routine waits.
        while (anim && anim->IsPlaying("Scare")) {
            co_await Engine::NextFrame();
        }
        // The body has been simulated during the scare, so the launch velocity is written afresh
        // to start the flight at full speed.
        if (rigid) {
            rigid->SetVelocity(launch);
        }
    }
    if (kLaunchPoses.HasCurrent() && anim) {
        if (auto* start = anim->State("Start")) {
            start->speed = 1;
            anim->CrossFade("Start", 0.2f);
        }
        // The loop is queued behind the start pose and left out when the model has no such state.
        const char* loop = flyWaveHands ? "FlyWaveHandsLoop" : "FlyingLoop";
        if (anim->State(loop)) {
            anim->CrossFadeQueued(loop, 0.5f);
        }
    }
    if (auto* points = PointsManager::Instance()) {
        points->StartAddAirTimePoints();
    }
    EnablePhysicRagdoll();
    Kick();
    if (auto* box = GetComponent<Engine::BoxCollider>()) {
        box->SetEnabled(false);
    }
    onStartJumpActon.Raise();
    OnStartJumpEvent.Raise();
}

// Holds the launch until the opening is over. The weapon variant waits for the blow and returns
// without touching the intro animation; the others start that animation and wait for it to end.
Engine::Routine RagdollController::WaitForIntro() {
    if (kWeaponDelay.HasCurrent()) {
        // Only the first selected weapon counts. Its delay runs in real seconds, so slow motion
        // does not stretch it, and a delay of zero adds no wait.
        for (auto* weapon : Engine::SceneObject::FindAll<WeaponAnimationController>()) {
            if (weapon->selected) {
                if (weapon->hitDelay > 0) {
                    co_await Engine::RealSeconds{weapon->hitDelay};
                }
                break;
            }
        }
        co_return;
    }
    Engine::Ref<AnimationBeginningGame> abg = Engine::SceneObject::FindFirst<AnimationBeginningGame>();
    if (!abg) {
        co_return;
    }
    abg->StartAnimation();
    // The tap sequence is played to its end before the intro is polled, so the longer of the two
    // decides the wait.
    if (USE_AnimationSeqOnTap) {
        co_await AnimationSequenceCoro(anim, &animationsSeqOnTap);
    }
    co_await Engine::EndOfFrame();
    while (abg && abg->IsDuring()) {
        co_await Engine::NextFrame();
    }
}

// Consumes the list as it plays, so a second run over the same list finds it empty and ends at
// once. The list must outlive the routine, which holds only a pointer to it.
Engine::Routine RagdollController::AnimationSequenceCoro(Engine::Ref<Engine::AnimationPlayer> player,
                                                         std::vector<AnimationSeq>* list) {
    while (list && !list->empty()) {
        // Copied, because the entry must stay readable across the waits whatever happens to the
        // list meanwhile.
        const AnimationSeq step = list->front();
        co_await Engine::GameSeconds{step.delayBefore};
        // Without a player the step still spends its two delays: 0.2 before and 0.3 after take
        // about half a second.
        if (player) {
            if (auto* state = player->State(step.animationName)) {
                state->speed = RealTimeSpeed(1);
            }
            player->Play(step.animationName);
        }
        co_await Engine::EndOfFrame();
        while (player && player->IsPlaying(step.animationName)) {
            co_await Engine::NextFrame();
        }
        co_await Engine::GameSeconds{step.delayAfter};
        list->erase(list->begin());
    }
}

// The kick

void RagdollController::PushBody(Body& body, Vec3 force) {
    // VelocityChange ignores mass, so a light hand and a heavy chest gain the same speed from the
    // same vector.
    if (useRelativeForceTorque) {
        body.AddRelativeForce(force, Engine::ForceKind::VelocityChange);
    } else {
        body.AddForce(force, Engine::ForceKind::VelocityChange);
    }
}

void RagdollController::SpinBody(Body& body, Vec3 torque) {
    if (useRelativeForceTorque) {
        body.AddRelativeTorque(torque, Engine::ForceKind::VelocityChange);
    } else {
        body.AddTorque(torque, Engine::ForceKind::VelocityChange);
    }
}

// Picks the kick: no custom torque gives the random one, a custom torque gives KickCustom, and a
// custom torque on a calm launch gives nothing.
void RagdollController::Kick() {
    if (KicksABall()) {
        return;  // The ball spins itself at the kick.
    }
    const bool spin = !kCalmLaunch.HasCurrent();
    if (!isCustomAddTorque) {
        KickRandom(spin);
    } else if (spin) {
        KickCustom();
    }
}

void RagdollController::KickRandom(bool spin) {
    const bool calm = kCalmLaunch.HasCurrent();
    for (auto& ref : ragdollChildsRigids) {
        if (!ref) {
            continue;
        }
        Body& body = *ref;
        const Vec3 r = Random::InsideUnitSphere();
        // No sideways push, so the rider keeps its line. A draw of 0.6 on y adds 3 m/s upwards; a
        // calm launch adds zero.
        PushBody(body, calm ? Vec3{} : Vec3{0, kRandomKick * r.y, kRandomKick * r.z});
        if (spin) {
            SpinBody(body, Random::InsideUnitSphere() * kRandomKick);
            // The root is left out here because it gets its own, stronger spin after the loop.
            if (addRagdollMoreTorque && &body != ragdollMainRigid.Get()) {
                // The cap is raised before the spin is added; otherwise the body would clamp the
                // new speed to its old limit.
                body.SetMaxAngularSpeed(startRagdollMaxAngular);
                SpinBody(body, Random::InsideUnitSphere() * startRagdollMaxAngular);
            }
        }
    }
    if (spin && addRagdollMoreTorque && ragdollMainRigid) {
        // With startRagdollMaxAngular at 20, the root may turn at up to 50 rad/s and its extra
        // spin is drawn up to that size.
        ragdollMainRigid->SetMaxAngularSpeed(kRootSpinShare * startRagdollMaxAngular);
        SpinBody(*ragdollMainRigid, Random::InsideUnitSphere() * kRootSpinShare * startRagdollMaxAngular);
    }
}

// Limbs spin at random while the root, chest and head take the chosen torque, and chest and head
// the chosen force if one was set.
void RagdollController::KickCustom() {
    for (auto& ref : ragdollChildsRigids) {
        // The root gets no random spin, only the custom torque at the end.
        if (!ref || ref.Get() == ragdollMainRigid.Get()) {
            continue;
        }
        if (addRagdollMoreTorque) {
            ref->SetMaxAngularSpeed(startRagdollMaxAngular);
            SpinBody(*ref, Random::InsideUnitSphere() * startRagdollMaxAngular);
        } else {
            SpinBody(*ref, Random::InsideUnitSphere() * kRandomKick);
        }
    }
    if (isCustomAddForce) {
        // The root stands in for the push only when both chest and head are missing; with one of
        // them present, that one alone is pushed.
        if (!ragdollChest && !ragdollHead) {
            if (ragdollMainRigid) {
                PushBody(*ragdollMainRigid, customAddForce);
            }
        } else {
            for (auto* part : {ragdollChest.Get(), ragdollHead.Get()}) {
                if (part) {
                    PushBody(*part, customAddForce);
                }
            }
        }
    }
    Vec3 torque = customAddTorque;
    if (addRagdollMoreTorque && ragdollMainRigid) {
        ragdollMainRigid->SetMaxAngularSpeed(startRagdollMaxAngular);
        // Here the custom torque acts as a share of the maximum: 0.5 on an axis with a maximum of
        // 20 becomes 10 rad/s. Otherwise it is used as given.
        torque = customAddTorque * startRagdollMaxAngular;
    }
    for (auto* part : {ragdollMainRigid.Get(), ragdollChest.Get(), ragdollHead.Get()}) {
        if (part) {
            SpinBody(*part, torque);
        }
    }
}
