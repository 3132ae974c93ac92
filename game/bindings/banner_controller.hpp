#pragma once
// TODO(unbuilt): the screens that carry the ads banner; only what the interstitial pacing calls so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

/// Puts the ads banner under the screens that have room for it.
class BannerController : public Engine::Component {
public:
    static BannerController* Instance() { return Engine::SceneObject::FindFirst<BannerController>(); }
    /// Decides again, now, whether the current screen shows the banner.
    void RefreshBanner() {}
};
