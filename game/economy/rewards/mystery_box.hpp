#pragma once
// TODO(unbuilt): the box opened by watching videos; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// A box that opens after a number of watched videos.
class MysteryBox : public SceneSingleton<MysteryBox> {
public:
    /// One more video towards the box.
    void VideoWatchedWithSuccess() {}
};
