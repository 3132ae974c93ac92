#pragma once
// Gives services the engine's per-frame and application callbacks and routines: one hidden object, "FrameHost",
// kept across scene loads, with a relay component that also empties the main-thread queue once a frame.

#include <map>
#include <memory>

#include "engine/scene/component.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel {

/// The six events of one host object. They outlive it: the service keeps those of the host it last made until it
/// makes the next, so that a handler can still leave them once the host is gone (never raised again).
struct FrameHostEvents {
    Engine::Event<> frameUpdate;
    Engine::Event<> lateFrameUpdate;
    Engine::Event<bool> applicationPause;
    Engine::Event<bool> applicationFocus;
    Engine::Event<> applicationQuit;
    Engine::Event<> disable;
};

/// Forwards the host object's hooks as events.
class FrameHostRelay : public Engine::Component {
public:
    const std::shared_ptr<FrameHostEvents> events = std::make_shared<FrameHostEvents>();

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPause(bool paused) override { events->applicationPause.Raise(paused); }
    void OnFocus(bool focused) override { events->applicationFocus.Raise(focused); }
    void OnQuit() override { events->applicationQuit.Raise(); }
    void OnDisable() override { events->disable.Raise(); }
};

class FrameHostService : public CoreService, public FrameHost {
public:
    FrameHostService();

    Engine::Event<>& FrameUpdate() override { return Events().frameUpdate; }
    Engine::Event<>& LateFrameUpdate() override { return Events().lateFrameUpdate; }
    Engine::Event<bool>& ApplicationPause() override { return Events().applicationPause; }
    Engine::Event<bool>& ApplicationFocus() override { return Events().applicationFocus; }
    Engine::Event<>& ApplicationQuit() override { return Events().applicationQuit; }
    Engine::Event<>& Disable() override { return Events().disable; }

    InvokeId InvokeAfterRealtime(std::function<void()> callback, float seconds) override;
    InvokeId InvokeAfter(std::function<void()> callback, float seconds) override;
    void CancelInvokeAfter(InvokeId id) override;
    Engine::RoutineHandle StartRoutine(Engine::Routine routine) override;
    Engine::RoutineHandle StartRoutine(Engine::Routine routine,
                                       std::function<void(const Engine::RoutineHandle&)> completion) override;
    void StopRoutine(const Engine::RoutineHandle& routine) override;

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    /// The events of the host object, or of the last one once it is gone (a stop that keeps this instance, or the
    /// host destroyed behind the service's back); using them before the service has first started throws
    /// MissingObject.
    FrameHostEvents& Events();
    InvokeId Schedule(std::function<void()> callback, float seconds, bool realtime);
    static Engine::Routine Timer(float seconds, bool realtime);
    static Engine::Routine RunThenComplete(Engine::Routine routine, std::shared_ptr<Engine::RoutineHandle> self,
                                           std::function<void(const Engine::RoutineHandle&)> completion);

    Engine::Ref<FrameHostRelay> behaviour_;
    std::shared_ptr<FrameHostEvents> events_;  ///< Those of `behaviour_`, kept when it goes.
    std::map<std::shared_ptr<Engine::Detail::RoutineState>, Engine::RoutineHandle> callbackRoutinesMap_;
    std::map<InvokeId, Engine::RoutineHandle> invokeAfterCallbackMap_;
    InvokeId nextInvokeId_ = 1;
};

}  // namespace Vantorel
