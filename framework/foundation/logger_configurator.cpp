/*
 * Supplies the logger with its output filter and category rules from the framework configuration,
 * and tells it when a patch has changed them. Load fetches the node and keeps it in a pointer
 * shared by the whole file, so until a load has succeeded AutogenerateCategories is false and
 * LoggerOutputConfig is null. The node picks its filter by the build kind, which is also shared
 * and is read anew at each call; it should therefore be set before the logger asks. The
 * registrations at the end describe the types and their fields to the engine.
 */
#include "framework/foundation/logger_configurator.hpp"

#include "framework/core/config_tools.hpp"

namespace Vantorel::FilteredLoggerConfigurator {
namespace {

// Stays Development until SetBuildKind is called, and applies to every node, not to one instance.
BuildKind buildKind = BuildKind::Development;
std::shared_ptr<LoggerConfiguratorConfigNode> loadedNode;

}  // namespace

// The release filter and the predefined group are changed here; the development and editor filters
// keep the struct's defaults, which are 0x7FFFFFFF and generated categories.
LoggerConfiguratorConfigNode::LoggerConfiguratorConfigNode() {
    releaseBuildFilterSettings.typeFilter = 6;  // Warnings and errors.
    releaseBuildFilterSettings.autogenerateCategories = false;
    predefinedCategories.name = "Predefined Categories";
    predefinedCategories.disableNameChanges = true;
    predefinedCategories.disableCategoriesChanges = true;
}

void LoggerConfiguratorConfigNode::SetBuildKind(BuildKind kind) {
    buildKind = kind;
}
BuildKind LoggerConfiguratorConfigNode::CurrentBuildKind() {
    return buildKind;
}

const BuildFilterSettings& LoggerConfiguratorConfigNode::CurrentBuildFilterSettings() const {
    switch (buildKind) {
        case BuildKind::Release:
            return releaseBuildFilterSettings;
        case BuildKind::Editor:
            return editorFilterSettings;
        // Development ends up here, as would a value outside the enum, so a reference is returned
        // in every case.
        default:
            return devBuildFilterSettings;
    }
}

const std::vector<FilteredLogger::Config::CategoryConfig>* LoggerConfiguratorConfigNode::Categories() const {
    // Joined on the first call and kept, so the returned pointer leads into this node and must not
    // outlive it. The order is predefined, custom, then the groups in turn, with duplicates kept:
    // 2 predefined, 1 custom and groups of 3 and 0 give 6 entries.
    if (!allCategories_) {
        allCategories_.emplace(predefinedCategories.categories);
        allCategories_->insert(allCategories_->end(), customCategories.begin(), customCategories.end());
        for (const auto& group : groupedCategories) {
            allCategories_->insert(allCategories_->end(), group.categories.begin(), group.categories.end());
        }
    }
    return &*allCategories_;
}

FilteredLogger::Severity LoggerConfiguratorConfigNode::TypeFilter() const {
    return static_cast<FilteredLogger::Severity>(CurrentBuildFilterSettings().typeFilter);
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
    return loadedNode && loadedNode->CurrentBuildFilterSettings().autogenerateCategories;
}

std::shared_ptr<FilteredLogger::ILoggerOutputConfig> LoggerConfiguratorOutputLoader::Load() {
    // Unsubscribes before the node is replaced. Otherwise a second Load that got the same node
    // would add the handler twice, and a patch to an earlier node would still reach this loader.
    if (loadedNode) {
        loadedNode->UpdatedExternally.RemoveAllOf(*this);
    }
    const auto config = Config::ConfigTools::LoadConfig();
    loadedNode =
        config ? config->GetConfigNode<LoggerConfiguratorConfigNode>(LoggerConfiguratorConfigNode::Key) : nullptr;
    if (loadedNode) {
        // Added under this loader, the owner that RemoveAllOf is given above. The callback reads
        // loadedNode when it runs instead of capturing it, so the node's event holds no shared
        // pointer back to the node.
        loadedNode->UpdatedExternally.Add(static_cast<const Engine::Tracked&>(*this), Engine::Event<>::Callback([this] {
                                              // Removed and added again, so the changed filter takes effect now.
                                              changed_.Raise(loadedNode, loadedNode);
                                          }));
    }
    return loadedNode;
}

std::shared_ptr<LoggerConfiguratorConfigNode> LoggerConfiguratorOutputLoader::LoggerOutputConfig() {
    return loadedNode;
}

LOGGER_OUTPUT_CONFIG_LOADER(LoggerConfiguratorOutputLoader,
                            "Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader");

}  // namespace Vantorel::FilteredLoggerConfigurator

ENGINE_ENUM(Vantorel::FilteredLogger::Severity, None, Info, Warning, Error, All);
ENGINE_TYPE(Vantorel::FilteredLogger::Config::CategoryConfig, Engine::NoBase,
            FIELDS(category, logTypeFilter, minimumPriority, readOnlyCategory));
ENGINE_TYPE(Vantorel::FilteredLoggerConfigurator::BuildFilterSettings, Engine::NoBase,
            FIELDS(outputType, typeFilter, autogenerateCategories));
ENGINE_TYPE(Vantorel::FilteredLoggerConfigurator::CategoryGroup, Engine::NoBase,
            FIELDS(disableNameChanges, disableCategoriesChanges, name, categories));
ENGINE_TYPE(Vantorel::FilteredLoggerConfigurator::LoggerConfiguratorConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(releaseBuildFilterSettings, devBuildFilterSettings, editorFilterSettings, predefinedCategories,
                   customCategories, groupedCategories));
ENGINE_TYPE(Vantorel::FilteredLoggerConfigurator::LoggerConfiguratorService, Vantorel::AsyncCoreService,
            INTERFACES(Vantorel::Logging::ILoggerConfiguratorService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));
