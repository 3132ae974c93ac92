#pragma once
// Stunt points of a run.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Body;
class Text;
class Transform;
}  // namespace Engine
class GuiRectAnim;
class HitPointAnim;

/// Scores the run's stunts (barrel rolls, flips, air time or drift, jump speed, landing and total distance, hits)
/// and adds each award to the coins the result page pays. Awards slide in on a panel that combines repeats of one
/// kind ("FRONT FLIP x2"), the running air time or drift counts on a second panel, and hits pop up where they
/// happened.
class PointsManager : public SceneSingleton<PointsManager> {
public:
    enum class PointsType {
        barrelRolls = 0,
        frontFlips = 1,
        backFlips = 2,
        airTime = 3,
        jumpSpeed = 4,
        landingDistance = 5,
        totalDistance = 6,
        hit = 7,
        drift = 8,
        none = 9,
    };
    static constexpr int kKinds = 9;  ///< Kinds that score; the per-kind lists hold one entry each.

    /// One queued award.
    struct PointsNotification {
        PointsType pointsType = PointsType::none;
        int txtVal = 0;  ///< Points of one award.
    };

    /// Localization keys of the labels, by kind.
    std::vector<std::string> pointTypeLabelsKeys = {
        "barrel_roll",      "front_flip",     "back_flip", "airTime", "jump_speed",
        "landing_distance", "total_distance", "hit",       "drift",   ""};
    std::string pointLabelString;                                               ///< The label last made.
    std::vector<int> currentPoints = std::vector<int>(kKinds, 0);               ///< This run's value per kind.
    std::vector<float> pointsToCoinsFactor = std::vector<float>(kKinds, 0.0f);  ///< Points per unit, by kind.
    std::vector<uint8_t> enabledPointsType = std::vector<uint8_t>(kKinds, 0);   ///< Kinds this scene scores.
    std::vector<PointsType> notSkippablePointsTypes = {PointsType::totalDistance};
    float value360f = 360;                        ///< Degrees of one turn.
    Engine::Ref<Engine::Transform> targetParent;  ///< The vehicle whose rotation is counted.
    Engine::Ref<Engine::Body> targetRigid;

    // Degrees turned since their last reset. The sums carry the opposite kind's name: that is how they pair.
    float sumOfRotationBarrelRollLeft = 0;  ///< Negative about the local z axis.
    float sumOfRotationBarrelRollRight = 0;
    float sumOfRotationFrontFlip = 0;  ///< Negative about the local x axis.
    float sumOfRotationBackFlip = 0;
    // Whole turns counted from the sums.
    float barrelRollsRight = 0;
    float barrelRollsLeft = 0;
    float backFlips = 0;
    float frontFlips = 0;

    // The live counter of air time or drift.
    bool useAirTimeInsteadDrift = true;
    bool drifting = false;         ///< A phase runs.
    float currentDriftPoints = 0;  ///< Points of the running phase.
    float totalDriftPoints = 0;    ///< Finished phases of this scene.
    float driftPointsThreshold = 10;
    float driftPointsMultiuplier = 4;  ///< Points per game second.

    // The queued notifications.
    std::deque<PointsNotification> pointsNotificationQueue;
    bool pointsNotificationCorutineRunning = false;  ///< The vehicle waits for this before the result page.
    PointsType currentShownNotificationType = PointsType::none;
    int currentPointsMultiplier = 1;  ///< Combined awards of the shown kind.
    bool speedUp = false;
    bool allowSkipNotifications = false;
    bool itsFromSkip = false;
    float notificationAnimSpeed = 1;  ///< The panel's authored slide speed.

    bool addedLandingDistance = false;
    bool addedTotalDistance = false;

    Engine::Ref<Engine::Text> notificationTxtLabel;
    Engine::Ref<Engine::Text> notificationTxtValue;
    Engine::Ref<GuiRectAnim> notificationAnim;
    Engine::Ref<Engine::Text> driftNotificationTxtLabel;
    Engine::Ref<Engine::Text> driftNotificationTxtValue;
    Engine::Ref<GuiRectAnim> driftNotificationAnim;
    std::vector<Engine::Ref<HitPointAnim>> hitNotificationAnimBuffer;  ///< The ring of hit pop-ups.
    int hitNotificationAnimBufferIndex = 0;
    std::string stringForamt = "N0";

    /// Counts the rotation of this body from now on.
    void ChangeTargetTrans(Engine::Body& body);
    void StartCheckingPoints();
    void StartAddAirTimePoints();
    void StopAirTimePoints();
    void AddDriftPoints();
    void CancelDrift();
    void AddJumpSpeedPoints(float speedInKMPH);
    void AddDistancePoints(float meters);
    void AddTotalDistancePoints(float meters);
    int GetCurrentTotalDistance() const;
    /// A hit worth `points` (0 or less: a random value from the hit factor) at a world point.
    void ShowHitNotification(Engine::Vec3 hitPos, int points, bool showNotifWithCoinsMultiplier);
    /// A first contact: the hit factor plus a random bonus.
    void ShowHitNotification(Engine::Vec3 hitPos, bool showNotifWithCoinsMultiplier);
    void SetSpeedUp(bool state, bool skipNotifications, bool fromSkip);
    std::string PointLabelString(PointsType pointType, bool upperCase);
    void HideDriftNotification();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool IsEnabled(PointsType type) const;
    float Factor(PointsType type) const;
    int& Current(PointsType type);
    static void Credit(int value);
    bool InBonusLevel() const;

    void CountRotation();
    void AwardTurns();
    void ShowLiveCounter();
    void EndPhase(bool scaled);
    void ShowPointsNotification(PointsType pointsType, int txtVal);
    Engine::Routine ShowNotifications();
    void CreditHit(Engine::Vec3 hitPos, int points, bool showNotifWithCoinsMultiplier);
    void HandleGameplayStart();
    void HandleGameplayStop();
};
