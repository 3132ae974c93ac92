// The figures a player feels, from the real game: start to a usable menu, the frames of whole runs with their
// crash (without drawing), what the median frame allocates, the reload between runs, peak memory and how memory
// holds over many runs; with drawing, the frame rate of a run and the peak memory.

#include "tools/bench/game_bench.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/core/framework_launch.hpp"
#include "game/bindings/binding_variants.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/finish_trigger.hpp"
#include "game/modes/live_ops/live_ops_timer.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "game/vehicles/ramp_slingshot_controller.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "standins/common/stand_in.hpp"
#include "tools/bench/bench_report.hpp"
#include "tools/playtest/percentile.hpp"
#include "tools/playtest/short_ramp.hpp"
#include "tools/playtest/ui_driver.hpp"

namespace Bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kRunLimitSeconds = 60;  ///< A run that has not ended by then is stuck.
constexpr double k2DStuckSeconds = 30;   ///< A 2D car's run that has not ended by then is skipped.
constexpr int kMostDrawnRamps = 2;       ///< Lines a player draws in one run before giving it up.

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A line of /proc/self/status in MB, such as VmHWM (the peak) or VmRSS (now).
double MemoryMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
        }
    }
    return 0;
}

/// The figures of drawn frames: their rate over the runs (the whole frame, drawing included) and the peak memory.
void PrintDrawnFrames(const std::string& prefix, const std::vector<double>& frameMs) {
    double total = 0;
    for (const double ms : frameMs) {
        total += ms;
    }
    Print(prefix + "run_540x960", frameMs.empty() ? 0 : 1000.0 * static_cast<double>(frameMs.size()) / total, "fps");
    Print(prefix + "peak_memory", MemoryMb("VmHWM"), "MB");
}

/// The figures of undrawn frames: the median and 99th percentile of their times and the median frame's allocations.
void PrintUndrawnFrames(const std::string& prefix, const std::vector<double>& frameMs,
                        const std::vector<double>& allocations) {
    Print(prefix + "frame_p50", Playtest::Percentile(frameMs, 0.5), "ms");
    Print(prefix + "frame_p99", Playtest::Percentile(frameMs, 0.99), "ms");
    Print(prefix + "frame_allocations_p50", Playtest::Percentile(allocations, 0.5), "per_frame");
}

/// Plays the game as a player would, by the pointer, frame by frame on a virtual clock.
/// The process was asked to end (SIGTERM and the like) and its last frame has quit the game.
struct Ended {};

class Player {
public:
    explicit Player(Engine::VirtualClock& clock) : clock_(clock) {}

    struct Frame {
        double ms = 0;     ///< Without drawing.
        double whole = 0;  ///< With drawing, when there is any.
        long long allocations = 0;
        int steps = 0;  ///< Physics steps.
    };

    Frame Step() {
        clock_.Advance(kFrameSeconds);
        const auto allocations = Allocations();
        const auto start = Clock::now();
        Engine::Frame::Run();
        if (Engine::Termination::Caught() != 0) {
            throw Ended{};  // That frame quit the game.
        }
        const double whole = Since(start);
        return {std::max(0.0, whole - Engine::Frame::LastDrawMilliseconds()), whole, Allocations() - allocations,
                Engine::Frame::LastPhysicsSteps()};
    }

    /// A frame of a run, in a function of its own so that a profiler can count the run's frames alone
    /// (`valgrind --tool=callgrind --toggle-collect='*Player::Drive*'`).
    [[gnu::noinline]] Frame Drive() { return Step(); }

    bool Usable(const std::string& name) {
        std::string whyNot;
        return driver_.TapPoint(name, whyNot).has_value();
    }
    bool Shown(const std::string& name) { return driver_.IsShown(name); }

