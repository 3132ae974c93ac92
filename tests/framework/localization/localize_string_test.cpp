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

TEST(LocalizeString, FallsBackToEnglishUntilTranslationsExist) {
    // The shipped configuration, started by hand.
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vantorel-localize-" + std::to_string(getpid()));
    fs::create_directories(root / "Core");
    std::ifstream in(fs::path(VANTOREL_SOURCE_DIR) / "content/common/Core/config.json");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string automatic = "\"initializeCoreAutomatically\": true";
    config.replace(config.find(automatic), automatic.size(), "\"initializeCoreAutomatically\": false");
    std::ofstream(root / "Core/config.json") << config;
    Engine::Resources::SetRoot(root);
    Engine::Device::SetSystemLanguage("Spanish");

    EXPECT_EQ(LocalizeString::GetLocalize(LocalizeKeys::NoVideo_Key, LocalizeKeys::NoVideo_Default),
              LocalizeKeys::NoVideo_Default);
    EXPECT_EQ(LocalizeString::GetStringFormat("level_number", "LEVEL {0}", {"4"}), "LEVEL 4");
    Core::Initialize();
    ASSERT_TRUE(Core::IsInitialized());
    EXPECT_EQ(LocalizeString::GetLocalize(LocalizeKeys::Sorry_Key, LocalizeKeys::Sorry_Default), "Lo sentimos");
    EXPECT_EQ(LocalizeString::GetLocalize("untranslated", "Fallback"), "Fallback");
    EXPECT_EQ(LocalizeString::GetLocalizeOrReplaceKey("daily_bonus"), "daily bonus");
    EXPECT_EQ(LocalizeString::GetStringFormat("level_number", "LEVEL {0}", {"4"}), "NIVEL 4");
    const std::string title = LocalizeString::GetRandomShareTitle();
    EXPECT_TRUE(title == "Juega ahora" || title == "Descárgalo ahora") << title;
    fs::remove_all(root);
}

}  // namespace
}  // namespace Utils::Localizations
