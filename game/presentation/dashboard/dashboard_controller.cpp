/*
 * Runs a cockpit panel from pointer input and the state of the loaded vehicle. On the first frame
 * of gameplay it either switches itself off and recentres the steering wheel, or schedules the
 * boost fill and starts the running lamps; otherwise the frames ease the lever and the needles.
 * The other lamps and the completion figure are stepped from the physics tick at a lower rate.
 * enableWhiteNoise joins these paths: the vehicle's first hit sets it, nothing here clears it, and
 * from then on the physics tick just flickers the static while the lamp run ends itself.
 */
#include "game/presentation/dashboard/dashboard_controller.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/localization/label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/presentation/dashboard/dashboard_parts.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/cosmetics/steering_wheel.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(DashboardController, Engine::Component,
            FIELDS(disableDashboard, disableDashboardAtFirstLevel, steeringWheelTrans, steeringWheelParentTrans,
                   throttleHandleTrans, throttle0, throttle1, throttleLever, throttleHandle,
                   smallSpeedometerRotateParent, small0, small1, whiteNoiseObjectsToEnable, whiteNoiseObjectsToDisable,
                   whiteNoiseObjectsToAnim, lights0, lights1, lights2, lights3, useBoost, boostRotateTrans, boost0,
                   boost1, boostAddFactor, boostMultiplierFactor, boostFillImage, brokenGlass,
                   dashboardWunderVelmoraBaums, levelNumberLabel, levelCompletedPercentage, forceThrottleUpAtStart,
                   autoBoostOn, autoBoostOff),
            METHODS(BoostStartAnim));