    /// Presses and lets go of the named control; whether it could be reached. The two frames it takes join
    /// `frames` when given: the frame after the release runs what the tap asked for.
    bool Tap(const std::string& name, std::vector<double>* frames = nullptr) {
        std::string whyNot;
        const auto point = driver_.TapPoint(name, whyNot);
        if (!point) {
            return false;
        }
        driver_.Press(*point);
        const auto pressed = Step();
        driver_.Release();
        const auto released = Step();
        if (frames) {
            frames->push_back(pressed.ms);
            frames->push_back(released.ms);
        }
        return true;
    }

    /// Frames until the control can be reached, closing the ads' cards on the way; false after `seconds`.
    bool Reach(const std::string& name, double seconds, std::vector<double>* frames = nullptr) {
        for (double waited = 0; waited < seconds; waited += kFrameSeconds) {
            if (Usable(name)) {
                return true;
            }
            // The ads' cards and the game's notices are closed as a player would; so are the fortune wheel that
            // offers a spin after a run and the coin store that a short purse opens.
            for (const char* close : {"TestAdClose", "MessageBox/Panel/Ok", "RateMe/Panel/Later",
                                      "FortuneWheel/Panel/Buttons/Close", "CoinsStore/TopBar/Close"}) {
                Tap(close);
            }
            const auto frame = Step();
            if (frames) {
                frames->push_back(frame.ms);
            }
        }
        return false;
    }

    /// Draws a line through `points`, a segment every few frames as a finger would.
    void Draw(std::span<const Engine::Vec2> points, std::vector<Frame>& frames) {
        const auto wait = [&](double seconds) {
            for (double t = 0; t < seconds; t += kFrameSeconds) {
                frames.push_back(Step());
            }
        };
        wait(0.5);
        driver_.Press(points.front());
        wait(0.1);
        for (const auto point : points.subspan(1)) {
            driver_.Move(point);
            wait(0.05);
        }
        wait(0.2);
        driver_.Release();
        wait(0.5);
    }

    /// The upgrade tutorial covers the menu but for the upgrade its arrow points at, and starts the run itself once
    /// the upgrades it asks for are bought: a player buys them. Whether one was tapped.
    bool BuyWhatTheTutorialAsks() {
        for (const auto& [arrow, upgrade] : {std::pair{"Tutorial/EngineArrow", "Upgrades/Engine"},
                                             std::pair{"Tutorial/BoostArrow", "Upgrades/Boost"}}) {
            if (Shown(arrow)) {
                driver_.Release();
                return Tap(upgrade);
            }
        }
        return false;
    }

    void Hold() { driver_.Press({0.5f, 0.4f}); }
    void Let() { driver_.Release(); }

    /// Grabs the band in the middle of the screen and draws it back to `to` over half a second, then lets go.
    void Pull(Engine::Vec2 to, std::vector<Frame>& frames) {
        const Engine::Vec2 from{0.5f, 0.5f};
        driver_.Press(from);
        frames.push_back(Drive());
        constexpr int kSteps = 30;
        for (int i = 1; i <= kSteps; ++i) {
            driver_.Move(from + (to - from) * (static_cast<float>(i) / kSteps));
            frames.push_back(Drive());
        }
        driver_.Release();
        frames.push_back(Drive());
    }

    /// The game's menu, ready for a run: the 2D games show only their tap to play.
    bool AtMenu() {
        return Usable("Play") || Usable("Tablet/Go") || (BindingVariants::k2DCars.HasCurrent() && Usable("TapToPlay"));
    }

private:
    Engine::VirtualClock& clock_;
    Playtest::UiDriver driver_;
};

struct RunFigures {
    std::vector<Player::Frame> frames;
    bool ended = false;
};

/// Whether a run ended on this frame: its result page offers its buttons. Looked for four times a second, so that
/// the looking costs little next to the frames. A fortune wheel or a rate-me panel that a run's end brings up over
/// the page ends it too; the way back to the menu closes them.
bool RunEnded(Player& player, const RunFigures& run) {
    return run.frames.size() % 15 == 0 &&
           (player.Usable("ResultPage/Get") || player.Usable("ResultPage/NextLevel") ||
            player.Usable("LiveOpsResultPage/Get") || player.Usable("FortuneWheel/Panel/Buttons/Close") ||
            player.Usable("RateMe/Panel/Later"));
}

