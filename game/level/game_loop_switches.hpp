#pragma once
// Objects that exist only from a given pass through the level list on, or only before it.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

/// Shows its object, colliders and all, from the loop `activeFromLoop` on (the first pass is loop 0).
class GameLoopActivator : public Engine::Component {
public:
    int activeFromLoop = 1;
    bool useAwakeInsteadOfStart = false;  ///< Apply when created instead of on the first frame.
    bool inited = false;
    std::vector<Engine::Ref<Engine::Collider>> colliders;

    /// Applies the switch once.
    void Init();

protected:
    void OnCreate() override;
    void OnStart() override;
};

/// Shows its object only before the loop `deactiveFromLoop`.
class GameLoopDeactivator : public Engine::Component {
public:
    int deactiveFromLoop = 1;
    bool useAwakeInsteadOfStart = false;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Apply();
};

/// From the loop `activeFromLoop` on, listed objects take another local pose and an authored event is raised.
class GameLoopEvent : public Engine::Component {
public:
    struct GameLoopTrans {
        Engine::Ref<Engine::Transform> trans;
        Engine::Vec3 posForLoop;
        Engine::Vec3 rotForLoop;  ///< Euler degrees.
        Engine::Vec3 scaleForLoop = Engine::Vec3::One();
    };

    int activeFromLoop = 1;
    std::vector<GameLoopTrans> gameLoopTrans;
    Engine::AuthoredEvent<> OnLoopActivated;

protected:
    void OnCreate() override;
};
