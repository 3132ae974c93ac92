/*
 * Takes the player from the option buttons to a running level. StartPreGameplay prepares the
 * board. PreButtonActionDown handles the press of an option, and PreButtonAction makes the choice,
 * sets PowerIndicator::power and may start the run. StartGameplay and BeginRun then hand over to
 * GameManager, which may refuse, so its inGameplay flag is read afterwards to learn the outcome.
 * allowStartGameplay is the shared gate against a second start, and the Store keeps the unlocks
 * and the last choice. With bypassPreGameplayBoard set, AutomaticSequence drives the same methods
 * on a timer.
 */
#include "game/screens/pre_gameplay_board.hpp"

#include <cmath>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/bindings/crosspromo_controller.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/modes/mini_game_base.hpp"
#include "game/modes/mini_game_manager.hpp"
#include "game/modes/weapon_animation_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/screens/screen_sounds.hpp"

namespace {
constexpr float kHideButtonsSeconds = 0.66f;   // Real time: the other buttons slide away first.
constexpr float kPowerBarPause = 0.2f;         // Real time at the top of the bar.
constexpr float kRevealSeconds = 2.25f;        // Real time a force-unlocked button is shown off.
// Both times count from the unlock or the failed video, not from each other; HideControlsLater
// turns them into waits of 0.25 and then 0.5 seconds.
constexpr double kControlsAgain[] = {0.25, 0.75};  // Game time: the board controls come back late, hide again.

bool HudEnabled() {
    return DebugController::GetDebugValue(DebugValueType::HUD_ENABLED);
}

// An index outside the list gives null instead of a bad read. Callers rely on this because the
// per-button lists may differ in length: a button without a highlight, badge or hit object is
// simply passed over.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)].Get();
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

/// The doctor board offers its tools only to a mini-game waiting for one; before a throw it is a plain tap to play.
bool WaitsForTool(bool doctorBoard) {
    // Without a mini-game in the scene this is false, and PreButtonAction then ignores the choice
    // on a doctor board.
    return doctorBoard && MiniGameBase::Instance != nullptr && !MiniGameBase::Instance->miniGameStarded;
}
}  // namespace

ENGINE_TYPE(PreGameplayBoard, Engine::Component,
            FIELDS(OnButtonUnlockedEvent, useShortcutsInEDITOR, bypassPreGameplayBoard, powerIndicator, tapToShootGuiAnim,
                   useWeaponAnimationControllers, forceShootAfterClick, forceShootAfterClickDelay,
                   forceHighlightLockedButtons, actionOnButtonDownIfSelected, usePowerBar, powerBarPerButtonParent,
                   powerBarImageFills, powerBarImageAnims, powerFactor, preGameplayButtonsGuiAnims,
                   preGameplayButtonsGameObjects, disableAfterStartPreGameplayState, hitObjectsParent, iconsParents,
                   crosspromoController, adBadges, newAvailableLabel, buttonActionOnRV, PMSBoardVersion,
                   startLevelOnButtonDown, startGameplayDelay, disableHitObjects,
                   hardcodedCenterFirstItemOnFirstAttempt, tapToPlay, fingerLoopAnim, fullScreenButton, tapToPlayAnim,
                   powerValues, buttonHighlight, buttonSlotBgs, showOnStartPreGameplay,
                   invokeFirstButtonDownOnStartPreGameplay, setSpriteOnButtonDown, imageToSetSprite, spritesToSet,
                   tutorialGuiAnim),
            METHODS(StartPreGameplay, PreButtonAction, PreButtonActionDown, StartGameplay,
                    StartPreGameplayIstrandKerbol, UnlockedButtonCompleted, UnlockedButtonFailedOrCanceled,
                    ShowTapToPlay, HideButtons, Init));

// Searches the scene only while nothing is cached, and gives null when there is no board, so
// callers have to check the result.
PreGameplayBoard* PreGameplayBoard::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<PreGameplayBoard>(true);
    }
    return instance_.Get();
}

