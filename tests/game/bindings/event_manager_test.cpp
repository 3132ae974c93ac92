// The game's analytics: nothing before the remote values, the level milestones, and the attribution events that
// remote switches let through.

#include "game/bindings/event_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/remote_value.hpp"
#include "game/level/level_variants.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Type = EventManager::EventType;

// Drives EventManager through its static calls and reads back the two static records it fills,
// sentEvents for the analytics and sentAttributionEvents for the attribution service. Each test
// starts from cleared records, a framework marked ready and an empty set of remote values, which
// together let the Log calls through. A test that needs a switch delivers another set of remote
// values before it logs. Sent milestones and the video count are read back from Engine::Store, so
// they are a second state to mind beside the records.
class EventManagerTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventManager::ResetForTesting();
        QSPluginsBinding::IsReady = true;
        Utils::RemoteValue::RemoteConfigFetchedSuccess({});
    }

    // Keeps the sending order and drops the parameters, so one comparison with a whole list also
    // catches an extra, missing or repeated event.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : EventManager::sentEvents) {
            names.push_back(name);
        }
        return names;
    }
    // The attribution parameters are looked up by key and hold plain text, while those of
    // sentEvents are an ordered list of typed values; hence a second helper over a record of
    // another shape.
    static std::vector<std::string> AttributionNames() {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : EventManager::sentAttributionEvents) {
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(EventManagerTest, NothingIsLoggedBeforeTheRemoteValuesButSendEventIsNotHeldBack) {
    // Takes back what SetUp opened, so the three Log calls below meet a framework that is not
    // ready.
    QSPluginsBinding::IsReady = false;
    EventManager::LogGameplayEvent(Type::LEVEL_START);
    EventManager::LogCustomEvent("GAMEPLAY_10_TIMES");
    EventManager::LogVideoAdEvent(Type::VIDEO_AD_SUCCESS, QSPluginsBinding::BonusType::result_page);
    EXPECT_TRUE(EventManager::sentEvents.empty());
    // The count moves only together with a send; otherwise the numbers in later events would
    // include videos that were never reported.
    EXPECT_EQ(EventManager::VideoSuccessCount(), 0) << "an unsent video is not counted";

    // SendEvent is the lower step and does not ask for readiness, so a caller that must wait has
    // to go through a Log call.
    EventManager::SendEvent("ENABLE_DOUBLE_EARNINGS");
    EXPECT_EQ(Names(), std::vector<std::string>{"ENABLE_DOUBLE_EARNINGS"});
}

TEST_F(EventManagerTest, TheRecordsOfWhatWasSentKeepTheirLatestEntriesOverALongSession) {
    // As a session of some hundred runs sends: every record stays under twice what it keeps, the latest last.
    constexpr size_t kKept = EventManager::kKeptRecords;
    std::vector<std::string> sent;
    // Five times the kept number plus three passes the limit several times and stops off a whole
    // multiple, so the final record is not caught just at a round count.
    for (size_t i = 0; i < 5 * kKept + 3; ++i) {
        sent.push_back("event_" + std::to_string(i));
        EventManager::SendEvent(sent.back(), {{"run", EventManager::Value::Integer(static_cast<int>(i))}});
        EventManager::SendAppsFlyerEvent(sent.back(), {});
        // Checked after each send, so the limit has to hold all along and not just at the end; the
        // assertion stops the loop at the first breach.
        ASSERT_LT(EventManager::sentEvents.size(), 2 * kKept);
        ASSERT_LT(EventManager::sentAttributionEvents.size(), 2 * kKept);
    }
    // With the check in the loop this bounds the final size between kKept and 2 * kKept - 1:
    // trimming may drop old entries but must leave at least kKept.
    ASSERT_GE(EventManager::sentEvents.size(), kKept);
    // Takes as many names from the tail of what was sent as the record now holds, so the test does
    // not depend on the exact moment of trimming.
    const std::vector<std::string> latest(sent.end() - static_cast<std::ptrdiff_t>(Names().size()), sent.end());
    EXPECT_EQ(Names(), latest);
    // The newest entry must keep its own parameters too: its "run" value is the last loop index, 5
    // * kKept + 2.
    EXPECT_EQ(EventManager::sentEvents.back().second.at(0).second.number, static_cast<int>(sent.size() - 1));
    // Compared with the tail measured on the other record, so both records must also hold the same
    // number of entries.
    EXPECT_EQ(AttributionNames(), latest);

    // Fewer than it keeps are all there, oldest first.
    EventManager::ResetForTesting();
    EventManager::SendEvent("first");
    EventManager::SendEvent("second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventManagerTest, TheFirstLevelsSendEachProgressMilestoneOnce) {
    // 45 percent passes only the 30 mark. The full run that follows adds 60 and 90 and does not
    // repeat 30.
    EventManager::LogLevelProgressMilestones(0, 0.45f);
    EventManager::LogLevelProgressMilestones(0, 1.0f);
    EventManager::LogLevelProgressMilestones(1, 0.125f);  // 12: below every threshold.
    EventManager::LogLevelProgressMilestones(2, 0.205f);  // 20.5 rounds to 20.
    EXPECT_EQ(Names(), (std::vector<std::string>{"level_0_30", "level_0_60", "level_0_90", "level_2_20"}));
    // A sent milestone is marked in the store under the level index and the threshold, as in k0p30
    // for level 0 at 30 percent.
    EXPECT_EQ(Engine::Store::GetInt("k0p30"), 1);
    EXPECT_EQ(Engine::Store::GetInt("k2p20"), 1);

    EventManager::ResetForTesting();
    EventManager::LogLevelProgressMilestones(1, 0.375f);  // 37.5 goes to the even 38.
    EXPECT_EQ(Names(), (std::vector<std::string>{"level_1_20"}));
}

TEST_F(EventManagerTest, VideoSuccessesAreCountedForLifeAndTheTriggerListPicksTheAttributionOnes) {
    Utils::RemoteValue::RemoteConfigFetchedSuccess(
        {{"APPSFLYER_USE_EVENT_ALL", "True"}, {"APPSFLYER_EVENT_TRIGGER_VIDEO_AD_SUCCESS", ";1;5;10;"}});
    // The list names the counts 1, 5 and 10, so of ten successes only those three reach the
    // attribution service. The semicolons at both ends of the list do no harm.
    for (int video = 0; video < 10; ++video) {
        EventManager::LogVideoAdEvent(Type::VIDEO_AD_SUCCESS, QSPluginsBinding::BonusType::upgrade_boost);
    }
    // A failed video is logged but not counted: the total stays 10 and no fourth attribution event
    // appears.
    EventManager::LogVideoAdEvent(Type::VIDEO_AD_FAILED, QSPluginsBinding::BonusType::upgrade_boost);
    EXPECT_EQ(Engine::Store::GetInt(EventManager::VideoCountKey), 10);
    EXPECT_EQ(AttributionNames(),
              (std::vector<std::string>{"REWARDED_VIDEO_1", "REWARDED_VIDEO_5", "REWARDED_VIDEO_10"}));
    EXPECT_EQ(EventManager::sentAttributionEvents[0].second.at("TYPE"), "upgrade_boost");

    const auto& [name, parameters] = EventManager::sentEvents.back();
    EXPECT_EQ(name, "VIDEO_AD_FAILED");
    // The kind of each value is part of the comparison: GAMES_PLAYED travels as text and
    // VIDEO_COUNT as a number.
    EXPECT_EQ(parameters, (EventManager::Parameters{{"TYPE", EventManager::Value::Text("upgrade_boost")},
                                                    {"GAMES_PLAYED", EventManager::Value::Text("0")},
                                                    {"VIDEO_COUNT", EventManager::Value::Integer(10)}}));
}

TEST_F(EventManagerTest, WithoutTheSwitchForAllOrWithABadListNoAttributionEventGoesOut) {
    struct Case {
        const char* all;
        const char* triggers;
    };
    // In turn: the switch off with a good list, one unreadable entry that spoils the whole list
    // although 1 stands in it, and an empty list.
    for (const Case c : {Case{"False", "1;2;3"}, Case{"True", "1;x;3"}, Case{"True", ""}}) {
        EventManager::ResetForTesting();
        // The video count is read from the store. Emptying it makes the video of each case number
        // one, which both non-empty lists contain, so the silence comes from the rule under test
        // and not from a count outside the list.
        Engine::Store::DeleteAll();
        Utils::RemoteValue::RemoteConfigFetchedSuccess(
            {{"APPSFLYER_USE_EVENT_ALL", c.all}, {"APPSFLYER_EVENT_TRIGGER_VIDEO_AD_SUCCESS", c.triggers}});
        EventManager::LogVideoAdEvent(Type::VIDEO_AD_SUCCESS, QSPluginsBinding::BonusType::result_page);
        EXPECT_TRUE(EventManager::sentAttributionEvents.empty()) << c.all << " " << c.triggers;
        EXPECT_FALSE(EventManager::CanUseAppsFlyerEventForValue(Type::LEVEL_END, 1)) << "not an attribution type";
    }
}

// The analytics count the level's version, the vehicle and the upgrades from one; spoilt stored indices at the top
// of the int range are sent as they stand rather than wrapped below zero.
TEST_F(EventManagerTest, IndicesCountedFromOneStopAtTheTopOfTheIntRange) {
    // Adding one to this value would overflow a signed int. Both indices are stored before the
    // scene is built, so its components find them when they start.
    Engine::Store::SetInt("currentVariantID_0", INT32_MAX);
    Engine::Store::SetInt(std::string(CarParameterManager::tiresUpgradeIndexName), INT32_MAX);
    StartWithScene("Main", [] {
        Engine::SceneObject::Create("Levels").AddComponent<LevelSelectController>().levelParameters = {{"L0", 0}};
        Engine::SceneObject::Create("Upgrades").AddComponent<CarParameterManager>();
        auto& holder = Engine::SceneObject::Create("Variants");
        // Kept inactive until variantParent and the child are in place, so LevelVariants does not
        // come to life on a half-built tree.
        holder.SetActive(false);
        holder.AddComponent<LevelVariants>().variantParent = &holder.transform();
        Engine::SceneObject::Create("Variant 0", &holder);
        holder.SetActive(true);
    });
    EventManager::LogGameplayEvent(Type::REVIVE);  // One that carries the level's ids as well.
    ASSERT_FALSE(EventManager::sentEvents.empty());
    const auto& parameters = EventManager::sentEvents.back().second;
    // A missing key yields the text "none", so the comparison fails readably instead of reading
    // past the end of the list.
    const auto value = [&](const char* key) {
        const auto found = std::ranges::find_if(parameters, [&](const auto& entry) { return entry.first == key; });
        return found == parameters.end() ? EventManager::Value::Text("none") : found->second;
    };
    EXPECT_EQ(value("LEVEL_ID"), EventManager::Value::Text("1"));
    EXPECT_EQ(value("LEVEL_VARIANT_ID"), EventManager::Value::Text("2147483647"));
    // The engine index was never stored, so it counts as 0 and is sent as 1; only the spoilt index
    // below stays as it is.
    EXPECT_EQ(value("ENGINE_UPGRADE_LEVEL"), EventManager::Value::Text("1"));
    EXPECT_EQ(value("BOOST_UPGRADE_LEVEL"), EventManager::Value::Text("2147483647"));
}

TEST_F(EventManagerTest, AReviveSendsItsOwnEventAndTheNumberedOne) {
    EventManager::LogGameplayEvent(Type::REVIVE);
    EventManager::LogGameplayEvent(Type::LEVEL_START);
    EventManager::LogGameplayEvent(Type::UNLOCKED_NEW_LEVEL);
    // A revive sends a plain and a numbered event, the other two types only a numbered one, and
    // the unlocked level carries 2 where the others carry 1.
    EXPECT_EQ(Names(), (std::vector<std::string>{"REVIVE", "REVIVE_1", "LEVEL_START_1", "UNLOCKED_NEW_LEVEL_2"}));
    const auto& revive = EventManager::sentEvents[0].second;
    const auto has = [&](const char* key) {
        return std::ranges::any_of(revive, [&](const auto& entry) { return entry.first == key; });
    };
    EXPECT_TRUE(has("GAMES_PLAYED"));
    EXPECT_TRUE(has("LEVEL_ID"));
    EXPECT_TRUE(has("ENGINE_UPGRADE_LEVEL"));
    // Both revive events carry the same parameters, so a field added to one must be added to the
    // other.
    EXPECT_EQ(EventManager::sentEvents[0].second, EventManager::sentEvents[1].second);
}

TEST_F(EventManagerTest, TheGameplayTenTimesADayEventNeedsItsRemoteSwitch) {
    // With the empty remote values from SetUp the event is held back, so its switch is off by
    // default.
    EventManager::LogCustomAppsflyerEvent("GAMEPLAY_10_TIMES_PER_DAY");
    EXPECT_TRUE(EventManager::sentAttributionEvents.empty());
    Utils::RemoteValue::RemoteConfigFetchedSuccess({{"APPSFLYER_USE_EVENT_GAMEPLAY_10_TIMES_PER_DAY", "true"}});
    EventManager::LogCustomAppsflyerEvent("GAMEPLAY_10_TIMES_PER_DAY");
    ASSERT_EQ(AttributionNames(), std::vector<std::string>{"GAMEPLAY_10_TIMES_PER_DAY"});
    EXPECT_EQ(EventManager::sentAttributionEvents[0].second.at("GAMES_PLAYED"), "0");
}

}  // namespace
