#pragma once
// The "more games" button: on the screens that list it, it opens the cross-promotion service's page of the maker's
// other games. It follows the screen switcher, waits for the page while none is ready, and ignores taps while the
// page opens or is open. Off unless the remote "more_games_button_enable" is "true" or "1". The delivery games'
// result page shows it too.

#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Vantorel::CrossPromo {
class MoreGames;
}
class GuiRectAnim;

/// The button that opens the maker's other games.
class MoreGamesCrossPromo : public Engine::Component {
public:
    static constexpr const char* EnableMoreGamesButtonKey = "more_games_button_enable";
    static constexpr double kReopenSeconds = 0.25;  ///< Game seconds after the page closed before taps count.

    Engine::Ref<GuiRectAnim> contentAnim;  ///< The sliding panel holding the button.
    std::vector<BoardManager::Board> boardsWithMoreGames;
    bool hideInFirstAttemptPerLevel = false;
    int disableAtAttemptsEnd = -1;
    std::shared_ptr<Vantorel::CrossPromo::MoreGames> currentAd;  ///< The page opened by the last tap.
    Engine::RoutineHandle waitForAdRoutine;
    bool moreGamesIsOpened = false;  ///< A tap is being handled or the page is open.

    bool CanShowMoreGames() const;
    void Show();
    void Hide();
    /// The button.
    void ClickedOnMoreGames();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUp();
    Engine::Routine WaitForAd();
    void HandleBoardShow(BoardManager::Board board);
    void OnPageClosed();
    void UnsubscribePage();
};