std::string PreGameplayBoard::UnlockKey(int buttonIndex, int levelIndex) {
    // The letters keep the two numbers apart: button 1 on level 12 gives "h1l12", button 11 on
    // level 2 gives "h11l2". Stored unlocks are found by this exact text, so a change of format
    // would lock the buttons again.
    return "h" + std::to_string(buttonIndex) + "l" + std::to_string(levelIndex);
}

void PreGameplayBoard::OnCreate() {
    // A board already registered is not replaced by a later one.
    if (!instance_) {
        instance_ = *this;
    }
    if (bypassPreGameplayBoard) {
        // The dial starts out of sight here; AutomaticSequence brings it back with ForceShow.
        // allowStartGameplay also stays false until then, so an early tap cannot start a run.
        if (powerIndicator && powerIndicator->rectAnim) {
            powerIndicator->rectAnim->HideImmediately();
        }
    } else {
        allowStartGameplay = true;
    }
}

void PreGameplayBoard::OnStart() {
    if (!crosspromoController) {
        crosspromoController = Engine::SceneObject::FindFirst<CrosspromoController>(true);
    }
    if (bypassPreGameplayBoard) {
        StartRoutine(AutomaticSequence());
    }
}

void PreGameplayBoard::OnDestroy() {
    // Only the registered board clears the cache, so the end of another board leaves it valid.
    if (instance_.Get() == this) {
        instance_ = {};
    }
}

Engine::Routine PreGameplayBoard::AutomaticSequence() {
    if (GameManager::AttemptsPerLevel() == 0 && tutorialGuiAnim) {
        tutorialGuiAnim->Show();
    }
    co_await Engine::RealSeconds{1.5};
    StartPreGameplay();
    co_await Engine::RealSeconds{0.5};
    if (powerIndicator) {
        powerIndicator->ForceShow();
    }
    allowStartGameplay = true;
    co_await Engine::RealSeconds{3};
    if (!GameManager::inGameplay) {
        PreButtonAction(0);
    }
    co_await Engine::RealSeconds{0.1};
    if (!GameManager::inGameplay && tapToShootGuiAnim) {
        tapToShootGuiAnim->Show();
    }
}

void PreGameplayBoard::StartPreGameplayIstrandKerbol() {
    if (!bypassPreGameplayBoard) {
        return;
    }
    if (tutorialGuiAnim) {
        tutorialGuiAnim->Hide();
    }
    if (tapToShootGuiAnim) {
        tapToShootGuiAnim->Hide();
    }
    // Before the sequence allows a start, a tap only hides the hints and the cross promotion.
    if (allowStartGameplay) {
        StartRoutine(AutoStart());
    }
    HideCrosspromo();
}

// Freezes the needle first, so the power stays where the player tapped while the shot animation
// gets its lead. The run is asked for 0.35 real seconds after the tap: 0.2 before playShoot is set
// and 0.15 after it.
Engine::Routine PreGameplayBoard::AutoStart() {
    if (auto* boards = BoardManager::Instance()) {
        boards->HideControlls();
    }
    if (powerIndicator) {
        powerIndicator->ForceStop();
    }
    co_await Engine::RealSeconds{0.2};
    WeaponAnimationController::playShoot = true;
    co_await Engine::RealSeconds{0.15};
    isShown = false;
    if (auto* manager = GameManager::Instance()) {
        manager->StartGameplay();
    }
    if (!GameManager::inGameplay) {
        // The manager refused (the vehicle of an option tapped a moment ago still loading, a tutorial hint up):
        // the tap, which hid its hint, comes back for another try, since nothing else on this menu starts a run.
        isShown = true;
        if (tapToPlayAnim) {
            tapToPlayAnim->Show();
        }
        if (tapToShootGuiAnim) {
            tapToShootGuiAnim->Show();
        }
        co_return;
    }
    if (tapToPlayAnim) {
        tapToPlayAnim->Hide();
    }
}

