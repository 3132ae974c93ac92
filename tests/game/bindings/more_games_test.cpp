// The game's own more-games screen (its offers in the remote order, its rewards, the installs it pays once) over
// the real framework and the shipped promoted-app table, and the rules by which the cross-promotion square and the
// more-games button show on the menus.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/crosspromo_controller.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/bindings/more_games_controller.hpp"
#include "game/bindings/more_games_cross_promo.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/game/bindings/binding_road_test.hpp"

namespace BindingTesting {
namespace {

using App = DisplayAppEnumType;
using Engine::SceneObject;

/// Marvesh's binding with the more-games screen's controller, the offers switched on unless the test says.
class MoreGamesScreenTest : public BindingRoadTest {
protected:
    // Prepares everything the screen reads at start-up before the scene exists: the content, the
    // variant, the remote values in their data file and the listener for the announcement. Later
    // than Start, the listener would miss the event and the values would not be read.
    void StartScreen(const std::string& remoteJson) {
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content");
        Engine::Resources::SetVariant("Marvesh");
        // The configuration is kept as one instance; without dropping it, one loaded for another
        // variant could stay in use.
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // The stream is a temporary, so the file is closed and fully written at the end of this
        // statement, before Start reads it.
        std::ofstream(data / StandIns::RemoteConfigStandIn::DataFile) << remoteJson;
        MoreGamesController::CrossPromoInitedEvent.Add([this](const DisplayAppCrossPromoInfo* first, int reward) {
            // A null first offer is recorded as NONE, so the case without offers can be compared
            // like the others.
            inited.push_back({first ? first->AppEnumType() : App::NONE, reward});
        });
        Start([this] { screen = &SceneObject::Create("MoreGames").AddComponent<MoreGamesController>(); });
        RunFrames(2);
    }
    // Cuts the balance to a whole number; it needs the CoinsManager of the started scene.
    static int Coins() { return static_cast<int>(CoinsManager::Instance()->CoinsValue()); }

    MoreGamesController* screen = nullptr;
    std::vector<std::pair<App, int>> inited;
};

// A piece of JSON without its braces, so that a test can add more keys before closing it. Without
// the second key the offers stay off, as the test that leaves it out shows.
constexpr const char* kOffersOn = R"("_GAME_VERSION_ON_STORE": "1.0.0", "_GAME_CROSSPROMO_DISABLED": "false")";

TEST_F(MoreGamesScreenTest, TheRemoteOrderComesFirstThenTheRestOfTheTableWithoutWhatCannotBeOffered) {
    std::vector<std::string> errors;
    // Attached before the screen starts, because the order is parsed during start-up. Only errors
    // with this prefix count, so other messages do not disturb the number.
    Engine::Console::MessageLogged().Add([&](const std::string& text, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error && text.starts_with("[ZUNTA] [MoreGamesController] Cross Promo order: ")) {
            errors.push_back(text);
        }
    });
    StartScreen(std::string("{") + kOffersOn +
                R"(, "_GAME_CROSSPROMO_ORDER": "osv_ostrevin;CVT_Corvanth;OSV_Ostrevin;NONE;NoSuchGame;MVH_Marvesh", )"
                R"("_GAME_CROSSPROMO_AVAILABLE_CDR_Cadriel": "false"})");
    // Six entries leave three. The lower-case name is accepted and keeps first place, its
    // repetition is dropped, and so are NONE and the unknown name. The running game is still
    // listed here and falls out only when the screen builds its own order.
    EXPECT_EQ(MoreGamesController::remoteCrossPromoOrder,
              (std::vector<App>{App::OSV_Ostrevin, App::CVT_Corvanth, App::MVH_Marvesh}));
    // Three entries are dropped but only one of them is reported as an error.
    EXPECT_EQ(errors.size(), 1u);

