/*
 * Shows the levels as tiles, plus one coming-soon tile, and marks levels that are new to the
 * player. The panel waits for the level controller's InitializedEvent, builds the tiles in level
 * order and then repaints them when the board is shown or a level is unlocked. Each tile caches
 * whether it is playable, so a repaint that must happen regardless first resets that cache to -1.
 * Badges run beside this: LevelSelectPanelBadge keeps in the store which levels are known and
 * raises events by index, and each LevelSelectButtonBadge answers to the index of the tile it sits
 * under.
 */
#include "game/screens/level_select/level_select_panel.hpp"

#include <string>

#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/label.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

namespace UI::LevelSelect {

using Board = BoardManager::Board;

ENGINE_TYPE(UI::LevelSelect::LevelSelectButton, Engine::Component,
            FIELDS(ButtonClickedEvent, title, button, levelImage, unlockColor, lockedColor, lockedContent,
                   unlockedContent, comingSoonContent, tryContent, videoUnlockContent, levelCompletedContent,
                   hideLockedContentOnComingSoon, starsContent, starsObjects),
            METHODS(ButtonClicked, UnlockLevelByVideo, TryLevelByVideo));
ENGINE_TYPE(UI::LevelSelect::LevelSelectPanel, Engine::Component, FIELDS(guiSpeedCurve, originButton, scrollRect),
            METHODS(RefreshButtons, ForceRefreshButtons, ClickBackButton));
ENGINE_TYPE(UI::LevelSelect::LevelSelectPanelBadge, Engine::Component, FIELDS(badgeObjects));
ENGINE_TYPE(UI::LevelSelect::LevelSelectButtonBadge, Engine::Component, FIELDS(badgeObjects, levelIndex));

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
}  // namespace

// Sets what stays fixed for a tile: its index, picture, stars and number. Locked or playable looks
// come later through SetButtonState, which relies on the coming-soon flag stored here.
void LevelSelectButton::Init(int buttonIndex, const Engine::Sprite& sprite, bool comingSoon, int starsReached) {
    index = buttonIndex;
    itsComingSoon = comingSoon;
    if (!button) {
        if (auto* own = GetComponent<Engine::Button>()) {
            button = *own;
        }
    }
    if (button) {
        // Init may be called again for the same tile; the flag keeps one tap from being handled
        // twice.
        if (!listening_) {
            button->onClick.Handlers().Add(*this, &LevelSelectButton::ButtonClicked);
            listening_ = true;
        }
        button->SetEnabled(!comingSoon);
    }
    SetActive(comingSoonContent, comingSoon);
    SetActive(starsContent, !comingSoon);
    // Star k lights up when at least k + 1 stars were reached: with two of three reached, objects
    // 0 and 1 are shown and object 2 is hidden.
    for (size_t k = 0; k < starsObjects.size(); ++k) {
        SetActive(starsObjects[k], starsReached >= static_cast<int>(k) + 1);
    }
    // A level without a picture keeps the one the tile already has.
    if (levelImage && sprite.texture) {
        levelImage->sprite = sprite;
        levelImage->SetVerticesDirty();
    }
    if (!title) {
        return;
    }
    // Indices count from 0 and players from 1, so index 0 reads as level 1. A localized label
    // receives just the number and supplies its own wording.
    const std::string number = std::to_string(buttonIndex + 1);
    if (auto* label = dynamic_cast<Vantorel::UI::Label*>(title.Get())) {
        label->SetParameter(0, number);
    } else {
        title->SetText("LEVEL: " + number);
    }
}

void LevelSelectButton::SetComingSoonState(bool isUnlocked) {
    if (levelImage) {
        levelImage->SetColor(isUnlocked ? unlockColor : lockedColor);
    }
    SetActive(lockedContent, !isUnlocked);
    SetActive(unlockedContent, isUnlocked);
    SetActive(tryContent, false);
    SetActive(videoUnlockContent, false);
    // Comes after the general colour and lock settings because it overrides them: the tile then
    // looks unlocked even when it is not.
    if (hideLockedContentOnComingSoon) {
        if (levelImage) {
            levelImage->SetColor(unlockColor);
        }
        SetActive(lockedContent, false);
    }
    SetActive(levelCompletedContent, false);
}

