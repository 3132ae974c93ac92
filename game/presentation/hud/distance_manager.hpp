#pragma once
// The distance counter and progress bar of the gameplay screen, with marks for the player, the opponents and the
// checkpoints.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

/// Shows how far the player has come and how far the rivals are.
class DistanceManager : public Engine::Component {
public:
    Engine::Ref<Engine::Text> counterTxt;
    Engine::Ref<Engine::Image> barImage;
    std::vector<Engine::Ref<Engine::Transform>> middleObjects;  ///< Moved along the bar.
    Engine::Ref<Engine::Text> opponentCounterTxt;
    Engine::Ref<Engine::Image> opponentBarImage;
    std::vector<Engine::Ref<Engine::Transform>> opponentMiddleObjects;
    Engine::Ref<Engine::Transform> startTrans;  ///< The bar's start mark.
    Engine::Ref<Engine::Transform> endTrans;    ///< The bar's end mark.
    Engine::Ref<Engine::Transform> marker;      ///< Template of a checkpoint mark.
    std::vector<Engine::Ref<Engine::Transform>> markerList;
    Engine::Ref<Engine::Transform> playerIndicator;
    Engine::Ref<Engine::Transform> opponentIndicator;  ///< Template.
    std::vector<Engine::Ref<Engine::Transform>> opponentIndicatorsTab;
    Engine::Ref<Engine::Image> progressImage;
    bool useBar = false;
    bool useMiddleObjects = false;
    bool opponentUseBar = false;
    bool opponentUseMiddleObjects = false;
    int currentDistance = -1;
    int opponentCurrentDistance = -1;
    bool isWasDestroyed = false;

    /// The scene's manager while it lives.
    static DistanceManager* Instance() { return instance_.Get(); }
    /// Metres. A `maxDistance` of 0 or less (the vehicles' own runs) fills the bar against the current level's
    /// finish distance, and updates only the counter where no level is loaded.
    void SetDistance(int distance, int maxDistance);
    void SetOpponentDistance(int distance, int maxDistance);
    void SetMarkers(const std::vector<float>& markers, float maxDistance);
    void SetOpponents(int count);
    /// 0..1 along the bar.
    void SetPlayerDistance(float progress);
    void SetOpponentsDistance(const std::vector<float>& progress);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    float BarX(float fraction) const;
    Engine::Vec3 BarPoint(float fraction) const;

    static inline Engine::Ref<DistanceManager> instance_;
};
