#pragma once
// A scene "Main" with a garage of five vehicles written by the test: A, B, C and D are ordinary, S is special.

#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace RosterTesting {

using Roster = NewCarCounterManager;

class RosterTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        ForgetProcessState();
        for (const char* name : {"A", "B", "C", "D", "S"}) {
            Write(std::string("Cars/") + name + ".yaml", std::string("name: Car") + name + "\n");
        }
        Roster::SelectedCarEvent.Add(selections,
                                     [this](const Roster::CarSettings& entry) { selected.push_back(entry.name); });
        Roster::UnlockedCarEvent.Add(selections,
                                     [this](const Roster::CarSettings& entry) { unlocked.push_back(entry.name); });
    }
    /// What the roster keeps for the whole process starts empty, as at a fresh launch.
    static void ForgetProcessState() {
        Roster::_DFDCONL = -1;
        Roster::lastSelectedCar = -1;
        Roster::lastSelectedUnlockedCar = -1;
        Roster::videoTryAvailable.clear();
        EventManager::sentCarForVideo.clear();
    }
    /// The process-wide switches a test may flip go back to a normal build's.
    void TearDown() override {
        DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, false);
        DebugController::ChangeDebugState(false);
        QSPluginsBinding::isInReview = true;
        FlowTest::TearDown();
    }

    /// The garage's own fields, appended to its entries.
    void WriteGarage(const std::string& extraFields = "", const std::string& extraObjects = "") {
        Write("Garage.yaml",
              "name: Garage\ncomponents:\n  - NewCarCounterManager:\n"
              "      carParameters:\n"
              "        - {name: A}\n        - {name: B}\n        - {name: C}\n"
              "        - {name: S, specialVehicle: true, addMoreCoins: true, addMoreBoostFactor: 1.5}\n"
              "        - {name: D}\n" +
                  extraFields + extraObjects);
    }

    /// Starts "Main" with the garage and any scene objects `build` adds, then lets the first vehicle arrive.
    void Start(std::function<void()> build = {}) {
        StartWithScene("Main", [build] {
            if (build) {
                build();
            }
            Engine::Resources::LoadTemplate("Garage")->Instantiate();
        });
        RunFrames(3);
    }

    /// Loads "Main" again, as the end of a run does.
    void Reload() {
        GameManager::inGameplay = false;
        GameManager::wasInGameplay = false;
        Engine::Scenes::Load("Main");
        RunFrames(3);
    }

    static Roster& Garage() { return *Roster::Instance(); }
    /// The name of the vehicle object the roster made, "" for none.
    static std::string LoadedName() {
        std::vector<Engine::SceneObject*> made;
        for (const char* name : {"CarA", "CarB", "CarC", "CarD", "CarS"}) {
            if (auto* car = Engine::SceneObject::FindNamed(name)) {
                made.push_back(car);
            }
        }
        return made.size() == 1 ? made[0]->Name() : (made.empty() ? "" : "several");
    }
    static int Stored(const std::string& key, int fallback = -12345) { return Engine::Store::GetInt(key, fallback); }

    Engine::Tracked selections;
    std::vector<std::string> selected;
    std::vector<std::string> unlocked;
};

}  // namespace RosterTesting
