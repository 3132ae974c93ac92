#pragma once
// Removing a test's scratch folder while the network workers may still write into it.

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/net/http.hpp"

namespace Engine::Testing {

/// Removes `folder` once the exchanges still under way are done with it: a download writes its part file there and
/// renames or deletes it as it ends, which would pull a file from under the removal.
inline void RemoveTestFolder(const std::filesystem::path& folder) {
    Engine::Net::NetWorkers::AwaitIdle(std::chrono::seconds(10));
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace Engine::Testing
