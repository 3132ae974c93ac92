/*
 * Plays a list of commands by driving the engine one frame at a time, and stops at the first that
 * fails. Run hands each command to Execute, and every frame goes through Frame, which moves the
 * virtual clock, runs the engine, settles the network exchanges and appends to the trace. A
 * failure and an outside request to end travel as exceptions, which Run turns into the Result.
 * Frame counts, timings and the random state live in the Runner, so WriteReport describes what the
 * calls before it did. The trace text and the state hash are built here too.
 */
#include "tools/playtest/runner.hpp"

#include <fmt/core.h>
#include <sys/resource.h>

#include <csignal>
#include <thread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/errors.hpp"
#include "engine/core/store.hpp"
#include "engine/core/termination.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/net/http.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "standins/crosspromo_server/crosspromo_server.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "standins/webview/store_stand_in.hpp"
#include "tools/playtest/percentile.hpp"

namespace Playtest {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

/// A thrown failure of one command; the runner turns it into the result.
struct CommandFailed {
    // Already begins with the command's place, because Fail builds it.
    std::string message;
};

/// The process was asked to end (SIGTERM and the like) and its last frame has quit the game.
struct Ended {};

// Returns the text with its quotes around it, ready to stand as a key or a value.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", c);
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Folds the bytes into a running hash: the xor comes before the multiplication, and the product
// wraps at 64 bits. Each call goes on from the last one's hash, so the order of calls counts.
void Hash(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
}

// Goes depth first, each object before its children. Position and rotation go in as raw bytes, so
// a difference in the last bit of one number is enough to change the hash.
void HashTree(uint64_t& hash, const Engine::SceneObject& object) {
    Hash(hash, object.Name().data(), object.Name().size());
    const auto& transform = object.transform();
    const Engine::Vec3 position = transform.Position();
    const Engine::Quat rotation = transform.Rotation();
    Hash(hash, &position, sizeof position);
    Hash(hash, &rotation, sizeof rotation);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        HashTree(hash, object.Child(i));
    }
}

// Adds to the set it is given, so that one set can gather the names of many trees without
// duplicates.
void CollectTypes(const Engine::SceneObject& object, std::set<std::string>& names) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        names.insert(object.ComponentAt(i).Type().FullName());
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectTypes(object.Child(i), names);
    }
}

// Loaded scenes come first, then the kept objects. StateHash relies on this order: the same roots
// visited in another one would give another hash.
template <class Visit>
void ForEachRoot(Visit visit) {
    for (Engine::Scene* scene : Engine::Scenes::Loaded()) {
        for (Engine::SceneObject* root : scene->Roots()) {
            visit(*root);
        }
    }
    for (Engine::SceneObject* root : Engine::Scenes::Kept().Roots()) {
        visit(*root);
    }
}

// A text is a number only when strtod reads it to its end: "12" and "1e3" are, while "12px",
// "inf", "nan" and an empty text are not. Expect compares those as text.
std::optional<double> AsNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Backslashes are escaped along with tabs and line ends so that ParseTraceLine can tell them
// apart: a tab inside a value is written \t, and a real backslash followed by a t is written \\t.
std::string TraceLine(int64_t frame, const std::vector<std::pair<std::string, std::string>>& values) {
    const auto escape = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
        }
        return out;
    };
    std::string line = std::to_string(frame);
    for (const auto& [key, value] : values) {
        line += '\t' + escape(key) + '\t' + escape(value);
    }
    return line;
}

// Splits and unescapes in one pass. A raw tab can only be a separator, since TraceLine escapes
// those inside keys and values. When the line is refused, frame and values stay as they were.
bool ParseTraceLine(const std::string& line, int64_t& frame, std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.emplace_back();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            // The character after the backslash is consumed here, so the second of two backslashes
            // cannot start another escape.
            const char e = line[++i];
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e;
        } else {
            fields.back() += line[i];
        }
    }
    // A frame followed by pairs makes an odd number of fields: "12", "coins" and "5" are three. An
    // empty line is refused because its single field is no number.
    const auto number = AsNumber(fields[0]);
    if (!number || fields.size() % 2 != 1) {
        return false;
    }
    frame = static_cast<int64_t>(*number);
    values.clear();
    for (size_t i = 1; i + 1 < fields.size(); i += 2) {
        values.emplace_back(std::move(fields[i]), std::move(fields[i + 1]));
    }
    return true;
}

