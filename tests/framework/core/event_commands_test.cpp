// Wired data commands set the data service's values, and do nothing without one.

#include "framework/core/event_commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/resources.hpp"
#include "engine/core/authored_event.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::EventCommandTests {

/// Keeps its values in memory, by "container/key".
class FakeDataService : public AsyncCoreService, public Data::IDataService {
public:
    std::map<std::string, std::shared_ptr<StringProperty>> texts;
    std::map<std::string, std::shared_ptr<SmartProperty<bool>>> flags;

    std::string DefaultLocalContainerKey() const override { return "local"; }

protected:
    std::shared_ptr<SmartProperty<std::string>> GetStringProperty(std::string_view key, std::string_view container,
                                                                  std::string defaultValue) override {
        return Find(texts, key, container, std::move(defaultValue));
    }
    std::shared_ptr<SmartProperty<bool>> GetBoolProperty(std::string_view key, std::string_view container,
                                                         bool defaultValue) override {
        return Find(flags, key, container, defaultValue);
    }
    // Both callbacks are called at once, so the service is up as soon as the framework starts it,
    // and StartFramework can check IsInitialized without running any frames.
    void OnInitialize(std::function<void(bool)> finished) override { finished(true); }
    void OnDeinitialize(std::function<void()> finished) override { finished(); }

private:
    template <class Map, class T>
    typename Map::mapped_type Find(Map& values, std::string_view key, std::string_view container, T defaultValue) {
        // operator[] puts an empty pointer under a new key, and the property is then made from
        // defaultValue. A later call with the same key gets the same object, so its default no
        // longer counts. An empty container means "local": music_muted is kept as
        // "local/music_muted".
        auto& property = values[std::string(container.empty() ? "local" : container) + "/" + std::string(key)];
        if (!property) {
            property = std::make_shared<typename Map::mapped_type::element_type>(std::move(defaultValue));
        }
        return property;
    }
};

}  // namespace Vantorel::EventCommandTests

// Makes the class known by name: the first test's configuration asks for it as
// Vantorel.EventCommandTests.FakeDataService, with dots for the colons. The empty list says that
// it requires no other service.
ENGINE_TYPE(Vantorel::EventCommandTests::FakeDataService, Vantorel::AsyncCoreService,
            INTERFACES(Vantorel::Data::IDataService), ATTRIBUTES(Vantorel::RequiredServicesAttribute({})));

namespace Vantorel::EventCommandTests {
namespace {

// servicesConfig is pasted as it stands between the braces of a JSON object, so it has to be a
// list of members, or empty for none. The file is written and closed before SetRoot and the first
// Core call, so that the framework finds it when it starts.
void StartFramework(const std::filesystem::path& root, const std::string& servicesConfig) {
    std::filesystem::create_directories(root / "Core");
    std::ofstream(root / "Core/config.json")
        << R"({"servicesFacade":{"remoteConfigHandlerTypeName":"","servicesConfig":{)" << servicesConfig << "}}}";
    Engine::Resources::SetRoot(root);
    ASSERT_TRUE(Core::IsInitialized());
}

TEST(DataCommands, SetTheNamedValueOfTheDataService) {
    const auto root = std::filesystem::temp_directory_path() / ("vantorel-commands-" + std::to_string(getpid()));
    StartFramework(root, R"("dataServiceType":"Vantorel.EventCommandTests.FakeDataService")");
    auto* data = Core::GetService<FakeDataService>();
    ASSERT_NE(data, nullptr);

    Data::SetBoolPropertyParam muted;  // Wired to a toggle's event, as a scene file writes it.
    muted.propertyKey = "music_muted";
    muted.propertyValue = true;
    // The event finds its command by name, while the string further down goes to DataCommands
    // directly; both have to end in the same service.
    Engine::AuthoredEvent<> toggled;
    toggled.AddCall(muted, "SetBoolProperty");
    toggled.Invoke();
    Data::SetStringPropertyParam name;
    name.propertyKey = "player_name";
    name.propertyValue = "Ada";
    Data::DataCommands::SetStringProperty(name);
    // at() throws for a key that was never made, so these checks also show that a parameter
    // without a container lands in "local".
    EXPECT_TRUE(data->flags.at("local/music_muted")->Value());
    EXPECT_EQ(data->texts.at("local/player_name")->Value(), "Ada");
    std::filesystem::remove_all(root);
}

TEST(DataCommands, DoNothingWithoutADataService) {
    const auto root = std::filesystem::temp_directory_path() / ("vantorel-commands-" + std::to_string(getpid()));
    StartFramework(root, "");
    Data::SetBoolPropertyParam muted;
    muted.propertyKey = "music_muted";
    Data::DataCommands::SetBoolProperty(muted);  // Nothing to set, nothing thrown.
    EXPECT_EQ(Core::Data(), nullptr);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Vantorel::EventCommandTests
