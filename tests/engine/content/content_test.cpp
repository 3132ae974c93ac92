/*
 * Checks that YAML files become live objects, assets and scenes with the right field values, and
 * that bad input is reported with its place. The types in Garage are registered with the engine at
 * global scope, which lets the text name them and their fields. A test writes small files under a
 * temporary content root, loads them through Resources or Scenes, and then inspects the objects
 * made. Scene loads take effect when a frame runs, so tests step a frame before they look.
 * Resources keeps what it has read: tests that rewrite a file clear the cache to see the new text,
 * or leave it alone to prove that the old text was read early.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/content/scene_name_attribute.hpp"
#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "tests/engine/content/crowd_scene.hpp"
#include "tests/support/engine_test.hpp"

namespace Garage {

// The order and spelling of the names are visible to users: the error for an unknown value lists
// them as "Front, Rear, All", and a test compares that text.
enum class Drive { Front, Rear, All };

/// A paint read from an asset file.
class Paint : public Engine::Object {
public:
    std::string finish = "matte";
    float gloss = 0;
    // A reference to the same type lets two files point at each other, which the loader must
    // survive without endless loading.
    Engine::Ref<Paint> undercoat;
};

// Alpha defaults to 0, not 1, and that shows in the short forms: {g: 1} sets one field and leaves
// alpha at 0, while a three-value list or a six-digit colour gives alpha 1.
struct Tint {
    float r = 0, g = 0, b = 0, a = 0;
};

class Lamp : public Engine::Component {
public:
    // Tests rely on this default: an instance written as Lamp: {} must read 1 beside a neighbour
    // overridden to 7.
    float intensity = 1;
    Tint tint;
};

// A plain value without a base, used inside a list. It may be written in part: {socket: back,
// offset: {z: -1}} leaves x and y of the offset at 0.
struct Mount {
    std::string socket;
    Engine::Vec3 offset;
};

// Gathers the kinds of field the reader has to convert: numbers, an enum, a flag, a list of
// values, a map, a rotation, and references to a component, an object and an asset. Adding a field
// also needs an entry in its ENGINE_TYPE list below, or content cannot set it.
class Motor : public Engine::Component {
public:
    float power = 100;
    Drive drive = Drive::Front;
    int gears = 5;
    bool turbo = false;
    std::vector<Mount> mounts;
    std::map<std::string, int> ratios;
    Engine::Quat tilt;
    // Written as a path to an object, yet it holds the Lamp component found on that object. The
    // body field below takes the same kind of path and holds the object itself.
    Engine::Ref<Lamp> headlight;
    Engine::Ref<Engine::SceneObject> body;
    Engine::Ref<Paint> paint;

    // Neither this nor the flag below is in the registered field list, so they change only through
    // OnCreate. The files here give powers of 80 and more, so a -1 left over would mean that
    // OnCreate did not run.
    float powerAtCreate = -1;  ///< What OnCreate saw: fields must be set before it.
    bool headlightAtCreate = false;

protected:
    // Copies the values at the moment of creation. Comparing the copies with the final fields
    // tells a test whether the fields, overrides and references were in place by then or arrived
    // later.
    void OnCreate() override {
        powerAtCreate = power;
        headlightAtCreate = static_cast<bool>(headlight);
    }
};

// A mark that points at a lamp elsewhere in the tree, used to check where reference paths lead
// from different starting places.
class CrateMark : public Engine::Component {
public:
    int weight = 0;
    Engine::Ref<Lamp> lamp;
};

/// A coat of paint read from an asset file; a test hears each one made.
class Coat : public Engine::Object {
public:
    // The hook runs inside construction, before the thickness from the file can be assigned. A
    // test uses this moment to change another file on disk.
    Coat() {
        if (made) {
            made();
        }
    }
    float thickness = 0;
    // Shared by the whole process and empty by default, in which case construction does nothing
    // more. A test that sets it must clear it again, because the hooks set here capture the
    // running fixture.
    static inline std::function<void()> made;
};

// The simplest holder of several assets: a bare list of references, against PaintLine, where the
// references are wrapped in values.
class Booth : public Engine::Component {
public:
    std::vector<Engine::Ref<Coat>> coats;
};

/// A step of a paint line: a coat and how long it dries.
struct CoatStep {
    Engine::Ref<Coat> coat;
    float drying = 0;
};

// Holds the same value in three ways, in a list, directly and as an optional, so that a search for
// the assets a component names has to enter all three.
class PaintLine : public Engine::Component {
public:
    std::vector<CoatStep> steps;
    CoatStep finish;
    std::optional<CoatStep> touchUp;
};

/// Sends the car on to another scene.
class Exit : public Engine::Component {
public:
    // Plain text to C++, but registered with a scene name attribute, so a name with no scene file
    // is an error when content is built.
    std::string scene;
};

}  // namespace Garage

// The registrations stand outside the namespaces and use full C++ names. In content a type answers
// to its short name or to its dotted one: both "Motor" and "Garage.Motor" appear in the files
// below.
ENGINE_ENUM(Garage::Drive, Front, Rear, All);
ENGINE_TYPE(Garage::Paint, Engine::Object, FIELDS(finish, gloss, undercoat));
ENGINE_TYPE(Garage::Tint, Engine::NoBase, FIELDS(r, g, b, a));
ENGINE_TYPE(Garage::Lamp, Engine::Component, FIELDS(intensity, tint));
ENGINE_TYPE(Garage::Mount, Engine::NoBase, FIELDS(socket, offset));
// The two AtCreate fields are left out on purpose of the check: were they listed, content could
// set them and they would no longer tell what OnCreate saw.
ENGINE_TYPE(Garage::Motor, Engine::Component,
            FIELDS(power, drive, gears, turbo, mounts, ratios, tilt, headlight, body, paint));
ENGINE_TYPE(Garage::CrateMark, Engine::Component, FIELDS(weight, lamp));
ENGINE_TYPE(Garage::Coat, Engine::Object, FIELDS(thickness));
ENGINE_TYPE(Garage::Booth, Engine::Component, FIELDS(coats));
ENGINE_TYPE(Garage::CoatStep, Engine::NoBase, FIELDS(coat, drying));
ENGINE_TYPE(Garage::PaintLine, Engine::Component, FIELDS(steps, finish, touchUp));
// The attribute is what ties the string to scene files. With it, {scene: Street} is accepted when
// scenes/Street.yaml exists, and {scene: Nowhere} fails with the line it stands on.
ENGINE_TYPE(Garage::Exit, Engine::Component, FIELDS(scene), FIELD_ATTRIBUTES(scene, Engine::SceneNameAttribute()));

namespace {

namespace fs = std::filesystem;
using Engine::Resources;
using Engine::SceneObject;

// Gives each test an empty content root of its own on disk, and helpers to fill it and to look at
// the active scene.
class ContentTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        // Within one process the path repeats from test to test, so leftovers are deleted before
        // the folder is made anew.
        root = fs::temp_directory_path() / ("vantorel-content-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // Comes after the base set-up and after the folder exists, so names looked up from here on
        // resolve inside this test's root.
        Resources::SetRoot(root);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }

    // Creates missing folders and replaces a file that is already there. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the next call can
    // read it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    /// Loads the scene as the first one and returns the named root.
    SceneObject& StartContentScene(const std::string& name) {
        // Start names the scene and the one frame after it gets the objects built; a lookup
        // between the two calls would come too early.
        Engine::Frame::Start(name);
        RunFrames(1);
        // The root is expected to carry the scene's name, except that Main holds one called
        // Garage. A caller must write a root so named, because the result of the lookup is
        // dereferenced at once.
        return *FindRoot(name == "Main" ? "Garage" : name);
    }

    /// Warnings, errors and exceptions logged so far.
    static int LoggedProblems() {
        using Engine::Console;
        using Engine::LogType;
        // A running total, so tests that start a scene first take the number before and compare it
        // afterwards. Ordinary messages are not counted.
        return Console::Count(LogType::Warning) + Console::Count(LogType::Error) + Console::Count(LogType::Exception);
    }

    // Looks at the roots of the active scene and returns the first match, or null. Objects further
    // down need Find from their root, and a scene loaded additively is reached through
    // Scenes::Find instead.
    static SceneObject* FindRoot(const std::string& name) {
        for (SceneObject* object : Engine::Scenes::Active().Roots()) {
            if (object->Name() == name) {
                return object;
            }
        }
        return nullptr;
    }

    fs::path root;
};

// One scene with most features at once. Motor's references name objects that stand further down in
// the file, so they can be resolved only once those objects exist, yet before OnCreate runs.
TEST_F(ContentTest, SceneWithNestedChildrenReferencesAndAssets) {
    // The type is written short here and with its namespace in the next file; both must name the
    // same class, since each paint is held by a reference to Paint.
    Write("paints/Gloss.yaml", "Paint: {finish: shiny, gloss: 0.9, undercoat: Primer}\n");
    Write("paints/Primer.yaml", "Garage.Paint: {undercoat: Gloss}\n");  // Assets may refer in a circle.
    // Reference paths in a scene start at a root object's name, as in Garage/Bay/Car. A single
    // number for scale stands for all three axes, so 2 must read back as (2, 2, 2).
    Write("scenes/Main.yaml", R"(# The garage and a lamp post outside it.
objects:
  - name: Garage
    tag: Building
    position: [0, 0.5, 120]
    rotation: [0, 90, 0]
    scale: 2
    components:
      - Motor:
          power: 250.5
          drive: Rear
          gears: 6
          turbo: true
          mounts: [{socket: front, offset: [1, 2, 3]}, {socket: back, offset: {z: -1}}]
          ratios: {first: 3, second: 2}
          tilt: [0, 0, 90]
          headlight: {ref: Garage/Bay/Car/Front Lamp}
          body: {ref: Garage/Bay/Car}
          paint: Gloss
    children:
      - name: Bay
        layer: 3
        children:
          - name: Car
            active: false
            children:
              - name: Front Lamp
                components:
                  - Lamp: {intensity: 4}
  - name: Post
    components:
      - Garage.Motor: {headlight: {ref: Garage/Bay/Car/Front Lamp, component: Lamp}}
)");
    SceneObject& garage = StartContentScene("Main");
    EXPECT_EQ(garage.Tag(), "Building");
    EXPECT_EQ(garage.transform().LocalPosition(), Engine::Vec3(0, 0.5f, 120));
    EXPECT_NEAR(garage.transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(garage.transform().LocalScale(), Engine::Vec3(2, 2, 2));

    auto* motor = garage.GetComponent<Garage::Motor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_FLOAT_EQ(motor->power, 250.5f);
    EXPECT_EQ(motor->drive, Garage::Drive::Rear);
    EXPECT_EQ(motor->gears, 6);
    EXPECT_TRUE(motor->turbo);
    ASSERT_EQ(motor->mounts.size(), 2u);
    EXPECT_EQ(motor->mounts[0].offset, Engine::Vec3(1, 2, 3));
    EXPECT_EQ(motor->mounts[1].offset, Engine::Vec3(0, 0, -1));
    EXPECT_EQ(motor->ratios, (std::map<std::string, int>{{"first", 3}, {"second", 2}}));
    // The tilt is written as three angles but stored as a quaternion, so the angle read back is
    // compared within a tolerance.
    EXPECT_NEAR(motor->tilt.EulerAngles().z, 90, 1e-3);

    SceneObject* car = garage.Find("Bay/Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(garage.Find("Bay")->Layer(), 3);
    // The car is inactive, and the references to it and to the lamp below it must still resolve.
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_EQ(motor->body.Get(), car);
    // Compares pointers, not values: a copied or second lamp with the same intensity would not
    // pass.
    EXPECT_EQ(motor->headlight.Get(), car->Find("Front Lamp")->GetComponent<Garage::Lamp>());
    EXPECT_FLOAT_EQ(motor->headlight->intensity, 4);
    EXPECT_FLOAT_EQ(motor->powerAtCreate, 250.5f) << "fields are set before OnCreate";
    EXPECT_TRUE(motor->headlightAtCreate) << "references are set before OnCreate";

    ASSERT_TRUE(motor->paint);
    EXPECT_EQ(motor->paint->finish, "shiny");
    EXPECT_EQ(motor->paint.Get(), Resources::LoadAsset<Garage::Paint>("Gloss")) << "an asset is loaded once";
    ASSERT_TRUE(motor->paint->undercoat);
    EXPECT_EQ(motor->paint->undercoat->Name(), "Primer");
    // Walks the circle: Gloss has Primer as undercoat, and Primer's undercoat must be the very
    // Gloss it started from, not a second load of the file.
    EXPECT_EQ(motor->paint->undercoat->undercoat.Get(), motor->paint.Get());

    auto* post = FindRoot("Post")->GetComponent<Garage::Motor>();
    EXPECT_EQ(post->headlight.Get(), motor->headlight.Get()) << "a reference across roots";
    EXPECT_EQ(Engine::UncaughtCount(), 0u);
}

// Follows a chain of three files: Base, Sport which extends it, and Sport Plus which extends
// Sport. Each step may add children and override values by path, and instances of one step must
// not affect another.
TEST_F(ContentTest, TemplatesExtendAndOverrideByPath) {
    // Inside a template a reference path starts below the template's root, without the root's
    // name: Body/Lamp, not Base Car/Body/Lamp. That is why the path still holds when Sport gives
    // the root another name.
    Write("Cars/Base.yaml", R"(
name: Base Car
components:
  - Motor: {power: 80, headlight: {ref: Body/Lamp}, body: {ref: ""}}
children:
  - name: Body
    children:
      - name: Lamp
        components:
          - Lamp: {intensity: 2}
)");
    // In an override key, slashes walk through objects and the last part says what to set.
    // Body/Lamp/Lamp.intensity is the intensity field of the Lamp component on the object
    // Body/Lamp, while Body/position has no component and sets the object's own place.
    Write("Cars/Sport.yaml", R"(
extends: Cars/Base
name: Sport
position: [1, 0, 0]
children:
  - name: Wing
    components:
      - Lamp: {intensity: 5}
  - name: Trim
    components:
      - CrateMark: {weight: 3, lamp: {ref: Wing}}
overrides:
  Motor.power: 300
  Motor.mounts: [{socket: roof, offset: [0, 1, 0]}]
  Body/Lamp/Lamp.intensity: 9
  Body/position: [0, 0.4, 0]
)");
    // A number in a path picks a list entry: mounts.0.socket changes the socket of the first mount
    // and leaves its offset. The reference to Wing is written under Body/Lamp but is still looked
    // up from the template's root.
    Write("Cars/Sport Plus.yaml", R"(
extends: Cars/Sport
children:
  - name: Spoiler
overrides:
  Motor.mounts.0.socket: boot
  Body/Lamp/Garage.Lamp.intensity: 12
  Body/Lamp/components: [CrateMark: {weight: 2, lamp: {ref: Wing}}]
)");
    // Instances need a running scene to live in; this one supplies it without objects of its own.
    StartWithScene("Empty");

    const Engine::Template* sport = Resources::LoadTemplate("Cars/Sport");
    ASSERT_NE(sport, nullptr);
    EXPECT_EQ(sport->Name(), "Sport");
    SceneObject& first = sport->Instantiate();
    // A second copy from the same template, so the pointer checks below can notice a reference
    // that leads into the other copy.
    SceneObject& second = sport->Instantiate(&first);

    for (SceneObject* car : {&first, &second}) {
        auto* motor = car->GetComponent<Garage::Motor>();
        ASSERT_NE(motor, nullptr);
        EXPECT_FLOAT_EQ(motor->power, 300);
        // 300 comes from Sport's override and 80 from Base. Seeing 300 here means that overrides
        // are applied before OnCreate, not patched in later.
        EXPECT_FLOAT_EQ(motor->powerAtCreate, 300);
        // Overriding a whole list replaces it, so one mount is expected.
        ASSERT_EQ(motor->mounts.size(), 1u);
        EXPECT_EQ(motor->mounts[0].socket, "roof");
        EXPECT_EQ(motor->body.Get(), car) << "an empty path is the template's root";
        EXPECT_EQ(motor->headlight.Get(), car->Find("Body/Lamp")->GetComponent<Garage::Lamp>())
            << "each copy refers inside itself";
        EXPECT_FLOAT_EQ(motor->headlight->intensity, 9);
        EXPECT_EQ(car->Find("Body")->transform().LocalPosition(), Engine::Vec3(0, 0.4f, 0));
        EXPECT_EQ(car->Find("Trim")->GetComponent<Garage::CrateMark>()->lamp.Get(),
                  car->Find("Wing")->GetComponent<Garage::Lamp>());
    }
    EXPECT_EQ(first.Name(), "Sport");
    EXPECT_EQ(first.transform().LocalPosition(), Engine::Vec3(1, 0, 0));

    // A template two steps from the base, overriding inside a list and naming a component by its full name.
    SceneObject& plus = Resources::LoadTemplate("Cars/Sport Plus")->Instantiate();
    // Sport Plus gives no name, so it takes the one written in the file it extends. Its file name
    // would be used only if the chain named nothing.
    EXPECT_EQ(plus.Name(), "Sport");
    EXPECT_EQ(plus.GetComponent<Garage::Motor>()->mounts.at(0).socket, "boot");
    // Only the socket was overridden, so the offset must still be the one Sport wrote.
    EXPECT_EQ(plus.GetComponent<Garage::Motor>()->mounts.at(0).offset, Engine::Vec3(0, 1, 0));
    // Sport sets 9 and Sport Plus sets 12 on the same field; the file furthest from the base wins.
    EXPECT_FLOAT_EQ(plus.Find("Body/Lamp")->GetComponent<Garage::Lamp>()->intensity, 12);
    auto* added = plus.Find("Body/Lamp")->GetComponent<Garage::CrateMark>();
    ASSERT_NE(added, nullptr) << "components named by path are added beside the base's";
    EXPECT_EQ(added->weight, 2);
    EXPECT_EQ(added->lamp.Get(), plus.Find("Wing")->GetComponent<Garage::Lamp>());
    EXPECT_NE(plus.Find("Spoiler"), nullptr);
    EXPECT_NE(plus.Find("Wing"), nullptr);

    // The bases are untouched by what extends them.
    SceneObject& base = Resources::LoadTemplate("Cars/Base")->Instantiate();
    // Base is instantiated after both templates that extend it, so a change that had leaked into
    // its stored tree would show here as 300, 9 or 12, or as a stray mark or wing.
    EXPECT_EQ(base.Name(), "Base Car");
    EXPECT_FLOAT_EQ(base.GetComponent<Garage::Motor>()->power, 80);
    EXPECT_FLOAT_EQ(base.Find("Body/Lamp")->GetComponent<Garage::Lamp>()->intensity, 2);
    EXPECT_EQ(base.Find("Body/Lamp")->GetComponent<Garage::CrateMark>(), nullptr);
    EXPECT_EQ(base.Find("Wing"), nullptr);
    // A name without a file gives null and no exception. Errors are kept for files that exist and
    // are wrong.
    EXPECT_EQ(Resources::LoadTemplate("Cars/Nothing"), nullptr);
}

// The enabled key is written beside the type's own fields, although Lamp does not register it, and
// it must not stop the others from being read.
TEST_F(ContentTest, AComponentWrittenSwitchedOffIsMadeSwitchedOffWithItsOtherFields) {
    Write("Lamps.yaml", R"(
name: Lamps
children:
  - {name: Off, components: [Lamp: {enabled: false, intensity: 4}]}
  - {name: On, components: [Lamp: {enabled: true}]}
  - {name: Plain, components: [Lamp: {intensity: 3}]}
)");
    StartWithScene("Empty");
    SceneObject& lamps = Resources::LoadTemplate("Lamps")->Instantiate();
    const auto* off = lamps.Find("Off")->GetComponent<Garage::Lamp>();
    EXPECT_FALSE(off->Enabled());
    EXPECT_FLOAT_EQ(off->intensity, 4);
    EXPECT_TRUE(lamps.Find("On")->GetComponent<Garage::Lamp>()->Enabled());
    // Leaving the key out means enabled, the same as writing true.
    EXPECT_TRUE(lamps.Find("Plain")->GetComponent<Garage::Lamp>()->Enabled());
}

// Places one template several times in a scene, with and without a name, place and overrides of
// its own.
TEST_F(ContentTest, TemplateInstancesInsideAScene) {
    // The root has no name here, so an instance takes the name its scene entry gives or, failing
    // that, the file's name, Lamp Post.
    Write("Props/Lamp Post.yaml", R"(
components:
  - Motor: {headlight: {ref: Head}}
children:
  - name: Head
    components:
      - Lamp: {}
)");
    // The watchers refer into instances from outside. Their paths use the names given in the
    // scene, so Street/North/Head works although the template knows nothing of Street or North.
    Write("scenes/Street.yaml", R"(
objects:
  - name: Street
    children:
      - template: Props/Lamp Post
        name: North
        position: [0, 0, 10]
        overrides:
          Head/Lamp.intensity: 7
      - template: Props/Lamp Post
      - template: Props/Lamp Post
        name: South
        position: [0, 0, -10]
  - template: Props/Lamp Post
    name: Corner
    scale: 2
  - name: Watcher
    components:
      - CrateMark: {lamp: {ref: Street/North/Head}}
  - name: Other Watcher
    components:
      - CrateMark: {lamp: {ref: Corner/Head}}
)");
    Engine::Frame::Start("Street");
    RunFrames(1);
    SceneObject* street = FindRoot("Street");
    ASSERT_NE(street, nullptr);
    ASSERT_EQ(street->ChildCount(), 3u);
    // Children come in the order of the file: 0 is North, 1 is the unnamed post and 2 is South.
    SceneObject& north = street->Child(0);
    EXPECT_EQ(north.Name(), "North");
    EXPECT_EQ(street->Child(1).Name(), "Lamp Post") << "named after its file";
    EXPECT_EQ(north.transform().LocalPosition(), Engine::Vec3(0, 0, 10));
    auto* northLamp = north.Find("Head")->GetComponent<Garage::Lamp>();
    EXPECT_FLOAT_EQ(northLamp->intensity, 7);
    // 1 is Lamp's default. It shows that the 7 written for North stayed with North and did not
    // reach the shared template.
    EXPECT_FLOAT_EQ(street->Child(1).Find("Head")->GetComponent<Garage::Lamp>()->intensity, 1);
    EXPECT_EQ(north.GetComponent<Garage::Motor>()->headlight.Get(), northLamp);
    EXPECT_EQ(FindRoot("Watcher")->GetComponent<Garage::CrateMark>()->lamp.Get(), northLamp);
    // Instances that add only their own name and place to the template: each one's references stay its own.
    SceneObject& south = street->Child(2);
    EXPECT_EQ(south.Name(), "South");
    EXPECT_EQ(south.transform().LocalPosition(), Engine::Vec3(0, 0, -10));
    // Takes in a post that changes nothing, one with a name and a place, and one that is a root of
    // the scene. In all three the headlight must be the lamp below that same post.
    for (SceneObject* post : {&street->Child(1), &south, FindRoot("Corner")}) {
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(post->GetComponent<Garage::Motor>()->headlight.Get(),
                  post->Find("Head")->GetComponent<Garage::Lamp>())
            << post->Name();
    }
    EXPECT_EQ(FindRoot("Corner")->transform().LocalScale(), Engine::Vec3(2, 2, 2));
    EXPECT_EQ(FindRoot("Other Watcher")->GetComponent<Garage::CrateMark>()->lamp.Get(),
              FindRoot("Corner")->Find("Head")->GetComponent<Garage::Lamp>());
}

/// An object tree as one line: names, places, the test's components' fields and where their references lead.
std::string Describe(const SceneObject& object) {
    // The local place is printed with six decimals, so descriptions are equal when values agree to
    // that precision. A test that needs another field compared must add it to this text.
    const Engine::Vec3 at = object.transform().LocalPosition();
    std::string text =
        object.Name() + " @" + std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) + " [";
    // A reference is written as the path of the object it leads to, or "-" when empty. Pointers
    // would differ between two builds of the same tree, while paths can match.
    const auto target = [](const Engine::Component* component) {
        return component == nullptr ? std::string("-") : component->object().Path();
    };
    // Component order is part of the description. Types other than the three below add nothing, so
    // a test that cares about the number of components has to count them itself.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Engine::Component& component = object.ComponentAt(i);
        if (const auto* lamp = dynamic_cast<const Garage::Lamp*>(&component)) {
            text += " Lamp " + std::to_string(lamp->intensity) + " " + std::to_string(lamp->tint.r);
        } else if (const auto* motor = dynamic_cast<const Garage::Motor*>(&component)) {
            text += " Motor " + std::to_string(motor->power) + " " + target(motor->headlight.Get());
            for (const auto& mount : motor->mounts) {
                text += " " + mount.socket;
            }
        } else if (const auto* mark = dynamic_cast<const Garage::CrateMark*>(&component)) {
            text += " CrateMark " + std::to_string(mark->weight) + " " + target(mark->lamp.Get());
        }
    }
    text += " ] {";
    // Recursion in child order; the braces keep a child apart from a sibling, so trees of
    // different shape do not read alike.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        text += " " + Describe(object.Child(i));
    }
    return text + " }";
}

// Applies one set of overrides in two ways, through a scene entry and through an extending
// template, and expects the same tree from both.
TEST_F(ContentTest, ATemplateWithOverridesInASceneIsBuiltAsItsResolvedTree) {
    Write("Props/Lamp.yaml", "name: Lamp\ncomponents:\n  - Lamp: {intensity: 1}\n");
    // Body holds two instances of one template. The first is renamed Head and the second keeps the
    // name Lamp, so override paths can tell them apart.
    Write("Cars/Rig.yaml", R"(
name: Rig
components:
  - Motor: {power: 80, mounts: [{socket: front}, {socket: rear}], headlight: {ref: Body/Head}}
children:
  - name: Body
    position: [0, 1, 0]
    children:
      - template: Props/Lamp
        name: Head
      - template: Props/Lamp
        overrides:
          Lamp.intensity: 2
  - name: Rack
    children:
      - template: Props/Lamp
        name: Spare
        components:
          - CrateMark: {weight: 3, lamp: {ref: Rack/Spare}}
)");
    // The same overrides, written once in a scene and once in a template that extends the rig; the scene's
    // entry is built from the files where they lie, the template from a tree resolved whole.
    const std::string overrides = R"(
  Motor.power: 120
  Motor.mounts.1.socket: roof
  position: [3, 0, 0]
  Body/position: [0, 2, 0]
  Body/Lamp/Lamp.intensity: 5
  Body/Head/Lamp.tint: "#FF0000"
  Rack/Spare/CrateMark.weight: 9
  Rack/Spare/Lamp.intensity: 4
)";
    // The shared text starts with a line break and is indented by two spaces, so it can be joined
    // directly to the "overrides:" key.
    Write("Cars/Tuned Rig.yaml", "extends: Cars/Rig\noverrides:" + overrides);
    std::string indented;
    for (const char c : overrides) {
        // Adds four spaces after every line break. The entries then stand at six, which puts them
        // below the "overrides:" key that sits at four inside the scene's list entry.
        indented += c == '\n' ? "\n    " : std::string(1, c);
    }
    Write("scenes/Yard.yaml", "objects:\n  - template: Cars/Rig\n    overrides:" + indented);
    Engine::Frame::Start("Yard");
    RunFrames(1);
    // Looked up before the template is instantiated, as that copy is named Rig too and a search by
    // name could then mean either.
    const SceneObject* built = FindRoot("Rig");
    ASSERT_NE(built, nullptr);
    const SceneObject& resolved = Resources::LoadTemplate("Cars/Tuned Rig")->Instantiate();
    // Covers names, places, component order and reference paths in one comparison; the checks
    // after it make sure that the two are not equal by both ignoring the overrides.
    EXPECT_EQ(Describe(*built), Describe(resolved));
    EXPECT_FLOAT_EQ(built->Find("Body/Lamp")->GetComponent<Garage::Lamp>()->intensity, 5)
        << "the scene's override comes after the template's own";
    EXPECT_EQ(built->GetComponent<Garage::Motor>()->mounts.at(1).socket, "roof");
    EXPECT_EQ(built->Find("Rack/Spare")->GetComponent<Garage::CrateMark>()->weight, 9);

    // An override that renames an object is followed by those that find it by its new name.
    Write("scenes/Shed.yaml", R"(
objects:
  - template: Cars/Rig
    overrides:
      Body/Lamp/name: Tail
      Body/Tail/Lamp.intensity: 6
)");
    // Replaces the running scene once the next frame has run. The two overrides depend on their
    // order: Body/Tail exists only after the first has renamed Body/Lamp.
    Engine::Scenes::Load("Shed");
    RunFrames(1);
    ASSERT_NE(FindRoot("Rig"), nullptr);
    ASSERT_NE(FindRoot("Rig")->Find("Body/Tail"), nullptr);
    EXPECT_FLOAT_EQ(FindRoot("Rig")->Find("Body/Tail")->GetComponent<Garage::Lamp>()->intensity, 6);
}

TEST_F(ContentTest, AScenesObjectsBuiltAgainAreThoseOfItsFirstBuild) {
    // Trees resolved for a scene are kept for its next build: what the entries around them override must reach
    // each build's own copy, or a second build would add its components twice and miss what was renamed.
    Write("Props/Lamp.yaml", "name: Lamp\ncomponents:\n  - Lamp: {intensity: 1}\n");
    // Kept small on purpose of the comparison: a reference inside the rig, an instance below Body,
    // and an instance on Rack that brings a component of its own.
    Write("Cars/Rig.yaml", R"(
name: Rig
components:
  - Motor: {power: 80, headlight: {ref: Body/Head}}
children:
  - name: Body
    children:
      - template: Props/Lamp
        name: Head
  - name: Rack
    children:
      - template: Props/Lamp
        name: Spare
        components:
          - CrateMark: {weight: 3}
)");
    // The three scenes share their templates and overrides and differ only in the first rig's
    // position. A description of the wrong scene therefore cannot equal Yard's.
    const auto scene = [](const std::string& where) {
        return R"(
objects:
  - template: Cars/Rig
    position: )" + where + R"(
    overrides:
      Rack/Spare/CrateMark.weight: 9
      Rack/Spare/components: [Lamp: {intensity: 4}]
  - template: Cars/Rig
    name: Other
    overrides:
      Rack/Spare/name: Kept
      Rack/Kept/CrateMark.weight: 7
      Rack/Kept/components: [Lamp: {intensity: 5}]
  - template: Props/Lamp
    name: Loose
    components:
      - CrateMark: {weight: 2, lamp: {ref: Rig/Body/Head}}
)";
    };
    Write("scenes/Yard.yaml", scene("[1, 0, 0]"));
    Write("scenes/Shed.yaml", scene("[2, 0, 0]"));
    Write("scenes/Barn.yaml", scene("[3, 0, 0]"));
    // Joins the descriptions of the roots in order, so a missing, extra or reordered root changes
    // the text as well.
    const auto described = [] {
        std::string text;
        for (const SceneObject* root : Engine::Scenes::Active().Roots()) {
            text += Describe(*root) + "\n";
        }
        return text;
    };
    Engine::Frame::Start("Yard");
    RunFrames(1);
    // The first build is the yardstick for the later ones, which is why its own shape is checked
    // before the loop starts.
    const std::string first = described();
    ASSERT_NE(FindRoot("Rig"), nullptr);
    ASSERT_NE(FindRoot("Other"), nullptr);
    ASSERT_NE(FindRoot("Other")->Find("Rack/Kept"), nullptr);
    // The second rig finds its object under the new name Kept. Had the rename been written into
    // the kept tree, the next build would no longer find Rack/Spare to rename.
    for (const SceneObject* rack : {FindRoot("Rig")->Find("Rack/Spare"), FindRoot("Other")->Find("Rack/Kept")}) {
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->ComponentCount(), 4u) << first;  // The transform, two lamps and the mark.
    }
    // Built again at once, after one other scene, and after two others, when its kept trees have gone.
    for (const auto& between : std::vector<std::vector<std::string>>{{}, {"Shed"}, {"Shed", "Barn"}}) {
        // With an empty list the scene is loaded over itself, which asks for the second build
        // straight after the first.
        for (const std::string& other : between) {
            Engine::Scenes::Load(other);
            RunFrames(1);
            ASSERT_NE(FindRoot("Rig"), nullptr) << other;
        }
        Engine::Scenes::Load("Yard");
        RunFrames(1);
        // A component added to the kept tree instead of the build's copy would make one more Lamp
        // appear in this text, five components instead of four.
        EXPECT_EQ(described(), first) << between.size() << " scenes between";
    }
    EXPECT_EQ(LoggedProblems(), 0);
}

// Six hexadecimal digits mean full alpha and eight carry it in the last pair: 80 is 128, so 128 /
// 255, about 0.502. Lists of three also get alpha 1, but a map leaves unnamed fields at Tint's
// defaults.
TEST_F(ContentTest, ColoursTakeTheirShortForms) {
    struct Case {
        const char* text;
        Garage::Tint expected;
    };
    const Case cases[] = {
        {"\"#FF8000\"", {1, 128 / 255.0f, 0, 1}},
        {"\"#00000080\"", {0, 0, 0, 128 / 255.0f}},
        {"[0.25, 0.5, 0.75]", {0.25f, 0.5f, 0.75f, 1}},
        {"[0.25, 0.5, 0.75, 0]", {0.25f, 0.5f, 0.75f, 0}},
        {"{g: 1}", {0, 1, 0, 0}},
    };
    StartWithScene("Empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file name is used for each case, so without this the first case's template
        // would be returned again.
        Resources::ClearCache();
        Write("Props/Tinted.yaml", std::string("components: [{Lamp: {tint: ") + c.text + "}}]\n");
        const Garage::Tint tint =
            Resources::LoadTemplate("Props/Tinted")->Instantiate().GetComponent<Garage::Lamp>()->tint;
        EXPECT_FLOAT_EQ(tint.r, c.expected.r);
        EXPECT_FLOAT_EQ(tint.g, c.expected.g);
        EXPECT_FLOAT_EQ(tint.b, c.expected.b);
        EXPECT_FLOAT_EQ(tint.a, c.expected.a);
    }
}

TEST_F(ContentTest, ARealNumberReadsTheSameAtEveryBuildAndWhatIsNoNumberFailsAtEveryBuild) {
    // A real is read from its text directly, not through the general conversion: it must read what that reads
    // (spaces around it, a sign, an exponent, past a float's range), at every build alike, and a text that is no
    // number must fail with the general conversion's message.
    struct Case {
        const char* text;
        std::optional<float> expected;  ///< None: no number.
    };
    // The quoted " 4 " checks surrounding spaces. 1e39 is larger than the biggest float, about
    // 3.4e38, and must become infinity instead of failing, while 0x10 is refused and not read as
    // sixteen.
    const Case cases[] = {
        {"0.1", 0.1f},
        {"-3", -3.0f},
        {"+2.5", 2.5f},
        {"\" 4 \"", 4.0f},
        {"1e-3", 0.001f},
        {"7", 7.0f},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"many", std::nullopt},
        {"0x10", std::nullopt},
        {"\"\"", std::nullopt},
        {"1.5.2", std::nullopt},
    };
    StartWithScene("Empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> reads;
        // Clears the cache and writes the same text both times, so the second pass goes through
        // reading and building again.
        for (int build = 0; build < 2; ++build) {
            Resources::ClearCache();
            Write("Props/Dim.yaml", std::string("components: [{Lamp: {intensity: ") + c.text + "}}]\n");
            try {
                // Numbers and failures are both kept as text, so one comparison covers the two
                // builds. 1e-3 becomes "0.001000" on either side.
                reads.push_back(std::to_string(
                    Resources::LoadTemplate("Props/Dim")->Instantiate().GetComponent<Garage::Lamp>()->intensity));
            } catch (const Engine::ContentError& error) {
                // Keeping the message, and not just the fact of failing, also catches a second
                // build that fails in different words.
                reads.push_back(std::string("fails: ") + error.what());
            }
        }
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_EQ(reads[0], reads[1]);
        if (c.expected) {
            EXPECT_EQ(reads[0], std::to_string(*c.expected));
        } else {
            // The message must quote the value without the YAML quotes. For many it contains:
            // cannot convert "many" to float: not a number.
            EXPECT_NE(reads[0].find(std::string("cannot convert \"") + (c.text[0] == '"' ? "" : c.text) +
                                    "\" to float: not a number"),
                      std::string::npos)
                << reads[0];
        }
    }
}

// Bad leads to Back, which leads to Bad again while Bad is still being read. When Bad then fails,
// the unfinished object must not be left to answer the next request.
TEST_F(ContentTest, AnAssetThatFailsWhileAnotherFoundItInACircleFailsAgainWhenAskedAgain) {
    Write("paints/Bad.yaml", "Paint: {undercoat: Back, gloss: shiny}\n");  // The gloss is no number.
    Write("paints/Back.yaml", "Paint: {undercoat: Bad}\n");
    for (int ask = 0; ask < 2; ++ask) {
        // The second ask is the real check: an entry left from the first would be returned without
        // an error.
        EXPECT_THROW(Resources::LoadAsset<Garage::Paint>("Bad"), Engine::ContentError) << "ask " << ask;
    }
    // Back is a valid file, so it loads although the paint it names failed; its reference is
    // simply empty.
    auto* back = Resources::LoadAsset<Garage::Paint>("Back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->undercoat) << "the one that failed is gone";
}

TEST_F(ContentTest, VariantsLookNamesUpMostSpecificFirst) {
    // The order of the folders is the order of the search. For Red a name is tried in
    // variants/Red, then racing, then common, and the first hit wins.
    Write("variants/Red/variant.yaml", "folders: [variants/Red, racing, common]\n");
    Write("variants/Blue/variant.yaml", "folders: [common]\n");
    Write("variants/Red/Cars/Car.yaml", "name: Red Car\n");
    Write("racing/Cars/Car.yaml", "name: Racing Car\n");
    Write("racing/Cars/Truck.yaml", "name: Racing Truck\n");
    Write("common/Cars/Car.yaml", "name: Common Car\n");
    Write("common/Cars/Truck.yaml", "name: Common Truck\n");
    Write("common/Cars/Van.yaml", "name: Common Van\n");
    Write("common/texts/hello.txt", "hello");
    Write("racing/paints/Coat.yaml", "Paint: {finish: red}\n");
    Write("common/paints/Coat.yaml", "Paint: {finish: plain}\n");

    Resources::SetVariant("Red");
    EXPECT_EQ(Resources::Folders().size(), 3u);
    EXPECT_EQ(Resources::LoadTemplate("Cars/Car")->Name(), "Red Car");
    // Truck is absent from variants/Red, so the search goes on to racing and stops before common.
    EXPECT_EQ(Resources::LoadTemplate("Cars/Truck")->Name(), "Racing Truck");
    EXPECT_EQ(Resources::LoadTemplate("Cars/Van")->Name(), "Common Van");
    EXPECT_EQ(Resources::LoadText("texts/hello.txt"), "hello");
    EXPECT_TRUE(Resources::Exists("Cars/Van"));
    EXPECT_FALSE(Resources::Exists("Cars/Bus"));
    EXPECT_FALSE(Resources::Exists("../outside")) << "names never leave the content root";

    // Assets follow the same search as templates: racing has a Coat and stands before common.
    EXPECT_EQ(Resources::LoadAsset<Garage::Paint>("Coat")->finish, "red");

    // The names asked for next were already loaded under Red. Getting the common files shows that
    // results of the old variant are not handed out after the switch.
    Resources::SetVariant("Blue");
    EXPECT_EQ(Resources::LoadTemplate("Cars/Car")->Name(), "Common Car");
    EXPECT_EQ(Resources::LoadAsset<Garage::Paint>("Coat")->finish, "plain");

    try {
        Resources::SetVariant("Green");
        FAIL() << "an unknown variant is refused";
    } catch (const Engine::ContentError& error) {
        // The known names come from the variants written above and are listed in alphabetical
        // order, not in the order they were written.
        EXPECT_NE(std::string(error.what()).find("unknown variant 'Green'; known variants: Blue, Red"),
                  std::string::npos)
            << error.what();
    }
    // A refused change leaves the former variant in force.
    EXPECT_EQ(Resources::Variant(), "Blue");
}

TEST_F(ContentTest, AVariantWithAnUnknownFieldOrAMissingFolderIsAContentError) {
    Write("common/Cars/Car.yaml", "name: Common Car\n");
    const struct {
        const char* file;
        const char* where;
        const char* message;
    } cases[] = {
        {"folders: [variants/Odd, common]\nfolder: [common]\n", "variants/Odd/variant.yaml:2",
         "unknown field 'folder'"},
        {"folders:\n  - common\n  - racing\n", "variants/Odd/variant.yaml:3", "no folder 'racing'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write("variants/Odd/variant.yaml", c.file);
        Resources::ClearCache();  // The file changed between the cases.
        try {
            Resources::SetVariant("Odd");
            // Records the failure and carries on, so the remaining case still runs.
            ADD_FAILURE() << "the variant was taken";
        } catch (const Engine::ContentError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.where), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(ContentTest, RequestsFinishOnALaterFrame) {
    Write("Props/Cone.yaml", "components: [{Lamp: {}}]\n");
    StartWithScene("Empty");
    auto request = Resources::RequestTemplate("Props/Cone");
    auto missing = Resources::RequestTemplate("Props/Nothing");
    // Even a small file that is there is not delivered within the call; the caller has to let a
    // frame pass.
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Progress(), 0.0f);
    RunFrames(1);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Progress(), 1.0f);
    ASSERT_NE(request.Result(), nullptr);
    EXPECT_EQ(request.Result()->Name(), "Cone");
    EXPECT_TRUE(missing.IsDone());
    // A missing template finishes like any other request, with a null result and no error text, so
    // callers tell it apart by the result.
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_TRUE(missing.Error().empty());
}

// An asset that code will load by name, and a template requested for a later frame, are read and parsed by the
// workers from when they are named: what was changed on disk afterwards is not what is built. A wrong file is
// reported only where it is loaded, as it would be without reading ahead.
TEST_F(ContentTest, WhatCodeNamesAheadIsReadAheadAndReportsItsFaultsWhenLoaded) {
    // Three kinds of name are tried: a good file, a malformed one and, further down, one that does
    // not exist.
    Write("paints/Gloss.yaml", "Paint: {finish: gloss, gloss: 0.8}\n");
    Write("paints/Bad.yaml", "Paint: {finish: [unclosed\n");
    Write("Props/Cone.yaml", "components: [{Lamp: {intensity: 2}}]\n");
    StartWithScene("Empty");
    const int problemsBefore = LoggedProblems();
    Resources::PrefetchAsset<Garage::Paint>("Gloss");
    Resources::PrefetchAsset<Garage::Paint>("Bad");
    Resources::PrefetchAsset<Garage::Paint>("Nothing");
    auto request = Resources::RequestTemplate("Props/Cone");
    // Waits until the workers are done. The files are rewritten next, and a worker still reading
    // could otherwise pick up the new text.
    Resources::FinishReadingAhead();
    EXPECT_EQ(LoggedProblems(), problemsBefore);
    // Old and new texts differ in a value that is checked, so the result tells which was used:
    // gloss and not changed, intensity 2 and not 7.
    Write("paints/Gloss.yaml", "Paint: {finish: changed}\n");
    Write("paints/Bad.yaml", "Paint: {finish: mended}\n");
    Write("Props/Cone.yaml", "components: [{Lamp: {intensity: 7}}]\n");

    const auto* gloss = Resources::LoadAsset<Garage::Paint>("Gloss");
    ASSERT_NE(gloss, nullptr);
    EXPECT_EQ(gloss->finish, "gloss");
    EXPECT_FLOAT_EQ(gloss->gloss, 0.8f);
    // The file on disk is correct by now. The load must still fail, because it uses what was read
    // ahead.
    try {
        Resources::LoadAsset<Garage::Paint>("Bad");
        ADD_FAILURE() << "the file read ahead was wrong";
    } catch (const Engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("paints/Bad.yaml:"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Resources::LoadAsset<Garage::Paint>("Nothing"), nullptr);
    Resources::PrefetchAsset<Garage::Paint>("Gloss");  // Loaded already: nothing is read again.
    EXPECT_EQ(Resources::LoadAsset<Garage::Paint>("Gloss"), gloss);

    RunFrames(1);
    ASSERT_TRUE(request.IsDone());
    ASSERT_NE(request.Result(), nullptr);
    EXPECT_FLOAT_EQ(request.Result()->Instantiate().GetComponent<Garage::Lamp>()->intensity, 2);
}

// A table of mistakes, each in the smallest file that shows it. The message must start with the
// place of the mistake, counted in lines from 1.
TEST_F(ContentTest, BadInputIsOneErrorNamingFileAndLine) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  ///< The template loaded is Bad/Thing.
        const char* where;
        const char* message;
    };
    // The place is where the mistake stands, not always the file asked for: a bad paint is
    // reported in paints/Odd.yaml, and the cycle through Bad/Other on the line that closes it.
    const std::vector<Case> cases = {
        {"malformed", {{"Bad/Thing.yaml", "name: Thing\ncomponents: [ {Lamp: {}\n"}}, "Bad/Thing.yaml:3", ""},
        {"unknown type",
         {{"Bad/Thing.yaml", "name: Thing\ncomponents:\n  - Lamp: {}\n  - Lanp: {}\n"}},
         "Bad/Thing.yaml:4",
         "unknown component type 'Lanp'"},
        {"unknown field",
         {{"Bad/Thing.yaml", "components:\n  - Lamp:\n      intensity: 2\n      colour: red\n"}},
         "Bad/Thing.yaml:4",
         "Lamp has no field 'colour'"},
        {"unknown enum name",
         {{"Bad/Thing.yaml", "components:\n  - Motor: {drive: Sideways}\n"}},
         "Bad/Thing.yaml:2",
         "unknown Garage.Drive value 'Sideways' (known: Front, Rear, All)"},
        {"not a number",
         {{"Bad/Thing.yaml", "components:\n  - Motor:\n      gears: many\n"}},
         "Bad/Thing.yaml:3",
         "cannot convert \"many\" to int"},
        {"unknown reference",
         {{"Bad/Thing.yaml", "components:\n  - Motor:\n      headlight: {ref: Nose/Lamp}\n"}},
         "Bad/Thing.yaml:3",
         "there is no object 'Nose/Lamp'"},
        {"reference to the wrong component",
         {{"Bad/Thing.yaml", "children: [{name: Nose}]\ncomponents:\n  - Motor: {headlight: {ref: Nose}}\n"}},
         "Bad/Thing.yaml:3",
         "'Nose' has no Garage.Lamp"},
        {"unknown asset",
         {{"Bad/Thing.yaml", "components:\n  - Motor: {paint: Plaid}\n"}},
         "Bad/Thing.yaml:2",
         "there is no Garage.Paint named 'Plaid'"},
        {"bad asset",
         {{"Bad/Thing.yaml", "components:\n  - Motor: {paint: Odd}\n"}, {"paints/Odd.yaml", "Paint: {shine: 2}\n"}},
         "paints/Odd.yaml:1",
         "Paint has no field 'shine'"},
        {"unknown scene",
         {{"Bad/Thing.yaml", "components:\n  - Exit: {scene: Street}\n  - Exit:\n      scene: Nowhere\n"},
          {"scenes/Street.yaml", "objects: []\n"}},
         "Bad/Thing.yaml:4",
         "there is no scene named 'Nowhere'"},
        {"unknown layer", {{"Bad/Thing.yaml", "name: Thing\nlayer: Nowhere\n"}}, "Bad/Thing.yaml:2", "layer"},
        {"unknown property", {{"Bad/Thing.yaml", "name: Thing\ncolour: red\n"}}, "Bad/Thing.yaml:2", "colour"},
        {"extends itself", {{"Bad/Thing.yaml", "\nextends: Bad/Thing\n"}}, "Bad/Thing.yaml:2", "extends itself"},
        {"extends in a cycle",
         {{"Bad/Thing.yaml", "extends: Bad/Other\n"}, {"Bad/Other.yaml", "name: Other\nextends: Bad/Thing\n"}},
         "Bad/Other.yaml:2",
         "Bad/Thing -> Bad/Other -> Bad/Thing"},
        {"extends nothing", {{"Bad/Thing.yaml", "extends: Bad/Ghost\n"}}, "Bad/Thing.yaml:1", "no template"},
        {"override of a missing component",
         {{"Bad/Thing.yaml", "components: [{Lamp: {}}]\noverrides:\n  Motor.power: 3\n"}},
         "Bad/Thing.yaml:3",
         "there is no Motor to override"},
        {"override of a missing child",
         {{"Bad/Thing.yaml", "overrides:\n  Wheel/Lamp.intensity: 3\n"}},
         "Bad/Thing.yaml:2",
         "there is no object 'Wheel'"},
        {"bad colour",
         {{"Bad/Thing.yaml", "components:\n  - Lamp: {tint: \"#12345\"}\n"}},
         "Bad/Thing.yaml:2",
         "a colour is written"},
        {"wrong value count", {{"Bad/Thing.yaml", "position: [1, 2]\n"}}, "Bad/Thing.yaml:1", "takes 3 values, not 2"},
    };
    StartWithScene("Empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the former case's files, so that a helper such as Bad/Other cannot satisfy a
        // reference in a later case.
        fs::remove_all(root / "Bad");
        for (const auto& [path, text] : c.files) {
            Write(path, text);
        }
        Resources::ClearCache();
        const auto logged = LoggedProblems();
        try {
            // Some faults show when the file is loaded and others only when objects are made, so
            // both steps stand inside the try. A null template falls through to the failure below.
            if (const auto* made = Resources::LoadTemplate("Bad/Thing")) {
                made->Instantiate();
            }
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 can match only at the start, so this demands
            // that the message begins with file and line.
            EXPECT_EQ(message.rfind(std::string(c.where) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        EXPECT_EQ(LoggedProblems(), logged) << "the error is thrown, not also logged";
    }
    EXPECT_EQ(Engine::Scenes::Active().RootCount(), 0u) << "a failed build leaves nothing behind";
}

// The same kinds of mistake inside a scene. The load does not throw to its caller here; it fails
// when the frame runs and logs one report.
TEST_F(ContentTest, ABadSceneFailsItsLoadWithOneReport) {
    struct Case {
        const char* what;
        const char* text;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"unknown type", "objects:\n  - name: A\n    components:\n      - Bogus: {}\n", "scenes/Broken.yaml:4"},
        {"malformed", "objects:\n  - name: A\n    components: [ {Lamp: {}\n", "scenes/Broken.yaml:"},
        {"a template inside itself", "objects:\n  - name: A\n  - template: Props/Nest\n", "Props/Nest.yaml:3"},
        {"an override of a missing object",
         "objects:\n  - name: A\n  - template: Props/Post\n    overrides:\n      Top/Nose/Lamp.intensity: 3\n",
         "scenes/Broken.yaml:5: override 'Top/Nose/Lamp.intensity': there is no object 'Nose'"},
    };
    Write("Props/Nest.yaml", "name: Nest\nchildren:\n  - template: Props/Nest\n");
    Write("Props/Post.yaml", "name: Post\nchildren:\n  - name: Top\n");
    StartWithScene("Empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Broken.yaml", c.text);
        Resources::ClearCache();
        std::vector<std::string> reports;
        // The handler writes to a local vector by reference, so it is removed again in this pass,
        // before the vector goes away.
        const auto subscription = Engine::Console::MessageLogged().Add(
            [&](const std::string& message, const std::string&, Engine::LogType type) {
                if (type >= Engine::LogType::Error) {
                    reports.push_back(message);
                }
            });
        EXPECT_TRUE(Engine::Scenes::Exists("Broken"));
        EXPECT_TRUE(reports.empty());  // Asking reads no file.
        // Nothing has failed yet when this returns. The handle is kept because it shows the
        // outcome after the frame.
        const auto load = Engine::Scenes::Load("Broken");
        RunFrames(1);
        Engine::Console::MessageLogged().Remove(subscription);
        EXPECT_TRUE(load.Failed());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.where), std::string::npos) << reports[0];
        // Object A is correct and comes before the mistake in the file, so finding it would mean
        // that a half-built scene was left behind.
        EXPECT_EQ(FindRoot("A"), nullptr);
        EXPECT_EQ(Engine::Scenes::Find("Broken"), nullptr);
    }
    EXPECT_FALSE(Engine::Scenes::Exists("Missing"));
}

// Shows when files are read by changing them on disk after each step: the intensity that turns up
// tells which text was used.
TEST_F(ContentTest, APrefetchedSceneIsReadAtOnceAndReportsItsFaultsWhenItLoads) {
    const auto lampFile = [](int intensity) {
        return "components:\n  - Lamp: {intensity: " + std::to_string(intensity) + "}\n";
    };
    Write("Props/Floodlight.yaml", lampFile(3));
    Write("scenes/Yard.yaml", "objects:\n  - template: Props/Floodlight\n    name: Yard\n");
    StartWithScene("Empty");
    const int problemsBefore = LoggedProblems();
    Resources::PrefetchScene("Yard");
    // Naming a scene that does not exist is silent here; the count of problems is checked after
    // Yard has loaded.
    Resources::PrefetchScene("Nowhere");
    Resources::FinishReadingAhead();
    Write("Props/Floodlight.yaml", lampFile(9));  // Too late: the workers have read the file.
    // Additive loads leave the other scenes in place, so Yard, Mast and Pier can each be found by
    // name.
    Engine::Scenes::Load("Yard", Engine::LoadMode::Additive);
    RunFrames(1);
    ASSERT_NE(Engine::Scenes::Find("Yard"), nullptr);
    // Finds the scene anew at each call, because Yard is unloaded and loaded again and an old
    // pointer would not outlive that.
    const auto yardIntensity = [] {
        return Engine::Scenes::Find("Yard")->Roots().front()->GetComponent<Garage::Lamp>()->intensity;
    };
    EXPECT_FLOAT_EQ(yardIntensity(), 3);
    EXPECT_EQ(LoggedProblems(), problemsBefore);

    // Every template a parsed file names is read and parsed by the workers before the load, a child's too.
    Write("Props/Bulb.yaml", lampFile(4));
    Write("scenes/Mast.yaml", "objects:\n  - name: Mast\n    children:\n      - template: Props/Bulb\n");
    Resources::PrefetchScene("Mast");
    Resources::FinishReadingAhead();
    // The template is named by a child, not by a root entry, so the workers must have searched the
    // whole tree to have read 4 before this writes 5.
    Write("Props/Bulb.yaml", lampFile(5));
    Engine::Scenes::Load("Mast", Engine::LoadMode::Additive);
    RunFrames(1);
    ASSERT_NE(Engine::Scenes::Find("Mast"), nullptr);
    const SceneObject& mast = *Engine::Scenes::Find("Mast")->Roots().front();
    EXPECT_FLOAT_EQ(mast.Child(0).GetComponent<Garage::Lamp>()->intensity, 4);

    // A load is read ahead from when it is asked for, though it is built only at the frame's end.
    Write("Props/Pole.yaml", lampFile(6));
    Write("scenes/Pier.yaml", "objects:\n  - template: Props/Pole\n    name: Pier\n");
    // No prefetch is asked for here. The load itself must start the reading, since the file
    // changes before the frame that builds the scene.
    Engine::Scenes::Load("Pier", Engine::LoadMode::Additive);
    Resources::FinishReadingAhead();
    Write("Props/Pole.yaml", lampFile(7));
    RunFrames(1);
    ASSERT_NE(Engine::Scenes::Find("Pier"), nullptr);
    EXPECT_FLOAT_EQ(Engine::Scenes::Find("Pier")->Roots().front()->GetComponent<Garage::Lamp>()->intensity, 6);

    // Forgetting the cache while a prefetch runs waits for it; the file is read afresh afterwards.
    Engine::Scenes::Unload("Yard");
    RunFrames(1);
    Resources::PrefetchScene("Yard");
    Resources::ClearCache();
    Engine::Scenes::Load("Yard", Engine::LoadMode::Additive);
    RunFrames(1);
    ASSERT_NE(Engine::Scenes::Find("Yard"), nullptr);
    // The disk has held 9 since the first rewrite. Reading 3 again would mean that the text read
    // ahead had survived the clearing.
    EXPECT_FLOAT_EQ(yardIntensity(), 9);

    // A wrong file says nothing when prefetched and fails the load naming its line, as it would unprefetched.
    Engine::Scenes::Unload("Yard");
    RunFrames(1);
    // The scene file stays correct and the fault lies in the template it names, so the report has
    // to name the template's file.
    Write("Props/Floodlight.yaml", "components:\n  - Lamp: {intensity: 1}\n  - [unclosed\n");
    Resources::ClearCache();
    Resources::PrefetchScene("Yard");
    EXPECT_EQ(LoggedProblems(), problemsBefore);
    std::vector<std::string> reports;
    const auto subscription =
        Engine::Console::MessageLogged().Add([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type >= Engine::LogType::Error) {
                reports.push_back(message);
            }
        });
    const auto load = Engine::Scenes::Load("Yard", Engine::LoadMode::Additive);
    RunFrames(1);
    Engine::Console::MessageLogged().Remove(subscription);
    EXPECT_TRUE(load.Failed());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Props/Floodlight.yaml:"), std::string::npos) << reports[0];
}

TEST_F(ContentTest, AListOfAssetsIsReadWholeBeforeItsFirstIsMade) {
    Write("coats/First.yaml", "Garage.Coat: {thickness: 1}\n");
    Write("coats/Second.yaml", "Garage.Coat: {thickness: 2}\n");
    Write("scenes/Shop.yaml",
          "objects:\n  - name: Shop\n    components:\n      - Garage.Booth: {coats: [First, Second]}\n");
    const int problemsBefore = LoggedProblems();
    // Runs as the first coat is constructed, which is the earliest sign that making has begun. If
    // the list read each file only as it made that coat, the second would come out as 3.
    Garage::Coat::made = [this] {
        Garage::Coat::made = nullptr;
        Write("coats/Second.yaml", "Garage.Coat: {thickness: 3}\n");  // Too late: the list has read it.
    };
    const auto* booth = StartContentScene("Shop").GetComponent<Garage::Booth>();
    // Cleared even if no coat was made, as the hook captures this fixture and would otherwise stay
    // set after the test.
    Garage::Coat::made = nullptr;
    ASSERT_NE(booth, nullptr);
    ASSERT_EQ(booth->coats.size(), 2u);
    EXPECT_FLOAT_EQ(booth->coats[0]->thickness, 1);
    EXPECT_FLOAT_EQ(booth->coats[1]->thickness, 2);
    EXPECT_EQ(LoggedProblems(), problemsBefore);
}

TEST_F(ContentTest, TheAssetsAnObjectsComponentsNameAnywhereInTheirFieldsAreReadBeforeTheFirstIsMade) {
    // The second coat's file changes as the first coat is made: what was read before keeps its thickness of 2.
    struct Case {
        const char* where;
        const char* components;
        // Each case keeps its second coat in a different field, so it brings its own way to reach
        // the thickness. The lambdas capture nothing and so convert to plain function pointers.
        float (*second)(SceneObject&);
    };
    // First is always made from a place that comes before Second. The last case puts the two in
    // different components, so reading ahead one component at a time would not be enough.
    const std::vector<Case> cases = {
        {"a list of values that name them",
         "[{Garage.PaintLine: {steps: [{coat: First}, {coat: Second, drying: 2}]}}]",
         [](SceneObject& shop) { return shop.GetComponent<Garage::PaintLine>()->steps.at(1).coat->thickness; }},
        {"a value held in a field",
         "[{Garage.PaintLine: {steps: [{coat: First}], finish: {coat: Second}}}]",
         [](SceneObject& shop) { return shop.GetComponent<Garage::PaintLine>()->finish.coat->thickness; }},
        {"an optional value",
         "[{Garage.PaintLine: {steps: [{coat: First}], touchUp: {coat: Second}}}]",
         [](SceneObject& shop) { return shop.GetComponent<Garage::PaintLine>()->touchUp.value().coat->thickness; }},
        {"another component of the object",
         "[{Garage.Booth: {coats: [First]}}, {Garage.PaintLine: {finish: {coat: Second}}}]",
         [](SceneObject& shop) { return shop.GetComponent<Garage::PaintLine>()->finish.coat->thickness; }},
    };
    const int problemsBefore = LoggedProblems();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].where);
        // The previous case left both coats loaded and the second file changed to 3, so the cache
        // is cleared and both files are written anew.
        Engine::Resources::ClearCache();
        Write("coats/First.yaml", "Garage.Coat: {thickness: 1}\n");
        Write("coats/Second.yaml", "Garage.Coat: {thickness: 2}\n");
        // Scene and root share this name, Line0 for the first case, because StartContentScene
        // looks for a root named after its scene.
        const std::string scene = "Line" + std::to_string(i);
        Write("scenes/" + scene + ".yaml", "objects:\n  - name: " + scene + "\n    components: " +
                                               cases[i].components + "\n");
        Garage::Coat::made = [this] {
            Garage::Coat::made = nullptr;
            Write("coats/Second.yaml", "Garage.Coat: {thickness: 3}\n");
        };
        SceneObject& shop = StartContentScene(scene);
        Garage::Coat::made = nullptr;
        EXPECT_FLOAT_EQ(cases[i].second(shop), 2);
    }
    EXPECT_EQ(LoggedProblems(), problemsBefore);
}

TEST_F(ContentTest, ALargeGeneratedSceneLoadsWhole) {
    // Asks for 2000 objects in all. The generated marks must use the CrateMark type registered
    // here, since that is what the loop below looks for.
    Engine::Testing::WriteCrowdScene(root, "Crowd", 2000);
    Engine::Frame::Start("Crowd");
    RunFrames(1);
    size_t objects = 0;
    size_t linked = 0;
    for (SceneObject* row : Engine::Scenes::Active().Roots()) {
        ++objects;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            ++objects;
            if (auto* mark = row->Child(i).GetComponent<Garage::CrateMark>()) {
                // Counts a mark when its reference leads to the lamp in its own row. A row that
                // holds a mark needs a child named Lamp, or the lookup has nothing to follow.
                linked += mark->lamp.Get() == row->Find("Lamp")->GetComponent<Garage::Lamp>() ? 1 : 0;
            }
        }
    }
    // Rows and their direct children must add up to the number asked for, so an object lost or
    // nested deeper would show.
    EXPECT_EQ(objects, 2000u);
    // A lower bound, because rows and lamps are counted as objects too and need not carry a mark.
    EXPECT_GT(linked, 1900u);
}

}  // namespace
