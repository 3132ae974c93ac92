// The picture: what is in front, fog, shadows, blending, the mirrored projection and render targets, asserted on
// pixels of an off-screen frame.

#include "tests/engine/render/picture_test.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/texture.hpp"

namespace Engine::Testing {
namespace {

TEST_F(PictureTest, NearerBoxHidesFartherOneWhateverTheOrderOfCreation) {
    StartWithScene("Depth", [this] {
        AddBox("Far", {0, 0, 10}, Color::Green(), {3, 3, 1});
        AddBox("Near", {0, 0, 5}, Color::Red());
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 7, kSize / 2), {0, 255, 0}));  // The far box shows around the near one.
}

TEST_F(PictureTest, LaterCameraByDepthDrawsOverEarlierOne) {
    StartWithScene("Cameras", [this] {
        AddBox("Seen by both", {0, 0, 5}, Color::Red());
        Camera& first = AddCamera("First");
        first.depth = 1;
        Camera& second = AddCamera("Second");
        second.depth = 0;
        second.backgroundColor = Color::Blue();
        first.clearFlags = CameraClear::Depth;
        first.object().transform().SetPosition({2, 0, 0});  // Sees the box to its left.
    });
    RunFrames(1);
    // The second camera (depth 0) cleared to blue and drew the box in the centre; the first drew over it.
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 0, 0}));
}

TEST_F(PictureTest, CullingMaskLeavesOtherLayersOut) {
    StartWithScene("Mask", [this] {
        auto& box = AddBox("Hidden", {0, 0, 5}, Color::Red());
        box.object().SetLayer(5);
        Camera& camera = AddCamera();
        camera.cullingMask = ~(1u << 5);
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(PictureTest, LinearFogBlendsByDistance) {
    StartWithScene("Fog", [this] {
        AddBox("Half", {-1.2f, 0, 50}, Color::Red(), {2, 2, 1}).GetMaterial().SetShader(Shader::Universal());
        AddCamera().fieldOfView = 10;
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(Color::Blue());
        RenderSettings::SetFogStart(0);
        RenderSettings::SetFogEnd(99);
    });
    RunFrames(1);
    const Color32 fogged = Pixel(kSize / 2 - 6, kSize / 2);
    // About halfway to the end of the fog: half red, half blue.
    EXPECT_NEAR(fogged.r, 128, 20);
    EXPECT_NEAR(fogged.b, 128, 20);
    RenderSettings::SetFog(false);
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 6, kSize / 2), {255, 0, 0}));
}

TEST_F(PictureTest, SunCastsShadowOntoGround) {
    StartWithScene("Shadow", [this] {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});  // Down and forward: shadows fall towards +z.
        sun.AddComponent<Light>().shadowStrength = 1;
        AddBox("Ground", {0, -1, 6}, Color::White(), {20, 0.2f, 20}, true);
        AddBox("Blocker", {0, 1, 6}, Color::White(), {1, 0.2f, 1}, true);
        Camera& camera = AddCamera("Camera", {0, 8, 6});
        camera.object().transform().SetEulerAngles({90, 0, 0});  // Looking down; +z is up the screen.
    });
    RunFrames(1);
    const Color32 shaded = Pixel(kSize / 2, kSize / 2 + 7);
    const Color32 lit = Pixel(kSize / 2, kSize / 2 - 10);
    EXPECT_GT(lit.r, 230);
    EXPECT_LT(shaded.r, 80);

    // Without the sun's shadows the same spot is lit.
    SceneObject::FindNamed("Sun")->GetComponent<Light>()->shadows = LightShadows::None;
    RunFrames(1);
    EXPECT_GT(Pixel(kSize / 2, kSize / 2 + 7).r, 230);
}

