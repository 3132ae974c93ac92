// The framework's start-up: services found from the configuration and the program, started in the order of
// what they need, stopped in reverse, and the failures that stop a start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/core/core_initializer.hpp"

namespace CoreTests {

std::vector<std::string> journal;

/// A configured contract whose implementation the configuration may name.
class ITestA : public virtual Vantorel::ICoreService {};
class IOptional : public virtual Vantorel::ICoreService {};
class IThrowing : public virtual Vantorel::ICoreService {};
class IAsyncTest : public virtual Vantorel::IAsyncCoreService {};

/// Writes its start and stop into the journal. Not registered itself, so it is never a service of its own.
class Recorded : public Vantorel::CoreService {
protected:
    void OnInitialize() override { journal.push_back("start " + std::string(Type().ShortName())); }
    void OnDeinitialize() override { journal.push_back("stop " + std::string(Type().ShortName())); }
};

class AService : public Recorded, public ITestA {};
class BService : public Recorded {};
class CService : public Recorded {};
class NoAttributeService : public Recorded, public IOptional {};
/// Names what it needs by the contracts' older names.
class OlderNamesService : public Recorded, public IOptional {};
/// Needs a contract that no type carries.
class UnknownNeedService : public Recorded, public IOptional {};
class ThrowingService : public Recorded, public IThrowing {
protected:
    void OnInitialize() override { throw std::runtime_error("cannot start"); }
};

/// Starts when the test says so.
/// Counts its making: a configuration must never make it as a remote configuration handler.
class Tripwire : public Engine::Object {
public:
    static inline int made = 0;
    Tripwire() { ++made; }
};

class AsyncService : public Vantorel::AsyncCoreService, public IAsyncTest {
public:
    static inline std::function<void(bool)> pending;

protected:
    void OnInitialize(std::function<void(bool)> finished) override { pending = std::move(finished); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }
};

}  // namespace CoreTests

using Vantorel::RequiredServicesAttribute;
using Vantorel::ServiceInitializationConfigurationAttribute;
using Vantorel::ServiceTypeKeyAttribute;

ENGINE_TYPE(CoreTests::ITestA, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute("servicesFacade/servicesConfig/testAType", "CoreTests.AService"),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(CoreTests::IOptional, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute("servicesFacade/servicesConfig/optionalType", "")));
ENGINE_TYPE(CoreTests::IThrowing, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute("servicesFacade/servicesConfig/throwingType", ""),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(CoreTests::IAsyncTest, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::IAsyncCoreService),
            ATTRIBUTES(ServiceTypeKeyAttribute("servicesFacade/servicesConfig/asyncType", ""),
                       ServiceInitializationConfigurationAttribute(true)));
ENGINE_TYPE(CoreTests::AService, Vantorel::CoreService, INTERFACES(CoreTests::ITestA),
            ATTRIBUTES(RequiredServicesAttribute({})));
ENGINE_TYPE(CoreTests::BService, Vantorel::CoreService, ATTRIBUTES(RequiredServicesAttribute({"CoreTests.ITestA"})));
ENGINE_TYPE(CoreTests::CService, Vantorel::CoreService);
ENGINE_TYPE(CoreTests::Tripwire, Engine::Object);
ENGINE_TYPE(CoreTests::NoAttributeService, Vantorel::CoreService, INTERFACES(CoreTests::IOptional));
ENGINE_TYPE(CoreTests::OlderNamesService, Vantorel::CoreService, INTERFACES(CoreTests::IOptional),
            ATTRIBUTES(RequiredServicesAttribute({"Vantorel.IActivityModule", "Vantorel.FrameHost"})));
ENGINE_TYPE(CoreTests::UnknownNeedService, Vantorel::CoreService, INTERFACES(CoreTests::IOptional),
            ATTRIBUTES(RequiredServicesAttribute({"CoreTests.NoSuchContract"})));
