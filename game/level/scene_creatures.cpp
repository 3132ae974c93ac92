/*
 * Runs three independent scene actors that do their long waits in routines. The dragon switches
 * itself off until the rider's body exists, then each frame counts down a delay, moves to its spot
 * and looks at a trailing point, while a trigger contact separately starts its fire. An animal
 * picks clips frame by frame until a marked body touches it, which switches it off and makes its
 * body dynamic. The gun fills a bullet pool at start, and one routine spends it in order without
 * reusing a bullet.
 */
#include "game/level/scene_creatures.hpp"

#include <algorithm>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics_types.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/player_test.hpp"
#include "game/modes/bullet.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(CastleDragon, Engine::Component,
            FIELDS(jawFireParticle, idleAnimName, fireAnimName, gameplayTargetPos, startLookingDelay,
                   fireParticlesDelay),
            METHODS(PlayAnim));
ENGINE_TYPE(Sheep, Engine::Component,
            FIELDS(TriggeredEvent, useMoveAnim, moveAnimName, moveAnimSpeedFactor, animationsNames));
ENGINE_TYPE(MachineGun, Engine::Component,
            FIELDS(myVehicle, firstBullet, shootInterval, firstShootdelay, shootingPower, muzzleFlashTrans));

namespace {

constexpr float kDragonSpeed = 3;         ///< m/s toward its spot.
constexpr float kDragonArrived = 0.1f;    ///< m.
constexpr float kLookRateMax = 6;
// Starting from 0, the rate needs 6 / 0.5 = 12 seconds of looking to reach its cap, so the dragon
// turns sluggishly at first.
constexpr float kLookRateGrowth = 0.5f;   ///< Per second.
constexpr double kPollSeconds = 0.1;

/// The transform of the loaded vehicle's rider's main body, once vehicle, rider and body are all there.
Engine::Transform* RiderBody() {
    // A missing link makes the rest of the chain null, so this can be polled at any stage of
    // loading.
    auto* roster = NewCarCounterManager::Instance();
    auto* vehicle = roster ? roster->CarScript() : nullptr;
    auto* rider = vehicle ? vehicle->ragdollController.Get() : nullptr;
    auto* body = rider ? rider->ragdollMainRigid.Get() : nullptr;
    return body ? &body->transform() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// CastleDragon

void CastleDragon::OnStart() {
    // OnFrame stays off until a target has been found. The routine started below must keep running
    // meanwhile, as it is what switches the component on again.
    SetEnabled(false);
    anim = GetComponent<Engine::AnimationPlayer>();
    StartRoutine(WaitForPlayer());
}

Engine::Routine CastleDragon::WaitForPlayer() {
    while (!NewCarCounterManager::Instance()) {
        co_await Engine::RealSeconds{kPollSeconds};
    }
    while (!CameraMove::Instance()) {
        co_await Engine::RealSeconds{kPollSeconds};
    }
    // The roster exists before it has loaded the vehicle, and the vehicle before its rider: wait for the body.
    while (!RiderBody()) {
        co_await Engine::RealSeconds{kPollSeconds};
    }
    target = RiderBody();
    // The look point starts one unit straight ahead, so the first LookAt keeps the current heading
    // and the turn grows from there.
    targetPos = transform().Position() + transform().Forward();
    setGameplayPos = true;
    allowLooking = false;
    SetEnabled(true);
}

void CastleDragon::OnFrame() {
    if (!GameManager::inGameplay) {
        return;
    }
    const float dt = Engine::Time::Delta();
    // The delay counts only during a run and holds back the move as well as the looking. Even a
    // delay of 0 uses up one run frame here.
    if (!allowLooking) {
        startLookingDelay -= dt;
        if (startLookingDelay <= 0) {
            allowLooking = true;
        }
        return;
    }
    if (setGameplayPos) {
        const auto next = Engine::Vec3::MoveTowards(transform().Position(), gameplayTargetPos, kDragonSpeed * dt);
        transform().SetPosition(next);
        // Once within 0.1 m the flag drops for good, and later frames only turn the dragon.
        if (Engine::Vec3::Distance(next, gameplayTargetPos) < kDragonArrived) {
            setGameplayPos = false;
        }
    }
    if (lerpRotationSpeed < kLookRateMax) {
        lerpRotationSpeed = std::min(kLookRateMax, lerpRotationSpeed + kLookRateGrowth * dt);
    }
    if (auto* t = target.Get()) {
        // The point covers a share of the remaining gap each frame: at 0.02 s and the full rate of
        // 6 that is 12%. The clamp matters on long frames, since 0.25 s would give 1.5 and throw
        // the point past the rider.
        targetPos = Engine::Vec3::LerpUnclamped(targetPos, t->Position(), std::clamp(dt * lerpRotationSpeed, 0.0f, 1.0f));
        transform().LookAt(targetPos);
    }
}

void CastleDragon::OnTriggerEnter(Engine::Collider& other) {
    if (animPlayed) {
        return;
    }
    if (MatchPlayer(other) != PlayerMatch::none) {
        PlayAnim();
    }
}

// The once-only check is in OnTriggerEnter, not here: a direct call always plays, and it also uses
// up the trigger's single turn.
void CastleDragon::PlayAnim() {
    animPlayed = true;
    if (auto* player = anim.Get()) {
        player->Play(fireAnimName);
        player->PlayQueued(idleAnimName);
    }
    StartRoutine(JawFire());
}

Engine::Routine CastleDragon::JawFire() {
    co_await Engine::GameSeconds{fireParticlesDelay};
    if (auto* fire = jawFireParticle.Get()) {
        fire->object().SetActive(true);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sheep

void Sheep::OnStart() {
    anim = GetComponent<Engine::AnimationPlayer>();
    rigid = GetComponent<Engine::Body>();
    coll = GetComponent<Engine::Collider>();
    // A standing animal becomes a kinematic trigger, so bodies pass into it and arrive through
    // OnTriggerEnter. A walking one keeps its authored physics and can also be hit through
    // OnCollisionEnter.
    if (!useMoveAnim) {
        if (auto* body = rigid.Get()) {
            body->SetKinematic(true);
        }
        if (auto* collider = coll.Get()) {
            collider->SetTrigger(true);
        }
    }
    StartRoutine(StartIdle());
}

Engine::Routine Sheep::StartIdle() {
    // The random delay keeps a group of animals from moving in step.
    co_await Engine::GameSeconds{Engine::Random::Range(0.0f, 1.1f)};
    if (auto* player = anim.Get()) {
        player->Play();
    }
}

void Sheep::OnFrame() {
    auto* player = anim.Get();
    if (!player) {
        return;
    }
    auto* body = rigid.Get();
    const float speed = body ? body->Velocity().Length() : 0;
    if (useMoveAnim && speed > 0) {
        // A running idle clip is not cut off: the walk clip starts only when nothing plays, though
        // its speed is already kept up to date. At 0.02 m/s and a factor of 100 that speed is 2.
        if (!player->IsPlaying()) {
            player->Play(moveAnimName);
        }
        if (auto* state = player->State(moveAnimName)) {
            state->speed = speed * moveAnimSpeedFactor;
        }
    } else if (!player->IsPlaying() && !animationsNames.empty()) {
        player->Play(animationsNames[Engine::Random::Range(0, static_cast<int>(animationsNames.size()))]);
    }
}

void Sheep::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider) {
        OnTriggerEnter(*collision.collider);
    }
}

void Sheep::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetComponent<AffectOnKinematicRigids>()) {
        return;
    }
    // Switching off comes before Stop because OnFrame would see that nothing plays and start
    // another clip.
    SetEnabled(false);
    if (auto* player = anim.Get()) {
        player->Stop();
    }
    if (auto* body = rigid.Get()) {
        body->SetKinematic(false);
    }
    if (auto* collider = coll.Get()) {
        collider->SetTrigger(false);
    }
    // Listeners are told last, when the body is already dynamic and the collider solid.
    TriggeredEvent.Invoke();
}

