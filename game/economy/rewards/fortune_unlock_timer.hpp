#pragma once
// The menu's button of the fortune wheel.

#include <cstdint>
#include <vector>

#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;

/// The menu's wheel button: the countdown to the next free spin, then a ready state, and a dot when a paid spin is
/// affordable.
class FortuneUnlockTimer : public SceneSingleton<FortuneUnlockTimer> {
public:
    Engine::Ref<Engine::SceneObject> timerContent;
    Engine::Ref<Engine::SceneObject> timerDoneContent;
    std::vector<Engine::Ref<AnimatedObject>> doneAnimations;
    std::vector<Engine::Ref<Engine::Text>> timerTxts;
    std::vector<Engine::Ref<Engine::Image>> timerImages;  ///< Filled by progress.
    bool notificationCheckCoins = false;
    bool notificationCheckGems = false;
    Engine::Ref<Engine::SceneObject> notificationContent;
    int unlockTimeInterval = 0;  ///< Seconds of the current wait.

    bool IsActive() const;
    void Clicked();
    void UnlockTimerStart(int time);
    void UnlockTimerUpdate(int time);
    void UnlockTimerEnd(int time);
    void UpdateNotificationContent();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void CoinsChanged(uint32_t, uint32_t) { UpdateNotificationContent(); }
    void GemsChanged(uint32_t, uint32_t) { UpdateNotificationContent(); }
};
