#pragma once
// Every test binary runs its tests one after another in one process when it is run by hand or under a debugger.
// After each test, once its fixture is gone, what the process keeps across tests goes back to where a fresh
// process starts: no scene loaded or registered by code, no object kept across loads, no console handler or count,
// an empty store and a clock running at the normal rate. A layer or helper that keeps more for the whole process
// (a journal, a switch, handlers on a static event) adds its own reset with `AfterEachTest`.

#include <functional>

namespace Engine::Testing {

/// Runs `reset` after every test of the process, after the engine's own reset. Returns true, so that a header
/// or source may register at namespace scope: `const bool registered = AfterEachTest([] { ... });`.
bool AfterEachTest(std::function<void()> reset);

/// Puts what the process keeps for the whole run back to where a fresh process starts.
void ResetProcessState();

/// Makes `ResetProcessState` run after every test; called once by the tests' main.
void InstallProcessReset();

}  // namespace Engine::Testing
