#pragma once
// One interactive icon: a promoted game's picture, loaded from the creative on the device. It counts as shown
// (and reports its impression, once) when the picture has loaded; a tap reports the click and opens the game's
// store page. Destroying it frees its game for a new icon.

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/ad_data.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"

namespace Engine {
class Texture2D;
}

namespace Vantorel::CrossPromo {
class InteractiveIconsController;
}

namespace Vantorel::CrossPromo::InteractiveIconsUI {
class IconDisplay;
}

namespace Vantorel::CrossPromo::InteractiveIcons {

class InteractiveIcon : public Engine::Object, public IAd {
public:
    InteractiveIcon(std::string id, std::string asset, DisplayedAdInfo adInfo, InteractiveIconsController* controller);
    ~InteractiveIcon() override;

    Engine::Event<>& Shown() override { return shown_; }
    Engine::Event<>& Hidden() override { return hidden_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }

    /// Starts loading the picture; every call starts a new load.
    void Show() override;
    /// Reports the click and opens the store page; `Clicked` follows when that did not throw.
    void Click() override;
    void Hide() override;
    /// Unloads the icon for good and frees its game.
    void Destroy() override;
    /// Reports the impression, once per icon.
    void Impress() override;
    /// The loader's answer.
    void OnIconDisplayed(bool success);

    /// The loaded picture; none (with a warning) before `Show` or while it is loading.
    Engine::Texture2D* Tex() const;
    bool IsReady() const { return Tex() != nullptr; }

    const std::string& Id() const { return id; }
    const std::string& Asset() const { return asset; }
    const DisplayedAdInfo& AdInfo() const { return adInfo; }
    bool IsVisible() const { return isVisible_; }
    bool IsUnloaded() const { return isUnloaded_; }
    bool ImpressionTracked() const { return impressionTracked; }
    InteractiveIconsUI::IconDisplay* Display() const { return iconDisplay.get(); }
    const std::shared_ptr<InteractiveIconsUI::IconDisplay>& SharedDisplay() const { return iconDisplay; }

private:
    static Engine::Task<void> RunClick(Engine::Ref<InteractiveIcon> icon, DisplayedAdInfo info);

    std::string id;
    std::string asset;
    DisplayedAdInfo adInfo;
    std::shared_ptr<InteractiveIconsUI::IconDisplay> iconDisplay;
    bool impressionTracked = false;
    Engine::Ref<InteractiveIconsController> controller;
    bool isVisible_ = false;
    bool isUnloaded_ = false;
    Engine::Event<> shown_;
    Engine::Event<> hidden_;
    Engine::Event<> showFailed_;
    Engine::Event<> clicked_;
};

/// A new random identifier in the usual 8-4-4-4-12 text form.
std::string NewGuidText();

}  // namespace Vantorel::CrossPromo::InteractiveIcons
