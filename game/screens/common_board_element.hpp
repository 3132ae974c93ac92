#pragma once
// A widget that belongs to several boards: shown on the boards it lists, hidden on the others, with rules for the
// runs played, the upgrades and the fortune wheel.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

class GuiRectAnim;

/// A panel that is up on a few boards only (a coin counter on the menus, say), and maybe only after some runs.
class CommonBoardElement : public Engine::Component {
public:
    bool ignoreAtteptsInEditor = false;   ///< Editor-only; no effect here.
    bool useEndAttempts = true;           ///< Counts ended runs instead of started ones.
    bool showOnlyOnThisAttempts = false;  ///< Only when the count equals `showFromGameAttempts`.
    int showFromGameAttempts = -1;        ///< 0 or less: no attempt rule.
    bool showWhenNoUpgrades = false;      ///< Apply the upgrade rule.
    bool hideWhenFortuneWheel = false;
    bool hideWithControlls = false;
    bool hideWithAnyUpgrade = false;  ///< Gone for good after the first 2D upgrade.
    std::vector<BoardManager::Board> showOnBoards;
    bool ignoreBoardWaitForPM = false;  ///< Keeps its state while the waiting board is up.
    Engine::Ref<GuiRectAnim> myAnim;
    bool started = false;

    void HandleBoardShow(BoardManager::Board board);
    void Show();
    void Hide();
    /// Hidden for this scene by the attempt or upgrade rule.
    bool ShoudHideAnimForAttempts() const;
    void FortuneWheelPopupShow();
    void FortuneWheelPopupHide();
    void AnyUpgradeEvent(int upgradeLevel);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetUpOnce();
    void RemoveHandlers();
};
