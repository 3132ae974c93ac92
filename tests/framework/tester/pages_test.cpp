// The overlay's pages in a running framework: what they list and how they set it out.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/document/controls.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/tester/element_factory.hpp"
#include "framework/tester/output/console_pages.hpp"
#include "framework/tester/tester_gui_service.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::TesterGUI {
namespace {

namespace fs = std::filesystem;
using namespace Engine::Elements;

// Builds the log replay page against a running framework over a throwaway folder, then reads the
// captions and font sizes of its buttons back. SetUp points the content root and the persistent
// data path at that folder before it starts the scene, so the framework comes up on the temporary
// tree. The test adds its files later, just before FillContent builds the page. TearDown stops the
// framework before it removes the folder under it.
class PagesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps two test runs at the same time from sharing a folder and deleting
        // each other's files.
        root = fs::temp_directory_path() / ("vantorel-tester-pages-" + std::to_string(::getpid()));
        fs::create_directories(root / "Core");
        fs::create_directories(root / "data");
        std::ofstream(root / "Core" / "config.json") << R"({"servicesFacade": {"remoteConfigHandlerTypeName": ""}})";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Utility::AppEnvironment::SetPersistentDataPath((root / "data").string());
        Core::ResetForTesting();
        StartWithScene("Empty");
        RunFrames(3);
    }
    void TearDown() override {
        if (Core::IsInitialized()) {
            Core::Deinitialize();
        }
        Core::ResetForTesting();
        fs::remove_all(root);
        EngineTest::TearDown();
    }

    fs::path root;
};

TEST_F(PagesTest, LogFilesAreListedWithTheirNamesInASmallerFaceWhenLong) {
    ASSERT_NE(Core::GetService<TesterGUIService>(), nullptr);
    // Compared as a whole with what the page shows, so a missing, extra or wrongly sized button
    // fails.
    const std::map<std::string, float> files{
        {"Log 26-12-18 14-05-09.log", 9},  // 25 characters.
        {"Partial 1.log", 11},
        {"twenty chars exa.log", 11},  // Exactly 20: not longer.
    };
    for (const auto& [name, size] : files) {
        std::ofstream(root / "data" / name) << "line\n";
    }
    // With another extension this must neither get a button nor raise the count of 3 below.
    std::ofstream(root / "data" / "notes.txt") << "not a recording";

    Output::ConsoleLogReplayFoldout page;
    FoldoutFactory factory(page);
    page.FillContent(factory);

    std::map<std::string, float> shown;
    for (auto* button : factory.Content()->Query<Button>()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (button->name.rfind("LogFile_", 0) == 0) {
            ASSERT_TRUE(button->style.fontSize.has_value()) << button->Text();
            shown[button->Text()] = *button->style.fontSize;
        }
    }
    EXPECT_EQ(shown, files);
    bool counted = false;
    for (auto* label : factory.Content()->Query<Label>()) {
        counted = counted || label->Text() == "Found 3 *.log files in " + (root / "data").string();
    }
    EXPECT_TRUE(counted);
}

}  // namespace
}  // namespace Vantorel::TesterGUI