/// A slingshot yard from its menu: the tap to play pans over the yard, then each car of the row is pulled back
/// farther than the one before and let go, until the mission's result page comes (won, or out of ammo).
RunFigures PlaySlingshotRun(Player& player) {
    RunFigures run;
    if (!player.Tap("TapToPlay")) {
        return run;
    }
    constexpr double kPanSeconds = 2;
    constexpr double kFlightSeconds = 6;  ///< A car's flight, crash and the next car's seating.
    constexpr double kResultSeconds = 10;
    const Engine::Vec2 pulls[] = {{0.4f, 0.45f}, {0.25f, 0.38f}, {0.2f, 0.35f}};
    for (double t = 0; t < kPanSeconds; t += kFrameSeconds) {
        run.frames.push_back(player.Drive());
    }
    for (const auto to : pulls) {
        player.Pull(to, run.frames);
        for (double t = 0; t < kFlightSeconds && !run.ended; t += kFrameSeconds) {
            run.frames.push_back(player.Drive());
            run.ended = RunEnded(player, run);
        }
        if (run.ended) {
            return run;
        }
    }
    for (double t = 0; t < kResultSeconds && !run.ended; t += kFrameSeconds) {
        run.frames.push_back(player.Drive());
        run.ended = RunEnded(player, run);
    }
    return run;
}

/// From the menu: tap to play, hold to the end of the run, until the result page offers its buttons. A slingshot
/// yard is pulled instead, and a ramp's slingshot pulled before the hold.
RunFigures PlayOneRun(Player& player) {
    if (SlingshotController::Instance()) {
        return PlaySlingshotRun(player);
    }
    RunFigures run;
    // The menu's play button, then the tap-to-play hint where there is one; the menu may still be coming in. The
    // drawn-ramp game starts from its drawing panel's GO, with the line the panel holds.
    for (double t = 0; t < 5 && !GameManager::inGameplay; t += kFrameSeconds) {
        if (!player.BuyWhatTheTutorialAsks() && !player.Tap("TapToPlay") && !player.Tap("Tablet/Go")) {
            player.Tap("Play");
        }
        player.Reach("TapToPlay", 0.5);
    }
    if (!GameManager::inGameplay) {
        return run;
    }
    // A slingshot at the top of the ramp holds the car until its band is pulled down and let go.
    if (const auto* slingshot = RampSlingshotController::Instance(); slingshot && slingshot->SlingshotEnabled()) {
        player.Pull({0.5f, 0.2f}, run.frames);
    }
    player.Hold();
    bool skipped = false;
    int drawn = 0;
    for (double t = 0; t < kRunLimitSeconds; t += kFrameSeconds) {
        run.frames.push_back(player.Drive());
        // The drawn-ramp game starts its level again without a result page where the panel's line drops the car
        // short (the second level's river): the panel is back, and a player draws a short ramp of their own. The
        // level started again may bring the upgrade tutorial over the panel first, which starts the run itself.
        if (run.frames.size() % 15 == 0 && !GameManager::inGameplay && player.BuyWhatTheTutorialAsks()) {
            player.Hold();
            continue;
        }
        if (run.frames.size() % 15 == 0 && drawn < kMostDrawnRamps && !GameManager::inGameplay &&
            player.Usable("Tablet/Go")) {
            ++drawn;
            player.Let();
            player.Tap("Tablet/Tools/Clear");
            player.Draw(Playtest::kShortRamp, run.frames);
            player.Tap("Tablet/Go");
            player.Hold();
            t = 0;  // A run of its own from here.
            continue;
        }
        // A held 2D car whose run has not ended after half a minute is stuck where holding on moves it no farther:
        // a player lets go and skips the attempt.
        if (BindingVariants::k2DCars.HasCurrent() && !skipped && t > k2DStuckSeconds) {
            player.Let();
            skipped = player.Tap("HUD/SkipButton");
        }
        // A 2D car held past its finish flag pushes on against the end of the track: a player lets go there.
        if (RearWheelDrive::carStopped || (BindingVariants::k2DCars.HasCurrent() && FinishTrigger::IsDone)) {
            player.Let();
        }
        if (RunEnded(player, run)) {
            run.ended = true;
            break;
        }
    }
    player.Let();
    return run;
}

