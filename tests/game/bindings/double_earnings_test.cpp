// The play menu's more-income offer on a small canvas made of its own template: when the offer shows, the
// multiplier's clock, its badges and counters, and the factor that alternates between multipliers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/content/template.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/double_earnings_manager.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/engine/ui/ui_test.hpp"

namespace {

namespace fs = std::filesystem;
using Board = BoardManager::Board;
using Engine::SceneObject;
using Factor = DoubleEarningsManager::MultiplierValue;

// The offer appears or hides when the board changes, so the tests set a stored value or a flag and
// then show the play menu again to have the decision made anew.
class DoubleEarningsTest : public Engine::Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Engine::Resources::SetRoot(fs::path(VANTOREL_SOURCE_DIR) / "content" / "common");
        Engine::Resources::ClearCache();
        // The review flag is static, so a value left by an earlier test would hide the offer here.
        QSPluginsBinding::isInReview = false;
        // The second run is one on which the offer shows. Tests that need another run overwrite
        // the number.
        Engine::Store::SetInt("AttemptsPerLevel", 2);
        // The framework that the binding brings up asks for consent; the stand-in answers at once.
        StandIns::ConsentDialog::choice = StandIns::ConsentDialog::Choice::Accept;
    }

    /// The canvas with the board switcher, the pre-run board and the offer's template; the play menu is up.
    void Start(std::function<void()> more = {}) {
        // `more` is captured by value because Reload builds this scene again, long after Start has
        // returned. Each build also sets the three pointers to the new objects.
        StartCanvas([this, more] {
            boards = &SceneObject::Create("Boards").AddComponent<BoardManager>();
            preRun = &SceneObject::Create("PreRun").AddComponent<PreGameplayBoard>();
            const auto* offer = Engine::Resources::LoadTemplate("UI/Bindings/DoubleEarnings");
            earnings = offer->Instantiate(&canvas->object()).GetComponent<DoubleEarningsManager>();
            if (more) {
                more();
            }
        });
        ShowPlayMenu();
    }
    /// The scene made again, as at a restart of the app.
    void Reload() {
        // The load destroys the objects and keeps the store, which is what a restart of the app
        // leaves. Pointers taken before it must not be used afterwards.
        Engine::Scenes::Load("Ui");
        RunFrames(2);
        ShowPlayMenu();
    }
    void ShowPlayMenu() {
        boards->ShowBoard(Board::playMenu);
        RunFrames(2);
    }

    bool OfferShown() const { return earnings->buttonRectAnim->show; }
    bool Active(const char* path) const { return earnings->object().Find(path)->ActiveSelf(); }
    std::string Counter() const { return earnings->multiplierResultPageCounters[0]->GetText(); }

    BoardManager* boards = nullptr;
    PreGameplayBoard* preRun = nullptr;
    DoubleEarningsManager* earnings = nullptr;
};

TEST_F(DoubleEarningsTest, TheOfferShowsOnTheSecondThirdOddAndFromTheTenthRunOfALevelAndNeverInReview) {
    // Up to the ninth run the offer shows on 2, 3, 5, 7 and 9, so 0, 1, 4, 6 and 8 go without, and
    // from 10 on the parity no longer matters.
    for (int run = 0; run <= 12; ++run) {
        Engine::Store::SetInt("AttemptsPerLevel", run);
        const bool expected = run == 2 || run == 3 || run == 5 || run == 7 || run == 9 || run >= 10;
        EXPECT_EQ(DoubleEarningsManager::CanShowButton(), expected) << "run " << run;
    }
    // The count is still 12 from the loop, a run that would show the offer, so the review alone
    // hides it.
    QSPluginsBinding::isInReview = true;
    EXPECT_FALSE(DoubleEarningsManager::CanShowButton()) << "in review";
}

TEST_F(DoubleEarningsTest, OnThePlayMenuTheOfferComesInUntilTheRunIsAboutToStart) {
    Start([] { SceneObject::Create("Binding").AddComponent<QSPluginsBinding>(); });
    EXPECT_TRUE(OfferShown());
    // The click goes through the button of the template, so this also checks that the button is
    // wired to the binding.
    earnings->buttonRectAnim->object().GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(QSPluginsBinding::lastShownVideo, QSPluginsBinding::BonusType::more_income) << "the offer's button";
    EXPECT_EQ(earnings->text->GetText(), "(10 min)");
    EXPECT_TRUE(Active("Offer/Video"));
    EXPECT_TRUE(Active("Offer/X2")) << "the first offer doubles";
    EXPECT_FALSE(Active("Offer/X3"));

    preRun->StartPreGameplay();
    RunFrames(2);
    EXPECT_FALSE(OfferShown()) << "the pre-run board takes the offer away";

    boards->ShowBoard(Board::gamePlay);
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(OfferShown()) << "nor does it come back while the pre-run board is up";
    // The pre-run board is marked as gone by hand, so that the refusals below come from their own
    // causes and not from this one.
    preRun->isShown = false;
    boards->ShowBoard(Board::resultPage);
    EXPECT_FALSE(OfferShown());
    Engine::Store::SetInt("AttemptsPerLevel", 4);
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(OfferShown()) << "not on the fourth run";
    Engine::Store::SetInt("AttemptsPerLevel", 5);
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, false);
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(OfferShown()) << "not with the interface switched off";
    DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
    boards->ShowBoard(Board::playMenu);
    EXPECT_TRUE(OfferShown()) << "the fifth run";
}

