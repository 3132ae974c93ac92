#include "framework/crosspromo/icons/interactive_icons_controller.hpp"

#include "engine/core/type.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/crosspromo/ad_data.hpp"
#include "framework/crosspromo/ad_queue.hpp"
#include "framework/crosspromo/icons/interactive_icon.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo {

InteractiveIconsController::~InteractiveIconsController() = default;

void InteractiveIconsController::Initialize() {
    // Focus changes need nothing of the icons yet; the hook stays so that the frame host knows the unit.
    if (auto* host = Core::FrameHost()) {
        focusSubscription_ = host->ApplicationFocus().Add(*this, [](bool) {});
    }
}

void InteractiveIconsController::Deinitialize() {
    if (auto* host = Core::FrameHost(); host && focusSubscription_ != 0) {
        host->ApplicationFocus().Remove(focusSubscription_);
    }
    focusSubscription_ = 0;
}

std::shared_ptr<IAd> InteractiveIconsController::GetAdForPlacement(const std::string& placement) {
    if (!IsAvailable()) {
        return nullptr;
    }
    const auto queue = FindQueue(placement);  // Else the default placement's.
    if (!queue) {
        return nullptr;
    }
    auto element = queue->GetNextReadyQueueElement(false, true);
    if (!element) {
        return nullptr;
    }
    const std::string firstId = element->internalIdentifier;
    // Each step moves past a game that already has an icon. A placement that borrows the default queue cannot
    // move it, and a queue whose other ads are not ready keeps answering the same ones, so the walk is bounded by
    // the queue's length rather than by finding the first game again.
    size_t length = 0;
    {
        std::lock_guard lock(queue->queueLock);
        length = queue->queue.size();
    }
    for (size_t step = 0; element && step <= length; ++step) {
        const bool taken = std::ranges::any_of(icons, [&](const auto& entry) {
            return entry.second->AdInfo().promotedAppId == element->internalIdentifier;
        });
        if (!taken) {
            auto icon = std::make_shared<InteractiveIcon>(InteractiveIcons::NewGuidText(),
                                                          element->localContentAssetUrl(),
                                                          DisplayedAdInfo::FromAdData(*element, placement), this);
            icons[icon->Id()] = icon;
            Log::InfoFormat("[CP] Add icon id to icons. Id: {0} Uri: {1}.", icon->Id(), icon->Asset());
            AdvanceQueue(placement);
            Log::InfoFormat("[CP] Created interactive icon ad with content at index {0} out of {1}.",
                            element->ContentIndex + 1, element->contents.size());
            return icon;
        }
        AdvanceQueue(placement);
        element = queue->GetNextReadyQueueElement(false, true);
        if (element && element->internalIdentifier == firstId) {
            return nullptr;
        }
    }
    return nullptr;
}

void InteractiveIconsController::OnAdUnloaded(const std::string& adId) {
    Log::InfoFormat("[CP] Icon with id {0} has been unloaded.", adId);
    icons.erase(adId);
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsController, Engine::Object,
            INTERFACES(Vantorel::CrossPromo::IAdUnitController));
