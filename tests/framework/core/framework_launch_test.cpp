// The program's own start of the framework, without a display: the shipped configuration starts every
// service after the first scene, stops, and starts again; the kind of build it is launched as picks what its log
// keeps.

#include "framework/core/framework_launch.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/device/device.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/log.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::Initialization {
namespace {

namespace fs = std::filesystem;
using FilteredLoggerConfigurator::BuildKind;

class FrameworkLaunchTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = fs::temp_directory_path() / ("vantorel-launch-" + std::to_string(getpid()));
        // As the program does it.
        Engine::Device::SetSystemLanguage("English");
        Engine::Resources::SetRoot(content);
        Engine::Resources::SetVariant("Marvesh");
        FrameworkLaunch::Prepare(content, data, Kind());
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(data);
    }

    virtual BuildKind Kind() const { return BuildKind::Development; }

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

struct KindCase {
    const char* name;
    BuildKind kind;
    bool keepsInfo;  ///< Whether information lines reach the console.
};
void PrintTo(const KindCase& kind, std::ostream* out) {
    *out << kind.name;
}

/// The shipped game is launched as Release and logs what its configuration's release filter lets through (warnings
/// and errors); the desktop programs are launched as Development and keep every line, which the tester's console
/// and the playthroughs read.
class FrameworkLaunchKindTest : public FrameworkLaunchTest, public ::testing::WithParamInterface<KindCase> {
protected:
    BuildKind Kind() const override { return GetParam().kind; }
};

TEST_P(FrameworkLaunchKindTest, TheKindLaunchedPicksTheConfiguredFilterFromTheFirstLine) {
    std::vector<std::string> infos;
    const auto subscription =
        Engine::Console::MessageLogged().Add([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Info) {
                infos.push_back(message);
            }
        });
    StartWithScene("Main");
    ASSERT_TRUE(Core::IsInitialized());
    const bool startLogged = std::ranges::find(infos, "'Core' initialization finished with success.") != infos.end();
    EXPECT_EQ(startLogged, GetParam().keepsInfo) << "the framework's own start is information";

    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    infos.clear();
    Log::Info("[FrameworkLaunchTest] a line for the developers");
    Log::Warning("[FrameworkLaunchTest] a warning");
    Log::Error("[FrameworkLaunchTest] an error");
    EXPECT_EQ(infos.size(), GetParam().keepsInfo ? 1u : 0u);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);
    Engine::Console::MessageLogged().Remove(subscription);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FrameworkLaunchKindTest,
                         ::testing::Values(KindCase{"Shipped", BuildKind::Release, false},
                                           KindCase{"Development", BuildKind::Development, true}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vantorel::Initialization
