#pragma once
// The framework's category-filtered logger. Every message goes once to each output whose configuration accepts
// it; a configuration filters by severity and, optionally, by the caller's category: the dot-separated prefixes of
// "Namespace.Class.Method" of the code that logged. Text is built only for outputs that accept it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/macros.hpp"
#include "engine/core/object.hpp"

namespace Vantorel::FilteredLogger {

/// Flags; a message carries exactly one of Info, Warning, Error.
enum class Severity : uint32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

constexpr Severity operator|(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool Overlaps(Severity a, Severity b) {
    return (static_cast<uint32_t>(a) & static_cast<uint32_t>(b)) != 0;
}

/// The full name of the output that writes to the engine console.
inline constexpr const char* EngineConsoleOutputName = "Vantorel.FilteredLogger.EngineConsoleOutput";

/// The default of every filter: every bit of a signed 32-bit value, which passes every severity.
inline constexpr Severity kPassEverything = static_cast<Severity>(0x7FFFFFFF);

namespace Config {

/// One filter rule for the callers of one category.
struct CategoryConfig {
    std::string category;
    Severity logTypeFilter = kPassEverything;
    uint32_t minimumPriority = 0;
    bool readOnlyCategory = false;  ///< An editing aid only; it does not filter.

    static Severity EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError);
    static Severity EvaluateSeverityFilter(const std::array<bool, 3>& infoWarningError);
};

}  // namespace Config

/// Where a message's text goes.
class ILoggerOutput {
public:
    virtual ~ILoggerOutput() = default;
    virtual void Log(const std::string& message, uint32_t priority, Severity severity,
                     const Engine::Object* context) = 0;
    virtual void Log(const std::string& message, uint32_t priority, Severity severity) = 0;
};

/// An output configuration as a loader supplies it.
class ILoggerOutputConfig {
public:
    virtual ~ILoggerOutputConfig() = default;
    /// Null when the configuration has no category rules.
    virtual const std::vector<Config::CategoryConfig>* Categories() const = 0;
    virtual Severity TypeFilter() const = 0;
    /// The full name of the output class to write with, as registered with `LoggerOutputTypes`.
    virtual std::string OutputProviderType() const = 0;
    /// While this configuration is present, the built-in one is out of service.
    virtual bool DisableBuiltInOutput() const = 0;
};

/// Supplies one output configuration, and says when it changed.
class ILoggerOutputConfigLoader {
public:
    virtual ~ILoggerOutputConfigLoader() = default;
    /// (new configuration, old configuration); either may be null.
    virtual Engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>&
    LoggerOutputConfigChangedFrom() = 0;
    virtual bool AutogenerateCategories() const = 0;
    virtual std::shared_ptr<ILoggerOutputConfig> Load() = 0;
};

/// The output classes that configurations can name, by full name.
class LoggerOutputTypes {
public:
    using Factory = std::function<std::unique_ptr<ILoggerOutput>()>;
    static void Register(std::string fullName, Factory factory);
    /// Null when the name is unknown.
    static std::unique_ptr<ILoggerOutput> Create(const std::string& fullName);
};

/// The loader classes the logger creates when it starts, kept in the order of their names.
class LoggerOutputConfigLoaders {
public:
    using Factory = std::function<std::unique_ptr<ILoggerOutputConfigLoader>()>;
    static bool Register(std::string fullName, Factory factory);
    static std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> CreateAll();
};

/// Registers a loader class at static initialisation: LOGGER_OUTPUT_CONFIG_LOADER(MyLoader, "Vantorel.MyLoader").
#define LOGGER_OUTPUT_CONFIG_LOADER(Class, FullName)                                                    \
    [[maybe_unused]] static const bool ENGINE_UNIQUE(loggerLoaderRegistered_) =                         \
        ::Vantorel::FilteredLogger::LoggerOutputConfigLoaders::Register(FullName, [] {                  \
            return std::unique_ptr<::Vantorel::FilteredLogger::ILoggerOutputConfigLoader>(new Class()); \
        })

/// A message's categories: the dot-separated prefixes of the caller's "Namespace.Class.Method".
std::vector<std::string> CategoriesOf(const std::source_location& where);

class Logger : public Engine::Tracked {
public:
    static constexpr uint32_t DefaultPriority = 0;

    /// One entry of the logger's list: a configuration, its output and its prepared rules.
    struct OutputConfiguration {
        std::shared_ptr<ILoggerOutputConfig> config;
        std::shared_ptr<ILoggerOutput> output;  ///< Null when the named output class could not be created.
        std::vector<Config::CategoryConfig> sortedCategories;
    };
    using Entry = std::shared_ptr<const OutputConfiguration>;

    /// Creates every registered loader and adds what each one loads.
    Logger();
    /// A logger with the given loaders instead of the registered ones.
    explicit Logger(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders);
    ~Logger() override;
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// Writes `message` to every accepting output.
    void Log(std::string_view message, uint32_t priority, Severity severity, const Engine::Object* context,
             const std::source_location& where);
    /// Calls `build` once for every accepting output, never when none accepts.
    void Log(const std::function<std::string()>& build, uint32_t priority, Severity severity,
             const Engine::Object* context, const std::source_location& where);

    void AddConfig(std::shared_ptr<ILoggerOutputConfig> config);
    void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);

    /// Against the default entry; true when there is none.
    bool CanDisplayLog(uint32_t priority, Severity severity,
                       const std::source_location& where = std::source_location::current()) const;
    /// Against the entry made from `config`; true when there is none.
    bool CanDisplayLog(const ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                       const std::source_location& where = std::source_location::current()) const;

    bool AutogenerateCategories() const { return autogenerateCategories_; }
    void SetAutogenerateCategories(bool value) { autogenerateCategories_ = value; }
    Entry DefaultOutputConfiguration() const;
    /// The entries in the order messages are offered to them.
    std::vector<Entry> OutputConfigurations() const;
    const std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>& Loaders() const { return loaders_; }

private:
    void LoadOutputsConfigs();
    void OnLoaderConfigChanged(std::shared_ptr<ILoggerOutputConfig> newConfig,
                               std::shared_ptr<ILoggerOutputConfig> oldConfig);
    Entry ProcessConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
    void UpdateDefaultOutputConfiguration();
    bool Accepts(const Entry& entry, uint32_t priority, Severity severity, const std::source_location& where,
                 std::optional<std::vector<std::string>>& categories) const;
    template <class Write>
    void Dispatch(uint32_t priority, Severity severity, const std::source_location& where, Write write);

    std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders_;
    bool autogenerateCategories_ = false;

    // Any thread may log while the main thread changes the list: it is replaced whole, under the lock.
    mutable std::mutex mutex_;
    std::shared_ptr<const std::vector<Entry>> entries_;
    Entry builtIn_;
    Entry default_;
};

}  // namespace Vantorel::FilteredLogger