TEST_F(PictureTest, ShadowFollowsAMovingCasterAndLeavesNoneBehind) {
    StartWithScene("Shadow", [this] {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});
        sun.AddComponent<Light>().shadowStrength = 1;
        AddBox("Ground", {0, -1, 6}, Color::White(), {20, 0.2f, 20}, true);
        AddBox("Still", {-3, 1, 6}, Color::White(), {1, 0.2f, 1}, true);
        AddBox("Blocker", {0, 1, 6}, Color::White(), {1, 0.2f, 1}, true);
        Camera& camera = AddCamera("Camera", {0, 8, 6});
        camera.object().transform().SetEulerAngles({90, 0, 0});
    });
    RunFrames(1);
    const int shadowY = kSize / 2 + 7;
    const int stillX = kSize / 2 - 19;
    EXPECT_LT(Pixel(kSize / 2, shadowY).r, 80);
    EXPECT_LT(Pixel(stillX, shadowY).r, 80);

    // Only the blocker moves, by 3 m towards +x: about 19 pixels to the right.
    SceneObject::FindNamed("Blocker")->transform().SetPosition({3, 1, 6});
    RunFrames(1);
    EXPECT_GT(Pixel(kSize / 2, shadowY).r, 230);
    EXPECT_LT(Pixel(kSize / 2 + 19, shadowY).r, 80);
    EXPECT_LT(Pixel(stillX, shadowY).r, 80);  // The still caster's shadow is kept.

    // Turned see-through where it stands: it throws no shadow any more.
    auto* blocker = SceneObject::FindNamed("Blocker");
    blocker->GetComponent<MeshRenderer>()->GetMaterial().SetShader(Shader::Find("Unlit/Transparent"));
    RunFrames(1);
    EXPECT_GT(Pixel(kSize / 2 + 19, shadowY).r, 200);
    blocker->GetComponent<MeshRenderer>()->GetMaterial().SetShader(Shader::Universal());
    RunFrames(1);
    EXPECT_LT(Pixel(kSize / 2 + 19, shadowY).r, 80);

    // Gone: its shadow goes with it.
    Destroy(*blocker);
    RunFrames(2);
    EXPECT_GT(Pixel(kSize / 2 + 19, shadowY).r, 230);
    EXPECT_LT(Pixel(stillX, shadowY).r, 80);
}

// A soft shadow is faded by its lookups, not by a coarser map: a rail whose shadow is about a texel wide, lying
// across the map's texels, throws an unbroken line, where on a map of half the side it fell into dashes.
TEST_F(PictureTest, ARailAboutATexelThickThrowsAnUnbrokenSoftShadow) {
    const float distance = QualitySettings::ShadowDistance();
    QualitySettings::SetShadowDistance(20);  // Texels of 2 cm on the map of 1024 a side.
    StartWithScene("Shadow", [this] {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({60, 30, 0});  // Turned, so that the rail lies across the map's texels.
        sun.AddComponent<Light>().shadowStrength = 1;
        AddBox("Ground", {0, -1, 6}, Color::White(), {20, 0.2f, 20}, true);
        AddBox("Rail", {0, 0, 6}, Color::White(), {8, 0.015f, 0.015f}, true);
        Camera& camera = AddCamera("Camera", {0, 8, 6.5f});
        camera.object().transform().SetEulerAngles({90, 0, 0});
        camera.fieldOfView = 5;  // 78 cm of the ground across, the rail's shadow along the middle.
    });
    RunFrames(1);
    QualitySettings::SetShadowDistance(distance);
    // Every column of the picture crosses the shadow: its darkest pixel is shaded (the dashes left columns lit).
    int brightest = 0;
    std::string columns;
    for (int x = 0; x < kSize; ++x) {
        int darkest = 255;
        for (int y = 0; y < kSize; ++y) {
            darkest = std::min<int>(darkest, Pixel(x, y).r);
        }
        columns += std::to_string(darkest) + " ";
        brightest = std::max(brightest, darkest);
    }
    EXPECT_LT(brightest, 200) << "the darkest pixel of each column: " << columns;
    EXPECT_GT(Pixel(kSize / 2, 2).r, 230);  // Beside the line the ground is lit.
}