void PreGameplayBoard::StartPreGameplay() {
    // With the HUD off the board only counts as shown: no badges, icons or hit objects are
    // prepared. The unlock checks then report each button as open.
    if (!HudEnabled()) {
        isShown = true;
        return;
    }
    if (!bypassPreGameplayBoard) {
        if (tutorialGuiAnim) {
            tutorialGuiAnim->Show();
        }
        HideControllsOnPlayMenuBoard();
    }
    isShown = true;
    // Badges must be up to date before a button is chosen further down, since PreButtonAction
    // takes an active badge to mean locked.
    Init();
    const int level = LevelSelectController::CurrentSelectedLevelIndex();
    for (const auto& icons : iconsParents) {
        if (!icons) {
            continue;
        }
        for (size_t i = 0; i < icons->object().ChildCount(); ++i) {
            // On level 2, child 2 of each icon parent is on and its siblings are off; a level
            // without a matching child shows no icon.
            icons->object().Child(i).SetActive(static_cast<int>(i) == level);
        }
    }
    for (const auto& object : disableAfterStartPreGameplayState) {
        SetActive(object, false);
    }
    if (!PMSBoardVersion || WaitsForTool(PMSBoardVersion)) {
        PopupTweens::Show(preGameplayButtonsGuiAnims);
    }
    // Has to run before OfferOnlyFirstButton and PreButtonAction, which both switch on entries of
    // hitObjects.
    CollectHitObjects();
    if (GameManager::AttemptsCounter() == 0) {
        OfferOnlyFirstButton();
    }
    // The automatic sequence stops here and makes its own choice later, so the steps below belong
    // to the player-driven board.
    if (bypassPreGameplayBoard) {
        return;
    }
    HideCrosspromo();
    if (showOnStartPreGameplay) {
        // A mini-game starts from its tool: a tap to play that a first menu put up goes.
        if (WaitsForTool(PMSBoardVersion)) {
            showOnStartPreGameplay->Hide();
        } else {
            showOnStartPreGameplay->Show();
        }
    }
    if (invokeFirstButtonDownOnStartPreGameplay) {
        // Despite the flag's name, this repeats the stored last choice of the level, which is
        // button 0 only when nothing else was stored.
        PreButtonAction(LastButtonIndex());
    }
}

// Rebuilds the list from the scene on each call, so a repeated call adds no duplicates. Child
// order is the button index, which makes the order of the children in the scene matter. When the
// parent is not found, the earlier list stays as it was.
void PreGameplayBoard::CollectHitObjects() {
    auto* parent = Engine::SceneObject::FindNamed("HIT OBJECTS");
    if (!parent) {
        return;
    }
    hitObjectsParent = parent->transform();
    hitObjects.clear();
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        auto& child = parent->Child(i);
        hitObjects.emplace_back(child);
        if (disableHitObjects) {
            child.SetActive(false);
        }
    }
}

void PreGameplayBoard::OfferOnlyFirstButton() {
    for (const auto& slot : buttonSlotBgs) {
        SetActive(slot, false);
    }
    // Starts at 1, so button 0 is the one option left on the first attempt.
    for (size_t i = 1; i < preGameplayButtonsGameObjects.size(); ++i) {
        SetActive(preGameplayButtonsGameObjects[i], false);
    }
    if (auto* first = At(preGameplayButtonsGameObjects, 0); first && hardcodedCenterFirstItemOnFirstAttempt) {
        auto& pose = first->transform();
        const auto position = pose.LocalPosition();
        // Only x is zeroed: the button moves to the middle of its parent's axis and keeps its
        // height and depth.
        pose.SetLocalPosition({0, position.y, position.z});
        pose.SetLocalScale(pose.LocalScale() * 1.5f);
    }
    if (WaitsForTool(PMSBoardVersion)) {
        if (!hitObjects.empty()) {
            SetActive(hitObjects.front(), true);
        }
        SetActive(tapToPlay, true);
        SetActive(fingerLoopAnim, true);
        SetActive(fullScreenButton, true);
    }
}

