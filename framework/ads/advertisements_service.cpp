/*
 * Creates one controller for each ad kind that has a registered controller class, and hands it out
 * by kind. OnInitialize first makes sure ad units are configured, then creates, stores and
 * initializes the controllers one after another. CreateController checks the controller interface
 * once, and the later casts in this service depend on that check. The service also passes on
 * full-screen ad changes, as service events and through its own listener list.
 */
#include "framework/ads/advertisements_service.hpp"

#include "engine/core/caught_errors.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel::Advertisements {

namespace {
constexpr const char* kService = "AdvertisementsService";

/// The registered controller contract of a kind: "Vantorel.Advertisements.IAdUnitController<IRewardedAdResult>".
const Engine::TypeInfo* ControllerContractOf(const Engine::TypeInfo& kind) {
    return Engine::TypeRegistry::Find("Vantorel.Advertisements.IAdUnitController<" + std::string(kind.ShortName()) +
                                      ">");
}
}  // namespace

// Does nothing when the service is not available, so providers need not check for it first.
void RaiseFullscreenAdEvent(bool shown) {
    auto* service = Core::GetService<AdvertisementsService>();
    if (!service) {
        return;
    }
    if (shown) {
        service->RaiseEvent<Events::FullscreenAdShownEvent>();
    } else {
        service->RaiseEvent<Events::FullscreenAdHiddenEvent>();
    }
}

void AdvertisementsService::InvokeFullscreenAdShown(bool shown) {
    // The listeners after a failing one still hear the change.
    Engine::CatchGuardedCalls caught([](std::string_view message) {
        Log::ErrorFormat("[{0}:{1}] Exception while invoking event {2}.", kService, "FullscreenAdShown",
                         std::string(message));
    });
    fullscreenAdShown_.Raise(shown);
}

void AdvertisementsService::OnInitialize() {
    configNode_ = Configuration::AdvertisementsConfigNode::Current();
    // Default units must exist before the controllers are initialized, because each looks up its
    // selector by kind and that lookup throws when no unit names it.
    if (configNode_->adUnitConfigs.empty()) {
        Log::InfoFormat("[{0}] No ad unit configurations found, creating defaults", kService);
        configNode_->InitializeTypes();
    }
    controllers_.clear();
    for (const auto* kind : Configuration::AdvertisementsConfigNode::GetAdResultTypes()) {
        if (auto controller = CreateController(*kind)) {
            // The pointer is taken before the move and stays valid, since moving a unique_ptr does
            // not move the object. Storing the controller first means a lookup made during its
            // Initialize already finds it.
            auto* base = dynamic_cast<IAdUnitControllerBase*>(controller.get());
            controllers_.emplace_back(kind, std::move(controller));
            base->Initialize();
        } else {
            Log::InfoFormat("[{0}] Controller not created for {1}", kService, kind->FullName());
        }
        if (controllers_.empty()) {
            Log::InfoFormat("[{0}] No suitable providers found", kService);
        }
    }
}

// For IRewardedAdResult the contract is
// "Vantorel.Advertisements.IAdUnitController<IRewardedAdResult>". An unregistered contract leaves
// the class list empty and gives null; with several classes the first one listed is used.
std::unique_ptr<Engine::Object> AdvertisementsService::CreateController(const Engine::TypeInfo& kind) {
    const auto* contract = ControllerContractOf(kind);
    std::vector<const Engine::TypeInfo*> classes;
    if (contract) {
        classes = Utility::ReflectionUtility::GetInheritingTypes(*contract);
    }
    if (classes.size() > 1) {
        Log::InfoFormat("[{0}:{1}] Multiple controller types found for {2},", kService, "Initialize",
                        std::string(kind.ShortName()));
    }
    if (classes.empty()) {
        Log::InfoFormat("[{0}:{1}] Failed creating a type of controller for {2}", kService, "Initialize",
                        std::string(kind.ShortName()));
        return nullptr;
    }
    auto object = Utility::ReflectionUtility::CreateInstance(classes.front());
    // Anything returned from here passes this cast, which is why callers use the cast pointer
    // without a null check.
    if (!dynamic_cast<IAdUnitControllerBase*>(object.get())) {
        Log::InfoFormat("[{0}:{1}] Failed creating an instance of {2}", kService, "Initialize",
                        "AdUnitController<" + std::string(kind.ShortName()) + ">");
        return nullptr;
    }
    return object;
}

// Kinds are compared by address, so the argument must be the registered type object and not a
// copy. The service keeps ownership of the returned controller, and the pointer is valid until
// controllers_ is cleared.
IAdUnitControllerBase* AdvertisementsService::GetAdUnitController(const Engine::TypeInfo& kind) {
    for (auto& [type, controller] : controllers_) {
        if (type == &kind) {
            return dynamic_cast<IAdUnitControllerBase*>(controller.get());
        }
    }
    Log::InfoFormat("[{0}:{1}] could not find an instance of controller for result type {2}", kService,
                    "GetAdUnitController", std::string(kind.ShortName()));
    return nullptr;
}

// The controllers stay in the list, so lookups still find them; the next OnInitialize clears them.
void AdvertisementsService::OnDeinitialize() {
    for (auto& [type, controller] : controllers_) {
        dynamic_cast<IAdUnitControllerBase*>(controller.get())->Deinitialize();
    }
}

}  // namespace Vantorel::Advertisements

// No service is listed as required; the five named below only concern the order of initialization.
ENGINE_TYPE(Vantorel::Advertisements::AdvertisementsService, Vantorel::CoreService,
            INTERFACES(Vantorel::Advertisements::IAdvertisementsService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute(
                           {"Vantorel.IFrameHostService", "Vantorel.Attribution.IAttributionService",
                            "Vantorel.Consent.IConsentService", "Vantorel.Advertisements.IUserJourneyService",
                            "Vantorel.Firebase.IFirebaseRemoteConfigService"})));
