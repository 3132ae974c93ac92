// The category-filtered logger: which outputs get which messages, and when text is built at all.

#include <gtest/gtest.h>

#include "engine/core/console.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/logger_outputs.hpp"

namespace Vantorel::FilteredLogger {
namespace {

// Drives the logger with test configurations and a recording output, so that filtering can be read
// from a list of messages instead of the console. A test calls UseLogger, which replaces the
// global logger, then logs through the static Log functions and inspects the shared list.
// Categories come from the source location of the calling function, which is why some callers are
// defined in namespaces and classes of their own. Other tests attach the real console output and
// compare message counts.
struct Written {
    std::string text;
    Severity severity;
};
// Shared by all recording outputs, because the logger creates them through a factory and a test
// never holds the instance. UseLogger empties it.
std::vector<Written> written;

/// Remembers what it is given.
class RecordingOutput : public ILoggerOutput {
public:
    // Both overloads record the same pair, so a message counts alike with or without a context
    // object.
    void Log(const std::string& message, uint32_t, Severity severity, const Engine::Object*) override {
        written.push_back({message, severity});
    }
    void Log(const std::string& message, uint32_t, Severity severity) override {
        written.push_back({message, severity});
    }
};

// A configuration with fixed answers. By default it has no category rules, switches the built-in
// output off and names the recording output, so a test mostly states just the severity filter.
class TestConfig : public ILoggerOutputConfig {
public:
    TestConfig(Severity filter, std::optional<std::vector<Config::CategoryConfig>> categories = {},
               bool disableBuiltIn = true, std::string output = "Test.RecordingOutput")
        : filter_(filter), categories_(std::move(categories)), disable_(disableBuiltIn), output_(std::move(output)) {}
    const std::vector<Config::CategoryConfig>* Categories() const override {
        // Null means that there are no rules at all and the type filter decides alone; a list that
        // is present is handed out by address and stays owned by this object.
        return categories_ ? &*categories_ : nullptr;
    }
    Severity TypeFilter() const override { return filter_; }
    std::string OutputProviderType() const override { return output_; }
    bool DisableBuiltInOutput() const override { return disable_; }

private:
    Severity filter_;
    std::optional<std::vector<Config::CategoryConfig>> categories_;
    bool disable_;
    std::string output_;
};

// Hands out one given configuration and exposes its change event publicly, so that a test can
// announce a change by hand.
class TestLoader : public ILoggerOutputConfigLoader {
public:
    explicit TestLoader(std::shared_ptr<ILoggerOutputConfig> config) : config_(std::move(config)) {}
    Engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>>&
    LoggerOutputConfigChangedFrom() override {
        return changed;
    }
    bool AutogenerateCategories() const override { return true; }
    std::shared_ptr<ILoggerOutputConfig> Load() override { return config_; }

    Engine::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>> changed;

private:
    std::shared_ptr<ILoggerOutputConfig> config_;
};

/// Puts a logger with the built-in loader and, when given, one more configuration in place.
TestLoader* UseLogger(std::shared_ptr<ILoggerOutputConfig> config) {
    // The name equals the default output name in TestConfig; it is registered before the logger is
    // built so that the configuration can be resolved to this factory.
    LoggerOutputTypes::Register("Test.RecordingOutput", [] { return std::make_unique<RecordingOutput>(); });
    std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders;
    loaders.push_back(std::make_unique<BuiltInOutputConfigLoader>());
    // Stays null when no configuration is given, so only callers that passed one may use the
    // returned pointer.
    TestLoader* loader = nullptr;
    if (config) {
        auto owned = std::make_unique<TestLoader>(std::move(config));
        // The raw pointer is taken before ownership moves into the list and on to the logger. It
        // is usable only while that logger is in place, so the next UseLogger ends its life.
        loader = owned.get();
        loaders.push_back(std::move(owned));
    }
    Log::Replace(std::make_unique<Logger>(std::move(loaders)));
    // Emptied after the replacement, so anything written while the logger was being built is not
    // counted.
    written.clear();
    return loader;
}

// The default minimum of 0 lets every priority pass, since priorities are unsigned.
Config::CategoryConfig Rule(std::string category, Severity filter, uint32_t minimumPriority = 0) {
    return {std::move(category), filter, minimumPriority, false};
}

}  // namespace
}  // namespace Vantorel::FilteredLogger