ENGINE_TYPE(CoreTests::ThrowingService, Vantorel::CoreService, INTERFACES(CoreTests::IThrowing),
            ATTRIBUTES(RequiredServicesAttribute({})));
ENGINE_TYPE(CoreTests::AsyncService, Vantorel::AsyncCoreService, INTERFACES(CoreTests::IAsyncTest),
            ATTRIBUTES(RequiredServicesAttribute({})));

namespace CoreTests {
namespace {

namespace fs = std::filesystem;

/// A packaged configuration in a content folder of its own.
class CoreStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vantorel-core-" + std::to_string(getpid()));
        fs::create_directories(root / "Core");
        journal.clear();
    }
    void TearDown() override { fs::remove_all(root); }

    void Package(const std::string& servicesConfig, bool automatic = false) {
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"initializeCoreAutomatically":)" << (automatic ? "true" : "false")
            << R"(,"remoteConfigHandlerTypeName":"","servicesConfig":{)" << servicesConfig
            << R"(}},"diagnostics":{"throwExceptions":"false"}})";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Core::ResetForTesting();
    }

    /// Starts and says how it ended; -1 when the start has not ended yet (`startResult` tells later).
    int Start() {
        startResult = -1;
        Core::Initialize([this](bool started) { startResult = started ? 1 : 0; });
        return startResult;
    }

    fs::path root;
    int startResult = -1;  ///< Kept by the fixture: a start may end long after Start returned.
};

TEST_F(CoreStartupTest, StartsInDependencyOrderStopsInReverseAndStartsAgain) {
    Package("");
    int succeeded = 0;
    Core::InitializationSucceeded().Add([&] { ++succeeded; });
    EXPECT_FALSE(Core::IsInitialized());  // Not automatic: nothing started on the first touch.
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(succeeded, 1);
    // B needs A; C names nothing, so it needs every configured service and comes after them.
    EXPECT_EQ(journal, (std::vector<std::string>{"start AService", "start BService", "start CService"}));
    EXPECT_NE(Core::GetService<ITestA>(), nullptr);
    EXPECT_EQ(Core::GetService<IOptional>(), nullptr);  // No default and not configured: not installed.

    EXPECT_EQ(Start(), -1);  // A second start is ignored, its callback never runs.

    bool stopped = false;
    Core::Deinitialize([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Core::GetService<ITestA>(), nullptr);
    EXPECT_EQ(std::vector<std::string>(journal.begin() + 3, journal.end()),
              (std::vector<std::string>{"stop CService", "stop BService", "stop AService"}));

    const auto config = Core::Config();
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Core::Config(), config);  // The same configuration object on the second start.
    EXPECT_EQ(journal.size(), 9u);
    // Asked for while stopped, found again once started: the lookup follows the services of the second start.
    EXPECT_NE(Core::GetService<ITestA>(), nullptr);
    EXPECT_EQ(Core::GetService<IOptional>(), nullptr);
}

TEST_F(CoreStartupTest, StartsOnTheFirstTouchWhenTheConfigurationSaysSo) {
    Package("", true);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(journal.front(), "start AService");
}

TEST_F(CoreStartupTest, AConfiguredServiceWithoutDependenciesIsACycle) {
    Package(R"("optionalType":"CoreTests.NoAttributeService")");
    try {
        Start();
        FAIL() << "started";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Cyclic dependency between services found"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("CoreTests.NoAttributeService - "), std::string::npos);
    }
}

TEST_F(CoreStartupTest, AServiceMayNameWhatItNeedsByTheOlderNames) {
    Package(R"("optionalType":"CoreTests.OlderNamesService")");
    EXPECT_EQ(Start(), 1);
    EXPECT_NE(std::ranges::find(journal, "start OlderNamesService"), journal.end());
    // An older name finds a service only when the service implements it.
    EXPECT_EQ(Core::GetService<Vantorel::IActivityModule>(), nullptr);
    EXPECT_EQ(Core::GetService<Vantorel::FrameHost>(), Core::FrameHost());
}

