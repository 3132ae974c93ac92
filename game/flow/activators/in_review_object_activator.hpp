#pragma once
// While the build is in store review, some objects show, some hide and some change size. The review flag can
// clear a moment after start, once the remote values have arrived, so it is looked at a few times.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// Puts its objects in the review state or the normal state, by the binding's review flag.
class InReviewObjectActivator : public Engine::Component {
public:
    struct ReviewTransform {
        Engine::Ref<Engine::Transform> trans;
        Engine::Vec3 inReviewScale;
        Engine::Vec3 defaultScale;  ///< Taken from the transform at start.
    };

    std::vector<Engine::Ref<Engine::SceneObject>> objectsToEnableIfInReview;
    std::vector<Engine::Ref<Engine::SceneObject>> objectsToDisableIfInReview;
    std::vector<ReviewTransform> reviewTransform;
    Engine::AuthoredEvent<> OnReviewEnabled;
    Engine::AuthoredEvent<> OnReviewDisabled;
    float checkInterval = 1;  ///< Game seconds between looks.
    int checkCount = 5;       ///< Looks while the flag stays set.
    int checkState = -1;      ///< The state applied: -1 none yet, 0 normal, 1 review.
    float nextCheckTime = 0;  ///< Game time.
    bool isInited = false;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Check();
    void ApplyState(int state);
};
