#pragma once
// The walls of the level's edge box that stop what crosses them.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
class Collider;
}  // namespace Engine

/// A wall of the world's edge. Nothing beyond it is meant to be seen or reached, so whatever crosses it stops
/// there instead of falling or flying on for ever: loose things at once, the player's vehicle and rider once their
/// run is over (the edge's reset zone ends it; until then they go on as they would).
class WorldEdge : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    /// The bodies that move with what crossed, and whether they are the player's.
    static std::vector<Engine::Ref<Engine::Body>> BodiesOf(Engine::Collider& other, bool& players);
    static bool RunIsOver();
    static void Stop(Engine::Body& body);
    Engine::Routine StopOnceTheRunIsOver();

    std::vector<Engine::Ref<Engine::Body>> waiting_;  ///< The player's bodies that crossed during the run.
    bool waitRunning_ = false;
};