/// From the result page back to a usable menu, as a player taps through it (a tap during the count-up only
/// skips it); the longest frame on the way, the taps' own included, which is the one that reloads.
double BackToMenu(Player& player) {
    std::vector<double> frames;
    double sinceTap = 1;
    for (double t = 0; t < 30 && !player.AtMenu(); t += kFrameSeconds) {
        if (sinceTap >= 0.5) {
            for (const char* control :
                 {"TestAdClose", "FortuneWheel/Panel/Buttons/Close", "RateMe/Panel/Later", "ResultPage/Continue",
                  "ResultPage/NextLevel", "ResultPage/Get", "LiveOpsResultPage/Get"}) {
                if (player.Tap(control, &frames)) {
                    sinceTap = 0;
                    break;
                }
            }
        }
        frames.push_back(player.Step().ms);
        sinceTap += kFrameSeconds;
    }
    return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
}

std::string Prefix(const GameOptions& options) {
    return fmt::format("{}_{}_", options.variant, options.draw ? "drawn" : "undrawn");
}

// ---------------------------------------------------------------------------------------------------------------
// The delivery games: a train of ten railcars driven round its levels by cruise control, a run being one drive
// from the last stop to the next result page.

constexpr const char* kDeliveryGames[] = {"Amberlo", "Marrowin", "Quarlin"};
constexpr int kBenchRailcars = 10;
constexpr double kDeliveryRunLimitSeconds = 900;  ///< Ten railcars take minutes to fill and empty; past this it is stuck.

constexpr const char* kDeliveryUndrawnFigures[] = {"start_to_menu", "frame_p50", "frame_p99", "frame_allocations_p50",
                                                   "peak_memory"};
constexpr const char* kDeliveryDrawnFigures[] = {"run_540x960", "peak_memory"};

/// The store of a player who has seen every tip and owns ten railcars behind the lead: in Amberlo hoppers and
/// flatcars, so that every level's orders can be filled, elsewhere the trailers of its one cargo.
void StoreTenRailcarTrain(const std::string& variant) {
    for (int step = 0; step < 25; ++step) {
        Engine::Store::SetInt(fmt::format("TutorialStep{}", step), 0);
    }
    std::string train = "3";
    std::map<int, int> owned = {{3, 1}};
    for (int i = 0; i < kBenchRailcars; ++i) {
        const int type = variant == "Amberlo" ? (i % 2 == 0 ? 5 : 4) : 6;  // hopper, flatcar; autorack
        train += fmt::format(";{}", type);
        ++owned[type];
    }
    Engine::Store::SetString("trainString", train);
    for (const auto& [type, count] : owned) {
        Engine::Store::SetInt(fmt::format("ownedRailcars_{}", type), count);
    }
}

/// Between two drives: the suitcase collected (after an interstitial where one is paced), or the next level
/// started when the last order was filled; false when the game never let the train drive on.
bool CollectAndDriveOn(Player& player, bool collected = false) {
    for (double t = 0; t < 60; t += kFrameSeconds) {
        // Continue collects after an interstitial; the level-completed board leads on to the next level.
        for (const char* control : {"Result/Card/Get", "Result/Card/Continue", "TestAdClose", "Tutorial/Card/Button"}) {
            if (player.Tap(control)) {
                collected = collected || std::string_view(control).starts_with("Result/");
                break;
            }
        }
        player.Step();
        const bool waiting = player.Shown("Result/Card/Multiplier") || player.Shown("Tutorial/Card/Button") ||
                             player.Shown("TestAdClose");
        if (collected && !waiting && Engine::Time::Scale() > 0 && player.Usable("PlayMenu/Throttle/Hold")) {
            return true;
        }
    }
    return false;
}

