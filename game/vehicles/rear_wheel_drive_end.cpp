// How a run of the player vehicle ends: braking to rest, the end of the run, the scene target's win, the skip
// (soft reset), water, the shredder and the test teleport.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/constant_force.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_versions/level_upgrades.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/flow/shader/universal_shader_utility.hpp"
#include "game/flow/vibration.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/level/scene_target.hpp"
#include "game/level/spikes_trigger.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/effect_maker.hpp"
#include "game/presentation/flag_marker.hpp"
#include "game/presentation/hud/speed_particles_controller.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/presentation/particle_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/car_part.hpp"
#include "game/vehicles/damage/car_damage_controller.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/rear_wheel_drive_variants.hpp"

using namespace RearWheelDriveVariants;
using MultiProject::IsCurrent;
using Clip = SfxManager::ClipType;

namespace {

// Distance over the ground plane: y is dropped, so a height difference does not count. Points (0,
// 9, 0) and (3, 0, 4) are 5 apart.
float HorizontalDistance(Engine::Vec3 a, Engine::Vec3 b) {
    return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z});
}

bool AnyHeld() {
    return Engine::Input::AnyKey() || Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0;
}

}  // namespace

// Braking.

void RearWheelDrive::EnableBraking() {
    // Two flags close the door because the routine sets brakingCorEnabled only once it runs, while
    // braking is set here at once. The skip sets braking itself, so after a skip a call from
    // MakeWreck returns here and no braking routine starts.
    if (brakingCorEnabled || braking) {
        return;
    }
    braking = true;
    if (!kWheelLandingTest.HasCurrent()) {
        if (auto* camera = CameraMove::Instance()) {
            camera->SetState(CameraMove::State::landing);
        }
    }
    landing = false;
    BreakPartsOnBraking();
    // Frozen axes are released before the routine starts, so the body can roll and turn freely
    // while it coasts to rest.
    if (rigid) {
        rigid->SetFrozen(Engine::Freeze::None);
    }
    StartRoutine(BrakingCor(), "BrakingCor");
    if (auto* particles = flyParticles.Get()) {
        particles->SetActive(false);
    }
    SetRidingParticles(false);
    auto* rider = ragdollController.Get();
    // The hop ends where the rider is when there is one, since it may have left the vehicle.
    // Kaspern is measured by its own body even with a rider. This has to be set before
    // ScoreTheJump, which reads endHopPos.
    endHopPos = rider && !IsCurrent(Kaspern) ? rider->position() : (rigid ? rigid->Position() : VehiclePosition());
    ScoreTheJump();
    StopRoutine("BarellRollCor");
    flying = false;
}

// Sheds wheels and parts by chance, but tries to lose something from each enabled group: when no
// roll succeeds, one random member is picked and broken without a further roll against
// breakingDestroyChance.
void RearWheelDrive::BreakPartsOnBraking() {
    auto* damage = carDamageController.Get();
    if (breakingDetachWheels && damage && damage->WheelsCount() > 0) {
        bool any = false;
        for (int i = 0; i < damage->WheelsCount(); ++i) {
            // The detach call stands left of || so that it runs for each wheel. With the operands
            // swapped, the first wheel to come off would short-circuit the rest.
            any = damage->DetachWheel(i, breakingDestroyChance, true) || any;
        }
        if (!any) {
            damage->DetachWheel(Engine::Random::Range(0, damage->WheelsCount()), 1, true);
        }
    }
    if (!breakingDestroyCarParts.empty()) {
        // With three live parts and a chance of 0.3, no part passes its roll in about 0.7 * 0.7 *
        // 0.7 = 34% of runs, and the fallback below then picks one. A part that passes but yields
        // no body does not count as broken.
        bool any = false;
        for (const auto& part : breakingDestroyCarParts) {
            if (auto* live = part.Get(); live && Engine::Random::Range(0.0f, 1.0f) <= breakingDestroyChance) {
                any = live->EnableAndGetRigid() != nullptr || any;
            }
        }
        if (!any) {
            const int index = Engine::Random::Range(0, static_cast<int>(breakingDestroyCarParts.size()));
            if (auto* live = breakingDestroyCarParts[static_cast<size_t>(index)].Get()) {
                live->EnableAndGetRigid();
            }
        }
    }
}

