// Objects to JSON and back through the type registry, with the markers that change the form.

#include "framework/core/json_serializer.hpp"

#include <gtest/gtest.h>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "framework/core/exceptions.hpp"
#include "framework/core/json.hpp"

namespace SerializerTests {

// Writes registered objects to JSON and reads them back, comparing exact text on the way out and
// mostly field values on the way in. The plain classes below gain their JSON form from the
// ENGINE_ENUM and ENGINE_TYPE lines, which list the fields and attach markers that rename, hide or
// quote them. Those lines must stay in step with the classes: a new field needs an entry in FIELDS
// to take part. The tests share that registration but use objects of their own.
enum class Rank { One = 1, Two = 2, Three = 3 };

struct Point {
    float x = 0;
    double y = 0;
};

class Reward : public Engine::Object {
public:
    int coins = 0;
    std::string title = "default";
    Rank rank = Rank::One;
    Rank rankByName = Rank::One;
    int renamed = 0;
    bool flag = false;
    int64_t big = 0;
    // Holds 0 to 255: 200 is written as it is, while 300 does not fit and is read as 0, not as the
    // wrapped 44.
    uint8_t small = 0;
    // Starts at a value other than 0, so a read that wrongly took or cleared it would show.
    int hidden = 7;
    std::optional<int> limit;
    std::vector<int> counts;
    std::vector<Point> points;
    std::map<std::string, float> weights;
    std::vector<std::vector<int>> grid;
};

/// A reward that the configuration names by its own type.
class BonusReward : public Reward {
public:
    int bonus = 0;
};

// Shares only Engine::Object with Reward, so its name in a text read as a Reward must not decide
// the type.
class Unrelated : public Engine::Object {
public:
    int other = 0;
};

class Holder : public Engine::Object {
public:
    Reward reward;
    int number = 0;
};

}  // namespace SerializerTests

ENGINE_ENUM(SerializerTests::Rank, One, Two, Three);
ENGINE_TYPE(SerializerTests::Point, Engine::NoBase, FIELDS(x, y));
// The order in FIELDS is the order of the members in the written text, which the tests compare
// exactly.
ENGINE_TYPE(SerializerTests::Reward, Engine::Object,
            FIELDS(coins, title, rank, rankByName, renamed, flag, big, small, hidden, limit, counts, points, weights,
                   grid),
            FIELD_ATTRIBUTES(rankByName, Vantorel::SerializeToJsonAsStringAttribute{}),
            FIELD_ATTRIBUTES(renamed, Vantorel::SerializeToJsonAsAttribute("alias")),
            FIELD_ATTRIBUTES(hidden, Vantorel::DontSerializeToJsonAttribute{}),
            FIELD_ATTRIBUTES(big, Vantorel::SerializeToJsonAsStringAttribute{}));
// The marker puts the class name into the text, so a read that asks for a Reward can make a
// BonusReward.
ENGINE_TYPE(SerializerTests::BonusReward, SerializerTests::Reward, FIELDS(bonus),
            ATTRIBUTES(Vantorel::EncodeInstanceTypeToJsonAttribute{}));
ENGINE_TYPE(SerializerTests::Unrelated, Engine::Object, FIELDS(other));
ENGINE_TYPE(SerializerTests::Holder, Engine::Object, FIELDS(reward, number));

