// vantorel: the game in a window.
//   vantorel [--variant NAME] [--data-dir DIR] [--size WxH] [--tester]
// Progress lives in the user's data folder, one folder per variant, unless --data-dir says otherwise.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/command_line.hpp"
#include "app/crosspromo_server_wiring.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "engine/core/time.hpp"
#include "engine/input/window_events.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "framework/core/framework_launch.hpp"
#include "framework/tester/configuration.hpp"
#include "standins/common/stand_in.hpp"

namespace {

using Vantorel::FilteredLoggerConfigurator::BuildKind;

/// The game built as it ships (VANTOREL_SHIPPED) logs warnings and errors only; every other build of it is one
/// that its developers and testers run, and keeps every line for the tester's console.
#ifdef VANTOREL_SHIPPED
constexpr BuildKind kBuildKind = BuildKind::Release;
#else
constexpr BuildKind kBuildKind = BuildKind::Development;
#endif

/// $XDG_DATA_HOME/vantorel/<variant>, or ~/.local/share/vantorel/<variant>.
std::filesystem::path DefaultDataDir(const std::string& variant) {
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "vantorel" / variant;
}

/// Runs frames at the target rate, whatever the display does, until the game quits.
void Play() {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (Engine::Frame::Running()) {
        Engine::Frame::Run();
        Engine::Graphics::Present();
        const int rate = std::max(1, Engine::Time::TargetFrameRate());
        next += std::chrono::nanoseconds(1'000'000'000 / rate);
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > std::chrono::milliseconds(250)) {
            next = now;  // Far behind (a breakpoint, a stall): start counting again instead of racing.
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string variant = "Marvesh";
    std::filesystem::path dataDir;
    std::string size = "540x960";
    CLI::App app{"Plays the game in a window."};
    app.add_option("--variant", variant, "the game to play")->capture_default_str();
    app.add_option("--data-dir", dataDir, "where the game keeps its progress");
    app.add_option("--size", size, "window size, WxH")->capture_default_str();
    bool tester = false;
    app.add_flag("--tester", tester, "turn on the tester overlay (open it by dragging through the corners)");
    CLI11_PARSE(app, argc, argv);
    Vantorel::TesterGUI::Configuration::TesterGUIConfigNode::SetTurnedOnByCommandLine(tester);
    int width = 0;
    int height = 0;
    if (!App::ParseSize(size, width, height)) {
        fmt::print(stderr, "vantorel: --size takes WIDTHxHEIGHT, like 540x960, not '{}'\n", size);
        return 2;
    }
    const Engine::Resources::ReadingAhead readingAhead;  // Its workers stop however main returns.
    try {
        Engine::Resources::SetRoot(App::ContentRoot(VANTOREL_CONTENT_DIR));
        Engine::Resources::SetVariant(variant);
        // The first scene's templates are parsed by the workers while the services and the window start.
        Engine::Resources::PrefetchScene("Main");
    } catch (const std::exception& error) {
        fmt::print(stderr, "vantorel: {}\n", error.what());
        return 2;
    }
    if (dataDir.empty()) {
        dataDir = DefaultDataDir(variant);
    }
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        fmt::print(stderr, "vantorel: cannot make the data folder {}: {}\n", dataDir.string(), error.message());
        return 2;
    }

    Vantorel::Initialization::FrameworkLaunch::Prepare(App::ContentRoot(VANTOREL_CONTENT_DIR), dataDir, kBuildKind);
    StandIns::Settings::DataFolder() = dataDir;  // What the outside services would have sent lands here.
    // The promotions of our other games come from a server of our own on loopback.
    const auto crossPromoServer = App::StartCrossPromoServer(App::ContentRoot(VANTOREL_CONTENT_DIR), variant, "vantorel");

    Engine::Screen::SetSize(width, height);
    if (!Engine::Graphics::Open(
            {.title = "Vantorel — " + variant, .width = width, .height = height, .visible = true})) {
        fmt::print(stderr,
                   "vantorel: cannot open a window with OpenGL ES 3.0 ({}). A display and GL drivers are needed.\n",
                   Engine::Graphics::Error());
        return 1;
    }
    Engine::WindowEvents::Attach();
    Engine::Termination::Catch();  // SIGTERM ends the loop as closing the window does.
    Engine::AudioDevice::Open();
    Engine::Store::Open(dataDir / "settings.sqlite");
    Engine::Frame::SetDrawing(true);
    Engine::Frame::Start("Main");  // Every game begins with its scene "Main".
    Play();
    Engine::Store::Close();
    Engine::AudioDevice::Close();
    // The window goes with the process: the software GL driver unloads itself on close, and what it keeps
    // would read as our leaks under the sanitizers.
    return 0;
}
