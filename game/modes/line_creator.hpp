#pragma once
// TODO(unbuilt): the draw-a-ramp editor; only what the economy calls so far.

#include "engine/core/store.hpp"

class LineCreator {
public:
    /// Ramp parts granted by videos, stored.
    static int VideoChunkCount() { return Engine::Store::GetInt("VideoChunkCount", 0); }
};
