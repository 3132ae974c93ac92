/*
 * Drives four cockpit pieces: attitude and height gauges, a cracked glass overlay, accessories
 * limited to a range of levels, and a swinging pendant. The gauges look for the vehicle on physics
 * steps until Initialise finds one; after that a ray measures the height, and its change rolls the
 * tapes and sets the spinners' speed. The glass and the pendant are told of the crash by the
 * dashboard: the glass is placed at random and shown, while the pendant gets a burst of swing that
 * dies down.
 */
#include "game/presentation/dashboard/dashboard_parts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/localization/label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/level/rotate.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(DashboardAltitudeController, Engine::Component,
            FIELDS(zRotationIndicator, yRotationIndicator, heightTxt, heightMultiplier, tilingRawImageHeight,
                   heighUvMoveMultiplier, mapTilingImage, mapUvMoveMultiplier, dashboardRotateTrans,
                   dashboardRotateClamp, altitudeGaugeRotationAnim, down));
ENGINE_TYPE(DashboardBrokenGlass, Engine::Component,
            FIELDS(brokenGlassTrans, maxRandomOffset, maxRandomScale, maxRandomRotation), METHODS(Show));
ENGINE_TYPE(DashboardAccessories, Engine::Component, FIELDS(unlockFromLevelIndex, unlockToLevelIndex));
ENGINE_TYPE(DashboardWunderVelmoraBaum, Engine::Component,
            FIELDS(rotationAnim, targetMagnitudeMultiplier, currentMagnitudeMultiplier, currentRotationEuler,
                   inputDownMultiplier, inputUpMultiplier),
            METHODS(EnableCrash));

namespace {

constexpr float kPanelTiltRate = 4;     ///< Fraction per second.
constexpr int kSpinnersUpToHeight = 4;  ///< Spinners start while the read-out is this low.
constexpr float kCrashMagnitude = 400;
constexpr float kCrashRestMagnitude = 10;
constexpr float kMagnitudeRate = 4;  ///< Fraction per second.
constexpr float kSwingPeriod = 2;    ///< Seconds of the swing curve.
constexpr float kSwingTurnRate = 8;  ///< Fraction per second.

// Taking the floor keeps negative values in range too: 1.25 gives 0.25 and -0.25 gives 0.75. Tapes
// can so roll either way without their offset growing.
float Wrap01(float value) {
    return value - std::floor(value);
}

float Toward(float x, float target, float k) {
    return x + (target - x) * std::clamp(k, 0.0f, 1.0f);
}

// For a turn about a single axis, component / w is the tangent of half the angle, which is why the
// angle is doubled here and halved on the way back. A 30 degree turn has 0.259 / 0.966 = 0.268,
// which is 15 degrees doubled to 30; a bound of 10 cuts it and returns tan(5 degrees) = 0.087.
float ClampAxis(float component, float w, float bound) {
    const float degrees = 2 * std::atan(component / w) * 180.0f / 3.14159265f;
    const float clamped = std::clamp(degrees, -bound, bound);
    return std::tan(clamped * 3.14159265f / 180.0f / 2);
}

}  // namespace

Engine::Quat DashboardAltitudeController::ClampRotation(Engine::Quat rotation, Engine::Vec3 bounds) {
    if (std::abs(rotation.w) < 1e-6f) {
        return Engine::Quat{0, 0, 0, 1};  // A half turn has no angle to clamp: the panel stays level.
    }
    // Dividing by w gives a quaternion and its negative, which are the same rotation, the same
    // result. The axes are clamped one by one against w = 1, so the length has to be restored
    // afterwards.
    return Engine::Quat{ClampAxis(rotation.x, rotation.w, bounds.x), ClampAxis(rotation.y, rotation.w, bounds.y),
                        ClampAxis(rotation.z, rotation.w, bounds.z), 1}
        .Normalized();
}

