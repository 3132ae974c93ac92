// The 3D games as shipped, steered in the picture the settings' "Mirror view" switch turns left to right: a drag
// to the right takes the player toward the right of what the screen shows, as it does in the plain picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/sdk/billboard_ads.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/transform_move_on_input.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/process_reset.hpp"
#include "tests/support/unanswered_stand_ins.hpp"

namespace {

using Engine::Vec3;

/// A point of the player and a way from it whose picture tells where the player goes; `mark` keeps what the start
/// of the drag needs to tell it.
struct Pose {
    Vec3 at;
    Vec3 toward;
    Vec3 mark;
};

/// The flyer and its up, which leans to the side it turns to.
Pose Flyer(const Pose& /*start*/) {
    auto* rider = RagdollController::Ins();
    if (!rider || !rider->rigid) {
        return {};
    }
    return {rider->position(), rider->rigid->Rotation() * Vec3::Up(), {}};
}

/// The racer and its way across the road since the drag began: the pointer moves it over the road's width.
Pose Racer(const Pose& start) {
    const auto racers = Engine::SceneObject::FindAll<TransformMoveOnInput>();
    if (racers.empty()) {
        return {};
    }
    const auto& racer = racers.front()->transform();
    const Vec3 local = racer.LocalPosition();
    const auto* road = racer.Parent();
    const Vec3 across = road ? road->TransformVector({local.x - start.mark.x, 0, 0}) : Vec3{};
    return {racer.Position(), across, local};
}

/// The ramp car and its way since the drag began, which a drag in the air pushes toward the side it goes to.
Pose RampCar(const Pose& start) {
    auto* car = Engine::SceneObject::FindFirst<RearWheelDrive>();
    if (!car) {
        return {};
    }
    const Vec3 at = car->transform().Position();
    return {at, start.mark == Vec3{} ? Vec3{} : at - start.mark, at};
}

struct Game {
    const char* game;
    Pose (*pose)(const Pose& start);
    float steerAfter;  ///< Seconds held from the start before the drag, to where the game steers.
    bool freshPress;   ///< Whether the drag begins with a new press, or goes on from the hold of the start.
    float drag;        ///< Share of the screen width dragged to either side.
    float watch;       ///< Seconds the drag is held before the picture is read.
    const char* shown = "Main Camera";  ///< The camera whose picture is read.
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.game;
}

class Mirror3DTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Game> {
protected:
    /// A tap on the object of that name or path ending, as the player's finger would make it; whether it was shown.
    bool TapIfShown(std::string_view name) {
        const auto found = Engine::EventSystem::FindByNameOrPath(name);
        const auto tap = found.empty() ? Engine::TapPoint{} : Engine::EventSystem::FindTapPoint(*found[0]);
        if (tap.result != Engine::TapPoint::Result::Visible) {
            return false;
        }
        Engine::Input::PressAt({tap.screen.x / Engine::Screen::Width(), tap.screen.y / Engine::Screen::Height()});
        RunFrames(2);
        Engine::Input::Release();
        return true;
    }

