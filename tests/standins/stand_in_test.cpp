// What the stand-ins share: their logs stay bounded on disk, and the flat JSON they read takes escaped text, as a
// configuration patch carried in a remote value needs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "standins/common/stand_in.hpp"

namespace {

namespace fs = std::filesystem;

TEST(StandInLog, KeepsOneJsonLineEachAndABoundedFile) {
    const fs::path folder = fs::temp_directory_path() / ("vantorel-standin-" + std::to_string(getpid()));
    StandIns::Settings::DataFolder() = folder;
    StandIns::Settings::maxLogBytes = 200;
    StandIns::EventLog log("probe");
    for (int i = 0; i < 20; ++i) {
        log.Write("logEvent", {{"name", "level_\"" + std::to_string(i) + "\""}});
    }
    EXPECT_EQ(log.Lines().size(), 20u);
    EXPECT_EQ(log.Lines().front(), R"({"event":"logEvent","name":"level_\"0\""})");
    EXPECT_LE(fs::file_size(log.File()), 200u);
    EXPECT_TRUE(fs::exists(log.File().string() + ".1"));
    EXPECT_LE(fs::file_size(log.File().string() + ".1"), 200u);
    fs::remove_all(folder);
    StandIns::Settings::DataFolder().clear();
}

// A long game sends thousands of events: memory keeps the latest, the file keeps them all.
TEST(StandInLog, KeepsOnlyTheLatestLinesInMemory) {
    const fs::path folder = fs::temp_directory_path() / ("vantorel-standin-kept-" + std::to_string(getpid()));
    StandIns::Settings::DataFolder() = folder;
    StandIns::Settings::maxLogBytes = 64 * 1024;
    StandIns::Settings::keptLogLines = 5;
    StandIns::EventLog log("probe");
    for (int i = 0; i < 12; ++i) {
        log.Write("level_" + std::to_string(i));
    }
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"level_7", "level_8", "level_9", "level_10", "level_11"}));
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines().front(), R"({"event":"level_7"})");
    EXPECT_FALSE(log.Has("level_6"));
    EXPECT_TRUE(log.Has("level_11"));
    std::ifstream file(log.File());
    int lines = 0;
    for (std::string line; std::getline(file, line);) {
        ++lines;
    }
    EXPECT_EQ(lines, 12);
    fs::remove_all(folder);
    StandIns::Settings::DataFolder().clear();
}

TEST(StandInJson, ReadsFlatObjectsAndRefusesTheRest) {
    const auto values =
        StandIns::ParseFlatObject(R"({"a": "x\"y", "CORE_CONFIG_DIFF": "{\"k\": 1}", "n": 3, "b": true})");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at("a"), "x\"y");
    EXPECT_EQ(values->at("CORE_CONFIG_DIFF"), R"({"k": 1})");
    EXPECT_EQ(values->at("n"), "3");
    EXPECT_EQ(values->at("b"), "true");
    for (const char* broken : {"", "[]", R"({"a": )", R"({"a" "b"})", R"({"a": "unterminated)"}) {
        EXPECT_FALSE(StandIns::ParseFlatObject(broken)) << broken;
    }
    EXPECT_EQ(StandIns::ParseFlatObject("{}")->size(), 0u);
}

// A silent service never calls its listener back, but holds it, as a platform does: what the listener keeps (the
// source of a task that a coroutine awaits) must stay reachable, or that coroutine is lost for good.
TEST(StandInAnswer, ASilentServiceKeepsItsListenerAndNeverCallsIt) {
    auto waiting = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = waiting;
    EXPECT_FALSE(StandIns::AnswerAs(StandIns::Answer::Silent, [waiting] { ++*waiting; }));
    waiting.reset();
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(*watched.lock(), 0);
}

}  // namespace