// Paints the tile from three facts, but only when its playable value changes. A caller that knows
// of another change, such as completion alone, has to set buttonStateValue to -1 first, as the
// forced refreshes do.
void LevelSelectButton::SetButtonState(bool isUnlocked, bool isUnlockedTemporary, bool isCompleted) {
    if (itsComingSoon) {
        SetComingSoonState(isUnlocked);
        return;
    }
    // A permanent and a temporary unlock both count as playable, so passing from one to the other
    // does not repaint by itself.
    const int playable = isUnlocked || isUnlockedTemporary ? 1 : 0;
    if (playable == buttonStateValue) {
        return;
    }
    buttonStateValue = playable;
    if (levelImage) {
        // Colour and lock follow the permanent unlock alone. A level open only for a try therefore
        // keeps its locked look while its unlocked content is shown as well.
        levelImage->SetColor(isUnlocked ? unlockColor : lockedColor);
    }
    SetActive(lockedContent, !isUnlocked);
    SetActive(unlockedContent, playable == 1);
    SetActive(tryContent, playable == 0);
    auto* levels = LevelSelectController::Instance();
    // The level that is waiting for a video counts as unlocked, but its video content takes the
    // place of the normal unlocked content. This has to follow the general settings above, since
    // it switches one of them off again.
    if (isUnlocked && levels && index == levels->VideoIndexToUnlockLevel()) {
        SetActive(videoUnlockContent, true);
        SetActive(unlockedContent, false);
    } else {
        SetActive(videoUnlockContent, false);
    }
    SetActive(levelCompletedContent, isCompleted);
}

void LevelSelectButton::SetForceButtonState(bool isUnlocked, bool isUnlockedTemporary, bool isCompleted) {
    // The value -1 matches neither 0 nor 1, so the comparison in SetButtonState cannot skip the
    // repaint.
    buttonStateValue = -1;
    SetButtonState(isUnlocked, isUnlockedTemporary, isCompleted);
}

// Only a playable tile reacts. The level waiting for a video goes to the video unlock instead of
// being opened, and ButtonClickedEvent is not raised for it.
void LevelSelectButton::ButtonClicked() {
    if (buttonStateValue != 1) {
        return;
    }
    auto* levels = LevelSelectController::Instance();
    if (!levels) {
        return;
    }
    if (index == levels->VideoIndexToUnlockLevel()) {
        UnlockLevelByVideo();
        return;
    }
    levels->ButtonLevel(index);
    ButtonClickedEvent.Invoke();
}

void LevelSelectButton::UnlockLevelByVideo() {
    if (auto* levels = LevelSelectController::Instance()) {
        levels->UnlockLevelByVideo(index, false);
    }
}

void LevelSelectButton::TryLevelByVideo() {
    if (auto* levels = LevelSelectController::Instance()) {
        levels->TryLevelByVideo(index);
    }
}

// Only prepares: the template is hidden and the tiles wait for the controller, whose level list
// they are built from.
void LevelSelectPanel::OnCreate() {
    if (auto* scroll = object().FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = *scroll;
    }
    if (originButton) {
        originButton->object().SetActive(false);
    }
    LevelSelectController::InitializedEvent.Add(*this, &LevelSelectPanel::LevelSelectControllerInitialized);
}

void LevelSelectPanel::OnDestroy() {
    LevelSelectController::InitializedEvent.Remove(*this, &LevelSelectPanel::LevelSelectControllerInitialized);
    LevelSelectController::LevelUnlockedEvent.Remove(*this, &LevelSelectPanel::LevelUnlockedEvent);
    LevelSelectController::LevelUnlockedByVideoEvent.Remove(*this, &LevelSelectPanel::LevelUnlockedByVideoEvent);
    if (subscribedBoards_) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Remove(*this, &LevelSelectPanel::BoardShow);
            boards->OnBoardHide.Remove(*this, &LevelSelectPanel::BoardHide);
        }
    }
}

