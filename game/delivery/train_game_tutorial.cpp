/*
 * Drives one message board through numbered steps whose texts, coins, button widths and free
 * upgrades sit in lists indexed by step number. Openers ask the store whether a step is still due,
 * in many cases wait and ask again, then fill the board with ApplyTutorialValues and raise it with
 * ShowBoard, which stops the clock. The buttons and the Close methods meet in TutorialButtonDown,
 * which pays the end coins and leads to NextStep or to the next level. currentStep links these
 * paths and keeps its value after the board goes down, so CloseIfCurrent also tests whether the
 * board is shown.
 */
#include "game/delivery/train_game_tutorial.hpp"

#include <algorithm>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/foundation/text_utility.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/window_confetti.hpp"

using MultiProject::MultiProjectTypeEnum;
using Step = TrainGameTutorial::TutorialStep;
using RailcarType = TrainGameManager::RailcarType;

// The values have a gap at 17, so from completed_level_universal on a name's position here is one
// less than its value: it stands at 17, counted from 0, but its value is 18.
ENGINE_ENUM(TrainGameTutorial::TutorialStep, welcome, get100, buy_first_wagon, select_a_first_wagon, buy_second_wagon,
            low_speed, next_level, completed_level2, completed_level3, low_speed2, buy_first_wagon_at_level2,
            completed_level4, completed_level5, completed_level6, bonus, get250, rate_me, completed_level_universal,
            buy_a_container_car, level3_detach_unused_wagons_intro, level3_detach_unused_hoppers_manage_train,
            level3_detach_unused_hoppers_button_dec, level3_detach_unused_hoppers_apply, game_completed);
// Only the objects are listed as a field; the two animation lists are derived from them on the
// first Show.
ENGINE_TYPE(TrainGameTutorial::StepObjects, Engine::NoBase, FIELDS(objects));
ENGINE_TYPE(TrainGameTutorial, Engine::Component,
            FIELDS(tutorialBoardAnim, tutorialLabel, tutorialMessage, tutorialButtonText, tutorialLabelMessage,
                   tutorialButton, tutorialObjects, confetti, tutorialCustomCloseButton, tutorialAutoNextStep,
                   tutorialStepsMessageLocalizationKey, tutorialStepsLabelTxt, tutorialStepsButtonTxt,
                   addCoinsAtStepStart, addCoinsAtStepEnd, tutorialStepsButtonWidth, setUpgradeForFreeAtStepStart,
                   buyAFlatcarBlocker),
            METHODS(TutorialButtonDown, Skip, TutorialRateMeButtonDown));