// ---------------------------------------------------------------------------------------------------------------
// MachineGun

void MachineGun::OnStart() {
    ammo.clear();
    if (auto* first = firstBullet.Get()) {
        auto& original = first->object();
        // Detached with its world pose kept, and before copying, so neither the original nor its
        // copies ride along with the vehicle.
        original.SetParent(nullptr, true);
        ammo.emplace_back(*first);
        // The original is entry 0, so the loop starts at 1 and adds 499 copies for a pool of 500.
        // Without a first bullet the pool stays empty and Shooting ends without a shot.
        for (int i = 1; i < kAmmo; ++i) {
            auto& copy = Engine::SceneObject::Copy(original);
            ammo.emplace_back(copy.GetComponent<Bullet>());
        }
        for (auto& bullet : ammo) {
            if (auto* b = bullet.Get()) {
                b->object().SetActive(false);
            }
        }
    }
    if (auto* flash = muzzleFlashTrans.Get()) {
        flash->object().SetActive(false);
    }
    StartRoutine(Shooting());
}

Engine::Routine MachineGun::Shooting() {
    co_await Engine::GameSeconds{1};
    // The jump is checked once a second, so the first shot can lag it by up to that much, plus
    // firstShootdelay.
    while (!myVehicle || !myVehicle->IsAfterJump()) {
        co_await Engine::GameSeconds{1};
    }
    co_await Engine::GameSeconds{firstShootdelay};
    auto* flashRenderer = muzzleFlashTrans ? muzzleFlashTrans->object().GetComponent<Engine::SpriteRenderer>() : nullptr;
    while (fired < static_cast<int>(ammo.size())) {
        const auto* vehicleBody = myVehicle ? myVehicle->Rigid() : nullptr;
        const float vehicleSpeed = vehicleBody ? vehicleBody->Velocity().Length() : 0;
        if (auto* bullet = ammo[static_cast<size_t>(fired)].Get()) {
            // The vehicle's speed is added so that it can't catch up with its own shots: 50 on top
            // of a vehicle at 20 m/s gives 70.
            bullet->Shoot(transform().Rotation(), transform().Position(), shootingPower + vehicleSpeed);
        }
        // Counted even when the bullet is gone, so the loop always reaches the end of the pool.
        ++fired;
        if (auto* flash = muzzleFlashTrans.Get()) {
            flash->SetLocalRotation(flash->LocalRotation() *
                                    Engine::Quat::AngleAxis(Engine::Random::Range(0.0f, 360.0f), Engine::Vec3::Forward()));
            if (flashRenderer) {
                flashRenderer->color = Engine::Color::White();
            }
            flash->object().SetActive(true);
        }
        // The end is fixed before the waits, so they share one interval: with 0.5 s the flash
        // stays white for 0.25 s and fades during the rest.
        const double endTime = Engine::Time::GameTime() + shootInterval;
        co_await Engine::GameSeconds{shootInterval * 0.5};
        do {
            if (flashRenderer) {
                // At 0.02 s a frame takes away 64% of what is left of the flash. Frames longer
                // than 1/32 s hit the clamp and clear it at once.
                flashRenderer->color = Engine::Color::Lerp(flashRenderer->color, Engine::Color{1, 1, 1, 0},
                                                           std::clamp(Engine::Time::Delta() * 32, 0.0f, 1.0f));
            }
            co_await Engine::NextFrame{};
        } while (Engine::Time::GameTime() < endTime);
        if (auto* flash = muzzleFlashTrans.Get()) {
            flash->object().SetActive(false);
        }
        // Checked after the flash is hidden, so a gun switched off mid-shot doesn't leave it lit.
        // The routine then ends, and enabling the gun again doesn't resume it.
        if (!Enabled()) {
            break;
        }
    }
}