uint64_t StateHash() {
    uint64_t hash = 14695981039346656037ull;
    ForEachRoot([&](const Engine::SceneObject& root) { HashTree(hash, root); });
    return hash;
}

// Holds references to the options, the clock and the driver, so they must outlive the runner. The
// added 1 gives seed 0 a nonzero state, which NextRandom needs: shifts and xors of zero stay zero.
Runner::Runner(const Options& options, Engine::VirtualClock& clock, Driver& driver)
    : options_(options), clock_(clock), driver_(driver), monkeyState_(options.seed * 2654435761u + 1) {
    // Counted from here: an exception while the first scene is built, before the script runs, fails it too.
    uncaughtBefore_ = Engine::UncaughtCount();
}

Result Runner::Run(const std::vector<Command>& commands) {
    Result result;
    const Command* current = nullptr;
    try {
        for (const auto& command : commands) {
            // Ended carries no place of its own, so the command is remembered here. Inside a
            // repeat this names the repeat, while a CommandFailed names the inner command.
            current = &command;
            Execute(command);
        }
    } catch (const CommandFailed& failed) {
        result.failure = failed.message;
    } catch (const Ended&) {
        result.failure = fmt::format("{}: ended by signal {}", current->Where(), Engine::Termination::Caught());
        result.ended = true;
    }
    result.frames = frames_;
    return result;
}

// Leaves by throwing, through any nested repeat, up to the handler in Run.
void Runner::Fail(const Command& command, const std::string& message) const {
    throw CommandFailed{fmt::format("{}: {}", command.Where(), message)};
}

// Runs one step of 1/60 s. The clock moves first so that the engine's frame sees the new time, and
// the kill comes last so that the trace already holds this frame.
void Runner::Frame() {
    clock_.Advance(kFrameSeconds);
    if (auto* server = StandIns::CrossPromo::Server::Current()) {
        server->FeedClock(Engine::Time::RealTime());  // Its slow answers take frames, not the machine's seconds.
    }
    const auto start = std::chrono::steady_clock::now();
    Engine::Frame::Run();
    // Checked before the counting below, so the frame that quit the game is missing from the frame
    // count, the timings and the trace.
    if (Engine::Termination::Caught() != 0) {
        throw Ended{};
    }
    SettleExchanges();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The measured time includes the wait for the exchanges but not the drawing. The clamp keeps
    // the figure at zero when the reported draw time is the larger of the two.
    frameMs_.push_back(std::max(0.0, ms - Engine::Frame::LastDrawMilliseconds()));
    ++frames_;
    if (!options_.trace.empty()) {
        Trace();
    }
    // At least one frame has been counted by now, so a killAtFrame of 0 never matches.
    if (frames_ == options_.killAtFrame) {
        // The store's writer may be in the middle of this frame's transaction: a moment later or sooner each time.
        std::this_thread::sleep_for(std::chrono::microseconds(NextRandom() % 3000));
        // SIGKILL cannot be caught: no destructor runs and no report follows.
        std::raise(SIGKILL);
    }
}

void Runner::SettleExchanges() {
    // The game's exchanges with the loopback servers end before the next frame, so that their answers land in the
    // same frame on any machine. A slow cross-promotion server counts its delay in frames: it is not waited for.
    const auto* server = StandIns::CrossPromo::Server::Current();
    if (server && server->Mode() == StandIns::CrossPromo::ServerMode::Slow) {
        return;
    }
    Engine::Net::NetWorkers::AwaitIdle(std::chrono::seconds(5));
}

void Runner::Trace() {
    auto snapshot = Engine::Store::Snapshot();
    // The first frame is written even if its store is empty and so equals the initial traced_. A
    // reader of the trace thus has a starting state to compare the later ones with.
    if (frames_ > 1 && snapshot == traced_) {
        return;
    }
    traced_ = std::move(snapshot);
    // Opened and closed for each line, so the text has left the process's own buffer before Frame
    // may kill it. Appending also keeps whatever the file held before this run.
    std::ofstream out(options_.trace, std::ios::app);
    out << TraceLine(frames_, traced_) << '\n';
}