// False means the gauges can't run yet or, at low quality, that the component has turned itself
// off. vehicleTrans is set only on success and serves OnPhysicsStep as the sign that set-up is
// done.
bool DashboardAltitudeController::Initialise() {
    const QualityManager* quality = QualityManager::Instance();
    if (quality && !quality->HqEnabled()) {
        SetEnabled(false);
        return false;
    }
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    if (!vehicle || !vehicle->rigid) {
        return false;  // Not loaded yet: looked for again on the next step.
    }
    vehicleRigid = vehicle->rigid;
    vehicleTrans = vehicle->inputRotationTrans ? vehicle->inputRotationTrans.Get() : &vehicle->rigid->transform();
    rawImageRects.clear();
    for (const auto& image : tilingRawImageHeight) {
        // An empty entry still gets a rectangle, which keeps both lists on the same index.
        rawImageRects.push_back(image ? image->uvRect : Engine::Rect{0, 0, 1, 1});
    }
    if (mapTilingImage) {
        mapTilingImageRect = mapTilingImage->uvRect;
    }
    // On the first set-up no height has been measured yet, so this tests the value the field held
    // before MeasureHeight ran.
    if (currentHeight <= kSpinnersUpToHeight) {
        for (const auto& spinner : altitudeGaugeRotationAnim) {
            if (spinner) {
                spinner->SetEnabled(true);
            }
        }
    }
    return true;
}

void DashboardAltitudeController::OnPhysicsStep() {
    if (!GameManager::inGameplay) {
        return;
    }
    if (!vehicleTrans) {
        Initialise();
        // The step that finds the vehicle does nothing else; the gauges start to move on the next
        // one.
        return;
    }
    const float step = Engine::Time::FixedDelta();
    vehicleRotationEuler = vehicleTrans->EulerAngles();
    if (zRotationIndicator) {
        zRotationIndicator->SetLocalEulerAngles({0, 0, -vehicleRotationEuler.z});
    }
    if (yRotationIndicator) {
        yRotationIndicator->SetLocalEulerAngles({0, 0, vehicleRotationEuler.y});
    }
    if (dashboardRotateTrans) {
        const Engine::Quat aim = ClampRotation(vehicleTrans->Rotation(), dashboardRotateClamp);
        // Eases the panel towards the clamped tilt: at a 0.02 s step it covers 0.08 of the
        // remaining turn.
        dashboardRotateTrans->SetLocalRotation(Engine::Quat::Slerp(dashboardRotateTrans->LocalRotation(), aim,
                                                                   std::clamp(kPanelTiltRate * step, 0.0f, 1.0f)));
    }
    MeasureHeight();
    RollTapes(step);
    for (const auto& spinner : altitudeGaugeRotationAnim) {
        if (spinner) {
            spinner->speerMultiplier = deltaHeight;
        }
    }
}

void DashboardAltitudeController::MeasureHeight() {
    // The nearest collider under the car on no body: the ground, a ramp or a standing prop.
    Engine::RaycastHit ground;
    // When the ray meets nothing, height and deltaHeight keep their last values, so the tapes and
    // spinners go on at the last rate.
    if (Engine::Physics::RaycastWithoutBodies(vehicleTrans->Position(), down, ground)) {
        height = ground.distance * static_cast<float>(heightMultiplier);
        // Positive while the vehicle sinks: from 50 to 48 the change is 2. It is taken per physics
        // step and before rounding, so slow changes still move the tapes.
        deltaHeight = lastHeight - height;
        lastHeight = height;
    }
    currentHeight = Engine::Math::RoundToInt(height);
    if (heightTxt) {
        heightTxt->SetTextDirectly(std::to_string(currentHeight));
    }
}

