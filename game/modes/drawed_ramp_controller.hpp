#pragma once
// The ramp of a draw-a-ramp level: a chain of ramp pieces, each the first child of the one before, shaped by the
// line the player drew on the play menu's panel.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
class Renderer;
}

/// Tilts one ramp piece per drawn part, hides the rest and puts the jump trigger just past the far end.
class DrawedRampController : public Engine::Component {
public:
    float angleDiff = 0;  ///< Degrees added to every drawn angle.
    int partsCount = 0;   ///< Pieces in the chain.
    Engine::Ref<Engine::SceneObject> jumpTriggerTrans;  ///< Defaults to the scene's jump trigger.
    bool inited = false;
    std::vector<Engine::Ref<Engine::SceneObject>> rampParts;  ///< The chain, piece 0 first.
    Engine::Ref<Engine::Renderer> firstRampRend;
    Engine::Vec3 jtp;  ///< Where the jump trigger was put.

    /// One angle per drawn part (degrees on the drawing panel), the lowest float for a part not drawn.
    void InitRamp(const std::vector<float>& angles);

protected:
    void OnStart() override;

private:
    void SetUp();
    void SetPieceShown(size_t index, bool shown);
    void MoveJumpTrigger(float farZ);
};
