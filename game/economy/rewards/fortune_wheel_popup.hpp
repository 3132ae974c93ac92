#pragma once
// The fortune wheel: a popup with a wheel of prizes.

#include <string_view>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class GuiRectAnim;
class GuiImageAnim;

/// The wheel a player spins for coins, gems, tickets or an upgrade. A spin is free once a wait has passed since
/// the last prize, and costs a video meanwhile; the wait grows with every spin. Scenes may also sell spins.
class FortuneWheelPopup : public SceneSingleton<FortuneWheelPopup> {
public:
    using StateDelegate = Engine::Event<>;
    using TimerDelegate = Engine::Event<int>;  ///< Seconds left.

    /// What a slot pays.
    enum class RewardKind { nothing, coins, gems, tickets, engine, boost, offlineEarnings };

    /// The scene's hooks into a spin.
    struct RotateEvents {
        Engine::AuthoredEvent<> OnStartRotate;
        Engine::AuthoredEvent<> OnSlowDownRotate;
        Engine::AuthoredEvent<> OnStopRotate;
    };

    static constexpr std::string_view FirstTimeKey = "WheelFortuneFirstTime";
    static constexpr std::string_view SpinCountKey = "WheelFortuneSpinCount";
    static constexpr std::string_view TimeStartKey = "WheelFortuneTimeStart";
    /// The prize of a spin under way, stored with what the spin cost in the frame it starts, and cleared by the
    /// claim: a game closed mid-spin pays it at the next start.
    static constexpr std::string_view PendingSlotKey = "WheelFortunePendingSlot";
    static constexpr std::string_view PendingValueKey = "WheelFortunePendingValue";

    static inline bool IsShowed = false;  ///< The popup is up.
    static inline StateDelegate ShowEvent;
    static inline StateDelegate HideEvent;
    static inline TimerDelegate UnlockTimerStartEvent;
    static inline TimerDelegate UnlockTimerEndEvent;
    static inline TimerDelegate UnlockTimerUpdateTimeEvent;

    Engine::AuthoredEvent<> OnShowEvent;
    Engine::AuthoredEvent<> OnHideEvent;
    RotateEvents OnRotateEvents;
    std::vector<Engine::Ref<Engine::SceneObject>> tutorialObjects;
    int coinsSpinCost = 300;
    std::vector<Engine::Ref<Engine::Text>> coinsSpinCostText;
    int gemsSpinCost = 10;
    std::vector<Engine::Ref<Engine::Text>> gemsSpinCostText;
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
    std::vector<Engine::Ref<GuiRectAnim>> spinButtonAnims;
    Engine::Ref<Engine::Transform> rotateObject;  ///< The wheel; its direct children are the slots.
    Engine::Ref<Engine::Transform> rotateObject2;  ///< Copies the wheel's rotation.
    float rotateSpeed = 500;  ///< Degrees a second at full speed.
    Engine::Curve rotateSoundPitchFactor = Engine::Curve::Linear(0, 0.25f, 1, 1);
    bool slotsAlwaysUp = false;
    bool canUseTimer = true;
    bool useVideoWhenNoGems = false;
    std::vector<Engine::Ref<Engine::SceneObject>> videoEnableContent;   ///< The next spin costs a video.
    std::vector<Engine::Ref<Engine::SceneObject>> videoDisableContent;  ///< It does not.
    int minCoinsReward = 500;
    std::vector<int> indexToRandom = {0, 1, 2, 3, 5};  ///< Slots a spin can land on.
    std::vector<int> indexWithTickets = {4, 8};
    std::vector<int> indexWithGems = {1, 3, 7};
    std::vector<Engine::Ref<AnimatedObject>> claimAnims;
    std::vector<Engine::Ref<Engine::Text>> claimRewardTexts;
    Engine::Ref<Engine::Transform> claimObjectsParent;  ///< One child per slot.
    std::vector<int> _timeIntervalSeconds = {30, 180, 21600, 43200, 86400};  ///< Wait after n spins.

    // The wait and the counters.
    bool CanInitPopup() const;
    bool CanUseTimer() const { return canUseTimer; }
    bool CanUseForCoins() const;
    bool CanUseForGems() const;
    bool FirstTimeShowed() const;
    void SetFirstTimeShowed(bool value);
    int SpinCounter() const;
    void SetSpinCounter(int value);
    int PopupTimeStart() const;
    void SetPopupTimeStart(int seconds);
    int TimeIntervalForShow() const;
    bool PopupWasUnlockedWhenOffline() const;
    /// Seconds until the next free spin; negative once it is due.
    int TimeToUnlock() const;
    bool CanShowPopup() const;

    // The slots.
    int RewardValue() const;
    int RewardID() const { return rewardID; }
    const std::vector<int>& RewardValues() const { return rewardValues; }
    RewardKind KindOf(int slot) const;
    int SlotCount() const { return slotCounts; }
    bool WasClaimReward() const { return wasClaimReward; }
    bool IsSpinning() const { return spinning; }

    void Show();
    void Hide();
    void ButtonClose();
    void ButtonGo();
    void ButtonGoByCoins();
    void ButtonGoByGems();
    void ButtonGoByVideo();
    void ButtonClaimReward();
    /// Results of the wheel's video, routed by the ad binding.
    void VideoSucces();
    void VideoFail();
    void StartTimer();
    void StopTimer();
    void ShowTutorial();
    void HideTutorial();
    void SetRewardValues();
    void AddReward();
    void DoWheelSpin();
    /// Rounds down to a multiple of 100, or of 1000 above 9999.
    static int RoundRewardValue(int reward);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    int CoinsSlotValue(float times) const;
    float DoRotateObject(float speed);
    float GetWheelPitch(float speed) const;
    void SetTick(float speed, float volume);
    void SlotsUp();
    /// A video for something else is still loading, so a tap that asks for one now would be ignored.
    static bool AnotherVideoLoading();
    void HideSpinButtons();
    void InvokedOnShowEvent();
    void ShowAfterSpinDelay();
    bool IsExcluded(int slot, int spinCount) const;
    void ChooseSlot();
    void PayReward(int slot, int value);
    /// Pays the prize of a spin that was never claimed, as its claim would have.
    void PayPendingPrize();
    void ShowClaim();
    Engine::Routine SpinRoutine();
    Engine::Routine TimerRoutine();
    Engine::Routine TryShowTutorial();
    Engine::Routine StartUp();

    mutable int firstTimeShowed_ = -1;
    mutable int spinCounter_ = -1;
    mutable int timeIntervalForShow_ = -1;
    mutable int canInitPopup_ = -1;
    std::vector<Engine::Ref<Engine::SceneObject>> claimRewardObjects;
    bool wasClaimReward = true;
    std::vector<Engine::Ref<Engine::SceneObject>> slotObjects;
    std::vector<Engine::Ref<Engine::Text>> slotsRewardTxt;
    std::vector<Engine::Ref<AnimatedObject>> slotAnims;
    int slotCounts = 0;
    float slotAngle = 0;
    int slowDownSlotFactor = 2;
    int rewardID = -1;
    std::vector<int> rewardValues;
    std::string rewardValueText;
    bool spinning = false;
};
