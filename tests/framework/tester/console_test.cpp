// The console's capture: the bounded list and its notice, the ring the FPS graph shares, and one message as a line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/console.hpp"
#include "framework/tester/element_factory.hpp"
#include "framework/tester/output/output_panel.hpp"
#include "framework/tester/styles.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::TesterGUI::Output {
namespace {

using ::testing::ElementsAre;

class ConsoleTest : public Engine::Testing::EngineTest {
protected:
    /// A panel whose capture is wired as the overlay wires it: every message of the engine's log comes in.
    std::unique_ptr<OutputPanel> Panel(int32_t length, int32_t chunk) {
        // The limits are set before the panel is made, so it sees them from its first message.
        auto node = std::make_shared<Configuration::TesterGUIConfigNode>();
        node->console.bufferLength = length;
        node->console.bufferRemoveChunk = chunk;
        auto panel = std::make_unique<OutputPanel>(std::make_unique<ElementFactory>(), node);
        // The handler holds a plain pointer and owns nothing. Handing the unique_ptr to the caller
        // does not move the panel itself, so the pointer stays good for as long as the caller
        // keeps it.
        OutputPanel* raw = panel.get();
        Engine::Console::MessageLogged().Add(
            *raw, [raw](const std::string& m, const std::string& t, Engine::LogType k) { raw->HandleLog(m, t, k); });
        return panel;
    }
};

// The notice is an entry like the others and counts towards the limit. 3101 messages and one
// notice with 3002 kept means 100 dropped; 12 and one with 11 kept means 2 dropped; 13 and three
// with 10 kept means 6 dropped. A length of 0 sets no limit, so all 500 stay.
TEST_F(ConsoleTest, FullListDropsItsOldestInChunksAndTheNoticeNeverRecurses) {
    struct Case {
        int32_t length, chunk, messages;
        size_t kept;
        int notices;
    };
    // 3101 messages leave 3001 and the notice; a chunk of 1 or 0 drops one at a time and still ends.
    for (const Case c : {Case{3000, 100, 3101, 3002, 1}, Case{10, 1, 12, 11, 1}, Case{10, 0, 13, 10, 3},
                         Case{0, 100, 500, 500, 0}}) {
        // The list is reached through a static call, yet the counts below hold only if each new
        // panel begins with an empty one.
        auto panel = Panel(c.length, c.chunk);
        for (int i = 0; i < c.messages; ++i) {
            Engine::Console::Info("message {}", i);
        }
        const auto& all = OutputPanel::AllMessages().list;
        const auto notices = std::count_if(all.begin(), all.end(), [](const auto& m) { return m.message == "List cleared"; });
        EXPECT_EQ(all.size(), c.kept) << c.length << "/" << c.chunk;
        EXPECT_EQ(notices, c.notices) << c.length << "/" << c.chunk;
        // Dropping entries must not renumber the rest, so the newest entry still carries the
        // panel's running number.
        EXPECT_EQ(all.back().sequenceNumber, panel->messageSequenceNumber) << "numbers keep counting";
    }
}

TEST_F(ConsoleTest, ClearingKeepsTheNumberingAndClearMostNeedsThirtyMessages) {
    auto panel = Panel(3000, 100);
    for (int i = 0; i < 29; ++i) {
        Engine::Console::Info("early {}", i);
    }
    EXPECT_FALSE(panel->ClearMost());
    EXPECT_EQ(OutputPanel::AllMessages().Count(), 29u);
    Engine::Console::Info("thirtieth");
    EXPECT_TRUE(panel->ClearMost());
    EXPECT_EQ(OutputPanel::AllMessages().Count(), 10u) << "the oldest 20 of 30 go";
    panel->Clear();
    Engine::Console::Warning("after clearing");
    ASSERT_EQ(OutputPanel::AllMessages().Count(), 1u);
    // Thirty messages came before, so this one is 31: neither way of clearing resets the count or
    // uses up a number.
    EXPECT_EQ(OutputPanel::AllMessages().list[0].sequenceNumber, 31);
    EXPECT_EQ(OutputPanel::AllMessages().list[0].type, 2);
}

// With four places, d fills the last free one, then e takes the place of a and f that of b. Index
// 0 and iteration both begin at the oldest value still held, wherever it lies in the storage.
TEST_F(ConsoleTest, RingKeepsTheLastValuesOldestFirst) {
    Buffer<char> ring(4);
    for (char c : std::string("abc")) {
        ring.Add(c);
    }
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring[0], 'a');
    for (char c : std::string("def")) {
        ring.Add(c);
    }
    EXPECT_EQ(ring.Count(), 4);
    std::vector<char> kept;
    for (char c : ring) {
        kept.push_back(c);
    }
    EXPECT_THAT(kept, ElementsAre('c', 'd', 'e', 'f'));
    EXPECT_EQ(ring.lastAddeValue, 'f');
    // Values can enter only at the newest end; an insert elsewhere would break the order by age.
    EXPECT_THROW(ring.Insert(0, 'x'), std::logic_error);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
}

