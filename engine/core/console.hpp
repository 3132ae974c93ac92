#pragma once
// The console log. Every message goes to standard error and to `MessageLogged`, where the framework's logger
// and the tester overlay listen. Any thread may log; handlers run on the thread that logged.

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "engine/core/event.hpp"

namespace Engine {

enum class LogType { Info, Warning, Error, Exception };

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
    static Event<const std::string&, const std::string&, LogType>& MessageLogged();
    /// Messages of each type since the start; tests read them.
    static int Count(LogType type);
    /// Below this nothing is printed to standard error (messages are still raised). Info by default.
    static void SetPrintLevel(LogType lowest);
};

}  // namespace Engine
