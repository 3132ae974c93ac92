/*
 * Turns a log call into writes on each accepting output and keeps the list of configurations that
 * decides this. Loaders come from a registry and supply configurations; ProcessConfig turns each
 * into an entry with an output and prepared rules, and AddConfig and RemoveConfig publish a new
 * list under the mutex. Both Log overloads go through Dispatch, which takes the current list and
 * asks Accepts about each entry, matching rules against categories that CategoriesOf derives from
 * the caller's function name. The list is replaced and not edited in place, so a thread that is
 * still dispatching keeps the one it took.
 */
#include "framework/foundation/logger.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "framework/foundation/logger_outputs.hpp"

namespace Vantorel::FilteredLogger {

// Packs the three switches into the Severity bits: info and error without warning give 1 | 4 = 5.
// With all three off the result is None, which overlaps no severity and so rejects every message.
Severity Config::CategoryConfig::EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError) {
    uint32_t filter = 0;
    filter |= logInfo ? 1u : 0u;
    filter |= logWarning ? 2u : 0u;
    filter |= logError ? 4u : 0u;
    return static_cast<Severity>(filter);
}

Severity Config::CategoryConfig::EvaluateSeverityFilter(const std::array<bool, 3>& infoWarningError) {
    return EvaluateSeverityFilter(infoWarningError[0], infoWarningError[1], infoWarningError[2]);
}

// ---------------------------------------------------------------------------------------------------------------
// Registries of output and loader classes. Plain statics behind functions, filled at static initialisation.

namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation of other source files find a ready mutex whatever order those files are
// initialised in. It guards both factory maps.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared map, so callers must hold RegistryMutex for as long as they
// use it. The built-in entries are in place before the first Register call can add to them or
// replace them.
std::map<std::string, LoggerOutputTypes::Factory>& OutputFactories() {
    static std::map<std::string, LoggerOutputTypes::Factory> factories{
        {EngineConsoleOutput::kFullName, [] { return std::make_unique<EngineConsoleOutput>(); }},
        {ConsoleOutput::kFullName, [] { return std::make_unique<ConsoleOutput>(); }},
        // The names older configurations use.
        {"Vantorel.FilteredLogger.Output.EngineConsoleOutput", [] { return std::make_unique<EngineConsoleOutput>(); }},
        {"Vantorel.FilteredLogger.Output.ConsoleOutput", [] { return std::make_unique<ConsoleOutput>(); }},
    };
    return factories;
}

std::map<std::string, LoggerOutputConfigLoaders::Factory>& LoaderFactories() {
    static std::map<std::string, LoggerOutputConfigLoaders::Factory> factories{
        {BuiltInOutputConfigLoader::kFullName, [] { return std::make_unique<BuiltInOutputConfigLoader>(); }},
    };
    return factories;
}

// Counts dots plus one: "A.B.C" gives 3 and "A" gives 1. An empty category also gives 1.
// ProcessConfig uses this as the depth of a rule.
size_t SegmentCount(std::string_view category) {
    return std::ranges::count(category, '.') + 1;
}

/// "void A::B::C<int>::Run(int) const" gives "A.B.C.Run": the qualified name before the parameter list, without
/// template arguments, the return type or what a lambda adds.
std::string QualifiedName(std::string_view fullSignature) {
    std::string cleaned(fullSignature);
    constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    // This has to go before the scan below: the '(' in the marker would otherwise be taken for the
    // start of the parameter list. The loop removes repeated markers from nested anonymous
    // namespaces too.
    for (size_t at = cleaned.find(kAnonymous); at != std::string::npos; at = cleaned.find(kAnonymous)) {
        cleaned.erase(at, kAnonymous.size());
    }
    const std::string_view signature = cleaned;
    // The parameter list is the first '(' outside template brackets.
    int depth = 0;
    // Without a '(' at depth 0 the whole signature is kept. The depth matters for a name such as
    // "void A::B<void(int)>::Run(int)", where the first '(' belongs to a template argument and
    // must be passed over.
    size_t open = signature.size();
    for (size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    std::string_view head = signature.substr(0, open);
    // The return type ends at the last blank outside template brackets.
    depth = 0;
    // Stays 0 when there is no return type, as with a constructor. For "std::map<int, int> A::Run"
    // the blank after the comma is at depth 1 and is ignored, so the name starts at "A".
    size_t nameStart = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            nameStart = i + 1;
        }
    }
    head = head.substr(nameStart);
    std::string name;
    depth = 0;
    // Copies what lies outside template brackets and writes each "::" as one dot, skipping its
    // second colon. "A::B<int>::Run" becomes "A.B.Run".
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0) {
            if (c == ':' && i + 1 < head.size() && head[i + 1] == ':') {
                name += '.';
                ++i;
            } else {
                name += c;
            }
        }
    }
    return name;
}

}  // namespace

