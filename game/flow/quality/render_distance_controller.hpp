#pragma once
// Far scenery stays hidden until the followed vehicle comes near, which keeps slow phones' frames short.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Renderer;
class SceneObject;
}  // namespace Engine

/// Reveals its objects once the camera's target comes within `renderDistance`; never hides them again.
class RenderDistanceController : public Engine::Component {
public:
    bool runWhenCreated = false;    ///< Hide at creation instead of on the first frame.
    bool includeOwnObject = false;  ///< Its own renderer too.
    bool includeChilds = false;     ///< Its direct children too.
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToControl;
    float renderDistance = 150;      ///< Metres; 0 shows everything at once.
    float visibilityInterval = 1;    ///< Seconds between looks.
    bool onlyOnSlowDevices = false;  ///< Does nothing on a phone whose default tier is HQ.
    bool isVisibled = false;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Begin();
    void Check();
    void SetVisible(bool visible);

    double nextCheckTime_ = 0;  ///< Seconds since the level loaded.
    Engine::Ref<Engine::Renderer> ownRenderer_;
    std::vector<Engine::Ref<Engine::SceneObject>> childs_;
    bool begun_ = false;
};
