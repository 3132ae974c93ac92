#pragma once
// The mark of the player's bodies for the level objects.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Body;
}

/// Marks a body as the player's: it smashes props, walls and targets as the vehicle does. The rider puts it on
/// its ragdoll, and a prop that breaks may carry it on to knock down the next one.
class AffectOnKinematicRigids : public Engine::Component {
public:
    Engine::Ref<Engine::Body> rigid;  ///< The body on the marker's own object; absent when it has none.

protected:
    void OnCreate() override;
};
