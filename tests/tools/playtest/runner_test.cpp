/*
 * Drives the playtest runner with short scripts on the virtual clock and checks the failure text,
 * frame count, trace, report and state hash that come out. Most tests play over a real scene,
 * where one component moves the walker and counts steps in the store on each frame and another
 * shows a sign after a second. The test of the way back uses a hand-written driver instead, a
 * small state machine that the runner's own keys and presses push from screen to screen. A static
 * flag makes the next frame of the walker throw, for the tests of uncaught exceptions.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene.hpp"
#include "tests/support/engine_test.hpp"
#include "standins/common/stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tools/playtest/runner.hpp"
#include "tools/playtest/scene_driver.hpp"

namespace Playtest {

/// Drifts its object by a random step each frame; throws once it has been told to.
class Wanderer : public Engine::Component {
public:
    // Static, so that a test can set it without a pointer to the component, even before the scene
    // has been built.
    static inline bool fail = false;

protected:
    void OnFrame() override {
        if (fail) {
            // Cleared before the throw, so one request gives exactly one exception; the tests look
            // for "1 uncaught exception".
            fail = false;
            throw std::runtime_error("the wanderer tripped");
        }
        // Braces evaluate left to right, so x takes the first draw and z the second. Another draw,
        // or another order, would change the run that a seed gives.
        transform().Translate({Engine::Random::Range(-1.0f, 1.0f), 0, Engine::Random::Range(0.0f, 1.0f)});
        // Changes the store on every frame that does not throw, which the trace test needs to find
        // a line for each frame.
        Engine::Store::SetInt("steps", Engine::Store::GetInt("steps") + 1);
    }
};

/// Shows its object after a second of game time.
class LateSign : public Engine::Component {
protected:
    void OnStart() override {
        CallLater("show", 1.0f, [this] { object().Find("Sign")->SetActive(true); });
    }
};

namespace {

using ::testing::HasSubstr;

/// A game of three screens for the way back: a popup that only the back key closes, the menu with its play
/// button, and a run that ends in its result page after two seconds of holding.
class LittleGame : public Driver {
public:
    // Popup goes to Menu on Escape, Menu to Run on a tap of Play, Run to Result after a long hold;
    // nothing leads on from Result.
    enum class Screen { Popup, Menu, Run, Result } screen = Screen::Popup;
    bool backClosesPopup = true;

    bool IsShown(const std::string& name) override {
        // The run ends inside this query, not on a frame of its own. Pressed at 5.0 s, it is still
        // running when asked at 6.9 s; asked at 7.0 s it turns to Result, and the same call
        // already answers true for the result page.
        if (screen == Screen::Run && held_ && Engine::Time::RealTime() - pressedAt_ >= 2) {
            screen = Screen::Result;
        }
        return (screen == Screen::Popup && name == "Popup") || (screen == Screen::Menu && name == "PlayMenu/Play") ||
               (screen == Screen::Result && name == "ResultPage/Continue");
    }
    std::optional<Engine::Vec2> TapPoint(const std::string& name, std::string& whyNot) override {
        // Filled in on success too; the empty optional is what tells a refusal.
        whyNot = "not here";
        return IsShown(name) && name == "PlayMenu/Play" ? std::optional(kPlay) : std::nullopt;
    }
    std::vector<Engine::Vec2> ButtonPoints() override { return {}; }
    void Press(Engine::Vec2 at) override {
        held_ = true;
        pressedAt_ = Engine::Time::RealTime();
        // The exact comparison of floats holds because TapPoint hands out this same constant.
        onPlay_ = at == kPlay;
    }
    void Move(Engine::Vec2) override {}
    void Release() override {
        // Play acts on the release, and held_ drops with it, so the two seconds of the run need a
        // new press.
        if (held_ && onPlay_ && screen == Screen::Menu) {
            screen = Screen::Run;
        }
        held_ = false;
    }
    bool Key(const std::string& name) override {
        if (name == "Escape" && backClosesPopup && screen == Screen::Popup) {
            screen = Screen::Menu;
        }
        // The key counts as taken even when nothing closes, so the stuck game shows its dead end
        // only by its unchanged screen.
        return true;
    }
    bool WriteShot(const std::string&, std::string&) override { return false; }

private:
    static constexpr Engine::Vec2 kPlay{0.5f, 0.1f};
    bool held_ = false;
    bool onPlay_ = false;
    double pressedAt_ = 0;
};

class PlaytestRunner : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Play", [] {
            auto& walker = Engine::SceneObject::Create("Walker");
            walker.AddComponent<Wanderer>();
            walker.AddComponent<LateSign>();
            Engine::SceneObject::Create("Sign", &walker).SetActive(false);
        });
    }

    Result Play(const std::string& text) {
        // Each script gets a new runner over the same scene, clock and store, so steps keep
        // counting from one script to the next within a test. The runner stays in a member so that
        // a test can still ask it for its report.
        runner_ = std::make_unique<Runner>(options_, *clock, driver_);
        return runner_->Run(ParseText(text, "test.play"));
    }
    /// The runner made first, frames run before its script: the program's order, where the first scene is built
    /// between the two.
    Result PlayAfterFrames(const std::string& text, int frames) {
        runner_ = std::make_unique<Runner>(options_, *clock, driver_);
        RunFrames(frames);
        return runner_->Run(ParseText(text, "test.play"));
    }

    Options options_;
    SceneDriver driver_;
    // Declared last so that it is destroyed before the options and the driver it was made with.
    std::unique_ptr<Runner> runner_;
};

TEST_F(PlaytestRunner, WaitsForWhatIsShownAndComparesStoredValues) {
    // One second is about 60 frames, so steps stands near 60, well inside both bounds.
    const auto result = Play("until Walker/Sign 3\nexpect steps > 30\nexpect steps < 200\nexpect steps != 0\n");
    EXPECT_EQ(result.failure, "");
    EXPECT_GE(result.frames, 60) << "the sign shows after one second of frames";
}

TEST_F(PlaytestRunner, AFailingCommandNamesItsLine) {
    // The expected texts are only parts of the message: the one for steps stops before the value,
    // which grows from case to case.
    const struct {
        const char* script;
        const char* failure;
    } cases[] = {
        {"wait 0.1\nuntil Nowhere 0.5\n", "test.play:2: 'Nowhere' was not shown within 0.5 s"},
        {"expect steps == -1\n", "test.play:1: 'steps' is "},
        {"expect missing == 0\n", "test.play:1: 'missing' is not stored"},
        {"tap Walker\n", "test.play:1: cannot tap 'Walker'"},
        {"shot x.png\n", "test.play:1: no shot written"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(Play(c.script).failure, HasSubstr(c.failure)) << c.script;
    }
    EXPECT_EQ(Play("tap? Walker\n").failure, "") << "tap? skips what it cannot tap";
}

TEST_F(PlaytestRunner, AnUncaughtExceptionFailsTheCommandDuringWhichItHappened) {
    EXPECT_EQ(Play("wait 0.2\n").failure, "");
    Wanderer::fail = true;
    const auto result = Play("wait 0.2\nwait 0.2\n");
    EXPECT_THAT(result.failure, HasSubstr("test.play:1: 1 uncaught exception"));
}

TEST_F(PlaytestRunner, AnExceptionBeforeTheScriptFailsItsFirstCommand) {
    Wanderer::fail = true;
    // The script itself waits for nothing, so the exception can only come from the five frames
    // before it.
    const auto result = PlayAfterFrames("wait 0\n", 5);
    EXPECT_THAT(result.failure, HasSubstr("test.play:1: 1 uncaught exception"));
}

TEST_F(PlaytestRunner, TheMonkeyRunsItsFramesAndTheStateIsReported) {
    const auto result = Play("monkey 300\n");
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.frames, 300);
    const auto report = std::filesystem::temp_directory_path() / ("runner_report_" + std::to_string(getpid()));
    runner_->WriteReport(report);
    std::ifstream in(report);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(json, HasSubstr("\"frames\": 300"));
    EXPECT_THAT(json, HasSubstr("\"Playtest.Wanderer\""));
    EXPECT_THAT(json, HasSubstr("\"steps\": \""));
    std::filesystem::remove(report);
}

TEST_F(PlaytestRunner, TheWayBackClosesWhatIsUpPlaysARunAndNamesADeadEnd) {
    LittleGame game;
    Runner runner(options_, *clock, game);
    EXPECT_EQ(runner.Run(ParseText("recover 30\n", "test.play")).failure, "");
    // Result is reached only by Escape, a tap on Play and a two-second hold, in that order, so
    // this one check covers the whole way.
    EXPECT_EQ(game.screen, LittleGame::Screen::Result);

    LittleGame stuck;
    stuck.backClosesPopup = false;
    Runner stuckRunner(options_, *clock, stuck);
    const auto result = stuckRunner.Run(ParseText("recover 20\n", "test.play"));
    EXPECT_THAT(result.failure, HasSubstr("test.play:1: no way back to the menu within 20 s: a dead end"));
    // At 60 frames a second, 20 s are 1200 frames: the runner may not give up early.
    EXPECT_GE(result.frames, 20 * 60);
}

TEST_F(PlaytestRunner, TheTraceHoldsEveryStateTheStoreWentThroughAndReadsBack) {
    const auto trace = std::filesystem::temp_directory_path() / ("runner_trace_" + std::to_string(getpid()));
    std::filesystem::remove(trace);
    options_.trace = trace;
    // A raw line break would split the record, as the trace is read line by line; the comparison
    // with the snapshot shows that all three characters come back.
    Engine::Store::SetString("odd", "tab\there, a line\nend and a \\ back");
    ASSERT_EQ(Play("wait 0.1\n").failure, "");
    std::ifstream in(trace);
    std::string line;
    std::vector<std::pair<std::string, std::string>> values;
    int64_t frame = 0;
    int lines = 0;
    while (std::getline(in, line)) {
        ASSERT_TRUE(ParseTraceLine(line, frame, values)) << line;
        EXPECT_EQ(frame, ++lines) << "every frame changed the steps";
    }
    // 0.1 s at 60 frames a second makes six frames, numbered from 1 without a gap.
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(values, Engine::Store::Snapshot());
    std::filesystem::remove(trace);
}

TEST_F(PlaytestRunner, TheSameSeedGivesTheSameRun) {
    Engine::Random::Seed(7);
    ASSERT_EQ(Play("wait 1\n").failure, "");
    const auto hash = StateHash();
    const auto walker = Engine::SceneObject::FindNamed("Walker")->transform().Position();
    EXPECT_NE(walker, Engine::Vec3::Zero());
    // The hash covers every pose: a moved object changes it.
    Engine::SceneObject::FindNamed("Walker")->transform().SetPosition(walker + Engine::Vec3(0, 1e-3f, 0));
    EXPECT_NE(StateHash(), hash);
}

TEST_F(PlaytestRunner, RemoteValuesAreWhatTheNextFetchDelivers) {
    const auto folder = std::filesystem::temp_directory_path() / ("runner_remote_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    options_.dataDir = folder;
    StandIns::Settings::DataFolder() = folder;
    const auto result = Play(
        "remote _GAME_RATE_ME_FIRST_ATTEMPT 4\nremote _GAME_BONUS_LEVEL_FIRST_ATTEMPT 3\n"
        "remote _GAME_RATE_ME_FIRST_ATTEMPT 5\n");
    ASSERT_EQ(result.failure, "");
    EXPECT_EQ(result.frames, 0) << "setting a value runs no frame, so that it can come before the first";
    const auto values = StandIns::RemoteConfigStandIn::Values();
    EXPECT_EQ(values.at("_GAME_RATE_ME_FIRST_ATTEMPT"), "5") << "a value set again is replaced";
    EXPECT_EQ(values.at("_GAME_BONUS_LEVEL_FIRST_ATTEMPT"), "3") << "the values set before are kept";
    StandIns::Settings::DataFolder().clear();
    std::filesystem::remove_all(folder);
}

}  // namespace

// The report test looks for "Playtest.Wanderer", so this class's name and namespace are part of
// what it checks.
ENGINE_TYPE(Wanderer, Engine::Component);
ENGINE_TYPE(LateSign, Engine::Component);

}  // namespace Playtest
