/*
 * Exercises logging from one and from two threads, and the path by which an uncaught exception
 * becomes a logged message. The tests watch three outlets: a handler added to MessageLogged, the
 * count kept per LogType, and captured stderr. Raising the print level quiets stderr alone, while
 * handlers and counts go on. Message and handler counts are compared as absolute numbers, so a
 * test needs a Console that starts with none, whereas UncaughtCount is compared with a value read
 * beforehand.
 */
#include "engine/core/console.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/errors.hpp"

namespace Engine {
namespace {

TEST(Console, EveryThreadsMessagesAreCountedAndRaisedOnThatThread) {
    constexpr int kPerThread = 2000;
    std::atomic<int> raised{0};
    std::atomic<int> onWrongThread{0};
    thread_local char threadTag = '?';  // Each logging thread starts its messages with its own tag.
    Console::MessageLogged().Add([&](const std::string& message, const std::string& trace, LogType type) {
        raised.fetch_add(1);
        // A thread_local is not captured, so threadTag here is the copy of whichever thread runs
        // the handler. A "b step 7" raised on the main thread would meet 'a' or '?' and count as
        // wrong.
        if (message.front() != threadTag || !trace.empty() || type != LogType::Warning) {
            onWrongThread.fetch_add(1);
        }
    });
    Console::SetPrintLevel(LogType::Exception);  // Keeps the test's output short; raising goes on.

    const auto log = [](char tag) {
        threadTag = tag;
        for (int i = 0; i < kPerThread; ++i) {
            Console::Warning("{} step {}", tag, i);
        }
    };
    std::thread other(log, 'b');
    log('a');
    other.join();

    EXPECT_EQ(raised.load(), 2 * kPerThread);
    EXPECT_EQ(onWrongThread.load(), 0);
    EXPECT_EQ(Console::Count(LogType::Warning), 2 * kPerThread);
    EXPECT_EQ(Console::Count(LogType::Info), 0);
}

TEST(Console, HandlersMayComeAndGoWhileAnotherThreadLogs) {
    struct Listener : Tracked {
        std::atomic<int> heard{0};
        void Hear(const std::string&, const std::string&, LogType) { heard.fetch_add(1); }
    };
    constexpr int kMessages = 3000;
    std::atomic<int> kept{0};
    Console::MessageLogged().Add([&](const std::string&, const std::string&, LogType) { kept.fetch_add(1); });
    Console::SetPrintLevel(LogType::Exception);

    std::atomic<bool> done{false};
    std::thread logger([&] {
        for (int i = 0; i < kMessages; ++i) {
            Console::Info("tick {}", i);
        }
        done = true;
    });
    Listener listener;
    int rounds = 0;
    // Both conditions must be met to stop: 100 rounds run even if the logger finishes early, and
    // rounds go on for as long as it logs.
    while (!done || rounds < 100) {
        const auto id = Console::MessageLogged().Add(listener, [](const std::string&, const std::string&, LogType) {});
        Console::MessageLogged().Add(listener, &Listener::Hear);
        Console::MessageLogged().Remove(id);
        // The handler with the id is already gone, so even rounds drop the bound method by name
        // and odd rounds drop whatever the listener still has. Either way only the counting lambda
        // remains, hence the final count of 1.
        if (rounds % 2 == 0) {
            Console::MessageLogged().Remove(listener, &Listener::Hear);
        } else {
            Console::MessageLogged().RemoveAllOf(listener);
        }
        ++rounds;
    }
    logger.join();

    EXPECT_EQ(kept.load(), kMessages);
    EXPECT_EQ(Console::MessageLogged().Count(), 1u);
}

TEST(Console, PrintsWithItsLevelFromThePrintLevelUp) {
    Console::SetPrintLevel(LogType::Warning);
    testing::internal::CaptureStderr();
    Console::Info("quiet");
    Console::Warning("loud {}", 1);
    Console::Error("louder");
    const auto printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "[warning] loud 1\n[error] louder\n");
    EXPECT_EQ(Console::Count(LogType::Info), 1);  // Counted and raised even when not printed.
}

TEST(Errors, AnUncaughtExceptionIsLoggedWithWhereAndCounted) {
    std::vector<std::pair<std::string, LogType>> logged;
    Console::MessageLogged().Add(
        [&](const std::string& message, const std::string&, LogType type) { logged.emplace_back(message, type); });
    Console::SetPrintLevel(LogType::Exception);
    testing::internal::CaptureStderr();
    const auto uncaught = UncaughtCount();

    Guard([] { throw std::runtime_error("wheel missing"); }, [] { return std::string("OnFrame of Car on Level/Car"); });
    // An int carries no what() text, so only the beginning of this message is checked.
    ReportUncaught("a task", std::make_exception_ptr(42));

    const auto printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].first, "Uncaught exception in OnFrame of Car on Level/Car: wheel missing");
    EXPECT_EQ(logged[0].second, LogType::Exception);
    EXPECT_EQ(logged[1].first.rfind("Uncaught exception in a task: ", 0), 0u);
    EXPECT_EQ(UncaughtCount() - uncaught, 2u);
    EXPECT_EQ(Console::Count(LogType::Exception), 2);
    EXPECT_NE(printed.find("[exception] Uncaught exception in OnFrame of Car on Level/Car: wheel missing"),
              std::string::npos);
}

TEST(Errors, AHandlerThatThrowsOnEveryMessageDoesNotLoopForever) {
    Console::SetPrintLevel(LogType::Exception);
    testing::internal::CaptureStderr();
    const auto uncaught = UncaughtCount();
    int calls = 0;
    // Reporting the throw logs a message of its own, which can raise this handler again, so the
    // chain has to be cut somewhere. The reports are of type Exception, which is why the Info
    // count stays at 1.
    Console::MessageLogged().Add([&](const std::string&, const std::string&, LogType) {
        ++calls;
        throw std::logic_error("handler failed");
    });
    Console::Info("first");
    testing::internal::GetCapturedStderr();
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 8);
    EXPECT_EQ(Console::Count(LogType::Info), 1);
    EXPECT_EQ(UncaughtCount() - uncaught, static_cast<uint64_t>(calls));
}

}  // namespace
}  // namespace Engine
