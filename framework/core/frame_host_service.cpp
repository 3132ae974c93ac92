#include "framework/core/frame_host_service.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/thread_utility.hpp"

namespace Vantorel {

void FrameHostRelay::OnFrame() {
    events->frameUpdate.Raise();
    Utility::ThreadUtility::InvokeAwaitingCallbacks();  // Every frame, with or without subscribers.
}

void FrameHostRelay::OnLateFrame() {
    events->lateFrameUpdate.Raise();
}

FrameHostService::FrameHostService() {
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
}

void FrameHostService::OnInitialize() {
    auto& host = Engine::SceneObject::Create("FrameHost");
    host.KeepAcrossLoads();
    behaviour_ = &host.AddComponent<FrameHostRelay>();
    events_ = behaviour_->events;
    Core::AddFrameworkObject(host);
}

void FrameHostService::OnDeinitialize() {
    if (!behaviour_) {
        return;
    }
    behaviour_->StopAllRoutines();
    callbackRoutinesMap_.clear();
    auto& host = behaviour_->object();
    host.SetActive(false);  // Raises Disable now; the object itself goes at the frame's end.
    Engine::Destroy(host);
    behaviour_ = nullptr;
}

FrameHostEvents& FrameHostService::Events() {
    if (!events_) {
        throw Engine::MissingObject("The frame host's events were used before the frame host service started");
    }
    return *events_;
}

Engine::Routine FrameHostService::Timer(float seconds, bool realtime) {
    if (!(seconds > 0)) {
        co_await Engine::NextFrame();  // Zero, negative or not a number: the next frame.
        co_return;
    }
    float progress = 0;
    for (;;) {
        progress += (realtime ? Engine::Time::UnscaledDelta() : Engine::Time::Delta()) / seconds;
        co_await Engine::NextFrame();
        if (progress >= 1) {
            co_return;
        }
    }
}

Engine::Routine FrameHostService::RunThenComplete(Engine::Routine routine, std::shared_ptr<Engine::RoutineHandle> self,
                                                  std::function<void(const Engine::RoutineHandle&)> completion) {
    co_await std::move(routine);
    completion(*self);
}

Engine::RoutineHandle FrameHostService::StartRoutine(Engine::Routine routine) {
    if (!behaviour_) {
        return {};
    }
    return behaviour_->StartRoutine(std::move(routine));
}

Engine::RoutineHandle FrameHostService::StartRoutine(Engine::Routine routine,
                                                     std::function<void(const Engine::RoutineHandle&)> completion) {
    if (!behaviour_) {
        return {};
    }
    auto self = std::make_shared<Engine::RoutineHandle>();
    auto wrapped = [this, self, completion = std::move(completion)](const Engine::RoutineHandle& handle) {
        callbackRoutinesMap_.erase(handle.State());
        if (completion) {
            completion(handle);
        }
    };
    *self = behaviour_->StartRoutine(RunThenComplete(std::move(routine), self, std::move(wrapped)));
    if (self->IsRunning()) {
        callbackRoutinesMap_[self->State()] = *self;
    }
    return *self;
}

void FrameHostService::StopRoutine(const Engine::RoutineHandle& routine) {
    if (!behaviour_) {
        return;
    }
    behaviour_->StopRoutine(routine);
    callbackRoutinesMap_.erase(routine.State());
}

FrameHostService::InvokeId FrameHostService::Schedule(std::function<void()> callback, float seconds, bool realtime) {
    if (!callback) {
        return 0;
    }
    const InvokeId id = nextInvokeId_++;
    const auto handle = StartRoutine(Timer(seconds, realtime), [this, id, callback](const Engine::RoutineHandle&) {
        invokeAfterCallbackMap_.erase(id);
        callback();
    });
    if (handle.IsRunning()) {
        invokeAfterCallbackMap_[id] = handle;
    }
    return id;
}

FrameHostService::InvokeId FrameHostService::InvokeAfterRealtime(std::function<void()> callback, float seconds) {
    return Schedule(std::move(callback), seconds, true);
}

FrameHostService::InvokeId FrameHostService::InvokeAfter(std::function<void()> callback, float seconds) {
    return Schedule(std::move(callback), seconds, false);
}

void FrameHostService::CancelInvokeAfter(InvokeId id) {
    const auto found = invokeAfterCallbackMap_.find(id);
    if (found == invokeAfterCallbackMap_.end()) {
        Log::Warning("Could not find delegate. Impossible to cancel invokation.");
        return;
    }
    StopRoutine(found->second);
    invokeAfterCallbackMap_.erase(found);
}

}  // namespace Vantorel

ENGINE_TYPE(Vantorel::FrameHostRelay, Engine::Component);
ENGINE_TYPE(Vantorel::FrameHostService, Vantorel::CoreService, INTERFACES(Vantorel::IFrameHostService),
            INTERFACES(Vantorel::FrameHost),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({}),
                       Vantorel::InitializeAfterServicesAttribute({"Vantorel.Logging.ILoggerConfiguratorService"})));
