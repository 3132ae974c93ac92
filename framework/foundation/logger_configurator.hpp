#pragma once
// The logger's configuration from the framework's JSON configuration: one output filter per build kind and the
// category rules. Its loader replaces the built-in configuration and applies a patched node at once.

#include <memory>
#include <string>
#include <vector>

#include "framework/core/config.hpp"
#include "framework/core/core_service.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/foundation/logger.hpp"

namespace Vantorel::FilteredLoggerConfigurator {

/// The output filter of one build kind.
struct BuildFilterSettings {
    std::string outputType = FilteredLogger::EngineConsoleOutputName;
    uint32_t typeFilter = 0x7FFFFFFF;
    bool autogenerateCategories = true;
};

/// A named group of category rules, as editing tools arrange them.
struct CategoryGroup {
    bool disableNameChanges = false;
    bool disableCategoriesChanges = false;
    std::string name = "New Group";
    std::vector<FilteredLogger::Config::CategoryConfig> categories;
};

enum class BuildKind { Release, Development, Editor };

class LoggerConfiguratorConfigNode : public Config::ConfigNode, public FilteredLogger::ILoggerOutputConfig {
public:
    /// The section's key: the class's full name.
    static constexpr const char* Key = "Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode";

    LoggerConfiguratorConfigNode();

    BuildFilterSettings releaseBuildFilterSettings;
    BuildFilterSettings devBuildFilterSettings;
    BuildFilterSettings editorFilterSettings;
    CategoryGroup predefinedCategories;
    std::vector<FilteredLogger::Config::CategoryConfig> customCategories;
    std::vector<CategoryGroup> groupedCategories;

    /// The kind of program running, given by its launch (FrameworkLaunch::Prepare): a shipped game is Release;
    /// the desktop programs, tools and tests are Development.
    static void SetBuildKind(BuildKind kind);
    static BuildKind CurrentBuildKind();
    const BuildFilterSettings& CurrentBuildFilterSettings() const;

    const std::vector<FilteredLogger::Config::CategoryConfig>* Categories() const override;
    FilteredLogger::Severity TypeFilter() const override;
    std::string OutputProviderType() const override { return CurrentBuildFilterSettings().outputType; }
    bool DisableBuiltInOutput() const override { return true; }

private:
    mutable std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> allCategories_;
};

/// Hands the configured node to the logger, and tells it when a patch changed the node.
class LoggerConfiguratorOutputLoader : public Engine::Tracked, public FilteredLogger::ILoggerOutputConfigLoader {
public:
    Engine::Event<std::shared_ptr<FilteredLogger::ILoggerOutputConfig>,
                  std::shared_ptr<FilteredLogger::ILoggerOutputConfig>>&
    LoggerOutputConfigChangedFrom() override {
        return changed_;
    }
    bool AutogenerateCategories() const override;
    std::shared_ptr<FilteredLogger::ILoggerOutputConfig> Load() override;
    static std::shared_ptr<LoggerConfiguratorConfigNode> LoggerOutputConfig();

private:
    Engine::Event<std::shared_ptr<FilteredLogger::ILoggerOutputConfig>,
                  std::shared_ptr<FilteredLogger::ILoggerOutputConfig>>
        changed_;
};

class LoggerConfiguratorService : public AsyncCoreService, public Logging::ILoggerConfiguratorService {
public:
    std::shared_ptr<LoggerConfiguratorConfigNode> LoggerOutputConfig() const {
        return LoggerConfiguratorOutputLoader::LoggerOutputConfig();
    }

protected:
    void OnInitialize(std::function<void(bool)> finished) override { finished(true); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }
};

}  // namespace Vantorel::FilteredLoggerConfigurator
