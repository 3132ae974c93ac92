#pragma once
// TODO(unbuilt): the draw-a-ramp editor; only what the economy calls so far.

#include "engine/core/store.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class LineCreator : public Engine::Component {
public:
    /// The next load restores the player's last drawn lines.
    static inline bool RevertLastLinesAndCreateIt = false;
    /// Ramp parts granted by videos, stored.
    static int VideoChunkCount() { return Engine::Store::GetInt("VideoChunkCount", 0); }
    static LineCreator* Instance() { return Engine::SceneObject::FindFirst<LineCreator>(); }
    void TabletChunkVideoSucces() {}
};
