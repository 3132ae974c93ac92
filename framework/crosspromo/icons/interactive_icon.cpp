/*
 * Takes an icon from loading through impression and click to unloading. `Show` creates a display
 * whose answer arrives in `OnIconDisplayed`, where success leads to the impression and the shown
 * event. Clicks run as a task through the service. `Destroy` sets `isUnloaded_`, which late
 * answers from both paths check before they change the icon.
 */
#include "framework/crosspromo/icons/interactive_icon.hpp"

#include <exception>
#include <random>

#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "framework/core/core.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/icons/icon_display.hpp"
#include "framework/crosspromo/icons/interactive_icons_controller.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::InteractiveIcons {

std::string NewGuidText() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 15);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i) {
        // Dashes go in before digits 8, 12, 16 and 20, which splits the 32 digits into 8-4-4-4-12.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            text += '-';
        }
        int value = digit(generator);
        if (i == 12) {
            value = 4;  // A random identifier of version 4.
        } else if (i == 16) {
            // Keeps the two low bits and forces the top ones to binary 10, so the digit is 8, 9, a
            // or b: 13 gives 13 & 3 = 1, then 8 | 1 = 9.
            value = 8 | (value & 3);
        }
        text += kHex[value];
    }
    return text;
}

InteractiveIcon::InteractiveIcon(std::string id, std::string asset, DisplayedAdInfo adInfo,
                                 InteractiveIconsController* controller)
    : id(std::move(id)), asset(std::move(asset)), adInfo(std::move(adInfo)), controller(controller) {}

InteractiveIcon::~InteractiveIcon() = default;

void InteractiveIcon::Show() {
    Engine::Ref<InteractiveIcon> self(this);
    // The callback holds a reference it must resolve, so an answer for a vanished icon is ignored.
    // Another `Show` replaces the icon's share of the earlier display.
    iconDisplay = std::make_shared<InteractiveIconsUI::IconDisplay>(Core::FrameHost(), id, asset, [self](bool success) {
        if (InteractiveIcon* icon = self.Get()) {
            icon->OnIconDisplayed(success);
        }
    });
}

void InteractiveIcon::OnIconDisplayed(bool success) {
    if (isUnloaded_) {
        return;
    }
    if (success) {
        // Set before the impression and the event, so listeners already see the icon as visible.
        isVisible_ = true;
        Impress();
        shown_.Raise();
    } else {
        isVisible_ = false;
        showFailed_.Raise();
    }
}

void InteractiveIcon::Click() {
    RunClick(Engine::Ref<InteractiveIcon>(this), adInfo);
}

// Works on its own copy of the ad info, so the request does not depend on the icon surviving the
// wait. Exceptions end here as a warning, and `Clicked` is then not raised by a failed request.
Engine::Task<void> InteractiveIcon::RunClick(Engine::Ref<InteractiveIcon> icon, DisplayedAdInfo info) {
    try {
        Log::InfoFormat("CP Interactive icon {0} has been clicked.", icon->id);
        CrossPromoService* service = Service();
        if (!service) {
            throw std::logic_error("the cross-promotion service is not running");
        }
        const bool result = co_await service->ExecuteClickAsync(AdUnit::InteractiveIcon, std::move(info));
        InteractiveIcon* self = icon.Get();
        if (!self || self->isUnloaded_) {
            co_return;  // Destroyed while the click was on its way (another share may still keep it in memory).
        }
        // The result is true when the click opened its destination itself; it is kept for later
        // reports from this icon. `Clicked` follows for false as well.
        self->adInfo.alreadyClicked = result;
        self->clicked_.Raise();
    } catch (const std::exception& error) {
        Log::WarningFormat("[CP] Exception during click: {0}.", std::string(error.what()));
    }
}

void InteractiveIcon::Hide() {
    if (isVisible_) {
        isVisible_ = false;
        hidden_.Raise();
    }
}

// Marks the icon unloaded before the controller erases it, so a load or click still under way
// finds the flag. `Hidden` is not raised on this path.
void InteractiveIcon::Destroy() {
    isVisible_ = false;
    isUnloaded_ = true;
    if (iconDisplay) {
        iconDisplay->Release();
    }
    if (auto* owner = controller.Get()) {
        owner->OnAdUnloaded(id);  // May drop the controller's share of this icon; nothing runs after it.
    }
}

void InteractiveIcon::Impress() {
    if (impressionTracked) {
        return;
    }
    // Set before the report, so a repeated call, even one made during it, reports nothing more.
    // The queue is not advanced here because the controller already moved it when it handed out
    // the icon.
    impressionTracked = true;
    if (CrossPromoService* service = Service()) {
        service->ExecuteImpression(AdUnit::InteractiveIcon, adInfo, false);
    }
}

Engine::Texture2D* InteractiveIcon::Tex() const {
    if (!iconDisplay) {
        Log::Warning("Texture is not available before Show.");
        return nullptr;
    }
    // Checking readiness first and then taking `Picture` avoids a second warning from the display.
    // After `Destroy` the picture is released, so this answers null again.
    if (!iconDisplay->IsReady()) {
        Log::Warning("Texture has not been loaded yet.");
        return nullptr;
    }
    return iconDisplay->Picture();
}

}  // namespace Vantorel::CrossPromo::InteractiveIcons

ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIcons::InteractiveIcon, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IAd));
