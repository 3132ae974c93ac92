#pragma once
// TODO(unbuilt): the doctor mini-games; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// Opens the mini-games.
class MiniGameManager : public SceneSingleton<MiniGameManager> {
public:
    void OpenMinigame() {}
};