void DashboardAltitudeController::RollTapes(float step) {
    for (size_t i = 0; i < tilingRawImageHeight.size() && i < rawImageRects.size(); ++i) {
        rawImageRects[i].y = Wrap01(rawImageRects[i].y + heighUvMoveMultiplier * Engine::Time::Delta() * deltaHeight);
        if (tilingRawImageHeight[i]) {
            tilingRawImageHeight[i]->uvRect = rawImageRects[i];
        }
    }
    if (mapTilingImage && vehicleRigid) {
        const Engine::Vec3 velocity = vehicleRigid->Velocity();
        // World z scrolls the map along v and world x along u. At 20 m/s a 0.02 s step is 0.4 m,
        // which the multiplier turns into a share of the texture.
        mapTilingImageRect.y = Wrap01(mapTilingImageRect.y + velocity.z * step * mapUvMoveMultiplier);
        mapTilingImageRect.x = Wrap01(mapTilingImageRect.x + velocity.x * step * mapUvMoveMultiplier);
        mapTilingImage->uvRect = mapTilingImageRect;
    }
}

void DashboardBrokenGlass::Show() {
    Engine::Transform& glass = brokenGlassTrans ? *brokenGlassTrans : transform();
    // Replaces the local position rather than adding to it, so the offsets are measured from the
    // parent's origin.
    glass.SetLocalPosition({Engine::Random::Range(-maxRandomOffset.x, maxRandomOffset.x),
                            Engine::Random::Range(-maxRandomOffset.y, maxRandomOffset.y),
                            Engine::Random::Range(-maxRandomOffset.z, maxRandomOffset.z)});
    // The inner maximum keeps the range from turning round: a limit of 0.8 gives a scale of
    // exactly 1, and the glass isn't shrunk.
    const float scale = Engine::Random::Range(1.0f, std::max(1.0f, maxRandomScale));
    glass.SetLocalScale({scale, scale, scale});
    glass.SetLocalEulerAngles({0, 0, Engine::Random::Range(0.0f, maxRandomRotation)});
    // Shown last, so the glass appears already in its random place.
    glass.object().SetActive(true);
}

void DashboardAccessories::OnStart() {
    const int level = LevelSelectController::CurrentSelectedLevelIndex();
    // Both bounds are inclusive: from 3 to 5 keeps the accessory on levels 3, 4 and 5.
    if (level < unlockFromLevelIndex || level > unlockToLevelIndex) {
        object().SetActive(false);
    }
}

// Throws the target swing up to 400 for OnFrame to wear down. Nothing here resets the flag, so
// pointer input no longer affects the swing afterwards.
void DashboardWunderVelmoraBaum::EnableCrash() {
    crashed = true;
    targetMagnitudeMultiplier = kCrashMagnitude;
}

void DashboardWunderVelmoraBaum::OnFrame() {
    const float dt = Engine::Time::Delta();
    if (crashed) {
        // The target itself decays towards 10 while the current value chases it four times as
        // fast, so the swing flares up and then settles.
        targetMagnitudeMultiplier = Toward(targetMagnitudeMultiplier, kCrashRestMagnitude, dt);
    } else {
        targetMagnitudeMultiplier = Engine::Input::GetMouseButton(0) ? inputDownMultiplier : inputUpMultiplier;
    }
    currentMagnitudeMultiplier = Toward(currentMagnitudeMultiplier, targetMagnitudeMultiplier, kMagnitudeRate * dt);
    // Folds game time into the curve's two seconds: 5.3 s reads the curve at 1.3. The curve has to
    // end where it begins for the swing to repeat without a jump.
    const float swing = std::fmod(static_cast<float>(Engine::Time::GameTime()), kSwingPeriod);
    // Only z is overwritten; x and y keep their configured tilt.
    currentRotationEuler.z = rotationAnim.Evaluate(swing) * currentMagnitudeMultiplier;
    transform().SetLocalRotation(Engine::Quat::Slerp(transform().LocalRotation(),
                                                     Engine::Quat::Euler(currentRotationEuler),
                                                     std::clamp(kSwingTurnRate * dt, 0.0f, 1.0f)));
}
