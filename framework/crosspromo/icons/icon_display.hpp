#pragma once
// Loads an icon's picture from its creative file on the device, on a later frame, and tells its icon whether
// that worked.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace Engine {
class Texture2D;
}

namespace Vantorel {
class IFrameHostService;
}

namespace Vantorel::CrossPromo::InteractiveIconsUI {

class IconDisplay : public Engine::Object {
public:
    /// Starts loading at once on `host`; `shownCallback` hears whether a picture came.
    IconDisplay(IFrameHostService* host, std::string id, std::string assetPath,
                std::function<void(bool)> shownCallback);
    ~IconDisplay() override;

    bool IsReady() const { return tex != nullptr; }
    /// The picture; none, with a warning, while it has not loaded.
    Engine::Texture2D* Tex() const;
    /// Without the warning.
    Engine::Texture2D* Picture() const { return tex.get(); }
    /// Lets go of the picture.
    void Release();

    const std::string& Id() const { return id; }
    const std::string& AssetPath() const { return assetPath; }
    bool IsLoading() const { return loading_; }

    bool hidden = false;

private:
    static Engine::Routine Load(Engine::Ref<IconDisplay> display);

    std::unique_ptr<Engine::Texture2D> tex;
    std::string id;
    std::string assetPath;
    std::function<void(bool)> shownCallback_;
    bool loading_ = false;
};

}  // namespace Vantorel::CrossPromo::InteractiveIconsUI
