#pragma once
// The choice before a run: up to three option buttons (hit styles, weapons, tools, balls), each with its own
// launch power, some locked per level until a video is watched, an optional power bar that swings while a button
// is held, and a tap-to-play. One start is allowed a scene; every run reloads the scene, so each run gets a fresh
// board.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {
class Transform;
}
class GuiRectAnim;
class GuiImageAnim;
class PowerIndicator;
class CrosspromoController;

/// The moment before a run: the player picks how to launch (or just taps) and the run begins.
class PreGameplayBoard : public Engine::Component {
public:
    static inline Engine::Event<int> OnButtonDownEvent;    ///< The chosen option button.
    static inline Engine::Event<int> OnButtonUnlockEvent;  ///< An option button unlocked by a video.
    Engine::AuthoredEvent<> OnButtonUnlockedEvent;         ///< Raised when an option button is unlocked.
    Engine::Event<> onfds;                                 ///< Not used.

    bool useShortcutsInEDITOR = true;     ///< Editor-only keyboard shortcuts; nothing in the built game.
    bool bypassPreGameplayBoard = false;  ///< The board runs its automatic sequence by itself.
    Engine::Ref<PowerIndicator> powerIndicator;
    Engine::Ref<GuiRectAnim> tapToShootGuiAnim;  ///< The automatic sequence's tap-to-shoot hint.
    bool useWeaponAnimationControllers = false;  ///< The start waits for the chosen weapon's shot.
    bool forceShootAfterClick = false;           ///< Pressing an option button starts the run.
    float forceShootAfterClickDelay = 0;         ///< Game seconds, when the pressed button is not the last chosen.
    bool forceHighlightLockedButtons = false;
    bool actionOnButtonDownIfSelected = false;  ///< Pressing the chosen button again starts the run.
    bool usePowerBar = false;                   ///< Holding an option button swings the power bar.
    std::vector<Engine::Ref<Engine::SceneObject>> powerBarPerButtonParent;
    std::vector<Engine::Ref<Engine::Image>> powerBarImageFills;
    std::vector<Engine::Ref<GuiImageAnim>> powerBarImageAnims;
    float powerFactor = 1;  ///< The power bar's level, 0..1.
    std::vector<Engine::Ref<GuiRectAnim>> preGameplayButtonsGuiAnims;  ///< By button index.
    std::vector<Engine::Ref<Engine::SceneObject>> preGameplayButtonsGameObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> disableAfterStartPreGameplayState;
    Engine::Ref<Engine::Transform> hitObjectsParent;  ///< The scene object "HIT OBJECTS".
    std::vector<Engine::Ref<Engine::SceneObject>> hitObjects;  ///< Its children, one per option button.
    std::vector<Engine::Ref<Engine::Transform>> iconsParents;  ///< Child i is the icon of level i.
    Engine::Ref<CrosspromoController> crosspromoController;
    std::vector<Engine::Ref<Engine::SceneObject>> adBadges;  ///< An active badge marks a locked button.
    Engine::Ref<GuiRectAnim> newAvailableLabel;
    bool isShown = false;         ///< The board is up; the earnings popups stay away meanwhile.
    bool buttonActionOnRV = false;  ///< A button unlocked by a video is chosen at once.
    bool PMSBoardVersion = false;   ///< The doctor mini-game board: choosing a tool starts the mini-game.
    bool startLevelOnButtonDown = true;
    float startGameplayDelay = 0;  ///< Real seconds between the choice and the run.
    bool disableHitObjects = true;
    bool hardcodedCenterFirstItemOnFirstAttempt = false;
    Engine::Ref<Engine::SceneObject> tapToPlay;
    Engine::Ref<Engine::SceneObject> fingerLoopAnim;
    Engine::Ref<Engine::SceneObject> fullScreenButton;
    Engine::Ref<GuiRectAnim> tapToPlayAnim;
    std::vector<float> powerValues{1.0f, 1.075f, 1.15f};  ///< Launch power of buttons 0, 1, 2.
    std::vector<Engine::Ref<GuiImageAnim>> buttonHighlight;
    std::vector<Engine::Ref<Engine::SceneObject>> buttonSlotBgs;
    Engine::Ref<GuiRectAnim> showOnStartPreGameplay;
    bool invokeFirstButtonDownOnStartPreGameplay = false;
    bool allowStartGameplay = false;  ///< The one start of this scene is still to come.
    bool setSpriteOnButtonDown = false;
    Engine::Ref<Engine::Image> imageToSetSprite;
    std::vector<Engine::Sprite> spritesToSet;  ///< By button index + level index × 3.
    Engine::Ref<GuiRectAnim> tutorialGuiAnim;
    int buttonIndexToUnlock = 0;
    bool blockPreGameplayButtonDown = false;
    bool buttonDown = false;  ///< An option button is held.

    /// The scene's board, cached once found.
    static PreGameplayBoard* Instance();

    void StartPreGameplay();
    void PreButtonAction(int buttonIndex);
    void PreButtonActionDown(int buttonIndex);
    void StartGameplay();
    /// The tap of the automatic sequence.
    void StartPreGameplayIstrandKerbol();
    bool IsButtonUnlocked(int index) const;
    bool IsButtonUnlockedVisually(int index) const;
    void UnlockButton(int index, bool force);
    void UnlockedButtonCompleted();
    void UnlockedButtonFailedOrCanceled();
    void HideControllsOnPlayMenuBoard();
    void Init();
    int LastButtonIndex() const;
    void SetLastButtonIndex(int index);
    void ShowTapToPlay();
    /// Takes the waiting tap to play (it covers the whole screen) and the tutorial away without starting a run.
    void HideTapToPlay();
    void HideButtons();

    /// The stored unlock key of an option button on a level: "h2l5".
    static std::string UnlockKey(int buttonIndex, int levelIndex);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine AutomaticSequence();
    Engine::Routine AutoStart();
    Engine::Routine PowerBar();
    Engine::Routine RevealUnlocked(int index);
    Engine::Routine StartAfter(float realSeconds);
    Engine::Routine HideControlsLater();
    void BeginRun();
    void OfferOnlyFirstButton();
    void CollectHitObjects();
    void ShowHighlights(int chosen);
    void HidePowerBarFades();
    void HideOtherButtons(int chosen);
    void HideCrosspromo();

    Engine::RoutineHandle powerBarRoutine_;
    static inline Engine::Ref<PreGameplayBoard> instance_;
};