// Where a texel of the shadow map is smaller than a pixel, one filtered lookup shows about what a soft shadow's two
// do, for about two thirds of a pixel's cost: an item whose box lies wholly there is drawn with the one lookup of a
// hard shadow, and one that reaches nearer keeps the two. Looking straight down with a narrow view on a ground across
// which a turned slab throws its shadow: at a shadow distance of 60 m on the map of 1024 a side a texel is 6 cm, a
// pixel of the 64 rows at 10 degrees is as wide 22 m away.
TEST_F(PictureTest, ASoftShadowTakesOneLookupOnlyWhereATexelIsSmallerThanAPixel) {
    const float distance = QualitySettings::ShadowDistance();
    QualitySettings::SetShadowDistance(60);
    struct Case {
        float height;   ///< Of the camera over the ground, in metres.
        bool reaching;  ///< The ground's box reaches up to a metre under the camera, its quad unchanged.
        bool oneLookup;
    };
    const Case cases[] = {{10, false, false}, {35, false, true}, {35, true, false}};
    std::vector<std::vector<Color32>> soft;
    for (const Case& c : cases) {
        StartWithScene("Shadow", [this, c] {
            RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
            auto& sun = SceneObject::Create("Sun");
            sun.transform().SetEulerAngles({60, 0, 0});
            sun.AddComponent<Light>().shadowStrength = 1;
            // A quad of 40 m a side; a fifth corner, in no triangle, only widens its box.
            auto& ground = SceneObject::Create("Ground").AddComponent<MeshRenderer>();
            Mesh& mesh = ground.OwnMesh();
            std::vector<Vec3> corners{{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
            if (c.reaching) {
                corners.push_back({0, c.height - 1, 0});
            }
            mesh.SetNormals(std::vector<Vec3>(corners.size(), Vec3::Up()));
            mesh.SetVertices(std::move(corners));
            mesh.SetTriangles(std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
            mesh.RecalculateBounds();
            ground.GetMaterial().SetMainColor(Color::White());
            auto& slab = AddBox("Slab", {-2, 1, -2}, Color::White(), {4, 0.2f, 4}, true);
            slab.object().transform().SetEulerAngles({0, 20, 0});  // Its shadow's edges lie across the texels.
            Camera& camera = AddCamera("Camera", {0, c.height, 0.5f});
            camera.object().transform().SetEulerAngles({90, 0, 0});
            camera.fieldOfView = 10;
        });
        RunFrames(1);
        soft.push_back(Picture());
        SceneObject::FindNamed("Sun")->GetComponent<Light>()->shadows = LightShadows::Hard;
        RunFrames(1);
        const auto hard = Picture();
        ASSERT_EQ(hard.size(), soft.back().size());
        int differing = 0;
        for (size_t i = 0; i < hard.size(); ++i) {
            differing += std::abs(hard[i].r - soft.back()[i].r) > 2 ? 1 : 0;
        }
        if (c.oneLookup) {
            EXPECT_EQ(differing, 0) << "from " << c.height << " m, the soft picture against the hard one";
        } else {
            EXPECT_GE(differing, 20) << "from " << c.height << " m, the soft picture against the hard one";
        }
    }
    QualitySettings::SetShadowDistance(distance);
    // Far off, one lookup draws the shadow as two did but for its edge's pixels, a little crisper.
    const auto& one = soft[1];
    const auto& two = soft[2];
    auto at = [](const std::vector<Color32>& picture, int x, int y) { return int(picture[y * kSize + x].r); };
    int offEdge = 0;
    int most = 0;
    int darkOne = 0;
    int darkTwo = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            darkOne += at(one, x, y) < 80 ? 1 : 0;
            darkTwo += at(two, x, y) < 80 ? 1 : 0;
            const int difference = std::abs(at(one, x, y) - at(two, x, y));
            most = std::max(most, difference);
            if (difference <= 16) {
                continue;
            }
            // On the edge: half lit in the picture of two lookups, or between a shaded and a lit pixel.
            int darkest = 255;
            int brightest = 0;
            for (int v = std::max(0, y - 1); v <= std::min(kSize - 1, y + 1); ++v) {
                for (int u = std::max(0, x - 1); u <= std::min(kSize - 1, x + 1); ++u) {
                    darkest = std::min(darkest, at(two, u, v));
                    brightest = std::max(brightest, at(two, u, v));
                }
            }
            const bool edge = (at(two, x, y) > 60 && at(two, x, y) < 245) || (darkest < 80 && brightest > 230);
            offEdge += edge ? 0 : 1;
        }
    }
    EXPECT_GT(darkTwo, 150);  // The shadow is in the picture.
    EXPECT_NEAR(darkOne, darkTwo, darkTwo / 10);
    EXPECT_EQ(offEdge, 0);
    EXPECT_LE(most, 96);
}

// The map moves with the sun's box within itself, a piece at a time: whichever way the box steps, what a camera
// sees after the step is what a map drawn whole there shows.
TEST_F(PictureTest, AMapMovedWithTheSunsBoxShowsWhatOneDrawnWholeThereShows) {
    const Vec3 start{0, 100, 0};
    StartWithScene("Shadow", [this, start] {
        AddSunOverGround();
        // Posts of differing heights across the whole map, so that any piece moved wrong shows.
        for (int i = -9; i <= 9; ++i) {
            for (int j = -9; j <= 9; ++j) {
                const float height = 2.0f + static_cast<float>((i * 7 + j * 3 + 40) % 5) * 3;
                AddBox("Post", {i * 8.0f, height / 2 - 1, j * 8.0f}, Color::White(), {3, height, 3}, true);
            }
        }
        Camera& camera = AddCamera("Camera", start);
        camera.object().transform().SetEulerAngles({90, 0, 0});
        camera.fieldOfView = 100;
    });
    RunFrames(1);
    // Steps of the box (a thirty-second of its side, 4.8 m at the shadow distance of 150 m) sideways and along the
    // sun's up, never along its rays: the map is moved, not drawn again.
    const Vec3 up{0, 0.5f, 0.866f};
    for (const Vec3 step : {Vec3{5, 0, 0} + up * 5, Vec3{-5, 0, 0} + up * 5, Vec3{-5, 0, 0} - up * 5,
                            Vec3{10, 0, 0} - up * 10}) {
        Transform& camera = SceneObject::FindNamed("Camera")->transform();
        camera.SetPosition(camera.Position() + step);
        RunFrames(1);
        const auto moved = Picture();
        // The same place with the map drawn whole.
        DrawShadowMapWhole();
        const auto whole = Picture();
        ASSERT_EQ(moved.size(), whole.size());
        int differing = 0;
        for (size_t i = 0; i < moved.size(); ++i) {
            differing += std::abs(moved[i].r - whole[i].r) > 40 ? 1 : 0;
        }
        EXPECT_LE(differing, 4) << "after the step to " << camera.Position().x << ", " << camera.Position().z;
    }
}

// A step of the sun's box along its rays keeps the map's depths while nothing nears the ends of the depths it
// covers, and draws the map whole once something does. The camera walks along the rays each way past a tall wall,
// whose top lies 8 m short of the near end of the map's depths, and a plate, whose shadow falls on ground 9 m short
// of their far end: walking away from the sun, a map drawn whole there loses the wall's top, and walking towards
// it, the ground under the plate's shadow. Every picture is what a map drawn whole there shows, and the first steps
// draw nothing of the map.
TEST_F(PictureTest, AStepAlongTheSunsRaysShowsWhatAMapDrawnWholeThereShows) {
    const float distance = QualitySettings::ShadowDistance();
    QualitySettings::SetShadowDistance(40);  // A box 41.3 m across in steps of 1.29 m, depths 62 m either side.
    const Vec3 start{0, 56, 0};
    StartWithScene("Shadow", [this, start] {
        AddSunOverGround();
        AddBox("Wall", {0, 42, -20}, Color::White(), {12, 86, 3}, true);
        AddBox("Plate", {17, 20, 30}, Color::White(), {6, 0.5f, 4}, true);
        Camera& camera = AddCamera("Camera", start);
        camera.object().transform().SetEulerAngles({90, 0, 0});
        camera.fieldOfView = 100;
    });
    Transform& camera = SceneObject::FindNamed("Camera")->transform();
    const Vec3 step = SceneObject::FindNamed("Sun")->transform().Forward() * (20.0f * 32 / 31 / 16);
    constexpr int kSteps = 20;
    for (const float way : {1.0f, -1.0f}) {
        camera.SetPosition(start);
        DrawShadowMapWhole();
        RunFrames(1);
        const int still = RenderWorld::DrawCalls();  // The camera's own draws: the map stands as it was.
        std::vector<std::vector<Color32>> walked;
        int quiet = 0;
        for (int k = 1; k <= kSteps; ++k) {
            camera.SetPosition(start + step * (way * static_cast<float>(k)));
            RunFrames(1);
            quiet += RenderWorld::DrawCalls() == still ? 1 : 0;
            walked.push_back(Picture());
        }
        EXPECT_GE(quiet, 3) << (way > 0 ? "away from the sun" : "towards the sun");
        for (int k = 1; k <= kSteps; ++k) {
            camera.SetPosition(start + step * (way * static_cast<float>(k)));
            DrawShadowMapWhole();
            const auto whole = Picture();
            const auto& kept = walked[static_cast<size_t>(k - 1)];
            ASSERT_EQ(kept.size(), whole.size());
            int differing = 0;
            for (size_t i = 0; i < kept.size(); ++i) {
                differing += std::abs(kept[i].r - whole[i].r) > 40 ? 1 : 0;
            }
            EXPECT_LE(differing, 4) << k << " steps " << (way > 0 ? "away from the sun" : "towards the sun");
        }
    }
    QualitySettings::SetShadowDistance(distance);
}

TEST_F(PictureTest, WhatThrowsNoShadowRedrawsNoneOfTheMapAsItMoves) {
    StartWithScene("Shadow", [this] {
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});
        sun.AddComponent<Light>().shadowStrength = 1;
        AddBox("Ground", {0, -1, 6}, Color::White(), {20, 0.2f, 20}, true);
        AddBox("Blocker", {0, 1, 6}, Color::White(), {1, 0.2f, 1}, true);
        AddBox("Unlit", {-3, 1, 6}, Color::White(), {1, 0.2f, 1});
        AddBox("See-through", {3, 1, 6}, Color::White(), {1, 0.2f, 1}, true)
            .GetMaterial()
            .SetShader(Shader::Find("Unlit/Transparent"));
        AddBox("No shadow", {0, 1, 3}, Color::White(), {1, 0.2f, 1}, true).castShadows = false;
        Camera& camera = AddCamera("Camera", {0, 8, 6});
        camera.object().transform().SetEulerAngles({90, 0, 0});
    });
    RunFrames(2);
    const int still = RenderWorld::DrawCalls();  // The camera's own draws: the map stands as it was.
    for (const char* name : {"Unlit", "See-through", "No shadow"}) {
        SceneObject* mover = SceneObject::FindNamed(name);
        mover->transform().SetPosition(mover->transform().Position() + Vec3{0, 0, 2});
        RunFrames(1);
        EXPECT_EQ(RenderWorld::DrawCalls(), still) << name;
    }
    // A caster that moves draws its part of the map again, with the ground beneath it.
    SceneObject::FindNamed("Blocker")->transform().SetPosition({0, 1, 8});
    RunFrames(1);
    EXPECT_GT(RenderWorld::DrawCalls(), still);
}

