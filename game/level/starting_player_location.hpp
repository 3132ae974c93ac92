#pragma once
// Where the player's vehicle starts in a level.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// The start line of a level. The vehicle is parked under it while the level is loaded and goes back where it
/// came from when the level is left.
class StartingPlayerLocation : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> player;     ///< The vehicle placed here.
    Engine::Ref<Engine::Transform> defParent;  ///< The vehicle's parent before it was placed here.
    Engine::Vec3 defPos;
    Engine::Quat defRot;

    /// The remembered start point, else the scene's first; null when the scene has none.
    static StartingPlayerLocation* Instance();
    /// Remembers the node's parent and local pose, then puts it here at zero local position and no rotation.
    void SetPlayerTransform(Engine::Transform& node);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void LevelLoaded(const std::string& levelName, bool success, const std::vector<Engine::SceneObject*>& roots);
    void LevelUnloading(const std::string& levelName);

    static inline Engine::Ref<StartingPlayerLocation> instance_;
};
