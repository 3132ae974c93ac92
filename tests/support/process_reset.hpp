#pragma once
// Every test binary runs its tests one after another in one process when it is run whole, by hand or under a debugger.
// Before each test but the first, what the process keeps across tests goes back to where a fresh process starts. First
// what still runs stops (the framework), while everything it may touch stands; then the game's reset, while the objects
// its statics name still stand; then every scene is unloaded and every object kept across loads destroyed, as the next
// test's fixture would; then the framework is forgotten; then the engine's own: no timer, delayed call or posted work,
// no console handler or count, physics with its default gravity and layers, the sound device closed, an empty store,
// the default phone, the content root, culture and environment the process began with, and a clock at the normal rate;
// last what single tests' helpers keep (a journal, say).

#include <functional>

namespace Engine::Testing {

/// Whose process-wide state a reset puts back; they run in this order.
enum class ResetLayer {
    Stop,       ///< What still runs stops (the framework's services), while everything it may touch stands.
    Game,       ///< The game's switches, caches and static events; before the scenes go.
    Framework,  ///< The framework: Core, its services and configuration, the logger; once the scenes are gone.
    Helper,     ///< A test helper's own statics; after the engine's reset.
};

/// Runs `reset` between every two tests of the process, in the order of its layer. Returns true, so that a source may
/// register at namespace scope: `const bool registered = AfterEachTest(ResetLayer::Helper, [] { ... });`.
bool AfterEachTest(ResetLayer layer, std::function<void()> reset);

/// Runs `take` once, as the first test starts, after the test environments have set the process up: what a reset
/// puts back to as the whole run began (the stand-ins' settings an environment chose, say) is taken there.
bool BeforeTheFirstTest(std::function<void()> take);

/// Puts what the process keeps for the whole run back to where a fresh process starts.
void ResetProcessState();

/// Makes `ResetProcessState` run before every test but the first; called once by the tests' main.
void InstallProcessReset();

}  // namespace Engine::Testing
