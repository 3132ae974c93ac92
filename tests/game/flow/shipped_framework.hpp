#pragma once
// The shipped framework configuration, translations and all, in a flow test's own content folder. The test starts
// the framework rather than the first scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/core/core.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace FlowTesting {

class ShippedFrameworkTest : public FlowTest {
protected:
    void StartFramework() {
        std::ifstream in(std::filesystem::path(VANTOREL_CONTENT_ROOT) / "common/Core/config.json");
        std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string automatic = "\"initializeCoreAutomatically\": true";
        if (const auto at = config.find(automatic); at != std::string::npos) {
            config.replace(at, automatic.size(), "\"initializeCoreAutomatically\": false");
        }
        Write("Core/config.json", config);
        // The framework keeps the configuration that an earlier test of the process read, and this one unread.
        Core::ResetForTesting();
        Core::Initialize();
        ASSERT_TRUE(Core::IsInitialized());
    }
};

}  // namespace FlowTesting
