#pragma once
// The first three runs of a new player. In the first run the game moves only while the screen is held: let go
// and time stops, a hand shows how to drive and the sound fades. The second run repeats the hand until the first
// hit or the end of the boost. Before the third run the player buys an engine and a boost upgrade, and the run
// then starts by itself, with the hand once more.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}
class GuiRectAnim;
class GuiImageAnim;

/// Chooses and runs the tutorial of the player's first, second or third run; other parts read its flags.
class GameTutorial : public Engine::Component {
public:
    template <class T>
    using Refs = std::vector<Engine::Ref<T>>;

    static inline bool IsTutorialOnScene = false;  ///< A tutorial component was created in this scene.
    static inline bool IsAnyTutorialEnabled = false;
    static inline bool IsHandTutorialEnabled = false;
    static inline bool IsSecondTutorialEnabled = false;
    static inline bool IsThirdTutorialEnabled = false;

    bool setZeroPosAtAwake = true;
    bool handTutorialDisableWhenBoostEnd = false;  ///< The first run's hand ends with the boost.
    Refs<GuiRectAnim> handTutorialAnims;
    Refs<GuiImageAnim> handTutorialImageAnims;
    bool secondTutorialUseHandAnim = true;
    bool secondTutorialHandDisableWhenBoostEnd = true;
    bool thirdTutorialHandDisableWhenBoostEnd = true;
    Refs<Engine::SceneObject> thirdTutorialBlockInputs;  ///< Cover everything but the upgrade buttons.
    Refs<GuiRectAnim> thirdTutorialAnims;
    Refs<GuiImageAnim> thirdTutorialImageAnims;
    Refs<GuiImageAnim> thirdTutorialShowWhenEngineUpgrade;
    Refs<GuiImageAnim> thirdTutorialShowWhenBoostUpgrade;
    Refs<Engine::SceneObject> thirdTutorialEnableForEngineUpgrade;  ///< Point at the engine button until bought.
    Refs<Engine::SceneObject> thirdTutorialEnableForBoostUpgrade;

    /// Always true.
    bool HandTutorialEnable(bool disableOnFirstHit);
    void HandTutorialDisable();
    bool SecondTutorialEnable();
    /// Whether the third tutorial started.
    bool ThirdTutorialEnable();
    void ThirdTutorialDisable();
    void ThirdTutorialBlockInput(bool block);
    void ThirdTutorialUpgradedEngine();
    void ThirdTutorialUpgradedBoost();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void StartRunAfterUpgrades();
    void ResetHandTutorial();
    void ResetThirdTutorial();
    bool StartTutorialOfThisRun();
    /// Whether the hand tutorial's run is over for it (won, finished, reset, stopped, hit or out of boost).
    bool HandTutorialShouldEnd() const;
    void FollowTheFinger();
    void SetHandAnimShown(bool shown);
    void SubscribeUpgrades(bool with3D);
    void UnsubscribeUpgrades();
    void GrantCoinsForWhatIsLeft(int enginePrice, int boostPrice);
    void ShowThirdTutorialPanels(bool shown);
    void SetUpgradeObjectsActive(bool active);
    void OnEngineUpgraded(int level);
    void OnBoostUpgraded(int level);

    float savedTimeScale_ = 1;
    bool handAnimShown_ = false;
    bool disableOnFirstHit_ = false;
    bool handFromThirdTutorial_ = false;
    bool engineBought_ = false;
    bool boostBought_ = false;
};
