// playtest: plays a script against the real game on a virtual clock, as fast as it can.
//   playtest --variant NAME --data-dir DIR [--seed N] [--now UNIX_SECONDS] [--draw] [--size WxH]
//            [--report FILE] SCRIPT

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdio>

#include "app/command_line.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "framework/core/framework_launch.hpp"
#include "standins/common/stand_in.hpp"
#include "tools/playtest/runner.hpp"
#include "tools/playtest/ui_driver.hpp"

int main(int argc, char** argv) {
    Playtest::Options options;
    std::string size = "540x960";
    CLI::App app{"Plays a script against the real game on a virtual clock of 1/60 s a frame."};
    app.add_option("--variant", options.variant, "the game to play")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "where the game keeps its progress")->required();
    app.add_option("--seed", options.seed, "seed of the random source and of the monkey")->capture_default_str();
    app.add_option("--now", options.now, "UTC seconds at the first frame")->capture_default_str();
    app.add_flag("--draw", options.draw, "draw the frames, so that shots can be taken");
    app.add_option("--size", size, "screen size, WxH")->capture_default_str();
    app.add_option("--report", options.report, "write a JSON report here");
    app.add_option("SCRIPT", options.script, "the script")->required();
    CLI11_PARSE(app, argc, argv);
    if (!App::ParseSize(size, options.width, options.height)) {
        fmt::print(stderr, "playtest: --size takes WIDTHxHEIGHT, like 540x960, not '{}'\n", size);
        return 2;
    }

    std::vector<Playtest::Command> commands;
    try {
        commands = Playtest::ParseFile(options.script);
    } catch (const Playtest::ScriptError& error) {
        fmt::print(stderr, "playtest: {}\n", error.what());
        return 2;
    }

    auto clockSource = std::make_unique<Engine::VirtualClock>(options.now);
    auto& clock = *clockSource;
    Engine::Time::Install(std::move(clockSource));
    Engine::Random::Seed(options.seed);
    Engine::Screen::SetSize(options.width, options.height);
    Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
    try {
        Engine::Resources::SetRoot(App::ContentRoot(VANTOREL_CONTENT_DIR));
        Engine::Resources::SetVariant(options.variant);
    } catch (const std::exception& error) {
        fmt::print(stderr, "playtest: {}\n", error.what());
        return 2;
    }
    std::filesystem::create_directories(options.dataDir);
    // The same wiring as the game's own program.
    Vantorel::Initialization::FrameworkLaunch::Prepare(App::ContentRoot(VANTOREL_CONTENT_DIR), options.dataDir);
    StandIns::Settings::DataFolder() = options.dataDir;
    Engine::Store::Open(options.dataDir / "settings.sqlite");
    if (options.draw && !Engine::Graphics::Open({.width = options.width, .height = options.height})) {
        fmt::print(stderr, "playtest: --draw needs OpenGL ES 3.0, which is not to be had here: {}\n",
                   Engine::Graphics::Error());
        return 2;
    }
    Engine::Frame::SetDrawing(options.draw);

    // Layout and the hit test work without a picture, so the same driver serves both.
    Playtest::UiDriver driver;
    Playtest::Runner runner(options, clock, driver);
    Engine::Frame::Start("Main");  // Every game begins with its scene "Main".
    const auto result = runner.Run(commands);
    if (!options.report.empty()) {
        runner.WriteReport(options.report);
    }
    Engine::Frame::Quit();
    // The picture stays until the process ends: the software GL driver unloads itself on close, and what it
    // keeps would read as our leaks under the sanitizers.
    if (!result.failure.empty()) {
        fmt::print(stderr, "playtest: {}\n", result.failure);
        return 1;
    }
    fmt::print("playtest: {} passed in {} frames\n", options.script.filename().string(), result.frames);
    return 0;
}