std::string MemoryHoldFigure(int runs) {
    return fmt::format("memory_after_{}_runs_vs_20", runs);
}

/// What the memory holds after all the runs against after the twentieth (`after20`, 0 when not reached).
void PrintMemoryHold(const std::string& prefix, int runs, double after20) {
    if (after20 > 0 && runs > 20) {
        Print(prefix + MemoryHoldFigure(runs), 100.0 * MemoryMb("VmRSS") / after20, "%");
    }
}

int PlayDeliveryAndMeasure(const GameOptions& options, Player& player, double startMs) {
    const std::string prefix = Prefix(options);
    if (!options.draw) {
        Print(prefix + "start_to_menu", startMs, "ms");
    }
    std::vector<double> frameMs;
    std::vector<double> allocations;
    double after20 = 0;
    for (int run = 1; run <= options.runs; ++run) {
        bool ended = false;
        std::vector<Player::Frame> frames;
        for (double t = 0; t < kDeliveryRunLimitSeconds && !ended; t += kFrameSeconds) {
            // Looked at four times a second, so that the looking costs little next to the frames: cruise control
            // is switched on again after a level's reload, and a result page ends the run.
            if (frames.size() % 15 == 0) {
                if (player.Shown("Result/Card/Multiplier")) {
                    ended = true;
                    break;
                }
                // A second after the last order of a level its board comes up: the next level's reload is
                // no frame of a drive.
                if (player.Shown("Tutorial/Card/Button")) {
                    if (!CollectAndDriveOn(player, true)) {
                        fmt::print(stderr, "bench: {} did not go on to its next level\n", options.variant);
                        return 1;
                    }
                    continue;
                }
                const auto* game = TrainGameManager::Instance();
                if (game && !game->cruiseControllOn) {
                    player.Tap("Cruise/Toggle");
                }
            }
            frames.push_back(player.Drive());
        }
        if (!ended) {
            fmt::print(stderr, "bench: run {} of {} never came to a result page\n", run, options.variant);
            return 1;
        }
        if (run <= 3) {
            for (const auto& frame : frames) {
                frameMs.push_back(options.draw ? frame.whole : frame.ms);
                allocations.push_back(static_cast<double>(frame.allocations));
            }
        }
        if (!CollectAndDriveOn(player)) {
            fmt::print(stderr, "bench: {} did not drive on after run {}\n", options.variant, run);
            return 1;
        }
        if (run == 20) {
            after20 = MemoryMb("VmRSS");
        }
    }
    if (options.draw) {
        PrintDrawnFrames(prefix, frameMs);
        return 0;
    }
    PrintUndrawnFrames(prefix, frameMs, allocations);
    Print(prefix + "peak_memory", MemoryMb("VmHWM"), "MB");
    PrintMemoryHold(prefix, options.runs, after20);
    return 0;
}

constexpr const char* kUndrawnFigures[] = {"start_to_menu",           "frame_p50",
                                           "frame_p99",               "frame_allocations_p50",
                                           "frames",                  "frame_physics_steps",
                                           "reload_between_runs_p50", "reload_between_runs_max",
                                           "peak_memory"};
constexpr const char* kDrawnFigures[] = {"run_540x960", "peak_memory"};

