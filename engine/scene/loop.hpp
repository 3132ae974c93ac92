#pragma once
// The frame. One frame runs, in this order:
//   input and UI events → starts → physics steps (0.02 s of game time each: hooks, solver, contacts, routines)
//   → frame hooks → routines, delayed calls, tasks → animation → late hooks → layout and drawing
//   → end-of-frame routines → destruction → scene loads → the store's commit.
// The engine's systems (input, physics, animation, UI, drawing, the store) join it at their phase.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/macros.hpp"

namespace Engine {

enum class FramePhase {
    Input,            ///< Input and UI events.
    PhysicsSolve,     ///< Inside each physics step, after the step hooks: advance the world.
    PhysicsContacts,  ///< Inside each physics step, after the solver: deliver contacts and triggers.
    Animation,
    Layout,  ///< Canvas layout; runs with or without a picture.
    Draw,    ///< Only when there is a picture.
    Commit,  ///< The store's commit, last.
};

/// When load-time hooks run.
enum class LoadStage {
    CodeLoaded,  ///< Before anything else, once the program has started.
    BeforeFirstScene,
    AfterFirstScene,
};

class Frame {
public:
    /// Adds a system's work to a phase. Systems of one phase run in the order added.
    static void AddSystem(FramePhase phase, std::string name, std::function<void()> run);
    /// Removes the system of that name added last to that phase; the frame no longer runs it. None: nothing.
    static void RemoveSystem(FramePhase phase, const std::string& name);
    /// Registers a load-time hook; see ENGINE_ON_LOAD.
    static bool AddLoadHook(LoadStage stage, std::function<void()> hook);

    /// Runs the CodeLoaded and BeforeFirstScene hooks, loads `firstScene` at once, then the AfterFirstScene hooks.
    static void Start(const std::string& firstScene);
    /// Runs one frame; the clock advances first.
    static void Run();
    /// Whether drawing runs (false in tests and in playthroughs without --draw).
    static void SetDrawing(bool drawing);
    static bool Drawing();
    /// While drawing is on, whether every frame draws (the default) or only `DrawNow`: a script that takes a few
    /// pictures of a long run draws those alone, and everything else runs as it does when drawn.
    static void SetDrawingEveryFrame(bool every);
    static bool DrawingEveryFrame();
    /// Lays out and draws the scene as the last frame left it, so that a picture of it can be read back. Does
    /// nothing without drawing.
    static void DrawNow();
    /// Real milliseconds the last frame spent in its Draw phase; 0 without drawing.
    static double LastDrawMilliseconds();
    /// Physics steps the last frame ran.
    static int LastPhysicsSteps();
    /// Full names of the component classes that met OnCreate since the start, sorted.
    static std::vector<std::string> CreatedComponentTypes();

    /// Raises quit, commits the store and ends the loop; `Running` reads false afterwards.
    static void Quit();
    static bool Running();
    /// Pause and focus as the application sees them; components hear OnPause and OnFocus.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static bool Paused();
};

}  // namespace Engine

/// Runs a block at a load stage: ENGINE_ON_LOAD(Engine::LoadStage::AfterFirstScene) { ... }
#define ENGINE_ON_LOAD(stage) ENGINE_ON_LOAD_AT(stage, ENGINE_CONCAT(engineLoadHook_, __COUNTER__))
#define ENGINE_ON_LOAD_AT(stage, name)                                                                              \
    static void name();                                                                                             \
    [[maybe_unused]] static const bool ENGINE_CONCAT(name, Registered) = ::Engine::Frame::AddLoadHook(stage, name); \
    static void name()