namespace {

// Counted from 0. On this level the universal board leads to game_completed instead of
// GoToNextLevel.
constexpr int kLastLevelIndex = 10;
constexpr double kRateMeAfterSeconds = 60;  ///< Real seconds since the app started.
// How long a step's objects outlast the start of the board's hiding when the clock is restarted.
constexpr float kHideObjectsDelay = 0.33f;

/// The railcar the first steps are about: hoppers for the trains, car carriers for the trucks and the buses.
constexpr MultiProject::VariantSet kCarCarrierVariants{MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};

// One row of defaults. The message and the label are localization keys; the button is a key too,
// unless it starts with '$'. A width of 0 means the step has no main button, and next tells
// whether closing the step opens the following number.
struct StepDefaults {
    const char* message;
    const char* label;
    const char* button;
    float width;
    bool next;
    int coinsAtEnd;
    int freeUpgrade;
};

// Indexed by step; 17 is no step.
constexpr StepDefaults kDefaults[TrainGameTutorial::kStepCount] = {
    {"train_tutorial_welcome", "tutorial_label", "ok", 190, true, 0, -1},
    {"train_tutorial_get100", "tutorial_label", "$100", 360, false, 100, -1},
    {"train_tutorial_buy_a_hopper", "tutorial_label", "", 0, true, 0, -1},
    {"train_tutorial_select_a_hopper", "tutorial_label", "", 0, false, 0, -1},
    {"train_tutorial_buy_second_hopper", "tutorial_label", "", 0, false, 0, -1},
    {"train_tutorial_low_speed", "tutorial_label", "", 0, false, 0, 0},
    {"train_tutorial_next_level", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_completed_level2", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_completed_level3", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_low_speed2", "tutorial_label", "", 0, false, 0, 0},
    {"train_tutorial_buy_a_flatcar", "tutorial_label", "", 0, false, 0, -1},
    {"train_tutorial_completed_level4", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_completed_level5", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_completed_level6", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_bonus", "tutorial_label", "", 0, false, 0, 2},
    {"train_tutorial_get250", "tutorial_label", "$250", 360, true, 250, -1},
    {"", "feedback", "", 0, false, 0, -1},
    {"", "", "", 0, false, 0, -1},
    {"train_tutorial_completed_level_universal", "congratulations", "next_level", 490, false, 0, -1},
    {"train_tutorial_buy_a_container_car", "tutorial_label", "", 0, false, 0, 1},
    {"train_tutorial_level3_detach_unused_hoppers_intro", "tutorial_label", "ok", 190, true, 0, -1},
    {"train_tutorial_level3_detach_unused_hoppers_manage_train", "tutorial_label", "", 0, true, 0, -1},
    {"", "tutorial_label", "", 0, true, 0, -1},
    {"", "tutorial_label", "", 0, false, 0, -1},
    {"", "congratulations", "", 0, false, 0, -1},
};

// Reads a per-step list that may be shorter than kStepCount: a negative step or a missing entry
// gives the fallback, so callers need no size check of their own.
template <class T>
T At(const std::vector<T>& values, int step, T fallback) {
    return step >= 0 && static_cast<size_t>(step) < values.size() ? values[static_cast<size_t>(step)] : fallback;
}

// Flags are kept as bytes; a missing entry reads as false, so a step without a flag ends the
// chain.
bool At(const std::vector<uint8_t>& values, int step) {
    return step >= 0 && static_cast<size_t>(step) < values.size() && values[static_cast<size_t>(step)];
}

/// In capitals by the rules of the text's letters (Cyrillic and accented ones too), not byte by byte.
std::string Upper(std::string_view text) {
    return Vantorel::TextUtility::ToCase(text, Vantorel::TextCaseFormat::UpperCase);
}

// Null both when there is no manager and when the manager has no main train.
TrainContainer* MainTrain() {
    auto* manager = TrainGameManager::Instance();
    return manager ? manager->mainTrain.Get() : nullptr;
}

// Without a train the count is 0, the same answer as for a train that has no railcar of the type.
int RailcarsOf(RailcarType type) {
    const auto* train = MainTrain();
    return train ? train->GetRailcarCount(type) : 0;
}

/// The type the first wagon steps ask for in this game; notAssigned where the steps do not apply.
RailcarType FirstWagonType() {
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Amberlo)) {
        return RailcarType::hopper;
    }
    return kCarCarrierVariants.HasCurrent() ? RailcarType::autorack : RailcarType::notAssigned;
}

// Without a board this is false, so the Close methods then do nothing.
bool TutorialShown(const TrainGameTutorial& tutorial) {
    return tutorial.tutorialBoardAnim && tutorial.tutorialBoardAnim->show;
}

}  // namespace

// Fills each per-step list from the table, so all of them start with kStepCount entries and share
// one index. Close buttons and step objects start empty, and no step gives coins at its start by
// default.
TrainGameTutorial::TrainGameTutorial() {
    tutorialCustomCloseButton.resize(kStepCount);
    tutorialObjects.resize(kStepCount);
    for (const auto& step : kDefaults) {
        tutorialAutoNextStep.push_back(step.next ? 1 : 0);
        tutorialStepsMessageLocalizationKey.emplace_back(step.message);
        tutorialStepsLabelTxt.emplace_back(step.label);
        tutorialStepsButtonTxt.emplace_back(step.button);
        addCoinsAtStepStart.push_back(0);
        addCoinsAtStepEnd.push_back(step.coinsAtEnd);
        tutorialStepsButtonWidth.push_back(step.width);
        setUpgradeForFreeAtStepStart.push_back(step.freeUpgrade);
    }
}

