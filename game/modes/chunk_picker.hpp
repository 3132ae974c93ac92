#pragma once
// TODO(unbuilt): the chunk picker of the car-type race; only what the ad binding calls so far.

#include "game/flow/scene_singleton.hpp"

/// Lets the player pick a ramp chunk, one of them for a video.
class ChunkPicker : public SceneSingleton<ChunkPicker> {
public:
    void VideoSucces() {}
    void VideoFail() {}
};
