/*
 * Swings a power dial until the run starts, then freezes it and turns its position into the launch
 * power. Each frame advances t, and the needle, the power and the color are all read from curves
 * at that t. The start of a run fixes the power and pays a bonus for a full hit, while the board
 * change hides the dial a little later. The chunks are segments of the dial that read the needle's
 * angle from their parent indicator and light up or grow while it is over them.
 */
#include "game/screens/power_indicator.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/screen_sounds.hpp"

namespace {
using MultiProject::MultiProjectTypeEnum;
/// The automatic sequence of the pre-run board drives the dial itself.
inline constexpr MultiProject::VariantSet kDialDrivenByBoardVariants{MultiProjectTypeEnum::Istrand};
/// The clinic throws at full power whatever the dial says, and its power is the one of the tool chosen for a
/// mini-game: the dial never shows and never sets the power.
inline constexpr MultiProject::VariantSet kNoDialVariants{MultiProjectTypeEnum::Pemvaro};

constexpr float kMinLaunchPower = 0.1f;
constexpr int kMinPerfectHitCoins = 100;
constexpr double kHideDialSeconds = 1.2;   // Real time after the run starts.
constexpr double kHideBonusSeconds = 0.5;  // Real time after the dial.
}  // namespace

ENGINE_TYPE(PowerIndicator, Engine::Component,
            FIELDS(minPower, maxPower, indicator, indicatorXOnly, powerFromCurve, powerCurve, angleCurve, speed,
                   useSpeedPerLevelCurve, speedPerLevelCurve, t, powetTxt, rectAnim, perfectHitCoins,
                   perfectHitRewardAnim, perfectHitRewardAnimTxt, changePosition, positionNormalizeCurve, minPos,
                   maxPos, addChangePosition2, positionNormalizeCurve2, minPos2, maxPos2, changeImageColor,
                   imageToColorChange, colorCurve, disableImmediatelyOnGameplayStart),
            METHODS(ForceShow, ForceStop));

// The indicator and the image are not among these fields; OnStart looks them up when they are not
// set.
ENGINE_TYPE(PowerIndicatorChunks, Engine::Component,
            FIELDS(angleRangeMin, angleRangeMax, sfxVolume, sfxPitch, allowStartAnim, waitForGameplayEnds, scaleAnim,
                   changeAlpha, scaleUp));

void PowerIndicator::OnStart() {
    if (auto* upgrades = CarParameterManager::Instance()) {
        // The integer division comes first, so the bonus moves in steps of 10: a price of 1250
        // gives 31 and so 310 coins. Prices below 440 end at the minimum of 100.
        perfectHitCoins = std::max(kMinPerfectHitCoins, 10 * (upgrades->GetCurrentMaxUpgradePrice() / 40));
    } else {
        perfectHitCoins = std::max(kMinPerfectHitCoins, perfectHitCoins);
    }
    if (!rectAnim) {
        if (auto* own = GetComponent<GuiRectAnim>()) {
            rectAnim = *own;
        }
    }
    if (perfectHitRewardAnimTxt) {
        perfectHitRewardAnimTxt->SetText("+" + std::to_string(perfectHitCoins));
    }
    if (perfectHitRewardAnim) {
        perfectHitRewardAnim->HideImmediately();
    }
    // Setting gameplayStarted keeps OnFrame from moving the dial. The early return also skips the
    // subscriptions, so subscribed_ stays false and OnDestroy has nothing to undo.
    if (!DebugController::GetDebugValue(DebugValueType::HUD_ENABLED) || kNoDialVariants.HasCurrent()) {
        if (rectAnim) {
            rectAnim->HideImmediately();
        }
        gameplayStarted = true;
        return;
    }
    // In the board-driven variants the dial still swings in OnFrame, but it neither shows itself
    // here nor reacts to the run or the boards; ForceShow and ForceStop are the way to drive it.
    if (!kDialDrivenByBoardVariants.HasCurrent()) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Add(*this, &PowerIndicator::HandleOnGameplayStart);
        }
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &PowerIndicator::HandleBoardShow);
        }
        subscribed_ = true;
        ForceShow();
    }
    if (useSpeedPerLevelCurve) {
        speed = speedPerLevelCurve.Evaluate(static_cast<float>(LevelSelectController::CurrentLevelIndex()));
    }
}