// Runs from the start of braking to the end of the run in stages: a short coast, steering out,
// settling of the rider, waiting for low speed, then endDelay. A finished FinishTarget seen in one
// of the polling loops ends the run at once without a flag. The normal way out is DoEndGame(true).
Engine::Routine RearWheelDrive::BrakingCor() {
    brakingCorEnabled = true;
    allowBoost = false;
    co_await Engine::RealSeconds{0.5};
    forceBraking = true;
    // After the waits below this pointer serves only as a note that there was a rider at this
    // moment. The loop that reads the rider's speed fetches it again from the handle, because the
    // rider may be gone by then.
    auto* rider = ragdollController.Get();
    const auto speed = [this] { return rigid ? rigid->Velocity().Length() : 0.0f; };
    if (ignoreFrontWheelTurns) {
        co_await Engine::RealSeconds{3};
    } else if (!kWheelLandingTest.HasCurrent()) {
        // Steering out: a small random turn of the front wheels while the car coasts.
        const float yaw = transform().EulerAngles().y;
        const float target = 2.0f * static_cast<float>(Engine::Random::Range(0, 2)) - maxAngle * std::sin(yaw);
        // Leaves on whichever comes first: the finish target is done, the car is at 0.5 or slower,
        // or the wheels are within 0.1 of the target angle. The speed wait further down still
        // applies when the angle was reached first.
        while (true) {
            if (FinishTarget::IsDone) {
                DoEndGame(false);
                co_return;
            }
            if (speed() <= 0.5f) {
                break;
            }
            // Eases towards the target by a share of the remaining angle. At a frame time of 0.02
            // the share is 0.06, so a gap of 2 shrinks by 0.12. The clamp stops a frame longer
            // than a third of a second from overshooting.
            currentAngle += (target - currentAngle) * std::clamp(Engine::Time::Delta() * 3, 0.0f, 1.0f);
            co_await Engine::NextFrame{};
            if (std::abs(target - currentAngle) <= 0.1f) {
                break;
            }
        }
    }
    if (auto* upgrades = LevelUpgrades::Ins();
        kRiderSettles.HasCurrent() && upgrades && upgrades->ragdollHitEndDelay && !GameManager::win) {
        // Holds the end back while hits keep coming. A hit at 10.0 holds until 11.0, and another
        // at 10.8 moves that to 11.8. The countdown caps the whole wait at about 3 seconds, so a
        // rider that is hit endlessly cannot block the end.
        float countdown = 3;
        co_await Engine::GameSeconds{0.2};
        while (InjuryScript::lastHitTime + 1 > Engine::Time::SinceLoad() && countdown >= 0) {
            co_await Engine::EndOfFrame{};
            countdown -= Engine::Time::Delta();
        }
        // A rider still on its way up has not settled. The handle is tested on each pass, so
        // losing the rider ends the wait.
        while (ragdollController && ragdollController->velocity().y > 0) {
            co_await Engine::NextFrame{};
        }
        co_await Engine::GameSeconds{0.2};
    }
    if (IsCurrent(Virelle) && InjuryScript::lastHitTime > Engine::Time::SinceLoad()) {
        co_await Engine::GameSeconds{2};
    }
    // Chooses whose rest ends the run: the rider's if there was one, otherwise the vehicle's. Live
    // ops skips the speed check for vehicles without a rider and waits a fixed half second.
    if (rider && !IsCurrent(Kaspern)) {
        while (true) {
            if (FinishTarget::IsDone) {
                DoEndGame(false);
                co_return;
            }
            auto* live = ragdollController.Get();
            if (!live || live->velocity().Length() <= 0.5f) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    } else if (IsCurrent(Yarrowen)) {
        if (GameManager::liveOps) {
            co_await Engine::GameSeconds{0.5};
        } else {
            // The remote value can raise the stopping speed but not bring it below 0.5: a value of
            // 0.2 gives 0.5, while the default 3 stays 3. A higher threshold ends the run earlier,
            // while the car is still rolling.
            const float threshold = std::max(0.5f, Utils::RemoteValue::GetParameter("minVelocityMagnitude", 3.0f));
            while (true) {
                auto* target = SceneTarget::Ins();
                // Within 33 units of the scene target, measured on the ground, the car may roll on
                // down to 0.5, so a slow approach is not cut off just short of the target.
                const bool closeToTarget =
                    target && HorizontalDistance(transform().Position(), target->transform().Position()) < 33;
                if (FinishTarget::IsDone) {
                    DoEndGame(false);
                    co_return;
                }
                co_await Engine::NextFrame{};
                co_await Engine::NextFrame{};
                // Held input buys the run another second and the low limit of 0.5. At speed 2 with
                // a threshold of 3, the run goes on while input is held and ends on a pass where
                // it is not, unless the target is close.
                const bool held = AnyHeld();
                if (held) {
                    co_await Engine::GameSeconds{1};
                }
                const float limit = held || closeToTarget ? 0.5f : threshold;
                if (speed() <= limit) {
                    break;
                }
            }
        }
    } else if (GameManager::liveOps) {
        co_await Engine::GameSeconds{0.5};
    } else {
        while (true) {
            if (FinishTarget::IsDone) {
                DoEndGame(false);
                co_return;
            }
            if (speed() <= 0.5f) {
                break;
            }
            co_await Engine::NextFrame{};
        }
    }
    // Reached only when the car or rider came to rest or the live ops wait ran out. The early
    // exits for a finished target leave carStopped untouched.
    carStopped = true;
    if (GameManager::liveOps) {
        auto* liveOps = LiveOpsManager::Instance();
        // DoEndGame does not start WaitForEndGameplay in live ops, so without a manager the
        // gameplay has to be ended directly here.
        if (!liveOps) {
            DoEndGame(false);
            if (auto* manager = GameManager::Instance()) {
                manager->EndGameplay();
            }
            co_return;
        }
        if (liveOps->IsLiveOpsFail()) {
            if (auto* manager = GameManager::Instance()) {
                manager->ResetGameplay();
            }
            co_return;
        }
    }
    if ((rigid && rigid->Kinematic()) || SpikesTrigger::IsOnSpikes) {
        co_return;  // The spikes end the run themselves.
    }
    co_await Engine::GameSeconds{endDelay};
    DoEndGame(true);
}

// The end of a run.

void RearWheelDrive::DoEndGame(bool withFlag) {
    if (isEnded) {
        return;
    }
    isEnded = true;
    allowInputBoost = false;
    DisableBoost();
    StopRoutine("BarellRollCor");
    flying = false;
    if (stopEngineSoundOnEndGame) {
        if (auto* sound = SfxManager::Instance()) {
            sound->StopSound(engineClipType());
        }
    }
    auto* camera = CameraMove::Instance();
    if (camera) {
        if (!kOwnFinishCamera.HasCurrent()) {
            camera->SetFinishTargetCameraPos(VehiclePosition());
        }
        camera->SetState(CameraMove::State::finish);
    }
    if (!GameManager::liveOps) {
        if (auto* speedometer = Speedometer::Instance()) {
            speedometer->SetFinalDistance(currentDistanceFloat);
        }
        // After a skip, SoftResetGameplay has already added the distance and started the end wait.
        // Doing it again here would count the distance twice.
        if (!hasReseted) {
            if (auto* points = PointsManager::Instance()) {
                points->AddTotalDistancePoints(currentDistanceFloat);
            }
            if (auto* result = ResultScreenManager::Instance()) {
                result->SetTotalDistance(currentDistance);
            }
            PlaceFinishFlag(withFlag);
            Vibration::PlayMediumVibe();
            StartWaitForEndGameplay(false);
        }
    }
    additionalEvents.OnDoEndGame(true);
}

// Casts a ray down to find the ground and puts either the happy ending or the flag there. If the
// ray finds nothing, or hits an object with a TriggerReset, neither is shown.
void RearWheelDrive::PlaceFinishFlag(bool withFlag) {
    auto* rider = ragdollController.Get();
    const Engine::Vec3 reference = rider && !IsCurrent(Kaspern) ? rider->position() : transform().Position();
    // The offset is in world axes: 10 up and 3.5 to the side, or 5.5 for a wide vehicle, so the
    // ray comes down beside the vehicle and not onto its roof.
    const Engine::Vec3 offset{itsWideVehicle ? 5.5f : 3.5f, 10, 0};
    auto* ending = happyEndingObject.Get();
    Engine::RaycastHit hit;
    bool found = false;
    if (!ending) {
        found = Engine::Physics::Raycast(transform().Position() + offset, Engine::Vec3::Down(), hit);
    } else if (IsCurrent(Nimbrel) || kGroupR.HasCurrent() || kGroupD.HasCurrent() || kGroupX.HasCurrent()) {
        // This ray starts at the rider or vehicle itself, so the car's layer is masked out, or the
        // car could be hit before the ground. Layer 3 gives a mask with every bit but bit 3 set.
        // The max keeps a negative layer value out of the shift, which would be undefined.
        const uint32_t allButCar = ~(1u << static_cast<uint32_t>(std::max(0, CarLayerValue())));
        found = Engine::Physics::Raycast(reference, Engine::Vec3::Down(), hit, INFINITY, allButCar);
    } else {
        found = Engine::Physics::Raycast(reference, Engine::Vec3::Down(), hit);
    }
    if (!found || !hit.collider || hit.object().GetComponent<TriggerReset>()) {
        return;
    }
    const auto plantFlag = [](const Engine::RaycastHit& at) {
        auto* flag = FlagMarker::Instance();
        if (!flag) {
            return;
        }
        if (auto* body = at.body()) {
            body->SetInterpolation(Engine::Interpolation::Interpolate);
        }
        flag->Show(at.point, &at.object().transform());
    };
    if (ending) {
        if (rider && rider->ragdollObject) {
            rider->ragdollObject->SetActive(false);
        }
        ending->transform().SetPosition(hit.point);
        ending->SetActive(true);
        if (rider && rider->ragdollObject) {
            rider->ragdollObject->SetActive(false);
        }
        if (auto* camera = CameraMove::Instance()) {
            camera->ForceCameraFOV(40, true, 0.15f);
        }
        if (auto* animation = happyEndingAnimation.Get()) {
            animation->Play("Start");
            animation->PlayQueued("Anim");
        }
        // The happy ending takes the spot right below the reference point, so the flag needs a
        // second ray from the side offset to stand next to it.
        if (kFlagWithHappyEnding.HasCurrent() && withFlag && FlagMarker::Instance()) {
            Engine::RaycastHit flagHit;
            if (Engine::Physics::Raycast(reference + offset, Engine::Vec3::Down(), flagHit) && flagHit.collider) {
                plantFlag(flagHit);
            }
        }
    } else if (!kNoFlag.HasCurrent() && withFlag) {
        plantFlag(hit);
    }
}

// Ends the run as a win on the scene target. It returns false and does nothing after a skip, which
// has already scored the run and started its own end wait.
bool RearWheelDrive::SceneWin() {
    if (hasReseted) {
        return false;
    }
    if (!IsCurrent(Kaspern) && !kGroupF.HasCurrent() && !kGroupR.HasCurrent() && !kGroupD.HasCurrent()) {
        if (auto* camera = CameraMove::Instance()) {
            auto* rider = ragdollController.Get();
            camera->SetFinishTargetCameraPos(rider ? rider->position() : transform().Position());
        }
    }
    ScoreTheDistance();
    SetRidingParticles(false);
    Vibration::PlayMediumVibe();
    StartWaitForEndGameplay(false);
    if (auto* sound = SfxManager::Instance()) {
        sound->StopSound(flyLoopClip());
    }
    return true;
}

void RearWheelDrive::StartWaitForEndGameplay(bool itsFromSkip) {
    StartRoutine(WaitForEndGameplay(itsFromSkip), "WaitForEndGameplay");
}

// Leads from the end of a run to the revive popup or the end of gameplay, once the shredder, the
// points display and a cutscene are through. The first caller wins: a later start returns at once,
// and its itsFromSkip is ignored.
Engine::Routine RearWheelDrive::WaitForEndGameplay(bool itsFromSkip) {
    if (waitForEndGameplay) {
        co_return;
    }
    auto* boards = BoardManager::Instance();
    if (boards && boards->CurrentBoardIs(BoardManager::Board::gamePlay)) {
        boards->HideControlls();
    }
    waitForEndGameplay = true;
    co_await Engine::EndOfFrame{};
    // Read only after the end of the frame, so a finish flag raised later in the frame that
    // started this routine still counts as a win.
    const bool won = FinishTrigger::IsDone || FinishTarget::IsDone || GameManager::win;
    if (won) {
        if (auto* result = ResultScreenManager::Instance()) {
            result->ShowConfetti(14);
        }
    }
    const auto pointsBusy = [] {
        auto* points = PointsManager::Instance();
        return points && points->pointsNotificationCorutineRunning;
    };
    if (auto* points = PointsManager::Instance()) {
        points->SetSpeedUp(true, true, GameManager::win && kSkipOnWin.HasCurrent() ? true : itsFromSkip);
    }
    if (FinishTarget::IsShredding) {
        if (auto* live = BoardManager::Instance(); live && live->CurrentBoardIs(BoardManager::Board::gamePlay)) {
            live->HideControlls();
        }
    }
    co_await Engine::NextFrame{};
    // The score must not close over a running shredder, so this holds for as long as the shredding
    // lasts. The flag is read anew on each check.
    co_await Engine::While{[] { return FinishTarget::IsShredding; }};
    const auto stopAirTime = [] {
        if (auto* points = PointsManager::Instance()) {
            points->StopAirTimePoints();
        }
    };
    // A skip waits only for the points notification. Otherwise there is a short pause on both
    // sides of that wait; the kSkipOnWin vehicles replace the pauses with single frames and cut
    // their air time points first.
    if (itsFromSkip) {
        if (kAirTimeStopOnSkip.HasCurrent()) {
            stopAirTime();
        }
        co_await Engine::While{pointsBusy};
    } else {
        if (kSkipOnWin.HasCurrent()) {
            stopAirTime();
            co_await Engine::EndOfFrame{};
            co_await Engine::NextFrame{};
            co_await Engine::While{pointsBusy};
            co_await Engine::EndOfFrame{};
        } else {
            co_await Engine::GameSeconds{0.15};
            co_await Engine::NextFrame{};
            co_await Engine::While{pointsBusy};
            co_await Engine::GameSeconds{0.15};
        }
        if (IsCurrent(Virelle) && GameManager::win) {
            if (auto* sound = SfxManager::Instance()) {
                sound->PlaySound(Clip::fanfare, 0.8f, 1, 0, 0, false);
            }
        }
    }
    if (kCutsceneAtEnd.HasCurrent()) {
        if (GameManager::win) {
            if (auto* sound = SfxManager::Instance()) {
                sound->PlaySound(Clip::fanfare, 0.8f, 1, 0, 0, false);
            }
        }
        if (CutscenesController::IsAvailable() && CutscenesController::IsAllowed()) {
            if (auto* cutscenes = CutscenesController::Ins()) {
                cutscenes->PlayCutscene();
            }
            while (CutscenesController::IsPlaying) {
                co_await Engine::EndOfFrame{};
            }
        }
    }
    // The revive offer takes precedence. When the popup is shown, this routine finishes without
    // calling EndGameplay.
    if (auto* revive = ReviveController::Instance(); revive && revive->CanUseRevive()) {
        revive->ShowReviewPopup();
    } else if (auto* manager = GameManager::Instance()) {
        manager->EndGameplay();
    }
}

// The skip.

bool RearWheelDrive::CanUseSoftReset() const {
    auto* upgrades = LevelUpgrades::Ins();
    return (afterJump && !hasReseted) || (upgrades && upgrades->showResultAfterSkip) || kJumpOnSkip.HasCurrent();
}

// Decides between showing a result and a plain restart. A skip before the jump resets the gameplay
// directly, and so does a second skip after the jump, because hasReseted is then set. With
// showResultAfterSkip or a kJumpOnSkip vehicle the second skip reaches SoftResetGameplay, which
// ignores it.
void RearWheelDrive::TrySoftResetGameplay() {
    if (!CanUseSoftReset()) {
        if (auto* manager = GameManager::Instance()) {
            manager->ResetGameplay();
        }
        return;
    }
    SoftResetGameplay(kDestroyOnSkip.HasCurrent());
}

// Ends the run on the spot with a score. The order matters: hasReseted is tested before
// TakeOffForTheSkip, which may jump or reset the level, and endHopPos is set before ScoreTheJump
// reads it.
void RearWheelDrive::SoftResetGameplay(bool destroyCar) {
    if (hasReseted || !TakeOffForTheSkip()) {
        return;
    }
    EndTheFlightForTheSkip();
    endHopPos = VehiclePosition();
    ScoreTheJump();
    SetSkipCamera(destroyCar);
    if (auto* lines = SpeedParticlesController::Instance()) {
        lines->HideParticle();
    }
    ScoreTheDistance();
    if (destroyCar) {
        DestroyForTheSkip();
    } else {
        Vibration::PlayMediumVibe();
    }
    SinkIfAboveWater();
    // Live ops has no result wait: a failed one resets the gameplay, and otherwise only the event
    // below is sent.
    if (!GameManager::liveOps) {
        StartWaitForEndGameplay(true);
    } else if (auto* liveOps = LiveOpsManager::Instance(); liveOps && liveOps->IsLiveOpsFail()) {
        if (auto* manager = GameManager::Instance()) {
            manager->ResetGameplay();
        }
    }
    OnResetTriggeredEvent.Invoke();
}

// Makes sure there is a jump to score. False means the gameplay has been reset instead, and the
// caller must stop there. Vehicles in kJumpOnSkip are put through the jump trigger now, with Jump
// called between its two halves.
bool RearWheelDrive::TakeOffForTheSkip() {
    if (kJumpOnSkip.HasCurrent()) {
        if (auto* jump = Engine::SceneObject::FindFirst<JumpTrigger>()) {
            jump->TriggerNow();
            Jump();
            jump->TriggerAfter();
        }
    } else if (!afterJump) {
        auto* upgrades = LevelUpgrades::Ins();
        if (!upgrades || !upgrades->showResultAfterSkip) {
            if (auto* manager = GameManager::Instance()) {
                manager->ResetGameplay();
            }
            return false;
        }
    }
    return true;
}

void RearWheelDrive::EndTheFlightForTheSkip() {
    SetExhoustParticles(0);
    // From here on DoEndGame leaves out scoring and the end wait, and SceneWin refuses, so the
    // skip alone settles the result.
    hasReseted = true;
    if (auto* sound = SfxManager::Instance()) {
        sound->StopSound(flyLoopClip());
    }
    allowInputBoost = false;
    DisableBoost();
    allowBoost = false;
    braking = true;
    if (auto* particles = flyParticles.Get()) {
        particles->SetActive(false);
    }
    SetRidingParticles(false);
    landing = false;
    StopRoutine("BarellRollCor");
    flying = false;
}

void RearWheelDrive::ScoreTheJump() {
    if (!GameManager::liveOps) {
        // Hop length counts along z only: from z = 10 to z = 85 is 75, whatever the sideways
        // drift. A landing behind the start gives a negative value.
        const float distance = endHopPos.z - startHopPos.z;
        if (auto* speedometer = Speedometer::Instance()) {
            speedometer->SetLandingDistance(distance);
        }
        if (auto* points = PointsManager::Instance()) {
            points->AddDistancePoints(distance);
        }
    }
}

// Cadriel is the special case: when it is destroyed, the camera gets no new finish position and
// updatePos is left alone. kLaunch vehicles also keep their finish position, but still switch to
// the finish state.
void RearWheelDrive::SetSkipCamera(bool destroyCar) {
    if (auto* camera = CameraMove::Instance()) {
        if (!kLaunch.HasCurrent()) {
            if (IsCurrent(Cadriel)) {
                if (!destroyCar) {
                    camera->SetFinishTargetCameraPos(transform().Position());
                }
            } else {
                camera->SetFinishTargetCameraPos(VehiclePosition());
            }
        }
        camera->SetState(CameraMove::State::finish);
        if (!(IsCurrent(Cadriel) && destroyCar)) {
            camera->updatePos = false;
        }
    }
}

void RearWheelDrive::ScoreTheDistance() {
    if (!GameManager::liveOps) {
        if (auto* speedometer = Speedometer::Instance()) {
            speedometer->SetFinalDistance(currentDistanceFloat);
        }
        if (auto* points = PointsManager::Instance()) {
            points->AddTotalDistancePoints(currentDistanceFloat);
        }
        if (auto* result = ResultScreenManager::Instance()) {
            result->SetTotalDistance(currentDistance);
        }
    }
}

// With blackOnDestroy the car stays visible as a charred wreck. Otherwise its body is made
// kinematic, so physics no longer moves it, and its renderers are switched off, leaving the
// particles to show the blast.
void RearWheelDrive::DestroyForTheSkip() {
    Vibration::PlayHeavyVibe(true);
    if (blackOnDestroy) {
        MakeWreck();
    } else {
        if (rigid) {
            rigid->SetKinematic(true);
        }
        for (const auto& renderer : renderers) {
            if (auto* live = renderer.Get()) {
                live->SetEnabled(false);
            }
        }
    }
    if (auto* sound = SfxManager::Instance(); sound && !destroyClips.empty()) {
        // The upper bound of the integer Range is exclusive, so the index stays within the list.
        // The emptiness check above is needed because an empty list has no valid index.
        const auto clip =
            destroyClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(destroyClips.size())))];
        sound->PlaySoundIfCan(clip, 1, 1, 0, 0, false);
    }
    if (auto* particles = ParticleController::Instance()) {
        particles->PlayParticles(transform().Position(), ParticleController::Type::destroyParticles);
    }
}

