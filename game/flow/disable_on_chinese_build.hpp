#pragma once
// Switches scene objects for the regional build: buttons for banners, promotions and other games go, their
// regional replacements come. Outside that build it actively switches the other way.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

namespace MultiProject {

class DisableOnChineseBuild : public Engine::Component {
public:
    bool disableThisObject = true;                                 ///< Its own object goes in the regional build.
    std::vector<Engine::Ref<Engine::SceneObject>> disableObjects;  ///< Active outside the regional build only.
    std::vector<Engine::Ref<Engine::SceneObject>> enableObjects;   ///< Active in the regional build only.

protected:
    void OnCreate() override;
};

}  // namespace MultiProject
