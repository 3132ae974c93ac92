#pragma once
// TODO(unbuilt): the in-game billboards; only what the game manager calls so far.

#include "game/flow/scene_singleton.hpp"

/// Billboards in the world that may take touches on the menus.
class GadsmeBinding : public SceneSingleton<GadsmeBinding> {
public:
    bool interactions = true;
    bool fromGameplay = false;
    bool cameraIsUI = false;
    void SetInteractions(bool state, bool fromGameplayState) {
        interactions = state;
        fromGameplay = fromGameplayState;
    }
    /// Points the billboards at the UI camera.
    void SwitchCameraToUI() { cameraIsUI = true; }
};
