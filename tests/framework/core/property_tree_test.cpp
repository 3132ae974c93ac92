// The property tree: paths, the key rules, patches and their events, and the error gate.

#include "framework/core/property_tree.hpp"

#include <gtest/gtest.h>

#include "engine/core/console.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel {
namespace {

// Builds small trees, mostly from JSON text, and checks lookups by path, changes, patches and the
// switch that decides whether an error is thrown or only logged. Update() merges one tree into
// another, sub-trees included, and events tell listeners what changed; several tests write the
// tree back as JSON to compare it whole. The switch is shared by the whole program, so the tests
// that expect a throw set it first through Exceptions::Initialize.
std::shared_ptr<PropertyTree> Read(std::string_view text) {
    return Json::GetPropertyTreeFromJson(text);
}

TEST(PropertyTree, ResolvesPathsThroughSubTrees) {
    const auto tree = Read(R"({"a":{"b":{"c":"1"}},"top":"t"})");
    EXPECT_EQ(tree->GetProperty("a/b/c")->Value(), "1");
    EXPECT_TRUE(tree->ContainsPropertyKey("a/b/c"));
    EXPECT_TRUE(tree->ContainsPropertyTreeKey("a/b"));
    EXPECT_TRUE(tree->ContainsKey("top"));
    EXPECT_FALSE(tree->ContainsKey("a/b/x"));

    Log::Logger();  // Made first: making it reads the configuration, which may warn.
    const int warnings = Engine::Console::Count(Engine::LogType::Warning);
    EXPECT_EQ(tree->GetPropertyTree("a/x/y"), nullptr);  // The head resolves: no warning.
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings);
    EXPECT_EQ(tree->GetPropertyTree("x/y/z"), nullptr);  // It does not: a warning naming the whole path.
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warnings + 1);

    // With a fallback, a lookup of a missing path creates it, sub-trees included, and stores the
    // property: the next lookup returns the same object.
    const auto made = tree->GetProperty("new/deeper/value", "fallback");
    EXPECT_EQ(made->Value(), "fallback");
    EXPECT_EQ(tree->GetProperty("new/deeper/value"), made);
}

TEST(PropertyTree, AKeyIsEitherAPropertyOrASubTree) {
    Exceptions::Initialize(nullptr);  // Throw from now on.
    PropertyTree tree;
    tree.AddProperty("k", "v");
    EXPECT_THROW(tree.AddProperty("k", "w"), std::invalid_argument);
    EXPECT_THROW(tree.AddPropertyTree("k", std::make_shared<PropertyTree>()), std::invalid_argument);
    EXPECT_THROW(tree.GetProperty(""), std::invalid_argument);
    EXPECT_EQ(tree.GetProperty("k")->Value(), "v");

    int changes = 0;
    // Three of the four calls below count: the update of "k", the adding of "n" and its removal.
    // Removing "n" again changes nothing.
    tree.ObjectChanged.Add([&] { ++changes; });
    tree.AddOrUpdateProperty("k", "w");
    tree.AddOrUpdateProperty("n", "1");
    EXPECT_TRUE(tree.RemoveProperty("n"));
    EXPECT_FALSE(tree.RemoveProperty("n"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(tree.GetProperty("k")->Value(), "w");
}

TEST(PropertyTree, APatchAnnouncesChangedValuesOnceItIsIn) {
    const auto config = Read(R"({"a":"1","s":{"x":"1"},"keep":{"y":"2"}})");
    std::vector<std::string> seen;
    // Captures config by reference: a copied shared_ptr would sit inside the tree it owns and keep
    // it alive forever.
    config->GetProperty("a")->ValueChangedFrom.Add([&](const std::string& from, const std::string& to) {
        // By now the whole level is patched.
        seen.push_back(from + ">" + to + " b=" + (config->ContainsKey("b") ? "yes" : "no"));
    });
    int objectChanges = 0;
    config->ObjectChanged.Add([&] { ++objectChanges; });

    config->Update(*Read(R"({"s":null,"keep":"gone","a":"2","b":"new"})"));
    EXPECT_EQ(seen, std::vector<std::string>{"1>2 b=yes"});
    // One event for the whole patch, though it changes "a", adds "b" and turns "s" into a
    // property.
    EXPECT_EQ(objectChanges, 1);
    EXPECT_EQ(config->GetProperty("s")->Value(), "null");  // A sub-tree patched with null becomes a property.
    EXPECT_TRUE(config->ContainsPropertyTreeKey("keep"));  // Any other value leaves the sub-tree.
    EXPECT_EQ(config->GetProperty("b")->Value(), "new");

    config->Update(*Read(R"({"a":"2"})"));
    EXPECT_EQ(seen.size(), 1u);  // The same value again announces nothing.
    // Properties are written before sub-trees, so "s", now a property, comes ahead of "keep".
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*config), R"({"a":"2","s":null,"b":"new","keep":{"y":"2"}})");
}

TEST(PropertyTree, APatchAddsSubTreesAndReplacesPropertiesByThem) {
    const auto config = Read(R"({"p":"1","t":{"u":"1"}})");
    // "t" is a sub-tree on both sides and is merged; "p" loses its value to the new sub-tree and
    // is written after "t", which was there before it.
    config->Update(*Read(R"({"p":{"q":"2"},"t":{"v":"3"},"n":{"w":[1]}})"));
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*config), R"({"t":{"u":"1","v":"3"},"p":{"q":"2"},"n":{"w":[1]}})");
}

TEST(Exceptions, FollowTheDiagnosticsSwitch) {
    const auto diagnostics = Read(R"({"throwExceptions":"False"})");
    Exceptions::Initialize(diagnostics);
    EXPECT_FALSE(Exceptions::ThrowExceptions());
    int wouldThrow = 0;
    Exceptions::WouldThrow().Add([&](std::exception_ptr) { ++wouldThrow; });
    const int errors = Engine::Console::Count(Engine::LogType::Error);
    EXPECT_NO_THROW(Exceptions::Throw(std::runtime_error("quiet")));
    EXPECT_EQ(wouldThrow, 1);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Error), errors + 1);

    // The switch is read from the live tree, so a changed value works without a second Initialize,
    // and "TRUE" counts as on.
    diagnostics->GetProperty("throwExceptions")->SetValue("TRUE");
    EXPECT_THROW(Exceptions::Throw(std::runtime_error("loud")), std::runtime_error);

    Exceptions::Initialize(Read("{}"));  // A missing switch counts as on.
    EXPECT_TRUE(Exceptions::ThrowExceptions());
}

}  // namespace
}  // namespace Vantorel

namespace Vantorel {
namespace {

TEST(PropertyTree, APatchedValueIsWrittenAsItsNewKind) {
    const auto config = Read(R"({"n":1,"s":"x","list":[1,2]})");
    // "n" goes from number to text and gains quotes, "s" goes the other way and loses them. The
    // key "0" reaches the first item, so the list becomes ["3d",2] and stays an array.
    config->Update(*Read(R"({"n":"a, b","s":2,"list":{"0":"3d"}})"));
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*config), R"({"n":"a, b","s":2,"list":["3d",2]})");
    config->GetProperty("s")->SetValue("not a number");  // Changed by code: still written as valid text.
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*config), R"({"n":"a, b","s":"not a number","list":["3d",2]})");
}

}  // namespace
}  // namespace Vantorel