TEST_F(PictureTest, HalfTransparentQuadMixesWithWhatIsBehind) {
    StartWithScene("Blend", [this] {
        AddBox("Behind", {0, 0, 10}, Color::Blue(), {4, 4, 1});
        auto& front = AddBox("Glass", {0, 0, 5}, {1, 0, 0, 0.5f});
        front.GetMaterial().SetShader(Shader::Find("Unlit/Transparent"));
        front.GetMaterial().SetMainColor({1, 0, 0, 0.5f});
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Centre(), {128, 0, 128}, 12));
}

TEST_F(PictureTest, MirroredProjectionSwapsLeftAndRight) {
    StartWithScene("Mirror", [this] {
        AddBox("Left", {-1.5f, 0, 6}, Color::Red());
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(3 * kSize / 4, kSize / 2), {0, 0, 0}));

    Camera& camera = *Camera::Main();
    camera.SetProjectionMatrix(camera.ProjectionMatrix() * Mat4::Scale({-1, 1, 1}));
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(Pixel(3 * kSize / 4, kSize / 2), {255, 0, 0}));  // Faces still face the camera.

    camera.ResetProjectionMatrix();
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 0, 0}));
}

// A mesh mirrored by a negative scale (the billboard's promotion, turned round in the mirrored picture) winds its
// triangles the other way: its faces toward the eye were culled and the far ones, facing away from the sun behind
// the eye, were drawn in their place, dark. It lights as its unmirrored twin does, in either picture.
TEST_F(PictureTest, AMeshMirroredByItsScaleShowsTheFacesTowardTheEye) {
    StartWithScene("Turned", [this] {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.AddComponent<Light>().shadows = LightShadows::None;  // Shining along +z, as the camera looks.
        AddBox("Plain", {-1.5f, 0, 6}, Color::White(), Vec3::One(), true);
        AddBox("Turned", {1.5f, 0, 6}, Color::White(), Vec3::One(), true).object().transform().SetLocalScale({-1, 1, 1});
        AddCamera();
    });
    Camera& camera = *Camera::Main();
    for (const bool mirrored : {false, true}) {
        camera.ResetProjectionMatrix();
        if (mirrored) {
            camera.SetProjectionMatrix(camera.ProjectionMatrix() * Mat4::Scale({-1, 1, 1}));
        }
        RunFrames(1);
        SCOPED_TRACE(mirrored ? "mirrored picture" : "plain picture");
        EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 255, 255}));
        EXPECT_TRUE(Near(Pixel(3 * kSize / 4, kSize / 2), {255, 255, 255}));
    }
}