// Order matters here: the choice is stored, the lock is tested, the power is set, and only then is
// the run or mini-game started. A locked button leaves early through UnlockButton, so it changes
// neither the power nor the hit objects.
void PreGameplayBoard::PreButtonAction(int buttonIndex) {
    if (GameManager::inGameplay || (PMSBoardVersion && !WaitsForTool(PMSBoardVersion))) {
        return;
    }
    SetLastButtonIndex(buttonIndex);
    if (buttonIndex == 0 && GameManager::AttemptsCounter() == 0 && hardcodedCenterFirstItemOnFirstAttempt) {
        if (auto* first = At(preGameplayButtonsGameObjects, 0)) {
            first->SetActive(false);
        }
    }
    if (PMSBoardVersion) {
        SetActive(tapToPlay, false);
        if (tapToPlayAnim) {
            tapToPlayAnim->Hide();
        }
        SetActive(fingerLoopAnim, false);
        SetActive(fullScreenButton, false);
    }
    if (!IsButtonUnlockedVisually(buttonIndex)) {
        UnlockButton(buttonIndex, false);
        return;
    }
    if (!PMSBoardVersion) {  // The doctor board's choice starts the mini-game itself: nothing is left to tap.
        SetActive(tapToPlay, true);
        if (tapToPlayAnim) {
            tapToPlayAnim->Show();
        }
    }
    // A button beyond 2, or beyond the end of powerValues, leaves the power as it was.
    if (buttonIndex >= 0 && buttonIndex < 3 && buttonIndex < static_cast<int>(powerValues.size())) {
        PowerIndicator::power = powerValues[static_cast<size_t>(buttonIndex)];
    }
    if (usePowerBar) {
        // Stopping the routine fixes powerFactor at the level the bar has reached, and the product
        // below uses it. Button 1 at 1.075 with the bar at half gives 1.075 × 0.5 = 0.5375.
        // Clearing buttonDown lets the next press through.
        StopRoutine(powerBarRoutine_);
        buttonDown = false;
        if (auto* manager = GameManager::Instance()) {
            manager->InvokeAfter(*this, &PreGameplayBoard::HidePowerBarFades, kHideButtonsSeconds);
        }
        PowerIndicator::power *= powerFactor;
    }
    if (auto* hit = At(hitObjects, buttonIndex)) {
        hit->SetActive(true);
    }
    if (startLevelOnButtonDown) {
        // The chosen button stays visible at first; HideButtons takes the whole row away after the
        // delay.
        HideOtherButtons(buttonIndex);
        if (auto* manager = GameManager::Instance()) {
            manager->InvokeAfter(*this, &PreGameplayBoard::HideButtons, kHideButtonsSeconds);
        }
    }
    if (PMSBoardVersion) {
        if (auto* games = MiniGameManager::Instance()) {
            games->StartMiniGame();
        }
    } else if (startLevelOnButtonDown && allowStartGameplay) {
        // Closed before the wait, so a second choice during the delay cannot start another run.
        // BeginRun opens it again if the manager refuses.
        allowStartGameplay = false;
        if (startGameplayDelay > 0) {
            StartRoutine(StartAfter(startGameplayDelay));
        } else {
            BeginRun();
        }
    }
    ShowHighlights(buttonIndex);
    if (setSpriteOnButtonDown && imageToSetSprite && !spritesToSet.empty()) {
        const int count = static_cast<int>(spritesToSet.size());
        // Each level owns three sprites in a row, and the index wraps round the list. Button 2 on
        // level 4 gives 2 + 4 × 3 = 14, which in a list of 9 picks sprite 5. In C++ the remainder
        // of a negative number is not positive, so count is added before the second remainder: -1
        // becomes 8.
        const int entry = buttonIndex + LevelSelectController::CurrentLevelIndex() * 3;
        imageToSetSprite->sprite = spritesToSet[static_cast<size_t>(((entry % count) + count) % count)];
        imageToSetSprite->SetVerticesDirty();
    }
    // Raised last, so listeners find the power and the hit object already set. With no start
    // delay, the run has already been asked for by then.
    OnButtonDownEvent.Raise(buttonIndex);
}

