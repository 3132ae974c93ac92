#pragma once
// TODO(unbuilt): the immersive-ads billboards; only what the game manager calls so far.

#include "game/flow/scene_singleton.hpp"

/// Immersive-ads billboards in the world that may take touches on the menus.
class GoogleImmersiveAdsBinding : public SceneSingleton<GoogleImmersiveAdsBinding> {
public:
    bool interactions = true;
    bool fromGameplay = false;
    void SetInteractions(bool state, bool fromGameplayState) {
        interactions = state;
        fromGameplay = fromGameplayState;
    }
};
