#pragma once
// The switch between the game's full-screen boards: exactly one board is current, and every switch is told to the
// rest of the game through `OnBoardShow` and `OnBoardHide`.

#include <cstdint>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

class BoardAnim;
class CommonBoardElement;

/// Shows one screen of the game at a time (menu, run, result, store...) and tells everyone which one it is.
class BoardManager : public Engine::Component {
public:
    /// The boards; `boards` is indexed by the value, so each of 0..15 needs one in the scene.
    enum class Board : int32_t {
        none = -1,
        playMenu = 0,
        gamePlay = 1,
        resultPage = 2,
        offlineEarnings = 3,
        levelSelect = 4,
        waitForPM = 5,
        rateMe = 6,
        carSelect = 7,
        languages = 8,
        liveOps_playMenu = 9,
        liveOps_resultPage = 10,
        coinsStore = 11,
        gamePlayLO = 12,
        settings = 13,
        characterFirstChoose = 14,
        playMenuRevive = 15,
    };
    static constexpr int kBoardCount = 16;

    std::vector<Engine::Ref<BoardAnim>> boards;  ///< One per value of `Board`, in order.
    Engine::Event<Board> OnBoardShow;
    Engine::Event<Board> OnBoardHide;

    /// The scene's switcher, looked up again once the cached one is gone.
    static BoardManager* Instance();

    /// Hides the current board (an overlay leaves a normal board up under it, until a different normal board
    /// replaces the overlay), shows `newBoard`, then the queued one.
    void ShowBoard(Board newBoard);
    /// For scene buttons: the board by its number.
    void ShowBoardByIndex(int newBoard) { ShowBoard(static_cast<Board>(newBoard)); }
    /// Shown right after the next switch; a later call replaces it.
    void ShowAsNextBoard(Board nextBoard) { nextInQueueBoard = nextBoard; }
    Board CurrentBoard() const { return currentBoard; }
    bool CurrentBoardIs(Board board) const { return board == currentBoard; }
    BoardAnim* GetBoard(Board board) const;
    /// Hides the current board; it stays current.
    void HideBoard();
    void HideControlls();
    void HideControlsImmediately();
    void InitAllCommonBoardElementsOnScene();
    void HideAllCommonBoardElements();

    Board currentBoard = Board::playMenu;  ///< Counts as the play menu before the first switch.
    Board nextInQueueBoard = Board::none;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowOne(Board newBoard);
    void HideForSwitch(Board newBoard, BoardAnim* next);
    void ShowSubjectToHud(Board board, BoardAnim& anim);
    void CollectElementsIfEmpty();
    void HideWithControls();

    std::vector<Engine::Ref<CommonBoardElement>> allCommonBoardElementsOnScene;
    Board boardUnderOverlay = Board::none;  ///< The normal board left up under the current overlay.
    static inline Engine::Ref<BoardManager> instance;
};
