/*
 * Turns rolls, flips, air time, drift, speed, distances and hits into points for the result
 * screen. OnFrame accumulates rotation and the live air-time or drift counter while the component
 * is enabled; the other kinds arrive through calls. Turns, speed and distances enter one queue,
 * which a single routine shows in order, merging neighbours of the same kind into a growing
 * multiplier. The live counter and the hits bypass that queue and credit directly.
 * StartCheckingPoints switches the counting on, and the end of gameplay switches it off.
 */
#include "game/economy/rewards/points_manager.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/text_utility.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/level/finish_target.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/result_screen_manager.hpp"

ENGINE_ENUM(PointsManager::PointsType, barrelRolls, frontFlips, backFlips, airTime, jumpSpeed, landingDistance,
            totalDistance, hit, drift, none);
ENGINE_TYPE(PointsManager, Engine::Component,
            FIELDS(pointTypeLabelsKeys, currentPoints, pointsToCoinsFactor, enabledPointsType, notSkippablePointsTypes,
                   value360f, targetParent, targetRigid, useAirTimeInsteadDrift, driftPointsThreshold,
                   driftPointsMultiuplier, notificationTxtLabel, notificationTxtValue, notificationAnim,
                   driftNotificationTxtLabel, driftNotificationTxtValue, driftNotificationAnim,
                   hitNotificationAnimBuffer, stringForamt));

using MultiProject::MultiProjectTypeEnum;
using Kind = PointsManager::PointsType;
using Clip = SfxManager::ClipType;

namespace {

/// Games whose notifications wait for the end of the frame and hurry after a win.
inline constexpr MultiProject::VariantSet kWinHurriesNotificationsVariants{
    MultiProjectTypeEnum::Virelle, MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa,
    MultiProjectTypeEnum::Mirobel, MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,
    MultiProjectTypeEnum::Pemvaro, MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Gravold, MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};
/// Games whose hits make no coin sound of their own.
inline constexpr MultiProject::VariantSet kSilentHitVariants{
    MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Bralvin, MultiProjectTypeEnum::Gravold};

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kTinyRotation = 0.00001f;    ///< Radians a second below which the axis is unknown.
constexpr double kShowSeconds = 2;           ///< Game seconds a notification stays.
constexpr double kHurriedShowSeconds = 1;    ///< The same while the run's end hurries.
constexpr double kSecondsPerWaiting = 0.66;  ///< Each queued notification shortens the shown one by this much.
constexpr double kPauseSeconds = 0.25;       ///< Real seconds between two notifications.
constexpr float kLiveHideDelay = 1;          ///< Game seconds from a phase's end to hiding its counter.
constexpr float kSpeedUpSlide = 4.5f;        ///< Slide speed factor while the run's end hurries.
constexpr float kFastHitBonus = 5;           ///< Points a first contact may add.
constexpr const char* kHideLiveCall = "HideDriftNotification";
constexpr float kLate = 0.15f;  ///< Display pace after a win, in the games that hurry.

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

// Per-kind lists are authored; a short list reads as a disabled kind worth nothing.
bool PointsManager::IsEnabled(Kind type) const {
    const auto index = static_cast<size_t>(type);
    return index < enabledPointsType.size() && enabledPointsType[index];
}

float PointsManager::Factor(Kind type) const {
    const auto index = static_cast<size_t>(type);
    return index < pointsToCoinsFactor.size() ? pointsToCoinsFactor[index] : 0.0f;
}

// Grows the list with zeros on demand, so a short authored list is no obstacle. Use the reference
// at once: a later call for a higher kind may move the storage.
int& PointsManager::Current(Kind type) {
    const auto index = static_cast<size_t>(type);
    if (currentPoints.size() <= index) {
        currentPoints.resize(index + 1, 0);
    }
    return currentPoints[index];
}

// All totals for the result screen pass through here. With no result screen present the value is
// dropped.
void PointsManager::Credit(int value) {
    if (auto* result = ResultScreenManager::Instance()) {
        result->AddTotalReward(value);
    }
}

bool PointsManager::InBonusLevel() const {
    return GameManager::liveOps;
}

void PointsManager::OnStart() {
    if (notificationAnim) {
        // The authored speed is kept apart because SetSpeedUp scales from it; repeated hurrying
        // therefore does not compound the factor.
        notificationAnimSpeed = notificationAnim->speed;
    }
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.Add(*this, &PointsManager::HandleGameplayStart);
        game->OnGameplayStop.Add(*this, &PointsManager::HandleGameplayStop);
    }
    SetText(driftNotificationTxtLabel, PointLabelString(useAirTimeInsteadDrift ? Kind::airTime : Kind::drift, true));
    SetEnabled(false);  // No counting before the jump.
}

