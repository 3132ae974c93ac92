#pragma once
// The upgrade tutorial of a new player. The very first run shows hint panels; the second walks the player through
// the three upgrade buttons one after another (engine, boost, coins), topping the coins up so that each step can be
// afforded. Each part is marked done when the run it belongs to starts, whether or not every step was taken.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Transform;
class Image;
}
class GuiRectAnim;
class GuiImageAnim;

/// Points a new player at the play button, then at the three upgrades.
class SimpleTutorial : public Engine::Component {
public:
    static inline bool IsTutorialOnScene = false;     ///< The scene has this tutorial; never cleared by it.
    static inline bool IsAnyTutorialEnabled = false;  ///< A tutorial step is showing.
    static inline Engine::Event<> ShowFirstTutorialEvent;
    static inline Engine::Event<int> ShowSecondTutorialSteepEvent;  ///< The step: 0, 1 or 2.
    static inline Engine::Event<> HideTutorialEvent;

    bool disableInEditor = false;  ///< Editor only.
    std::vector<Engine::Ref<GuiRectAnim>> firstAttemptTutorial;
    std::vector<Engine::Ref<GuiRectAnim>> secondAttemptTutorialRect1;  ///< Step 0: engine.
    std::vector<Engine::Ref<GuiImageAnim>> secondAttemptTutorialImages1;
    std::vector<Engine::Ref<GuiRectAnim>> secondAttemptTutorialRect2;  ///< Step 1: boost.
    std::vector<Engine::Ref<GuiImageAnim>> secondAttemptTutorialImages2;
    std::vector<Engine::Ref<GuiRectAnim>> secondAttemptTutorialRect3;  ///< Step 2: coins.
    std::vector<Engine::Ref<GuiImageAnim>> secondAttemptTutorialImages3;
    std::vector<Engine::Ref<GuiImageAnim>> secondAttemptTutorialImages;  ///< Shown during all three steps.
    std::vector<Engine::Ref<GuiRectAnim>> secondAttemptTutorialRects;
    bool reparentMasks = false;
    std::vector<Engine::Ref<Engine::Transform>> engineMasks;  ///< Moved under the engine upgrade button.
    std::vector<Engine::Ref<Engine::Transform>> boostMasks;
    std::vector<Engine::Ref<Engine::Transform>> coinsMasks;

    /// No run has ended yet and the first-run part is not done.
    static bool AllowTutorial1();
    static void SetAllowTutorial1(bool allow);
    /// Fewer than two runs have ended and the second-run part is not done.
    static bool AllowTutorial2();
    static void SetAllowTutorial2(bool allow);

    void EnableFirstAttemptTutorial();
    void DisableFirstAttemptTutorial();
    void EnableSecondAttemptTutorial(int step);
    void DisableSecondAttemptTutorial();
    void DisableTutorials();
    void HandleGameplayStart();
    void ActionUpgradeButton1();
    void ActionUpgradeButton2();
    void ActionUpgradeButton3();
    void ClickedButton_1();
    void ClickedButton_2();
    void ClickedButton_3();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ReparentMasks();
    void AddButtonHandlers();
    void RemoveButtonHandlers();
    void ShowGroup(int group, bool show);
    void ShowShared(bool show);
    static void TopUpTo(int price);
    bool subscribedStart_ = false;
};

/// A hint picture (arrows) that fades in once, stays a moment and fades out.
class ArrowsTutorial : public Engine::Component {
public:
    Engine::Ref<Engine::Image> img;
    Engine::Color c0;  ///< Its colour with alpha 0.
    Engine::Color c1;  ///< Its colour when created.
    bool show = false;  ///< Already started.

    /// Starts the hint; only the first call counts.
    void ShowArrowsAnim();

protected:
    void OnCreate() override;

private:
    Engine::Routine Play();
    void Tint(float factor);
};
