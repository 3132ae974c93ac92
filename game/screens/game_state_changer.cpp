/*
 * Plays the optional click and has the board manager show one fixed board; without a manager, or
 * with no change, not even the sound plays.
 */
#include "game/screens/game_state_changer.hpp"

#include "engine/core/type.hpp"
#include "game/screens/screen_sounds.hpp"

ENGINE_TYPE(GameStateChanger, Engine::Component, FIELDS(playSound, soundClip, boardToChange), METHODS(ChangeState));

void GameStateChanger::ChangeState() {
    auto* boards = BoardManager::Instance();
    if (!boards || boards->CurrentBoardIs(boardToChange)) {
        return;
    }
    if (playSound) {
        ScreenSounds::Play(soundClip);
    }
    boards->ShowBoard(boardToChange);
}