namespace Vantorel {
namespace {

using namespace SerializerTests;

TEST(JsonSerializer, WritesFieldsByTheirMarkers) {
    Reward reward;
    reward.coins = 5;
    reward.title = "a \"b\"";
    reward.rank = Rank::Two;
    reward.rankByName = Rank::Two;
    reward.renamed = 3;
    reward.flag = true;
    reward.big = 1234567890123;
    reward.small = 200;
    reward.limit = 4;
    reward.counts = {1, 2};
    // The float must come out as 0.1, not with the extra digits it shows as a double.
    reward.points = {{0.1f, 1.0 / 3.0}};
    // Given with "b" first; std::map sorts its keys, so "a" is written first.
    reward.weights = {{"b", 0.5f}, {"a", 2}};
    reward.grid = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(Json::SerializeToString(reward),
              R"({"coins":5,"title":"a \"b\"","rank":2,"rankByName":"Two","alias":3,"flag":true,)"
              R"("big":"1234567890123","small":200,"limit":4,"counts":[1,2],)"
              R"("points":[{"x":0.1,"y":0.333333333333333}],"weights":{"a":2,"b":0.5},"grid":[[1,2,3],[4,5,6]]})");
}

TEST(JsonSerializer, ReadsBackWhatItWrote) {
    Reward reward;
    reward.coins = -3;
    reward.rank = Rank::Three;
    reward.rankByName = Rank::Two;
    reward.counts = {7};
    reward.points = {{1.5f, 2.25}, {3, 4}};
    reward.weights = {{"w", 1.25f}};
    reward.grid = {{1}, {2, 3}};
    const auto read = Json::DeserializeFromString<Reward>(Json::SerializeToString(reward));
    ASSERT_TRUE(read);
    // Compares texts, since Reward has no operator==; hidden is never written, so this says
    // nothing about it.
    EXPECT_EQ(Json::SerializeToString(*read), Json::SerializeToString(reward));
}

TEST(JsonSerializer, ReadsLenientlyAndZeroesWhatDoesNotConvert) {
    const auto read = Json::DeserializeFromString<Reward>(
        R"({"coins":"12a","rank":"Two","rankByName":3,"renamed":9,"flag":" TRUE ","small":300,)"
        R"("title":null,"limit":null,"counts":[1,{"x":1},3],"unknown":5,"hidden":1})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->coins, 0);         // Logged, zeroed.
    EXPECT_EQ(read->rank, Rank::Two);  // By name or by number.
    EXPECT_EQ(read->rankByName, Rank::Three);
    EXPECT_EQ(read->renamed, 9);  // Its own name works as well as its alias.
    EXPECT_TRUE(read->flag);
    EXPECT_EQ(read->small, 0);  // Out of range for a byte.
    EXPECT_EQ(read->title, "");
    EXPECT_FALSE(read->limit);
    EXPECT_EQ(read->counts, (std::vector<int>{1, 3, 0}));  // Scalars first; an object is no int.
    EXPECT_EQ(read->hidden, 7);

    const auto kept = Json::DeserializeFromString<Reward>(R"({"title":null})", StringNullTreatment::NullToString);
    EXPECT_EQ(kept->title, "null");
}

TEST(JsonSerializer, TheStoredTypeMayOnlyNarrowTheRequestedOne) {
    BonusReward bonus;
    bonus.bonus = 4;
    bonus.coins = 2;
    const std::string text = Json::SerializeToString(bonus);
    // rfind from position 0 can match only at the start, so this is a prefix check; the class's
    // own bonus comes before the inherited coins.
    EXPECT_EQ(text.rfind(R"({"core_InstanceType":"SerializerTests.BonusReward","bonus":4,"coins":2,)", 0), 0u);
    const auto read = Json::DeserializeFromString<Reward>(text);
    ASSERT_TRUE(dynamic_cast<BonusReward*>(read.get()));
    EXPECT_EQ(dynamic_cast<BonusReward&>(*read).bonus, 4);

    // A stored name of an unrelated class is not obeyed.
    const auto other = Json::DeserializeFromString<Reward>(R"({"core_InstanceType":"SerializerTests.Unrelated"})");
    ASSERT_TRUE(other);
    // Checks the exact type, as a cast to Reward would accept a subclass too.
    EXPECT_EQ(&other->Type(), &Engine::TypeOf<Reward>());
}

TEST(JsonSerializer, NestedValuesAndMissingTrees) {
    const auto holder = Json::DeserializeFromString<Holder>(R"({"number":1,"reward":{"coins":8,"points":[{"x":2}]}})");
    EXPECT_EQ(holder->reward.coins, 8);
    ASSERT_EQ(holder->reward.points.size(), 1u);
    EXPECT_EQ(holder->reward.points[0].x, 2.0f);
    EXPECT_EQ(Json::SerializeToString(std::vector<Point>{{1, 2}}), R"([{"x":1,"y":2}])");

    // Turns throwing on, so the outcome for the null tree does not depend on what an earlier test
    // set.
    Exceptions::Initialize(nullptr);
    EXPECT_THROW(Json::DeserializeFromPropertyTree(Engine::TypeOf<Reward>(), nullptr), std::invalid_argument);
    EXPECT_THROW(Json::DeserializeFromString<Reward>("{oops}"), InvalidJsonFormatException);
}

}  // namespace
}  // namespace Vantorel