void PreGameplayBoard::HideOtherButtons(int chosen) {
    for (int i = 0; i < static_cast<int>(preGameplayButtonsGuiAnims.size()); ++i) {
        if (i != chosen) {
            if (auto* panel = At(preGameplayButtonsGuiAnims, i)) {
                panel->Hide();
            }
        }
    }
}

void PreGameplayBoard::ShowHighlights(int chosen) {
    for (int i = 0; i < static_cast<int>(buttonHighlight.size()); ++i) {
        auto* highlight = At(buttonHighlight, i);
        if (!highlight) {
            continue;
        }
        // The forced highlight goes by the stored unlock through IsButtonUnlocked, not by the
        // badge on screen.
        if (i == chosen || (forceHighlightLockedButtons && !IsButtonUnlocked(i))) {
            highlight->Show();
        } else {
            highlight->Hide();
        }
    }
}

void PreGameplayBoard::HidePowerBarFades() {
    PopupTweens::Hide(powerBarImageAnims);
}

// Handles the press itself; PreButtonAction makes the choice. Locked buttons stop here, so the
// power bar swings only for an unlocked one.
void PreGameplayBoard::PreButtonActionDown(int buttonIndex) {
    if (blockPreGameplayButtonDown || buttonDown || GameManager::inGameplay || !IsButtonUnlocked(buttonIndex)) {
        return;
    }
    if (usePowerBar) {
        buttonDown = true;
        if (HudEnabled()) {
            for (int i = 0; i < static_cast<int>(powerBarPerButtonParent.size()); ++i) {
                // Only the pressed button's bar is on. The swing below fills each image in
                // powerBarImageFills alike.
                SetActive(powerBarPerButtonParent[static_cast<size_t>(i)], i == buttonIndex);
            }
            PopupTweens::Show(powerBarImageAnims);
            StopRoutine(powerBarRoutine_);
            powerBarRoutine_ = StartRoutine(PowerBar());
        }
    }
    // A press does not store a choice, so this compares with the button chosen earlier.
    const bool lastChosen = buttonIndex == LastButtonIndex();
    if (forceShootAfterClick) {
        blockPreGameplayButtonDown = true;
        if (!lastChosen) {
            CallLater("StartGameplay", forceShootAfterClickDelay, [this] { StartGameplay(); });
        } else {
            StartGameplay();
            if (tapToPlayAnim) {
                tapToPlayAnim->Hide();
            }
        }
    } else if (actionOnButtonDownIfSelected && lastChosen) {
        StartGameplay();
    }
}

// Swings powerFactor between 1 and 0 until PreButtonAction stops the routine; it has no end of its
// own. After the first wait it falls from 1 to 0 in one second, climbs back in another and rests
// 0.2 s at the top, so a cycle takes about 2.2 s. Without the NextFrame wait, the loop would never
// give control back.
Engine::Routine PreGameplayBoard::PowerBar() {
    co_await Engine::RealSeconds{kHideButtonsSeconds};
    powerFactor = 1;
    float direction = -1;
    while (true) {
        co_await Engine::NextFrame{};
        powerFactor += Engine::Time::Delta() * direction;
        bool pause = false;
        // Clamping at each end keeps a long frame from pushing the level outside 0..1: at 0.01 and
        // falling, a step of 0.03 gives 0 and not -0.02.
        if (powerFactor <= 0) {
            powerFactor = 0;
            direction = 1;
        } else if (powerFactor >= 1) {
            powerFactor = 1;
            direction = -1;
            pause = true;
        }
        for (const auto& fill : powerBarImageFills) {
            if (fill) {
                fill->SetFillAmount(powerFactor);
            }
        }
        if (pause) {
            co_await Engine::RealSeconds{kPowerBarPause};
        }
    }
}

