// Pools of scene objects and components, the waits for scene loads and unloads, and the hidden receivers of
// platform messages, on a running loop.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "framework/core/lifetime_watcher.hpp"
#include "framework/foundation/native_proxy_utility.hpp"
#include "framework/foundation/scene_waits.hpp"
#include "framework/foundation/template_object_pool.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel {
namespace {

using Engine::SceneObject;

// Each test builds its scene with StartWithScene and then steps the loop by hand with RunFrames,
// so it decides how many frames lie between a request, such as a load or a destruction, and the
// check of its outcome.
class ScenePoolsTest : public Engine::Testing::EngineTest {};

// Traces one reserve slot through two elements: both are taken, both are given back, the second
// finds the slot full and is destroyed, and the next request gets the first again without a new
// copy.
TEST_F(ScenePoolsTest, CopiesOfATemplateAreReusedAndPlacedUnderTheParent) {
    SceneObject* original = nullptr;
    SceneObject* holder = nullptr;
    StartWithScene("Pools", [&] {
        original = &SceneObject::Create("Crate");
        original->transform().SetPosition({5, 1, 2});
        original->transform().SetLocalScale({2, 2, 2});
        original->AddComponent<LifetimeWatcher>();
        holder = &SceneObject::Create("Holder");
        holder->transform().SetPosition({0, 10, 0});
    });
    // Declared before the pool because the callbacks hold it by reference: locals are destroyed in
    // reverse order, so the log outlives the pool.
    std::vector<std::string> calls;
    TypedTemplateObjectPool<LifetimeWatcher> pool(
        original, holder, true,
        {.objectCreated = [&](LifetimeWatcher&) { calls.push_back("created"); },
         .willDestroyObject = [&](LifetimeWatcher&) { calls.push_back("destroy"); },
         .objectTaken = [&](LifetimeWatcher&) { calls.push_back("taken"); },
         .objectReturned = [&](LifetimeWatcher&) { calls.push_back("returned"); }});
    // The limit applies to waiting elements only; two can still be out at once, as below.
    pool.SetMaximumInactiveElements(1);

    LifetimeWatcher* first = pool.GetComponentElement();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(&first->object(), original);
    EXPECT_EQ(first->object().Parent(), holder);
    // Neither the template's {5, 1, 2} nor the holder's {0, 10, 0} shows in the position, while
    // the template's scale of 2 is carried over to the copy.
    EXPECT_EQ(first->transform().Position(), (Engine::Vec3{0, 0, 0}));  // At the origin, kept under its parent.
    EXPECT_EQ(first->transform().LocalScale(), (Engine::Vec3{2, 2, 2}));
    LifetimeWatcher* second = pool.GetComponentElement();
    pool.ReleaseComponent(first);
    pool.ReleaseComponent(second);  // Past the reserve of one: destroyed.
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.GetComponentElement(), first);
    // An element past the reserve is still reported as returned before it is reported as
    // destroyed. The last "taken" has no "created" before it, which shows the reuse.
    EXPECT_EQ(calls, (std::vector<std::string>{"created", "taken", "created", "taken", "returned", "returned",
                                               "destroy", "taken"}));

    pool.ReleaseComponent(first);
    Engine::Destroy(first->object());  // Gone while it waited: the pool makes a new one.
    // A frame passes so that the pool meets an element that is already gone. The raw pointer in
    // first is not used after this.
    RunFrames(1);
    LifetimeWatcher* third = pool.GetComponentElement();
    ASSERT_NE(third, nullptr);
    // The lost element has left the count, and the new one is counted although it is out: Count()
    // covers taken elements too.
    EXPECT_EQ(pool.Count(), 1);
}

