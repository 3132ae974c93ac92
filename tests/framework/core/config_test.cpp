// Typed sections of the configuration: the cache of views, in-place patches and the free-form data of a section.

#include "framework/core/config.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/json.hpp"

namespace ConfigTests {

struct Tuning {
    int speed = 1;
    std::string label = "base";
};

// Carries one field of each shape a patch can reach: list, map, optional and nested struct. The
// defaults differ from the values the tests load, so an assertion can tell a default from loaded
// data.
class LevelNode : public Vantorel::Config::ConfigNode {
public:
    std::vector<int> waves{10, 20};
    std::map<std::string, int> prices{{"coin", 1}};
    std::optional<int> bonus = 5;
    Tuning tuning;
    // Not in the registered field list below, so it is plain test state and no part of the
    // section's data.
    int hookCalls = 0;

protected:
    void OnContentExternallyUpdated() override { ++hookCalls; }
};

// Turns external updates down, so a patch that names its section leaves a live object as it was.
class FrozenNode : public Vantorel::Config::ConfigNode {
public:
    int value = 1;
    bool WantsExternalUpdates() const override { return false; }
};

class PlainSection : public Vantorel::Config::JsonConfigNode {
public:
    int size = 3;
};

}  // namespace ConfigTests

ENGINE_TYPE(ConfigTests::Tuning, Engine::NoBase, FIELDS(speed, label));
ENGINE_TYPE(ConfigTests::LevelNode, Vantorel::Config::ConfigNode, FIELDS(waves, prices, bonus, tuning));
ENGINE_TYPE(ConfigTests::FrozenNode, Vantorel::Config::ConfigNode, FIELDS(value));
ENGINE_TYPE(ConfigTests::PlainSection, Vantorel::Config::JsonConfigNode, FIELDS(size));