    const auto& offers = screen->crossPromoOrder;
    // Guards the indexed reads below, and shows that the table added at least one offer to the two
    // named remotely.
    ASSERT_GE(offers.size(), 3u);
    EXPECT_EQ(offers[0], App::OSV_Ostrevin);
    EXPECT_EQ(offers[1], App::CVT_Corvanth);
    EXPECT_FALSE(screen->IsCrossPromoInQueue(App::MVH_Marvesh)) << "the running game itself";
    EXPECT_FALSE(screen->IsCrossPromoInQueue(App::CDR_Cadriel)) << "switched off remotely";
    // The remote order only moves games forward. What it does not mention must still be offered if
    // the table has it available.
    for (const auto* info : DisplayAppCrossPromoConfig::AllAvailableIconInfos()) {
        EXPECT_TRUE(screen->IsCrossPromoInQueue(info->AppEnumType())) << info->AppTypeID;
    }
    // Named twice remotely and met again in the table, yet queued once.
    EXPECT_EQ(std::ranges::count(offers, App::OSV_Ostrevin), 1);
    ASSERT_EQ(inited.size(), 1u);
    EXPECT_EQ(inited[0], std::make_pair(App::OSV_Ostrevin, screen->crossPromoRewardValue));
}

TEST_F(MoreGamesScreenTest, WithTheOffersOffTheScreenAnnouncesNoneAndKeepsItsOwnOrder) {
    StartScreen(R"({"_GAME_VERSION_ON_STORE": "1.0.0", "_GAME_CROSSPROMO_ORDER": "CVT_Corvanth"})");
    ASSERT_EQ(inited.size(), 1u);
    // With no offer to announce, the event still comes, once, with no game and a reward of -1, so
    // listeners learn that there is nothing to show.
    EXPECT_EQ(inited[0], std::make_pair(App::NONE, -1));
    EXPECT_TRUE(screen->crossPromoOrder.empty());
    // The remote text does hold an order, but with the offers off it is not taken over.
    EXPECT_TRUE(MoreGamesController::remoteCrossPromoOrder.empty());
}

TEST_F(MoreGamesScreenTest, AnInstallPaysOnceAndOnlyForAVisitThisScreenBegan) {
    StartScreen(std::string("{") + kOffersOn + "}");
    ASSERT_TRUE(screen->IsCrossPromoInQueue(App::CVT_Corvanth));
    int successes = 0;
    int failures = 0;
    const auto succeeded = [&] { ++successes; };
    const auto failed = [&] { ++failures; };
    // The payments are checked as differences from this balance, so the starting amount does not
    // matter.
    const int before = Coins();

    // A visit that another screen began pays nothing here.
    DisplayAppController::AppDisplayedEvent.Raise(App::CVT_Corvanth);
    // The screen has opened nothing yet, so the event leaves no unlock mark that would use up the
    // later reward.
    EXPECT_EQ(Engine::Store::GetInt(MoreGamesController::UnlockKey(App::CVT_Corvanth), 0), 0);

    screen->OpenCrossPromo(App::CVT_Corvanth, true, succeeded, failed);
    // This remembered game ties the later event to the visit; without it the event is treated as
    // someone else's.
    EXPECT_EQ(screen->openingAppType, App::CVT_Corvanth);
    DisplayAppController::AppDisplayedEvent.Raise(App::CVT_Corvanth);
    // The success action and the coins are looked at after two frames, which leaves room for work
    // that is not done within the event itself.
    RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(Coins(), before + screen->crossPromoRewardValue);
    // The key is spelled out here and not asked from UnlockKey. If its form changed, installs
    // already paid on a player's device would be forgotten and paid again.
    EXPECT_EQ(Engine::Store::GetInt("cscpunl_18", 0), 1);
    EXPECT_TRUE(screen->IsCrossPromoUnlocked(App::CVT_Corvanth));
    // An unlocked game must also leave the search for the next one to offer.
    EXPECT_NE(screen->GetFirstLockedCrossPromoType(), App::CVT_Corvanth);

    // The same game again: the fail road, no coins.
    screen->OpenCrossPromo(App::CVT_Corvanth, true, succeeded, failed);
    DisplayAppController::AppDisplayedEvent.Raise(App::CVT_Corvanth);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Coins(), before + screen->crossPromoRewardValue);

