/*
 * Tests what GameManager offers beside the run itself: the popup queue, the daily run count, clock
 * texts, delayed calls, the offline checker and the projection of world points onto the canvas.
 * Several of these are static and work on shared state, such as the queue or the interstitial
 * flag, so the tests clear that state between steps. The others need a manager in a running scene,
 * which StartMain provides. Time is simulated, and RunSeconds or SetUtc moves it on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_wheel_popup.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/question_popup.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Popup = GameManager::PopupTypeEnum;
using Offline = GameManager::StateOfflineChecker;

class GameManagerServicesTest : public Engine::Testing::EngineTest {
protected:
    void StartMain() {
        StartWithScene("Main", [this] {
            manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
            // The offline notice is shown through this popup, so it must exist before
            // StartOfflineChecker is called.
            popup = &SceneObject::Create("Message box").AddComponent<QuestionPopup>();
        });
        RunFrames(1);
    }

    /// Sets the clock to a moment in UTC: seconds since 1970.
    static void SetUtc(double seconds) { Engine::Time::Install(std::make_unique<Engine::VirtualClock>(seconds)); }

    GameManager* manager = nullptr;
    QuestionPopup* popup = nullptr;
};

TEST_F(GameManagerServicesTest, PopupsQueueOnceInARowAndLeaveInOrder) {
    using Queue = std::vector<Popup>;
    // Only a repeat right after the same popup is dropped: two RateMe in a row give 1, but with a
    // BonusLevel between them all 3 stay. None queues nothing and empties what was there.
    const struct {
        Queue set;
        Popup head;
        size_t length;
    } cases[] = {
        {{Popup::RateMe, Popup::RateMe}, Popup::RateMe, 1},
        {{Popup::RateMe, Popup::BonusLevel, Popup::RateMe}, Popup::RateMe, 3},
        {{Popup::FortuneWheel, Popup::None}, Popup::None, 0},
        {{}, Popup::None, 0},
    };
    for (const auto& c : cases) {
        // Empties the queue, so no case sees what an earlier one left.
        GameManager::SetPopupType(Popup::None);
        for (const auto type : c.set) {
            GameManager::SetPopupType(type);
        }
        EXPECT_EQ(GameManager::PopupType(), c.head);
        size_t length = 0;
        // Each pass removes the head it has just read, so the loop ends when the queue is empty
        // and PopupType gives None.
        for (Popup head = GameManager::PopupType(); head != Popup::None; head = GameManager::PopupType()) {
            GameManager::PopupTypeShowed(head);
            ++length;
        }
        EXPECT_EQ(length, c.length);
    }
    GameManager::SetPopupType(Popup::RateMe);
    GameManager::SetPopupType(Popup::BonusLevel);
    // Neither call names a popup at the head that could wrongly go: BonusLevel is queued second
    // and FortuneWheel is not queued at all.
    GameManager::PopupTypeShowed(Popup::BonusLevel);
    GameManager::PopupTypeShowed(Popup::FortuneWheel);
    EXPECT_EQ(GameManager::PopupType(), Popup::RateMe) << "only the shown one leaves";
}

TEST_F(GameManagerServicesTest, AnInterstitialOnlyWhenNoPopupIsDue) {
    RateMeController* rateMe = nullptr;
    StartWithScene("Main", [&] {
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        rateMe = &SceneObject::Create("Rate me").AddComponent<RateMeController>();
        SceneObject::Create("Bonus").AddComponent<BonusLevelPopup>();
        SceneObject::Create("Wheel").AddComponent<FortuneWheelPopup>();
    });
    QSPluginsBinding::isInReview = false;
    Engine::Store::SetInt("WheelFortuneTimeStart", 1);  // The wheel's wait ended long ago.
    RunFrames(1);
    // Set again after the first frame, so the value at the prepare calls below does not depend on
    // what happened during the start.
    QSPluginsBinding::isInReview = false;
    RateMeController::forceShowRateMe = true;  // Due whatever the attempt count.
    manager->PrepareRateMeOrInterstitial();
    EXPECT_EQ(GameManager::PopupType(), Popup::RateMe);
    GameManager::PopupTypeShowed(Popup::RateMe);
    // The bonus popup exists in the scene but is not due, so the wheel follows rate-me directly.
    EXPECT_EQ(GameManager::PopupType(), Popup::FortuneWheel) << "queued in order";
    // Popups and the interstitial exclude each other: with a popup queued, the flag must stay
    // down.
    EXPECT_FALSE(QSPluginsBinding::showInterstitialAd);

    // The result page's button and the reset both prepare after one run: the popups due are queued once, so that an
    // answered rate-me is not asked again behind the wheel.
    manager->ClearRateMeOrInterstitial();
    manager->PrepareRateMeOrInterstitial();
    manager->PrepareRateMeOrInterstitial();
    for (const auto shown : {Popup::RateMe, Popup::FortuneWheel}) {
        EXPECT_EQ(GameManager::PopupType(), shown);
        GameManager::PopupTypeShowed(shown);
    }
    EXPECT_EQ(GameManager::PopupType(), Popup::None) << "each popup once";

    // The drained queue is only part of what is prepared. Clearing lets the next call decide
    // afresh instead of counting as a repeat for the same run.
    manager->ClearRateMeOrInterstitial();
    RateMeController::forceShowRateMe = false;
    // With the forced display off as well, nothing is left that makes rate-me due.
    rateMe->FIRST_RATE_ME_POPUP_ATTEMPT = -1;
    Engine::Store::SetInt("WheelFortuneTimeStart", GameManager::GetNowSeconds());  // A new wait began.
    manager->PrepareRateMeOrInterstitial();
    EXPECT_EQ(GameManager::PopupType(), Popup::None);
    EXPECT_TRUE(QSPluginsBinding::showInterstitialAd);
}

TEST_F(GameManagerServicesTest, RunsADayRestartAfterAFullDayAndEveryTenthIsReported) {
    StartMain();
    constexpr double kStart = 1767225600.0;  // 2026-01-01 00:00 UTC.
    SetUtc(kStart);
    manager->CountDailyRun();
    EXPECT_EQ(Engine::Store::GetInt("RunCount"), 1);
    // Midnight UTC is stored as ten in the morning: the manager's clock runs ten hours ahead,
    // although the text ends in Z.
    EXPECT_EQ(Engine::Store::GetString("LastRunDate"), "2026-01-01T10:00:00.0000000Z") << "the shifted clock";
    // One hour short of a full day, so the count goes on to 2.
    SetUtc(kStart + 23 * 3600);
    manager->CountDailyRun();
    EXPECT_EQ(Engine::Store::GetInt("RunCount"), 2);
    // The last run was counted at hour 23, so exactly 24 hours have passed. The full day itself
    // already restarts the count.
    SetUtc(kStart + 47 * 3600);
    manager->CountDailyRun();
    EXPECT_EQ(Engine::Store::GetInt("RunCount"), 1) << "24 hours after the last counted run";

    QSPluginsBinding::IsReady = true;
    Utils::RemoteValue::RemoteConfigFetchedSuccess({{"APPSFLYER_USE_EVENT_GAMEPLAY_10_TIMES_PER_DAY", "True"}});
    // The count is 1 on entry, so run equals the count after each call. It passes 10 and 20, which
    // gives the two events. The clock stands still, so no new day begins.
    for (int run = 2; run <= 20; ++run) {
        manager->CountDailyRun();
    }
    ASSERT_EQ(EventManager::sentAttributionEvents.size(), 2u) << "the tenth and the twentieth";
    EXPECT_EQ(EventManager::sentAttributionEvents[0].first, "GAMEPLAY_10_TIMES_PER_DAY");
    // This is not the count of the day, which stands at 10 when the event is sent.
    EXPECT_EQ(EventManager::sentAttributionEvents[0].second.at("GAMES_PLAYED"), "0");

    // A text that is no date must not stop the count. It restarts at 1, as after a long break.
    Engine::Store::SetString("LastRunDate", "yesterday");
    manager->CountDailyRun();
    EXPECT_EQ(Engine::Store::GetInt("RunCount"), 1) << "an unreadable date counts as long ago";
}

TEST_F(GameManagerServicesTest, ClockTextsWithHundredths) {
    // Rounding comes before the split: 59.996 seconds are 5999.6 hundredths, rounded to 6000, and
    // so read 01:00:00 and not 00:59:100. The hours appear only from 3600 seconds on, and a
    // negative time reads as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{45.6f, "00:45:60"}, {59.996f, "01:00:00"}, {3600, "01:00:00:00"},   {0, "00:00:00"},
                 {-3, "00:00:00"},    {61.005f, "01:01:00"}, {3725.5f, "01:02:05:50"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::GetTimeStringWithCentyseconds(c.seconds), c.text) << c.seconds;
    }
    // The version without hundredths also leaves out the hours below one hour, so the last second
    // before it is 59:59.
    EXPECT_EQ(GameManager::GetTimeString(3599), "59:59");
}

// One method adds 1 and the other 100, so the total alone tells which of them ran and how often.
struct Counter : Engine::Tracked {
    int calls = 0;
    void Call() { ++calls; }
    void Other() { calls += 100; }
};

TEST_F(GameManagerServicesTest, DelayedCallsRunInRealTimeAndTheLatestOfAKeyCanBeCancelled) {
    StartMain();
    Counter counter;
    // A delay this close to zero is not queued. The call runs inside InvokeAfter, before any
    // frame.
    manager->InvokeAfter(counter, &Counter::Call, 0.00005f);
    EXPECT_EQ(counter.calls, 1) << "at once";

    Engine::Time::SetScale(0);
    manager->InvokeAfter(counter, &Counter::Call, 0.5f);
    RunSeconds(0.6);
    EXPECT_EQ(counter.calls, 2) << "real time goes on at time scale 0";
    Engine::Time::SetScale(1);

    // Two calls are pending for the same object with the same delay. Cancelling Call must leave
    // Other, so the total goes from 2 to 102.
    manager->InvokeAfter(counter, &Counter::Call, 0.5f);
    manager->InvokeAfter(counter, &Counter::Other, 0.5f);
    manager->CancelInvokeAfter(counter, &Counter::Call);
    RunSeconds(0.6);
    EXPECT_EQ(counter.calls, 102) << "another method is another key";

    // Both calls share one key, at 0.3 and 0.6 seconds. At 0.4 the first has run, and the cancel
    // then takes the second before it is due.
    manager->InvokeAfter(counter, &Counter::Call, 0.3f);
    manager->InvokeAfter(counter, &Counter::Call, 0.6f);
    RunSeconds(0.4);
    EXPECT_EQ(counter.calls, 103) << "the earlier call still runs";
    manager->CancelInvokeAfter(counter, &Counter::Call);
    RunSeconds(0.4);
    EXPECT_EQ(counter.calls, 103) << "and the later one stayed cancellable";
    manager->CancelInvokeAfter(counter, &Counter::Call);  // Nothing pending: nothing happens.
}

TEST_F(GameManagerServicesTest, TheOfflineNoticeStaysUntilTheNetworkComesBack) {
    // Set before the checker starts, so its first look finds no network and the state is
    // neverOnline and not offline.
    Engine::Device::SetReachability(Engine::Reachability::NotReachable);
    StartMain();
    manager->StartOfflineChecker();
    EXPECT_EQ(manager->OfflineState(), Offline::neverOnline);
    EXPECT_TRUE(QuestionPopup::IsShowed);
    EXPECT_EQ(popup->message, "Internet Connection Required");
    RunSeconds(2);
    EXPECT_TRUE(QuestionPopup::IsShowed);

    Engine::Device::SetReachability(Engine::Reachability::ViaCarrier);
    // The checker looks again at intervals, and 0.6 seconds are enough to reach its next look.
    RunSeconds(0.6);
    EXPECT_EQ(manager->OfflineState(), Offline::onlineIsNotReadyTavisk);
    EXPECT_FALSE(QuestionPopup::IsShowed);
    EXPECT_TRUE(EventManager::sentCustomEvents.empty()) << "analytics wait for the remote values";
    QSPluginsBinding::IsReady = true;
    RunSeconds(0.6);
    EXPECT_EQ(manager->OfflineState(), Offline::onlineIsReadyTavisk);

    Engine::Device::SetReachability(Engine::Reachability::NotReachable);
    RunSeconds(0.6);
    // This state differs from neverOnline, because the network has been there once.
    EXPECT_EQ(manager->OfflineState(), Offline::offline);
    EXPECT_TRUE(QuestionPopup::IsShowed);

    GameManager::inGameplay = true;
    // Gives the checker time to notice the run and end. The network comes back only afterwards, so
    // a state that stays offline proves that nobody is checking any more.
    RunSeconds(0.6);
    Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
    RunSeconds(2);
    EXPECT_EQ(manager->OfflineState(), Offline::offline) << "a run ends the checker";
    GameManager::inGameplay = false;
}

TEST_F(GameManagerServicesTest, AnOnlineStartFlashesTheNoticeOnceAndReportsIt) {
    Engine::Device::SetReachability(Engine::Reachability::ViaLocalArea);
    StartMain();
    manager->StartOfflineChecker();
    // No time passes after StartOfflineChecker, so the state is set and the notice hidden again
    // within the call.
    EXPECT_EQ(manager->OfflineState(), Offline::onlineIsNotReadyTavisk);
    EXPECT_FALSE(QuestionPopup::IsShowed);
    EXPECT_TRUE(EventManager::sentCustomEvents.empty()) << "analytics wait for the remote values";
}

TEST_F(GameManagerServicesTest, WorldPointsLandOnTheCanvasAroundItsCentre) {
    Engine::Screen::SetSize(540, 960);
    StartWithScene("Main", [&] {
        manager = &SceneObject::Create("GameManager").AddComponent<GameManager>();
        auto& camera = SceneObject::Create("Camera");
        manager->cam = &camera.AddComponent<Engine::Camera>();
        auto& canvas = SceneObject::Create("Canvas");
        manager->canvasRect = &canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
    });
    RunFrames(1);
    // With a canvas of no width every point would land on 0 and the centre checks would pass for
    // nothing.
    ASSERT_GT(manager->canvasRect->GetRect().width, 0);
    // The camera is left where it was created, so a point straight ahead of it must give the
    // origin. The result is measured from the centre of the canvas, not from a corner.
    const auto centre = GameManager::GetWorldToCanvasPosition({0, 0, 10});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    // Right of and above the centre, so both coordinates must be positive. A mirrored axis would
    // show here, while the centre point cannot reveal it.
    const auto right = GameManager::GetWorldToCanvasPosition({1, 2, 10});
    EXPECT_GT(right.x, 0);
    EXPECT_GT(right.y, 0);
    // The depth of 10 is dropped, as the result is a position in the plane of the canvas.
    EXPECT_EQ(right.z, 0);
}

}  // namespace
