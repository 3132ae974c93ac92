/*
 * Defines a few phone-side classes in C++ and drives them through the bridge handles, checking the
 * traffic both ways. Going out, a call by name through a class or object handle picks a method by
 * its arguments, runs it and converts the result. Coming back, proxies and named messages may be
 * invoked on a phone thread, yet they reach their receiver during the next `RunFrames`. The
 * callback tests therefore join the phone thread first, check that nothing has arrived where that
 * matters, and then run one frame.
 */
#include "engine/sdk/bridge.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/console.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace BridgeTesting {

// Records what each method was given, so a test can tell a delivered message from a refused one by
// looking at three separate lists.
class MessageReceiver : public Engine::Component {
public:
    void OnToken(std::string token) { tokens.push_back(std::move(token)); }
    void OnCount(int count) { counts.push_back(count); }
    // Public and callable from C++, but left out of the METHODS list below, so a message naming it
    // has to be refused.
    void Secret(std::string text) { secrets.push_back(std::move(text)); }
    std::vector<std::string> tokens;
    std::vector<int> counts;
    std::vector<std::string> secrets;
};

}  // namespace BridgeTesting

// This list decides which methods a message can reach. `OnToken` and `OnCount` also differ in
// parameter type, which lets a test send text that does not convert to an int.
ENGINE_TYPE(BridgeTesting::MessageReceiver, Engine::Component, METHODS(OnToken, OnCount));