    // A visit that did not count.
    screen->OpenCrossPromo(App::OSV_Ostrevin, true, succeeded, failed);
    DisplayAppController::AppFailDisplayedEvent.Raise(App::OSV_Ostrevin);
    EXPECT_EQ(failures, 2);
    // A failed visit clears the remembered game, so a late event for it cannot pay.
    EXPECT_EQ(screen->openingAppType, App::NONE);
    EXPECT_FALSE(screen->IsCrossPromoUnlocked(App::OSV_Ostrevin));
}

TEST_F(MoreGamesScreenTest, TheVideoPaysOncePerScreenAndAFailureMakesItAvailableAgain) {
    StartScreen(std::string("{") + kOffersOn + "}");
    EXPECT_EQ(screen->rewardVideoValue, 500);  // No upgrade board: the least reward.
    EXPECT_TRUE(screen->CanShowRewardVideo());
    const int before = Coins();
    int paid = 0;
    screen->rewardVideoSuccesAction = [&] { ++paid; };
    screen->RewardVideoCoinsFail();
    EXPECT_TRUE(screen->CanShowRewardVideo());
    // The action is given afresh for the second try, as a screen does each time it starts a video.
    screen->rewardVideoSuccesAction = [&] { ++paid; };
    screen->RewardVideoCoinsSucces();
    // A second success report for the same screen must pay nothing: paid stays 1 and the balance
    // grows by 500, not 1000.
    screen->RewardVideoCoinsSucces();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_FALSE(screen->CanShowRewardVideo());
}

TEST(MoreGamesRewards, RoundingClearsTheHundredsOrAboveTenThousandTheThousands) {
    // Rounding goes down: 1234 becomes 1200 in steps of a hundred, and 12345 becomes 12000 in
    // steps of a thousand. 9999 still uses the small step and 10500 the large one. Less than a
    // hundred rounds to 0.
    const std::map<int, int> cases = {{550, 500},     {1234, 1200},   {9999, 9900}, {10000, 10000},
                                      {10500, 10000}, {12345, 12000}, {99, 0}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(MoreGamesController::RoundRewardValue(value), rounded) << value;
    }
}

/// The square and the button on a scene of their own; the remote values, counters and switches of each case.
class CrossPromoWidgetRulesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(std::filesystem::path(VANTOREL_SOURCE_DIR) / "content");
        // Both widgets live in one scene for the whole test; the cases change only the state
        // around them.
        StartWithScene("Main", [this] {
            square = &SceneObject::Create("Square").AddComponent<CrosspromoController>();
            button = &SceneObject::Create("Button").AddComponent<MoreGamesCrossPromo>();
        });
    }

    CrosspromoController* square = nullptr;
    MoreGamesCrossPromo* button = nullptr;
};

