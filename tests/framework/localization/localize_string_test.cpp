// The game's texts with their English fallbacks, before and after the framework has started.

#include "framework/localization/localize_string.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "framework/core/core.hpp"

namespace Utils::Localizations {
namespace {

/// The shipped configuration, to be started by hand, in a folder of its own.
std::filesystem::path WriteShippedConfiguration() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vantorel-localize-" + std::to_string(getpid()));
    fs::create_directories(root / "Core");
    std::ifstream in(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Core/config.json");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string automatic = "\"initializeCoreAutomatically\": true";
    // The text must match the shipped file exactly, down to the space after the colon. If it is
    // not found, replace gets npos as its position and throws std::out_of_range, so the case fails
    // here instead of running with automatic start.
    config.replace(config.find(automatic), automatic.size(), "\"initializeCoreAutomatically\": false");
    std::ofstream(root / "Core/config.json") << config;
    // Set before Core is first touched, so that the changed copy is the one read.
    Engine::Resources::SetRoot(root);
    return root;
}

TEST(LocalizeString, FallsBackToEnglishUntilTranslationsExist) {
    const std::filesystem::path root = WriteShippedConfiguration();
    Engine::Device::SetSystemLanguage("Spanish");
    EXPECT_EQ(LocalizeString::GetLocalize(LocalizeKeys::NoVideo_Key, LocalizeKeys::NoVideo_Default),
              LocalizeKeys::NoVideo_Default);
    // The fallback is a format too: "{0}" is filled with "4" even though no service exists yet.
    EXPECT_EQ(LocalizeString::GetStringFormat("level_number", "LEVEL {0}", {"4"}), "LEVEL 4");
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_EQ(LocalizeString::GetLocalize(LocalizeKeys::Sorry_Key, LocalizeKeys::Sorry_Default), "Lo sentimos");
    // A running service does not rule out the fallback; it still serves keys that have no
    // translation.
    EXPECT_EQ(LocalizeString::GetLocalize("untranslated", "Fallback"), "Fallback");
    // There is no fallback text to give here, so the key itself is made readable by turning its
    // underscores into spaces.
    EXPECT_EQ(LocalizeString::GetLocalizeOrReplaceKey("daily_bonus"), "daily bonus");
    EXPECT_EQ(LocalizeString::GetStringFormat("level_number", "LEVEL {0}", {"4"}), "NIVEL 4");
    // The title is picked at random, so either Spanish text is accepted.
    const std::string title = LocalizeString::GetRandomShareTitle();
    EXPECT_TRUE(title == "Juega ahora" || title == "Descárgalo ahora") << title;
    std::filesystem::remove_all(root);
}


TEST(LocalizeString, PlainTextsGetRightToLeftLettersInDrawingOrder) {
    const std::filesystem::path root = WriteShippedConfiguration();
    Engine::Device::SetSystemLanguage("Arabic");
    EXPECT_EQ(LocalizeString::ForPlainText("(10 min)"), "(10 min)") << "before the framework, as given";
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_EQ(LocalizeString::ForPlainText("LEVEL 4"), "LEVEL 4");
    const std::string minutes = LocalizeString::GetStringFormat("double_earnings_minutes", "({0} min)", {"10"});
    const std::string drawn = LocalizeString::ForPlainText(minutes);
    // Text with right-to-left letters goes through the service's own reordering, so both ways of
    // drawing it agree.
    EXPECT_EQ(drawn, Core::Localization()->ApplyBiDi(minutes));
    EXPECT_NE(drawn, minutes);
    // Drawn from the left, the brackets mirrored: the minutes, read first, stand at the right.
    EXPECT_EQ(drawn.front(), '(');
    // The bracket that opens the text is read first, so it is drawn last, at the right end,
    // mirrored from "(" to ")". The number stands just left of it with its digits in order, which
    // gives "10)".
    EXPECT_EQ(drawn.substr(drawn.size() - 3), "10)");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Utils::Localizations