// Here the pooled elements are components side by side on one object, so giving one up must leave
// the object and its other components alone.
TEST_F(ScenePoolsTest, ComponentsShareOneRoot) {
    StartWithScene("Pools");
    ComponentObjectPool<LifetimeWatcher> pool;
    // Unlike the raw pointers of the template pool, these handles can be tested as bool, which
    // lets the end of the test ask whether each component still exists.
    const auto a = pool.Get();
    const auto b = pool.Get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->object(), pool.RootObject());
    EXPECT_EQ(&b->object(), pool.RootObject());
    EXPECT_NE(pool.RootObject()->Name().find("LifetimeWatcher"), std::string::npos);
    pool.Release(a);
    // Clear() drops what waits in the pool, here a. The component b is still taken, so it survives
    // and remains the one element counted.
    pool.Clear();
    RunFrames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(ScenePoolsTest, WaitsEndWhenTheSceneHasLoadedOrGone) {
    Engine::Scenes::Register("Garage", [](Engine::Scene&) { SceneObject::Create("Lift"); });
    StartWithScene("Pools");
    // Additive keeps "Pools" loaded next to "Garage", so the later unload does not take away the
    // last scene.
    SceneLoadWait load("Garage", Engine::LoadMode::Additive);
    std::vector<float> seen;
    load.ProgressChangedTo.Add([&](float p) { seen.push_back(p); });
    EXPECT_TRUE(load.KeepWaiting());
    RunFrames(1);
    EXPECT_FALSE(load.KeepWaiting());
    EXPECT_NE(Engine::Scenes::Find("Garage"), nullptr);
    // The first KeepWaiting() saw no progress yet and told nothing: a start at 0 is no change.
    // Only the finished load is reported.
    EXPECT_EQ(seen, std::vector<float>{1.0f});

    SceneUnloadWait unload("Garage");
    RunFrames(1);
    EXPECT_FALSE(unload.KeepWaiting());
    EXPECT_EQ(Engine::Scenes::Find("Garage"), nullptr);

    // Progress is told only when it moved.
    const float steps[] = {0, 0.5f, 0.5f, 0.9f, 1};
    size_t at = 0;
    // KeepWaiting() itself reads the progress and raises the event; no frame runs here. With at
    // going from 0 to 4 it reads 0, 0.5, 0.5, 0.9 and 1, and tells 0.5, 0.9 and 1. The last value
    // is told by the very call that ends the wait, so at never passes the end of steps.
    AsyncOperationWait steady({[&] { return at >= 4; }, [&] { return steps[at]; }});
    seen.clear();
    steady.ProgressChangedTo.Add([&](float p) { seen.push_back(p); });
    while (steady.KeepWaiting()) {
        ++at;
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.9f, 1}));
    // An operation without functions counts as finished, so a wait on it ends at once.
    AsyncOperationWait empty(AsyncOperation{});
    EXPECT_FALSE(empty.KeepWaiting());
}

}  // namespace
}  // namespace Vantorel

namespace Vantorel {
namespace {

TEST_F(ScenePoolsTest, OneReceiverOfEachTypeAndNameSurvivesLoads) {
    StartWithScene("Pools");
    // Starts as the opposite of the expected value, so the check also fails if the setup callback
    // never runs.
    bool wasActive = true;
    size_t components = 0;
    // The callback runs before the call returns. The additional type is the receiver's own type,
    // so the object carries two LifetimeWatcher components besides its transform.
    auto& receiver = Native::NativeProxyUtility::GetOrAddNativeProxy<LifetimeWatcher>(
        "PushReceiver",
        [&](LifetimeWatcher& r, const std::vector<Engine::Component*>& all) {
            wasActive = r.object().ActiveSelf();
            components = all.size();
        },
        {&Engine::TypeOf<LifetimeWatcher>()});
    EXPECT_FALSE(wasActive);    // Set up before it is switched on.
    EXPECT_EQ(components, 3u);  // The transform, the receiver and the additional one.
    EXPECT_TRUE(receiver.object().ActiveInHierarchy());
    EXPECT_EQ(receiver.object().Parent()->Name(), "NativeProxyParent");
    // The same type and name find the existing receiver; no second one is made and no setup is
    // needed.
    EXPECT_EQ(&Native::NativeProxyUtility::GetOrAddNativeProxy<LifetimeWatcher>("PushReceiver"), &receiver);

    // Loads the running scene anew; the receiver must come through as the same instance, not as an
    // equal replacement.
    Engine::Scenes::Load("Pools");
    RunFrames(2);
    EXPECT_EQ(Native::NativeProxyUtility::GetNativeProxy<LifetimeWatcher>("PushReceiver"), &receiver);
    EXPECT_TRUE(Native::NativeProxyUtility::RemoveNativeProxy<LifetimeWatcher>("PushReceiver"));
    // The second removal fails within the same frame: the first has already taken the receiver out
    // of the lookup, without waiting for a frame.
    EXPECT_FALSE(Native::NativeProxyUtility::RemoveNativeProxy<LifetimeWatcher>("PushReceiver"));
    RunFrames(1);
    EXPECT_EQ(Native::NativeProxyUtility::GetNativeProxy<LifetimeWatcher>("PushReceiver"), nullptr);
}

}  // namespace
}  // namespace Vantorel