TEST_F(PictureTest, CameraRendersOnceIntoTextureAndWritesPng) {
    StartWithScene("Target", [this] { AddBox("Box", {0, 0, 5}, Color::Green(), {8, 8, 1}); });
    RunFrames(1);
    auto& object = SceneObject::Create("Shot");
    auto& camera = object.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = Color::Black();
    RenderTexture target(32, 16);
    camera.targetTexture = &target;
    camera.Render();
    Texture2D picture;
    target.ReadPixels(picture);
    ASSERT_EQ(picture.Width(), 32);
    ASSERT_EQ(picture.Height(), 16);
    EXPECT_TRUE(Near(picture.GetPixel(16, 8), {0, 255, 0}));

    const auto file = std::filesystem::temp_directory_path() / "vantorel_target_test.png";
    ASSERT_TRUE(picture.SavePng(file));
    auto loaded = Texture2D::Load(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 32);
    EXPECT_TRUE(Near(loaded->GetPixel(16, 8), {0, 255, 0}));
    std::filesystem::remove(file);
}

TEST_F(PictureTest, OwnMaterialCopiesLeaveTheSharedOneAndTextureOffsetsScroll) {
    Texture2D stripes(2, 1);
    stripes.SetPixel(0, 0, {255, 0, 0, 255});
    stripes.SetPixel(1, 0, {0, 0, 255, 255});
    stripes.SetFilter(FilterMode::Point);
    stripes.SetWrap(TextureWrapMode::Repeat);
    Material shared(Shader::Find("Unlit/Texture"));
    shared.SetMainTexture(&stripes);
    shared.SetTextureScale("_MainTex", {0.5f, 1});  // Each face shows the left texel only.
    StartWithScene("Materials", [&] {
        for (const float x : {-1.5f, 1.5f}) {
            auto& box = SceneObject::Create(x < 0 ? "Left" : "Right");
            box.transform().SetPosition({x, 0, 6});
            auto& renderer = box.AddComponent<MeshRenderer>();
            renderer.shape.box = Vec3::One();
            renderer.SetSharedMaterial(&shared);
        }
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(3 * kSize / 4, kSize / 2), {255, 0, 0}));
    // The right box's own copy scrolls to the other texel; the left one, sharing, does not.
    auto& own = SceneObject::FindNamed("Right")->GetComponent<MeshRenderer>()->GetMaterial();
    own.SetTextureOffset("_MainTex", {0.5f, 0});
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {255, 0, 0}));
    EXPECT_TRUE(Near(Pixel(3 * kSize / 4, kSize / 2), {0, 0, 255}));
    EXPECT_EQ(shared.GetTextureOffset("_MainTex"), Vec2(0, 0));
    // A colour on the shared material reaches every renderer that shares it.
    shared.SetMainColor({0, 1, 0, 1});
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), {0, 0, 0}));  // Red texel under a green tint.
}

