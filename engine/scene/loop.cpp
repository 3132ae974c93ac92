#include "engine/scene/loop.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/console.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/startup_code.hpp"
#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"

namespace Engine {

namespace {

SceneWorld& World() {
    return SceneWorld::Get();
}

void RunSystems(FramePhase phase) {
    auto& systems = World().systems[static_cast<int>(phase)];
    // A system may add others; they join from the next frame on.
    const size_t count = systems.size();
    for (size_t i = 0; i < count; ++i) {
        const auto run = systems[i].run;
        Guard(run, [&] { return fmt::format("the system {}", World().systems[static_cast<int>(phase)][i].name); });
    }
}

void RunDrawPhase() {
    const auto start = std::chrono::steady_clock::now();
    RunSystems(FramePhase::Draw);
    World().lastDrawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RunLoadStage(LoadStage stage) {
    auto& world = World();
    const int index = static_cast<int>(stage);
    if (world.loadStageRan[index]) {
        return;
    }
    world.loadStageRan[index] = true;
    static constexpr const char* kStageNames[] = {"code loaded", "before the first scene", "after the first scene"};
    // What the hooks subscribe is the program's for the whole process, whatever else the first start belongs to.
    const auto unownedLife = Detail::UnownedHandlersLife();
    Detail::SetUnownedHandlersLife(nullptr);
    for (const auto& hook : world.loadHooks[index]) {
        Guard(hook, [&] { return fmt::format("a load hook ({})", kStageNames[index]); });
    }
    Detail::SetUnownedHandlersLife(unownedLife);
}

/// Components of active objects that met OnCreate, enabled or not: the application's state is not a per-frame
/// hook, so disabled components hear it too.
std::vector<Ref<Component>> ListeningComponents() {
    std::vector<Ref<Component>> listeners;
    Detail::VisitSceneObjects(false, [&](SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (component.IsAlive()) {
                listeners.emplace_back(component);
            }
        }
        return true;
    });
    return listeners;
}

template <class Call>
void Tell(const char* hook, Call call) {
    for (const auto& listener : ListeningComponents()) {
        Component* component = listener.Get();
        if (component != nullptr && component->object().ActiveInHierarchy()) {
            SceneWorld::CallHook(*component, hook, [&] { call(*component); });
        }
    }
}

/// As many steps as the game time of the frame calls for (none at a time scale of 0), as the clock counts them.
void RunPhysicsSteps() {
    auto& world = World();
    world.lastPhysicsSteps = 0;
    while (Time::PhysicsStepDue()) {
        ++world.lastPhysicsSteps;
        Time::BeginPhysicsStep();
        world.RunHooks(SceneWorld::kPhysicsList);
        RunSystems(FramePhase::PhysicsSolve);
        RunSystems(FramePhase::PhysicsContacts);
        Scheduler::RunAfterPhysicsStep();
        Time::EndPhysicsStep();
        world.FreeDead();
    }
}

}  // namespace

void Frame::AddSystem(FramePhase phase, std::string name, std::function<void()> run) {
    World().systems[static_cast<int>(phase)].push_back({std::move(name), std::move(run)});
}

void Frame::RemoveSystem(FramePhase phase, const std::string& name) {
    auto& systems = World().systems[static_cast<int>(phase)];
    const auto last = std::find_if(systems.rbegin(), systems.rend(), [&](const auto& s) { return s.name == name; });
    if (last != systems.rend()) {
        systems.erase(std::next(last).base());
    }
}

bool Frame::AddLoadHook(LoadStage stage, std::function<void()> hook) {
    World().loadHooks[static_cast<int>(stage)].push_back(std::move(hook));
    return true;
}

void Frame::Start(const std::string& firstScene) {
    RunLoadStage(LoadStage::CodeLoaded);
    RunLoadStage(LoadStage::BeforeFirstScene);
    Scenes::Load(firstScene);
    Scenes::RunPending();
    World().FreeDead();
    RunLoadStage(LoadStage::AfterFirstScene);
    World().running = true;
    ReleaseStartupCode();  // The types have registered and the first scene stands: what only the start ran goes.
}

void Frame::Run() {
    auto& world = World();
    if (Termination::Caught() != 0) {
        if (world.running) {
            Quit();  // Asked to end from outside: the loop ends as it does when the window closes.
        }
        return;
    }
    Time::BeginFrame();
    world.FreeDead();

    RunSystems(FramePhase::Input);
    world.FreeDead();
    world.RunStarts();
    world.FreeDead();

    RunPhysicsSteps();

    world.RunHooks(SceneWorld::kFrameList);
    world.FreeDead();
    Scheduler::RunAfterFrameHooks();
    world.FreeDead();
    RunSystems(FramePhase::Animation);
    world.FreeDead();
    world.RunHooks(SceneWorld::kLateList);
    world.FreeDead();

    RunSystems(FramePhase::Layout);
    world.lastDrawMilliseconds = 0;
    if (world.drawing && world.drawingEveryFrame) {
        RunDrawPhase();
    }
    world.FreeDead();
    Scheduler::RunEndOfFrame();
    world.FreeDead();

    world.RunDestruction();
    world.FreeDead();
    Scenes::RunPending();
    // A load that replaced the scenes before leaves them, dead and off every scene, to the next frame's first
    // FreeDead, unless a later load of the frame freed their objects before it built (Scenes::RunPending): a
    // frame that builds one scene does not free the one before as well.
    const bool replaced = std::exchange(world.replacedScenes, false);
    if (!replaced) {
        world.FreeDead();
    }

    RunSystems(FramePhase::Commit);
    Store::Commit();
    if (!replaced) {
        world.FreeDead();
    }
}

void Frame::SetDrawing(bool drawing) {
    World().drawing = drawing;
}

void Frame::SetDrawingEveryFrame(bool every) {
    World().drawingEveryFrame = every;
}

bool Frame::DrawingEveryFrame() {
    return World().drawingEveryFrame;
}

void Frame::DrawNow() {
    if (!World().drawing) {
        return;
    }
    // Objects that the end of the last frame made or moved have not been laid out or culled yet.
    RunSystems(FramePhase::Layout);
    RunDrawPhase();
}

bool Frame::Drawing() {
    return World().drawing;
}

int Frame::LastPhysicsSteps() {
    return World().lastPhysicsSteps;
}

double Frame::LastDrawMilliseconds() {
    return World().lastDrawMilliseconds;
}

std::vector<std::string> Frame::CreatedComponentTypes() {
    std::vector<std::string> names;
    for (const std::type_info* type : World().createdTypes) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(*type));
        names.push_back(info != nullptr ? info->FullName() : Detail::FullNameOf(*type));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void Frame::Quit() {
    Tell("OnQuit", [](Component& component) {
        if (component.created_) {
            component.OnQuit();
        }
    });
    Store::Flush();
    World().running = false;
}

bool Frame::Running() {
    return World().running;
}

void Frame::SetPaused(bool paused) {
    auto& world = World();
    if (world.paused == paused) {
        return;
    }
    world.paused = paused;
    Tell("OnPause", [paused](Component& component) {
        if (component.created_) {
            component.OnPause(paused);
        }
    });
}

void Frame::SetFocused(bool focused) {
    auto& world = World();
    if (world.focused == focused) {
        return;
    }
    world.focused = focused;
    Tell("OnFocus", [focused](Component& component) {
        if (component.created_) {
            component.OnFocus(focused);
        }
    });
}

bool Frame::Paused() {
    return World().paused;
}

}  // namespace Engine