void PreGameplayBoard::StartGameplay() {
    if (!allowStartGameplay) {
        return;
    }
    // Cleared before anything else happens, so further taps during the delay return at once.
    allowStartGameplay = false;
    ScreenSounds::Play(ScreenSounds::Clip::buttonDown);  // The tap-to-play and the play button answer with a click.
    PopupTweens::Hide(preGameplayButtonsGuiAnims, buttonHighlight);
    for (const auto& slot : buttonSlotBgs) {
        SetActive(slot, false);
    }
    SetActive(tapToPlay, false);
    if (tapToPlayAnim) {
        tapToPlayAnim->Hide();
    }
    if (useWeaponAnimationControllers) {
        const auto weapons = Engine::SceneObject::FindAll<WeaponAnimationController>();
        if (!weapons.empty()) {
            WeaponAnimationController::playShoot = true;
            for (const auto* weapon : weapons) {
                // Only the first weapon marked as selected lengthens the delay, which gives its
                // shot time to play before the run.
                if (weapon->selected) {
                    startGameplayDelay += weapon->startGameplayAdditionalDelay;
                    break;
                }
            }
        }
    }
    if (startGameplayDelay > 0) {
        StartRoutine(StartAfter(startGameplayDelay));
    } else {
        BeginRun();
    }
    if (tutorialGuiAnim) {
        tutorialGuiAnim->Hide();
    }
}

// Waits in real time, so a slowed or paused game clock does not hold up the start.
Engine::Routine PreGameplayBoard::StartAfter(float realSeconds) {
    co_await Engine::RealSeconds{realSeconds};
    BeginRun();
}

void PreGameplayBoard::BeginRun() {
    // Cleared before the manager is called, so code that reacts to the run start already sees the
    // board as down.
    isShown = false;
    if (auto* manager = GameManager::Instance()) {
        manager->StartGameplay();
    }
    if (tapToPlayAnim) {
        tapToPlayAnim->Hide();
    }
    if (!GameManager::inGameplay) {
        // The manager refused (still loading, a tutorial hint up): the one start of this scene is kept for later.
        allowStartGameplay = true;
        isShown = true;
    }
}

bool PreGameplayBoard::IsButtonUnlocked(int index) const {
    if (index == 0 || !HudEnabled() || QSPluginsBinding::isInReview) {
        return true;
    }
    // A key never written reads as 0, so a button is locked on a level until
    // UnlockedButtonCompleted stores 1 for that level.
    return Engine::Store::GetInt(UnlockKey(index, LevelSelectController::CurrentLevelIndex()), 0) == 1;
}

// Goes by what the player sees: a button counts as locked only while its badge is active. A button
// without a badge is open even if the store holds no unlock for it.
bool PreGameplayBoard::IsButtonUnlockedVisually(int index) const {
    if (index == 0 || !HudEnabled()) {
        return true;
    }
    const auto* badge = At(adBadges, index);
    return !badge || !badge->ActiveSelf();
}

void PreGameplayBoard::UnlockButton(int index, bool force) {
    // Set before the video is asked for, because UnlockedButtonCompleted takes no argument and
    // reads the index from here.
    buttonIndexToUnlock = index;
    if (!force) {
        if (auto* binding = QSPluginsBinding::Instance()) {
            binding->ShowVideo(QSPluginsBinding::BonusType::specialHit);
        }
        return;
    }
    // The forced way needs no video: it unlocks at once and then shows the button off.
    UnlockedButtonCompleted();
    StartRoutine(RevealUnlocked(index));
}

Engine::Routine PreGameplayBoard::RevealUnlocked(int index) {
    auto* panel = At(preGameplayButtonsGuiAnims, index);
    Engine::Ref<Engine::Button> button;
    if (panel) {
        if (auto* found = panel->GetComponent<Engine::Button>()) {
            button = *found;
            found->SetEnabled(false);
        }
        panel->Show();
    }
    if (newAvailableLabel) {
        newAvailableLabel->Show();
    }
    co_await Engine::RealSeconds{kRevealSeconds};
    // Looked up again after the wait, so no raw pointer to the panel is used over a time in which
    // it could be destroyed.
    if (auto* hide = At(preGameplayButtonsGuiAnims, index)) {
        hide->Hide();
    }
    if (newAvailableLabel) {
        newAvailableLabel->Hide();
    }
}

