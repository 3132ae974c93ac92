#pragma once
// The guide through the first delivery levels, on one message board: a welcome with a gift, buying and choosing
// the first railcars, a hint when the train is slow, taking unused railcars out, a bonus upgrade, a rate-me
// prompt, and the level-completed board that leads to the next level. Each step is shown once (the
// level-completed boards at every completed level) and remembered in the store. The board stops the clock.

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Button;
class SceneObject;
class Text;
}  // namespace Engine
class GuiImageAnim;
class GuiRectAnim;
class Window_Confetti;

class TrainGameTutorial : public SceneSingleton<TrainGameTutorial> {
public:
    static constexpr int kStepCount = 25;

    enum class TutorialStep : int32_t {
        welcome = 0,
        get100 = 1,
        buy_first_wagon = 2,
        select_a_first_wagon = 3,
        buy_second_wagon = 4,
        low_speed = 5,
        next_level = 6,
        completed_level2 = 7,
        completed_level3 = 8,
        low_speed2 = 9,
        buy_first_wagon_at_level2 = 10,
        completed_level4 = 11,
        completed_level5 = 12,
        completed_level6 = 13,
        bonus = 14,
        get250 = 15,
        rate_me = 16,
        completed_level_universal = 18,
        buy_a_container_car = 19,
        level3_detach_unused_wagons_intro = 20,
        level3_detach_unused_hoppers_manage_train = 21,
        level3_detach_unused_hoppers_button_dec = 22,
        level3_detach_unused_hoppers_apply = 23,
        game_completed = 24,
    };

    /// The scene objects shown with one step.
    struct StepObjects {
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
        std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;
        std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
        bool initialized = false;

        void Show(bool show);
    };

    Engine::Ref<GuiRectAnim> tutorialBoardAnim;
    Engine::Ref<Engine::Text> tutorialLabel;
    Engine::Ref<Engine::Text> tutorialMessage;
    Engine::Ref<Engine::Text> tutorialButtonText;
    Engine::Ref<Engine::Text> tutorialLabelMessage;
    Engine::Ref<Engine::Button> tutorialButton;
    std::vector<StepObjects> tutorialObjects;
    int32_t currentStep = 0;
    Engine::Ref<Window_Confetti> confetti;
    std::vector<Engine::Ref<Engine::Button>> tutorialCustomCloseButton;
    std::vector<uint8_t> tutorialAutoNextStep;  ///< 1: closing the step opens the next.
    std::vector<std::string> tutorialStepsMessageLocalizationKey;
    std::vector<std::string> tutorialStepsLabelTxt;
    std::vector<std::string> tutorialStepsButtonTxt;
    std::vector<int32_t> addCoinsAtStepStart;
    std::vector<int32_t> addCoinsAtStepEnd;
    std::vector<float> tutorialStepsButtonWidth;
    std::vector<int32_t> setUpgradeForFreeAtStepStart;
    Engine::Ref<Engine::SceneObject> buyAFlatcarBlocker;

    TrainGameTutorial();

    static bool IsLevelCompletedStep(int step);
    /// The level-completed step of a level number: 6, 7, 8, 11, 12, 13, then 18.
    static int LevelCompletedStep(int levelNumber);
    static std::string StepKey(int step);

    bool CanShowStep(TutorialStep step) const;
    bool CanShowStep(int step) const;
    void MarkStepAsCompleted(int step);
    void ApplyTutorialValues(int step);
    /// Whether the board is up on a step that waits for a railcar to be bought or picked, with the clock stopped.
    bool WaitsForARailcar() const;
    /// Gives the coins that the wallet lacks for the add-railcar upgrade, without the burst.
    static void TopUpForARailcar();
    void ShowBoard();
    void HideBoard(bool setTimescaleTo1);
    void TutorialButtonDown();
    void NextStep();
    void EndTutorial(bool markAsCompleted);
    void HideAllTutorialObjects();

    void ShowSpeedTutorialLevel0(float delay);
    void ShowSpeedTutorialLevel1(float delay);
    void HopperSecondTutorial(float delay);
    void TryShowGet250Tutorial();
    void ShowLevelCompletedTutorial(int levelNumber);
    void HopperTutorial();

    void CloseSpeedTutorial();
    void CloseSecondHopperTutorial();
    void CloseHopperTutorial();
    void CloseFlatcarTutorial();
    void CloseContainerCarTutorial();
    void Skip();
    void TutorialRateMeButtonDown(bool greenButton);

protected:
    void OnStart() override;

private:
    void CloseIfCurrent(TutorialStep step);
    void ApplyAndShowIfAllowed(int step);
    void ApplyAndShow(int step);
    Engine::Routine StartTutorial();
    Engine::Routine ShowStepAfter(int step, float delay);
    Engine::Routine HopperSecond(float delay);
    Engine::Routine WaitForRemoveWagons();
    Engine::Routine HopperTutorialLater();

    bool listeningCustom_ = false;
};
