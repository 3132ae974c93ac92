#pragma once
// A fixture that gives each test a running loop on a virtual clock of 1/60 s a frame, a seeded random source and
// a store in memory. CTest runs each test in a process of its own; run as one process, each test still starts
// with nothing loaded (see process_reset.hpp).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/time.hpp"

namespace Engine::Testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Registers `name` as a scene built by `build` and loads it as the first scene.
    void StartWithScene(const std::string& name, std::function<void()> build = {});
    /// Runs frames of 1/60 s each.
    void RunFrames(int frames);
    /// Runs frames until `seconds` of real time have passed.
    void RunSeconds(double seconds);

    VirtualClock* clock = nullptr;
};

}  // namespace Engine::Testing
