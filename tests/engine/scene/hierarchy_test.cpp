// Children, paths, searches, tags and layers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::Layers;
using Engine::SceneObject;
using ::testing::ElementsAre;

// Builds a small car tree and checks how objects are ordered, moved, named and searched for. The
// fixture makes Car, Body below it and two wheels below Body, and the tests add to, switch or take
// apart that tree. Searches go through the hierarchy in order, a parent before its children and
// siblings by index, and pass over inactive objects unless told otherwise. Several tests repeat
// one search after each change, because a scene search may be answered from memory and must notice
// what has changed since. Their steps build on each other, so moving one changes what the later
// ones expect.
std::vector<std::string> ChildNames(const SceneObject& object) {
    std::vector<std::string> names;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        names.push_back(object.Child(i).Name());
    }
    return names;
}

class HierarchyTest : public Engine::Testing::EngineTest {
protected:
    // The base fixture and the scene come first, then the tree from the top down, as a child's
    // creation takes its parent. FL is made before FR, and sibling order follows creation.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Level");
        car = &SceneObject::Create("Car");
        body = &SceneObject::Create("Body", car);
        wheel = &SceneObject::Create("Wheel FL", body);
        SceneObject::Create("Wheel FR", body);
    }

    // Plain pointers, unlike Ref: they do not turn absent when their object is destroyed. A test
    // that destroys one of these objects has to stop using its pointer.
    SceneObject* car = nullptr;
    SceneObject* body = nullptr;
    SceneObject* wheel = nullptr;
};

TEST_F(HierarchyTest, PathsAndFindByPath) {
    EXPECT_EQ(wheel->Path(), "Car/Body/Wheel FL");
    EXPECT_EQ(car->Find("Body/Wheel FL"), wheel);
    EXPECT_EQ(car->Find("Body/Wheel RR"), nullptr);
    EXPECT_EQ(car->Find("Wheel FL"), nullptr);  // Paths start at the children.
    EXPECT_EQ(car->Find(""), nullptr);
    EXPECT_EQ(&wheel->Root(), car);
    EXPECT_TRUE(wheel->IsChildOf(*car));
    EXPECT_TRUE(car->IsChildOf(*car));
    EXPECT_FALSE(car->IsChildOf(*wheel));
    // FindNamed takes a full path from the root as well as a bare name, whereas Find on an object
    // takes a path that begins below that object.
    EXPECT_EQ(SceneObject::FindNamed("Car/Body/Wheel FL"), wheel);
    EXPECT_EQ(SceneObject::FindNamed("Wheel FL"), wheel);
}

TEST_F(HierarchyTest, SiblingOrderAndReparenting) {
    auto& spare = SceneObject::Create("Spare", body);
    EXPECT_THAT(ChildNames(*body), ElementsAre("Wheel FL", "Wheel FR", "Spare"));
    spare.SetSiblingIndex(0);
    EXPECT_THAT(ChildNames(*body), ElementsAre("Spare", "Wheel FL", "Wheel FR"));
    EXPECT_EQ(spare.SiblingIndex(), 0u);
    // An index past the end puts the object last: with three children, 99 ends up as 2.
    spare.SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(*body), ElementsAre("Wheel FL", "Wheel FR", "Spare"));

    // A new parent takes the object in as its last child, and the old parent's list closes up.
    spare.SetParent(car);
    EXPECT_THAT(ChildNames(*car), ElementsAre("Body", "Spare"));
    EXPECT_THAT(ChildNames(*body), ElementsAre("Wheel FL", "Wheel FR"));

    // A parent below itself is refused.
    car->SetParent(wheel);
    // The refused move changes nothing: the car is still a root and the wheel is still below the
    // body.
    EXPECT_EQ(car->Parent(), nullptr);
    EXPECT_EQ(wheel->Parent(), body);
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDeactivates) {
    auto& shed = SceneObject::Create("Shed");
    shed.SetActive(false);
    AddRecorder(*wheel, "Wheel");
    wheel->SetParent(&shed);
    // A move leaves the object's own switch alone. Whether it is active in the hierarchy also
    // depends on the parents above it, and the shed is off.
    EXPECT_TRUE(wheel->ActiveSelf());
    EXPECT_FALSE(wheel->ActiveInHierarchy());
    wheel->SetParent(body);
    EXPECT_TRUE(wheel->ActiveInHierarchy());
    // OnCreate runs once. The move under the shed gives OnDisable and the move back gives
    // OnEnable, as if the object itself had been switched.
    EXPECT_THAT(JournalOf("Wheel"), ElementsAre("OnCreate", "OnEnable", "OnDisable", "OnEnable"));
}