void Runner::RunFor(double seconds) {
    // Rounds up to whole frames: 0.5 s is 30 frames, and 0.01 s, which is 0.6 of a frame, is 1.
    // The small subtraction keeps a rounding error just above a whole number from adding a frame;
    // 0 s runs none.
    const auto frames = static_cast<int64_t>(std::ceil(seconds / kFrameSeconds - 1e-9));
    for (int64_t i = 0; i < frames; ++i) {
        Frame();
    }
}

// Runs one command to its end and calls itself for the body of a repeat. Most cases run at least
// one frame, so that the game reacts before the next command; the exception check at the end
// covers whatever those frames raised.
void Runner::Execute(const Command& command) {
    switch (command.op) {
        case Op::Wait:
            RunFor(command.number);
            break;
        case Op::Until: {
            const auto& name = command.words[0];
            const auto limit = static_cast<int64_t>(std::ceil(command.number / kFrameSeconds));
            int64_t waited = 0;
            while (!driver_.IsShown(name)) {
                // The name is looked for before the first frame and again after the last one. A
                // limit of 1 s allows 60 frames and 61 looks, and a name already shown costs no
                // frame.
                if (waited++ >= limit) {
                    Fail(command, fmt::format("'{}' was not shown within {} s", name, command.number));
                }
                Frame();
            }
            break;
        }
        case Op::Absent:
            // Looks once, at this moment, without running a frame.
            if (driver_.IsShown(command.words[0])) {
                Fail(command, fmt::format("'{}' is shown", command.words[0]));
            }
            break;
        case Op::Tap:
        case Op::TapIfShown:
            Tap(command, command.op == Op::Tap);
            break;
        case Op::Press:
            // The pointer stays down after this command, so a script can build a drag from Press,
            // Move and Release, with a frame for each.
            driver_.Press({static_cast<float>(command.x), static_cast<float>(command.y)});
            Frame();
            break;
        case Op::Move:
            driver_.Move({static_cast<float>(command.x), static_cast<float>(command.y)});
            Frame();
            break;
        case Op::Release:
            driver_.Release();
            Frame();
            break;
        case Op::Key:
            if (!driver_.Key(command.words[0])) {
                Fail(command, fmt::format("there is no key named '{}'", command.words[0]));
            }
            Frame();
            break;
        case Op::Background:
            Away(command.number);
            Frame();
            break;
        case Op::Network:
            // Any word other than "on" cuts the network.
            Engine::Device::SetReachability(command.words[0] == "on" ? Engine::Reachability::ViaLocalArea
                                                                     : Engine::Reachability::NotReachable);
            Frame();
            break;
        case Op::Server: {
            auto* server = StandIns::CrossPromo::Server::Current();
            StandIns::CrossPromo::ServerMode mode = StandIns::CrossPromo::ServerMode::Normal;
            if (!server) {
                Fail(command, "the cross-promotion server did not start");
            }
            StandIns::CrossPromo::ParseServerMode(command.words[0], mode);
            // The delay is set before the mode, so that slow answers do not start out with the
            // previous delay.
            if (command.words.size() > 1) {
                server->SetSlowSeconds(command.number);
            }
            server->SetMode(mode);
            Frame();
            break;
        }
        case Op::Remote:
            SetRemoteValue(command.words[0], command.words[1]);
            break;
        case Op::Expect:
            Expect(command);
            break;
        case Op::Shot: {
            std::string error;
            if (!options_.skipShots && !driver_.WriteShot(command.words[0], error)) {
                Fail(command, fmt::format("no shot written: {}", error));
            }
            break;
        }
        case Op::Monkey:
            Monkey(command);
            break;
        case Op::Recover:
            Recover(command);
            break;
        case Op::Repeat:
            // The count is cut to a whole number: 2.9 repeats twice, and anything below 1 runs
            // nothing.
            for (int i = 0; i < static_cast<int>(command.number); ++i) {
                for (const auto& inner : command.body) {
                    Execute(inner);
                }
            }
            break;
    }
    // A command that fails by itself never gets here, so its own message wins. Inner commands of a
    // repeat are checked one by one, which pins the exception to the one that raised it.
    if (const auto uncaught = Engine::UncaughtCount(); uncaught != uncaughtBefore_) {
        const auto count = uncaught - uncaughtBefore_;
        // Moved forward before Fail throws, so that a later Run does not report the same
        // exceptions again.
        uncaughtBefore_ = uncaught;
        Fail(command, fmt::format("{} uncaught exception{} (see the log above)", count, count == 1 ? "" : "s"));
    }
}

