#pragma once
// TODO(unbuilt): the second chance after a lost run; only what the game manager, the vehicle and the ad binding
// call so far.

#include "game/flow/scene_singleton.hpp"

/// Offers a rewarded video that continues a lost run.
class ReviveController : public SceneSingleton<ReviveController> {
public:
    static inline bool ItsRevive = false;  ///< This scene is a revived run.
    /// The revive offer is over for this run.
    void ResetRevive() { ItsRevive = false; }
    bool CanUseRevive() const { return false; }
    void ShowReviewPopup() {}
    /// The revive video was watched: the run goes on.
    void DoReviveSuccess() {}
    void DoReviveFail() {}
};
