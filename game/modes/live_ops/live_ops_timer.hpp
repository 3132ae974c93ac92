#pragma once
// The cool-down before the next bonus level, and its countdown on the menu's button.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Text;
}  // namespace Engine

/// Keeps the start of the bonus level's cool-down in the store, counts it down for the menu once a second of real
/// time, and opens the bonus level when it runs out or the player watches a video.
class LiveOpsTimer : public SceneSingleton<LiveOpsTimer> {
public:
    std::vector<int> timeIntervalForNextLiveOps{300, 900, 1800, 3600, 10800, 21600};  ///< Seconds.
    std::vector<int> timeIntervalForNextLiveOps2D{300, 900, 1800};                      ///< Seconds, slingshot kind.

    static inline Engine::Event<> UnlockedLiveOpsEvent;
    static inline Engine::Event<int> UnlockedLiveOpsTimeUpdateEvent;
    static inline Engine::Event<const std::string&> UnlockedLiveOpsTimeStringUpdateEvent;

    /// The cool-down that follows the variants completed so far, in seconds.
    int TimeIntervalForNextLiveOps() const;
    /// Stored start of the cool-down: -2 never started, -1 ran out or cancelled, else UTC seconds.
    static int TimeStart();
    static void SetTimeStart(int value);
    int TimeToUnlock() const;
    std::string TimeToUnlockString() const;
    bool LiveOpsUnlocked() const;
    /// A start stamp is stored.
    static bool IsCountingDown() { return TimeStart() > 0; }
    /// Stamps the start of the cool-down, also when the scene has no timer; with `startTimer`, the scene's timer
    /// counts it down.
    static void SetUpLiveOpsTimer(bool startTimer);
    void StartTimer();
    void CancelLiveOpsTimer();
    /// A video opens the bonus level at once.
    void UnlockLiveOpsForVideo();
    void EnableLiveOps();

protected:
    void OnStart() override;

private:
    Engine::Routine Countdown();
};

/// The bonus level's button on the menu: a countdown while it is locked, its ordinary face once it is open.
class LiveOpsTimerText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> timerText;
    std::vector<Engine::Ref<Engine::SceneObject>> timerContent;
    std::vector<Engine::Ref<Engine::SceneObject>> normalContent;

    void UnlockLiveOps();
    void LockLiveOps();
    void UpdateTime(const std::string& text);
    void EnableLiveOps();
    void TryUnlockForVideo();

protected:
    void OnStart() override;
    void OnDestroy() override;
};
