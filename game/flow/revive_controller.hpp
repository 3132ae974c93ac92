#pragma once
// A second chance in the race games: after a crash the player may watch a rewarded video and go on with the same
// race from a moment before the crash, once a run. The popup counts down; when it runs out the run may end.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Image;
}
class AnimatedObject;
class GuiImageAnim;
class GuiRectAnim;
class GameplayAnimController;

/// Decides whether a revive is offered, shows its popup with the countdown and resumes the race after the video.
class ReviveController : public SceneSingleton<ReviveController> {
public:
    static inline bool ItsRevive = false;      ///< This scene is a revived run.
    static inline float ReviveTime = 0;        ///< Race seconds to resume from; 0 none.
    static inline float RevivePlayerX = 0;     ///< The player's sideways place, kept by the race.
    static inline float RevivePlayerMaxX = 0;  ///< Its range.
    static inline Engine::Event<> OnShowEvent;
    static inline Engine::Event<> OnHideEvent;

    static constexpr const char* kTimerCountKey = "_GAME_REVIVE_POPUP_TIMER_COUNT";
    static constexpr const char* kTimerCanCloseKey = "_GAME_REVIVE_POPUP_TIMER_CAN_CLOSE";

    bool useRevive = true;
    float reviveBackTime = 0.75f;  ///< Seconds the resumed race goes back; also the least race time for an offer.
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;    ///< Empty: the panels below the popup.
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;  ///< Empty: the images below the popup.
    bool useTimer = true;
    bool timerClosePopup = false;  ///< The countdown's end closes the popup and ends the run (remote default).
    std::vector<Engine::Ref<AnimatedObject>> timerEndAnimsWhenNoClose;
    float timerCount = 5;          ///< Countdown seconds (remote default).
    bool timerInverseFill = true;  ///< Progress images empty instead of fill.
    std::vector<Engine::Ref<Engine::Image>> timerProgress;
    SfxManager::ClipType timerTickSound = static_cast<SfxManager::ClipType>(0);  ///< Id 0: no tick.
    Engine::Vec2 timerTickPitch{0.75f, 1.25f};           ///< At the start (x) and at the end (y).
    Engine::Vec2 timerTickSoundInterval{0.225f, 0.15f};  ///< Seconds between ticks, start (x) and end (y).

    /// Asked by the vehicle when a race run is about to end.
    bool CanUseRevive();
    /// The player crashed: the race resumes a little before now.
    void SaveReviveTime();
    void ShowReviewPopup();
    void HideReviewPopup();
    void ButtonYES();
    void ButtonNO();
    void StartTimer();
    void StopTimer();
    void DoReviveSuccess();
    void DoReviveFail();
    /// The run is over: no revive is pending.
    static void ResetRevive();

    bool IsShown() const { return shown_; }

protected:
    void OnCreate() override;

private:
    GameplayAnimController* Racer();
    bool AnyPanelAnimating() const;
    void SetPanelsShown(bool shown);
    void ShowProgress(float progress, bool allowTick);
    Engine::Routine Countdown();
    Engine::Routine ReviveFailLater();

    Engine::Ref<GameplayAnimController> racer_;
    Engine::RoutineHandle timer_;
    bool shown_ = false;
    double nextTickTime_ = 0;  ///< Game time.
};

/// Extra panels shown and hidden together with the revive popup.
class ReviveGuiShower : public Engine::Component {
public:
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();

    bool subscribed_ = false;
};