namespace Engine {
namespace {

using BridgeTesting::MessageReceiver;

/// A phone-side counter: a constructor, overloaded methods, a field and statics.
class CounterStandIn : public BridgeInstance {
public:
    // `label` and `enabled` go into the bridge's own field store, where `Get` and `Set` find them
    // by name. `value` is a plain C++ member, so asking the bridge for it by name would not find
    // it; the tests read it through `add`.
    explicit CounterStandIn(int start) : BridgeInstance("com.example.Counter"), value(start) {
        SetField("label", std::string("counter"));
        SetField("enabled", true);
    }
    // Keeps the new total as well as returning it, so calls build on one another: from 10, adding
    // 5 gives 15 and leaves 15 behind.
    int Add(int amount) { return value += amount; }
    int value;
};

// Holds `toString` alone, so that a call on a derived class has to climb to its base to find it.
// The name it reports is still that of the instance's own class.
ENGINE_BRIDGE_CLASS(
    BridgeClassDefinition("com.example.Base").Method<BridgeInstance>("toString", [](BridgeInstance& self) {
        return "a " + self.ClassName();
    }));

// `add` is registered twice under one name, for an int and for a double, so the argument's type
// selects the overload. Refusal messages list the overloads in this order.
ENGINE_BRIDGE_CLASS(BridgeClassDefinition("com.example.Counter")
                        .Extends("com.example.Base")
                        .Constructor([](int start) { return std::make_shared<CounterStandIn>(start); })
                        .Method<CounterStandIn>("add", &CounterStandIn::Add)
                        .Method<CounterStandIn>("add",
                                                [](CounterStandIn& self, double amount) {
                                                    // Unlike the int overload, this returns the sum
                                                    // without storing it: at 15, adding 0.5 gives 15.5
                                                    // and `value` stays 15.
                                                    return static_cast<double>(self.value) + amount;
                                                })
                        .Static("make", [](int start) { return std::make_shared<CounterStandIn>(start); })
                        .Static("sum", [](int64_t a, double b) { return static_cast<double>(a) + b; })
                        .Static("nothing", [] { return nullptr; })
                        .StaticField("HOST_OBJECT", std::string("CounterReceiver")));

TEST(Bridge, CallsReachTheStandInWithTheirValuesConverted) {
    BridgeClass counters("com.example.Counter");
    EXPECT_EQ(counters.CallStatic<double>("sum", 2, 0.5), 2.5);
    EXPECT_EQ(counters.CallStatic<double>("sum", 2, 3), 5.0);  // A whole number widens to a double parameter.
    EXPECT_TRUE(counters.CallStatic<BridgeObject>("nothing").IsNull());

    // Nobody but the handle holds the instance the stand-in made.
    BridgeObject counter = counters.CallStatic<BridgeObject>("make", 10);
    // An assertion rather than an expectation, since the calls below would throw on a null handle.
    ASSERT_FALSE(counter.IsNull());
    EXPECT_EQ(counter.ClassName(), "com.example.Counter");
    EXPECT_EQ(counter.Call<int>("add", 5), 15);
    EXPECT_EQ(counter.Call<double>("add", 0.5), 15.5);  // The overload that takes the argument's type.
    EXPECT_EQ(counter.Call<std::string>("toString"), "a com.example.Counter");  // From the base class.

    EXPECT_EQ(counter.Get<std::string>("label"), "counter");
    counter.Set("label", "renamed");
    EXPECT_EQ(counter.Get<std::string>("label"), "renamed");
    EXPECT_TRUE(counter.Get<bool>("enabled"));

    EXPECT_EQ(counters.GetStatic<std::string>("HOST_OBJECT"), "CounterReceiver");
    counters.SetStatic("HOST_OBJECT", "Other");
    EXPECT_EQ(BridgeClass("com.example.Counter").GetStatic<std::string>("HOST_OBJECT"), "Other");
    counters.SetStatic("HOST_OBJECT", "CounterReceiver");  // The class lives for the process, its field with it.

    BridgeObject constructed("com.example.Counter", 3);
    // Adding 0 reads the counter without changing it, which shows that the constructor received 3.
    EXPECT_EQ(constructed.Call<int>("add", 0), 3);
    // A weak pointer watches the instance without keeping it alive, so it expires only if
    // `Dispose` let go of the last owner.
    const std::weak_ptr<BridgeShared> watch = constructed.Target();
    constructed.Dispose();
    EXPECT_TRUE(watch.expired());
}

// Each case pairs a faulty call with a fragment its error must contain. Parameters are named by
// their declared type, while whole-number arguments and results are reported as long: `add` given
// 1 and 2 is refused as (long, long). The closing check passes 1 << 40, beyond an int, and expects
// an error even though a double overload exists.
TEST(Bridge, MistakesThrowItsOwnErrorNamingWhatWasWrong) {
    BridgeObject counter("com.example.Counter", 1);
    BridgeClass counters("com.example.Counter");
    const struct {
        const char* expected;
        std::function<void()> call;
    } cases[] = {
        {"No phone class named com.example.Missing", [] { BridgeClass("com.example.Missing"); }},
        {"No phone class named com.example.Missing", [] { BridgeObject("com.example.Missing"); }},
        {"No static method fly", [&] { counters.CallStatic("fly"); }},
        {"No method fly", [&] { counter.Call("fly"); }},
        {"takes (int), (double), not (string)", [&] { counter.Call<int>("add", "five"); }},
        {"takes (int), (double), not (long, long)", [&] { counter.Call<int>("add", 1, 2); }},
        {"takes (int), not (string)", [&] { BridgeObject("com.example.Counter", "one"); }},
        {"sum gave a double, not a string", [&] { counters.CallStatic<std::string>("sum", 1, 2); }},
        {"add gave a long, not a bool", [&] { counter.Call<bool>("add", 1); }},
        {"No field width", [&] { counter.Get<int>("width"); }},
        {"No field width", [&] { counter.Set("width", 3); }},
        {"label gave a string, not a int", [&] { counter.Get<int>("label"); }},
        {"No static field SIZE", [&] { counters.GetStatic<int>("SIZE"); }},
        {"No static field SIZE", [&] { counters.SetStatic("SIZE", 1); }},
        {"add used on a null object", [] { BridgeObject().Call<int>("add", 1); }},
        {"not (com.example.FetchListener not made with std::make_shared)",
         [] {
             // A local object has no shared owner, so no `shared_ptr` can be taken from it to pass
             // across. The call must fail before `fetch` runs, because this test has nothing that
             // would join the thread `fetch` starts.
             BridgeProxy owned("com.example.FetchListener", nullptr);  // The phone side could not keep it.
             BridgeClass("com.example.Fetcher").CallStatic("fetch", owned);
         }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for: " << c.expected;
        } catch (const BridgeError& error) {
            // Searches for the fragment instead of comparing the whole text, so the message may
            // carry more around it.
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
    // A whole number that does not fit the parameter is refused rather than cut.
    EXPECT_THROW(counter.Call<int>("add", int64_t{1} << 40), BridgeError);
}

// ---------------------------------------------------------------------------------------------------------------
// Callbacks from the phone side, which arrive on its own threads.

/// Data the phone side hands to a listener: an object that only the call itself holds.
class FetchDataStandIn : public BridgeInstance {
public:
    FetchDataStandIn() : BridgeInstance("com.example.FetchData") { SetField("fetched", true); }
};

/// Answers on a thread of its own, like a plug-in.
std::thread answering;

ENGINE_BRIDGE_CLASS(
    BridgeClassDefinition("com.example.Fetcher").Static("fetch", [](std::shared_ptr<BridgeProxy> listener) {
        // The lambda copies the `shared_ptr`, which keeps the listener alive until the thread has
        // called it. Assigning to a `std::thread` that is still joinable terminates the process,
        // so one fetch must be joined before another starts.
        answering = std::thread([listener] {
            auto data = std::make_shared<FetchDataStandIn>();
            // The local `data` pointer is gone once this lambda returns, well before the main
            // thread looks at the arguments. From then on the queued argument itself has to keep
            // the object alive.
            listener->Invoke("FetchSucceeded",
                             {Variant(int64_t{7}), Variant(std::string("ok")), Variant(Ref<Object>(data.get()))});
        });
    }));

class BridgeCallbacks : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Bridge");
    }
    // Joins here in case a test ended early, since a joinable `std::thread` terminates the process
    // when it is destroyed or assigned.
    void TearDown() override {
        if (answering.joinable()) {
            answering.join();
        }
        EngineTest::TearDown();
    }
};

TEST_F(BridgeCallbacks, AProxyHearsThePhoneOnTheMainThreadWithItsArgumentsAlive) {
    const auto mainThread = std::this_thread::get_id();
    int heard = 0;
    bool onMainThread = false;
    std::string method;
    std::vector<Variant> arguments;
    bool fetched = false;
    // The proxy goes across as a temporary: only the phone side keeps it.
    BridgeClass("com.example.Fetcher")
        .CallStatic("fetch",
                    std::make_shared<BridgeProxy>(
                        "com.example.FetchListener", [&](const std::string& name, std::span<const Variant> args) {
                            ++heard;
                            onMainThread = std::this_thread::get_id() == mainThread;
                            method = name;
                            // A span owns nothing, so the arguments are copied out to be compared
                            // after the callback has returned.
                            arguments.assign(args.begin(), args.end());
                            fetched = BridgeObject(Bridge::Share(args[2])).Get<bool>("fetched");
                        }));
    // With the thread finished, its call has certainly been made, so a count of 0 means it is
    // waiting for a frame rather than not yet sent.
    answering.join();
    EXPECT_EQ(heard, 0);  // Not on the phone's thread.

    RunFrames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(method, "FetchSucceeded");
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], Variant(int64_t{7}));
    EXPECT_EQ(arguments[1], Variant(std::string("ok")));
    EXPECT_TRUE(fetched);
}