TEST_F(HierarchyTest, ComponentSearchesHonourInactiveObjects) {
    auto& top = car->AddComponent<Recorder>("top");
    auto& low = wheel->AddComponent<Recorder>("low");
    // Searches up and down both begin at the object itself, so the wheel finds its own recorder
    // before the car's.
    EXPECT_EQ(wheel->FindInParents<Recorder>(), &low);
    EXPECT_EQ(body->FindInParents<Recorder>(), &top);
    EXPECT_EQ(car->FindInChildren<Recorder>(), &top);
    EXPECT_EQ(body->FindInChildren<Recorder>(), &low);
    // The same search can start from a component. No ticker exists yet, and the recorders on the
    // way up do not count as one.
    EXPECT_EQ(low.FindInParents<Ticker>(), nullptr);

    std::vector<Recorder*> all;
    car->FindAllInChildren(all);
    EXPECT_THAT(all, ElementsAre(&top, &low));

    wheel->SetActive(false);
    EXPECT_EQ(body->FindInChildren<Recorder>(), nullptr);
    EXPECT_EQ(body->FindInChildren<Recorder>(true), &low);
    // An inactive object is passed over but does not end the climb: the search goes on to the
    // car's recorder.
    EXPECT_EQ(wheel->FindInParents<Recorder>(), &top);
    EXPECT_EQ(wheel->FindInParents<Recorder>(true), &low);
    // The scene-wide searches follow the same rule: the switched-off wheel's recorder appears when
    // inactive objects are asked for.
    EXPECT_THAT(SceneObject::FindAll<Recorder>(), ElementsAre(&top));
    EXPECT_THAT(SceneObject::FindAll<Recorder>(true), ElementsAre(&top, &low));
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &top);
    EXPECT_EQ(SceneObject::FindNamed("Wheel FL"), nullptr);

    std::vector<Recorder*> own;
    car->AddComponent<Ticker>("second");
    car->GetComponents(own);
    // GetComponents looks at this object alone. The two are "top" and the new ticker, which counts
    // because Ticker derives from Recorder; "low" sits on the wheel and does not.
    EXPECT_EQ(own.size(), 2u);
    EXPECT_EQ(car->GetComponent<Ticker>()->label, "second");
}

/// What a component may also be beside a component, found by lookups across the class tree.
class Steerable {
public:
    // The virtual members make the class polymorphic, which the dynamic_cast from Steerable back
    // to Rudder requires.
    virtual ~Steerable() = default;
    virtual int Lock() const = 0;
};

// Can be found as Recorder, Ticker, Rudder and Steerable. Steerable is no Component, and its part
// of the object need not share the address of the Component part, so a lookup has to convert the
// pointer and not just reinterpret it.
class Rudder : public Ticker, public Steerable {
public:
    using Ticker::Ticker;
    int Lock() const override { return 30; }
};

TEST_F(HierarchyTest, LookupsByTypeAnswerAlikeForEveryKindOfClassAndEveryTimeTheyAreAsked) {
    auto& plain = car->AddComponent<Recorder>("plain");
    auto& rudder = body->AddComponent<Rudder>("rudder");
    for (int round = 0; round < 3; ++round) {  // Later rounds are answered from what the first learned.
        EXPECT_EQ(car->GetComponent<Recorder>(), &plain);
        // The car carries a plain Recorder, and a lookup for the derived class must not accept a
        // base object.
        EXPECT_EQ(car->GetComponent<Ticker>(), nullptr);
        EXPECT_EQ(car->GetComponent<Steerable>(), nullptr);
        EXPECT_EQ(body->GetComponent<Recorder>(), &rudder) << "by a base";
        EXPECT_EQ(body->GetComponent<Ticker>(), &rudder) << "by the middle class";
        EXPECT_EQ(body->GetComponent<Rudder>(), &rudder) << "by its own class";
        ASSERT_NE(body->GetComponent<Steerable>(), nullptr) << "by an interface beside Component";
        EXPECT_EQ(body->GetComponent<Steerable>()->Lock(), 30);
        // Casting back proves that the interface pointer really leads into this rudder.
        EXPECT_EQ(dynamic_cast<Rudder*>(body->GetComponent<Steerable>()), &rudder);
        std::vector<Steerable*> steerables;
        body->GetComponents(steerables);
        EXPECT_THAT(steerables, ElementsAre(body->GetComponent<Steerable>()));
        EXPECT_EQ(wheel->FindInParents<Steerable>(), body->GetComponent<Steerable>());
    }
}

