// The logger's configuration from the configuration file: the release filter, and a patch that changes it while
// the game runs.

#include "framework/foundation/logger_configurator.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::FilteredLoggerConfigurator {
namespace {

namespace fs = std::filesystem;

// Writes a configuration file with a release filter, lets the global logger build itself from it,
// and then patches the filter while that logger is in use. The resource root, the persistent path
// and the build kind must be set before the first request for the logger, because that request
// reads them. The effect is measured as changes in the console's counts.
TEST(LoggerConfigurator, TheConfiguredReleaseFilterReplacesTheBuiltInOneAndFollowsPatches) {
    const fs::path root = fs::temp_directory_path() / ("vantorel-logconfig-" + std::to_string(getpid()));
    fs::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json")
        << R"({"Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode":{"releaseBuildFilterSettings":)"
        << R"({"typeFilter":4,"autogenerateCategories":false}}})";
    Engine::Resources::SetRoot(root);
    Vantorel::Utility::AppEnvironment::SetPersistentDataPath((root / "persistent").string());
    LoggerConfiguratorConfigNode::SetBuildKind(BuildKind::Release);

    auto* logger = Log::Logger();  // Made now, from the configuration above.
    const auto entries = logger->OutputConfigurations();
    // A single entry shows that the configured output took the place of the built-in one instead
    // of joining it.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const LoggerConfiguratorConfigNode*>(entries[0]->config.get()));

    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    // Filter 4 lets errors through but not warnings, so of these two messages only the second
    // reaches the console.
    Log::Warning("dropped in release");
    Log::Error("kept");
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);

    // A patch of the node's filter takes effect at once.
    Config::ConfigTools::ApplyPatch(R"({"Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode":)"
                                    R"({"releaseBuildFilterSettings":{"typeFilter":6}}})",
                                    false, *Config::ConfigTools::LoadConfig());
    Log::Warning("now shown");
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);
    fs::remove_all(root);
}

}  // namespace
}  // namespace Vantorel::FilteredLoggerConfigurator
