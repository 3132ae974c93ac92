#pragma once
// TODO(unbuilt): a vehicle part that dents and comes off; only what its callers need so far.

#include "engine/scene/component.hpp"

namespace Engine {
class Body;
}

class CarPart : public Engine::Component {
public:
    /// Detaches the part and gives its body; null when it was already detached.
    Engine::Body* EnableAndGetRigid() { return nullptr; }
};
