#pragma once
// One style of the result page's multiplier bar: a train runs along the bar and its wagons fall off the cliff one
// by one, each fall lowering the multiplier on offer.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class MultiplierIndicator;

/// The multiplier train: the fewer wagons still on the rails, the smaller the multiplier.
class EndScreenTrainAnim : public Engine::Component {
public:
    Engine::Vec3 animPosition0;  ///< Local position at factor 0.
    Engine::Vec3 animPosition1;  ///< And at factor 1.
    Engine::Ref<Engine::Transform> fallTrigger;
    Engine::Ref<Engine::Transform> trainParent;
    Engine::Ref<Engine::Text> multiplierTxt;
    Engine::Ref<Engine::Transform> barrierParent;
    Engine::Ref<Engine::Transform> barrierTrigger;
    Engine::Ref<Engine::SceneObject> redSemafor;
    std::vector<Engine::Ref<Engine::Transform>> trainPieces;
    std::vector<Engine::Vec3> trainPiecesTranslateVector;  ///< Units a second.
    std::vector<Engine::Vec3> trainPiecesRotateVector;     ///< Degrees a second.
    std::vector<Engine::Vec3> trainPiecesTranslateCurrentVector;
    std::vector<Engine::Vec3> trainPiecesRotateCurrentVector;
    std::vector<Engine::Ref<Engine::Transform>> barrierPieces;
    std::vector<Engine::Vec3> barrierPiecesTranslateCurrentVector;
    std::vector<Engine::Vec3> barrierPiecesRotateCurrentVector;
    bool barrierAnim = false;
    std::vector<bool> falling;
    int currentMultiplierIndex = 4;
    Engine::Ref<MultiplierIndicator> multiplierIndicator;
    std::vector<Engine::Ref<AnimatedObject>> animatedObjectsToStop;
    bool allowLoopSound = true;

    void UpdateAnim(float animFactor);
    void Stop();
    void StopSound();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Collect();
    bool collected_ = false;
};