// Each set of a material's features draws with its own build of the shader; switching one on at run time
// switches the build.
TEST_F(PictureTest, AlphaTestCutsTexelsBelowTheCutoffOnceSwitchedOn) {
    Texture2D holes(2, 1);
    holes.SetPixel(0, 0, {255, 0, 0, 0});
    holes.SetPixel(1, 0, {0, 0, 255, 255});
    holes.SetFilter(FilterMode::Point);
    Material cut(Shader::Find("Unlit/Texture"));
    cut.SetMainTexture(&holes);
    StartWithScene("Cutout", [&] {
        AddBox("Behind", {0, 0, 9}, {0, 1, 0, 1}, {8, 8, 0.1f});
        auto& front = AddBox("Front", {0, 0, 6}, Color::White(), {3, 3, 0.1f});
        front.SetSharedMaterial(&cut);
        AddCamera();
    });
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 8, kSize / 2), {255, 0, 0}));  // Opaque: the clear texel's colour shows.
    cut.EnableKeyword("_ALPHATEST_ON");
    RunFrames(1);
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 8, kSize / 2), {0, 255, 0}));  // Cut: the green wall behind shows.
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 8, kSize / 2), {0, 0, 255}));
}

TEST_F(PictureTest, APictureFromAFileIsHeldByTheGlAloneOnceUploadedAndAChangedOneKeepsItsPixels) {
    const auto folder = std::filesystem::temp_directory_path() / ("vantorel-upload-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name) {
        const auto file = folder / name;
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                            << R"(<rect width="8" height="8" fill="#ff0000"/></svg>)";
        return file;
    };
    const auto asLoaded = Texture2D::Load(write("as_loaded.svg"));
    const auto changed = Texture2D::Load(write("changed.svg"));
    ASSERT_NE(asLoaded, nullptr);
    ASSERT_NE(changed, nullptr);
    changed->SetPixel(2, 2, {0, 0, 255, 255});
    EXPECT_NE(asLoaded->NativeHandle(), 0u);
    EXPECT_NE(changed->NativeHandle(), 0u);
    // With the files gone, only what was let go reads back clear.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(asLoaded->Width(), 8);
    EXPECT_EQ(asLoaded->GetPixel(2, 2), Color32{});
    EXPECT_EQ(changed->GetPixel(2, 2), Color32(0, 0, 255, 255));
    EXPECT_EQ(changed->GetPixel(5, 5), Color32(255, 0, 0, 255));
}