void PointsManager::OnDestroy() {
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.Remove(*this, &PointsManager::HandleGameplayStart);
        game->OnGameplayStop.Remove(*this, &PointsManager::HandleGameplayStop);
    }
}

void PointsManager::HandleGameplayStart() {
    // Arms the total-distance award again, which is paid once per run.
    addedTotalDistance = false;
}

void PointsManager::HandleGameplayStop() {
    // Counting stops first, then the open phase is closed in the way that fits the mode, so points
    // gathered up to this moment are still credited.
    SetEnabled(false);
    if (useAirTimeInsteadDrift) {
        StopAirTimePoints();
    } else {
        CancelDrift();
    }
    if (notificationAnim && notificationAnim->show) {
        notificationAnim->Hide();
    }
}

// Sets the body whose turning is measured and the transform that converts it to local axes. The
// two belong together, and StartCheckingPoints stays without effect until they are set.
void PointsManager::ChangeTargetTrans(Engine::Body& body) {
    targetRigid = body;
    targetParent = body.transform();
}

void PointsManager::StartCheckingPoints() {
    if (targetParent) {
        SetEnabled(true);
    }
}

void PointsManager::OnFrame() {
    CountRotation();
    const float dt = Engine::Time::Delta();
    if (drifting) {
        currentDriftPoints += dt * driftPointsMultiuplier;
        // A phase shorter than the threshold shows no counter, so brief hops or slides do not make
        // it flash up.
        if (currentDriftPoints > driftPointsThreshold) {
            ShowLiveCounter();
            const float factor = Factor(useAirTimeInsteadDrift ? Kind::airTime : Kind::drift);
            SetText(driftNotificationTxtValue, Engine::Format("{0:N0}", currentDriftPoints * factor));
        }
    }
    // In live ops the rotation is still summed above, but turns are not awarded.
    if (!GameManager::liveOps) {
        AwardTurns();
    }
}

// Integrates the angular velocity over the frame. The normalised local axis gives the share of the
// spin about z (roll) and x (flip), and the speed turns that into degrees: one full turn a second
// purely about z adds 180 degrees in half a second. The two directions are summed separately, so
// rocking back and forth does not cancel out.
void PointsManager::CountRotation() {
    if (!targetRigid || !targetParent || !IsEnabled(Kind::barrelRolls)) {
        return;  // The barrel-roll switch guards the flips as well.
    }
    const Engine::Vec3 world = targetRigid->AngularVelocity();
    const Engine::Vec3 local = targetParent->InverseTransformDirection(world);
    const float length = local.Length();
    // Near standstill the length is almost zero and dividing by it would give a meaningless or
    // infinite axis; a zero axis adds nothing instead.
    const Engine::Vec3 axis = length > kTinyRotation ? local * (1.0f / length) : Engine::Vec3{};
    const float speed = world.Length();
    const float dt = Engine::Time::Delta();

    const float roll = axis.z * speed * kRadiansToDegrees * dt;
    if (roll < 0) {
        sumOfRotationBarrelRollLeft += -roll;
    } else {
        sumOfRotationBarrelRollRight += roll;
    }
    // Rounding makes a turn count from about its half. With value360f at 360, a sum of 200 degrees
    // is already 1 and 560 degrees is 2.
    barrelRollsRight = Engine::Math::Round(sumOfRotationBarrelRollLeft / value360f);
    barrelRollsLeft = Engine::Math::Round(sumOfRotationBarrelRollRight / value360f);

    const float flip = axis.x * speed * kRadiansToDegrees * dt;
    if (flip < 0) {
        sumOfRotationFrontFlip += -flip;
    } else {
        sumOfRotationBackFlip += flip;
    }
    backFlips = Engine::Math::Round(sumOfRotationFrontFlip / value360f);
    frontFlips = Engine::Math::Round(sumOfRotationBackFlip / value360f);
}