TEST_F(HierarchyTest, ASceneSearchAskedAgainSeesEveryChangeSinceTheLastAnswer) {
    // The first answer of each step is remembered; every kind of change must make the next search look again.
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    auto& low = wheel->AddComponent<Recorder>("low");
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &low) << "a component added";
    wheel->SetActive(false);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr) << "its object switched off";
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(true), &low);
    wheel->SetActive(true);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &low) << "switched on again";
    auto& other = SceneObject::Create("Other");
    auto& top = other.AddComponent<Recorder>("top");
    // Sibling indices order the roots too: at 0, Other comes before Car, and its recorder becomes
    // the first found.
    other.SetSiblingIndex(0);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &top) << "moved before the car";
    other.SetParent(wheel);
    // Low sits on the wheel itself and top now on a child of the wheel, so the parent's component
    // is found first.
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &low) << "moved below the wheel";
    Engine::DestroyNow(low);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &top) << "the first one destroyed";
    Engine::DestroyNow(other);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr) << "its object destroyed";
    // Neither the car nor its copy carries a ticker here, so the search finds none until one is
    // added to the copy. That answer of nothing must not outlive the addition.
    auto& copy = SceneObject::Copy(*car);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), nullptr);
    copy.AddComponent<Ticker>("copied");
    EXPECT_NE(SceneObject::FindFirst<Ticker>(), nullptr);
}

TEST_F(HierarchyTest, ASearchThatFoundNothingStandsThroughDestructionAndLooksAgainAtWhatIsMadeOrSwitchedOn) {
    // Destroying only takes away, so an absence found stands through it (a scene's unload, whose destroy hooks
    // look up the manager already gone); what is made, added, moved or switched on is looked at again.
    auto& off = SceneObject::Create("Off");
    off.SetActive(false);
    // Stays out of reach of the plain search while Off is switched off, yet a search that includes
    // inactive objects finds it. It shows later whether switching on is noticed.
    auto& hidden = off.AddComponent<Recorder>("hidden");
    std::vector<Recorder*> seenOnDestroy;
    // Searches from within a destroy hook, the moment at which a remembered answer and the real
    // state of the scene could differ.
    AddRecorder(SceneObject::Create("Goes", car), "goes", "OnDestroy",
                [&](Recorder&) { seenOnDestroy.push_back(SceneObject::FindFirst<Recorder>()); });
    Engine::DestroyNow(*car->Find("Goes"));
    EXPECT_THAT(seenOnDestroy, ElementsAre(nullptr)) << "its own object is switched off first";
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    Engine::DestroyNow(*wheel);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr) << "an object destroyed";
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(true), &hidden);
    auto& spare = SceneObject::Create("Spare", body);
    auto& added = spare.AddComponent<Recorder>("added");
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &added) << "a component added after a destruction";
    Engine::DestroyNow(added);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr) << "that component destroyed";
    Engine::DestroyNow(spare);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    off.SetActive(true);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &hidden) << "switched on after a destruction";
    off.SetActive(false);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    // Takes the rest of the fixture's tree below the car with it; the body pointer is not used
    // after this.
    Engine::DestroyNow(*body);
    // Moved while still switched off, so the move alone makes nothing findable. The switch on the
    // next line does, and the search has to notice the two together.
    off.SetParent(car);
    off.SetActive(true);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &hidden) << "moved and switched on after a destruction";
    // The component goes with its object, so even the search that includes inactive objects, which
    // found hidden earlier, must come back empty.
    Engine::DestroyNow(off);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(true), nullptr) << "a search of every object, its answer gone";
    auto& copy = SceneObject::Copy(*car);
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
    auto& late = copy.AddComponent<Recorder>("late");
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(), &late);
}