void RearWheelDrive::SinkIfAboveWater() {
    Engine::RaycastHit hit;
    // The ray starts 5 above the vehicle and is 8 long, so it reaches 3 below it. With the vehicle
    // at height 2 it covers 7 down to -1: water at 0 is found, water at -2 is not. Starting above
    // also finds the surface when the car is already under it. The layer check rejects a hit on
    // something other than water.
    if (Engine::Physics::Raycast(VehiclePosition() + Engine::Vec3{0, 5, 0}, Engine::Vec3::Down(), hit, 8,
                                 static_cast<uint32_t>(WaterAndDefaultLayerMask())) &&
        hit.collider && hit.object().Layer() == WaterLayerValue()) {
        EnableWaterVelocity(hit.point);
    }
}

// Turns the car into a blackened wreck: each material is replaced by a darkened copy, the wreck
// objects are shown and the listed parts come loose.
void RearWheelDrive::MakeWreck() {
    for (const auto& renderer : renderers) {
        auto* live = renderer.Get();
        if (!live) {
            continue;
        }
        std::vector<Engine::Material*> wrecked;
        for (auto* shared : live->Materials()) {
            if (!shared) {
                // An empty slot is kept as null so that the later materials stay at their own
                // index in the renderer.
                wrecked.push_back(nullptr);
                continue;
            }
            // Works on a copy, since other objects may draw with the shared material and would
            // turn black too.
            auto copy = std::make_shared<Engine::Material>(*shared);
            for (const char* keyword :
                 {"LIGHTING_UNLIT", "LIGHTING_VERTEXLIT", "LIGHTING_BLINNPHONG", "LIGHTING_ORENNAYAR"}) {
                // The other lighting keywords go off before Lambert goes on, so that only one of
                // these lighting models is left active.
                copy->DisableKeyword(keyword);
            }
            copy->EnableKeyword("LIGHTING_LAMBERT");
            copy->EnableKeyword("_EMISSION");
            if (copy->HasProperty("_LightMode")) {
                copy->SetFloat("_LightMode", 2);
            }
            if (copy->HasProperty("_Shininess")) {
                copy->SetFloat("_Shininess", 1);
            }
            if (copy->HasProperty("_ReflectionColor")) {
                copy->SetColor("_ReflectionColor", {0.078431375f, 0.078431375f, 0.078431375f, 1});
            }
            copy->SetMainColor(blackDestroyColor);
            if (copy->HasProperty("_FeatureMask")) {
                UniversalShaderUtility::FeatureManager().UpdateMaterialInstance(copy.get());
            }
            // The renderer gets a bare pointer, and ownMaterials_ holds the copy alive for it.
            // Clearing that list while the renderers still use these materials would leave them
            // dangling. The pointer is taken before the move, which empties copy.
            wrecked.push_back(copy.get());
            ownMaterials_.push_back(std::move(copy));
        }
        live->SetMaterials(wrecked);
    }
    for (const auto& shown : destroyObjects) {
        if (auto* live = shown.Get()) {
            live->SetActive(true);
        }
    }
    for (const auto& part : destroyCarParts) {
        if (auto* live = part.Get()) {
            live->EnableAndGetRigid();
        }
    }
    EnableBraking();
}