namespace {

/// The game whose dashboard the remote configuration may switch off.
inline constexpr MultiProject::VariantSet kRemoteDashboardVariants{MultiProject::MultiProjectTypeEnum::Corvanth};

constexpr float kBoostStartDelay = 0.5f;  ///< Game seconds after the set-up.
constexpr float kBoostFillRate = 0.85f;   ///< Per second.
constexpr float kHandleFillFloor = 0.666f;
constexpr float kWheelScale = 1.5f;
constexpr int kLampStepInterval = 4;  ///< Physics steps skipped between lamp steps.
constexpr float kJitter = 0.033f;
constexpr float kLampIntervals[] = {0.66f, 0.25f, 0.0f};  ///< Real seconds between the lamps of a run.

/// x moved towards `target` by the fraction k.
float Toward(float x, float target, float k) {
    // The clamp keeps a long frame from overshooting: rate 10 with a 0.2 s frame asks for 2, is
    // cut to 1 and lands on the target.
    return x + (target - x) * std::clamp(k, 0.0f, 1.0f);
}

// Looked up anew on each call and null while there is no roster or no vehicle, so callers have to
// test the result.
RearWheelDrive* LoadedVehicle() {
    NewCarCounterManager* roster = NewCarCounterManager::Instance();
    return roster ? roster->CarScript() : nullptr;
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Blends the angles in degrees rather than two rotations, because the needles sweep more than half
// a turn. From 494 to 226.5 the needle travels 267.5 degrees and stands at 360.25 halfway; from
// 180 to -180 it makes a full turn, although both ends are the same rotation.
Engine::Quat Between(Engine::Vec3 from, Engine::Vec3 to, float factor) {
    return Engine::Quat::Euler(from + (to - from) * std::clamp(factor, 0.0f, 1.0f));
}

}  // namespace

float DashboardController::GetThrottleHandleFillAmount(float value) {
    return std::max(value, kHandleFillFloor);
}

void DashboardController::OnStart() {
    smallRotationFactor = 1;
    // Arms the one-time set-up that OnFrame performs once gameplay has begun.
    waitForStartCorutine = true;
    boostFactor = 0;
    boostTargetFactor = 1;
    boostStartAnim = false;
    SetActive(autoBoostOn, forceThrottleUpAtStart);
    SetActive(autoBoostOff, !forceThrottleUpAtStart);
}

bool DashboardController::ShouldSwitchOff() {
    if (kRemoteDashboardVariants.HasCurrent()) {
        // The answer is written back to the field, so the field's own value counts only as the
        // default for the lookup.
        disableDashboard = Utils::RemoteValue::GetParameter(_GAME_DASHBOARD_DISABLE_KEY, disableDashboard);
    }
    return disableDashboard || (disableDashboardAtFirstLevel && LevelSelectController::CurrentLevelIndex() == 0);
}

// Has to run once for a given wheel: the part scales are multiplied by 1.5, so a second pass would
// leave them at 2.25 times their size.
void DashboardController::SwitchOff() {
    SetEnabled(false);
    if (steeringWheelTrans && steeringWheelParentTrans) {
        // The wheel moves to its new parent before the first child is hidden below, so a wheel
        // that sits under that child isn't hidden with it.
        steeringWheelTrans->SetParent(steeringWheelParentTrans.Get());
        Engine::Vec3 local = steeringWheelTrans->LocalPosition();
        local.x = 0;
        steeringWheelTrans->SetLocalPosition(local);
    }
    if (auto* wheel = steeringWheelTrans ? steeringWheelTrans->GetComponent<SteeringWheel>() : nullptr) {
        const auto centre = [](Engine::Transform* part) {
            if (!part) {
                return;
            }
            Engine::Vec3 local = part->LocalPosition();
            local.x = 0;
            part->SetLocalPosition(local);
            part->SetLocalScale(part->LocalScale() * kWheelScale);
        };
        centre(wheel->rotTrans.Get());
        if (wheel->useRotTrans2) {
            centre(wheel->rotTrans2.Get());
        }
    }
    if (transform().ChildCount() > 0) {
        transform().Child(0).object().SetActive(false);
    }
    if (auto* altitude = GetComponent<DashboardAltitudeController>()) {
        altitude->SetEnabled(false);
    }
}

void DashboardController::SetUp() {
    if (useBoost) {
        // The fill waits for this delay; until BoostStartAnim sets its flag, UpdateGauges leaves
        // the image at the 0 set here.
        CallLater("BoostStartAnim", kBoostStartDelay, [this] { BoostStartAnim(); });
        if (boostFillImage) {
            boostFillImage->SetFillAmount(0);
        }
    }
    if (levelNumberLabel) {
        levelNumberLabel->SetParameter(0, Engine::Format("{0:N0}", LevelSelectController::TotalLevelID()));
    }
    displayedLevelCompleted = 0;
    if (levelCompletedPercentage) {
        // Written by hand because UpdateCompletion writes only when the figure changes, and at 0
        // percent it would leave the label's earlier text in place.
        levelCompletedPercentage->SetTextDirectly("0%");
    }
    if (!lights1.empty()) {
        StartRoutine(LampRun(), "LampRun");
    }
}

void DashboardController::BoostStartAnim() {
    boostStartAnim = true;
}

void DashboardController::OnFrame() {
    if (waitForStartCorutine && GameManager::inGameplay) {
        if (ShouldSwitchOff()) {
            SwitchOff();
            // Returns at once, so the lever and gauges aren't moved in the frame that turned the
            // panel off.
            return;
        }
        waitForStartCorutine = false;
        SetUp();
    }
    const float dt = Engine::Time::Delta();
    UpdateLever(dt);
    UpdateGauges(dt);
}

void DashboardController::UpdateLever(float dt) {
    const bool held = Engine::Input::GetMouseButton(0);
    const RearWheelDrive* vehicle = LoadedVehicle();
    // Automatic throttle after the jump. The first press clears the flag, so the lever still rises
    // by this branch in that frame and follows the pointer from the next.
    if (forceThrottleUpAtStart && GameManager::inGameplay && vehicle && vehicle->afterJump) {
        throttleFactor = Toward(throttleFactor, 1, 6 * dt);
        if (held) {
            forceThrottleUpAtStart = false;
            SetActive(autoBoostOn, false);
            SetActive(autoBoostOff, true);
        }
        return;
    }
    if (held) {
        throttleFactor = Toward(throttleFactor, 1, 10 * dt);
        // The gauge moves at a steady rate, unlike the eased lever: the full range takes 4 seconds
        // while held and 2 seconds back after release. The test comes before the step, so the
        // value can end slightly outside 0 to 1; Between clamps it.
        if (smallRotationFactor > 0) {
            smallRotationFactor -= 0.25f * dt;
        }
    } else {
        throttleFactor = Toward(throttleFactor, 0, 8 * dt);
        if (smallRotationFactor < 1) {
            smallRotationFactor += 0.5f * dt;
        }
    }
}

void DashboardController::UpdateGauges(float dt) {
    // The rounded count rises four times a second and its parity picks the sign: 0.5 s gives 2 and
    // +0.033, 0.75 s gives 3 and -0.033. The eased value below chases this flipping target, which
    // makes the needle tremble.
    const int k = Engine::Math::RoundToInt(static_cast<float>(Engine::Time::SinceLoad()) * 4);
    targetSmallRotationFactorDisortion = k % 2 != 0 ? -kJitter : kJitter;
    smallRotationFactorDisortion = Toward(smallRotationFactorDisortion, targetSmallRotationFactorDisortion, 2 * dt);

    if (throttleHandleTrans) {
        throttleHandleTrans->SetLocalPosition(throttle0 +
                                              (throttle1 - throttle0) * std::clamp(throttleFactor, 0.0f, 1.0f));
    }
    if (throttleLever) {
        throttleLever->SetFillAmount(throttleFactor);
    }
    if (throttleHandle) {
        throttleHandle->SetFillAmount(GetThrottleHandleFillAmount(throttleFactor));
    }
    if (smallSpeedometerRotateParent) {
        smallSpeedometerRotateParent->SetLocalRotation(
            Between(small0, small1, smallRotationFactor + smallRotationFactorDisortion));
    }
    if (!useBoost) {
        return;
    }
    // With no fill image the boost counts as full. The needle then heads for (1 + 0.105) * 0.82 =
    // 0.906 with the default factors, against 0.086 for an empty one.
    float fill = boostFillImage ? boostFillImage->fillAmount : 1.0f;
    if (boostStartAnim) {
        // The image's own fill amount is the running state, so an empty gauge is full after about
        // 1.2 seconds.
        fill += kBoostFillRate * dt;
        if (fill >= 1) {
            fill = 1;
            boostStartAnim = false;
        }
        if (boostFillImage) {
            boostFillImage->SetFillAmount(fill);
        }
    }
    boostTargetFactor = (fill + boostAddFactor) * boostMultiplierFactor;
    boostFactor = Toward(boostFactor, boostTargetFactor, 3 * dt);
    if (boostRotateTrans) {
        boostRotateTrans->SetLocalRotation(Between(boost0, boost1, boostFactor));
    }
}

Engine::Routine DashboardController::LampRun() {
    size_t interval = 0;
    co_await Engine::RealSeconds{kLampIntervals[interval]};
    const auto running = [this] { return GameManager::inGameplay && !enableWhiteNoise; };
    while (true) {
        for (const bool on : {true, false}) {
            for (size_t i = 0; i < 4; ++i) {
                if (!running()) {
                    co_return;
                }
                // With fewer than four lamps the missing places still take their wait, so the
                // rhythm stays the same.
                if (i < lights1.size()) {
                    SetActive(lights1[i], on);
                }
                co_await Engine::RealSeconds{kLampIntervals[interval]};
            }
        }
        interval = (interval + 1) % std::size(kLampIntervals);
        co_await Engine::RealSeconds{kLampIntervals[interval]};
    }
}

void DashboardController::OnPhysicsStep() {
    // Counts down before testing: from 4 it passes 3, 2 and 1, and the lamps step at 0, on the
    // fourth call. A counter starting at 0 lets the first call through.
    if (--noiseSkipFrame >= 1) {
        return;
    }
    noiseSkipFrame = kLampStepInterval;
    LampStep();
}

void DashboardController::LampStep() {
    if (enableWhiteNoise) {
        for (const auto& object : whiteNoiseObjectsToAnim) {
            SetActive(object, whiteNoisePhase0);
        }
        whiteNoisePhase0 = !whiteNoisePhase0;
        // The index may arrive here with a value from 0 to 9 left by AdvanceLamps. Anything above
        // 0 becomes 0, and after that it alternates: 8, 0, 1, 0.
        lights2index = lights2index > 0 ? 0 : 1;
        for (size_t i = 0; i < lights2.size(); ++i) {
            SetActive(lights2[i], static_cast<int>(i) == lights2index);
        }
        return;
    }
    const RearWheelDrive* vehicle = LoadedVehicle();
    if (vehicle && vehicle->afterFirstHit) {
        // Sets the crash state, but this step still runs to its end, so the completion figure gets
        // a last update before the static branch takes over.
        EnterCrash();
    }
    AdvanceLamps();
    UpdateCompletion();
}

// Reached once per crash state, because LampStep returns early as soon as the flag is set.
void DashboardController::EnterCrash() {
    enableWhiteNoise = true;
    for (const auto& object : whiteNoiseObjectsToEnable) {
        SetActive(object, true);
    }
    for (const auto& object : whiteNoiseObjectsToDisable) {
        SetActive(object, false);
    }
    if (!lights2.empty()) {
        SetActive(lights2.back(), true);
    }
    if (brokenGlass) {
        brokenGlass->Show();
    }
    for (const auto& ornament : dashboardWunderVelmoraBaums) {
        if (ornament) {
            ornament->EnableCrash();
        }
    }
}

void DashboardController::AdvanceLamps() {
    if (!lights3.empty()) {
        lights3index = (lights3index + 1) % static_cast<int>(lights3.size());
        for (size_t i = 0; i < lights3.size(); ++i) {
            SetActive(lights3[i], static_cast<int>(i) == lights3index);
        }
    }
    if (!lights0.empty()) {
        randomIndex0 = Engine::Random::Range(0, static_cast<int>(lights0.size()));
        if (const auto& lamp = lights0[static_cast<size_t>(randomIndex0)]) {
            // Flips one randomly picked lamp and leaves the others, so several can be lit
            // together.
            lamp->SetActive(!lamp->ActiveSelf());
        }
    }
    // A cycle of ten lamp steps: both lamps are dark for counts 0 to 7, then the first is lit at 8
    // and the second at 9.
    lights2index = (lights2index + 1) % 10;
    if (!lights2.empty()) {
        SetActive(lights2[0], lights2index == 8);
    }
    if (lights2.size() > 1) {
        SetActive(lights2[1], lights2index == 9);
    }
}

void DashboardController::UpdateCompletion() {
    const RearWheelDrive* vehicle = LoadedVehicle();
    ResultScreenManager* result = ResultScreenManager::Instance();
    // Without a vehicle or a result screen the last figure stays on the label.
    if (!vehicle || !result) {
        return;
    }
    // Rounded to a whole percent, so 0.456 shows as 46 and the label is rewritten only when that
    // whole number changes.
    currentLevelCompleted =
        Engine::Math::RoundToInt(result->Progress01(static_cast<float>(vehicle->currentDistance)) * 100);
    if (currentLevelCompleted != displayedLevelCompleted) {
        displayedLevelCompleted = currentLevelCompleted;
        if (levelCompletedPercentage) {
            levelCompletedPercentage->SetTextDirectly(std::to_string(displayedLevelCompleted) + "%");
        }
    }
}
