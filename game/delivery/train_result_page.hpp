#pragma once
// TODO(unbuilt): the delivery result page; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// The result page of a delivery run.
class TrainResultPage : public SceneSingleton<TrainResultPage> {
public:
    void RVSuccess() {}
    void RVCancelOrFail() {}
};
