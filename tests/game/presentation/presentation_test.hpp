#pragma once
// A running loop that hears its sounds through the loopback device, with a content folder of its own for the
// settings asset that names the game.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/content/resources.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "tests/support/engine_test.hpp"

namespace PresentationTesting {

class PresentationTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::AudioDevice::OpenLoopback();
        root = std::filesystem::temp_directory_path() / ("vantorel-presentation-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // The framework stays down unless a test starts it: these are the game's own parts.
        std::filesystem::create_directories(root / "Core");
        std::ofstream(root / "Core" / "config.json") << R"({"servicesFacade": {"initializeCoreAutomatically": false}})";
        Engine::Resources::SetRoot(root);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }
    void TearDown() override {
        Engine::AudioDevice::Close();
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    /// Makes the build the named game.
    void SetVariant(const std::string& game) {
        std::ofstream(root / "MultiProjectTypeConfig.yaml")
            << "MultiProjectTypeConfig: {projectType: " << game << "}\n";
        Engine::Resources::ClearCache();
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
    }
    /// A clip of `seconds` of a quiet tone.
    Engine::AudioClip& Tone(float seconds) {
        const int frames = static_cast<int>(seconds * 8000);
        std::vector<int16_t> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            samples[static_cast<size_t>(i)] = static_cast<int16_t>((i % 20) * 300);
        }
        clips_.push_back(Engine::AudioClip::FromSamples(std::move(samples), 1, 8000));
        return *clips_.back();
    }

    std::filesystem::path root;

private:
    std::vector<std::unique_ptr<Engine::AudioClip>> clips_;
};

}  // namespace PresentationTesting