// Puts the car at the end of the level, at the first place that exists: the finish trigger, then
// the scene target, then the finish target. Without a jump, a body or a place to go, nothing
// changes.
void RearWheelDrive::TeleportAtTheEnd() {
    if (!afterJump || !rigid) {
        return;
    }
    Engine::Vec3 destination;
    auto* zone = FinishTrigger::Trans();
    auto* finish = zone ? zone->object().GetComponent<FinishTrigger>() : nullptr;
    if (finish) {
        destination = finish->endPosTrans ? finish->endPosTrans->Position() : zone->Position();
    } else if (auto* target = SceneTarget::Ins()) {
        // One unit up and four back along z, so an end position of (0, 0, 100) puts the car at (0,
        // 1, 96), in front of the target and clear of the ground.
        destination = target->EndPos() + Engine::Vec3{0, 1, -4};
    } else if (auto* finishTarget = FinishTarget::Instance()) {
        destination = finishTarget->transform().Position() - finishTarget->transform().Forward() * 1.2f;
    } else {
        return;
    }
    rigid->SetPosition(destination);
    rigid->SetRotation(Engine::Quat::Identity());
    landing = true;
}

// Slows whatever fell into the water. If the rider's ragdoll is active, the slowdown is left to
// the rider, and the car's body and OnWaterTriggeredEvent are not touched.
void RearWheelDrive::EnableWaterVelocity(Engine::Vec3 hitPoint) {
    isOnWaterHit = true;
    if (auto* sound = SfxManager::Instance()) {
        sound->PlaySound(Clip::waterSplash);
    }
    if (auto* effects = Effects::EffectMaker::Instance()) {
        effects->Show(Effects::EffectTypeEnum::WaterSplash, hitPoint);
    }
    // A constant force left running would keep pushing against the drag set below.
    if (auto* force = constForce.Get(); force && force->Enabled()) {
        force->SetEnabled(false);
    }
    if (auto* rider = ragdollController.Get();
        rider && (rider->animatedRagdollEnabled || rider->physicRagdollEnabled)) {
        rider->EnableWaterVelocity();
        return;
    }
    if (!rigid) {
        return;
    }
    // Speed is cut once and drag then slows the rest. With a factor of 0.3, a speed of 20 drops to
    // 6, while spin keeps twice that share, 0.6 of its value.
    rigid->SetVelocity(rigid->Velocity() * waterVelocityFactor);
    rigid->SetDrag(waterDragFactor);
    rigid->SetAngularVelocity(rigid->AngularVelocity() * (2 * waterVelocityFactor));
    rigid->SetAngularDrag(waterDragFactor);
    OnWaterTriggeredEvent.Invoke();
}