// Registering a name again replaces the earlier factory, including a built-in one. Outputs that
// were already created are not affected.
void LoggerOutputTypes::Register(std::string fullName, Factory factory) {
    std::lock_guard lock(RegistryMutex());
    OutputFactories()[std::move(fullName)] = std::move(factory);
}

std::unique_ptr<ILoggerOutput> LoggerOutputTypes::Create(const std::string& fullName) {
    Factory factory;
    {
        // The lock covers the lookup and the copy of the factory, but not the call to it. The
        // mutex is not recursive, so a factory that itself used the registry would deadlock if it
        // ran under the lock.
        std::lock_guard lock(RegistryMutex());
        const auto found = OutputFactories().find(fullName);
        if (found == OutputFactories().end()) {
            return nullptr;
        }
        factory = found->second;
    }
    return factory();
}

// The constant true result gives the registration macro a value to initialise a static with, which
// is what makes the call run at static initialisation.
bool LoggerOutputConfigLoaders::Register(std::string fullName, Factory factory) {
    std::lock_guard lock(RegistryMutex());
    LoaderFactories()[std::move(fullName)] = std::move(factory);
    return true;
}

std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> LoggerOutputConfigLoaders::CreateAll() {
    // The factories are copied out in the map's key order and run after the lock is released, so a
    // loader's constructor may use the registry. That order becomes the order in which the logger
    // loads and lists configurations.
    std::vector<Factory> factories;
    {
        std::lock_guard lock(RegistryMutex());
        for (const auto& [name, factory] : LoaderFactories()) {
            factories.push_back(factory);
        }
    }
    std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders;
    for (const auto& factory : factories) {
        try {
            // A factory may return null; such a loader is left out, so the code that walks
            // loaders_ can dereference each element without a check.
            if (auto loader = factory()) {
                loaders.push_back(std::move(loader));
            }
        } catch (...) {
            // A loader that cannot be created contributes nothing; the logger must come up regardless.
        }
    }
    return loaders;
}

// "A.B.C.Run" gives "A", "A.B", "A.B.C" and "A.B.C.Run", so a rule may name a namespace, a class
// or a single method. A name without dots, such as "main", gives just itself, and an empty name
// gives no categories.
std::vector<std::string> CategoriesOf(const std::source_location& where) {
    const std::string name = QualifiedName(where.function_name());
    std::vector<std::string> categories;
    if (name.empty()) {
        return categories;
    }
    const size_t dots = std::ranges::count(name, '.');
    if (dots == 1) {
        // "Class.Method" without a namespace: the class alone is the category.
        categories.push_back(name.substr(0, name.find('.')));
        return categories;
    }
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        categories.push_back(name.substr(0, dot));
    }
    categories.push_back(name);
    return categories;
}

// ---------------------------------------------------------------------------------------------------------------

Logger::Logger() : Logger(LoggerOutputConfigLoaders::CreateAll()) {}

// entries_ starts as an empty list and not as null, because AddConfig copies *entries_ while the
// loaders are still being read.
Logger::Logger(std::vector<std::unique_ptr<ILoggerOutputConfigLoader>> loaders)
    : loaders_(std::move(loaders)), entries_(std::make_shared<std::vector<Entry>>()) {
    LoadOutputsConfigs();
    const auto entries = OutputConfigurations();
    for (const auto& entry : entries) {
        if (dynamic_cast<const BuiltInOutputConfig*>(entry->config.get())) {
            builtIn_ = entry;
            break;
        }
    }
    const bool disabled =
        std::ranges::any_of(entries, [](const Entry& entry) { return entry->config->DisableBuiltInOutput(); });
    // builtIn_ is still null while the loaders run, so AddConfig cannot take the built-in entry
    // out then; it is done here once all entries are known. builtIn_ keeps the entry alive so that
    // RemoveConfig can put it back later.
    if (builtIn_ && disabled) {
        auto next = std::make_shared<std::vector<Entry>>(entries);
        std::erase(*next, builtIn_);
        std::lock_guard lock(mutex_);
        entries_ = std::move(next);
    }
}

// The destructor body runs before the members are destroyed, so the loaders still exist and this
// logger's handlers can be taken off their events.
Logger::~Logger() {
    for (const auto& loader : loaders_) {
        loader->LoggerOutputConfigChangedFrom().RemoveAllOf(*this);
    }
}

