// Copying a subtree: fields, references inside and outside it, and the copy's hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {

// Copies small object trees and checks which parts of the copy are new and which are still shared
// with the source. Wiring holds references in several shapes (plain, in a vector, in a nested
// struct, in an optional, in an authored event), and ENGINE_TYPE lists the fields that the copy
// carries over and remaps. Recorder and Wiring write their hooks to the shared journal, so a test
// clears it or counts its entries to tell the copy's hooks from the original's. The last test
// covers copies that fail: nothing of them may stay in the scene.
struct Link {
    Engine::Ref<Engine::SceneObject> target;
    float weight = 1;
};

// Holds a reference in each shape that the remapping must reach. A new shape needs a field here,
// an entry in this class's ENGINE_TYPE list and a target inside the copied tree, or the test says
// nothing about it.
class Wiring : public Engine::Component {
public:
    int count = 0;
    Engine::Ref<Engine::SceneObject> inside;
    Engine::Ref<Engine::SceneObject> outside;
    Engine::Ref<Wiring> peer;
    std::vector<Engine::Ref<Engine::Transform>> transforms;
    Link link;
    std::optional<Link> spare;
    Engine::AuthoredEvent<> poked;
    // Left out of the ENGINE_TYPE list on purpose: the original gets 5, and the copy must still
    // hold the initial 0.
    int notAuthored = 0;
    // Set by the copy hook alone, so it stays null on a component that was not made by copying.
    // The test compares it with the original's address.
    const Component* copiedFrom = nullptr;

protected:
    void OnCreate() override { Journal().push_back(Name() + ".OnCreate"); }
    void OnCopied(const Component& original) override {
        copiedFrom = &original;
        // The copy's own references are already remapped here.
        Journal().push_back(Name() + (inside && inside->IsChildOf(object()) ? ".OnCopied remapped" : ".OnCopied"));
    }
};

}  // namespace SceneTests

ENGINE_TYPE(SceneTests::Link, Engine::NoBase, FIELDS(target, weight));
ENGINE_TYPE(SceneTests::Wiring, Engine::Component,
            FIELDS(count, inside, outside, peer, transforms, link, spare, poked));

namespace SceneTests {
namespace {

using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec3;
using ::testing::ElementsAre;

class CopyTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Level");
    }
};

TEST_F(CopyTest, ReferencesInsideAreRemappedAndThoseOutsideShared) {
    auto& other = SceneObject::Create("Other");
    auto& root = SceneObject::Create("Crate");
    root.transform().SetLocalPosition({1, 2, 3});
    auto& child = SceneObject::Create("Lid", &root);
    child.SetTag("Lid");
    child.SetLayer(3);
    auto& hidden = SceneObject::Create("Hidden", &root);
    hidden.SetActive(false);

    auto& top = root.AddComponent<Wiring>();
    auto& bottom = child.AddComponent<Wiring>();
    top.SetName("top");
    bottom.SetName("bottom");
    top.count = 7;
    top.notAuthored = 5;
    top.inside = child;
    top.outside = other;
    top.peer = bottom;
    // One target inside the tree and one outside in the same vector: elements must be remapped one
    // by one, not the list as a whole.
    top.transforms = {child.transform(), other.transform()};
    top.link = {child, 0.5f};
    top.spare = Link{child, 2.0f};
    // The same split for authored calls: the first targets a component below the root, the second
    // an object outside the tree.
    top.poked.AddCall(bottom, "Poke");
    top.poked.AddCall(other, "Hide");
    // Closes a cycle, top to bottom and back. Neither copy can be completed before the other
    // exists, so references have to be fixed after the whole tree is made.
    bottom.peer = top;
    bottom.SetEnabled(false);
    // Drops what creating the originals wrote, so that the exact list at the end holds the copy's
    // hooks alone.
    Journal().clear();

    SceneObject& copy = SceneObject::Copy(root);
    auto* copyTop = copy.GetComponent<Wiring>();
    SceneObject* copyChild = copy.Find("Lid");
    ASSERT_NE(copyTop, nullptr);
    ASSERT_NE(copyChild, nullptr);
    auto* copyBottom = copyChild->GetComponent<Wiring>();
    ASSERT_NE(copyBottom, nullptr);

    EXPECT_EQ(copyTop->count, 7);
    EXPECT_EQ(copyTop->notAuthored, 0);  // Only registered fields are copied.
    EXPECT_EQ(copyTop->inside.Get(), copyChild);
    EXPECT_EQ(copyTop->outside.Get(), &other);
    EXPECT_EQ(copyTop->peer.Get(), copyBottom);
    EXPECT_EQ(copyBottom->peer.Get(), copyTop);
    ASSERT_EQ(copyTop->transforms.size(), 2u);
    EXPECT_EQ(copyTop->transforms[0].Get(), &copyChild->transform());
    EXPECT_EQ(copyTop->transforms[1].Get(), &other.transform());
    EXPECT_EQ(copyTop->link.target.Get(), copyChild);
    EXPECT_FLOAT_EQ(copyTop->link.weight, 0.5f);
    ASSERT_TRUE(copyTop->spare.has_value());
    EXPECT_EQ(copyTop->spare->target.Get(), copyChild);
    ASSERT_EQ(copyTop->poked.calls.size(), 2u);
    EXPECT_EQ(copyTop->poked.calls[0].target.Get(), copyBottom);
    EXPECT_EQ(copyTop->poked.calls[1].target.Get(), &other);
    EXPECT_EQ(copyTop->copiedFrom, &top);
    // The switch travels with the component, yet the journal below still expects its OnCreate:
    // being disabled does not hold creation back.
    EXPECT_FALSE(copyBottom->Enabled());

    // The original is untouched.
    EXPECT_EQ(top.inside.Get(), &child);
    EXPECT_EQ(top.spare->target.Get(), &child);
    EXPECT_EQ(bottom.peer.Get(), &top);

    EXPECT_EQ(copy.Name(), "Crate");
    EXPECT_EQ(copy.transform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copyChild->Tag(), "Lid");
    EXPECT_EQ(copyChild->Layer(), 3);
    ASSERT_NE(copy.Find("Hidden"), nullptr);
    EXPECT_FALSE(copy.Find("Hidden")->ActiveSelf());
    EXPECT_EQ(copy.Parent(), nullptr);
    // Without a parent argument the copy becomes a root in the scene of its source.
    EXPECT_EQ(&copy.scene(), &root.scene());

    // Fixed up first, then created at once, the disabled one too.
    EXPECT_THAT(Journal(), ElementsAre("top.OnCopied remapped", "bottom.OnCopied", "top.OnCreate", "bottom.OnCreate"));
}