// Shapes of a kind that differ only in size draw as one batch of that kind's mesh, stretched, and look as the meshes
// built at their sizes: placed and lit alike. Capsules batch with those of their proportions, textured or not. A
// cylinder whose material has a texture (the coordinates on its caps go by its size), a kind that does not stretch
// and a box with a side of nothing keep meshes of their own.
TEST_F(PictureTest, ShapesThatDifferOnlyInSizeDrawAsOneBatchAndLookAsTheirOwnMeshes) {
    struct Case {
        const char* name;
        std::vector<MeshShape> shapes;
        bool textured;
        int draws;  ///< The camera's.
    };
    const std::vector<Case> cases = {
        {"spheres", {{.sphere = 0.8f}, {.sphere = 1.3f}, {.sphere = 1.7f}}, false, 1},
        {"boxes", {{.box = Vec3(0.5f, 1, 0.5f)}, {.box = Vec3(1, 0.6f, 0.8f)}, {.box = Vec3(1.4f, 1.4f, 0.3f)}}, false, 1},
        {"cylinders", {{.cylinder = Vec2(0.6f, 1.2f)}, {.cylinder = Vec2(1, 0.5f)}, {.cylinder = Vec2(1.4f, 1.6f)}}, false,
         1},
        {"planes", {{.plane = Vec2(1, 2)}, {.plane = Vec2(1.5f, 0.7f)}, {.plane = Vec2(0.4f, 1.2f)}}, false, 1},
        {"capsules of one proportion",
         {{.capsule = Vec2(0.5f, 1.25f)}, {.capsule = Vec2(1, 2.5f)}, {.capsule = Vec2(0.75f, 1.875f)}}, true, 1},
        {"capsules of two proportions",
         {{.capsule = Vec2(0.5f, 1.25f)}, {.capsule = Vec2(1, 1.5f)}, {.capsule = Vec2(0.75f, 1.875f)}}, false, 2},
        {"textured cylinders", {{.cylinder = Vec2(0.6f, 1.2f)}, {.cylinder = Vec2(1.4f, 1.6f)}}, true, 2},
        {"wedges", {{.wedge = Vec3(1, 0.5f, 1)}, {.wedge = Vec3(1, 1, 1)}}, false, 2},
        {"a flat box", {{.box = Vec3(1, 0, 1)}, {.box = Vec3(1, 0.5f, 1)}}, false, 2},
    };
    Texture2D checks(2, 2);
    checks.SetPixel(0, 0, {255, 255, 255, 255});
    checks.SetPixel(1, 1, {255, 255, 255, 255});
    checks.SetPixel(0, 1, {40, 40, 40, 255});
    checks.SetPixel(1, 0, {40, 40, 40, 255});
    checks.SetFilter(FilterMode::Point);
    checks.SetWrap(TextureWrapMode::Repeat);
    Material plain(Shader::Find("Standard"));
    plain.SetMainColor({0.9f, 0.6f, 0.3f, 1});
    Material textured(Shader::Find("Standard"));
    textured.SetMainTexture(&checks);
    std::vector<SceneObject*> groups;
    StartWithScene("Sizes", [&] {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>().shadows = LightShadows::None;  // So that every draw is the camera's.
        AddBox("Ground", {0, -1.2f, 8}, Color::White(), {40, 0.2f, 40}, true);
        for (const Case& c : cases) {
            auto& group = SceneObject::Create(c.name);
            groups.push_back(&group);
            for (size_t i = 0; i < c.shapes.size(); ++i) {
                auto& object = SceneObject::Create("Shape", &group);
                object.transform().SetPosition({-2.2f + 2.2f * static_cast<float>(i), 0, 8});
                object.transform().SetEulerAngles({10, 35, 5});
                auto& renderer = object.AddComponent<MeshRenderer>();
                renderer.shape = c.shapes[i];
                renderer.SetSharedMaterial(c.textured ? &textured : &plain);
            }
            group.SetActive(false);
        }
        Camera& camera = AddCamera("Camera", {0, 3, 0});
        camera.object().transform().SetEulerAngles({20, 0, 0});
    });
    auto settled = [&](std::vector<Color32>& picture) {
        RunFrames(1);
        int width = 0;
        int height = 0;
        picture = Graphics::ReadFrame(width, height);
        return RenderWorld::DrawCalls();
    };
    std::vector<Color32> empty;
    const int ground = settled(empty);
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        SceneObject& group = *groups[k];
        group.SetActive(true);
        std::vector<Color32> batched;
        EXPECT_EQ(settled(batched) - ground, c.draws);
        // The same shapes drawn as the meshes built at their sizes, one draw each.
        std::vector<std::unique_ptr<Mesh>> built;
        for (size_t i = 0; i < group.ChildCount(); ++i) {
            auto& renderer = *group.Child(i).GetComponent<MeshRenderer>();
            built.push_back(Shapes::Build(renderer.shape));
            renderer.SetSharedMesh(built.back().get());
        }
        std::vector<Color32> own;
        EXPECT_EQ(settled(own) - ground, static_cast<int>(c.shapes.size()));
        ASSERT_EQ(batched.size(), own.size());
        int shown = 0;
        int differing = 0;
        for (size_t p = 0; p < own.size(); ++p) {
            shown += own[p] != empty[p] ? 1 : 0;
            differing += Near(batched[p], own[p], 2) ? 0 : 1;
        }
        EXPECT_GT(shown, 20);
        EXPECT_LE(differing, 2) << "of " << own.size() << " pixels";
        group.SetActive(false);
    }
}

}  // namespace
}  // namespace Engine::Testing
