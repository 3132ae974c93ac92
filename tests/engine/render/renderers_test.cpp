// Sprites, lines, trails, particles, 3D text and blend shapes; visibility callbacks; shapes and pictures.

#include <cmath>
#include <cstring>

#include "engine/core/time.hpp"
#include "engine/render/draw_item.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/scene_look.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture.hpp"
#include "tests/engine/render/picture_test.hpp"

namespace Engine::Testing {
namespace {

// Both sprites are 4 by 4 and centred on the view axis, so they overlap at the centre pixel, and
// its colour tells which one was painted over the other.
TEST_F(PictureTest, HigherSortingOrderDrawsOnTopEvenWhenFarther) {
    StartWithScene("Sprites", [this] {
        auto& near = SceneObject::Create("Near");
        near.transform().SetPosition({0, 0, 5});
        auto& nearSprite = near.AddComponent<SpriteRenderer>();
        nearSprite.color = Color::Red();
        nearSprite.size = {4, 4};
        auto& far = SceneObject::Create("Far");
        far.transform().SetPosition({0, 0, 8});
        auto& farSprite = far.AddComponent<SpriteRenderer>();
        farSprite.color = Color::Green();
        farSprite.size = {4, 4};
        // The near sprite keeps its default order, which has to lie between the 1 set here and the
        // -1 set later for both halves of the test to mean something.
        farSprite.sortingOrder = 1;
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {0, 255, 0}));
    // Only the order changes, on a live component, so the next frame has to read it afresh. With
    // the far sprite now below, the nearer red one shows.
    SceneObject::FindNamed("Far")->GetComponent<SpriteRenderer>()->sortingOrder = -1;
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
}

TEST_F(PictureTest, LineAndTextMeshDrawInk) {
    StartWithScene("Strips", [this] {
        auto& line = SceneObject::Create("Line").AddComponent<LineRenderer>();
        line.SetPositions({{-3, 0, 5}, {3, 0, 5}});
        // The line runs through the centre of the view at y = 0, while the sign sits at y = 1.2,
        // so each can be checked in its own part of the picture.
        line.startWidth = line.endWidth = 0.3f;
        line.startColor = line.endColor = Color::Red();
        auto& sign = SceneObject::Create("Sign");
        sign.transform().SetPosition({0, 1.2f, 5});
        auto& text = sign.AddComponent<TextMesh>();
        text.text = "HI";
        text.fontSize = 40;
        text.characterSize = 0.2f;
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    // Ink is counted by the green channel, which the red line and the black background both leave
    // at 0. The text keeps its default colour, so that colour must have green above 128.
    int ink = 0;
    for (int x = 0; x < kSize; ++x) {
        // Pixel counts y from the bottom, so starting at 32 + 4 = 36 scans the upper part of the
        // picture and stays clear of the line.
        for (int y = kSize / 2 + 4; y < kSize; ++y) {
            ink += Pixel(x, y).g > 128 ? 1 : 0;
        }
    }
    // The low bar shows that glyphs reached the picture without tying the test to a font's exact
    // shapes.
    EXPECT_GT(ink, 10);
    auto* text = SceneObject::FindNamed("Sign")->GetComponent<TextMesh>();
    // This is a copy of the size for "HI", so changing the text below leaves it alone.
    const Vec2 two = text->Size();
    text->text = "HIHI";
    // No frame runs after the text changes, so Size has to measure the current string. Twice the
    // letters should be about twice as wide, and 1.8 leaves room for spacing at the ends.
    EXPECT_GT(text->Size().x, 1.8f * two.x);
}

TEST_F(PictureTest, ParticlesShowAndDieAfterTheirLifetime) {
    StartWithScene("Sparks", [this] {
        auto& emitter = SceneObject::Create("Emitter");
        emitter.transform().SetPosition({0, 0, 6});
        auto& sparks = emitter.AddComponent<ParticleSystem>();
        // Without this the system would emit by itself, and the count could not be relied on to
        // fall to 0 after the single particle from Emit dies.
        sparks.playOnAwake = false;
        // With no speed and, below, no radius, the particle stays at the emitter on the view axis
        // and covers the centre pixel. Turning fadeOut off keeps it fully red until it dies.
        sparks.startSpeed = 0;
        sparks.startSize = 3;
        sparks.startLifetime = 1;
        sparks.startColor = Color::Red();
        sparks.fadeOut = false;
        sparks.radius = 0;
        AddCamera();
    });
    auto* sparks = SceneObject::FindNamed("Emitter")->GetComponent<ParticleSystem>();
    sparks->Emit(1);
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    // Together with the frame already run, 1.1 seconds outlasts the lifetime of 1, so the camera's
    // black clear colour shows again.
    RunSeconds(1.1);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

// These tests do without the GL context and drawing switch that PictureTest sets up, so they check
// component state instead of pixels.
class RenderersTest : public EngineTest {};

TEST_F(RenderersTest, SceneLookHoldsTheWorldsWeatherWhileActive) {
    // The lambda fills this pointer by reference. StartWithScene has to have run the lambda by the
    // time it returns, since the tests here use such pointers straight after it.
    SceneLook* look = nullptr;
    StartWithScene("Weather", [&] {
        look = &SceneObject::Create("Look").AddComponent<SceneLook>();
        // 90 differs from the default of 300 checked at the end, so the test can tell the look's
        // value from the default one.
        look->fogEnd = 90;
        look->skyTop = Color(1, 0, 0, 1);
    });
    RunFrames(1);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_FLOAT_EQ(RenderSettings::FogEnd(), 90);
    EXPECT_EQ(RenderSettings::SkyTop(), Color(1, 0, 0, 1));
    look->object().SetActive(false);
    // No frame runs after SetActive(false), so the defaults must already be back when the settings
    // are next read.
    EXPECT_FALSE(RenderSettings::Fog()) << "the defaults are back once the level's look is gone";
    EXPECT_FLOAT_EQ(RenderSettings::FogEnd(), 300);
}

TEST_F(RenderersTest, ParticlesEmitOnGameTimeAndStopWithTheTimeScale) {
    ParticleSystem* sparks = nullptr;
    StartWithScene("Particles", [&] {
        sparks = &SceneObject::Create("Emitter").AddComponent<ParticleSystem>();
        sparks->rateOverTime = 20;
        // A lifetime of 10 outlasts the whole test, so no particle dies and the count equals the
        // number emitted.
        sparks->startLifetime = 10;
        sparks->duration = 1;
        sparks->looping = false;
    });
    RunSeconds(0.5);
    // 20 a second for 0.5 seconds is 10. The tolerance of 1 allows for where the frame boundaries
    // fall.
    EXPECT_NEAR(sparks->ParticleCount(), 10, 1);
    // At scale 0 the loop goes on running frames but game time stands still, so the count must
    // neither grow nor shrink.
    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_NEAR(sparks->ParticleCount(), 10, 1);
    Time::SetScale(1);
    RunSeconds(1);
    // Half of the one-second cycle was left, which adds 10 to the first 10. A looping system would
    // have reached about 30.
    EXPECT_NEAR(sparks->ParticleCount(), 20, 1);  // A cycle of one second emits twenty, then stops.
    EXPECT_FALSE(sparks->IsEmitting());
    // Stopping emission alone would leave some twenty long-lived particles running, so the clear
    // is what makes StillRunning false.
    sparks->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(sparks->StillRunning());
}

// A system that neither plays nor holds particles sits out the frame hooks; whatever gives it work brings it back.
TEST_F(RenderersTest, AnIdleParticleSystemWakesForWhatGivesItWork) {
    ParticleSystem* sparks = nullptr;
    StartWithScene("Particles", [&] {
        sparks = &SceneObject::Create("Emitter").AddComponent<ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->rateOverTime = 20;
        sparks->startLifetime = 0.5f;
    });
    RunSeconds(0.5);
    // Had the system played by itself there would be about 10 particles by now. The rest of the
    // test needs it idle from the start, hence the assertion.
    ASSERT_EQ(sparks->ParticleCount(), 0);

    sparks->Emit(3);  // Bursts age and die on their own.
    // At 0.25 seconds the burst is within its lifetime of 0.5. The next half second takes it to
    // 0.75, past the end.
    RunSeconds(0.25);
    EXPECT_EQ(sparks->ParticleCount(), 3);
    RunSeconds(0.5);
    EXPECT_EQ(sparks->ParticleCount(), 0);

    sparks->Play(false);
    RunSeconds(1);
    EXPECT_TRUE(sparks->IsPlaying());
    // About 1.25 seconds passed before Play, and none of them may count: the system's clock starts
    // with Play, not with the scene.
    EXPECT_NEAR(sparks->Time(), 1, 0.05);
    EXPECT_NEAR(sparks->ParticleCount(), 10, 1);  // Half a second's worth alive at twenty a second.

    sparks->Stop(false);  // What was emitted still dies out.
    RunSeconds(1);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    sparks->Play(false);
    // This is a second waking, after Stop and an empty spell. 20 a second for 0.25 seconds gives
    // 5, and none is old enough to have died.
    RunSeconds(0.25);
    EXPECT_NEAR(sparks->ParticleCount(), 5, 1);
}

TEST_F(RenderersTest, TrailKeepsPointsForItsTime) {
    TrailRenderer* trail = nullptr;
    StartWithScene("Trail", [&] {
        trail = &SceneObject::Create("Car").AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        // Each step below is one metre, beyond this distance of 0.5, so every frame's move is long
        // enough to leave a new point.
        trail->minVertexDistance = 0.5f;
    });
    for (int i = 0; i < 60; ++i) {
        trail->transform().SetPosition({0, 0, static_cast<float>(i)});
        RunFrames(1);
    }
    EXPECT_NEAR(trail->PositionCount(), 30, 2);  // Half a second of frames, a metre apart.
    // Switching emission off leaves the existing points to age, and 0.6 seconds outlasts the trail
    // time of 0.5, so the last one is gone too.
    trail->emitting = false;
    RunSeconds(0.6);
    EXPECT_EQ(trail->PositionCount(), 0);
}

/// Counts what its object hears about visibility.
class Watcher : public Component {
public:
    int shown = 0;
    int hidden = 0;

protected:
    // Overriding both hooks is what marks this class as a listener; a later test expects its set
    // of quiet hooks to be 0.
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

TEST_F(RenderersTest, VisibilityCallbacksFollowTheCameraWithoutAPicture) {
    Watcher* watcher = nullptr;
    StartWithScene("Seen", [&] {
        auto& camera = SceneObject::Create("Camera");
        camera.AddComponent<Camera>();
        auto& box = SceneObject::Create("Box");
        box.transform().SetPosition({0, 0, 10});
        box.AddComponent<MeshRenderer>().shape.box = Vec3::One();
        watcher = &box.AddComponent<Watcher>();
    });
    RunFrames(1);
    EXPECT_EQ(watcher->shown, 1);
    auto* renderer = watcher->GetComponent<MeshRenderer>();
    EXPECT_TRUE(renderer->IsVisible());
    watcher->transform().SetPosition({0, 0, -10});  // Behind the camera.
    // Two frames but one call: the callback marks the change of state and must not repeat while
    // the box stays out of view.
    RunFrames(2);
    EXPECT_EQ(watcher->hidden, 1);
    EXPECT_FALSE(renderer->IsVisible());
    watcher->transform().SetPosition({0, 0, 2000});  // Beyond the far plane.
    RunFrames(1);
    // Moving from one unseen place to another is no change, so neither callback is due here.
    EXPECT_EQ(watcher->shown, 1);
    watcher->transform().SetPosition({0, 0, 10});
    RunFrames(1);
    // Disabling a visible renderer reports it hidden at once, with no frame in between, which
    // brings both counts to 2.
    renderer->SetEnabled(false);
    EXPECT_EQ(watcher->shown, 2);
    EXPECT_EQ(watcher->hidden, 2);
}

/// Hears only that it went out of view.
class LeaveWatcher : public Component {
protected:
    // The empty body is enough, because listening is decided by which hooks a class overrides and
    // not by what they do.
    void OnBecameInvisible() override {}
};

TEST_F(RenderersTest, WhoListensForVisibilityIsReadOffTheClassHoweverItsComponentIsMade) {
    // A set bit means that the class does not override that hook, so the engine need not call it.
    // MayHear gives the opposite sense: true where the bit is clear.
    constexpr uint8_t kBoth = kQuietBecameVisible | kQuietBecameInvisible;
    // These are settled at compile time, so a class whose hooks are misread stops the build. The
    // checks further down cover the same facts at run time.
    static_assert(ComponentAccess::QuietHooksOf<MeshRenderer>() == kBoth);
    static_assert(ComponentAccess::QuietHooksOf<Watcher>() == 0);
    static_assert(ComponentAccess::QuietHooksOf<LeaveWatcher>() == kQuietBecameVisible);
    StartWithScene("Made");
    auto& object = SceneObject::Create("Box");
    const TypeInfo* byName = TypeRegistry::Find("Engine.MeshRenderer");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->HookTraits(), kBoth);
    // Components are made here by type information, by template and, below, by copying an object.
    // Each route has to carry the same hook bits, or a listener would go unheard.
    const Component& named = object.AddComponent(*byName);
    const Component& watcher = object.AddComponent<Watcher>();
    EXPECT_FALSE(ComponentAccess::MayHear(named, kQuietBecameVisible));
    EXPECT_FALSE(ComponentAccess::MayHear(object.transform(), kQuietBecameInvisible));
    EXPECT_TRUE(ComponentAccess::MayHear(watcher, kQuietBecameVisible));
    const SceneObject& copy = SceneObject::Copy(object);
    EXPECT_FALSE(ComponentAccess::MayHear(*copy.GetComponent<MeshRenderer>(), kQuietBecameVisible));
    EXPECT_TRUE(ComponentAccess::MayHear(*copy.GetComponent<Watcher>(), kQuietBecameInvisible));
}

TEST_F(RenderersTest, UnwatchedRenderersAreLookedAtWhenAskedAndAWatcherAddedLaterHearsWhatFollows) {
    MeshRenderer* renderer = nullptr;
    StartWithScene("Seen", [&] {
        SceneObject::Create("Camera").AddComponent<Camera>();
        auto& box = SceneObject::Create("Box");
        box.transform().SetPosition({0, 0, 10});
        renderer = &box.AddComponent<MeshRenderer>();
        renderer->shape.box = Vec3::One();
    });
    RunFrames(2);
    // Nothing on this object listens for visibility, so the answer has to be right when asked for,
    // without any callback to keep it current.
    EXPECT_TRUE(renderer->IsVisible());
    renderer->transform().SetPosition({0, 0, -10});
    RunFrames(1);
    EXPECT_FALSE(renderer->IsVisible());
    // Out of view, unwatched for frames, then watched: it hears the next change and only that.
    RunFrames(3);
    auto& watcher = renderer->object().AddComponent<Watcher>();
    RunFrames(2);
    // The watcher joins while the box is already out of view. It must not be told of a departure
    // that happened before it was added.
    EXPECT_EQ(watcher.shown + watcher.hidden, 0);
    renderer->transform().SetPosition({0, 0, 10});
    RunFrames(1);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.hidden, 0);
    EXPECT_TRUE(renderer->IsVisible());

    // Switched off and on again, with nothing else in the scene changing: it hears nothing while off, and what
    // follows once on.
    renderer->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(watcher.hidden, 1);
    renderer->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(watcher.shown, 2);
    renderer->transform().SetPosition({0, 0, -10});
    RunFrames(1);
    EXPECT_EQ(watcher.hidden, 2);
}

TEST_F(RenderersTest, BlendShapeWeightsBendTheMeshFromZeroToHundred) {
    auto mesh = Shapes::Box(Vec3::One());
    // One offset per vertex, all the same, so the shape lifts the whole box by 2 at full weight
    // and its bounds centre shows the weight directly.
    std::vector<Vec3> up(mesh->VertexCount(), Vec3(0, 2, 0));
    mesh->AddBlendShape({"Dent", up, {}});
    SkinnedMeshRenderer* skinned = nullptr;
    StartWithScene("Dent", [&] {
        skinned = &SceneObject::Create("Body").AddComponent<SkinnedMeshRenderer>();
        skinned->SetSharedMesh(mesh.get());
    });
    EXPECT_EQ(mesh->BlendShapeIndex("Dent"), 0);
    skinned->SetBlendShapeWeight(0, 50);
    // Weights run from 0 to 100, so 50 gives 0.5 × 2 = 1 above the box's centre at 0. No frame
    // runs in between, so Baked has to reflect the new weight when called.
    EXPECT_FLOAT_EQ(skinned->Baked().GetBounds().center.y, 1);
    skinned->SetBlendShapeWeight(0, 100);
    EXPECT_FLOAT_EQ(skinned->Baked().GetBounds().center.y, 2);
    skinned->SetBlendShapeWeight(7, 100);  // No such shape: nothing happens.
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(7), 0);
}

TEST_F(RenderersTest, OwnCopiesHandedBackToTheirRendererStayItsOwn) {
    Material paint;
    Material trim;
    Material chrome;
    MeshRenderer* renderer = nullptr;
    StartWithScene("Slots", [&] {
        renderer = &SceneObject::Create("Box").AddComponent<MeshRenderer>();
        renderer->shape.box = Vec3::One();
        renderer->SetMaterials({&paint, &trim});
    });
    // GetMaterial makes the renderer its own copy of the first slot's material and puts it in that
    // slot, so painting it red leaves the shared `paint` alone.
    Material& own = renderer->GetMaterial();
    own.SetMainColor(Color::Red());

    // Reading the slots and writing them back, with or without a change elsewhere, keeps the copy and its colour.
    renderer->SetMaterials(renderer->Materials());
    // The list read back holds the renderer's copy, not `paint`, in slot 0. SetMaterials has to
    // recognise that pointer as its own and neither copy it again nor drop it.
    auto slots = renderer->Materials();
    slots[1] = &chrome;
    renderer->SetMaterials(slots);
    ASSERT_EQ(renderer->Materials(), (std::vector<Material*>{&own, &chrome}));
    EXPECT_EQ(&renderer->GetMaterial(), &own);
    EXPECT_EQ(own.MainColor(), Color::Red());
    EXPECT_EQ(renderer->SharedMaterial(), &paint) << "the copy still stands for the material it was made from";
    std::vector<DrawItem> drawn;
    renderer->Collect(drawn);
    // Collect gives one draw item per material slot, and the first must use the copy, so the
    // colour set on it is the one drawn.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].material, &own);

    // A copy moved to another slot goes on belonging to the renderer there; one left out is let go.
    renderer->SetMaterials({&trim, &own});
    EXPECT_EQ(renderer->Materials(), (std::vector<Material*>{&trim, &own}));
    EXPECT_EQ(renderer->Materials()[1]->MainColor(), Color::Red());
    // `own` is in no slot after this call and the renderer lets it go, so the reference must not
    // be used from here on.
    renderer->SetMaterials({&chrome});
    // The slots are checked before GetMaterial is called again, since that call would replace
    // `chrome` in the list with a copy.
    EXPECT_EQ(renderer->Materials(), (std::vector<Material*>{&chrome}));
    EXPECT_NE(&renderer->GetMaterial(), &chrome) << "a fresh copy, of chrome";
    EXPECT_EQ(renderer->GetMaterial().Name(), chrome.Name() + " (Instance)");
}

TEST(Shapes, EveryShapeFacesOutwardAndIsClosed) {
    // Each entry fills in one member only, and that member decides which shape Build makes.
    MeshShape shapes[7];
    shapes[0].box = Vec3(1, 2, 3);
    shapes[1].wedge = Vec3(1, 1, 2);
    shapes[2].sphere = 1.0f;
    shapes[3].capsule = Vec2(1, 3);
    shapes[4].cylinder = Vec2(1, 2);
    shapes[5].plane = Vec2(4, 4);
    shapes[6].sweep = SweepShape{{{-1, 0}, {-1, 1}, {1, 1}, {1, 0}}, {{0, 0, 0}, {0, 0, 5}, {2, 0, 10}}, true};
    for (const auto& shape : shapes) {
        auto mesh = Shapes::Build(shape);
        ASSERT_NE(mesh, nullptr);
        const auto v = mesh->Vertices();
        const auto t = mesh->Triangles();
        // An empty mesh would skip the loop below and pass without testing anything.
        ASSERT_GT(t.size(), 0u);
        const Vec3 centre = mesh->GetBounds().center;
        int inward = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product gives the side a triangle faces by its winding. For (0,0,1),
            // (1,0,1), (0,1,1) around a centre at the origin it is (0,0,1), and its dot product
            // with the triangle's middle is 1, so it faces outward.
            const Vec3 face = Vec3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            const Vec3 middle = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // The small margin lets through rounding errors and faces level with the centre, such
            // as those of a flat plane, where the product is about 0.
            inward += Vec3::Dot(face, middle - centre) < -1e-6f ? 1 : 0;
        }
        EXPECT_EQ(inward, 0) << mesh->Name();
    }
    // With no member filled in there is nothing to build, and the result is null instead of an
    // empty mesh.
    MeshShape none;
    EXPECT_EQ(Shapes::Build(none), nullptr);
}

TEST(Pictures, CorruptOrOversizedImagesFailToLoad) {
    Texture2D texture(2, 2);
    const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(texture.LoadImage(garbage));
    EXPECT_EQ(texture.Width(), 2);  // Unchanged by a failed load.
    // A PNG header that claims 100,000 pixels a side is refused before anything is inflated.
    uint8_t header[33] = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                          'R',  0,   1,   0x86, 0xA0, 0,    1,    0x86, 0xA0, 8, 6, 0,  0,   0};
    EXPECT_FALSE(texture.LoadImage(header));
    // A real picture round-trips.
    Texture2D red(3, 2, {255, 0, 0, 255});
    const auto png = red.EncodeToPng();
    // This texture is given no size, so the width checked below must come from the picture itself.
    Texture2D loaded;
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.Width(), 3);
    // (2, 1) is the last pixel of a 3 by 2 picture, so it also shows that both dimensions
    // survived. PNG is lossless, which allows an exact comparison.
    EXPECT_EQ(loaded.GetPixel(2, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(Texture2D::Load("/nonexistent/picture.png"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
