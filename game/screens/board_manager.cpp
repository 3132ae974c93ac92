/*
 * Switches between boards, with one current board and at most one remembered beneath an overlay.
 * For each switch ShowOne hides what must go, raises OnBoardHide, changes `currentBoard`, shows
 * the new board and raises OnBoardShow, in that order. ShowBoard repeats this while a board is
 * queued. Common elements stand apart from the boards: they are collected on first use and hidden
 * as a group.
 */
#include "game/screens/board_manager.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/common_board_element.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/screen_sounds.hpp"

using Board = BoardManager::Board;

ENGINE_ENUM(BoardManager::Board, none, playMenu, gamePlay, resultPage, offlineEarnings, levelSelect, waitForPM, rateMe,
            carSelect, languages, liveOps_playMenu, liveOps_resultPage, coinsStore, gamePlayLO, settings,
            characterFirstChoose, playMenuRevive);
ENGINE_TYPE(BoardManager, Engine::Component, FIELDS(boards),
            METHODS(ShowBoardByIndex, HideBoard, HideControlls, HideControlsImmediately, HideAllCommonBoardElements));

BoardManager* BoardManager::Instance() {
    // Searching the scene lets callers get the manager before its OnCreate ran; the result is null
    // if there is none.
    if (!instance) {
        instance = Engine::SceneObject::FindFirst<BoardManager>(true);
    }
    return instance.Get();
}

void BoardManager::OnCreate() {
    if (!instance) {
        instance = this;
    }
}

void BoardManager::OnDestroy() {
    // Only the registered manager clears the pointer, so a duplicate that goes away leaves the
    // first in place.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

BoardAnim* BoardManager::GetBoard(Board board) const {
    const int index = static_cast<int>(board);
    // The enum value is the index into `boards`. A board without an entry gives null; it still
    // becomes current and is announced, but nothing is shown.
    if (index < 0 || index >= static_cast<int>(boards.size())) {
        return nullptr;
    }
    return boards[index].Get();
}

void BoardManager::ShowBoard(Board newBoard) {
    for (Board board = newBoard; board != Board::none;) {
        ShowOne(board);
        // Takes a board queued during ShowOne and clears the slot before showing it, so it is
        // shown once. If a listener queues playMenu while resultPage comes up, resultPage is
        // completed first, then playMenu follows.
        board = nextInQueueBoard;
        nextInQueueBoard = Board::none;
    }
}

void BoardManager::ShowOne(Board newBoard) {
    BoardAnim* next = GetBoard(newBoard);
    // Reads `currentBoard` as the board being left, so it must run before the assignment below.
    HideForSwitch(newBoard, next);
    if (newBoard == Board::waitForPM && next) {
        next->forceShowImmediately = true;
    }
    const Board old = currentBoard;
    // Raised on every switch, even when the old board stays up under an overlay or there was none.
    OnBoardHide.Raise(old);
    currentBoard = newBoard;
    if (next) {
        ShowSubjectToHud(newBoard, *next);
    }
    OnBoardShow.Raise(currentBoard);
    if (currentBoard == Board::playMenu) {
        ScreenSounds::Play(ScreenSounds::Clip::buttonSlide);
    }
}

void BoardManager::HideForSwitch(Board newBoard, BoardAnim* next) {
    if (currentBoard == Board::none) {
        return;
    }
    BoardAnim* current = GetBoard(currentBoard);
    const bool nextIsOverlay = next && next->dontHideOther;
    if (nextIsOverlay && current && !current->dontHideOther) {
        boardUnderOverlay = currentBoard;  // Stays up under the overlay.
        return;
    }
    if (current) {
        current->Hide();
    }
    // When one overlay replaces another, only the old overlay goes down; the board beneath stays
    // up and remembered.
    if (nextIsOverlay || boardUnderOverlay == Board::none) {
        return;
    }
    // A normal board that replaces the overlay takes the board under it down too, unless it is that board: the
    // waiting screen may come back to the menu from over the store.
    if (boardUnderOverlay != newBoard) {
        if (BoardAnim* under = GetBoard(boardUnderOverlay)) {
            under->Hide();
        }
    }
    boardUnderOverlay = Board::none;
}

void BoardManager::ShowSubjectToHud(Board board, BoardAnim& anim) {
    const bool hud = DebugController::GetDebugValue(DebugValueType::HUD_ENABLED);
    // With the HUD off these boards become current without being shown.
    if (board == Board::gamePlay || board == Board::resultPage) {
        if (hud) {
            anim.Show();
        }
        return;
    }
    anim.Show();
    if (board == Board::playMenu && !hud) {
        // Must follow Show, which would bring the controls and panels up again. The board still
        // counts as shown and has raised its show events.
        anim.HideControls();
        PopupTweens::HideImmediately(anim.guiRectAnims);
    }
}

void BoardManager::HideBoard() {
    // `currentBoard` stays as it is and OnBoardHide is not raised.
    if (BoardAnim* current = GetBoard(currentBoard)) {
        current->Hide();
    }
}

void BoardManager::CollectElementsIfEmpty() {
    // Elements created after the first collection are missed until
    // InitAllCommonBoardElementsOnScene runs again.
    if (allCommonBoardElementsOnScene.empty()) {
        InitAllCommonBoardElementsOnScene();
    }
}

void BoardManager::HideWithControls() {
    CollectElementsIfEmpty();
    for (const auto& element : allCommonBoardElementsOnScene) {
        if (element && element->hideWithControlls) {
            element->Hide();
        }
    }
}

void BoardManager::HideControlls() {
    HideWithControls();
    if (BoardAnim* current = GetBoard(currentBoard)) {
        current->HideControls();
    }
}

void BoardManager::HideControlsImmediately() {
    HideWithControls();
    if (BoardAnim* current = GetBoard(currentBoard)) {
        current->HideControlsImmediately();
    }
}

void BoardManager::InitAllCommonBoardElementsOnScene() {
    // Emptied first, so a repeated call rebuilds the list without duplicates.
    allCommonBoardElementsOnScene.clear();
    for (auto* element : Engine::SceneObject::FindAll<CommonBoardElement>(true)) {
        allCommonBoardElementsOnScene.emplace_back(element);
    }
}

void BoardManager::HideAllCommonBoardElements() {
    CollectElementsIfEmpty();
    for (const auto& element : allCommonBoardElementsOnScene) {
        // Entries can die after being collected. Unlike HideWithControls, this ignores
        // `hideWithControlls`.
        if (element) {
            element->Hide();
        }
    }
}