void PointsManager::AwardTurns() {
    // Any change of a count queues one award, a drop as well as a rise; a turn of one kind restarts the other.
    const int rolls = Engine::Math::RoundToInt(barrelRollsRight + barrelRollsLeft);
    if (rolls != Current(Kind::barrelRolls)) {
        // Stored before the award, so the next frame sees no change and does not queue it again.
        // The award is worth one factor whatever the count; repeated turns gain through the
        // queue's multiplier.
        Current(Kind::barrelRolls) = rolls;
        ShowPointsNotification(Kind::barrelRolls, Engine::Math::RoundToInt(Factor(Kind::barrelRolls)));
        sumOfRotationFrontFlip = 0;
        sumOfRotationBackFlip = 0;
    }
    const int front = Engine::Math::RoundToInt(frontFlips);
    if (front != Current(Kind::frontFlips)) {
        Current(Kind::frontFlips) = front;
        ShowPointsNotification(Kind::frontFlips, Engine::Math::RoundToInt(Factor(Kind::frontFlips)));
        sumOfRotationBarrelRollLeft = 0;
        sumOfRotationBarrelRollRight = 0;
    }
    const int back = Engine::Math::RoundToInt(backFlips);
    if (back != Current(Kind::backFlips)) {
        Current(Kind::backFlips) = back;
        ShowPointsNotification(Kind::backFlips, Engine::Math::RoundToInt(Factor(Kind::backFlips)));
        sumOfRotationBarrelRollLeft = 0;
        sumOfRotationBarrelRollRight = 0;
    }
}

// The live counter

void PointsManager::StartAddAirTimePoints() {
    // Opens a phase in air-time mode and is ignored while one is running. The drifting flag serves
    // both modes, since a game uses one or the other.
    if (!useAirTimeInsteadDrift || !Enabled() || !IsEnabled(Kind::airTime) || drifting) {
        return;
    }
    drifting = true;
    // A landing less than a second ago has left a hide call pending. Cancelling it keeps the
    // counter from vanishing in the middle of the new phase.
    CancelCalls(kHideLiveCall);
}

// The drift mode's counterpart of StartAddAirTimePoints. It can be called on each frame of a
// slide, because repeats return early.
void PointsManager::AddDriftPoints() {
    if (useAirTimeInsteadDrift || GameManager::liveOps || !Enabled() || drifting) {
        return;
    }
    drifting = true;
    CancelCalls(kHideLiveCall);
}

void PointsManager::ShowLiveCounter() {
    // OnFrame calls this on each frame past the threshold; the check lets the show and its sound
    // happen once.
    if (driftNotificationAnim && driftNotificationAnim->show) {
        return;
    }
    if (useAirTimeInsteadDrift) {
        if (!IsEnabled(Kind::airTime)) {
            return;
        }
    } else {
        if (!IsEnabled(Kind::drift)) {
            return;
        }
        SetText(driftNotificationTxtLabel, PointLabelString(Kind::drift, true));
    }
    // Clears the figure of the previous phase; OnFrame writes the current one right after this
    // call.
    SetText(driftNotificationTxtValue, "");
    if (driftNotificationAnim) {
        driftNotificationAnim->Show();
    }
    EconomySounds::Play(Clip::pointsShow);
}