void Logger::LoadOutputsConfigs() {
    // With no loaders there is nobody to ask, so categories are switched on. Otherwise Accepts
    // would ignore the category rules of configurations passed to AddConfig directly.
    if (loaders_.empty()) {
        autogenerateCategories_ = true;
        return;
    }
    bool autogenerate = false;
    for (const auto& loader : loaders_) {
        loader->LoggerOutputConfigChangedFrom().Add(*this, &Logger::OnLoaderConfigChanged);
        if (!loader->Load()) {
            continue;
        }
        AddConfig(loader->Load());
        autogenerate |= loader->AutogenerateCategories();
    }
    // One loader that supplied a configuration and wants categories is enough to switch them on
    // for the whole logger, since the flag is shared by all entries.
    autogenerateCategories_ = autogenerate;
}

void Logger::OnLoaderConfigChanged(std::shared_ptr<ILoggerOutputConfig> newConfig,
                                   std::shared_ptr<ILoggerOutputConfig> oldConfig) {
    // The old configuration goes first. If the same object arrives as both old and new after being
    // changed in place, adding it first would be refused as already loaded; this order rebuilds
    // its entry with freshly sorted rules.
    if (oldConfig) {
        RemoveConfig(oldConfig);
    }
    if (newConfig) {
        AddConfig(newConfig);
    }
    bool autogenerate = false;
    for (const auto& loader : loaders_) {
        autogenerate |= loader->AutogenerateCategories();
    }
    autogenerateCategories_ = autogenerate;
}

// Returns a copy of the list, so callers can iterate without the lock while another thread
// replaces it. The entries themselves are shared and const.
std::vector<Logger::Entry> Logger::OutputConfigurations() const {
    std::lock_guard lock(mutex_);
    return *entries_;
}

Logger::Entry Logger::DefaultOutputConfiguration() const {
    std::lock_guard lock(mutex_);
    return default_;
}

// Builds an entry without adding it to the list, and returns null when the same configuration
// object is already there. It must be called without mutex_ held, because it takes the lock for
// its snapshot and again when it logs a warning.
Logger::Entry Logger::ProcessConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
    const auto entries = OutputConfigurations();
    if (std::ranges::any_of(entries, [&](const Entry& entry) { return entry->config == config; })) {
        Log("You are trying to load already loaded config.", DefaultPriority, Severity::Warning, nullptr,
            std::source_location::current());
        return nullptr;
    }
    auto entry = std::make_shared<OutputConfiguration>();
    entry->config = config;
    const std::string outputType = config->OutputProviderType();
    const auto sharing = std::ranges::find_if(
        entries, [&](const Entry& other) { return other->config->OutputProviderType() == outputType; });
    // Configurations that name the same output type share one output object. If the name is
    // unknown, output stays null: the entry still joins the list, but Dispatch skips it.
    if (sharing != entries.end() && (*sharing)->output) {
        entry->output = (*sharing)->output;
    } else {
        entry->output = LoggerOutputTypes::Create(outputType);
    }
    if (const auto* categories = config->Categories()) {
        // Deepest first; equally deep rules keep the configuration's order.
        std::vector<size_t> order(categories->size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // Accepts takes the first matching rule, so the order decides which one wins. Rules "A",
        // "A.B.C", "A.B" are ordered 1, 2, 0, putting the most specific first. The index as
        // tie-breaker gives equal depths a fixed order, which std::ranges::sort alone does not
        // promise.
        std::ranges::sort(order, [&](size_t a, size_t b) {
            const size_t depthA = SegmentCount((*categories)[a].category);
            const size_t depthB = SegmentCount((*categories)[b].category);
            return depthA != depthB ? depthA > depthB : a < b;
        });
        for (const size_t i : order) {
            entry->sortedCategories.push_back((*categories)[i]);
        }
    }
    std::vector<std::string> duplicates;
    std::vector<Config::CategoryConfig> unique;
    // Rules with the same category have the same depth, so the first one met here is also the
    // first in the configuration, and it is the one kept. A name that occurs three times is still
    // reported once.
    for (const auto& rule : entry->sortedCategories) {
        const bool seen = std::ranges::any_of(unique, [&](const auto& kept) { return kept.category == rule.category; });
        if (!seen) {
            unique.push_back(rule);
        } else if (std::ranges::find(duplicates, rule.category) == duplicates.end()) {
            duplicates.push_back(rule.category);
        }
    }
    if (!duplicates.empty()) {
        // typeid on a reference to a polymorphic class yields the dynamic type, so the warning
        // names the concrete configuration class and not the interface.
        const ILoggerOutputConfig& configObject = *config;
        // The dotted full name ("Vantorel.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode"), not the
        // compiler's mangled one.
        const std::string configName = Engine::Detail::FullNameOf(typeid(configObject));
        // The lambda captures locals by reference, which works because Log calls it before
        // returning. The new entry is not in the list yet, so the warning goes to the outputs of
        // earlier entries.
        Log(
            [&] {
                std::string text = "Output config '" + configName + "' contains duplicate categories:\n";
                for (const auto& name : duplicates) {
                    text += name + "\n";
                }
                return text +
                       "First found category will be used and duplicates will be removed. Remove duplicates from "
                       "config to get rid of this warning.";
            },
            DefaultPriority, Severity::Warning, nullptr, std::source_location::current());
    }
    entry->sortedCategories = std::move(unique);
    return entry;
}

