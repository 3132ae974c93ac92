#include "framework/core/activity_service.hpp"

#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel {

void ActivityService::OnInitialize(std::function<void(bool)> finished) {
    if (const auto config = Core::Config()) {
        config_ = config->GetConfigNode<ActivityConfig>(ActivityConfig::ConfigKey);
    }
    finished(true);
}

void ActivityService::Enter(bool /*withTransition*/, std::function<void(bool)> callback) {
    Log::Info("Activity Enter");
    entered_.Raise();
    if (entered_.Value() > 1) {
        Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered_.Value());
        if (isEntering_) {
            enterCallbacks_.push_back(std::move(callback));
        } else if (callback) {
            callback(true);
        }
        return;
    }
    isEntering_ = true;
    enterCallbacks_.push_back(std::move(callback));
    // No window service here to show the activity window with.
    Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
    FinishEntering(true);
}

void ActivityService::FinishEntering(bool result) {
    isEntering_ = false;
    Log::InfoFormat("Activity finish entering with result '{0}'", result ? "True" : "False");
    auto callbacks = std::exchange(enterCallbacks_, {});
    for (auto& callback : callbacks) {
        if (callback) {
            callback(result);
        }
    }
}

void ActivityService::Exit(bool /*withTransition*/, std::function<void(bool)> callback) {
    Log::Info("Activity Exit");
    exitCallbacks_.push_back(std::move(callback));
    if (entered_.IsUnlocked()) {
        Log::ErrorFormat("Trying to exit Activity when it was not entered.\n {0}",
                         "Semaphore exception: Value is 0 when trying to release");
        CallExitCallbacks(false);
        return;
    }
    entered_.Release();
    if (entered_.IsLocked()) {
        Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered_.Value());
        CallExitCallbacks(true);
        return;
    }
    Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
    CallExitCallbacks(true);
}

void ActivityService::CallExitCallbacks(bool result) {
    Log::InfoFormat("Activity call exit callback with result '{0}'", result ? "True" : "False");
    auto callbacks = std::exchange(exitCallbacks_, {});
    for (auto& callback : callbacks) {
        if (callback) {
            callback(result);
        }
    }
}

}  // namespace Vantorel

ENGINE_TYPE(Vantorel::ActivityConfig, Vantorel::Config::ConfigNode, FIELDS(activityStateKey));
ENGINE_TYPE(Vantorel::ActivityService, Vantorel::AsyncCoreService, INTERFACES(Vantorel::IActivityService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Logging.ILoggerConfiguratorService",
                                                                   "Vantorel.States.IStateService",
                                                                   "Vantorel.UI.IUIService"})));
ENGINE_TYPE(Vantorel::ActivityModule, Vantorel::ActivityService);