void PointsManager::EndPhase(bool scaled) {
    if (!drifting) {
        return;
    }
    drifting = false;
    // Suppose a threshold of 20 and a factor of 2. An air-time phase of 50 adds 100, and one of 15
    // adds nothing. A drift phase adds its 50 or 15 as it stands.
    if (scaled) {
        if (currentDriftPoints > driftPointsThreshold) {
            totalDriftPoints += currentDriftPoints * Factor(Kind::airTime);
        }
    } else {
        totalDriftPoints += currentDriftPoints;  // The factor only scales the live display.
    }
    currentDriftPoints = 0;
    CancelCalls(kHideLiveCall);
    // The delay leaves the final figure readable for a second. The call is named so that a new
    // phase can cancel it.
    CallLater(kHideLiveCall, kLiveHideDelay, [this] { HideDriftNotification(); });
    // The running total of every finished phase of the scene.
    Credit(Engine::Math::RoundToInt(totalDriftPoints));
}

void PointsManager::StopAirTimePoints() {
    EndPhase(true);
}

void PointsManager::CancelDrift() {
    EndPhase(false);
}

void PointsManager::HideDriftNotification() {
    if (driftNotificationAnim) {
        driftNotificationAnim->Hide();
    }
    EconomySounds::Play(Clip::pointsHide);
}

// Speed and distances

void PointsManager::AddJumpSpeedPoints(float speedInKMPH) {
    // In a bonus level the award is refused when a live-ops manager exists. Without one it is
    // queued as usual and also added to the bonus level's coins.
    if (!IsEnabled(Kind::jumpSpeed) || (InBonusLevel() && LiveOpsManager::IsInstanceNotNull())) {
        return;
    }
    // A factor of 2 at 90.4 km/h makes 180.8, rounded to 181 points.
    const int points = Engine::Math::RoundToInt(Factor(Kind::jumpSpeed) * speedInKMPH);
    Current(Kind::jumpSpeed) = points;
    ShowPointsNotification(Kind::jumpSpeed, points);
    if (InBonusLevel()) {
        BonusLevelCoin::AddTotalCoins(points);
    }
}

void PointsManager::AddDistancePoints(float meters) {
    // The flag lets the first landing count; later calls are ignored whatever their distance.
    if (InBonusLevel() || !IsEnabled(Kind::landingDistance) || addedLandingDistance) {
        return;
    }
    addedLandingDistance = true;
    const int points = Engine::Math::RoundToInt(Factor(Kind::landingDistance) * meters);
    Current(Kind::landingDistance) = points;
    ShowPointsNotification(Kind::landingDistance, points);
}

void PointsManager::AddTotalDistancePoints(float meters) {
    if (InBonusLevel() || !IsEnabled(Kind::totalDistance) || addedTotalDistance) {
        return;
    }
    // Stays up until HandleGameplayStart lowers it, so the distance is awarded once in a run.
    addedTotalDistance = true;
    const int points = Engine::Math::RoundToInt(Factor(Kind::totalDistance) * meters);
    Current(Kind::totalDistance) = points;
    ShowPointsNotification(Kind::totalDistance, points);
}

int PointsManager::GetCurrentTotalDistance() const {
    // Reads without growing the list, unlike Current, and so can be const. The result is 0 until
    // an entry for this kind exists.
    const auto index = static_cast<size_t>(Kind::totalDistance);
    return index < currentPoints.size() ? currentPoints[index] : 0;
}

// The notification queue

void PointsManager::ShowPointsNotification(Kind pointsType, int txtVal) {
    // Air time, drift and hits are credited where they happen.
    if (!IsEnabled(pointsType) || pointsType == Kind::airTime || pointsType == Kind::hit || pointsType == Kind::drift) {
        return;
    }
    pointsNotificationQueue.push_back({pointsType, txtVal});
    // One routine drains the queue. The flag goes up before the start, so awards that arrive while
    // it runs just join the queue. A fresh routine begins at a multiplier of 1.
    if (!pointsNotificationCorutineRunning) {
        pointsNotificationCorutineRunning = true;
        currentPointsMultiplier = 1;
        StartRoutine(ShowNotifications());
    }
}

