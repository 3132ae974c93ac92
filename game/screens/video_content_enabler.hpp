#pragma once
// A waiting look on a rewarded-video button until its video is ready to show.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/qs_plugins_binding.hpp"

namespace Engine {
class SceneObject;
}

namespace Utils::UI {

class VideoContentEnabler : public Engine::Component {
public:
    bool showOnActivation = false;
    std::vector<Engine::Ref<Engine::SceneObject>> videoContents;    ///< Shown while waiting.
    std::vector<Engine::Ref<Engine::SceneObject>> hideWhenLoading;  ///< Hidden while waiting.
    QSPluginsBinding::BonusType videoType = QSPluginsBinding::BonusType::none;
    float videoCacheInterval = 0.2f;  ///< Real seconds between checks.

    bool IsCheckingVideo() const { return checkingVideo_; }
    bool IsVideoCached() const { return isVideoCached_; }

    void StartCheckingVideo();
    void HideVideoContent();
    static void SetObjects(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool state);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    double videoCacheTime_ = 0;  ///< Real seconds of the next check.
    bool checkingVideo_ = false;
    bool isVideoCached_ = false;
};

}  // namespace Utils::UI