TEST_F(CrossPromoWidgetRulesTest, TheSquareAndTheButtonShowByRemoteValuesRunsAndTheGame) {
    // The defaults describe a player with one finished run, online, outside review and with the
    // interface on, so a case names only what differs. The two expected answers have no default
    // and are given in each case.
    struct Case {
        const char* name;
        const char* variant = "Marvesh";
        std::map<std::string, std::string> remote;
        int runs = 1, ended = 1, onLevel = 1;
        // -1 asks for no number of ended runs. With 3, one ended run hides both widgets and three
        // ended runs show them.
        int disableAtEnd = -1;
        bool firstOnLevel = false;
        bool review = false, online = true, marketing = false, hud = true;
        bool square, button;
    };
    // The button needs this value to show at all. The cases that expect it hidden for another
    // reason include it, so that the reason alone decides.
    const std::map<std::string, std::string> buttonOn = {{"more_games_button_enable", "true"}};
    // The button accepts "true", "True" and "1" but not "yes". The delivery game shows both
    // widgets even with no run behind it, where the ordinary one hides them. From "in review" on,
    // each case differs from "both switched on" in a single field, so one rule at a time is seen
    // to hide both.
    const std::vector<Case> cases = {
        {.name = "defaults: the square on, the button off", .square = true, .button = false},
        {.name = "both switched on", .remote = buttonOn, .square = true, .button = true},
        {.name = "button '1'", .remote = {{"more_games_button_enable", "1"}}, .square = true, .button = true},
        {.name = "button 'True'", .remote = {{"more_games_button_enable", "True"}}, .square = true, .button = true},
        {.name = "button 'yes'", .remote = {{"more_games_button_enable", "yes"}}, .square = true, .button = false},
        {.name = "square off",
         .remote = {{"_GAME_DISABLE_SELVO_CROSSPROMO", "TRUE"}},
         .square = false,
         .button = false},
        {.name = "square 'false'",
         .remote = {{"_GAME_DISABLE_SELVO_CROSSPROMO", "false"}},
         .square = true,
         .button = false},
        {.name = "before the first run", .remote = buttonOn, .runs = 0, .ended = 0, .square = false, .button = false},
        {.name = "a delivery game before its first run",
         .variant = "Amberlo",
         .remote = buttonOn,
         .runs = 0,
         .ended = 0,
         .square = true,
         .button = true},
        {.name = "fewer runs ended than asked",
         .remote = buttonOn,
         .disableAtEnd = 3,
         .square = false,
         .button = false},
        {.name = "enough runs ended",
         .remote = buttonOn,
         .ended = 3,
         .disableAtEnd = 3,
         .square = true,
         .button = true},
        {.name = "first run on a new level",
         .remote = buttonOn,
         .onLevel = 0,
         .firstOnLevel = true,
         .square = false,
         .button = false},
        {.name = "in review", .remote = buttonOn, .review = true, .square = false, .button = false},
        {.name = "offline", .remote = buttonOn, .online = false, .square = false, .button = false},
        {.name = "marketing capture", .remote = buttonOn, .marketing = true, .square = false, .button = false},
        {.name = "interface off", .remote = buttonOn, .hud = false, .square = false, .button = false},
        {.name = "the region build", .variant = "TorvikChinese", .remote = buttonOn, .square = false, .button = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Resources::SetVariant(c.variant);
        // Follows the change of variant, since the kept instance would otherwise go on answering
        // for the game of the previous case.
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        Utils::RemoteValue::RemoteConfigFetchedSuccess(c.remote);
        // The counters outlast a case, so all three are set each time and none is inherited from
        // the case before.
        GameManager::SetAttemptsCounter(c.runs);
        GameManager::SetAttemptsEndCounter(c.ended);
        GameManager::SetAttemptsPerLevel(c.onLevel);
        QSPluginsBinding::isInReview = c.review;
        Engine::Device::SetReachability(c.online ? Engine::Reachability::ViaLocalArea
                                                 : Engine::Reachability::NotReachable);
        DebugController::SetDebugValue(DebugValueType::MARKETING_BUILD, c.marketing);
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, c.hud);
        // The rule about the first run on a level is a setting of each widget, so both get it; it
        // hides them only while the level's own counter is 0.
        for (auto* hide : {&square->hideInFirstAttemptPerLevel, &button->hideInFirstAttemptPerLevel}) {
            *hide = c.firstOnLevel;
        }
        square->disableAtAttemptsEnd = c.disableAtEnd;
        button->disableAtAttemptsEnd = c.disableAtEnd;
        // The rules are asked directly, so the answer does not wait for a frame in which the
        // widgets would show or hide themselves.
        EXPECT_EQ(square->CanShowCrosspromo(), c.square);
        EXPECT_EQ(button->CanShowMoreGames(), c.button);
    }
}

}  // namespace
}  // namespace BindingTesting
