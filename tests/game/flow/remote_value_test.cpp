/*
 * Feeds RemoteValue maps of raw text and checks what the typed getters make of them. Until a fetch
 * has succeeded, the caller's default is the answer; afterwards the text is converted at each
 * read, so one key can be read as several types. A failed fetch leaves the values alone, while a
 * successful one replaces them all. Loading is announced through two events, which the fixture
 * counts. Some keys also have a permitted range, outside which the default is used.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/game/flow/flow_test.hpp"

namespace {

using Utils::RemoteValue;

/// The framework stays down, so that no remote-configuration service runs.
class RemoteValueTest : public FlowTesting::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The handlers write into this fixture, and the tests compare the counts after each step
        // to see how often the game was told.
        RemoteValue::RemoteConfigLoadingSucceeded.Add([this] { ++succeeded; });
        RemoteValue::RemoteConfigLoadingFailed.Add([this] { ++failed; });
    }

    static void Deliver() {
        // Spaces, brackets and stray separators are part of the texts on purpose; the getters have
        // to cope with them.
        RemoteValue::RemoteConfigFetchedSuccess({
            {"TEXT", "Hello"},          {"EMPTY", ""},
            {"INT", " -42 "},           {"INT_POINT", "4.0"},
            {"INT_HUGE", "4294967296"}, {"INT_MIN", "-2147483648"},
            {"FLOAT", "2.5"},           {"FLOAT_COMMA", "1,5"},
            {"FLOAT_STYLE", " (3e2) "}, {"BOOL_LOWER", "true"},
            {"BOOL_UPPER", " FALSE "},  {"BOOL_ONE", "1"},
            {"LIST", ";a;b;"},          {"LIST_GAP", "a;;b"},
            {"LIST_SEPARATORS", ";;;"}, {"INTS", "5;6;7"},
            {"INTS_BAD", "5;x;7"},      {"INTS_GAP", "5;;7"},
            {"FLOATS", "0.5;2"},
        });
    }

    int succeeded = 0;
    int failed = 0;
};

TEST_F(RemoteValueTest, DefaultsAnswerUntilAFetchSucceeded) {
    EXPECT_FALSE(RemoteValue::IsRemoteConfigLoaded());
    EXPECT_EQ(RemoteValue::GetParameter("TEXT", "fallback"), "fallback");
    EXPECT_EQ(RemoteValue::GetParameter("INT", 3), 3);
    // The default of a list is itself a text and is cut at the same separator.
    EXPECT_EQ(RemoteValue::GetSplitParameters(';', "LIST", "x;y", "x;y"), (std::vector<std::string>{"x", "y"}));

    // No frame runs before the checks, so the failure has to be announced within the call.
    RemoteValue::InitializeAndFetch(false);
    EXPECT_EQ(failed, 1) << "without a service the game is told at once to run on its defaults";
    EXPECT_FALSE(RemoteValue::IsFetching());
    EXPECT_EQ(RemoteValue::GetParameter("INT", 3), 3);

    Deliver();
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(RemoteValue::IsRemoteConfigLoaded());
    EXPECT_EQ(RemoteValue::GetParameter("TEXT", "fallback"), "Hello");
    // The flag asks for the text in capitals.
    EXPECT_EQ(RemoteValue::GetParameter("TEXT", "fallback", true), "HELLO");
    // The third argument is another default, which isn't the one used here; the second one
    // answers.
    EXPECT_EQ(RemoteValue::GetParameter("MISSING", "fallback", "editor"), "fallback");
    EXPECT_EQ(RemoteValue::GetParameter("MISSING"), "");

    RemoteValue::InitializeAndFetch(false);
    EXPECT_EQ(succeeded, 2) << "loaded values are announced again at once";
    EXPECT_FALSE(RemoteValue::IsFetching());
}

TEST_F(RemoteValueTest, TextsBecomeTypedValuesOrTheDefault) {
    Deliver();
    EXPECT_EQ(RemoteValue::GetParameter("EMPTY", "fallback"), "") << "a stored empty text is a value";
    const struct {
        const char* key;
        int expected;
    } ints[] = {{"INT", -42}, {"INT_MIN", INT32_MIN}, {"INT_POINT", 7}, {"INT_HUGE", 7}, {"EMPTY", 7}, {"TEXT", 7}};
    for (const auto& c : ints) {
        EXPECT_EQ(RemoteValue::GetParameter(c.key, 7), c.expected) << c.key;
        // The additional 99 must never appear: the first default answers for a bad text as well.
        EXPECT_EQ(RemoteValue::GetParameter(c.key, 7, 99), c.expected) << c.key;
    }
    const struct {
        const char* key;
        float expected;
    } floats[] = {{"FLOAT", 2.5f}, {"FLOAT_COMMA", 15}, {"FLOAT_STYLE", -300}, {"INT", -42}, {"EMPTY", 9}, {"TEXT", 9}};
    for (const auto& c : floats) {
        EXPECT_EQ(RemoteValue::GetParameter(c.key, 9.0f), c.expected) << c.key;
    }
    // German writes the decimal point as a comma, so a reader that followed the culture could take
    // "2.5" for 25. The culture is global and is set back below for whatever runs next.
    Engine::Culture::SetCurrent(Engine::Culture::Get("de-DE"));
    EXPECT_EQ(RemoteValue::GetParameter("FLOAT", 9.0f), 2.5f) << "floats read the same in every language";
    Engine::Culture::SetCurrent(Engine::Culture::Invariant());

    const struct {
        const char* key;
        bool fallback;
        bool expected;
    } bools[] = {{"BOOL_LOWER", false, true}, {"BOOL_UPPER", true, false}, {"BOOL_ONE", false, false},
                 {"BOOL_ONE", true, true},    {"EMPTY", true, true},       {"MISSING", true, true}};
    for (const auto& c : bools) {
        EXPECT_EQ(RemoteValue::GetParameter(c.key, c.fallback), c.expected) << c.key;
    }
}

TEST_F(RemoteValueTest, ListsAreCutAtTheSeparatorAndNumbersAllOrNothing) {
    Deliver();
    using Texts = std::vector<std::string>;
    // Separators at the two ends are cut off first, so ";a;b;" has two items. One in the middle
    // counts: "a;;b" keeps an empty item.
    EXPECT_EQ(RemoteValue::GetSplitParameters(';', "LIST", "", ""), (Texts{"a", "b"}));
    EXPECT_EQ(RemoteValue::GetSplitParameters(';', "LIST_GAP", "", ""), (Texts{"a", "", "b"}));
    // Nothing is left of ";;;" after the cut. The key exists, so the result is an empty list and
    // not the default "x".
    EXPECT_TRUE(RemoteValue::GetSplitParameters(';', "LIST_SEPARATORS", "x", "").empty());
    EXPECT_TRUE(RemoteValue::GetSplitParameters(';', "EMPTY", "x", "").empty());
    EXPECT_EQ(RemoteValue::GetSplitParametersInt(';', "INTS", "", ""), (std::vector<int>{5, 6, 7}));
    // One item that isn't a number empties the whole list, and the default "1" isn't used either.
    // The gap in "5;;7" is such an item.
    EXPECT_TRUE(RemoteValue::GetSplitParametersInt(';', "INTS_BAD", "1", "").empty());
    EXPECT_TRUE(RemoteValue::GetSplitParametersInt(';', "INTS_GAP", "1", "").empty());
    EXPECT_EQ(RemoteValue::GetSplitParametersFloat(';', "FLOATS", "", ""), (std::vector<float>{0.5f, 2}));
    EXPECT_EQ(RemoteValue::GetSplitParametersFloat(';', "MISSING", "1;2.5", ""), (std::vector<float>{1, 2.5f}));
}

TEST_F(RemoteValueTest, AFailedRefetchKeepsTheEarlierValues) {
    Deliver();
    // The failure is announced, but the values and the loaded state remain.
    RemoteValue::RemoteConfigFetchedFail();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(RemoteValue::IsRemoteConfigLoaded());
    EXPECT_EQ(RemoteValue::GetParameter("INT", 0), -42);

    RemoteValue::RemoteConfigFetchedSuccess({{"INT", "1"}});
    EXPECT_EQ(RemoteValue::GetParameter("INT", 0), 1) << "a later success replaces the map";
    EXPECT_EQ(RemoteValue::GetParameter("TEXT", "gone"), "gone");
}

TEST_F(RemoteValueTest, NumbersOutsideTheirDesignedRangeGiveTheGamesOwnValue) {
    RemoteValue::RemoteConfigFetchedSuccess({
        {"_GAME_RESULT_COLLECT_DELAY", "1e20"},
        {"_GAME_END_GET_BUTTON_DELAY", "2000000000"},
        {"_GAME_REVIVE_POPUP_TIMER_COUNT", "-5"},
        {"_GAME_END_COIN_MULTIPLIER", "2.5"},
        {"_GAME_UPGRADE_MULTIPLIER_LEVEL_3", "100000"},
        {"UNBOUNDED", "1e30"},
        {"NOT_FINITE", "1e99"},
        {"_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES", "100;1e12;100"},
        {"_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES_TEST", "120;150"},
        {"APPSFLYER_EVENT_TRIGGER_LEVEL", "1;-4"},
    });
    // Counted after the delivery and before the first read, so the difference at the end comes
    // from the reads alone.
    const int warningsBefore = Engine::Console::Count(Engine::LogType::Warning);
    const struct {
        const char* key;
        float expected;
    } floats[] = {{"_GAME_RESULT_COLLECT_DELAY", 0.75f},
                  {"_GAME_END_COIN_MULTIPLIER", 2.5f},
                  {"UNBOUNDED", 1e30f},
                  {"NOT_FINITE", 0.75f}};
    for (const auto& c : floats) {
        EXPECT_EQ(RemoteValue::GetParameter(c.key, 0.75f), c.expected) << c.key;
    }
    const struct {
        const char* key;
        int expected;
    } ints[] = {{"_GAME_END_GET_BUTTON_DELAY", 1},
                {"_GAME_REVIVE_POPUP_TIMER_COUNT", 1},
                {"_GAME_UPGRADE_MULTIPLIER_LEVEL_3", 1}};
    for (const auto& c : ints) {
        EXPECT_EQ(RemoteValue::GetParameter(c.key, 1), c.expected) << c.key;
    }
    using Texts = std::vector<std::string>;
    // One item out of range, 1e12, refuses the list as a whole, and the default, here empty,
    // replaces it.
    EXPECT_EQ(RemoteValue::GetSplitParameters(';', "_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES", "", ""),
              Texts{});
    EXPECT_EQ(RemoteValue::GetSplitParameters(';', "_GAME_LEVEL_SETTINGS_BOOST_MULTIPLIER_PERCENTAGES_TEST", "", ""),
              (Texts{"120", "150"}));
    // A list out of range gives the default {2}, unlike an unreadable one such as "5;x;7", which
    // gives an empty list.
    EXPECT_EQ(RemoteValue::GetSplitParametersInt(';', "APPSFLYER_EVENT_TRIGGER_LEVEL", "2", "2"), std::vector<int>{2});
    // Each refused key is told once, however often it is read.
    EXPECT_EQ(RemoteValue::GetParameter("_GAME_RESULT_COLLECT_DELAY", 0.75f), 0.75f);
    // The six are the collect delay, the button delay, the popup timer, the upgrade multiplier,
    // the percentages and the trigger level. NOT_FINITE adds no warning, and the repeated read
    // above adds none.
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), warningsBefore + 6);
}

}  // namespace
