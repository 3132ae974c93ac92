/*
 * Turns a press and downward drag into a launch strength from 0 to 100 and passes it to the
 * vehicle on the band. Gameplay start opens the input; from then on each frame first reads the
 * pointer and then poses the band, the vehicle and the aim. The strength worked out while posing
 * is what the next frame's input step reads to decide whether to fire. Firing closes the input,
 * disables the component and leaves a routine behind that keeps the vehicle from slipping back
 * past its launch point.
 */
#include "game/vehicles/ramp_slingshot_controller.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(RampSlingshotController, Engine::Component,
            FIELDS(enableAiming, aimingParent, slingshotMaxAimAngle, aimingMultiplier, slingshotHandleTrans,
                   carOnSlingshot, deltaMove, pullAnimName, releaseAnimName, slingshotEnabled, autoAnimOnDown));

namespace {

constexpr float kPullRangeShare = 0.66f;    ///< Of the press's height above the bottom edge.
constexpr float kPullLeadShare = 0.075f;    ///< Of the screen height the band runs ahead of the finger.
constexpr float kPullLeadRate = 8;          ///< Per second.
constexpr float kAutoPullSpeed = 3333;      ///< Pixels a second.
constexpr float kReleaseClipSpeed = 0.333f;
constexpr float kHoldBackSeconds = 2;       ///< Game time the vehicle may not roll back behind its launch point.
constexpr float kHoldBackPush = 5;          ///< Metres forward when it tries.

}  // namespace

void RampSlingshotController::OnStart() {
    if (aimingParent) {
        aimingParentRotation = aimingParent->Rotation();
    }
    anim = GetComponent<Engine::AnimationPlayer>();
    // The flag records that the handler was really added, so OnDestroy removes it only in that
    // case.
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.Add(*this, &RampSlingshotController::HandleGameplayStart);
        gameplayHooked_ = true;
    }
}

void RampSlingshotController::OnDestroy() {
    if (auto* game = gameplayHooked_ ? GameManager::Instance() : nullptr) {
        game->OnGameplayStart.Remove(*this, &RampSlingshotController::HandleGameplayStart);
    }
}

void RampSlingshotController::HandleGameplayStart() { slingshotEnabled = true; }

void RampSlingshotController::OnFrame() {
    if (!slingshotEnabled) {
        return;
    }
    UpdateInput();
    // UpdateInput may have fired and cleared the flag. Posing the band after that would put the
    // pull clip over the release clip that has just started.
    if (slingshotEnabled) {
        UpdateSlingshot();
    }
}

// Stores the height from which the pull goes on by itself; the finger has no further say after
// this.
void RampSlingshotController::StartAutoStretch(float pointerY) {
    autoStretch = true;
    autoStretchPosY = pointerY;
}

void RampSlingshotController::UpdateInput() {
    // The strength tested here is the one posed in the previous frame, so the full stretch is
    // shown before the shot. It is rounded, so a share of 0.995 already counts as 100.
    if (autoStretch) {
        if (slingshotPercentagePower >= 100) {
            SlingshotShoot();
        }
        return;
    }
    // Across the picture, so that an aim to the side goes the way the mirrored picture shows it.
    const Engine::Vec2 pointer = Engine::Camera::MainPicturePoint(Engine::Input::MousePosition());
    if (!pointerDown && Engine::Input::GetMouseButtonDown(0)) {
        // A press on the bottom row has no room to pull down in: it is no pull at all.
        if (pointer.y <= 0) {
            return;
        }
        pointerDown = true;
        mouseDownPos = {pointer.x, pointer.y, 0};
        // A press at height 900 gives a full pull after 594 pixels, so a low press needs a shorter
        // drag than a high one.
        slingshotMaxPullDistance = kPullRangeShare * pointer.y;
        if (carOnSlingshot) {
            // Taken at the press, so the pull is measured from where the vehicle stands now. With
            // no vehicle the earlier value stays.
            carPos0 = carOnSlingshot->transform().Position();
        }
        carPos1 = carPos0 - Engine::Vec3{0, 0, deltaMove};
        mouseDownPosAnim1 = kPullLeadShare * static_cast<float>(Engine::Screen::Height());
        if (autoAnimOnDown) {
            StartAutoStretch(pointer.y);
        }
        return;
    }
    // Only the release of a pull counts: the end of the tap that started the run finds none in progress.
    if (pointerDown && !autoAnimOnDown && Engine::Input::GetMouseButtonUp(0)) {
        // With aiming on, a release fires at whatever strength was reached. Without it, an
        // unfinished pull is completed automatically and fires at 100.
        if (enableAiming || slingshotPercentagePower >= 100) {
            SlingshotShoot();
        } else {
            StartAutoStretch(pointer.y);
        }
    }
}

