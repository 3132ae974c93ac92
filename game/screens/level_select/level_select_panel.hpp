#pragma once
// The level-select screen: one button per level with its picture, number and stars, then a coming-soon button.
// Locked levels are dimmed, open ones start the level, and a level that a video may open says so. New levels
// that an update of the game added carry a badge until the player has looked at the screen once.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Button;
class ScrollRect;
class Text;
}  // namespace Engine

namespace UI::LevelSelect {

/// One level on the level-select screen, or the coming-soon entry after the last.
class LevelSelectButton : public Engine::Component {
public:
    Engine::AuthoredEvent<> ButtonClickedEvent;  ///< After a level was chosen.
    Engine::Ref<Engine::Text> title;             ///< May be a localized label with the number as parameter 0.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> levelImage;
    Engine::Color unlockColor{1, 1, 1, 1};
    Engine::Color lockedColor{0.35f, 0.35f, 0.35f, 1};
    Engine::Ref<Engine::SceneObject> lockedContent;
    Engine::Ref<Engine::SceneObject> unlockedContent;
    Engine::Ref<Engine::SceneObject> comingSoonContent;
    Engine::Ref<Engine::SceneObject> tryContent;
    Engine::Ref<Engine::SceneObject> videoUnlockContent;
    Engine::Ref<Engine::SceneObject> levelCompletedContent;
    bool hideLockedContentOnComingSoon = false;
    Engine::Ref<Engine::SceneObject> starsContent;
    std::vector<Engine::Ref<Engine::SceneObject>> starsObjects;  ///< One a star.
    int index = 0;
    int buttonStateValue = -1;  ///< Last shown state: 1 playable, 0 locked, -1 not shown yet.
    bool itsComingSoon = false;

    int Index() const { return index; }
    void Init(int buttonIndex, const Engine::Sprite& sprite, bool comingSoon, int starsReached);
    void SetButtonState(bool isUnlocked, bool isUnlockedTemporary, bool isCompleted);
    /// The same, redrawn even when the state did not change.
    void SetForceButtonState(bool isUnlocked, bool isUnlockedTemporary, bool isCompleted);
    void ButtonClicked();
    void UnlockLevelByVideo();
    void TryLevelByVideo();

private:
    void SetComingSoonState(bool isUnlocked);
    bool listening_ = false;
};

/// Builds the level buttons once the level list is known and keeps them up to date.
class LevelSelectPanel : public Engine::Component {
public:
    static inline int ShowSliderOnID = -1;  ///< The level to scroll to at the next showing; -1 none.

    Engine::Curve guiSpeedCurve = Engine::Curve::EaseInOut(0, 0.7f, 10, 0.2f);  ///< Slide speed by button.
    Engine::Ref<LevelSelectButton> originButton;  ///< The template; it becomes button 0.
    Engine::Ref<LevelSelectController> levelManager;
    std::vector<Engine::Ref<LevelSelectButton>> levelButtons;  ///< One a level, then the coming-soon button.
    Engine::Ref<Engine::ScrollRect> scrollRect;

    void RefreshButtons();
    void ForceRefreshButtons();
    void ClickBackButton();
    void LevelSelectControllerInitialized();
    void BoardShow(BoardManager::Board board);
    void BoardHide(BoardManager::Board /*board*/) {}
    void LevelUnlockedEvent(int levelID, const std::string& levelName);
    void LevelUnlockedByVideoEvent(int levelID, const std::string& levelName);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildButtons(LevelSelectController& levels);
    void Refresh(LevelSelectButton& button);
    bool subscribedBoards_ = false;
};

/// The new-levels bookkeeping and the badge on the way into the screen.
class LevelSelectPanelBadge : public Engine::Component {
public:
    static inline Engine::Event<> InitializeLevelButtonBadgeEvent;
    static inline Engine::Event<int, bool> LevelButtonBadgeEvent;  ///< (level index, show the badge).

    std::vector<Engine::Ref<Engine::SceneObject>> badgeObjects;  ///< The screen-entry badge.
    std::vector<LevelSelectController::LevelSettings> levelParams;

    /// The scene's bookkeeping: the one created first, else found.
    static LevelSelectPanelBadge* Instance();

    /// Levels the player has been offered so far; stored "LevelSelectCount".
    int LevelSelectCount();
    void SetLevelSelectCount(int count);
    /// The entry badge is due; stored "LevelSelectBadge".
    bool CanShowBadge();
    void SetCanShowBadge(bool show);
    bool CanShowLevelBadge(int index) const;
    /// Marks the level new (true) or known (false).
    void CanShowLevelBadge(int index, bool state);
    void SetBadge(bool enabled);
    void LevelSelectControllerInitialized();
    void BoardShow(BoardManager::Board /*board*/) {}
    void BoardHide(BoardManager::Board board);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int _levelSelectCount = -1;  ///< -1 until read.
    int _canShowBadge = -1;      ///< -1 until read.
    static inline Engine::Ref<LevelSelectPanelBadge> instance_;
};

/// The new-level badge on one level button.
class LevelSelectButtonBadge : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> badgeObjects;
    int levelIndex = -1;

    void InitializeLevelButtonBadgeEvent();
    void LevelSelectIndexEvent(int index, bool enableBadge);
    void SetBadge(bool enabled);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void LookUpIndex();
    bool subscribed_ = false;
};

}  // namespace UI::LevelSelect