TEST_F(CoreStartupTest, AMissingRequiredServiceFailsTheStartBeforeAnythingIsMade) {
    Package(R"("testAType":"CoreTests.NoSuchService")");  // Named but missing: the default is not used.
    int failed = 0;
    Core::InitializationFailed().Add([&] { ++failed; });
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Core::GetService<BService>(), nullptr);
    EXPECT_GE(Engine::Console::Count(Engine::LogType::Error), errors + 2);  // The unknown type, then the report.
    EXPECT_FALSE(Core::IsInitializing());
}

TEST_F(CoreStartupTest, ANeedThatNamesNoTypeIsReportedAsAnEmptyEntry) {
    Package(R"("optionalType":"CoreTests.UnknownNeedService")");
    std::vector<std::string> errors;
    const auto subscription = Engine::Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) {
                errors.push_back(message);
            }
        });
    EXPECT_EQ(Start(), 0);
    Engine::Console::MessageLogged().Remove(subscription);
    EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& m) {
        return m.find("by 'CoreTests.UnknownNeedService' are not set up correctly.\nMissing required services: ''.") !=
               std::string::npos;
    })) << ::testing::PrintToString(errors);
}

TEST_F(CoreStartupTest, AServiceThatThrowsWhileStartingFailsTheStartInsteadOfHangingIt) {
    Package(R"("throwingType":"CoreTests.ThrowingService")");
    const auto uncaught = Engine::UncaughtCount();
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(Core::IsInitializing());
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
    EXPECT_NE(Core::GetService<IThrowing>(), nullptr);  // Made, and still handed out.
}

TEST_F(CoreStartupTest, TheRemoteConfigurationHandlerIsMadeOnlyFromAHandlerType) {
    // A type that is no handler is refused aloud; a name that names no type quietly gives no handler.
    for (const auto& [name, refusedAloud] : {std::pair{"CoreTests.Tripwire", true}, {"CoreTests.NoSuchHandler", false}}) {
        SCOPED_TRACE(name);
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"initializeCoreAutomatically":false,"remoteConfigHandlerTypeName":")" << name
            << R"(","servicesConfig":{}},"diagnostics":{"throwExceptions":"false"}})";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Core::ResetForTesting();
        bool named = false;
        const auto subscription = Engine::Console::MessageLogged().Add(
            [&, name = std::string(name)](const std::string& message, const std::string&, Engine::LogType type) {
                named = named || (type == Engine::LogType::Error && message.find(name) != std::string::npos);
            });
        EXPECT_EQ(Start(), 1) << "the framework starts without a handler";
        Engine::Console::MessageLogged().Remove(subscription);
        EXPECT_EQ(Tripwire::made, 0);
        EXPECT_EQ(named, refusedAloud);
    }
}

TEST_F(CoreStartupTest, StartUpMessagesNameTheContractAndAMissingServiceByItsName) {
    std::vector<std::string> messages;
    const auto subscription = Engine::Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, Engine::LogType) { messages.push_back(message); });
    Package(R"("asyncType":"CoreTests.AsyncService")");
    Start();
    std::exchange(AsyncService::pending, nullptr)(true);
    Engine::Console::MessageLogged().Remove(subscription);
    const auto logged = [&](const std::string& text) {
        return std::ranges::any_of(messages, [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Will initialize service asynchronously: IAsyncTest")) << ::testing::PrintToString(messages);
    EXPECT_TRUE(logged("Will initialize service synchronously: ITestA"));
}

TEST_F(CoreStartupTest, WaitsForAServiceThatStartsOverTime) {
    Package(R"("asyncType":"CoreTests.AsyncService")");
    EXPECT_EQ(Start(), -1);
    EXPECT_TRUE(Core::IsInitializing());
    ASSERT_TRUE(AsyncService::pending);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "start CService") == journal.end());
    std::exchange(AsyncService::pending, nullptr)(true);
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(startResult, 1);
    EXPECT_EQ(journal.back(), "start CService");
}

}  // namespace


}  // namespace CoreTests
