#pragma once
// Makes sure the UI hears fingers and the mouse once for the whole application: one "Event System" object that
// outlives scene loads, from the service's start to its stop.

#include "engine/core/object.hpp"
#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel::Input {

/// "inputConfig".
class InputConfig : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "inputConfig";
    static constexpr const char* DefaultNodeFileName = "Input Config Node";
    static constexpr bool SupportsGoogleSheets = false;

    bool createUiInputDispatcher = true;  ///< False leaves the scene's own event system in charge.
};

class InputService : public CoreService, public IInputService {
public:
    Engine::EventSystem* UiInputDispatcher() const override { return dispatcher_.Get(); }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    Engine::Ref<Engine::EventSystem> dispatcher_;
};

/// The former name of the service.
class DefaultInputModule {};

}  // namespace Vantorel::Input