TEST_F(DoubleEarningsTest, AWatchedVideoStartsTenMinutesThatLaterVideosLengthenAndTheNextOfferTriples) {
    Start();
    earnings->EnableDoubleEarnings();
    EXPECT_TRUE(earnings->DoubleEarningsIsOn());
    // The store holds the moment the multiplier began and not its end. The time left follows from
    // it and the duration.
    EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::EnableTimeKey), GameManager::GetNowSeconds());
    EXPECT_EQ(EventManager::sentEvents.back().first, "ENABLE_DOUBLE_EARNINGS") << "sent before the remote values";
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(earnings->doubleEarningsCommonIndicator->show);
    EXPECT_TRUE(Active("Running/X2"));
    EXPECT_EQ(Counter(), "10:00");
    boards->ShowBoard(Board::playMenu);
    EXPECT_FALSE(OfferShown()) << "no offer while one runs";

    // Lengthening moves the stored start forward. Two additions of 30 s make it `started` + 60, so
    // the 600 s end at `started` + 660.
    const int started = earnings->EnableTime();
    earnings->AddTime(30);
    earnings->AddTime(30);
    EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::EnableTimeKey), started + 60)
        << "two videos later, it ends 11 minutes after the first";

    earnings->SetEnableTime(GameManager::GetNowSeconds() - 599);  // One second left.
    EXPECT_TRUE(earnings->DoubleEarningsIsOn());
    // The loop stops at the first frame that shows the sad face, because the badge is checked
    // while it is still up and goes away within the next second.
    for (int frame = 0; frame < 3 * 60 && Counter() != ";("; ++frame) {
        RunFrames(1);
    }
    EXPECT_EQ(Counter(), ";(");
    EXPECT_FALSE(earnings->DoubleEarningsIsOn());
    EXPECT_TRUE(Active("Running/X2")) << "the badge stays a moment with the sad face";
    RunSeconds(1);
    // The default of -1 tells a stored zero from a missing key: the end writes 0.
    EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::EnableTimeKey, -1), 0);
    EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::CompletedCounterKey), 1);
    EXPECT_FALSE(earnings->doubleEarningsCommonIndicator->show);
    EXPECT_FALSE(Active("Running/X2"));

    // A start of 0 means that none is running. Were the 30 s added to it, the store would hold a
    // start time that no video had set.
    earnings->AddTime(30);
    EXPECT_EQ(earnings->EnableTime(), 0) << "nothing to lengthen";
    // The third run allows the offer, and the completed count of 1 makes it the triple one.
    Engine::Store::SetInt("AttemptsPerLevel", 3);
    boards->ShowBoard(Board::playMenu);
    EXPECT_EQ(earnings->multiplierValue, Factor::triple);
    EXPECT_TRUE(Active("Offer/X3"));
    EXPECT_TRUE(OfferShown());
}

TEST_F(DoubleEarningsTest, AMultiplierOutlivesARestartButOneThatRanOutMeanwhileKeepsTheNextFactor) {
    struct Case {
        int startedSecondsAgo;
        bool on;
        const char* counter;
    };
    Start();
    // After 100 s there are 500 s left, shown as 08:20. 700 s are past the duration of 600, so
    // that multiplier is off at the start and the offer shows, but it is not counted as completed
    // and the next factor stays the double one.
    for (const Case c : {Case{100, true, "08:20"}, Case{700, false, ""}}) {
        SCOPED_TRACE(c.startedSecondsAgo);
        const int started = GameManager::GetNowSeconds() - c.startedSecondsAgo;
        Engine::Store::SetInt(DoubleEarningsManager::EnableTimeKey, started);
        Reload();
        EXPECT_EQ(earnings->DoubleEarningsIsOn(), c.on);
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_EQ(OfferShown(), !c.on);
        EXPECT_EQ(earnings->multiplierValue, Factor::doubleUp);
        EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::EnableTimeKey), started) << "kept as it was";
        EXPECT_EQ(Engine::Store::GetInt(DoubleEarningsManager::CompletedCounterKey), 0);
    }
}

// Each multiplier that runs out gives the next one the other factor, also from a spoilt count at the top of the int
// range, where one more would have wrapped below zero.
TEST_F(DoubleEarningsTest, EachMultiplierThatRunsOutFlipsTheNextFactorWhateverTheStoredCount) {
    struct Case {
        int stored;
        Factor before, after;
    };
    Start();
    // An even count gives the double factor and an odd one the triple. INT32_MAX is 2147483647,
    // which is odd, so the row below it starts with the double factor and the row at it with the
    // triple.
    for (const Case c : {Case{0, Factor::doubleUp, Factor::triple}, Case{INT32_MAX - 1, Factor::doubleUp, Factor::triple},
                         Case{INT32_MAX, Factor::triple, Factor::doubleUp}}) {
        SCOPED_TRACE(c.stored);
        Engine::Store::SetInt(DoubleEarningsManager::CompletedCounterKey, c.stored);
        // The factor is worked out when the play menu shows, so the menu is shown again after each
        // change of the count.
        ShowPlayMenu();
        EXPECT_EQ(earnings->multiplierValue, c.before);
        earnings->DoubleEarningsCompleted();
        EXPECT_GE(DoubleEarningsManager::DoubleEarningsCompletedCounter(), 0);
        ShowPlayMenu();
        EXPECT_EQ(earnings->multiplierValue, c.after);
    }
}

TEST_F(DoubleEarningsTest, TheDurationLabelRoundsMinutesHalfToEven) {
    Start();
    // 90 s are 1.5 minutes and 150 s are 2.5, and both give 2, the even neighbour. Rounding halves
    // up would give 3 for the second.
    for (const auto& [seconds, label] : {std::pair{600, "(10 min)"}, {90, "(2 min)"}, {150, "(2 min)"}}) {
        earnings->doubleEarningsDuration = seconds;
        boards->ShowBoard(Board::playMenu);
        EXPECT_EQ(earnings->text->GetText(), label) << seconds << " s";
    }
}

}  // namespace