// Callers in the namespaces and classes whose categories the rules name.
namespace Vantorel::Utility {
// The Log calls must stay inside these member functions: the category is taken from the place of
// the call, so moving one into a shared helper would change which rule matches.
struct FileUtility {
    static void ReadTextFile() { Log::Warning("file"); }
};
struct ReflectionUtility {
    static void CreateInstance() { Log::Warning("reflection"); }
};
}  // namespace Vantorel::Utility

// Passes the priority on, so that a rule with a minimum priority can be tried from both sides of
// its limit.
struct GameManager {
    static void StartGameplay(uint32_t priority) { Vantorel::Log::Info("game", priority); }
};

namespace Vantorel::FilteredLogger {
namespace {

TEST(Logger, CategoriesAreThePrefixesOfTheCaller) {
    std::vector<std::string> seen;
    struct Probe {
        // A default argument is evaluated where the function is called, so the location is that of
        // the test body and not of Here itself.
        static std::vector<std::string> Here(std::source_location at = std::source_location::current()) {
            return CategoriesOf(at);
        }
    };
    seen = Probe::Here();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "Vantorel");
    EXPECT_EQ(seen[1], "Vantorel.FilteredLogger");
    // The probe's class sits in an unnamed namespace, which adds no category.
    EXPECT_EQ(seen.back(), "Vantorel.FilteredLogger.Logger_CategoriesAreThePrefixesOfTheCaller_Test.TestBody");
    // Two namespaces, the test class and its TestBody method.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Logger, SeverityFilterWithoutCategories) {
    UseLogger(std::make_shared<TestConfig>(Severity::Warning | Severity::Error));
    Log::Info("dropped");
    Log::Warning("kept warning");
    Log::Error("kept error");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].text, "kept warning");
    EXPECT_EQ(written[1].severity, Severity::Error);
}

TEST(Logger, TheDeepestMatchingRuleDecides) {
    // "file" passes by the FileUtility rule although the shorter Vantorel.Utility rule admits only
    // errors. The reflection warning has just that shorter rule and is dropped. For GameManager,
    // priority 4 is below the minimum of 5 and priority 5 meets it; the StartGameplay rule does
    // not match.
    UseLogger(std::make_shared<TestConfig>(
        kPassEverything,
        std::vector{Rule("Vantorel.Utility", Severity::Error), Rule("Vantorel.Utility.FileUtility", Severity::All),
                    Rule("GameManager", Severity::All, 5), Rule("GameManager.StartGameplay", Severity::None)}));
    Utility::FileUtility::ReadTextFile();
    Utility::ReflectionUtility::CreateInstance();
    GameManager::StartGameplay(4);
    GameManager::StartGameplay(5);  // A class without namespace has only its own name as category.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].text, "file");
    EXPECT_EQ(written[1].text, "game");
}

TEST(Logger, TextIsBuiltOncePerAcceptingOutput) {
    auto* loader = UseLogger(std::make_shared<TestConfig>(Severity::Error));
    // A second entry with the same output type and filter, so that an error is accepted twice.
    Log::Logger()->AddConfig(std::make_shared<TestConfig>(Severity::Error));
    int built = 0;
    // Passing a function instead of a string delays building the text until an output accepts the
    // message; no entry accepts a warning here, so it never runs.
    Log::Warning([&] {
        ++built;
        return std::string("never");
    });
    EXPECT_EQ(built, 0);
    Log::Error([&] {
        ++built;
        return std::string("twice");
    });
    EXPECT_EQ(built, 2);
    // Both entries share one output instance, so it wrote the message twice.
    EXPECT_EQ(written.size(), 2u);
    // 10 becomes "0A" and is padded on the left to four characters, 7 is padded on the right to
    // three, and doubled braces give single ones.
    Log::ErrorFormat("{0} is {1,4:X2}|{2,-3}|{{}}", "mask", 10, 7);
    EXPECT_EQ(written.back().text, "mask is   0A|7  |{}");
    // With one argument only index 0 exists, so formatting index 1 fails as soon as an output
    // wants the text.
    EXPECT_THROW(Log::ErrorFormat("{1}", "only one"), Engine::FormatError);
    EXPECT_NO_THROW(Log::InfoFormat("{1}", "only one"));  // Not formatted: nobody accepts it.
    (void)loader;
}