int PlayAndMeasure(const GameOptions& options, Clock::time_point processStart) {
    const std::string prefix = Prefix(options);
    // The game's chatter would cost the frames it is measured in and bury the figures: only trouble is printed.
    Engine::Console::SetPrintLevel(Engine::LogType::Warning);
    auto clockSource = std::make_unique<Engine::VirtualClock>(1767225600.0);
    auto& clock = *clockSource;
    Engine::Time::Install(std::move(clockSource));
    Engine::Random::Seed(1);
    Engine::Screen::SetSize(540, 960);
    Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
    const auto dataDir = std::filesystem::temp_directory_path() / fmt::format("vantorel-bench-{}", getpid());
    std::filesystem::create_directories(dataDir);
    // The game's progress is thrown away however the measurement ends.
    struct RemovedAtEnd {
        std::filesystem::path folder;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } removedAtEnd{dataDir};
    const Engine::Resources::ReadingAhead readingAhead;
    Engine::Resources::SetRoot(App::ContentRoot(VANTOREL_CONTENT_DIR));
    Engine::Resources::SetVariant(options.variant);
    Engine::Resources::PrefetchScene("Main");  // As the game's own program does.
    Vantorel::Initialization::FrameworkLaunch::Prepare(App::ContentRoot(VANTOREL_CONTENT_DIR), dataDir,
                                                       Vantorel::FilteredLoggerConfigurator::BuildKind::Development);
    StandIns::Settings::DataFolder() = dataDir;
    Engine::Store::Open(dataDir / "settings.sqlite");
    const bool delivery = IsDeliveryGame(options.variant);
    if (delivery) {
        StoreTenRailcarTrain(options.variant);
    }
    if (options.draw) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!Engine::Graphics::Open({.width = 540, .height = 960})) {
            fmt::print(stderr, "bench: no picture here ({}); the drawn figures are left out\n",
                       Engine::Graphics::Error());
            return 0;
        }
    }
    Engine::Frame::SetDrawing(options.draw);

    Player player(clock);
    Engine::Frame::Start("Main");
    // The consent dialog waits for the player: its frames do not count towards the start.
    double waiting = 0;
    bool menu = false;
    bool consented = false;
    for (double t = 0; t < 30 && !menu; t += kFrameSeconds) {
        if (player.Usable("ConsentAccept")) {
            const auto start = Clock::now();
            player.Tap("ConsentAccept");
            waiting += Since(start);
            consented = true;
        }
        // A delivery game's throttle is up before the consent dialog of a fresh install comes over it.
        menu = delivery ? consented && player.Usable("PlayMenu/Throttle/Hold")
                        : player.Usable("TapToPlay") || player.Usable("Play");
        if (!menu) {
            player.Step();
        }
    }
    const double startMs = Since(processStart) - waiting;
    if (!menu) {
        fmt::print(stderr, "bench: {} never showed a usable menu\n", options.variant);
        return 1;
    }
    if (delivery) {
        return PlayDeliveryAndMeasure(options, player, startMs);
    }
    if (!options.draw) {
        Print(prefix + "start_to_menu", startMs, "ms");
    }

    std::vector<double> frameMs;
    std::vector<double> drivingAllocations;
    long long drivingSteps = 0;
    std::vector<double> reloads;
    double after20 = 0;
    const int runs = options.runs;
    int played = 0;
    for (int run = 1; run <= runs; ++run) {
        // A player spends what the last run earned: an engine and a boost level when the coins reach.
        for (const char* upgrade : {"Upgrades/Engine", "Upgrades/Boost"}) {
            player.Reach(upgrade, 3);
            player.Tap(upgrade);
            player.Reach("Play", 0.5);
        }
        // A slingshot game's yards are all won: the next one waits out its cool-down, minutes to hours of the
        // clock, and what was played so far is what is measured.
        if (const auto* timer = LiveOpsTimer::Instance();
            SlingshotController::Instance() && timer && !timer->LiveOpsUnlocked()) {
            break;
        }
        // The first runs start from the tap-to-play hint, the later ones from the menu; the third run's upgrade
        // hint starts it by itself once the upgrades are bought.
        if (!GameManager::inGameplay && !player.Reach("Play", 1) && !player.Usable("Tablet/Go") &&
            !player.Reach("TapToPlay", 20) && !player.Reach("Play", 1)) {
            fmt::print(stderr, "bench: {} never came back to its menu after run {}\n", options.variant, run - 1);
            for (const auto point : Engine::EventSystem::ControlPoints()) {
                for (auto* hit : Engine::EventSystem::RaycastAll(point)) {
                    fmt::print(stderr, "  reachable: {}\n", hit->Path());
                    break;
                }
            }
            return 1;
        }
        const auto figures = PlayOneRun(player);
        if (!figures.ended) {
            fmt::print(stderr, "bench: run {} of {} did not end\n", run, options.variant);
            for (const auto point : Engine::EventSystem::ControlPoints()) {
                for (auto* hit : Engine::EventSystem::RaycastAll(point)) {
                    fmt::print(stderr, "  reachable: {}\n", hit->Path());
                    break;
                }
            }
            return 1;
        }
        if (run <= 3) {
            for (const auto& frame : figures.frames) {
                frameMs.push_back(options.draw ? frame.whole : frame.ms);
                drivingAllocations.push_back(static_cast<double>(frame.allocations));
                drivingSteps += frame.steps;
            }
        }
        ++played;
        const double reload = BackToMenu(player);
        if (run > 1) {
            reloads.push_back(reload);
        }
        if (run == 20) {
            after20 = MemoryMb("VmRSS");
        }
    }
    if (options.draw) {
        PrintDrawnFrames(prefix, frameMs);
        return 0;
    }
    PrintUndrawnFrames(prefix, frameMs, drivingAllocations);
    // What a count of instructions over the driving frames (`Player::Drive`) divides by: callgrind's own counts of
    // calls go on outside the frames it collects in.
    Print(prefix + "frames", static_cast<double>(frameMs.size()), "frames");
    Print(prefix + "frame_physics_steps", static_cast<double>(drivingSteps), "steps");
    Print(prefix + "reload_between_runs_p50", Playtest::Percentile(reloads, 0.5), "ms");
    Print(prefix + "reload_between_runs_max", reloads.empty() ? 0 : *std::max_element(reloads.begin(), reloads.end()),
          "ms");
    Print(prefix + "peak_memory", MemoryMb("VmHWM"), "MB");
    if (played < runs) {
        fmt::print(stderr, "bench: {} played {} of {} runs before its cool-down\n", options.variant, played, runs);
    }
    PrintMemoryHold(prefix, runs, after20);
    return 0;
}

}  // namespace

