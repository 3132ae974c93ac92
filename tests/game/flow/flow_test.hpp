#pragma once
// A running loop with a content folder of its own, written by the test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/support/engine_test.hpp"

namespace FlowTesting {

class FlowTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("vantorel-flow-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The framework stays down unless a test starts it: these are the game's own parts.
        std::filesystem::create_directories(root / "Core");
        std::ofstream(root / "Core" / "config.json") << R"({"servicesFacade": {"initializeCoreAutomatically": false}})";
        Engine::Resources::SetRoot(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    /// Makes `game` the variant that the configuration names from now on.
    void SetGame(const std::string& game) {
        Write("MultiProjectTypeConfig.yaml", "MultiProjectTypeConfig: {projectType: " + game + "}\n");
        Engine::Resources::ClearCache();
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }

    static int Errors() { return Engine::Console::Count(Engine::LogType::Error); }

    std::filesystem::path root;
};

}  // namespace FlowTesting
