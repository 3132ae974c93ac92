#pragma once
// TODO(unbuilt): the screen switcher; only what the economy calls so far.

#include <map>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

class BoardAnim;

class BoardManager : public Engine::Component {
public:
    enum class Board {
        none = -1,
        playMenu = 0,
        gamePlay = 1,
        resultPage = 2,
        offlineEarnings = 3,
        levelSelect = 4,
        waitForPM = 5,
        rateMe = 6,
        carSelect = 7,
        liveOps_playMenu = 9,
        liveOps_resultPage = 10,
        coinsStore = 11,
        gamePlayLO = 12,
        playMenuRevive = 15,
    };

    Engine::Event<Board> OnBoardShow;
    Engine::Event<Board> OnBoardHide;
    std::map<Board, Engine::Ref<BoardAnim>> boards;

    static BoardManager* Instance() { return Engine::SceneObject::FindFirst<BoardManager>(); }

    Board CurrentBoard() const { return currentBoard_; }
    bool CurrentBoardIs(Board board) const { return currentBoard_ == board; }
    BoardAnim* GetBoard(Board board) const {
        const auto found = boards.find(board);
        return found == boards.end() ? nullptr : found->second.Get();
    }
    void ShowBoard(Board board) {
        const auto previous = currentBoard_;
        OnBoardHide.Raise(previous);
        currentBoard_ = board;
        OnBoardShow.Raise(board);
    }
    void HideControlls() { controlsHidden = true; }
    bool controlsHidden = false;

private:
    Board currentBoard_ = Board::none;
};
