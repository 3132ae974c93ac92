#pragma once
// A scene button's action that opens a fixed board with a click.

#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"

/// Opens one board (the settings, say) when its button is pressed.
class GameStateChanger : public Engine::Component {
public:
    bool playSound = true;
    SfxManager::ClipType soundClip = SfxManager::ClipType::buttonDown;
    BoardManager::Board boardToChange = BoardManager::Board::playMenu;

    /// Nothing when the board is already current.
    void ChangeState();
};
