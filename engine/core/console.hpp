#pragma once
// The console log. Every message goes to standard error and to `MessageLogged`, where the framework's logger
// and the tester overlay listen. Any thread may log; handlers run on the thread that logged.

#include <fmt/core.h>

#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/event.hpp"

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

/// The console's event. Unlike other events, any thread may add and remove handlers while another logs: each of
/// these, and each raise, holds the console's lock, so a handler runs while no other thread raises or subscribes.
/// An owner that may die while another thread logs removes its handlers first (RemoveAllOf, which waits for a
/// running raise); seeing that the owner is gone cannot stop a raise that another thread has already begun.
class LogEvent {
public:
    using Signature = Event<const std::string&, const std::string&, LogType>;
    using Callback = Signature::Callback;

    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(Owner& owner, Method method) {
        const std::lock_guard lock(mutex_);
        event_.Add(owner, method);
    }
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(Owner& owner, Method method) {
        const std::lock_guard lock(mutex_);
        event_.Remove(owner, method);
    }
    SubscriptionId Add(const Tracked& owner, Callback callback) {
        const std::lock_guard lock(mutex_);
        return event_.Add(owner, std::move(callback));
    }
    SubscriptionId Add(Callback callback) {
        const std::lock_guard lock(mutex_);
        return event_.Add(std::move(callback));
    }
    void Remove(SubscriptionId id) {
        const std::lock_guard lock(mutex_);
        event_.Remove(id);
    }
    void RemoveAllOf(const Tracked& owner) {
        const std::lock_guard lock(mutex_);
        event_.RemoveAllOf(owner);
    }
    size_t Count() const {
        const std::lock_guard lock(mutex_);
        return event_.Count();
    }
    /// Removes every handler, waiting for a running raise.
    void Clear() {
        const std::lock_guard lock(mutex_);
        event_.Clear();
    }

private:
    friend class Console;

    void Raise(const std::string& message, const std::string& trace, LogType type) const {
        const std::lock_guard lock(mutex_);
        event_.Raise(message, trace, type);
    }

    mutable std::recursive_mutex mutex_;  ///< Recursive: handlers may log, add or remove from inside a raise.
    Signature event_;
};

class Console {
public:
    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Info, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogType::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// (message, stack trace or empty, type). Raised on the logging thread.
    static LogEvent& MessageLogged();
    /// Messages of each type since the start; tests read them.
    static int Count(LogType type);
    /// Below this nothing is printed to standard error (messages are still raised). Info by default.
    static void SetPrintLevel(LogType lowest);
    /// Back to the console a process starts with: no handlers, no messages counted, printing from Info up. For
    /// tests that share one process, each of which reads the counts and listens from nothing.
    static void Reset();
};

}  // namespace Engine