    /// A run of the game, the picture mirrored or not, held from its start and then dragged by `drag` of the screen
    /// width for a while. How far to the right the screen shows the player going or leaning at the end, in pixels.
    float ShownRight(bool mirrored, float drag) {
        CameraMirrorController::ForgetCache();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Past the first-run tutorials, whose hands stop the time while nobody holds the screen, and past the first
        // choice of a rider; the stand-ins' identifiers kept, so that both runs draw the same numbers.
        Engine::Store::SetInt("attemptsEndCounter", 3);
        Engine::Store::SetInt("CanShowCharacterFirstChooseScreen", 0);
        Engine::Testing::StoreStandInIdentifiers();
        Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, mirrored ? 1 : 0);
        Engine::Frame::Start("Main");
        RunSeconds(3);
        auto* manager = GameManager::Instance();
        if (!manager) {
            ADD_FAILURE() << "no game manager";
            return 0;
        }
        // The run starts as the player starts it, by the menu's buttons (its play button, then the tap to play):
        // a start from under the menu left its board over the screen, which took the hold for itself, and left the
        // flyer's helmet camera off. The board has gone before the hold.
        if (TapIfShown("PlayMenu/Play")) {
            RunSeconds(1);
        }
        if (!TapIfShown("TapToPlay")) {
            manager->StartGameplay();
        }
        RunSeconds(1);
        EXPECT_TRUE(GameManager::inGameplay);
        Engine::Input::PressAt({0.5f, 0.3f});
        RunSeconds(GetParam().steerAfter);
        if (GetParam().freshPress) {
            Engine::Input::Release();
            RunFrames(1);
            Engine::Input::PressAt({0.5f, 0.3f});
        }
        RunFrames(2);
        const Pose start = GetParam().pose({});
        // The drag as a finger makes it, over a few frames: the games read its way from frame to frame.
        constexpr int kDragFrames = 12;
        for (int frame = 1; frame <= kDragFrames; ++frame) {
            Engine::Input::MoveTo({0.5f + drag * static_cast<float>(frame) / kDragFrames, 0.3f});
            RunFrames(1);
        }
        RunSeconds(GetParam().watch);
        const Pose pose = GetParam().pose(start);
        Engine::Input::Release();
        // The picture on the screen: the main camera's, or that of the helmet's camera which takes over from it.
        const auto* camera = Engine::Camera::ShownCamera();
        if (!camera) {
            ADD_FAILURE() << "no camera shows the world";
            return 0;
        }
        EXPECT_EQ(camera->object().Name(), GetParam().shown);
        EXPECT_EQ(camera->PictureMirrored(), mirrored);
        // The way across the view, taken beside the player at its depth, where the screen shows it.
        const Vec3 forward = camera->transform().Forward();
        const Vec3 across = pose.toward - forward * Vec3::Dot(pose.toward, forward);
        return camera->WorldToScreenPoint(pose.at + across).x - camera->WorldToScreenPoint(pose.at).x;
    }

    /// From a fresh start, as a new process would make it: the game's statics, the framework and the store go back
    /// as between two tests, or the next start would meet what the last one left (events whose listeners are gone).
    void Again() {
        TearDown();
        Engine::Testing::ResetProcessState();
        SetUp();
    }

    /// How much further to the right the screen shows a drag to the right taking the player than as long a drag to
    /// the left: what the drag does, apart from where the level's own way leads, which the mirror turns round.
    float ShownResponse(bool mirrored) {
        const float right = ShownRight(mirrored, GetParam().drag);
        Again();
        const float left = ShownRight(mirrored, -GetParam().drag);
        Again();
        return right - left;
    }
};