// Press and release each get a frame, so the game sees them apart; a tap takes two frames. When
// the tap is optional and has no point, nothing happens and no frame runs.
void Runner::Tap(const Command& command, bool required) {
    std::string whyNot;
    const auto point = driver_.TapPoint(command.words[0], whyNot);
    if (!point) {
        if (required) {
            Fail(command, fmt::format("cannot tap '{}': {}", command.words[0], whyNot));
        }
        return;
    }
    driver_.Press(*point);
    Frame();
    driver_.Release();
    Frame();
}

void Runner::SetRemoteValue(const std::string& key, const std::string& value) const {
    // As the remote configuration would: the next fetch delivers the whole set with it, and a live update tells
    // whoever listens now. Before the first frame, it is there for the game's first fetch.
    using StandIns::RemoteConfigStandIn;
    auto values = RemoteConfigStandIn::Values();
    values[key] = value;
    std::string json = "{";
    for (const auto& [k, v] : values) {
        // Only the opening brace is there before the first entry, so a size of 1 means that no
        // comma is needed yet.
        json += fmt::format("{}\n\t{}: {}", json.size() > 1 ? "," : "", JsonString(k), JsonString(v));
    }
    json += "\n}\n";
    std::filesystem::create_directories(options_.dataDir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // PushUpdate announces the change. The file holds the full set, the update only the one key.
    std::ofstream(options_.dataDir / RemoteConfigStandIn::DataFile) << json;
    RemoteConfigStandIn::PushUpdate({{key, value}}, {});
}

// Finds the stored text first, from a server count or from the store, and then compares it with
// the wanted one. It runs no frame, so it judges the state the last command left.
void Runner::Expect(const Command& command) {
    const auto& key = command.words[0];
    const auto& op = command.words[1];
    const auto& wanted = command.words[2];
    std::optional<std::string> stored;
    if (key.starts_with("server:")) {
        // A count of the cross-promotion server: what it was asked and which tracking calls it received.
        // "server:impressions:UNIT" and "server:clicks:UNIT" count the tracking calls of one unit.
        StandIns::CrossPromo::Counter counter{};
        const auto* server = StandIns::CrossPromo::Server::Current();
        std::string name = key.substr(7);
        std::string unit;
        // "server:clicks:abc" loses its first 7 characters, and the colon then splits the rest
        // into the name "clicks" and the unit "abc".
        if (const auto colon = name.find(':'); colon != std::string::npos) {
            unit = name.substr(colon + 1);
            name.resize(colon);
        }
        const bool byUnit = !unit.empty() && (name == "impressions" || name == "clicks");
        // A unit is accepted only with impressions or clicks, so "server:queue:abc" is refused
        // here.
        if (!StandIns::CrossPromo::ParseCounter(name, counter) || (!unit.empty() && !byUnit)) {
            Fail(command, fmt::format("'{}' is none of server:queue, server:more-games, server:creatives, "
                                      "server:impressions[:UNIT], server:clicks[:UNIT], server:identified",
                                      key));
        }
        if (!server) {
            Fail(command, "the cross-promotion server did not start");
        }
        if (byUnit) {
            const auto calls = server->Calls(name == "impressions" ? StandIns::CrossPromo::Server::ImpressionRoute
                                                                   : StandIns::CrossPromo::Server::ClickRoute);
            // For one unit, only calls answered with a 2xx status count; a tracking call that the
            // server turned down is left out.
            stored = std::to_string(std::ranges::count_if(calls, [&](const StandIns::CrossPromo::ServerCall& call) {
                return call.status >= 200 && call.status < 300 && call.Param("unit") == unit;
            }));
        } else {
            stored = std::to_string(server->Count(counter));
        }
    }
    // Comes after the server branch, so a stored key of the very same name would replace the
    // count.
    for (auto& [k, v] : Engine::Store::Snapshot()) {
        if (k == key) {
            stored = v;
        }
    }
    if (!stored) {
        Fail(command, fmt::format("'{}' is not stored", key));
    }
    const auto a = AsNumber(*stored);
    const auto b = AsNumber(wanted);
    bool holds = false;
    // Numbers are compared as numbers only if both sides are: "10" > "9" holds and "5" == "5.0"
    // holds. As text, "10" would sort before "9".
    if (a && b) {
        holds = op == "==" ? *a == *b : op == "!=" ? *a != *b : op == "<" ? *a < *b : *a > *b;
    } else {
        holds = op == "==" ? *stored == wanted : op == "!=" ? *stored != wanted : op == "<" ? *stored < wanted
                                                                                            : *stored > wanted;
    }
    if (!holds) {
        Fail(command, fmt::format("'{}' is {}, expected {} {}", key, *stored, op, wanted));
    }
}

// A xorshift step, which maps a nonzero state to another nonzero one. The kill delay in Frame
// draws from it as well as Monkey, so the seed and the draws made before decide both.
uint64_t Runner::NextRandom() {
    // Its own generator, so that the game's random draws stay those of the seed.
    monkeyState_ ^= monkeyState_ << 13;
    monkeyState_ ^= monkeyState_ >> 7;
    monkeyState_ ^= monkeyState_ << 17;
    return monkeyState_;
}

// Plays random input for a budget of frames. Each turn of the loop draws one action and then runs
// a few frames; `pressed` carries a pointer left down from one turn to the next.
void Runner::Monkey(const Command& command) {
    const auto next = [this] { return NextRandom(); };
    // Gives 0 to 1 with both ends included. The calls stand in braced lists, which C++ evaluates
    // from left to right, so a seed gives the same x and y with any compiler.
    const auto fraction = [&] { return static_cast<float>(next() % 10001) / 10000.0f; };
    const auto frames = static_cast<int64_t>(command.number);
    int64_t done = 0;
    // Stops at the budget, so no action can overrun it, however many frames it asks for.
    const auto run = [&](int64_t count) {
        for (int64_t i = 0; i < count && done < frames; ++i, ++done) {
            Frame();
        }
    };
    bool pressed = false;
    while (done < frames) {
        // Out of 100 with the pointer up: 55 press a button, 17 press anywhere, 3 hold, 2 swipe, 4
        // send Escape, 1 goes away, 1 switches the network and 17 only wait. With it down, 30 move
        // and 70 release.
        const auto roll = next() % 100;
        if (pressed) {
            if (roll < 30) {
                driver_.Move({fraction(), fraction()});
            } else {
                driver_.Release();
                pressed = false;
            }
        } else if (roll < 55) {
            const auto buttons = driver_.ButtonPoints();
            driver_.Press(buttons.empty() ? Engine::Vec2{fraction(), fraction()} : buttons[next() % buttons.size()]);
            pressed = true;
        } else if (roll < 72) {
            driver_.Press({fraction(), fraction()});
            pressed = true;
        } else if (roll < 75) {
            // A long hold, as a run asks for, drifting now and then: up to four seconds.
            driver_.Press({fraction(), fraction()});
            // Between 30 and 239 frames, run in tens: 30 takes three rounds and 239 takes 24. Each
            // round has one chance in four to drift.
            const int64_t holdFrames = 30 + static_cast<int64_t>(next() % 210);
            for (int64_t held = 0; held < holdFrames && done < frames; held += 10) {
                if (next() % 4 == 0) {
                    driver_.Move({fraction(), fraction()});
                }
                run(10);
            }
            driver_.Release();
        } else if (roll < 77) {
            // A swipe across the screen, a step a frame.
            Engine::Vec2 at{fraction(), fraction()};
            const Engine::Vec2 to{fraction(), fraction()};
            driver_.Press(at);
            for (int step = 1; step <= 8; ++step) {
                run(1);
                // Eight equal steps, the last landing on `to`; each position is worked out from
                // the start point, so rounding does not add up.
                driver_.Move(at + (to - at) * (static_cast<float>(step) / 8.0f));
            }
            run(1);
            driver_.Release();
        } else if (roll < 81) {
            driver_.Key("Escape");
        } else if (roll < 82) {
            driver_.Release();
            Away(static_cast<double>(next() % 120));
            // Away runs one frame by calling Frame itself, past the counter in `run`, so it is
            // counted here.
            ++done;
        } else if (roll < 83) {
            Engine::Device::SetReachability(next() % 2 ? Engine::Reachability::ViaLocalArea
                                                       : Engine::Reachability::NotReachable);
        }
        // Hold for a few frames, so that short drags and holds happen too.
        run(1 + static_cast<int64_t>(next() % 6));
    }
    if (pressed) {
        driver_.Release();  // Seen by the next command's first frame.
    }
    // The network may have been left off by the last switch; the commands after this one start
    // with it on.
    Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
}

// One frame runs unfocused and paused, so the game notices that it is leaving; then the clock
// jumps. The caller must run the next frame, in which the game sees its return and the time that
// passed.
void Runner::Away(double seconds) {
    // No frames run while the time passes, as on a phone.
    Engine::Frame::SetFocused(false);
    Engine::Frame::SetPaused(true);
    Frame();
    clock_.Advance(seconds);
    Engine::Frame::SetPaused(false);
    Engine::Frame::SetFocused(true);
}

void Runner::WriteReport(const std::filesystem::path& file) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::set<std::string> types;
    ForEachRoot([&](const Engine::SceneObject& root) { CollectTypes(root, types); });
    // Adds the types recorded as created to those found in the scenes now; the set drops
    // duplicates and sorts the names, so the list has a steady order.
    for (const auto& name : Engine::Frame::CreatedComponentTypes()) {
        types.insert(name);
    }

    std::string json = "{\n";
    json += fmt::format("  \"frames\": {},\n", frames_);
    json += fmt::format("  \"scene_loads\": {},\n", Engine::Scenes::LoadCount());
    json += fmt::format("  \"uncaught\": {},\n", Engine::UncaughtCount());
    // Percentile takes its own copy, so its partial sorting leaves frameMs_ in frame order. The
    // maximum needs the empty check because max_element would return the end, which must not be
    // read.
    json += fmt::format("  \"frame_ms\": {{\"p50\": {:.4f}, \"p99\": {:.4f}, \"max\": {:.4f}}},\n",
                        Percentile(frameMs_, 0.5), Percentile(frameMs_, 0.99),
                        frameMs_.empty() ? 0.0 : *std::max_element(frameMs_.begin(), frameMs_.end()));
    // On Linux ru_maxrss counts kilobytes, so dividing by 1024 gives megabytes.
    json += fmt::format("  \"peak_rss_mb\": {:.1f},\n", usage.ru_maxrss / 1024.0);
    json += fmt::format("  \"state_hash\": \"{:016x}\",\n", StateHash());
    json += "  \"components\": [";
    bool first = true;
    for (const auto& name : types) {
        json += (first ? "" : ", ") + JsonString(name);
        first = false;
    }
    // What a tap on a promotion opened: the store's pages and launched games, then the links given to the system.
    json += "],\n  \"store_requests\": [";
    first = true;
    for (const auto& request : StandIns::StoreStandIn::Requests()) {
        const bool page = request.kind == StandIns::StoreRequest::Kind::StorePage;
        json += fmt::format("{}{{\"kind\": {}, \"store\": {}, \"target\": {}}}", first ? "" : ", ",
                            JsonString(page ? "page" : "launch"), JsonString(request.vendorBundleId),
                            JsonString(request.target));
        first = false;
    }
    json += "],\n  \"opened_links\": [";
    first = true;
    for (const auto& link : Engine::Device::OpenedLinks()) {
        json += (first ? "" : ", ") + JsonString(link);
        first = false;
    }
    json += "],\n";
    // Left out entirely when no server runs. The trailing comma fits because the settings always
    // follow.
    if (const auto* server = StandIns::CrossPromo::Server::Current()) {
        json += "  \"crosspromo_server\": " + server->ReportJson() + ",\n";
    }
    json += "  \"settings\": {";
    first = true;
    for (const auto& [key, value] : Engine::Store::Snapshot()) {
        json += fmt::format("{}\n    {}: {}", first ? "" : ",", JsonString(key), JsonString(value));
        first = false;
    }
    // `first` is still true when the store is empty, which closes the braces on the same line as
    // {}.
    json += first ? "}\n}\n" : "\n  }\n}\n";
    std::ofstream(file) << json;
}

}  // namespace Playtest