// A null or already loaded configuration changes nothing. ProcessConfig and
// UpdateDefaultOutputConfiguration both lock mutex_ themselves, so they have to stay outside the
// locked block.
void Logger::AddConfig(std::shared_ptr<ILoggerOutputConfig> config) {
    if (!config) {
        return;
    }
    const auto entry = ProcessConfig(config);
    if (!entry) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Works on a copy and then swaps the pointer, because a Dispatch on another thread may be
        // walking the old list without the lock.
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        if (config->DisableBuiltInOutput() && builtIn_) {
            std::erase(*next, builtIn_);
        }
        next->push_back(entry);
        entries_ = std::move(next);
    }
    UpdateDefaultOutputConfiguration();
}

void Logger::RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config) {
    {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<std::vector<Entry>>(*entries_);
        const auto found = std::ranges::find_if(*next, [&](const Entry& entry) { return entry->config == config; });
        if (found == next->end()) {
            return;
        }
        next->erase(found);
        // Checked after the erase, so only the remaining entries count. With two disabling
        // configurations, removing the first leaves the built-in entry out; removing the second
        // brings it back, at the end of the list.
        const bool stillDisabled =
            std::ranges::any_of(*next, [](const Entry& entry) { return entry->config->DisableBuiltInOutput(); });
        if (config->DisableBuiltInOutput() && !stillDisabled && builtIn_) {
            next->push_back(builtIn_);
        }
        entries_ = std::move(next);
    }
    UpdateDefaultOutputConfiguration();
}

// Has to run after each change to the list, since default_ is a cached choice: the first entry
// that disables the built-in output, or else builtIn_, which may be null.
void Logger::UpdateDefaultOutputConfiguration() {
    std::lock_guard lock(mutex_);
    const auto disabling =
        std::ranges::find_if(*entries_, [](const Entry& entry) { return entry->config->DisableBuiltInOutput(); });
    default_ = disabling != entries_->end() ? *disabling : builtIn_;
}

// Checks run from cheap to costly: the severity filter, then whether there are rules, then the
// categories. `categories` belongs to the caller and is filled at most once, so one message
// offered to several entries has its function name parsed a single time.
bool Logger::Accepts(const Entry& entry, uint32_t priority, Severity severity, const std::source_location& where,
                     std::optional<std::vector<std::string>>& categories) const {
    if (!entry) {
        return true;
    }
    if (!Overlaps(severity, entry->config->TypeFilter())) {
        return false;
    }
    if (entry->sortedCategories.empty()) {
        return true;
    }
    if (!categories) {
        // With generation off there is nothing to match rules against, so category rules are
        // ignored and the severity filter alone decides.
        if (!autogenerateCategories_) {
            return true;
        }
        categories = CategoriesOf(where);
    }
    if (categories->empty()) {
        return true;
    }
    // Names are compared whole, so a rule "A.B" matches a caller in "A.B.C" through the prefix
    // "A.B", but not one in "A.Bc". A message that no rule covers is accepted.
    const auto rule = std::ranges::find_if(entry->sortedCategories, [&](const Config::CategoryConfig& rule) {
        return std::ranges::find(*categories, rule.category) != categories->end();
    });
    if (rule == entry->sortedCategories.end()) {
        return true;
    }
    // The deepest matching rule decides alone. If "A.B" allows Error (4) and "A" allows
    // everything, an Info (1) from "A.B.Run" is rejected, as 1 & 4 is 0 and "A" is not consulted.
    // A priority equal to the minimum passes.
    return Overlaps(severity, rule->logTypeFilter) && priority >= rule->minimumPriority;
}

bool Logger::CanDisplayLog(uint32_t priority, Severity severity, const std::source_location& where) const {
    std::optional<std::vector<std::string>> categories;
    return Accepts(DefaultOutputConfiguration(), priority, severity, where, categories);
}

