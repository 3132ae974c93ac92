#pragma once
// The outputs a logger configuration can name, and the configuration that is always there.

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/logger.hpp"

namespace Vantorel::FilteredLogger {

/// Writes to the engine's console log: errors as errors, warnings as warnings, the rest as plain entries.
class EngineConsoleOutput : public ILoggerOutput {
public:
    static constexpr const char* kFullName = "Vantorel.FilteredLogger.EngineConsoleOutput";
    void Log(const std::string& message, uint32_t priority, Severity severity, const Engine::Object* context) override;
    void Log(const std::string& message, uint32_t priority, Severity severity) override;
};

/// Writes each message and a line break to the process's standard output.
class ConsoleOutput : public ILoggerOutput {
public:
    static constexpr const char* kFullName = "Vantorel.FilteredLogger.ConsoleOutput";
    void Log(const std::string& message, uint32_t priority, Severity severity, const Engine::Object* context) override;
    void Log(const std::string& message, uint32_t priority, Severity severity) override;
};

/// Every severity to the engine console, without category rules; replaced by a configured logger setup.
class BuiltInOutputConfig : public ILoggerOutputConfig {
public:
    const std::vector<Config::CategoryConfig>* Categories() const override;
    Severity TypeFilter() const override { return kPassEverything; }
    std::string OutputProviderType() const override { return EngineConsoleOutput::kFullName; }
    bool DisableBuiltInOutput() const override { return false; }

    /// Inside an editing tool the framework's own messages are silenced by one rule; on a device there is none.
    static void SetRunningInEditor(bool inEditor);

private:
    mutable std::optional<std::vector<Config::CategoryConfig>> categories_;
};

class BuiltInOutputConfigLoader : public ILoggerOutputConfigLoader {
public:
    static constexpr const char* kFullName = "Vantorel.FilteredLogger.BuiltInOutputConfigLoader";
    BuiltInOutputConfigLoader() : config_(std::make_shared<BuiltInOutputConfig>()) {}

    /// The configuration never changes, so nothing is ever raised.
    Engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>&
    LoggerOutputConfigChangedFrom() override {
        return neverRaised_;
    }
    bool AutogenerateCategories() const override { return config_->Categories() != nullptr; }
    std::shared_ptr<ILoggerOutputConfig> Load() override { return config_; }

private:
    std::shared_ptr<BuiltInOutputConfig> config_;
    Engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>> neverRaised_;
};

}  // namespace Vantorel::FilteredLogger
