#pragma once
// What is mapped into the test's process, for the tests of which libraries and pages a program maps and when, and
// a process of its own for such a test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace Engine::Testing {

/// Whether a file whose name holds `name` (a library's, most often) is mapped into this process.
inline bool Mapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// Runs `body` in a process started afresh for this test alone: a library that an earlier test of a whole run
/// loaded stays mapped, and what a program maps before its first call could not be told. Called first thing in the
/// test, as that process runs the test again up to here. A failure in it fails the test, with its output.
template <class Body>
void InAFreshProcess(Body body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // Started again from the program, not forked from this one.
    EXPECT_EXIT(
        {
            body();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);  // No exit handlers: the parent's run goes on.
        },
        ::testing::ExitedWithCode(0), "")
        << "the checks in a process of its own failed (its output is above)";
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace Engine::Testing