TEST_F(HierarchyTest, SwitchingObjectsOnAndOffChangesTheAnswersOfTheSearchesForWhatTheyCarry) {
    // Switching is the one change that a remembered search hears of only through the kinds that the switched
    // objects carry, the objects below them included.
    auto& rudder = wheel->AddComponent<Rudder>("rudder");
    // The conversion to the interface happens once here, so the checks below compare pointers of
    // the same type.
    Steerable* const steerable = &rudder;
    auto& lamp = SceneObject::Create("Lamp");
    Steerable* seenOnEnable = nullptr;
    AddRecorder(SceneObject::Create("Watcher", body), "watcher", "OnEnable",
                [&](Recorder&) { seenOnEnable = SceneObject::FindFirst<Steerable>(); });
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &rudder);
    EXPECT_EQ(SceneObject::FindFirst<Steerable>(), steerable);
    // A Rudder is a Recorder by way of Ticker, and Wheel FL comes before Watcher among the body's
    // children, so the rudder is first even though the watcher is a recorder too.
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(true), &rudder);

    lamp.SetActive(false);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &rudder) << "an object that carries none";
    // The rudder's own object keeps its switch on. It drops out of the search because an object
    // above it went off.
    body->SetActive(false);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), nullptr) << "its parent's parent switched off";
    EXPECT_EQ(SceneObject::FindFirst<Steerable>(), nullptr) << "by an interface";
    EXPECT_EQ(SceneObject::FindFirst<Recorder>(true), &rudder) << "a search of all objects does not care";
    body->SetActive(true);
    EXPECT_EQ(seenOnEnable, steerable) << "a hook of the switch already finds what it switched on";
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &rudder);

    // An object before the car, switched on under a parent that is on, carrying the kind by its base.
    auto& early = SceneObject::Create("Early");
    // Puts the new tree before the car, so that its ticker, once active, displaces the rudder as
    // the first answer.
    early.SetSiblingIndex(0);
    auto& inner = SceneObject::Create("Inner", &early);
    auto& earlyTicker = AddTicker(SceneObject::Create("Deep", &inner), "early");
    // With Inner off, the ticker two levels below Early is inactive and the search falls through
    // to the rudder.
    inner.SetActive(false);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &rudder);
    inner.SetActive(true);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &earlyTicker);
    // Switches off the outer object, then the inner, then puts the outer back on. Deep needs both
    // above it on, so it stays inactive and the rudder is found again.
    early.SetActive(false);
    inner.SetActive(false);
    early.SetActive(true);
    EXPECT_EQ(SceneObject::FindFirst<Ticker>(), &rudder) << "its own switch is still off";
}

TEST_F(HierarchyTest, TagsFindActiveObjects) {
    EXPECT_EQ(car->Tag(), "Untagged");
    body->SetTag("Player");
    wheel->SetTag("Player");
    // Both carry the tag, and the body is met first as the wheel's parent.
    EXPECT_EQ(SceneObject::FindWithTag("Player"), body);
    EXPECT_THAT(SceneObject::FindAllWithTag("Player"), ElementsAre(body, wheel));
    body->SetActive(false);
    // Switching the body off hides the wheel as well, so neither tagged object is found.
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    // Comparing a tag reads the object directly and does not ask whether it is active.
    EXPECT_TRUE(wheel->CompareTag("Player"));
}

TEST_F(HierarchyTest, LayersHaveNamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::NameToLayer("Car"), -1);
    Layers::SetName(8, "Car");
    Layers::SetName(9, "Water");
    EXPECT_EQ(Layers::NameToLayer("Car"), 8);
    // Each known name sets the bit of its layer and the unknown one adds nothing: bit 0 and bit 9
    // give 1 + 512 = 513.
    EXPECT_EQ(Layers::Mask({"Default", "Water", "Unknown"}), (1u << 0) | (1u << 9));
    // A number outside the range of layers gives an empty name and not an error.
    EXPECT_EQ(Layers::LayerToName(40), "");
    car->SetLayer(8);
    car->SetLayer(32);  // Refused.
    EXPECT_EQ(car->Layer(), 8);
    // The names are the process's, as the game's code names its layers once: they go back unnamed.
    Layers::SetName(8, "");
    Layers::SetName(9, "");
}

}  // namespace
}  // namespace SceneTests