// Hands the car over to the shredder: physics stops moving the body and the listed colliders go
// off before the parts are detached, so the loose parts do not collide with them.
void RearWheelDrive::PrepareForShredd(Engine::Vec3 position, Engine::Quat rotation) {
    if (rigid) {
        rigid->SetKinematic(true);
        rigid->SetUseGravity(false);
    }
    for (const auto& collider : allColliders) {
        if (auto* live = collider.Get()) {
            live->SetEnabled(false);
        }
    }
    if (auto* damage = carDamageController.Get()) {
        // The point passed on lies a fifth of the way from the car to the shredder: with the car
        // at x = 0 and the shredder at x = 10, it is at x = 2.
        damage->DetachAllParts(Engine::Vec3::Lerp(transform().Position(), position, 0.2f));
    }
    if (IsCurrent(Quillon)) {
        if (auto* result = ResultScreenManager::Instance()) {
            result->ShowConfetti(10);
        }
    }
    StartRoutine(ShredderParticles(position, rotation));
}

Engine::Routine RearWheelDrive::ShredderParticles(Engine::Vec3 position, Engine::Quat rotation) {
    const int bursts = Engine::Random::Range(2, 5);
    for (int i = 0; i < bursts; ++i) {
        if (auto* particles = ParticleController::Instance()) {
            particles->PlayParticles(position, rotation, ParticleController::Type::shredderParticles);
        }
        co_await Engine::GameSeconds{Engine::Random::Range(0.1f, 0.5f)};
    }
}