void PowerIndicator::OnDestroy() {
    if (!subscribed_) {
        return;
    }
    // The managers are looked up again instead of being kept from OnStart, as either may be gone
    // by now.
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &PowerIndicator::HandleOnGameplayStart);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &PowerIndicator::HandleBoardShow);
    }
}

void PowerIndicator::OnFrame() {
    if (gameplayStarted) {
        return;
    }
    // t keeps growing and is not wrapped here. Only the color lookup below folds it into one unit;
    // the other curves get the raw value.
    t += Engine::Time::Delta() * speed;
    currentAngle = angleCurve.Evaluate(t);
    PlaceNeedle();
    if (powetTxt) {
        CalculatePower();
        // While swinging, the text moves in steps of ten: a power of 0.87 rounds to 9 and shows
        // 90%. Without a text the power is not computed here at all and waits for Freeze.
        powetTxt->SetTextDirectly(std::to_string(Engine::Math::RoundToInt(power * 10) * 10) + "%");
    }
    if (changeImageColor && imageToColorChange) {
        imageToColorChange->SetColor(colorCurve.Evaluate(Engine::Math::Repeat(t, 1)));
    }
}

void PowerIndicator::PlaceNeedle() {
    if (!changePosition) {
        if (indicator) {
            indicator->SetLocalEulerAngles({0, 0, currentAngle});
        }
        return;
    }
    const float f = Engine::Math::Clamp01(positionNormalizeCurve.Evaluate(t));
    currPosition = minPos + (maxPos - minPos) * f;
    if (indicatorXOnly) {
        indicatorXOnly->SetLocalPosition(currPosition);
    }
    // The second track is an offset on top of the first, so minPos2 and maxPos2 are distances, not
    // places. indicatorXOnly was placed before this and follows the first track alone.
    if (addChangePosition2) {
        const float g = Engine::Math::Clamp01(positionNormalizeCurve2.Evaluate(t));
        currPosition = currPosition + minPos2 + (maxPos2 - minPos2) * g;
    }
    if (indicator) {
        indicator->SetLocalPosition(currPosition);
    }
}

void PowerIndicator::CalculatePower() {
    float x = 0;
    if (powerFromCurve) {
        x = std::clamp(powerCurve.Evaluate(t), 0.0f, 1.0f);
    } else {
        // Power is highest at angle 0 and falls toward the angle the curve has at t = 1. With an
        // end angle of 90 and the needle at -30, x is (90 - 30) / 90, about 0.67; a minPower of
        // 0.4 and a maxPower of 1 then give 0.8.
        const float a = angleCurve.Evaluate(t);
        const float e = angleCurve.Evaluate(1);
        // A dial whose end angle is 0 has no scale: the needle always reads full.
        x = std::abs(e) > 0 ? std::min(std::abs((std::abs(e) - std::abs(a)) / std::abs(e)), 1.0f) : 1.0f;
    }
    // The upper clamp makes any result above 1 exactly 1.0f, which the bonus test relies on. A
    // maxPower above 1 therefore widens the full-power zone: from 0.5 to 1.1, an x of about 0.83
    // is enough.
    power = std::clamp(minPower + (maxPower - minPower) * x, kMinLaunchPower, 1.0f);
}

// Stops the swing and computes the power from the last t, since OnFrame may not have done so. It
// must run before anything reads the final power.
void PowerIndicator::Freeze() {
    gameplayStarted = true;
    CalculatePower();
}

void PowerIndicator::HandleOnGameplayStart() {
    Freeze();
    if (powetTxt) {
        powetTxt->SetTextDirectly(std::to_string(Engine::Math::RoundToInt(power * 100)) + "%");
    }
    // The comparison is exact, unlike the rounded text: 0.996 is shown as 100% but earns no bonus.
    if (power == 1.0f) {
        if (perfectHitRewardAnim) {
            perfectHitRewardAnim->Show();
        }
        if (auto* wallet = CoinsManager::Instance()) {
            wallet->AddCoins(perfectHitCoins, false, true);
        }
    }
}

void PowerIndicator::HandleBoardShow(BoardManager::Board board) {
    // This branch only schedules the hiding; the needle is frozen by the gameplay-start event.
    if (board == BoardManager::Board::gamePlay) {
        StartRoutine(DisableAfterStart());
    } else if (board == BoardManager::Board::playMenu) {
        ForceShow();
    } else if (rectAnim) {
        rectAnim->Hide();
    }
}

void PowerIndicator::ForceShow() {
    if (rectAnim) {
        rectAnim->Show();
    }
}