void LevelSelectPanel::LevelSelectControllerInitialized() {
    // Left at once, so the tiles are built a single time even if the controller reports again.
    LevelSelectController::InitializedEvent.Remove(*this, &LevelSelectPanel::LevelSelectControllerInitialized);
    auto* levels = LevelSelectController::Instance();
    if (!levels || !originButton) {
        return;
    }
    levelManager = *levels;
    // Keeps the selected level's index for the next showing, when BoardShow scrolls to it.
    ShowSliderOnID = LevelSelectController::CurrentSelectedLevelIndex();
    BuildButtons(*levels);
    if (auto* board = FindInParents<BoardAnim>(true)) {
        board->RefreshAdditionalContent(false);
    }
    RefreshButtons();
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &LevelSelectPanel::BoardShow);
        boards->OnBoardHide.Add(*this, &LevelSelectPanel::BoardHide);
        subscribedBoards_ = true;
    }
    // Joined last, when the tiles exist, so an unlock always finds a complete list to repaint.
    LevelSelectController::LevelUnlockedEvent.Add(*this, &LevelSelectPanel::LevelUnlockedEvent);
    LevelSelectController::LevelUnlockedByVideoEvent.Add(*this, &LevelSelectPanel::LevelUnlockedByVideoEvent);
}

// Tile i stands for level i, and LevelUnlockedByVideoEvent depends on that match. The caller must
// have checked originButton, which is used here without a test.
void LevelSelectPanel::BuildButtons(LevelSelectController& levels) {
    const auto& list = levels.LevelParameters();
    const int count = static_cast<int>(list.size());
    levelButtons.clear();
    auto& origin = *originButton;
    // The loop runs one past the last level to add the coming-soon tile: ten levels give eleven
    // tiles, the last with index 10. With no levels the template itself becomes that tile.
    for (int i = 0; i <= count; ++i) {
        LevelSelectButton* button = &origin;
        if (i > 0) {
            auto& copy = Engine::SceneObject::Copy(origin.object(), origin.object().Parent());
            button = copy.GetComponent<LevelSelectButton>();
        }
        levelButtons.emplace_back(*button);
        if (i < count) {
            button->Init(i, list[static_cast<size_t>(i)].sprite, false, levels.GetReachedStars(i));
        } else {
            button->Init(i, levels.comingSoonSprite, true, 0);
        }
        auto& self = button->object();
        // Named by their place in the list, as the player counts them, so that each tile can be told apart.
        self.SetName(i < count ? "Level" + std::to_string(i + 1) : std::string("ComingSoon"));
        if (self.ChildCount() > 0) {
            if (auto* slide = self.Child(0).GetComponent<GuiRectAnim>()) {
                // Read at the tile's index, so the slide speed can differ along the list.
                slide->speed = guiSpeedCurve.Evaluate(static_cast<float>(i));
            }
            self.Child(0).transform().SetLocalPosition({0, 0, 0});
        }
        self.transform().SetLocalPosition({0, 0, 0});
        self.SetActive(true);
    }
}

void LevelSelectPanel::Refresh(LevelSelectButton& button) {
    auto* levels = levelManager.Get();
    if (!levels) {
        return;
    }
    // A level counts as completed once the next one is unlocked. The coming-soon tile passes
    // through here too, so the controller is also asked about the index just after the last level.
    const int i = button.Index();
    button.SetButtonState(levels->IsLevelUnlocked(i), levels->IsLevelUnlockedTemporary(i), levels->IsNextLevelUnlocked(i));
}

void LevelSelectPanel::RefreshButtons() {
    for (const auto& button : levelButtons) {
        if (button) {
            Refresh(*button);
        }
    }
}

// Repaints each tile whatever it showed before, for changes that leave its playable value the
// same.
void LevelSelectPanel::ForceRefreshButtons() {
    for (const auto& button : levelButtons) {
        if (button) {
            button->buttonStateValue = -1;
            Refresh(*button);
        }
    }
}

void LevelSelectPanel::ClickBackButton() {
    if (auto* levels = LevelSelectController::Instance()) {
        levels->ButtonBack();
    }
}

void LevelSelectPanel::BoardShow(Board board) {
    if (board != Board::levelSelect) {
        return;
    }
    const int buttons = static_cast<int>(levelButtons.size());
    if (ShowSliderOnID != -1) {
        if (scrollRect && buttons > 1) {
            auto position = scrollRect->NormalizedPosition();
            // The position is 1 at the top and 0 at the bottom, and the coming-soon tile counts as
            // a row. With eleven tiles, index 5 gives 1 - 5/10 = 0.5. The check for more than one
            // tile avoids a division by zero.
            position.y = 1 - static_cast<float>(ShowSliderOnID) / static_cast<float>(buttons - 1);
            scrollRect->SetNormalizedPosition(position);
        }
        // Scrolls for one showing only; after that the list stays where the player left it.
        ShowSliderOnID = -1;
    }
    RefreshButtons();
}

