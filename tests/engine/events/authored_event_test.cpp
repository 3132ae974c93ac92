/*
 * Checks events whose calls name a component's method as text, whether added in code or read from
 * a scene file. The door writes down the calls that reach it, so a test invokes an event and
 * compares that list to learn what ran, in what order and with which argument. The tests cover how
 * the argument is picked, how a failing call leaves the others running, and what a copied object
 * takes along.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "tests/support/engine_test.hpp"

namespace Garage {

/// A door that scene files can open by name.
class Door : public Engine::Component {
public:
    std::vector<std::string> heard;
    void Open() { heard.push_back("open"); }
    void SetLevel(int level) { heard.push_back("level " + std::to_string(level)); }
    void Jam() { throw std::runtime_error("jammed"); }
};

/// A switch whose `flipped` event is written in the scene.
class Switch : public Engine::Component {
public:
    Engine::AuthoredEvent<int> flipped;
};

}  // namespace Garage

// Calls find these methods by name. Jam is listed as well, so that its failure comes from the
// throw and not from the lookup.
ENGINE_TYPE(Garage::Door, Engine::Component, METHODS(Open, SetLevel, Jam));
ENGINE_TYPE(Garage::Switch, Engine::Component, FIELDS(flipped));

namespace {

using Garage::Door;
using Garage::Switch;
using ::testing::ElementsAre;

class AuthoredEvents : public Engine::Testing::EngineTest {};

TEST_F(AuthoredEvents, CallsRunInOrderWithTheEventsOrTheirOwnArgumentThenTheHandlers) {
    StartWithScene("Garage");
    auto& door = Engine::SceneObject::Create("Door").AddComponent<Door>();
    Engine::AuthoredEvent<int> event;
    event.AddCall(door, "Open");
    event.AddCall(door, "SetLevel");
    // The written 7 gives way to the event's 3, because SetLevel takes as many arguments as the
    // event passes.
    event.AddCall(door, "SetLevel", "7");
    std::vector<int> handled;
    event.Handlers().Add([&](int value) {
        handled.push_back(value);
        // Writes to the same list as the calls, which lets the check below show that handlers run
        // after them.
        door.heard.push_back("handler");
    });
    event.Invoke(3);
    EXPECT_THAT(door.heard, ElementsAre("open", "level 3", "level 3", "handler"))
        << "a method with the event's arity takes the event's arguments";
    EXPECT_THAT(handled, ElementsAre(3));

    Engine::AuthoredEvent<> plain;
    // This event passes nothing, so the argument SetLevel needs comes from the text 7, converted
    // to an int.
    plain.AddCall(door, "SetLevel", "7");
    door.heard.clear();
    plain.Invoke();
    EXPECT_THAT(door.heard, ElementsAre("level 7"));
}

TEST_F(AuthoredEvents, ABadCallIsLoggedAndTheOthersGoOn) {
    StartWithScene("Garage");
    auto& door = Engine::SceneObject::Create("Door").AddComponent<Door>();
    auto& gone = Engine::SceneObject::Create("Gone").AddComponent<Door>();
    Engine::AuthoredEvent<> event;
    event.AddCall(gone, "Open");
    event.AddCall(door, "Vanish");
    event.AddCall(door, "SetLevel");
    event.AddCall(door, "Jam");
    event.AddCall(door, "SetLevel", "high");
    event.AddCall(door, "Open");
    // Destroyed after its call was added, which leaves the event with a target that is gone. That
    // call is skipped and adds to neither count below.
    Engine::DestroyNow(gone.object());
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    const auto uncaught = Engine::UncaughtCount();
    event.Invoke();
    EXPECT_THAT(door.heard, ElementsAre("open")) << "only the last call can run";
    EXPECT_THAT(gone.heard, ::testing::IsEmpty());
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error) - errors, 2) << "the unknown method, the missing argument";
    EXPECT_EQ(Engine::UncaughtCount() - uncaught, 2u) << "the throwing method, the unconvertible argument";
}

TEST_F(AuthoredEvents, SceneFilesWriteCallsAndCopiesCarryThem) {
    const auto root = std::filesystem::temp_directory_path() / ("authored_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the scene is loaded from it.
    std::ofstream(root / "scenes" / "Workshop.yaml") << R"(objects:
  - name: Door
    components:
      - Door: {}
  - name: Switch
    components:
      - Switch:
          flipped:
            calls:
              - {target: {ref: Door, component: Door}, method: Open}
              - {target: {ref: Door, component: Door}, method: SetLevel, argument: "2"}
  - name: Lamp
    components:
      - Switch:
          flipped:
            calls: [{target: {ref: Lamp}, method: SetActive, argument: "false"}]
)";
    Engine::Resources::SetRoot(root);
    Engine::Frame::Start("Workshop");
    auto* door = Engine::SceneObject::FindFirst<Door>();
    auto* flip = Engine::SceneObject::FindNamed("Switch")->GetComponent<Switch>();
    ASSERT_TRUE(door && flip);
    int handled = 0;
    flip->flipped.Handlers().Add([&](int) { ++handled; });
    // SetLevel gets 5 and not the written 2, by the same arity rule as for calls added in code.
    flip->flipped.Invoke(5);
    EXPECT_THAT(door->heard, ElementsAre("open", "level 5"));

    auto& copy = Engine::SceneObject::Copy(flip->object());
    copy.GetComponent<Switch>()->flipped.Invoke(1);
    EXPECT_THAT(door->heard, ElementsAre("open", "level 5", "open", "level 1"))
        << "the copy calls the same door, which lies outside it";
    EXPECT_EQ(handled, 1) << "handlers added by code stay with the original";

    // A handle without a component names the object itself, which may be switched off by name.
    auto* lamp = Engine::SceneObject::FindNamed("Lamp");
    ASSERT_TRUE(lamp);
    lamp->GetComponent<Switch>()->flipped.Invoke(0);
    EXPECT_FALSE(lamp->ActiveSelf());
    std::filesystem::remove_all(root);
}

}  // namespace