// Ends the swing without the bonus or the final exact percentage, which belong to
// HandleOnGameplayStart.
void PowerIndicator::ForceStop() {
    Freeze();
    StartRoutine(DisableAfterStart());
}

Engine::Routine PowerIndicator::DisableAfterStart() {
    for (const auto& object : disableImmediatelyOnGameplayStart) {
        if (object) {
            object->SetActive(false);
        }
    }
    co_await Engine::RealSeconds{kHideDialSeconds};
    if (rectAnim) {
        rectAnim->Hide();
    }
    // The waits add up, so the bonus leaves about 1.7 seconds after the routine began.
    co_await Engine::RealSeconds{kHideBonusSeconds};
    if (perfectHitRewardAnim) {
        perfectHitRewardAnim->Hide();
    }
}

bool PowerIndicatorChunks::PowerInRange() const {
    if (!powerIndicator) {
        return false;
    }
    const float angle = powerIndicator->currentAngle;
    // Both bounds are exclusive: with neighbors at 0 to 10 and 10 to 20, an angle of exactly 10
    // lights neither. After a freeze the angle stays put, so the answer does too.
    return angle > angleRangeMin && angle < angleRangeMax;
}

void PowerIndicatorChunks::OnStart() {
    if (!powerIndicator) {
        if (auto* found = FindInParents<PowerIndicator>(true)) {
            powerIndicator = *found;
        }
    }
    if (!image) {
        if (auto* own = GetComponent<Engine::Image>()) {
            image = *own;
        }
    }
    trans = transform();
    if (image) {
        currentColor = image->color;
        if (changeAlpha) {
            currentColor.a = alphaFactor;
        }
        image->SetColor(currentColor);
    }
    // s0 is the authored scale to return to and s1 the enlarged target, so this has to be read
    // before Settle first changes the scale.
    s0 = transform().LocalScale();
    s1 = s0 * (scaleUp ? 1.5f : 4.0f);
}

void PowerIndicatorChunks::OnFrame() {
    const bool in = PowerInRange();
    // Runs once, on the first frame that sees the run, and comes before Flash and Settle so that
    // they use its values. Only the chunk under the needle gets scaleAnim and grows; the image of
    // every chunk goes to alpha 0.
    if (GameManager::inGameplay && !sawRun_) {
        sawRun_ = true;
        scaleAnim = in;
        alphaFactor = 0;
        currentColor.a = 0;
        if (image) {
            image->SetColor(currentColor);
        }
    }
    Flash(in);
    Settle(in);
}

void PowerIndicatorChunks::Flash(bool in) {
    // allowStartAnim works as a latch: entering the range fires once, and leaving it arms the next
    // flash. Without it, the sound would restart on each frame spent in range.
    if (allowStartAnim && in) {
        allowStartAnim = false;
        alphaFactor = 1;
        if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(BoardManager::Board::playMenu)) {
            ScreenSounds::Play(ScreenSounds::Clip::eggTimer, sfxVolume, sfxPitch);
        }
    } else if (!allowStartAnim && !in) {
        allowStartAnim = true;
    }
}

void PowerIndicatorChunks::Settle(bool in) {
    const float dt = Engine::Time::Delta();
    auto& pose = transform();
    if (scaleAnim) {
        // Each frame covers a share of the remaining distance, about 4% at 60 frames a second. The
        // clamp keeps a long frame from overshooting the target.
        pose.SetLocalScale(Engine::Vec3::Lerp(pose.LocalScale(), s1, std::clamp(dt * 2.5f, 0.0f, 1.0f)));
        if (changeAlpha && image) {
            image->SetColor(Engine::Color::Lerp(image->color, currentColor, std::clamp(dt * 1.75f, 0.0f, 1.0f)));
        }
    } else if (alphaFactor > 0 && !scaleUp) {
        if (changeAlpha) {
            currentColor.a = alphaFactor;
        }
        // The flash set to 1 by Flash fades at 2 per second, so it lasts about half a second.
        alphaFactor -= 2 * dt;
        if (image) {
            image->SetColor(currentColor);
        }
    }
    // In this mode the scale follows the needle both ways, growing to 1.5 times while it is in
    // range and shrinking back after.
    if (scaleUp) {
        pose.SetLocalScale(Engine::Vec3::Lerp(pose.LocalScale(), in ? s1 : s0, std::clamp(dt * 5.0f, 0.0f, 1.0f)));
    }
}
