#pragma once
// Content roots of a test's own that make the build one of the games, with the framework kept down unless the test
// starts it: what the game's tests need in place of a shipped variant folder.

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/type.hpp"
#include "game/flow/multi_project_type_config.hpp"

namespace GameTesting {

/// The name under which content and the settings asset know the game.
inline std::string GameName(MultiProject::MultiProjectTypeEnum type) {
    for (const auto& entry : Engine::TypeOf<MultiProject::MultiProjectTypeEnum>().EnumEntries()) {
        if (entry.value == static_cast<int64_t>(type)) {
            return entry.name;
        }
    }
    return {};
}

/// Writes the game's settings asset and a configuration that keeps the framework down into `folder`.
inline void WriteGameSettings(const std::filesystem::path& folder, MultiProject::MultiProjectTypeEnum type) {
    std::filesystem::create_directories(folder / "Core");
    std::ofstream(folder / "MultiProjectTypeConfig.yaml") << "MultiProjectTypeConfig: {projectType: " << GameName(type)
                                                          << "}\n";
    std::ofstream(folder / "Core" / "config.json") << R"({"servicesFacade": {"initializeCoreAutomatically": false}})";
}

/// Resources look only into `root`, which holds nothing but the game's settings.
inline void UseBareGame(const std::filesystem::path& root, MultiProject::MultiProjectTypeEnum type) {
    WriteGameSettings(root, type);
    Engine::Resources::SetRoot(root);
    Engine::Resources::ClearCache();
    MultiProject::MultiProjectTypeConfig::ForgetInstance();
}

/// Resources look into a variant "Test" under `root` that holds the game's settings, then into `common`, the
/// shipped common content, linked beside it.
inline void UseGameOverSharedContent(const std::filesystem::path& root, MultiProject::MultiProjectTypeEnum type,
                                     const std::filesystem::path& common) {
    const auto variant = root / "variants" / "Test";
    WriteGameSettings(variant, type);
    std::filesystem::create_directory_symlink(common, root / "common");
    std::ofstream(variant / "variant.yaml") << "folders: [variants/Test, common]\n";
    Engine::Resources::SetRoot(root);
    Engine::Resources::SetVariant("Test");
    Engine::Resources::ClearCache();
    MultiProject::MultiProjectTypeConfig::ForgetInstance();
}

}  // namespace GameTesting