Engine::Routine PointsManager::ShowNotifications() {
    double pace = 1;
    if (kWinHurriesNotificationsVariants.HasCurrent()) {
        // Waiting for the end of the frame lets a win declared later in the same frame still be
        // noticed. The pace of 0.15 then cuts a display of 2 seconds to 0.3.
        co_await Engine::EndOfFrame{};
        if (GameManager::win) {
            pace = kLate;
        }
    }
    while (!pointsNotificationQueue.empty()) {
        const auto record = pointsNotificationQueue.front();
        pointsNotificationQueue.pop_front();
        currentShownNotificationType = record.pointsType;
        const int combo = currentPointsMultiplier;
        std::string label = PointLabelString(record.pointsType, true);
        if (combo > 1) {
            label += " x" + std::to_string(combo);
        }
        // Three barrel rolls worth 100 in a row are shown as 100, then x2 with 200, then x3 with
        // 300. Each of the first two is replaced before it is credited, so the run brings 300 in
        // all.
        const int value = Engine::Math::MultiplySaturated(record.txtVal, combo);
        const bool notSkippable = std::find(notSkippablePointsTypes.begin(), notSkippablePointsTypes.end(),
                                            record.pointsType) != notSkippablePointsTypes.end();
        // Kinds in notSkippablePointsTypes are still shown when skipping is allowed, but
        // itsFromSkip hides them too. Whatever is not shown is credited at once in the else
        // branch.
        if ((!allowSkipNotifications || notSkippable) && !itsFromSkip) {
            SetText(notificationTxtLabel, label);
            SetText(notificationTxtValue, Engine::Format("{0:N0}", value));
            if (notificationAnim) {
                notificationAnim->Show();
            }
            EconomySounds::Play(Clip::pointsShow);
            // Fixed when the display starts; a later change of speedUp affects the next
            // notification, not this one.
            const double end = Engine::Time::GameTime() + (speedUp ? kHurriedShowSeconds : kShowSeconds) * pace;
            bool combined = false;
            while (true) {
                co_await Engine::NextFrame{};
                if (!pointsNotificationQueue.empty() &&
                    pointsNotificationQueue.front().pointsType == currentShownNotificationType) {
                    // The next award of the same kind is shown with the raised count and credited in its place.
                    currentPointsMultiplier += 1;
                    combined = true;
                    break;
                }
                // Worked out anew on each frame, so late arrivals shorten the display as well. A
                // 2-second display with two others waiting ends after 0.68 seconds; with four
                // waiting the moment already lies in the past and it ends after one frame.
                const double shortened = end - kSecondsPerWaiting * static_cast<double>(pointsNotificationQueue.size());
                if (Engine::Time::GameTime() >= shortened) {
                    break;
                }
            }
            if (combined) {
                continue;
            }
            // Credited only once the display has run its course, because a merged one hands its
            // value on to the next.
            Credit(value);
            if (notificationAnim) {
                notificationAnim->Hide();
            }
            EconomySounds::Play(Clip::pointsHide);
            // The combo is broken: the next award, whatever its kind, starts at x1 again.
            currentPointsMultiplier = 1;
            // Counted in real seconds, while the display above runs on game time.
            co_await Engine::RealSeconds{kPauseSeconds * pace};
        } else {
            currentPointsMultiplier = 1;
            Credit(value);
        }
    }
    // No wait lies between the empty check and this line, so an award cannot slip in unseen; the
    // next one finds the flag down and starts a new routine.
    pointsNotificationCorutineRunning = false;
    currentShownNotificationType = Kind::none;
}

void PointsManager::SetSpeedUp(bool state, bool skipNotifications, bool fromSkip) {
    speedUp = state;
    // The skip settings are taken over only when hurrying begins; switching it off restores the
    // slide speed and leaves them as they are.
    if (state) {
        allowSkipNotifications = skipNotifications;
        itsFromSkip = fromSkip;
    }
    if (notificationAnim) {
        notificationAnim->speed = state ? notificationAnimSpeed * kSpeedUpSlide : notificationAnimSpeed;
    }
}

// Hits