// The proxy dies at the inner brace, after the call was made but before the frame that would
// deliver it. `Invoke` runs on the main thread here, so a count of 0 also shows that it does not
// call back on the spot.
TEST_F(BridgeCallbacks, ACallToAProxyThatIsGoneIsDropped) {
    int heard = 0;
    {
        BridgeProxy owned("com.example.FetchListener", [&](const std::string&, std::span<const Variant>) { ++heard; });
        owned.Invoke("FetchFailed", {});
    }
    RunFrames(1);
    EXPECT_EQ(heard, 0);
}

/// A proxy that is a class of its own, as the framework's listeners are.
class CountingProxy : public BridgeProxy {
public:
    // Passes no callback, because the override of `OnCall` takes the calls instead.
    CountingProxy() : BridgeProxy("com.example.FetchListener", nullptr) {}
    std::vector<std::string> calls;

protected:
    void OnCall(const std::string& method, std::span<const Variant>) override { calls.push_back(method); }
};

TEST_F(BridgeCallbacks, ProxyClassesHearCallsInTheOrderTheyCame) {
    auto proxy = std::make_shared<CountingProxy>();
    std::thread phone([proxy] {
        for (const char* method : {"InitializeSucceeded", "FetchSucceeded", "FetchFailed"}) {
            proxy->Invoke(method, {});
        }
    });
    phone.join();
    RunFrames(1);
    EXPECT_EQ(proxy->calls, (std::vector<std::string>{"InitializeSucceeded", "FetchSucceeded", "FetchFailed"}));
}

// ---------------------------------------------------------------------------------------------------------------
// Messages to a named object.

class BridgeMessages : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Messages",
                       [this] { receiver = &SceneObject::Create("TokenReceiver").AddComponent<MessageReceiver>(); });
        Console::SetPrintLevel(LogType::Exception);
    }
    MessageReceiver* receiver = nullptr;
};

// One message of five gets through. The other four each log an error: `Secret` and `SetActive` are
// not registered on the receiver, "three" is not an int, and no object is called `NoSuchObject`.
TEST_F(BridgeMessages, OnlyRegisteredMethodsOfTheNamedObjectReceiveMessages) {
    // Errors are compared with this starting count, so any logged earlier do not disturb the
    // result.
    const int errorsBefore = Console::Count(LogType::Error);
    std::thread phone([] { Bridge::SendMessage("TokenReceiver", "OnToken", "token-1"); });
    phone.join();
    Bridge::SendMessage("TokenReceiver", "Secret", "not for outsiders");
    Bridge::SendMessage("TokenReceiver", "SetActive", "false");
    Bridge::SendMessage("TokenReceiver", "OnCount", "three");
    Bridge::SendMessage("NoSuchObject", "OnToken", "lost");
    EXPECT_TRUE(receiver->tokens.empty());  // Delivered on the main thread, with the frame's posted work.

    RunFrames(1);
    EXPECT_EQ(receiver->tokens, std::vector<std::string>{"token-1"});
    EXPECT_TRUE(receiver->secrets.empty());
    EXPECT_TRUE(receiver->counts.empty());
    // Still active, so the `SetActive` message did not reach the object's own method of that name.
    EXPECT_TRUE(receiver->object().ActiveSelf());
    EXPECT_EQ(Console::Count(LogType::Error), errorsBefore + 4);
}

}  // namespace
}  // namespace Engine