TEST(Logger, ABuiltInEntryReturnsWhenTheConfigurationThatDisabledItGoes) {
    auto config = std::make_shared<TestConfig>(Severity::Warning);
    auto* loader = UseLogger(config);
    auto* logger = Log::Logger();
    // Two loaders are in place, yet one entry remains, because the test configuration disables the
    // built-in one.
    ASSERT_EQ(logger->OutputConfigurations().size(), 1u);
    EXPECT_EQ(logger->DefaultOutputConfiguration()->config, config);
    EXPECT_FALSE(Log::CanDisplayLog(Severity::Info));
    EXPECT_TRUE(Log::CanDisplayLog(Severity::Warning));

    // Null takes the place of the old configuration, so its entry goes and nothing disables the
    // built-in output any longer.
    loader->changed.Raise(nullptr, config);
    const auto entries = logger->OutputConfigurations();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const BuiltInOutputConfig*>(entries[0]->config.get()));
    EXPECT_EQ(logger->DefaultOutputConfiguration(), entries[0]);
    EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
}

TEST(Logger, RefusesAConfigurationTwiceAndDuplicateRules) {
    auto config = std::make_shared<TestConfig>(
        kPassEverything, std::vector{Rule("A", Severity::None), Rule("A", Severity::All), Rule("A.B", Severity::All)},
        true, EngineConsoleOutput::kFullName);
    std::vector<std::string> warned;
    // Subscribed before UseLogger, because the duplicate warning is raised while the logger is
    // being built. The handler refers to a local list and is therefore removed again.
    const auto subscription =
        Engine::Console::MessageLogged().Add([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Warning) {
                warned.push_back(message);
            }
        });
    UseLogger(config);
    Engine::Console::MessageLogged().Remove(subscription);
    // The configuration is named by its dotted full name, and each repeated name is listed once.
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0],
              "Output config 'Vantorel.FilteredLogger.TestConfig' contains duplicate categories:\nA\nFirst found "
              "category will be used and duplicates will be removed. Remove duplicates from config to get rid of "
              "this warning.");
    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    Log::AddConfig(config);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);
    const auto entries = Log::Logger()->OutputConfigurations();
    ASSERT_EQ(entries.size(), 1u);
    // Three rules came in and the second "A" was removed.
    ASSERT_EQ(entries[0]->sortedCategories.size(), 2u);
    EXPECT_EQ(entries[0]->sortedCategories[0].category, "A.B");                // Deepest first.
    EXPECT_EQ(entries[0]->sortedCategories[1].logTypeFilter, Severity::None);  // The first "A" is kept.
}

TEST(Logger, WithoutLoadersEverythingIsDropped) {
    Log::Replace(std::make_unique<Logger>(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>>{}));
    EXPECT_TRUE(Log::AutogenerateCategories());
    EXPECT_TRUE(Log::Logger()->OutputConfigurations().empty());
    // With no entries the answer is still yes, although the message logged below reaches no
    // output.
    EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
    const int infos = Engine::Console::Count(Engine::LogType::Info);
    Log::Info("nobody hears this");
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Info), infos);
}

TEST(Logger, OutputsWriteOnlySingleSeverities) {
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    EngineConsoleOutput console;
    // All combines several severities and matches no single console type, so the error count rises
    // only through the second call.
    console.Log("all", 0, Severity::All);
    console.Log("error", 0, Severity::Error, nullptr);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);
    // The flags stand for info, warning and error in that order.
    EXPECT_EQ(Config::CategoryConfig::EvaluateSeverityFilter(true, false, true), Severity::Info | Severity::Error);
}

TEST(Logger, TheDefaultLoggerWritesToTheConsole) {
    ASSERT_NE(Log::Logger(), nullptr);  // Made first: making it reads the configuration, which may warn.
    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    EXPECT_TRUE(Log::IsCreated());
    Log::Warning("through the built-in output");
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);
    EXPECT_TRUE(Log::IsCreated());
}

}  // namespace
}  // namespace Vantorel::FilteredLogger
