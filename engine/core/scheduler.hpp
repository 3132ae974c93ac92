#pragma once
// Where the loop hands control to routines, delayed calls and tasks, and where scene objects tell them of their
// fate. Only the loop and the scene call these.

#include <functional>

namespace Engine {

class Component;

class Scheduler {
public:
    /// After each physics step's contacts: routines waiting for the next physics step.
    static void RunAfterPhysicsStep();
    /// After the frame hooks: routines waiting for a frame, seconds or a predicate; delayed calls; tasks and work
    /// posted from other threads.
    static void RunAfterFrameHooks();
    /// After drawing: routines waiting for the end of the frame.
    static void RunEndOfFrame();

    /// Its object was deactivated: its routines end (its delayed calls do not).
    static void ComponentDeactivated(Component& component);
    /// It is being destroyed: routines and delayed calls end.
    static void ComponentDestroyed(Component& component);

    /// Runs `work` on the main thread in the next `RunAfterFrameHooks`. Any thread may call it.
    static void Post(std::function<void()> work);
    /// Whether the caller runs on the main thread, where frames, routines and tasks run.
    static bool IsMainThread();

    /// Drops the timers that tasks wait on (a `Delay` never ends), the delayed calls and the work posted to the
    /// main thread, as a process starts. Routines end with their components. For tests that share one process,
    /// where a task of one test would otherwise wake in the next, on its clock.
    static void Reset();
};

}  // namespace Engine