TEST_F(CopyTest, CopyUnderAParentAndOfUnregisteredComponents) {
    // Has no ENGINE_TYPE entry, so its values cross over as a whole: value arrives as 42, and
    // target still points at the original's child.
    struct Plain : Engine::Component {
        int value = 0;
        Ref<SceneObject> target;
    };
    auto& original = SceneObject::Create("Original");
    auto& inner = SceneObject::Create("Inner", &original);
    auto& plain = original.AddComponent<Plain>();
    plain.value = 42;
    plain.target = inner;
    AddTicker(original, "T");
    auto& holder = SceneObject::Create("Holder");
    // Switched off before the copy is made, so that the copy starts its life under an inactive
    // parent.
    holder.SetActive(false);

    SceneObject& copy = SceneObject::Copy(original, &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(holder.Child(0).Name(), "Original");
    auto* copied = copy.GetComponent<Plain>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &plain);
    EXPECT_EQ(copied->value, 42);
    // The registry knows nothing of its fields, so its reference is shared.
    EXPECT_EQ(copied->target.Get(), &inner);
    // Under an inactive parent the copy waits for its activation.
    EXPECT_EQ(JournalCount("T.OnCreate"), 1);
    // Activation runs the delayed OnCreate. The copied ticker kept the label T, so both tickers
    // count under one name: one entry from the original and one from the copy.
    holder.SetActive(true);
    EXPECT_EQ(JournalCount("T.OnCreate"), 2);
    RunFrames(1);
    EXPECT_EQ(JournalCount("T.OnFrame"), 2);
}

TEST_F(CopyTest, UncopyableComponentFailsTheCopyAndLeavesNothing) {
    struct Stuck : Engine::Component {
        Engine::Event<> changed;  // Events cannot be copied.
    };
    auto& original = SceneObject::Create("Original");
    original.AddComponent<Stuck>();
    // Counted with the original already in place, so a half-made copy left behind would show as
    // one root more.
    const size_t roots = Engine::Scenes::Active().RootCount();
    EXPECT_THROW(SceneObject::Copy(original), std::logic_error);
    EXPECT_EQ(Engine::Scenes::Active().RootCount(), roots);

    Engine::DestroyNow(original);
    EXPECT_THROW(SceneObject::Copy(original), Engine::MissingObject);
}

}  // namespace
}  // namespace SceneTests