void RampSlingshotController::UpdateSlingshot() {
    // The distance is the divisor below, so zero must not get past this point.
    if (!pointerDown || slingshotMaxPullDistance <= 0) {
        return;
    }
    const float dt = Engine::Time::Delta();
    // The lead eases in instead of jumping. The clamp stops a frame longer than 0.125 s from
    // overshooting the target.
    mouseDownPosAnim += (mouseDownPosAnim1 - mouseDownPosAnim) * Engine::Math::Clamp01(dt * kPullLeadRate);
    const float max = slingshotMaxPullDistance;
    float pull = 0;
    float aim = 0;
    if (autoStretch) {
        autoStretchDelta += dt * kAutoPullSpeed;
        // With no added travel this equals the manual formula at the release height, so the band
        // goes on from where the finger left it. At 3333 pixels a second, a whole 594 pixel pull
        // takes about 0.18 s.
        pull = std::clamp(autoStretchDelta + mouseDownPos.y + mouseDownPosAnim - autoStretchPosY, 0.0f, max);
    } else {
        const Engine::Vec2 pointer = Engine::Camera::MainPicturePoint(Engine::Input::MousePosition());
        pull = std::clamp(mouseDownPosAnim + mouseDownPos.y - pointer.y, 0.0f, max);
        if (enableAiming) {
            // Dragging left gives a positive angle. At the default 0.02, 100 pixels turn the aim
            // by 2 degrees and the limit of 25 is reached at 1250.
            aim = std::clamp((mouseDownPos.x - pointer.x) * aimingMultiplier, -slingshotMaxAimAngle,
                             slingshotMaxAimAngle);
        }
    }
    const float share = pull / max;
    slingshotPercentagePower = Engine::Math::RoundToInt(share * 100);
    if (anim) {
        // The clip does not run on its own time: its position is set from the pull each frame, so
        // it also goes backwards when the finger moves up.
        anim->Play();
        if (auto* state = anim->State(pullAnimName)) {
            state->SetNormalizedTime(share);
        }
    }
    if (carOnSlingshot) {
        carOnSlingshot->transform().SetPosition(
            Engine::Vec3::LerpUnclamped(carPos0, carPos1, Engine::Math::Clamp01(share)));
    }
    if (enableAiming && aimingParent) {
        aimingParentRotation = Engine::Quat::Euler(0, aim, 0);
        aimingParent->SetRotation(aimingParentRotation);
    }
}

// Picks the release clip by quarter, upper bounds included: 25 gives "25", 26 gives "50", 76 gives
// "100".
std::string RampSlingshotController::GetReleasePostfix() const {
    if (slingshotPercentagePower <= 25) {
        return "25";
    }
    if (slingshotPercentagePower <= 50) {
        return "50";
    }
    return slingshotPercentagePower <= 75 ? "75" : "100";
}

void RampSlingshotController::SlingshotShoot() {
    const std::string clip = releaseAnimName + GetReleasePostfix();
    if (anim) {
        if (auto* state = anim->State(clip)) {
            state->speed = kReleaseClipSpeed;
        }
        anim->Play(clip);
    }
    slingshotEnabled = false;
    pointerDown = false;
    if (carOnSlingshot) {
        carOnSlingshot->SlingshotShoot(slingshotPercentagePower);
        // The vehicle's offset from the handle is kept rather than its absolute position, so the
        // limit moves along if the handle does.
        const float bodyZ = carOnSlingshot->rigid ? carOnSlingshot->rigid->Position().z : 0;
        const float handleZ = slingshotHandleTrans ? slingshotHandleTrans->Position().z : 0;
        StartRoutine(FixCarPosCor(bodyZ - handleZ), "FixCarPosCor");
    }
    SetEnabled(false);
}

// Checks the body each frame against the handle's z plus the launch offset. With the handle at 12
// and an offset of -2 the limit is 10: a body found at 9.5 is put at 14.5. Ends early if the
// vehicle or its body is gone.
Engine::Routine RampSlingshotController::FixCarPosCor(float targetDeltaZ) {
    const double end = Engine::Time::GameTime() + kHoldBackSeconds;
    Engine::Vec3 recorded;
    while (Engine::Time::GameTime() < end) {
        auto* body = carOnSlingshot ? carOnSlingshot->rigid.Get() : nullptr;
        if (!body) {
            co_return;
        }
        recorded = body->Position();
        const float limit = (slingshotHandleTrans ? slingshotHandleTrans->Position().z : 0) + targetDeltaZ;
        if (recorded.z < limit) {
            recorded.z = limit;
            body->SetPosition(body->Position() + Engine::Vec3{0, 0, kHoldBackPush});
        }
        co_await Engine::NextFrame();
    }
    if (auto* body = carOnSlingshot ? carOnSlingshot->rigid.Get() : nullptr) {
        body->SetPosition(recorded);
    }
}