// The handler is made once and the settings change afterwards, so it has to read them anew for
// each line. The same holds for the presets, which it reaches through the console configuration.
TEST_F(ConsoleTest, LineIsCutOrZoomedThenNumberedAndColouredByKindOrPreset) {
    Configuration::ConsoleConfiguration console;
    ConsoleLineHandlerConfiguration config(&console);
    ConsoleLineHandler lines(config);
    // 300 characters is the longest text shown whole under the default settings; 301 is the first
    // to be cut.
    ConsoleMessage exact(std::string(300, 'x'), "", 3);
    ConsoleMessage longer(std::string(301, 'x'), "", 0);
    longer.sequenceNumber = 7;
    ConsoleMessage shortOne("ten chars!", "", 2);
    EXPECT_EQ(lines.LineText(exact), exact.message);
    EXPECT_EQ(lines.LineText(longer), std::string(300, 'x') + " (log trimmed)");
    config.lineNumbers = true;
    EXPECT_EQ(lines.LineText(longer), "7 " + std::string(300, 'x') + " (log trimmed)");
    config.lineNumbers = false;
    // A negative limit turns cutting off.
    config.maxMessageLen = -1;
    EXPECT_EQ(lines.LineText(longer), longer.message);
    config.useMessageZoom = true;
    EXPECT_EQ(lines.LineText(shortOne), "\u3016   \u3017") << "a window past the end shows nothing";

    EXPECT_EQ(lines.LineColor(longer), TesterGUI::Styles::UIStyles::errorColor);
    EXPECT_EQ(lines.LineColor(shortOne), TesterGUI::Styles::UIStyles::warningColor);
    // Once filtering by preset is on, the colour by kind no longer applies, so even a warning is
    // dimmed when no preset matches.
    config.enableColorFiltering = true;
    EXPECT_EQ(lines.LineColor(shortOne), TesterGUI::Styles::UIStyles::dimColor) << "every preset is off";
    console.colorFilters[4].enabled = true;  // "the"
    ConsoleMessage article("Into the ramp", "", 3);
    EXPECT_EQ(lines.LineColor(article), console.colorFilters[4].color);
}

// The second argument of SetFilters turns the meaning round: false shows the messages that match,
// true hides them.
TEST_F(ConsoleTest, TextFilterKeepsOrHidesMatchesAndIgnoresCaseOnlyWhenAsked) {
    ConsoleMessageFilter filter;
    ConsoleMessage error("Error while loading", "", 0);
    ConsoleMessage ads("[Advertisements] ready", "", 3);
    ConsoleMessage other("nothing to see", "", 3);
    filter.SetFilters({"error"}, false);
    EXPECT_FALSE(filter.ShouldDisplayMessage(error));
    // The switch works without setting the filters again, so case must be judged at the time of
    // matching.
    filter.ignoreCase = true;
    EXPECT_TRUE(filter.ShouldDisplayMessage(error));
    filter.ignoreCase = false;
    // The empty filter has to be passed over. Every text contains the empty string, so it would
    // otherwise hide the unrelated message as well.
    filter.SetFilters({"Advertisements", "CrossPromotion", ""}, true);
    EXPECT_FALSE(filter.ShouldDisplayMessage(ads));
    EXPECT_TRUE(filter.ShouldDisplayMessage(other));
}

}  // namespace
}  // namespace Vantorel::TesterGUI::Output
