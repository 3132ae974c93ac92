// A stored localized text: its value with and without a running service, parameters set past the end, and
// batch edits that recompute once.

#include "framework/localization/localized_text.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::Localization {
namespace {

TEST(LocalizedText, RawTextIsFilledOnlyWhileAServiceRuns) {
    // A configuration that does not start the framework.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vantorel-text-" + std::to_string(getpid()));
    fs::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json") << R"({"servicesFacade": {"initializeCoreAutomatically": false}})";
    Engine::Resources::SetRoot(root);
    ASSERT_FALSE(Core::IsInitialized());
    LocalizedText greeting("Hello {0}", false);
    greeting.SetRawStringParameter(0, "Ann");
    EXPECT_EQ(greeting.Value(), "Hello {0}");
    LocalizedText key("play");
    EXPECT_EQ(key.Value(), "play");
    fs::remove_all(root);
}

TEST(LocalizedText, KeysAndParametersThroughTheService) {
    Engine::Device::SetSystemLanguage("English");
    Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content/common");
    ASSERT_TRUE(Core::IsInitialized());
    LocalizedText greeting("Hello {0}", false);
    greeting.SetRawStringParameter(0, "Ann");
    EXPECT_EQ(greeting.Value(), "Hello Ann");

    LocalizedText level("level_number");
    level.SetLocalizedStringParameter(0, "play");  // A parameter that is itself translated.
    EXPECT_EQ(level.Value(), "LEVEL PLAY");
    Core::Localization()->SetActiveLanguage("Spanish");
    level.MarkDirty();
    EXPECT_EQ(level.Value(), "NIVEL JUGAR");

    LocalizedText broken("{0} {1}", false);
    broken.SetRawStringParameter(0, "one");  // Too few parameters: the pattern is shown unformatted.
    EXPECT_EQ(broken.Value(), "{0} {1}");
}

TEST(LocalizedText, ParametersPastTheEndAreFilledWithEmptyKeys) {
    LocalizedText text;
    text.SetRawStringParameter(3, "x");
    ASSERT_EQ(text.localizedTextParams->size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE((*text.localizedTextParams)[i].isValueLocalizedStringKey);
        EXPECT_EQ((*text.localizedTextParams)[i].localizedStringKey, "");
    }
    EXPECT_EQ((*text.localizedTextParams)[3].rawString, "x");
    text.SetLocalizedStringParameter(3, "ok");  // Inside the list: the entry changes mode.
    EXPECT_TRUE((*text.localizedTextParams)[3].isValueLocalizedStringKey);
    EXPECT_EQ(text.localizedTextParams->size(), 4u);

    text.SetLocalizedStringKey(static_cast<const char*>(nullptr));  // Absent: the empty key, with a warning.
    EXPECT_EQ(text.localizedEntry.localizedStringKey, "");
}

TEST(LocalizedText, ABatchEditRecomputesOnceAtTheEnd) {
    LocalizedText text;
    int dirty = 0;
    int updated = 0;
    text.BecameDirty.Add([&] { ++dirty; });
    text.ValueUpdated.Add([&] { ++updated; });
    text.BeginBatchEdit();
    text.SetRawString("a");
    text.SetRawStringParameter(0, "b");
    text.SetRawString("c");
    EXPECT_EQ(dirty, 3);
    EXPECT_EQ(updated, 0);
    text.EndBatchEdit();
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(text.ToString(), "c");
}

}  // namespace
}  // namespace Vantorel::Localization
