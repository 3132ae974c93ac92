#pragma once
// The framework's share of the program's start: its folders, and a start from the shipped configuration
// ("Core/config") as soon as the first scene has loaded. The program calls it once, before its first scene.

#include <filesystem>

namespace Vantorel::Initialization {

class FrameworkLaunch {
public:
    /// `content` holds the resources (the configuration under Core/, streaming assets under StreamingAssets/);
    /// `data` is the player's own folder, kept across updates: patches and the asset cache go there.
    static void Prepare(const std::filesystem::path& content, const std::filesystem::path& data);
};

}  // namespace Vantorel::Initialization
