// Busy mode without a state machine or window service: entering and leaving end within the call, nesting only
// counts, and an unbalanced exit is refused.

#include "framework/core/activity_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/reflection_utility.hpp"

namespace Vantorel {
namespace {

TEST(ActivityService, NestsAndRefusesAnUnbalancedExit) {
    const auto root = std::filesystem::temp_directory_path() / ("vantorel-activity-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json") << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""}})";
    Engine::Resources::SetRoot(root);
    ASSERT_TRUE(Core::IsInitialized());
    auto* activity = Core::Activity();
    ASSERT_NE(activity, nullptr);

    std::vector<std::string> heard;
    const auto note = [&](std::string what) {
        return [&heard, what](bool ok) { heard.push_back(what + (ok ? "+" : "-")); };
    };
    activity->Enter(true, note("enter"));
    activity->Enter(true, note("again"));
    EXPECT_TRUE(activity->IsEntered());
    activity->Exit(true, note("exit"));
    EXPECT_TRUE(activity->IsEntered());
    activity->Exit(true, note("last"));
    EXPECT_FALSE(activity->IsEntered());
    activity->Exit(true, note("extra"));
    EXPECT_EQ(heard, (std::vector<std::string>{"enter+", "again+", "exit+", "last+", "extra-"}));
    // The older type name still makes the service.
    EXPECT_NE(
        dynamic_cast<ActivityService*>(Utility::ReflectionUtility::CreateInstance("Vantorel.ActivityModule").get()),
        nullptr);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Vantorel
