// The program's own start of the framework, without a display: the shipped configuration starts every
// service after the first scene, stops, and starts again.

#include "framework/core/framework_launch.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::Initialization {
namespace {

namespace fs = std::filesystem;

class FrameworkLaunchTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = fs::temp_directory_path() / ("vantorel-launch-" + std::to_string(getpid()));
        // As the program does it.
        Engine::Device::SetSystemLanguage("English");
        Engine::Resources::SetRoot(content);
        Engine::Resources::SetVariant("Marvesh");
        FrameworkLaunch::Prepare(content, data);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(data);
    }

    const fs::path content = fs::path(VANTOREL_SOURCE_DIR) / "content";
    fs::path data;
};

TEST_F(FrameworkLaunchTest, TheShippedConfigurationStartsStopsAndStartsAgain) {
    StartWithScene("Main");
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_TRUE(Config::ConfigTools::IsConfigFileUnchanged());  // The shipped file, matching the build's digest.
    EXPECT_EQ(Utility::FileUtility::GetGlobalPathToFile("a.json", Utility::TargetDirectory::PersistentDataPath),
              (data / "a.json").string());
    ASSERT_NE(Core::Localization(), nullptr);
    ASSERT_NE(Core::FrameHost(), nullptr);
    EXPECT_EQ(Core::Localization()->GetString("play"), "PLAY");
    RunFrames(5);

    bool stopped = false;
    Core::Deinitialize([&] { stopped = true; });
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Core::Localization(), nullptr);

    bool started = false;
    Core::Initialize([&](bool ok) { started = ok; });
    RunFrames(5);
    ASSERT_TRUE(started);
    EXPECT_TRUE(Core::IsInitialized());
    Core::Localization()->SetActiveLanguage("Spanish");
    EXPECT_EQ(Core::Localization()->GetString("play"), "JUGAR");
}

}  // namespace
}  // namespace Vantorel::Initialization