// In the mirrored picture the games steered from the pointer's own x on the screen, so that a drag to the right
// went to the left of the picture: the flyer banked, the racer crossed the road and the ramp car turned the other
// way from the plain picture's.
// The mirrored picture shows a drag doing what the plain picture shows it doing.
TEST_P(Mirror3DTest, ADragShowsTheSameMoveInTheMirroredPictureAsInThePlainOne) {
    const float plain = ShownResponse(false);
    const float mirrored = ShownResponse(true);
    std::printf("%s: a drag shows %.1f px in the plain picture, %.1f px in the mirrored one\n", GetParam().game,
                plain, mirrored);
    EXPECT_GT(std::abs(plain), 10) << "the screen shows the drag's move";
    EXPECT_NEAR(mirrored, plain, 0.25f * std::abs(plain));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Mirror3DTest,
                         ::testing::Values(Game{"Sorvane", Flyer, 3.5f, true, 0.2f, 1},
                                           // The flight seen from the helmet, whose camera switches the follow
                                           // camera off and draws over it.
                                           Game{"SorvaneFPV", Flyer, 2.5f, false, 0.2f, 1, "Lens"},
                                           // A race: the rider crosses the road toward the finger.
                                           Game{"Seftavi", Racer, 3, false, 0.2f, 1},
                                           // A ramp car steered in the air: the drag after the take-off pushes it to the side.
                                           Game{"Ostrevin", RampCar, 12, false, 0.1f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace

namespace {

/// A shipped scene or template and how many cameras that draw the world it holds.
struct Shipped {
    const char* game;
    const char* content;  ///< A template to set up alone, or null for the game's scene "Main".
    int cameras;
};

void PrintTo(const Shipped& shipped, std::ostream* out) {
    *out << shipped.game << " " << (shipped.content ? shipped.content : "Main");
}

class MirroredCamerasTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Shipped> {};

// Lunaveth's camera, SorvaneFPV's helmet camera, the cutscene cameras of the races, the flyers and the throw games,
// Istrand's ball and fight cameras and the clinic's showed the plain picture with the mirror on: Lunaveth's switch did
// nothing, and the cameras drawn over the follow camera turned the mirrored picture back while they showed.
// Every camera that draws the world shows the picture mirrored while the setting is on, and plain after a flip.
TEST_P(MirroredCamerasTest, EveryCameraOfTheWorldFollowsTheMirrorSetting) {
    CameraMirrorController::ForgetCache();
    Engine::Screen::SetSize(1080, 1920);
    Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
    Engine::Resources::SetVariant(GetParam().game);
    MultiProject::MultiProjectTypeConfig::ForgetInstance();
    Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, 1);
    if (const char* content = GetParam().content) {
        StartWithScene("Shipped", [content] { Engine::Resources::LoadTemplate(content)->Instantiate(); });
    } else {
        Engine::Frame::Start("Main");
    }
    RunFrames(2);
    // The cameras that wait off until their moment (the helmet's, the cutscene's) as they show when it comes.
    std::vector<Engine::Camera*> cameras;
    for (auto* camera : Engine::SceneObject::FindAll<Engine::Camera>(true)) {
        if (!camera->targetTexture.Get()) {
            for (auto* node = &camera->transform(); node; node = node->Parent()) {
                node->object().SetActive(true);
            }
            camera->SetEnabled(true);
            cameras.push_back(camera);
        }
    }
    RunFrames(1);
    EXPECT_EQ(static_cast<int>(cameras.size()), GetParam().cameras);
    for (const auto* camera : cameras) {
        EXPECT_TRUE(camera->PictureMirrored()) << camera->object().Path();
    }
    CameraMirrorController::FlipMirrorCameraInVertically();
    RunFrames(1);
    for (const auto* camera : cameras) {
        EXPECT_FALSE(camera->PictureMirrored()) << camera->object().Path() << " after the flip";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MirroredCamerasTest,
                         ::testing::Values(Shipped{"Lunaveth", nullptr, 1}, Shipped{"SorvaneFPV", "Cars/Wingsuit", 1},
                                           Shipped{"Lorquin", "Levels/SeaCliffs", 1},
                                           Shipped{"Nimbrel", "Levels/Headland", 1},
                                           Shipped{"Bralvin", "Levels/Docks", 1},
                                           Shipped{"Talvessa", "Levels/Quarry", 1},
                                           Shipped{"Talvessa", "Levels/Rooftops", 1},
                                           Shipped{"Istrand", "Levels/Kickoff", 2},
                                           Shipped{"Istrand", "Levels/Arena", 2},
                                           Shipped{"Pemvaro", "Levels/Clinic", 4}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.game) +
                                                (info.param.content ? info.param.content : "Main");
                             std::erase(name, '/');
                             return name;
                         });

}  // namespace

namespace {

/// A shipped template and how many words or pictures in its world must read: its texts and its ad surfaces.
struct Words {
    const char* game;
    const char* content;
    int count;
};

void PrintTo(const Words& words, std::ostream* out) {
    *out << words.game << " " << words.content;
}

class MirroredWordsTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Words> {
protected:
    /// From a fresh start, as between two tests.
    void Again() {
        TearDown();
        Engine::Testing::ResetProcessState();
        SetUp();
    }

    /// The texts and ad surfaces of the scene, shown or waiting for their moment.
    static std::vector<Engine::SceneObject*> Readable() {
        std::vector<Engine::SceneObject*> found;
        for (auto* text : Engine::SceneObject::FindAll<Engine::TextMesh>(true)) {
            found.push_back(&text->object());
        }
        for (auto* ad : Engine::SceneObject::FindAll<Engine::BillboardPlacement>(true)) {
            found.push_back(&ad->object());
        }
        return found;
    }

    /// Whether the object reads the right way round in the camera's picture: its left to right is turned exactly
    /// while the picture is, so that the two turns undo each other. The turns of its own scale and its parents' count
    /// (a parent tweened from nothing, as a count that pops up, has not turned it).
    static bool ReadsFromLeftToRight(const Engine::SceneObject& object, const Engine::Camera& camera) {
        bool turned = false;
        for (const auto* node = &object.transform(); node; node = node->Parent()) {
            turned = turned != (node->LocalScale().x < 0);
        }
        return turned == camera.PictureMirrored();
    }
};

// Ruskell's gate values, Lunaveth's perfect-switch coins and finish multipliers and the billboard's ad read
// backwards in the mirrored picture, as the racers' labels and the caterpillar's numbers did.
// In the plain picture and in the mirrored one, every word and ad of the world reads from left to right.
TEST_P(MirroredWordsTest, TheWorldsWordsReadFromLeftToRightInBothPictures) {
    for (const bool mirrored : {false, true}) {
        CameraMirrorController::ForgetCache();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().game);
        Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, mirrored ? 1 : 0);
        Engine::Camera* camera = nullptr;
        StartWithScene("Shipped", [&camera] {
            auto& view = Engine::SceneObject::Create("View");
            camera = &view.AddComponent<Engine::Camera>();
            view.AddComponent<CameraMirror>();
            Engine::Resources::LoadTemplate(GetParam().content)->Instantiate();
        });
        RunFrames(1);
        ASSERT_EQ(camera->PictureMirrored(), mirrored);
        // Those that wait hidden for their moment (an ad that has come, the promotion, a count) as they show.
        const auto readable = Readable();
        for (auto* object : readable) {
            for (auto* node = &object->transform(); node; node = node->Parent()) {
                node->object().SetActive(true);
            }
        }
        RunFrames(1);
        EXPECT_EQ(static_cast<int>(readable.size()), GetParam().count);
        for (const auto* object : readable) {
            EXPECT_TRUE(ReadsFromLeftToRight(*object, *camera))
                << object->Path() << (mirrored ? " in the mirrored picture" : " in the plain picture");
        }
        Again();
    }
}

// The billboard's promoted game turned its icon and its title each in place, so that in the mirrored picture both
// read but the title stood left of the icon. Its face reads as the plain one does: icon on the left, title and play
// button on the right, each the right way round.
TEST_F(MirroredWordsTest, TheBillboardsPromotedGameKeepsItsIconLeftOfItsTitleInBothPictures) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored picture" : "plain picture");
        CameraMirrorController::ForgetCache();
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
        Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, mirrored ? 1 : 0);
        Engine::Camera* camera = nullptr;
        Engine::SceneObject* board = nullptr;
        StartWithScene("Shipped", [&camera, &board] {
            auto& view = Engine::SceneObject::Create("View");
            view.transform().SetPosition({0, 0, -10});
            camera = &view.AddComponent<Engine::Camera>();
            view.AddComponent<CameraMirror>();
            board = &Engine::Resources::LoadTemplate("Billboards/Billboard")->Instantiate();
        });
        RunFrames(1);
        ASSERT_EQ(camera->PictureMirrored(), mirrored);
        auto* face = board->Find("Content/Panel/Promo/Face");
        ASSERT_NE(face, nullptr);
        // The promotion as it shows, once the board has a game to offer.
        for (auto* node = &face->transform(); node; node = node->Parent()) {
            node->object().SetActive(true);
        }
        RunFrames(1);
        const auto screenX = [&](const char* part) {
            const auto* object = face->Find(part);
            EXPECT_NE(object, nullptr) << part;
            return object ? camera->WorldToScreenPoint(object->transform().Position()).x : 0.0f;
        };
        EXPECT_LT(screenX("Icon"), screenX("Title"));
        EXPECT_LT(screenX("Icon"), screenX("Get"));
        EXPECT_NEAR(screenX("Title"), screenX("Get"), 1.0f) << "the play button stays under the title";
        for (const char* part : {"Icon", "Title", "Get/Play"}) {
            EXPECT_TRUE(ReadsFromLeftToRight(*face->Find(part), *camera)) << part;
        }
        Again();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MirroredWordsTest,
                         ::testing::Values(Words{"Ruskell", "Levels/GateYard", 6},
                                           Words{"Lunaveth", "Levels/RaceTrack", 6},
                                           Words{"Marvesh", "Billboards/Billboard", 2},
                                           Words{"Lorquin", "Racers/LorquinOpponent1", 2},
                                           Words{"Marvesh", "Levels/BonusLevel", 4},
                                           Words{"Dravello", "Levels/Meadow", 1}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.game) + info.param.content;
                             std::erase(name, '/');
                             return name;
                         });

}  // namespace