bool IsDeliveryGame(const std::string& variant) {
    return std::find(std::begin(kDeliveryGames), std::end(kDeliveryGames), variant) != std::end(kDeliveryGames);
}

std::vector<std::string> GameFigures(const GameOptions& options) {
    std::vector<std::string> names;
    if (IsDeliveryGame(options.variant)) {
        for (const char* figure : options.draw ? std::span<const char* const>(kDeliveryDrawnFigures)
                                               : std::span<const char* const>(kDeliveryUndrawnFigures)) {
            names.push_back(Prefix(options) + figure);
        }
        if (!options.draw && options.runs > 20) {
            names.push_back(Prefix(options) + MemoryHoldFigure(options.runs));
        }
        return names;
    }
    if (options.draw) {
        for (const char* figure : kDrawnFigures) {
            names.push_back(Prefix(options) + figure);
        }
        return names;
    }
    for (const char* figure : kUndrawnFigures) {
        names.push_back(Prefix(options) + figure);
    }
    if (options.runs > 20) {
        names.push_back(Prefix(options) + MemoryHoldFigure(options.runs));
    }
    return names;
}

int BenchGame(const GameOptions& options, Clock::time_point processStart) {
    Engine::Termination::Catch();
    try {
        return PlayAndMeasure(options, processStart);
    } catch (const Ended&) {
        return Engine::Termination::ExitStatus();
    }
}

}  // namespace Bench
