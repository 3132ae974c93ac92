/*
 * Loads one picture in a routine that the constructor starts on the frame host. The routine fills
 * `tex`, clears `loading_` and only then reports through the callback, so a listener finds the
 * final state.
 */
#include "framework/crosspromo/icons/icon_display.hpp"

#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::InteractiveIconsUI {

IconDisplay::IconDisplay(IFrameHostService* host, std::string id, std::string assetPath,
                         std::function<void(bool)> shownCallback)
    : id(std::move(id)), assetPath(std::move(assetPath)), shownCallback_(std::move(shownCallback)) {
    // Without a host no routine starts: `loading_` stays false, `tex` stays null and the callback
    // is not called.
    if (!host) {
        Log::Warning("[CP] No frame host to load the icon on.");
        return;
    }
    loading_ = true;
    host->StartRoutine(Load(Engine::Ref<IconDisplay>(this)));
}

IconDisplay::~IconDisplay() = default;

Engine::Texture2D* IconDisplay::Tex() const {
    if (!tex) {
        Log::Warning("Texture has not been loaded yet.");
    }
    return tex.get();
}

void IconDisplay::Release() {
    tex.reset();
}

Engine::Routine IconDisplay::Load(Engine::Ref<IconDisplay> display) {
    // The file is read on a later frame, as a request for it would answer.
    co_await Engine::NextFrame{};
    // The display may be gone after the wait; the routine then ends without calling back.
    IconDisplay* self = display.Get();
    if (!self) {
        co_return;
    }
    std::string path = self->assetPath;
    const std::string_view protocol = Utility::FileUtility::FileProtocol;
    // Searching from position 0 matches only a leading protocol, so a path without one passes
    // unchanged. A path left empty counts as a failed load.
    if (path.rfind(protocol, 0) == 0) {
        path.erase(0, protocol.size());
    }
    self->tex = path.empty() ? nullptr : Engine::Texture2D::Load(path);
    self->loading_ = false;
    const bool loaded = self->tex != nullptr;
    // The local copy keeps the function alive while it runs, even if it destroys the display that
    // stored it.
    if (auto callback = self->shownCallback_) {
        callback(loaded);  // May destroy this display.
    }
}

}  // namespace Vantorel::CrossPromo::InteractiveIconsUI

ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsUI::IconDisplay, Engine::Object);
