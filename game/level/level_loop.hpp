#pragma once
// A stretch that rides on for ever: the scenery streams past a vehicle that stays near the origin, and hands the
// motion to a train once the run reaches its moment.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Transform;
struct Collision;
}  // namespace Engine

/// Streams a chain of scenery pieces along `moveDir`, moving the piece that fell far behind to the front.
class LevelLoop : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> parent;       ///< Holds the chain and moves.
    Engine::Ref<Engine::Transform> trainParent;  ///< Moves once the scenery stops.
    std::vector<Engine::Ref<Engine::Transform>> parts;     ///< In chain order; the first moves next.
    std::vector<Engine::Ref<Engine::Transform>> partEnds;  ///< Where the next piece attaches, one per piece.
    float speed = 100;      ///< m/s before `speedMultiplier`.
    float speedTrain = 0;   ///< m/s.
    Engine::Vec3 moveDir{0, 0, 1};
    float speedMultiplier = 1;
    float flipPosition = 3000;  ///< m along the move axis beyond which the first piece moves.
    bool stopOnHit = false;
    bool hit = false;
    bool stopOnGameplay = false;
    bool animationOnHit_v2 = false;  ///< Stop linearly in 3 s instead of easing.
    float time = 0;  ///< Seconds since the stop began.
    bool changeOrder = false;

    static constexpr float kFullSpeed = 100;       ///< m/s.
    static constexpr float kLinearStopSeconds = 3;
    static constexpr float kEaseRate = 0.25f;  ///< Share per second of stopping.
    static constexpr const char* kGroundTag = "ground1";

    void RiderHit(const Engine::Collision& collision);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    bool FirstPieceIsFar() const;
    void MoveFirstPieceToFront();
    void Stop(float delta);
};