// An ordinary unlock turns a locked tile playable, so the cached value differs and the plain
// refresh repaints it.
void LevelSelectPanel::LevelUnlockedEvent(int /*levelID*/, const std::string& /*levelName*/) {
    RefreshButtons();
}

void LevelSelectPanel::LevelUnlockedByVideoEvent(int levelID, const std::string& /*levelName*/) {
    if (levelID < 0 || levelID >= static_cast<int>(levelButtons.size()) || !levelButtons[static_cast<size_t>(levelID)]) {
        return;
    }
    auto& button = *levelButtons[static_cast<size_t>(levelID)];
    // The tile was already playable while it waited for the video, so its cached value stays 1.
    // Without the reset the refresh would be skipped and the video content would remain.
    button.buttonStateValue = -1;
    Refresh(button);
}

LevelSelectPanelBadge* LevelSelectPanelBadge::Instance() {
    // The search serves callers that run before OnCreate has registered the object, such as a
    // tile's badge created earlier.
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<LevelSelectPanelBadge>(true);
    }
    return instance_.Get();
}

void LevelSelectPanelBadge::OnCreate() {
    instance_ = *this;
    LevelSelectController::InitializedEvent.Add(*this, &LevelSelectPanelBadge::LevelSelectControllerInitialized);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &LevelSelectPanelBadge::BoardShow);
        boards->OnBoardHide.Add(*this, &LevelSelectPanelBadge::BoardHide);
    }
}

void LevelSelectPanelBadge::OnDestroy() {
    LevelSelectController::InitializedEvent.Remove(*this, &LevelSelectPanelBadge::LevelSelectControllerInitialized);
}

int LevelSelectPanelBadge::LevelSelectCount() {
    // The value -1 means not read yet; after the first call the cached number is used and the
    // store is left alone.
    if (_levelSelectCount == -1) {
        _levelSelectCount = Engine::Store::GetInt("LevelSelectCount", 0);
    }
    return _levelSelectCount;
}

void LevelSelectPanelBadge::SetLevelSelectCount(int count) {
    // Going through the getter loads the cache first, so the store is written only when the number
    // really changes.
    if (LevelSelectCount() != count) {
        _levelSelectCount = count;
        Engine::Store::SetInt("LevelSelectCount", count);
    }
}

bool LevelSelectPanelBadge::CanShowBadge() {
    if (_canShowBadge == -1) {
        _canShowBadge = Engine::Store::GetInt("LevelSelectBadge", 0);
    }
    return _canShowBadge == 1;
}

void LevelSelectPanelBadge::SetCanShowBadge(bool show) {
    if (CanShowBadge() != show) {
        _canShowBadge = show ? 1 : 0;
        Engine::Store::SetInt("LevelSelectBadge", _canShowBadge);
    }
}

namespace {
std::string KnownKey(int prefsID) {
    return Engine::Format("LevelWasInBuild_{0}", prefsID);
}
}  // namespace

// The store holds the opposite of the answer: 1 means the level is known, while 0 or a missing key
// means it is new and gets a badge. The key uses prefsID rather than the index, so a level stays
// known when the list is reordered. Indices outside the list get no badge.
bool LevelSelectPanelBadge::CanShowLevelBadge(int index) const {
    if (index < 0 || index >= static_cast<int>(levelParams.size())) {
        return false;
    }
    return Engine::Store::GetInt(KnownKey(levelParams[static_cast<size_t>(index)].prefsID), 0) == 0;
}

void LevelSelectPanelBadge::CanShowLevelBadge(int index, bool state) {
    if (index < 0 || index >= static_cast<int>(levelParams.size())) {
        return;
    }
    // Inverted to match the reading overload: turning the badge off stores 1, which marks the
    // level as known.
    Engine::Store::SetInt(KnownKey(levelParams[static_cast<size_t>(index)].prefsID), state ? 0 : 1);
}

void LevelSelectPanelBadge::SetBadge(bool enabled) {
    for (const auto& badge : badgeObjects) {
        SetActive(badge, enabled);
    }
}