bool Logger::CanDisplayLog(const ILoggerOutputConfig& config, uint32_t priority, Severity severity,
                           const std::source_location& where) const {
    const auto entries = OutputConfigurations();
    // The configuration is found by address, so an equal but separate object counts as not loaded
    // and yields true. The same goes for a built-in configuration whose entry is currently out of
    // the list.
    const auto found =
        std::ranges::find_if(entries, [&](const Entry& entry) { return entry->config.get() == &config; });
    if (found == entries.end()) {
        return true;
    }
    std::optional<std::vector<std::string>> categories;
    return Accepts(*found, priority, severity, where, categories);
}

// Can be defined in this source file because it is private and both instantiations, from the two
// Log overloads, are here.
template <class Write>
void Logger::Dispatch(uint32_t priority, Severity severity, const std::source_location& where, Write write) {
    std::shared_ptr<const std::vector<Entry>> entries;
    {
        // The lock is held just long enough to copy the pointer, which keeps that list alive for
        // the loop. Outputs and message builders then run unlocked, so they can call back into the
        // logger without blocking on mutex_.
        std::lock_guard lock(mutex_);
        entries = entries_;
    }
    std::optional<std::vector<std::string>> categories;
    for (const auto& entry : *entries) {
        if (entry->output && Accepts(entry, priority, severity, where, categories)) {
            write(*entry->output);
        }
    }
}

void Logger::Log(std::string_view message, uint32_t priority, Severity severity, const Engine::Object* context,
                 const std::source_location& where) {
    Dispatch(priority, severity, where, [&](ILoggerOutput& output) {
        // The string is made inside the callback, so a message that no entry accepts costs no
        // copy. A null context selects the overload without one.
        const std::string text(message);
        context ? output.Log(text, priority, severity, context) : output.Log(text, priority, severity);
    });
}

void Logger::Log(const std::function<std::string()>& build, uint32_t priority, Severity severity,
                 const Engine::Object* context, const std::source_location& where) {
    Dispatch(priority, severity, where, [&](ILoggerOutput& output) {
        // Runs again for each accepting entry, so a builder with side effects repeats them: two
        // accepting entries mean two calls.
        const std::string text = build();
        context ? output.Log(text, priority, severity, context) : output.Log(text, priority, severity);
    });
}

// ---------------------------------------------------------------------------------------------------------------

void EngineConsoleOutput::Log(const std::string& message, uint32_t priority, Severity severity,
                              const Engine::Object* /*context: the console keeps no links to objects*/) {
    Log(message, priority, severity);
}

// Matches exact values and not bits, so a combined severity such as Info | Error (5) falls to the
// default and writes nothing.
void EngineConsoleOutput::Log(const std::string& message, uint32_t /*priority*/, Severity severity) {
    switch (severity) {
        case Severity::Error:
            Engine::Console::Error(std::string_view(message));
            break;
        case Severity::Warning:
            Engine::Console::Warning(std::string_view(message));
            break;
        case Severity::Info:
            Engine::Console::Info(std::string_view(message));
            break;
        default:
            break;
    }
}

void ConsoleOutput::Log(const std::string& message, uint32_t priority, Severity severity,
                        const Engine::Object* /*context*/) {
    Log(message, priority, severity);
}

void ConsoleOutput::Log(const std::string& message, uint32_t /*priority*/, Severity severity) {
    if (severity == Severity::Info || severity == Severity::Warning || severity == Severity::Error) {
        // Writes by length, so a message containing a zero byte is not cut short there.
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
    }
}

namespace {
// Shared by all BuiltInOutputConfig objects. It has to be set before the logger loads its
// configurations, since ProcessConfig reads the categories once and keeps its own copy of the
// rules.
bool runningInEditor = false;
}

void BuiltInOutputConfig::SetRunningInEditor(bool inEditor) {
    runningInEditor = inEditor;
}

const std::vector<Config::CategoryConfig>* BuiltInOutputConfig::Categories() const {
    // The rule is built on the first call made in the editor and then kept, even if the flag is
    // cleared later. Its filter None overlaps no severity, so with categories on, messages from
    // the "Vantorel" namespace are rejected, errors included (4 & 0 is 0). Outside the editor the
    // result is null, meaning no rules.
    if (!categories_ && runningInEditor) {
        categories_ = std::vector<Config::CategoryConfig>{{"Vantorel", Severity::None, 0, false}};
    }
    return categories_ ? &*categories_ : nullptr;
}

}  // namespace Vantorel::FilteredLogger
