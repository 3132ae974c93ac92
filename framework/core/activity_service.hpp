#pragma once
// Puts the application into a busy mode while an operation runs. Without a state machine and a window service
// (none is installed in this program) entering and leaving complete within the call.

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/semaphore.hpp"

namespace Vantorel {

/// "activityConfig": the state the state machine enters while busy.
class ActivityConfig : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "activityConfig";
    static constexpr const char* DefaultNodeFileName = "Activity Config Node";
    std::string activityStateKey = "activity";

    bool SupportsGoogleSheets() const override { return false; }
};

class ActivityService : public AsyncCoreService, public IActivityService {
public:
    bool IsEntered() const override { return entered_.IsLocked(); }
    void Enter(bool withTransition = true, std::function<void(bool)> callback = nullptr) override;
    void Exit(bool withTransition = true, std::function<void(bool)> callback = nullptr) override;

protected:
    void OnInitialize(std::function<void(bool)> finished) override;
    void OnDeinitialize(std::function<void()> finished) override { finished(); }

private:
    void FinishEntering(bool result);
    void CallExitCallbacks(bool result);

    std::shared_ptr<ActivityConfig> config_;
    Semaphore entered_;
    bool isEntering_ = false;
    std::vector<std::function<void(bool)>> enterCallbacks_;
    std::vector<std::function<void(bool)>> exitCallbacks_;
};

/// The service's older name, still accepted as the configured implementation type.
class ActivityModule : public ActivityService {};

}  // namespace Vantorel