namespace Vantorel::Config {
namespace {

using namespace ConfigTests;

std::shared_ptr<Config> Load(std::string_view json) {
    return std::make_shared<Config>(*Json::GetPropertyTreeFromJson(json));
}

TEST(Config, PatchUpdatesLiveSectionsInPlace) {
    auto config = Load(R"({"level":{"waves":[1,2]},"frozen":{"value":1}})");
    auto level = config->GetConfigNode<LevelNode>("level");
    auto frozen = config->GetConfigNode<FrozenNode>("frozen");
    // Both pointers are held for the rest of the test. A view nobody holds is built anew on the
    // next request, and the patch would then have no live object to change.
    ASSERT_TRUE(level && frozen);
    int raised = 0;
    level->UpdatedExternally.Add([&] { ++raised; });

    // A list is patched through an object whose keys are positions. For waves {1,2}, "4":9 and
    // "0":7 give {7,2,0,0,9}. "missing" matches no registered field and must not stop the others.
    config->Update(
        *Json::GetPropertyTreeFromJson(R"({"level":{"waves":{"4":9,"0":7},"prices":{"coin":3,"gem":8},"bonus":"NULL",)"
                                       R"("tuning":{"speed":4},"missing":1},"frozen":{"value":2}})"));
    // The list grows with default elements up to the highest index.
    EXPECT_EQ(level->waves, (std::vector<int>{7, 2, 0, 0, 9}));
    // Existing entries change; none are added.
    EXPECT_EQ(level->prices, (std::map<std::string, int>{{"coin", 3}}));
    // The text NULL empties the optional, which held its default of 5 until then.
    EXPECT_FALSE(level->bonus.has_value());
    EXPECT_EQ(level->tuning.speed, 4);
    // The patch names only speed, so a nested struct is changed field by field and not replaced.
    EXPECT_EQ(level->tuning.label, "base");
    // Hook and event each fire once for the whole patch, although four fields of the section
    // changed.
    EXPECT_EQ(level->hookCalls, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(frozen->value, 1);
    // The same object while it is held.
    EXPECT_EQ(config->GetConfigNode<LevelNode>("level"), level);
}

// 18446744073709551615 is the largest 64-bit value, so adding one to get a size wraps to 0. The
// value below it does not wrap but asks for an impossible allocation. 65536 is one past the last
// accepted position.
TEST(Config, APatchNamingAHugeListPositionLeavesTheListAndUpdatesTheRest) {
    // The index is outside input: past the size type, past any memory, or merely far beyond any real list.
    for (const char* index : {"18446744073709551615", "18446744073709551614", "1000000000000", "65536"}) {
        auto config = Load(R"({"level":{"waves":[1,2]}})");
        auto level = config->GetConfigNode<LevelNode>("level");
        ASSERT_TRUE(level);
        // The valid position 0 and the tuning field are there as probes: the first shows that the
        // list is refused as a whole, the second that the rest of the section is still patched.
        const std::string patch =
            std::string(R"({"level":{"waves":{")") + index + R"(":9,"0":7},"tuning":{"speed":4}}})";
        EXPECT_NO_THROW(config->Update(*Json::GetPropertyTreeFromJson(patch))) << index;
        EXPECT_EQ(level->waves, (std::vector<int>{1, 2})) << index;
        EXPECT_EQ(level->tuning.speed, 4) << index;
    }
    // The largest position a patch may name still grows the list.
    auto config = Load(R"({"level":{"waves":[1,2]}})");
    auto level = config->GetConfigNode<LevelNode>("level");
    config->Update(*Json::GetPropertyTreeFromJson(R"({"level":{"waves":{"65535":9}}})"));
    // The size is the highest position plus one: 65535 + 1 = 65536.
    ASSERT_EQ(level->waves.size(), 65536u);
    EXPECT_EQ(level->waves.back(), 9);
}

TEST(Config, ViewsNobodyHoldsAreMadeAgainFromTheTree) {
    auto config = Load(R"({"level":{"waves":[1]}})");
    // The returned pointer is a temporary that dies with this statement, and the 99 goes with it.
    config->GetConfigNode<LevelNode>("level")->waves.push_back(99);
    EXPECT_EQ(config->GetConfigNode<LevelNode>("level")->waves, (std::vector<int>{1}));
    // Without data the defaults apply, and the default object is kept while held.
    auto absent = config->GetConfigNode<LevelNode>("absent");
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->waves, (std::vector<int>{10, 20}));
    EXPECT_EQ(config->GetConfigNode<LevelNode>("absent"), absent);
}

TEST(Config, PlainSectionsAreKeyedByTheirTypeName) {
    // The key is the dotted type name, a comma and the leading namespace. The text form below is
    // cut after its second part, so version and culture do not matter.
    EXPECT_EQ(JsonConfigNode::GetConfigKey(Engine::TypeOf<PlainSection>()), "ConfigTests.PlainSection, ConfigTests");
    EXPECT_EQ(JsonConfigNode::GetConfigKey("ConfigTests.PlainSection, ConfigTests, Version=1.0.0.0, Culture=neutral"),
              "ConfigTests.PlainSection, ConfigTests");
    auto config = Load(R"({"ConfigTests.PlainSection, ConfigTests":{"size":8}})");
    ASSERT_TRUE(config->GetConfigNode<PlainSection>());
    EXPECT_EQ(config->GetConfigNode<PlainSection>()->size, 8);
    // LevelNode does not derive from JsonConfigNode, and asking for it without a path gives null.
    EXPECT_EQ(config->GetConfigNode<LevelNode>(), nullptr);
}

// The preferred name's position in names selects the guid. "B" is at position 1 and gives "2";
// with a single guid that position is out of range and the result is empty, as for an unknown
// name.
TEST(Config, PreferredSheetGuid) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> guids;
        std::string preferred;
        std::string expected;
    } cases[] = {
        {{"A", "B"}, {"1", "2"}, "B", "2"},
        {{"A", "B"}, {"1"}, "B", ""},
        {{"A"}, {"1"}, "C", ""},
        {{}, {}, "", ""},
    };
    for (const auto& entry : cases) {
        GoogleSheetsCache cache{"url", entry.names, entry.guids, entry.preferred};
        EXPECT_EQ(cache.PreferredSheetGuid(), entry.expected) << entry.preferred;
    }
}

TEST(Config, GenericDataIsWrittenBackWhenDirty) {
    SerializedConfigNode node;
    node.serializedGenericData = R"({"a":{"b":{"c":"1"}}})";
    ASSERT_TRUE(node.GetGenericData("a/b"));
    // A missing step in the middle of the path gives null and creates nothing, unlike the call
    // below, which makes both x and y.
    EXPECT_EQ(node.GetGenericData("a/x/b"), nullptr);
    node.GetOrCreateGenericData("a/x/y")->AddProperty("z", std::make_shared<JsonProperty>("2", JsonObjectType::Number));
    // Changing the tree does not mark the node by itself, so the text stays as it was until
    // MarkDirty is called.
    node.UpdateIfDirty();
    EXPECT_EQ(node.serializedGenericData, R"({"a":{"b":{"c":"1"}}})");
    node.MarkDirty();
    EXPECT_FALSE(node.isUpToDateWithConfig);
    node.OnWillSerialize();
    // The added z is written without quotes because it was created as a Number, while c keeps its
    // quotes.
    EXPECT_EQ(node.serializedGenericData, R"({"a":{"b":{"c":"1"},"x":{"y":{"z":2}}}})");
}

}  // namespace
}  // namespace Vantorel::Config