void PointsManager::ShowHitNotification(Engine::Vec3 hitPos, int points, bool showNotifWithCoinsMultiplier) {
    if (FinishTarget::IsDone || !IsEnabled(Kind::hit) || !GameManager::inGameplay) {
        return;
    }
    if (points <= 0) {
        // Zero or less asks for a default award. A factor of 40 then gives 20 to 60 points, while
        // positive values, such as those from PointsAddScript, are used unchanged.
        points = Engine::Math::RoundToInt(Factor(Kind::hit) * Engine::Random::Range(0.5f, 1.5f));
    }
    CreditHit(hitPos, points, showNotifWithCoinsMultiplier);
    if (!kSilentHitVariants.HasCurrent()) {
        EconomySounds::Play(Clip::crashCoins, 0.4f, 1, 0, 0, false);
    }
}

void PointsManager::ShowHitNotification(Engine::Vec3 hitPos, bool showNotifWithCoinsMultiplier) {
    if (!IsEnabled(Kind::hit) || !GameManager::inGameplay) {
        return;
    }
    // The integer range excludes its upper bound, so the bonus is 0 or 5: a factor of 40 gives 40
    // or 45 points.
    const int points =
        Engine::Math::RoundToInt(Factor(Kind::hit)) + static_cast<int>(kFastHitBonus) * Engine::Random::Range(0, 2);
    CreditHit(hitPos, points, showNotifWithCoinsMultiplier);
    EconomySounds::Play(Clip::crashCoins);
}

void PointsManager::CreditHit(Engine::Vec3 hitPos, int points, bool showNotifWithCoinsMultiplier) {
    // Hits add up over the run of the manager, and the saturating sum stops at the limit of int
    // instead of wrapping.
    Current(Kind::hit) = Engine::Math::AddSaturated(Current(Kind::hit), points);
    Credit(points);
    if (InBonusLevel()) {
        BonusLevelCoin::AddTotalCoins(points);
    }
    // With a coin multiplier of 0.5, 100 points appear as 150 in the pop-up.
    int shown = points;
    if (showNotifWithCoinsMultiplier && Engine::SceneObject::FindFirst<CarParameterManager>(true)) {
        // Only the pop-up shows the multiplied coins; the credit stays the points.
        shown = Engine::Math::RoundToInt((GameManager::CoinsMultiplier() + 1) * static_cast<float>(points));
    }
    if (hitNotificationAnimBuffer.empty()) {
        return;
    }
    // The pop-ups are used in a ring, so hits in quick succession do not overwrite one another
    // until the ring comes round: with three entries the order is 0, 1, 2, 0. The clamp covers a
    // stored index that lies outside the list, and the index moves on even past an empty slot.
    hitNotificationAnimBufferIndex =
        std::clamp(hitNotificationAnimBufferIndex, 0, static_cast<int>(hitNotificationAnimBuffer.size()) - 1);
    const auto& popup = hitNotificationAnimBuffer[hitNotificationAnimBufferIndex];
    hitNotificationAnimBufferIndex = (hitNotificationAnimBufferIndex + 1) % hitNotificationAnimBuffer.size();
    if (popup) {
        const auto canvas = GameManager::GetWorldToCanvasPosition(hitPos);
        popup->Show({canvas.x, canvas.y}, Engine::Format("{0:N0}", shown), false, false);
    }
}

std::string PointsManager::PointLabelString(Kind pointType, bool upperCase) {
    const auto index = static_cast<size_t>(pointType);
    const std::string key = index < pointTypeLabelsKeys.size() ? pointTypeLabelsKeys[index] : std::string();
    std::string label;
    auto* localization = Core::IsInitialized() ? Core::Localization() : nullptr;
    // A label without a translation is made from its key: "barrel_roll" becomes "barrel roll", or
    // "BARREL ROLL" in upper case. The localisation service is asked for only after Core is
    // initialised.
    if (!localization || !localization->TryGetString(key, label)) {
        label = key;
        std::replace(label.begin(), label.end(), '_', ' ');
    }
    if (upperCase) {
        label = Vantorel::TextUtility::ToCase(label, Vantorel::TextCaseFormat::UpperCase);
    }
    pointLabelString = label;
    return label;
}
