// Events: order, duplicates, removal, raises over a snapshot without allocating, and owners that are gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/event.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

using Engine::Event;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A plain class that listens: no object, no component.
struct Listener : Engine::Tracked {
    explicit Listener(std::vector<std::string>& heard, std::string name) : heard(heard), name(std::move(name)) {}
    void Hear(int value) { heard.push_back(name + std::to_string(value)); }
    void Other(int value) { heard.push_back(name + " other " + std::to_string(value)); }

    std::vector<std::string>& heard;
    std::string name;
};

TEST(Event, KeepsOrderAndDuplicatesAndRemovesTheFirstMatchingPair) {
    std::vector<std::string> heard;
    Listener a(heard, "a");
    Listener b(heard, "b");
    Event<int> event;
    const auto first = event.Add([&](int v) { heard.push_back("lambda" + std::to_string(v)); });
    event.Add(a, &Listener::Hear);
    event.Add(b, &Listener::Hear);
    event.Add(a, &Listener::Hear);  // A duplicate is heard twice.
    event.Add(a, &Listener::Other);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("lambda1", "a1", "b1", "a1", "a other 1"));

    heard.clear();
    event.Remove(a, &Listener::Hear);  // Only the first of the two goes; Other stays, b stays.
    event.Remove(first);
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("b2", "a2", "a other 2"));

    heard.clear();
    Listener stranger(heard, "s");
    event.Remove(stranger, &Listener::Hear);  // Absent handlers: removing them changes nothing.
    event.Remove(first);
    event.Remove(Engine::SubscriptionId{987654});
    event.RemoveAllOf(stranger);
    event.Raise(3);
    EXPECT_THAT(heard, ElementsAre("b3", "a3", "a other 3"));

    heard.clear();
    event.RemoveAllOf(a);
    event.Raise(4);
    EXPECT_THAT(heard, ElementsAre("b4"));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, HandlersOfAPlainClassThatIsGoneAreSkippedAndDropped) {
    std::vector<std::string> heard;
    Event<int> event;
    auto gone = std::make_unique<Listener>(heard, "gone");
    Listener stays(heard, "stays");
    event.Add(*gone, &Listener::Hear);
    event.Add(*gone, [&](int v) { heard.push_back("gone lambda" + std::to_string(v)); });
    event.Add(stays, &Listener::Hear);
    EXPECT_EQ(event.Count(), 3u);
    gone.reset();
    EXPECT_EQ(event.Count(), 1u);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("stays1"));
}

TEST(Event, AnOwnerWhoseTrackedPartIsNotItsFirstBaseIsRemovedWhole) {
    struct Speaker {
        virtual ~Speaker() = default;
        virtual void Speak() {}
    };
    struct Both : Speaker, Listener {
        using Listener::Listener;
    };
    std::vector<std::string> heard;
    Both both(heard, "both");
    ASSERT_NE(static_cast<const void*>(&both), static_cast<const void*>(static_cast<Engine::Tracked*>(&both)));
    Event<int> event;
    event.Add(both, &Both::Hear);
    event.Add(both, [&](int) { heard.push_back("lambda"); });
    event.RemoveAllOf(both);
    event.Raise(1);
    EXPECT_THAT(heard, IsEmpty());

    event.Add(both, &Both::Hear);
    event.Remove(both, &Both::Hear);
    event.Raise(2);
    EXPECT_THAT(heard, IsEmpty());
}

TEST(Event, ARaiseGoesOverTheListAsItStoodWhenItBegan) {
    std::vector<std::string> heard;
    Event<> event;
    Engine::SubscriptionId self = 0;
    Engine::SubscriptionId later = 0;
    Engine::SubscriptionId removed = 0;
    self = event.Add([&] {
        heard.push_back("self");
        event.Remove(self);
        later = event.Add([&] { heard.push_back("added"); });
        event.Remove(removed);
    });
    event.Add([&] { throw std::runtime_error("handler failed"); });
    removed = event.Add([&] { heard.push_back("removed"); });
    const auto uncaught = Engine::UncaughtCount();
    event.Raise();
    // The snapshot still holds the one removed during the raise, not the one added; the failure ends only its call.
    EXPECT_THAT(heard, ElementsAre("self", "removed"));
    EXPECT_EQ(Engine::UncaughtCount() - uncaught, 1u);

    heard.clear();
    event.Raise();
    EXPECT_THAT(heard, ElementsAre("added"));
    event.Remove(later);
}

TEST(Event, OwnersLeavingOneByOneCostNoCopyOfTheList) {
    // A screen's labels each take their handler away as they go: each removal used to copy the whole list.
    std::vector<std::string> heard;
    Event<int> event;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(std::make_unique<Listener>(heard, "l" + std::to_string(i)));
        event.Add(*listeners.back(), &Listener::Hear);
    }
    const long long before = Engine::Testing::Allocations();
    for (int i = 0; i < 99; ++i) {
        event.RemoveAllOf(*listeners[i]);
    }
    // At most the one block that holds what a removal lets go.
    EXPECT_LE(Engine::Testing::Allocations() - before, 99);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("l991"));
}

TEST(Event, WhatAHandlerHoldsMayRemoveOthersAsItIsLetGo) {
    std::vector<std::string> heard;
    Event<int> event;
    Listener owner(heard, "owner");
    Listener stays(heard, "stays");
    /// Takes another handler off the event when the last handler that holds it goes.
    struct RemovesOnRelease {
        Event<int>& event;
        Engine::SubscriptionId other;
        ~RemovesOnRelease() { event.Remove(other); }
    };
    const auto other = event.Add([&](int v) { heard.push_back("other" + std::to_string(v)); });
    event.Add(stays, &Listener::Hear);
    auto held = std::make_shared<RemovesOnRelease>(RemovesOnRelease{event, other});
    event.Add(owner, [held](int) {});
    held.reset();
    event.RemoveAllOf(owner);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("stays1"));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, RaisingAllocatesNothing) {
    std::vector<std::string> heard;
    heard.reserve(8);
    Listener listener(heard, "l");
    int sum = 0;
    Event<int> event;
    event.Add(listener, &Listener::Hear);
    event.Add([&](int v) { sum += v; });
    Event<int> empty;
    const long long beforeAdd = Engine::Testing::Allocations();
    empty.Add([](int) {});
    empty.Clear();
    ASSERT_GT(Engine::Testing::Allocations(), beforeAdd) << "the counter sees allocations";
    const long long before = Engine::Testing::Allocations();
    for (int i = 0; i < 3; ++i) {
        event.Raise(1);
        empty.Raise(1);
    }
    const long long during = Engine::Testing::Allocations() - before;
    // "l1" fits in the string's own buffer, so the handler allocates nothing either.
    EXPECT_EQ(during, 0);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(sum, 3);
}

}  // namespace