void LevelSelectPanelBadge::LevelSelectControllerInitialized() {
    // Raised first, so that each tile badge takes its index from its tile before the events below
    // address badges by index.
    InitializeLevelButtonBadgeEvent.Raise();
    auto* levels = LevelSelectController::Instance();
    levelParams = levels ? levels->LevelParameters() : std::vector<LevelSelectController::LevelSettings>{};
    const int count = static_cast<int>(levelParams.size());
    // A stored count of 0 means a first run: the present levels are all marked as known and
    // nothing gets a badge. If the list later grows from 10 to 12 levels, the panel badge turns
    // on, and the two added levels show theirs because they have no stored key. An equal or
    // smaller count changes nothing.
    if (LevelSelectCount() == 0) {
        SetLevelSelectCount(count);
        SetCanShowBadge(false);
        for (int i = 0; i < count; ++i) {
            CanShowLevelBadge(i, false);
        }
    } else if (LevelSelectCount() < count) {
        SetLevelSelectCount(count);
        SetCanShowBadge(true);
    }
    SetBadge(CanShowBadge());
    // Goes one past the last level to reach the coming-soon tile as well; the range check answers
    // false there, so its badge is switched off.
    for (int i = 0; i <= count; ++i) {
        LevelButtonBadgeEvent.Raise(i, CanShowLevelBadge(i));
    }
}

// Once the player leaves the level list, what was new counts as seen: the panel badge goes out,
// and each level still marked new is stored as known and its tile told to drop its badge.
void LevelSelectPanelBadge::BoardHide(Board board) {
    if (board != Board::levelSelect) {
        return;
    }
    SetCanShowBadge(false);
    SetBadge(false);
    for (int i = 0; i < static_cast<int>(levelParams.size()); ++i) {
        if (CanShowLevelBadge(i)) {
            CanShowLevelBadge(i, false);
            LevelButtonBadgeEvent.Raise(i, false);
        }
    }
}

// With nothing to show, the component joins no events. An index of -1 means it must be found from
// the tile above; the badge is then set at once, in case the controller's events have already gone
// by.
void LevelSelectButtonBadge::OnCreate() {
    if (badgeObjects.empty()) {
        return;
    }
    LevelSelectPanelBadge::InitializeLevelButtonBadgeEvent.Add(*this,
                                                                &LevelSelectButtonBadge::InitializeLevelButtonBadgeEvent);
    LevelSelectPanelBadge::LevelButtonBadgeEvent.Add(*this, &LevelSelectButtonBadge::LevelSelectIndexEvent);
    subscribed_ = true;
    if (levelIndex == -1) {
        LookUpIndex();
        const auto* badges = LevelSelectPanelBadge::Instance();
        SetBadge(levelIndex != -1 && badges && badges->CanShowLevelBadge(levelIndex));
    }
}

void LevelSelectButtonBadge::OnDestroy() {
    // An instance without badge objects never subscribed, so it has nothing to leave.
    if (!subscribed_) {
        return;
    }
    LevelSelectPanelBadge::InitializeLevelButtonBadgeEvent.Remove(
        *this, &LevelSelectButtonBadge::InitializeLevelButtonBadgeEvent);
    LevelSelectPanelBadge::LevelButtonBadgeEvent.Remove(*this, &LevelSelectButtonBadge::LevelSelectIndexEvent);
}

// Takes the index from the tile this badge sits under. Without such a tile the index is -1, which
// matches no level event, and the badge is hidden.
void LevelSelectButtonBadge::LookUpIndex() {
    if (auto* button = FindInParents<LevelSelectButton>(true)) {
        levelIndex = button->Index();
    } else {
        levelIndex = -1;
        SetBadge(false);
    }
}

void LevelSelectButtonBadge::InitializeLevelButtonBadgeEvent() {
    LookUpIndex();
}

void LevelSelectButtonBadge::LevelSelectIndexEvent(int index, bool enableBadge) {
    // The event reaches every tile badge, and each one picks out its own index.
    if (index == levelIndex) {
        SetBadge(enableBadge);
    }
}

void LevelSelectButtonBadge::SetBadge(bool enabled) {
    for (const auto& badge : badgeObjects) {
        SetActive(badge, enabled);
    }
}

}  // namespace UI::LevelSelect
