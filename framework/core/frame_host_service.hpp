#pragma once
// Gives services the engine's per-frame and application callbacks and routines: one hidden object, "FrameHost",
// kept across scene loads, with a relay component that also empties the main-thread queue once a frame.

#include <map>
#include <memory>

#include "engine/scene/component.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"

namespace Vantorel {

/// Forwards the host object's hooks as events.
class FrameHostRelay : public Engine::Component {
public:
    Engine::Event<> frameUpdate;
    Engine::Event<> lateFrameUpdate;
    Engine::Event<bool> applicationPause;
    Engine::Event<bool> applicationFocus;
    Engine::Event<> applicationQuit;
    Engine::Event<> disable;

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnPause(bool paused) override { applicationPause.Raise(paused); }
    void OnFocus(bool focused) override { applicationFocus.Raise(focused); }
    void OnQuit() override { applicationQuit.Raise(); }
    void OnDisable() override { disable.Raise(); }
};

class FrameHostService : public CoreService, public FrameHost {
public:
    FrameHostService();

    Engine::Event<>& FrameUpdate() override { return Relay().frameUpdate; }
    Engine::Event<>& LateFrameUpdate() override { return Relay().lateFrameUpdate; }
    Engine::Event<bool>& ApplicationPause() override { return Relay().applicationPause; }
    Engine::Event<bool>& ApplicationFocus() override { return Relay().applicationFocus; }
    Engine::Event<>& ApplicationQuit() override { return Relay().applicationQuit; }
    Engine::Event<>& Disable() override { return Relay().disable; }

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
    /// The relay; using the events before the service has started throws MissingObject.
    FrameHostRelay& Relay() { return *behaviour_; }
    InvokeId Schedule(std::function<void()> callback, float seconds, bool realtime);
    static Engine::Routine Timer(float seconds, bool realtime);
    static Engine::Routine RunThenComplete(Engine::Routine routine, std::shared_ptr<Engine::RoutineHandle> self,
                                           std::function<void(const Engine::RoutineHandle&)> completion);

    Engine::Ref<FrameHostRelay> behaviour_;
    std::map<std::shared_ptr<Engine::Detail::RoutineState>, Engine::RoutineHandle> callbackRoutinesMap_;
    std::map<InvokeId, Engine::RoutineHandle> invokeAfterCallbackMap_;
    InvokeId nextInvokeId_ = 1;
};

}  // namespace Vantorel
