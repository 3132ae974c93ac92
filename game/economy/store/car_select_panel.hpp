#pragma once
// TODO(unbuilt): the store's vehicle tab; only what the vehicle roster and the first-choice screen need so far.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

/// The vehicles of the store, one slide each.
class CarSelectPanel : public Engine::Component {
public:
    static inline int ShowSliderOnID = -1;  ///< Vehicle the tab scrolls to when it opens next; -1 none.

    static CarSelectPanel* Instance() { return Engine::SceneObject::FindFirst<CarSelectPanel>(false); }
    /// Buttons choosing one of the first two vehicles, created under `parent`.
    std::vector<Engine::Ref<Engine::Transform>> GetInstanceOfTwoFirstButtons(Engine::Transform* parent) {
        static_cast<void>(parent);
        return {};
    }
};
