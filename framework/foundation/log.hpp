#pragma once
// The one entry point for the framework's and the game's diagnostics. The logger behind it is made on first use;
// code that may run while it is being made (the configuration it reads) asks `IsCreated` first.
//
//     Log::Warning("Local config not found");
//     Log::ErrorFormat("[{0}:{1}] Called with placement {2}.", kTag, "Show", placement);
//     Log::Info([&] { return DescribeEverything(); });  // Built only when some output accepts it.

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/format.hpp"
#include "framework/foundation/logger.hpp"

namespace Vantorel {

/// A format text together with where it was written, which names the caller's category.
struct LogFormatText {
    std::string_view text;
    std::source_location where;

    LogFormatText(const char* format, std::source_location at = std::source_location::current())
        : text(format), where(at) {}
    LogFormatText(std::string_view format, std::source_location at = std::source_location::current())
        : text(format), where(at) {}
    LogFormatText(const std::string& format, std::source_location at = std::source_location::current())
        : text(format), where(at) {}
};

/// A message text together with where it was written.
struct LogMessage {
    std::string_view text;
    std::source_location where;

    LogMessage(const char* message, std::source_location at = std::source_location::current())
        : text(message ? message : "null"), where(at) {}
    LogMessage(std::string_view message, std::source_location at = std::source_location::current())
        : text(message), where(at) {}
    LogMessage(const std::string& message, std::source_location at = std::source_location::current())
        : text(message), where(at) {}
};

class Log {
public:
    using Severity = FilteredLogger::Severity;

    /// The one logger, made on first use. Null only while it is being made (then messages go to the console).
    static FilteredLogger::Logger* Logger();
    /// False only while the logger is being made.
    static bool IsCreated();
    /// Puts another logger in place of the current one; tests use it.
    static void Replace(std::unique_ptr<FilteredLogger::Logger> logger);

#define VANTOREL_LOG_SEVERITY(Name)                                                                                    \
    static void Name(LogMessage message, uint32_t priority = 0, const Engine::Object* context = nullptr) {             \
        Write(message.text, priority, Severity::Name, context, message.where);                                         \
    }                                                                                                                  \
    static void Name(LogMessage message, const Engine::Object* context) {                                              \
        Write(message.text, 0, Severity::Name, context, message.where);                                                \
    }                                                                                                                  \
    template <std::invocable Builder>                                                                                  \
    static void Name(Builder&& build, uint32_t priority = 0, const Engine::Object* context = nullptr,                  \
                     std::source_location where = std::source_location::current()) {                                   \
        WriteBuilt(std::function<std::string()>(std::forward<Builder>(build)), priority, Severity::Name, context,      \
                   where);                                                                                             \
    }                                                                                                                  \
    template <std::invocable Builder>                                                                                  \
    static void Name(Builder&& build, const Engine::Object* context,                                                   \
                     std::source_location where = std::source_location::current()) {                                   \
        WriteBuilt(std::function<std::string()>(std::forward<Builder>(build)), 0, Severity::Name, context, where);     \
    }                                                                                                                  \
    template <class... Args>                                                                                           \
    static void Name##Format(LogFormatText format, Args&&... args) {                                                   \
        WriteFormat(0, Severity::Name, nullptr, format, {Engine::FormatArg(std::forward<Args>(args))...});             \
    }                                                                                                                  \
    template <class... Args>                                                                                           \
    static void Name##Format(uint32_t priority, LogFormatText format, Args&&... args) {                                \
        WriteFormat(priority, Severity::Name, nullptr, format, {Engine::FormatArg(std::forward<Args>(args))...});      \
    }                                                                                                                  \
    template <class... Args>                                                                                           \
    static void Name##Format(const Engine::Object* context, LogFormatText format, Args&&... args) {                    \
        WriteFormat(0, Severity::Name, context, format, {Engine::FormatArg(std::forward<Args>(args))...});             \
    }                                                                                                                  \
    template <class... Args>                                                                                           \
    static void Name##Format(uint32_t priority, const Engine::Object* context, LogFormatText format, Args&&... args) { \
        WriteFormat(priority, Severity::Name, context, format, {Engine::FormatArg(std::forward<Args>(args))...});      \
    }

    VANTOREL_LOG_SEVERITY(Info)
    VANTOREL_LOG_SEVERITY(Warning)
    VANTOREL_LOG_SEVERITY(Error)
#undef VANTOREL_LOG_SEVERITY

    /// Whether the default output would show such a message from the caller; true when there is no default.
    static bool CanDisplayLog(Severity severity, std::source_location where = std::source_location::current());
    static bool CanDisplayLog(uint32_t priority, Severity severity,
                              std::source_location where = std::source_location::current());
    /// The same against the entry made from `config`; true when it is not in the list.
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity,
                              std::source_location where = std::source_location::current());
    static bool CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                              std::source_location where = std::source_location::current());

    static void AddConfig(std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config);
    static void RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config);
    static bool AutogenerateCategories();
    static void SetAutogenerateCategories(bool value);

private:
    static void Write(std::string_view message, uint32_t priority, Severity severity, const Engine::Object* context,
                      const std::source_location& where);
    static void WriteBuilt(const std::function<std::string()>& build, uint32_t priority, Severity severity,
                           const Engine::Object* context, const std::source_location& where);
    static void WriteFormat(uint32_t priority, Severity severity, const Engine::Object* context,
                            const LogFormatText& format, std::initializer_list<Engine::FormatArg> arguments);
};

/// Logging for call lists authored in scene files.
class LogEvents {
public:
    static void Info(const std::string& text) { Log::Info(text); }
    static void Warning(const std::string& text) { Log::Warning(text); }
    static void Error(const std::string& text) { Log::Error(text); }
};

}  // namespace Vantorel
