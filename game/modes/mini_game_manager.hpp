#pragma once
// TODO(unbuilt): the doctor mini-games; only what the ad binding, the pre-run board and the bonus-level offer call
// so far.

#include "game/flow/scene_singleton.hpp"

/// Opens the mini-games.
class MiniGameManager : public SceneSingleton<MiniGameManager> {
public:
    void OpenMinigame() {}
    /// The current level's mini-game is open.
    bool IsMiniGameUnlocked() const { return false; }
    /// Opens the mini-game when unlocked, else asks for a video and hides the bonus-level offer.
    void PlayMiniGameVideoButton() {}
    /// Starts the current mini-game and puts the game into the run state.
    void StartMiniGame() {}
};