// Holds what LevelCompletedStep can return, plus 24, so closing the game_completed board through
// TutorialButtonDown also ends in GoToNextLevel.
bool TrainGameTutorial::IsLevelCompletedStep(int step) {
    constexpr int kSteps[] = {6, 7, 8, 11, 12, 13, 18, 24};
    return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

// Level number 3 gives 11, not 9, because 9 and 10 are ordinary tips. Negative numbers and those
// from 6 up share the universal board, 18.
int TrainGameTutorial::LevelCompletedStep(int levelNumber) {
    constexpr int kSteps[] = {6, 7, 8, 11, 12, 13};
    return levelNumber >= 0 && levelNumber < 6 ? kSteps[levelNumber] : 18;
}

// The bonus step, for example, is stored as "TutorialStep14". Renumbering steps or changing this
// text would cut players off from their saved progress.
std::string TrainGameTutorial::StepKey(int step) {
    return "TutorialStep" + std::to_string(step);
}

bool TrainGameTutorial::CanShowStep(TutorialStep step) const {
    return CanShowStep(static_cast<int>(step));
}

bool TrainGameTutorial::CanShowStep(int step) const {
    // These two steps are held back while isInReview is set, whatever the store says; their stored
    // state is left as it is.
    if ((step == static_cast<int>(Step::get250) || step == static_cast<int>(Step::rate_me)) && QSPluginsBinding::isInReview) {
        return false;
    }
    // A key that was never written reads as 1, so a new player is due every step.
    // MarkStepAsCompleted writes 0.
    return Engine::Store::GetInt(StepKey(step), 1) == 1;
}

void TrainGameTutorial::MarkStepAsCompleted(int step) {
    Engine::Store::SetInt(StepKey(step), 0);
}

// Objects of a step.

void TrainGameTutorial::StepObjects::Show(bool show) {
    // The animations are looked up once, on the first call, and kept by index. The object list
    // must not grow after that, because the loop below uses its size to index both animation
    // lists.
    if (!initialized) {
        initialized = true;
        guiImageAnims.clear();
        guiRectAnims.clear();
        for (const auto& object : objects) {
            guiImageAnims.emplace_back(object ? object->GetComponent<GuiImageAnim>() : nullptr);
            guiRectAnims.emplace_back(object ? object->GetComponent<GuiRectAnim>() : nullptr);
        }
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* image = guiImageAnims[i].Get();
        auto* rect = guiRectAnims[i].Get();
        if (image) {
            show ? image->Show() : image->Hide();
        }
        if (rect) {
            show ? rect->Show() : rect->Hide();
        }
        // Plain activation is only for objects with neither animation; one that has both gets both
        // calls above.
        if (!image && !rect) {
            Delivery::SetActive(objects[i].Get(), show);
        }
    }
}

void TrainGameTutorial::HideAllTutorialObjects() {
    for (auto& step : tutorialObjects) {
        step.Show(false);
    }
}

// Applying, showing, closing.

void TrainGameTutorial::TopUpForARailcar() {
    auto* wallet = TrainCoinsManager::Instance();
    const auto* upgrades = TrainUpgradesManager::Instance();
    // Without an upgrades manager the price counts as 0, so a wallet that is not below zero gets
    // nothing.
    const int price = upgrades ? upgrades->GetUpgradePrice(TrainUpgradesManager::kAddRailcar) : 0;
    // Only the gap is paid: with a price of 120 and 50 coins the wallet gets 70, and with 200
    // coins it gets nothing.
    if (wallet && price > wallet->GetCoins()) {
        wallet->AddCoins(price - wallet->GetCoins(), false);
    }
}

bool TrainGameTutorial::WaitsForARailcar() const {
    using enum TutorialStep;
    const auto step = static_cast<TutorialStep>(currentStep);
    // Step 19 also asks for a railcar but is not counted here.
    return TutorialShown(*this) &&
           (step == buy_first_wagon || step == select_a_first_wagon || step == buy_second_wagon ||
            step == buy_first_wagon_at_level2);
}

// Makes a step current and fills the board for it, but does not raise the board or ask the store.
// NextStep relies on this to change the text under a board that is already up.
void TrainGameTutorial::ApplyTutorialValues(int step) {
    if (step < 0 || step >= kStepCount) {
        return;
    }
    currentStep = step;
    if (auto* custom = At(tutorialCustomCloseButton, step, Engine::Ref<Engine::Button>()).Get()) {
        // Removing the handler before adding it keeps a single subscription when the same step is
        // applied twice; two would run TutorialButtonDown twice for one press.
        custom->onClick.Handlers().Remove(*this, &TrainGameTutorial::TutorialButtonDown);
        custom->onClick.Handlers().Add(*this, &TrainGameTutorial::TutorialButtonDown);
    }
    auto* wallet = TrainCoinsManager::Instance();
    if (wallet) {
        wallet->AddCoins(At(addCoinsAtStepStart, step, 0), true);
    }
    // The steps that ask the player to buy a railcar. The board stops the clock, so the player
    // could not earn the missing coins while it is up. This comes after the start coins, so that
    // only what is still lacking is added.
    if (step == 2 || step == 4 || step == 10) {
        TopUpForARailcar();
    }
    if (auto* upgrades = TrainUpgradesManager::Instance()) {
        // Called for each applied step, also with -1 where the row names no upgrade: low_speed
        // passes 0, bonus 2, welcome -1.
        upgrades->SetUpgradeForFree(At(setUpgradeForFreeAtStepStart, step, -1));
    }
    // Hiding comes first: an object listed under both the old and the new step would otherwise end
    // up hidden.
    HideAllTutorialObjects();
    if (static_cast<size_t>(step) < tutorialObjects.size()) {
        tutorialObjects[static_cast<size_t>(step)].Show(true);
    }
    // The tip's words are translated again whenever the player changes the language under it.
    const std::string message = At(tutorialStepsMessageLocalizationKey, step, std::string());
    if (message.empty()) {
        Delivery::SetText(tutorialMessage.Get(), std::string());
    } else {
        // The key is captured by value because the function may run again long after this local
        // string is gone.
        Delivery::SetTranslated(tutorialMessage.Get(), [message] { return Delivery::Localized(message); });
    }
    const std::string caption = At(tutorialStepsButtonTxt, step, std::string());
    // An amount such as "$100" is shown as written and the rest is looked up as a key. The empty
    // test must stay first, since front() on an empty string is undefined.
    if (caption.empty() || caption.front() == '$') {
        Delivery::SetText(tutorialButtonText.Get(), caption);
    } else {
        Delivery::SetTranslated(tutorialButtonText.Get(), [caption] { return Delivery::Localized(caption); });
    }
    const std::string title = At(tutorialStepsLabelTxt, step, std::string());
    // Capitals are applied inside the function, so a new translation is put in capitals as well.
    Delivery::SetTranslated(tutorialLabel.Get(), [title] { return Upper(Delivery::Localized(title)); });
    const float width = At(tutorialStepsButtonWidth, step, 0.0f);
    if (tutorialButton) {
        // The width doubles as the visibility switch. At 0 the button is hidden and its old width
        // is left alone; such a step is closed by a custom button, a Close method or a routine.
        tutorialButton->object().SetActive(width > 0);
        if (auto* rect = tutorialButton->object().GetComponent<Engine::RectTransform>(); rect && width > 0) {
            rect->sizeDelta.x = width;
        }
    }
    if (step == static_cast<int>(Step::level3_detach_unused_hoppers_button_dec)) {
        // Stopping first leaves one polling loop. With two, the first would move from step 22 to
        // 23 and the second would close 23 at once.
        StopRoutine("WaitForRemoveWagons");
        StartRoutine(WaitForRemoveWagons(), "WaitForRemoveWagons");
    }
}

// Call it after ApplyTutorialValues, so that the board comes up with the new step's content. While
// it is up, waits in game seconds stand still.
void TrainGameTutorial::ShowBoard() {
    Delivery::SetTimeScale(0);
    if (tutorialBoardAnim) {
        tutorialBoardAnim->Show();
    }
}

// With true the clock restarts and the step's objects follow the board after a short delay. With
// false the objects go at once and the clock is left to the caller, as Skip needs.
void TrainGameTutorial::HideBoard(bool setTimescaleTo1) {
    if (setTimescaleTo1) {
        Delivery::SetTimeScale(1);
        // Drops a hide that is still pending, so that closing twice leaves only the latest one.
        CancelCalls("HideAllTutorialObjects");
        CallLater("HideAllTutorialObjects", kHideObjectsDelay, [this] { HideAllTutorialObjects(); });
    } else {
        HideAllTutorialObjects();
    }
    if (tutorialBoardAnim) {
        tutorialBoardAnim->Hide();
    }
}

// The common way out of a step, for the main button, the custom buttons and the Close methods.
// Everything that depends on the step being closed must run before NextStep, which may change
// currentStep.
void TrainGameTutorial::TutorialButtonDown() {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    if (auto* wallet = TrainCoinsManager::Instance()) {
        // Paid on closing: get100 adds 100 and get250 adds 250, while most steps add 0.
        wallet->AddCoins(At(addCoinsAtStepEnd, currentStep, 0), true);
    }
    if (auto* custom = At(tutorialCustomCloseButton, currentStep, Engine::Ref<Engine::Button>()).Get()) {
        // Unhooked on the first press, so that another press while the board goes away does not
        // pay and advance again. Applying the step hooks it up again.
        custom->onClick.Handlers().Remove(*this, &TrainGameTutorial::TutorialButtonDown);
    }
    // On the last level there is no next level to go to, so this case falls through to NextStep,
    // which opens game_completed.
    const bool lastLevelUniversal = currentStep == static_cast<int>(Step::completed_level_universal) &&
                                    TrainGameManager::currentLevelIndex() == kLastLevelIndex;
    if (IsLevelCompletedStep(currentStep) && !lastLevelUniversal) {
        // The board is closed, and the clock restarted, before the level changes.
        EndTutorial(true);
        if (auto* manager = TrainGameManager::Instance()) {
            manager->GoToNextLevel();
        }
        return;
    }
    NextStep();
}

// Marks the current step, then opens the following one or closes the board. Reached from
// TutorialButtonDown and, for step 22, from WaitForRemoveWagons.
void TrainGameTutorial::NextStep() {
    MarkStepAsCompleted(currentStep);
    if (currentStep == static_cast<int>(Step::completed_level_universal) &&
        TrainGameManager::currentLevelIndex() == kLastLevelIndex) {
        ApplyTutorialValues(static_cast<int>(Step::game_completed));
        return;
    }
    // Closing welcome (0) opens get100 (1) on the same board; get100 has no flag, so closing it
    // ends the chain. The next step is applied without asking the store.
    if (At(tutorialAutoNextStep, currentStep)) {
        ApplyTutorialValues(currentStep + 1);
        return;
    }
    EndTutorial(true);
}

// With false the step stays due in the store and can be offered again.
void TrainGameTutorial::EndTutorial(bool markAsCompleted) {
    if (markAsCompleted) {
        MarkStepAsCompleted(currentStep);
    }
    HideBoard(true);
    // The gift is followed by the first purchase tip. HideBoard has already restarted the clock,
    // so the delay in game seconds can run.
    if (currentStep == static_cast<int>(Step::get100)) {
        StartRoutine(HopperTutorialLater());
    }
}

Engine::Routine TrainGameTutorial::HopperTutorialLater() {
    co_await Engine::GameSeconds(5);
    // The conditions are checked after the wait, so a hopper bought in those five seconds makes
    // the tip unnecessary.
    HopperTutorial();
}

// Does not ask the store; callers check first, or use ApplyAndShowIfAllowed.
void TrainGameTutorial::ApplyAndShow(int step) {
    ApplyTutorialValues(step);
    ShowBoard();
}

void TrainGameTutorial::ApplyAndShowIfAllowed(int step) {
    if (CanShowStep(step)) {
        ApplyAndShow(step);
    }
}

// Openers.

void TrainGameTutorial::HopperTutorial() {
    // If there is a hopper already, nothing is shown and the step is not marked.
    if (CanShowStep(Step::buy_first_wagon) && RailcarsOf(RailcarType::hopper) == 0) {
        ApplyAndShow(static_cast<int>(Step::buy_first_wagon));
    }
}

// The store is asked again after the delay, because the step may have been completed in the
// meantime.
Engine::Routine TrainGameTutorial::ShowStepAfter(int step, float delay) {
    co_await Engine::GameSeconds(delay);
    ApplyAndShowIfAllowed(step);
}

// The early check only saves starting a routine; the one that decides is in ShowStepAfter.
// low_speed and low_speed2 have separate store keys, so each can be shown once.
void TrainGameTutorial::ShowSpeedTutorialLevel0(float delay) {
    if (CanShowStep(Step::low_speed)) {
        StartRoutine(ShowStepAfter(static_cast<int>(Step::low_speed), delay));
    }
}

void TrainGameTutorial::ShowSpeedTutorialLevel1(float delay) {
    if (CanShowStep(Step::low_speed2)) {
        StartRoutine(ShowStepAfter(static_cast<int>(Step::low_speed2), delay));
    }
}

// Closing get250 goes on to rate_me through the auto-next flag, so this opener can lead to two
// boards.
void TrainGameTutorial::TryShowGet250Tutorial() {
    if (CanShowStep(Step::get250)) {
        StartRoutine(ShowStepAfter(static_cast<int>(Step::get250), 1));
    }
}

void TrainGameTutorial::HopperSecondTutorial(float delay) {
    if (CanShowStep(Step::buy_second_wagon)) {
        StartRoutine(HopperSecond(delay));
    }
}

Engine::Routine TrainGameTutorial::HopperSecond(float delay) {
    co_await Engine::GameSeconds(delay);
    // Waits until the result page is gone, so that the board does not open over it.
    while (TrainResultPage::IsShown()) {
        co_await Engine::NextFrame{};
    }
    while (!CanShowStep(Step::buy_second_wagon)) {
        co_await Engine::NextFrame{};
    }
    const RailcarType type = FirstWagonType();
    // Exactly one: with none the first purchase is still to come, and with two or more the tip has
    // nothing left to teach. The count is taken after the waits, so a purchase made meanwhile is
    // seen.
    if (type != RailcarType::notAssigned && RailcarsOf(type) == 1) {
        ApplyAndShow(static_cast<int>(Step::buy_second_wagon));
    }
}

// Leaves out the store check on purpose of repetition: a board marked on one level must still open
// on a later one that shares step 18.
void TrainGameTutorial::ShowLevelCompletedTutorial(int levelNumber) {
    ApplyTutorialValues(LevelCompletedStep(levelNumber));
    if (confetti) {
        // One more than the index, so the first level passes 1 and not 0.
        confetti->Show(static_cast<float>(TrainGameManager::currentLevelIndex() + 1));
    }
    ShowBoard();
}

// Closers.

void TrainGameTutorial::CloseIfCurrent(TutorialStep step) {
    // Both tests are needed. After a step is closed currentStep still names it, and without the
    // board test a late call would pay its coins and run the closing again.
    if (currentStep == static_cast<int>(step) && TutorialShown(*this)) {
        TutorialButtonDown();
    }
}

// At most one of the two closes: low_speed has no auto-next flag, so after closing it currentStep
// is still 5 and the second test fails.
void TrainGameTutorial::CloseSpeedTutorial() {
    CloseIfCurrent(Step::low_speed);
    CloseIfCurrent(Step::low_speed2);
}

void TrainGameTutorial::CloseSecondHopperTutorial() {
    CloseIfCurrent(Step::buy_second_wagon);
}

// This closes step 3, the choice of the railcar, and not step 2, the purchase, which moves on to
// step 3 by its flag.
void TrainGameTutorial::CloseHopperTutorial() {
    CloseIfCurrent(Step::select_a_first_wagon);
}

void TrainGameTutorial::CloseFlatcarTutorial() {
    CloseIfCurrent(Step::buy_first_wagon_at_level2);
}

// Step 19 has no auto-next flag, so closing it does not run on into the detach steps that start at
// 20.
void TrainGameTutorial::CloseContainerCarTutorial() {
    CloseIfCurrent(Step::buy_a_container_car);
}

void TrainGameTutorial::Skip() {
    // Only the detach steps can be skipped. The current one is not marked: leaving at step 20
    // keeps the intro due, while leaving at 22 finds 20 and 21 already marked by NextStep.
    if (currentStep < 20 || currentStep > 23) {
        return;
    }
    HideBoard(false);
    // Otherwise the loop would call NextStep once the railcars are out and apply step 23 after the
    // skip.
    StopRoutine("WaitForRemoveWagons");
    // The detach steps stopped the clock; nothing else restarts it.
    const auto* manager = TrainGameManager::Instance();
    // While another popup is open the clock is left as it is, which is why HideBoard was called
    // with false.
    if (!(manager && manager->IsAnyPopupShown())) {
        Delivery::SetTimeScale(1);
    }
}

void TrainGameTutorial::TutorialRateMeButtonDown(bool greenButton) {
    // Any answer closes the board, but only the green button marks rate_me; after the other one a
    // later level start may ask again.
    EndTutorial(greenButton);
}

Engine::Routine TrainGameTutorial::WaitForRemoveWagons() {
    const RailcarType type =
        MultiProject::IsCurrent(MultiProjectTypeEnum::Marrowin) ? RailcarType::autorack : RailcarType::hopper;
    while (true) {
        // Real seconds, because the board has stopped the clock and a wait in game seconds would
        // not end.
        co_await Engine::RealSeconds(0.5);
        const auto* fleet = TrainManager::Instance();
        // A missing train manager counts as nothing left to remove, so the player is not stuck on
        // a step without a main button.
        if (!fleet || fleet->usedRailcars[static_cast<size_t>(type)] <= 0) {
            NextStep();
            co_return;
        }
    }
}

// The start of a level.

void TrainGameTutorial::OnStart() {
    if (tutorialButton) {
        // The main button serves all steps and is hooked once here, while custom buttons are
        // hooked as their step is applied.
        tutorialButton->onClick.Handlers().Add(*this, &TrainGameTutorial::TutorialButtonDown);
    }
    StartRoutine(StartTutorial());
}

// Chooses the tips by level index, counted from 0. Checks are repeated after the waits because the
// player can buy railcars or finish steps meanwhile.
Engine::Routine TrainGameTutorial::StartTutorial() {
    const int level = TrainGameManager::currentLevelIndex();
    if (level == 0 && CanShowStep(Step::welcome)) {
        co_await Engine::RealSeconds(5);
        ApplyAndShow(static_cast<int>(Step::welcome));
        co_return;
    }
    if (tutorialBoardAnim) {
        tutorialBoardAnim->Hide();
    }
    const bool amberlo = MultiProject::IsCurrent(MultiProjectTypeEnum::Amberlo);
    if (level == 1) {
        if (CanShowStep(Step::buy_first_wagon_at_level2)) {
            // The blocker is up only during the wait before the tip and comes down whether or not
            // the tip is then shown.
            Delivery::SetActive(buyAFlatcarBlocker.Get(), true);
            co_await Engine::GameSeconds(5);
            Delivery::SetActive(buyAFlatcarBlocker.Get(), false);
            if (CanShowStep(Step::buy_first_wagon_at_level2) && RailcarsOf(RailcarType::flatcar) == 0) {
                ApplyAndShow(static_cast<int>(Step::buy_first_wagon_at_level2));
            }
            if (CanShowStep(Step::bonus)) {
                // If the flatcar board has just opened, the clock is stopped, so these three
                // seconds pass only after it closes and the two boards do not overlap.
                co_await Engine::GameSeconds(3);
                ApplyAndShowIfAllowed(static_cast<int>(Step::bonus));
            }
        } else if (CanShowStep(Step::bonus)) {
            co_await Engine::GameSeconds(5);
            ApplyAndShowIfAllowed(static_cast<int>(Step::bonus));
        }
    } else if (level == 2) {
        if (CanShowStep(Step::level3_detach_unused_wagons_intro)) {
            co_await Engine::GameSeconds(2.5f);
            const auto* manager = TrainGameManager::Instance();
            const RailcarType type = FirstWagonType();
            // The tip needs a railcar to take out and a train that is not loading or unloading. If
            // a condition fails the step stays unmarked, so a later start of this level tries
            // again.
            if (!(manager && manager->loadingUnloadingMode) && type != RailcarType::notAssigned &&
                RailcarsOf(type) >= 1 && CanShowStep(Step::level3_detach_unused_wagons_intro)) {
                ApplyAndShow(static_cast<int>(Step::level3_detach_unused_wagons_intro));
            }
        }
    } else if (level == 3 && amberlo) {
        if (CanShowStep(Step::buy_a_container_car)) {
            Delivery::SetActive(buyAFlatcarBlocker.Get(), true);
            co_await Engine::GameSeconds(4);
            Delivery::SetActive(buyAFlatcarBlocker.Get(), false);
            if (CanShowStep(Step::buy_a_container_car) && RailcarsOf(RailcarType::container_car) == 0) {
                ApplyAndShow(static_cast<int>(Step::buy_a_container_car));
            }
            // As with the bonus, this wait runs in game time, so rate_me follows only once the
            // container car board is closed.
            co_await Engine::GameSeconds(3);
            ApplyAndShowIfAllowed(static_cast<int>(Step::rate_me));
        }
    } else if (Engine::Time::RealTime() > kRateMeAfterSeconds && CanShowStep(Step::rate_me)) {
        co_await Engine::GameSeconds(5);
        ApplyAndShowIfAllowed(static_cast<int>(Step::rate_me));
    }
}
