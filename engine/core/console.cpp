#include "engine/core/console.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

constexpr int kMaxRaiseDepth = 4;
constexpr std::array<const char*, 4> kPrefixes = {"info", "warning", "error", "exception"};

/// Shared by every thread that logs. Built on first use and never destroyed, so that code running during static
/// destruction may still log.
struct ConsoleState {
    std::mutex printing;
    LogEvent messageLogged;
    std::array<std::atomic<int>, 4> counts{};
    std::atomic<int> printLevel{static_cast<int>(LogType::Info)};
};

ConsoleState& State() {
    static ConsoleState* const state = new ConsoleState;
    return *state;
}

}  // namespace

void Console::Write(LogType type, std::string_view message) {
    auto& state = State();
    const auto index = static_cast<size_t>(type);
    state.counts[index].fetch_add(1, std::memory_order_relaxed);
    if (static_cast<int>(type) >= state.printLevel.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(state.printing);  // One whole line at a time.
        std::fprintf(stderr, "[%s] %.*s\n", kPrefixes[index], static_cast<int>(message.size()), message.data());
    }
    // A handler that logs (or throws, which logs) raises again on this thread; past a few levels only the print
    // above happens, so that a handler failing on every message cannot recurse without end.
    thread_local int depth = 0;
    if (depth >= kMaxRaiseDepth) {
        return;
    }
    const std::string text(message);
    static const std::string noTrace;
    ++depth;
    state.messageLogged.Raise(text, noTrace, type);
    --depth;
}

LogEvent& Console::MessageLogged() {
    return State().messageLogged;
}

int Console::Count(LogType type) {
    return State().counts[static_cast<size_t>(type)].load(std::memory_order_relaxed);
}

void Console::SetPrintLevel(LogType lowest) {
    State().printLevel.store(static_cast<int>(lowest));
}

void Console::Reset() {
    auto& state = State();
    state.messageLogged.Clear();
    for (auto& count : state.counts) {
        count.store(0);
    }
    state.printLevel.store(static_cast<int>(LogType::Info));
}

}  // namespace Engine