void PreGameplayBoard::UnlockedButtonCompleted() {
    const int index = buttonIndexToUnlock;
    Engine::Store::SetInt(UnlockKey(index, LevelSelectController::CurrentLevelIndex()), 1);
    // The badge has to go before PreButtonAction below. That method tests the badge, and with it
    // still active it would ask for another video instead of choosing the button.
    if (auto* badge = At(adBadges, index)) {
        badge->SetActive(false);
    }
    HideControllsOnPlayMenuBoard();
    StartRoutine(HideControlsLater());
    OnButtonUnlockedEvent.Invoke();
    if (buttonActionOnRV) {
        PreButtonAction(index);
    }
    OnButtonUnlockEvent.Raise(index);
}

// The store and the badge are left alone, so the button stays locked and can be tried again.
void PreGameplayBoard::UnlockedButtonFailedOrCanceled() {
    HideControllsOnPlayMenuBoard();
    StartRoutine(HideControlsLater());
}

Engine::Routine PreGameplayBoard::HideControlsLater() {
    double waited = 0;
    for (const double at : kControlsAgain) {
        // Waits only for the time still missing: 0.25 - 0 = 0.25, then 0.75 - 0.25 = 0.5. The
        // times in the table must therefore rise.
        co_await Engine::GameSeconds{at - waited};
        waited = at;
        HideControllsOnPlayMenuBoard();
    }
}

void PreGameplayBoard::HideControllsOnPlayMenuBoard() {
    // Checked at each call, because the player may have left the play menu while HideControlsLater
    // was waiting, and another board keeps its controls.
    if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(BoardManager::Board::playMenu)) {
        boards->HideControlls();
    }
}

// Only switches badges off. A locked button's badge keeps the state it has in the scene.
void PreGameplayBoard::Init() {
    for (int i = 0; i < static_cast<int>(adBadges.size()); ++i) {
        if (IsButtonUnlocked(i)) {
            if (auto* badge = At(adBadges, i)) {
                badge->SetActive(false);
            }
        }
    }
}

// The choice is kept per level id, and 0 is the answer when none is stored. Without a level
// selector the id is 0, so reads and writes share the key "bti0".
int PreGameplayBoard::LastButtonIndex() const {
    auto* levels = LevelSelectController::Instance();
    const int id = levels ? levels->CurrentSelectedLevelPrefsID() : 0;
    return Engine::Store::GetInt("bti" + std::to_string(id), 0);
}

void PreGameplayBoard::SetLastButtonIndex(int index) {
    auto* levels = LevelSelectController::Instance();
    const int id = levels ? levels->CurrentSelectedLevelPrefsID() : 0;
    Engine::Store::SetInt("bti" + std::to_string(id), index);
}

void PreGameplayBoard::ShowTapToPlay() {
    SetActive(tapToPlay, true);
    if (tapToPlayAnim) {
        tapToPlayAnim->Show();
    }
    SetActive(fullScreenButton, true);
    for (const auto& object : disableAfterStartPreGameplayState) {
        SetActive(object, false);
    }
}

// Leaves allowStartGameplay alone, so a start is still possible after the tap to play has been
// taken away.
void PreGameplayBoard::HideTapToPlay() {
    isShown = false;
    SetActive(tapToPlay, false);
    SetActive(fullScreenButton, false);
    if (tapToPlayAnim) {
        tapToPlayAnim->Hide();
    }
    if (tutorialGuiAnim) {
        tutorialGuiAnim->Hide();
    }
}

void PreGameplayBoard::HideButtons() {
    PopupTweens::Hide(preGameplayButtonsGuiAnims);
}

void PreGameplayBoard::HideCrosspromo() {
    if (crosspromoController) {
        crosspromoController->Hide();
    }
}
