/*
 * Creates the one logger on first use and forwards messages and settings to it. Static calls fetch
 * it through Logger, which gives null to the thread that is building it; messages then go to the
 * console and settings calls do nothing. `owned` holds the logger, while `instance` repeats its
 * address so that later calls need no lock.
 */
#include "framework/foundation/log.hpp"

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/console.hpp"

namespace Vantorel {
namespace {

// Plain statics, not function-local ones: making the logger reads the configuration, which may log again.
std::atomic<FilteredLogger::Logger*> instance{nullptr};
std::atomic<bool> constructing{false};
// The default id matches no running thread.
std::atomic<std::thread::id> constructingThread{};
std::mutex creationMutex;
std::unique_ptr<FilteredLogger::Logger> owned;

/// While the logger is being made, messages go straight to the console.
void WriteToConsole(std::string_view message, FilteredLogger::Severity severity) {
    switch (severity) {
        case FilteredLogger::Severity::Error:
            Engine::Console::Error(message);
            break;
        case FilteredLogger::Severity::Warning:
            Engine::Console::Warning(message);
            break;
        default:
            Engine::Console::Info(message);
            break;
    }
}

}  // namespace

FilteredLogger::Logger* Log::Logger() {
    if (auto* logger = instance.load(std::memory_order_acquire)) {
        return logger;
    }
    // Without this test the building thread would lock creationMutex a second time and hang. Other
    // threads go on to the lock and wait there for the finished logger.
    if (constructing && constructingThread.load() == std::this_thread::get_id()) {
        return nullptr;  // Re-entered from inside the construction.
    }
    std::lock_guard lock(creationMutex);
    // Another thread may have finished the logger while this one waited for the lock.
    if (auto* logger = instance.load(std::memory_order_acquire)) {
        return logger;
    }
    // Set before the flag, so that a thread that sees `constructing` true also sees whose
    // construction it is.
    constructingThread = std::this_thread::get_id();
    constructing = true;
    owned = std::make_unique<FilteredLogger::Logger>();
    instance.store(owned.get(), std::memory_order_release);
    constructing = false;
    return owned.get();
}

// Also true before the first use, so it does not show that a logger exists.
bool Log::IsCreated() {
    return !constructing;
}

void Log::Replace(std::unique_ptr<FilteredLogger::Logger> logger) {
    std::lock_guard lock(creationMutex);
    // The new address is published before the move destroys the old logger. Pointers taken from
    // Logger earlier must no longer be used. Passing null makes the next Logger call build a fresh
    // one.
    instance.store(logger.get(), std::memory_order_release);
    owned = std::move(logger);
}

void Log::Write(std::string_view message, uint32_t priority, Severity severity, const Engine::Object* context,
                const std::source_location& where) {
    if (auto* logger = Logger()) {
        logger->Log(message, priority, severity, context, where);
    } else {
        WriteToConsole(message, severity);
    }
}

void Log::WriteBuilt(const std::function<std::string()>& build, uint32_t priority, Severity severity,
                     const Engine::Object* context, const std::source_location& where) {
    if (auto* logger = Logger()) {
        logger->Log(build, priority, severity, context, where);
    } else {
        // The console takes everything, so the text is built here without asking any filter.
        WriteToConsole(build(), severity);
    }
}

void Log::WriteFormat(uint32_t priority, Severity severity, const Engine::Object* context, const LogFormatText& format,
                      std::initializer_list<Engine::FormatArg> arguments) {
    // The span and the lambda refer to the caller's temporaries, so the builder is valid only
    // until this call returns.
    const std::span<const Engine::FormatArg> list(arguments.begin(), arguments.size());
    // Diagnostics read the same on every device: numbers in them follow no culture.
    WriteBuilt([&] { return Engine::FormatList(format.text, list, Engine::Culture::Invariant()); }, priority, severity,
               context, format.where);
}

bool Log::CanDisplayLog(Severity severity, std::source_location where) {
    // `where` is passed on explicitly; the default argument would name this line and not the
    // caller's.
    return CanDisplayLog(0, severity, where);
}

bool Log::CanDisplayLog(uint32_t priority, Severity severity, std::source_location where) {
    auto* logger = Logger();
    // Without a logger the message would go to the console, so the answer is true.
    return !logger || logger->CanDisplayLog(priority, severity, where);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, Severity severity,
                        std::source_location where) {
    return CanDisplayLog(config, 0, severity, where);
}

bool Log::CanDisplayLog(const FilteredLogger::ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                        std::source_location where) {
    auto* logger = Logger();
    return !logger || logger->CanDisplayLog(config, priority, severity, where);
}

void Log::AddConfig(std::shared_ptr<FilteredLogger::ILoggerOutputConfig> config) {
    if (auto* logger = Logger()) {
        logger->AddConfig(std::move(config));
    }
}

void Log::RemoveConfig(const std::shared_ptr<FilteredLogger::ILoggerOutputConfig>& config) {
    if (auto* logger = Logger()) {
        logger->RemoveConfig(config);
    }
}

bool Log::AutogenerateCategories() {
    auto* logger = Logger();
    return logger && logger->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool value) {
    if (auto* logger = Logger()) {
        logger->SetAutogenerateCategories(value);
    }
}

}  // namespace Vantorel
