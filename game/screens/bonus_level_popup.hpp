#pragma once
// TODO(unbuilt): the bonus-level offer; only what the game manager calls so far.

#include "game/flow/scene_singleton.hpp"

/// Offers the bonus level every few runs.
class BonusLevelPopup : public SceneSingleton<BonusLevelPopup> {
public:
    /// The offer is due after this run.
    bool canShowPopup = false;

    bool CanShowPopup() const { return canShowPopup; }
    void OpenLiveOps() {}
};
