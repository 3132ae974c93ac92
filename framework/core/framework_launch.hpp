#pragma once
// The framework's share of the program's start: its folders, the kind of build it runs as, and a start from the
// shipped configuration ("Core/config") as soon as the first scene has loaded. The program calls it once, before
// its first scene.

#include <filesystem>

#include "framework/foundation/logger_configurator.hpp"

namespace Vantorel::Initialization {

class FrameworkLaunch {
public:
    /// `content` holds the resources (the configuration under Core/, streaming assets under StreamingAssets/);
    /// `data` is the player's own folder, kept across updates: patches and the asset cache go there. `kind` picks
    /// the logger's filter of the configuration: a shipped game runs as Release, which keeps warnings and errors
    /// only; the desktop programs and the tests run as Development and keep every line.
    static void Prepare(const std::filesystem::path& content, const std::filesystem::path& data,
                        FilteredLoggerConfigurator::BuildKind kind);
};

}  // namespace Vantorel::Initialization
