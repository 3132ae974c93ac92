// Dependency ordering and the small list helpers.

#include "framework/foundation/extension_methods.hpp"

#include <gtest/gtest.h>

#include <map>

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel {
namespace {

using Graph = std::map<std::string, std::vector<std::string>>;

// Reads the graph as "key needs these values", so the values come first in the result. An item
// without an entry has no dependencies.
std::vector<std::string> Sort(const std::vector<std::string>& items, const Graph& graph, bool throwOnCycle) {
    return ExtensionMethods::TopologicalSort(
        items,
        [&](const std::string& item) {
            const auto found = graph.find(item);
            return found == graph.end() ? std::vector<std::string>{} : found->second;
        },
        throwOnCycle);
}

TEST(TopologicalSort, PutsDependenciesFirst) {
    using V = std::vector<std::string>;
    // X needs Z and Z needs Y, so the walk from X goes down to Y and lists Y, Z, X on its way
    // back. Y and Z, next in the source, are already listed and are not repeated.
    EXPECT_EQ(Sort({"X", "Y", "Z"}, {{"X", {"Z"}}, {"Z", {"Y"}}}, true), (V{"Y", "Z", "X"}));
    EXPECT_EQ(Sort({"A", "B", "C"}, {}, true), (V{"A", "B", "C"}));
    // A dependency outside the source is included.
    EXPECT_EQ(Sort({"A"}, {{"A", {"Outside"}}}, true), (V{"Outside", "A"}));
    // A diamond lists the shared dependency once.
    EXPECT_EQ(Sort({"Top"}, {{"Top", {"L", "R"}}, {"L", {"Base"}}, {"R", {"Base"}}}, true),
              (V{"Base", "L", "R", "Top"}));
}

TEST(TopologicalSort, FindsCycles) {
    const Graph cyclic{{"X", {"Z"}}, {"Z", {"Y"}}, {"Y", {"X"}}};
    try {
        Sort({"X", "Y", "Z"}, cyclic, true);
        FAIL();
    } catch (const CyclicDependencyException& error) {
        // The walk X, Z, Y comes back to X while X is still being worked on, so X is the item
        // named.
        EXPECT_STREQ(error.what(), "Cyclic dependency found on item 'X'");
    }
    // With throwing off, the second meeting with X is passed over and the walk unwinds as usual:
    // Y, Z, X.
    EXPECT_EQ(Sort({"X", "Y", "Z"}, cyclic, false), (std::vector<std::string>{"Y", "Z", "X"}));
    // An item that needs itself is the shortest cycle.
    EXPECT_THROW(Sort({"S"}, {{"S", {"S"}}}, true), CyclicDependencyException);
}

TEST(ExtensionMethods, ListHelpers) {
    std::vector<int> list{1, 2, 3};
    // Index 3 is one past the end and -1 lies before the start; either one makes Swap leave the
    // list as it is.
    ExtensionMethods::Swap(list, 0, 3);
    ExtensionMethods::Swap(list, -1, 0);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    ExtensionMethods::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));

    // An empty list gives the type's default value, 0 for int; Last does the same below with an
    // empty string.
    EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<int>{}, [](int, int) { return 0; }), 0);
    // The upper bound is exclusive: for the three elements 3, 2, 1 it is 3, so max - 1 picks index
    // 2, which holds 1.
    EXPECT_EQ(ExtensionMethods::PickRandom(list, [](int, int max) { return max - 1; }), 1);
    EXPECT_EQ(ExtensionMethods::Last(std::vector<std::string>{}), "");
    EXPECT_EQ(ExtensionMethods::Last(list), 1);

    // Fisher-Yates with a source that always picks the first slot rotates the list.
    std::vector<int> shuffled{1, 2, 3, 4};
    std::vector<std::pair<int, int>> asked;
    ExtensionMethods::Shuffle(shuffled, [&](int min, int max) {
        asked.emplace_back(min, max);
        return 0;
    });
    // The range shrinks from four slots to two and stops there, since a single slot has nothing to
    // swap with.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}}));
    // Each step swaps the last open slot with slot 0: 1 2 3 4 becomes 4 2 3 1, then 3 2 4 1, then
    // 2 3 4 1.
    EXPECT_EQ(shuffled, (std::vector<int>{2, 3, 4, 1}));

    const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
    // The first word for each initial survives, and the survivors keep their order in the list.
    EXPECT_EQ(ExtensionMethods::DistinctBy(words, [](const std::string& word) { return word[0]; }),
              (std::vector<std::string>{"apple", "banana", "cherry"}));
}

struct Marker : Engine::Component {};

class FirstComponentsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Level");
    }
};

TEST_F(FirstComponentsTest, StopsAtTheFirstMarkerOfEachBranch) {
    using Engine::SceneObject;
    auto& root = SceneObject::Create("Root");
    auto& start = root.AddComponent<Marker>();
    auto& marked = SceneObject::Create("Marked", &root);
    auto& first = marked.AddComponent<Marker>();
    // Lies below an object that already has a marker, so the search must not get this far.
    SceneObject::Create("Hidden", &marked).AddComponent<Marker>();
    auto& plain = SceneObject::Create("Plain", &root);
    // Its parent has no marker, so the search goes on down this branch and finds this one.
    auto& deep = SceneObject::Create("Deep", &plain).AddComponent<Marker>();
    SceneObject::Create("Empty", &root);
    // The marker the search starts from is not reported, and the branch without markers adds
    // nothing. Pointers are compared, so these must be the very components added above.
    EXPECT_EQ(ExtensionMethods::GetFirstComponents<Marker>(start), (std::vector<Marker*>{&first, &deep}));
    EXPECT_EQ(ExtensionMethods::Yield(7), (std::vector<int>{7}));
}

}  // namespace
}  // namespace Vantorel
