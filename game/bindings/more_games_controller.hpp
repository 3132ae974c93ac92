#pragma once
// TODO(unbuilt): the more-games screen; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The screen of the maker's other games, which pays coins for a video.
class MoreGamesController : public SceneSingleton<MoreGamesController> {
public:
    void RewardVideoCoinsSucces() {}
    void RewardVideoCoinsFail() {}
};
