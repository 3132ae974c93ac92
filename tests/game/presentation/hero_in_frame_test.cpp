// Every playable game keeps its hero in sight through a whole run, on a phone's portrait screen: the follow camera
// and the props near the hero are content, and a camera that frames a dot, a body behind a block or a bike cut off by
// the screen's edge is a picture the player cannot read. Each frame the hero's box is projected through the main
// camera and looked at as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/level/kinematic_rigid.hpp"
#include "game/level/trigger_reset.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/support/engine_test.hpp"
#include "tests/support/unanswered_stand_ins.hpp"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kBottomGauges = 230;    ///< The speed and boost gauges (a cockpit's dashboard) cover this much, px.
constexpr float kTopBar = 110;          ///< The distance bar and the skip button, px from the top.
constexpr float kCoveredShare = 0.25f;  ///< A quarter of the body behind props: the player sees a crate, not him.

/// How one game's run is played and how its hero must look.
struct Game {
    const char* label;  ///< The case's name.
    const char* name;
    bool riderIsHero;    ///< A flyer or a thrown stuntman: the body is the hero, not what launched it.
    double holdSeconds;  ///< How long the pointer is held after the start (a tap where the run needs only one).
    float minPixels;     ///< The hero's least size on screen (the larger side of its box), px.
    float meter = -1;    ///< Where a launch meter stands at the start (its needle time), or -1 where it swings on.
    int upgrades = 0;    ///< The engine and boost levels bought before the run.
    int level = 0;       ///< The level played, by its place in the list (unlocked).
    unsigned seed = 0;   ///< The random source's seed for the run, where a case throws on several (0: the fixture's).
    const char* meantToCover = nullptr;  ///< Scenery the hero is meant to be seen through (the sea he sinks in).
};

/// What a run looked like, frame by frame, from the start until the hero came to rest.
struct Framing {
    int frames = 0;
    float smallest = 1e9f;  ///< The hero's least size on screen, px.
    int outside = 0;        ///< Frames with the hero's centre off the screen or under the gauges.
    int hidden = 0;         ///< Frames with scenery between the lens and the hero's centre.
    int cut = 0;            ///< Frames with less than half of the hero's box on the screen.
    int behindProp = 0;     ///< Of the hidden frames, those where a breakable prop stood in the hero's place.
    int coveredByProp = 0;  ///< Frames with a quarter of the hero's body or more behind breakable props.
    float mostCovered = 0;  ///< The largest share of his body that props hid in one frame.
    Engine::Vec3 last;      ///< Where the hero's box was in the last frame looked at.
    std::string worst;      ///< What the first bad frame was, for the message.
};

class HeroInFrameTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Game> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(kWidth, kHeight);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().name);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Past the first-run tutorials, whose hand stops the run while nobody holds the screen.
        Engine::Store::SetInt("attemptsEndCounter", 3);
        for (const char* key : {"engineUpgradeIndex", "maxUnlockedEngineUpgradeIndex", "tiresUpgradeIndex",
                                "maxUnlockedBoostUpgradeIndex"}) {
            Engine::Store::SetInt(key, GetParam().upgrades);
        }
        if (const int level = GetParam().level; level > 0) {
            Engine::Store::SetInt("lu" + std::to_string(level), 1);
            Engine::Store::SetInt("currentSelectedLevelPrefsID", level);
        }
        Engine::Testing::StoreStandInIdentifiers();  // The run's draws are the game's own.
        Engine::Frame::Start("Main");
        RunSeconds(3);  // The first screen waits for the start logo to go.
    }

    /// The object whose meshes make the hero this frame: a tumbling rider is its ragdoll, which leaves the model.
    static Engine::SceneObject* Hero(bool riderIsHero) {
        if (riderIsHero) {
            if (auto* rider = RagdollController::Ins()) {
                return rider->physicRagdollEnabled && rider->ragdollObject ? rider->ragdollObject.Get()
                                                                           : &rider->object();
            }
        }
        auto* vehicle = Engine::SceneObject::FindFirst<RearWheelDrive>();
        if (vehicle) {
            return &vehicle->object();
        }
        // The car-type race: the vehicle the player drives now.
        auto* race = CarTypeController::Instance();
        return race && race->CurrentCar ? &race->CurrentCar->object() : nullptr;
    }

    static void Look(const Engine::SceneObject& hero, Framing& framing) {
        auto* camera = Engine::Camera::Main();
        if (!camera) {
            return;
        }
        std::vector<Engine::Renderer*> meshes;
        hero.FindAllInChildren(meshes);
        // A rider thrown off a vehicle is no longer part of it: the vehicle is what its own meshes show.
        const auto* rider = RagdollController::Ins();
        const Engine::SceneObject* thrown =
            rider && rider->physicRagdollEnabled && rider->ragdollObject ? rider->ragdollObject.Get() : nullptr;
        bool any = false;
        Engine::Bounds box;
        std::vector<Engine::Renderer*> body;
        for (auto* mesh : meshes) {
            if (!mesh->IsActiveAndEnabled() || (thrown && &hero != thrown && mesh->object().IsChildOf(*thrown))) {
                continue;
            }
            // What a player sees of him is his meshes: a trail or the dust about him is not his body.
            if (dynamic_cast<Engine::MeshRenderer*>(mesh) || dynamic_cast<Engine::SkinnedMeshRenderer*>(mesh)) {
                body.push_back(mesh);
            }
            const Engine::Bounds part = mesh->WorldBounds();
            if (!any) {
                box = part;
                any = true;
            } else {
                box.Encapsulate(part);
            }
        }
        if (!any) {
            return;
        }
        ++framing.frames;
        framing.last = box.center;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vec3 point{corner & 1 ? box.Max().x : box.Min().x, corner & 2 ? box.Max().y : box.Min().y,
                                     corner & 4 ? box.Max().z : box.Min().z};
            const Engine::Vec3 screen = camera->WorldToScreenPoint(point);
            left = std::min(left, screen.x);
            right = std::max(right, screen.x);
            bottom = std::min(bottom, screen.y);
            top = std::max(top, screen.y);
        }
        const auto note = [&](const std::string& what) {
            if (framing.worst.empty()) {
                framing.worst = what + " at frame " + std::to_string(framing.frames) + ": box x " +
                                std::to_string(int(left)) + ".." + std::to_string(int(right)) + ", y " +
                                std::to_string(int(bottom)) + ".." + std::to_string(int(top));
            }
        };
        const float size = std::max(right - left, top - bottom);
        framing.smallest = std::min(framing.smallest, size);
        const Engine::Vec3 centre = camera->WorldToScreenPoint(box.center);
        if (centre.z <= 0 || centre.x < 0 || centre.x > kWidth || centre.y < kBottomGauges ||
            centre.y > kHeight - kTopBar) {
            ++framing.outside;
            note("off the screen");
        }
        const float shownWidth = std::max(0.0f, std::min(right, float(kWidth)) - std::max(left, 0.0f));
        const float shownHeight = std::max(0.0f, std::min(top, float(kHeight)) - std::max(bottom, kBottomGauges));
        if (shownWidth * shownHeight < 0.5f * (right - left) * (top - bottom)) {
            ++framing.cut;
            note("cut by the edge");
        }
        const Engine::Vec3 lens = camera->transform().Position();
        const float covered = PropCover(*camera, body, left, right, bottom, top);
        framing.mostCovered = std::max(framing.mostCovered, covered);
        if (covered >= kCoveredShare) {
            ++framing.coveredByProp;
            note("a share of " + std::to_string(int(covered * 100)) + "% behind props");
        }
        if (const auto* cover = Cover(hero, lens, box);
            cover && !(GetParam().meantToCover && cover->object().Path() == GetParam().meantToCover)) {
            ++framing.hidden;
            note("behind " + cover->object().Path());
            if (IsProp(cover->object())) {
                ++framing.behindProp;
            }
        }
    }

    /// A crate, a bale or another prop that breaks: it stands where the hero lands or flies loose after a hit.
    static bool IsProp(const Engine::SceneObject& object) {
        for (const auto* at = &object; at; at = at->Parent()) {
            if (at->GetComponent<KinematicRigid>()) {
                return true;
            }
        }
        return false;
    }

    /// Every active mesh of the loaded scenes. (A search below an object starts its list afresh, so each root's
    /// meshes are gathered apart and added up.)
    static std::vector<Engine::MeshRenderer*> SceneMeshes() {
        std::vector<Engine::MeshRenderer*> all, below;
        for (const auto* scene : Engine::Scenes::Loaded()) {
            for (auto* root : scene->Roots()) {
                root->FindAllInChildren(below);
                all.insert(all.end(), below.begin(), below.end());
            }
        }
        return all;
    }

    /// Where the segment from `from` to `to` enters the box of a mesh, as drawn (the segment in the mesh's own frame
    /// against its own box), as a share of the segment from 0 to 1; negative where it misses the box.
    static float Entry(const Engine::Renderer& mesh, Engine::Vec3 from, Engine::Vec3 to) {
        const Engine::Bounds own = mesh.LocalBounds();
        const Engine::Vec3 a = mesh.transform().InverseTransformPoint(from);
        const Engine::Vec3 b = mesh.transform().InverseTransformPoint(to);
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float start = a[axis], d = b[axis] - a[axis];
            const float low = own.Min()[axis], high = own.Max()[axis];
            if (std::abs(d) < 1e-6f) {
                if (start < low || start > high) {
                    return -1;
                }
                continue;
            }
            float t0 = (low - start) / d, t1 = (high - start) / d;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            if (enter > leave) {
                return -1;
            }
        }
        return enter;
    }

    /// The share of the hero's body that breakable props hide on the screen. A grid of lines of sight is cast from
    /// the lens through his box on the screen; of those that meet one of his meshes, the share that meets a prop's
    /// box first. One line to the middle of his box misses a crate that stands before his head and shoulders, and
    /// sees one that stands in a gap between his arms and legs.
    static float PropCover(const Engine::Camera& camera, const std::vector<Engine::Renderer*>& body, float left,
                           float right, float bottom, float top) {
        std::vector<const Engine::MeshRenderer*> props;
        for (const auto* mesh : SceneMeshes()) {
            if (mesh->IsActiveAndEnabled() && IsProp(mesh->object())) {
                props.push_back(mesh);
            }
        }
        left = std::max(left, 0.0f);
        right = std::min(right, float(kWidth));
        bottom = std::max(bottom, 0.0f);
        top = std::min(top, float(kHeight));
        if (props.empty() || right <= left || top <= bottom) {
            return 0;
        }
        constexpr int kGrid = 16;
        constexpr float kFar = 200;  // m: how far each line of sight is followed.
        const auto nearest = [](const auto& meshes, Engine::Vec3 from, Engine::Vec3 to) {
            float at = 2;  // Beyond the segment's end: nothing met.
            for (const auto* mesh : meshes) {
                if (const float enter = Entry(*mesh, from, to); enter >= 0) {
                    at = std::min(at, enter);
                }
            }
            return at;
        };
        int seen = 0, hidden = 0;
        for (int row = 0; row < kGrid; ++row) {
            for (int column = 0; column < kGrid; ++column) {
                const Engine::Ray ray = camera.ScreenPointToRay(
                    {left + (right - left) * (column + 0.5f) / kGrid, bottom + (top - bottom) * (row + 0.5f) / kGrid});
                const Engine::Vec3 far = ray.GetPoint(kFar);
                const float him = nearest(body, ray.origin, far);
                if (him <= 1) {
                    ++seen;
                    hidden += nearest(props, ray.origin, far) < him ? 1 : 0;
                }
            }
        }
        return seen ? static_cast<float>(hidden) / static_cast<float>(seen) : 0.0f;
    }

    /// A mesh of the scenery that the line from the lens to the hero's middle passes through before it comes near
    /// the hero: what the player would see in the hero's place. The ground the hero lies on is met only at the end.
    static const Engine::Renderer* Cover(const Engine::SceneObject& hero, Engine::Vec3 lens,
                                         const Engine::Bounds& box) {
        const Engine::Vec3 toHero = box.center - lens;
        const float reach = toHero.Length() - std::max(1.0f, box.extents.Length());
        if (reach <= 0) {
            return nullptr;
        }
        const Engine::Vec3 direction = toHero.Normalized();
        for (const auto* mesh : SceneMeshes()) {
            if (!mesh->IsActiveAndEnabled() || mesh->object().IsChildOf(hero)) {
                continue;
            }
            if (Entry(*mesh, lens, lens + direction * reach) >= 0) {
                return mesh;
            }
        }
        return nullptr;
    }

    Framing Play() {
        const Game& game = GetParam();
        Framing framing;
        if (auto* meter = Engine::SceneObject::FindFirst<PowerIndicator>(); meter && game.meter >= 0) {
            meter->t = game.meter;
        }
        if (game.seed != 0) {
            Engine::Random::Seed(game.seed);
        }
        GameManager::Instance()->StartGameplay();
        RunFrames(20);
        Engine::Input::PressAt({0.5f, 0.4f});
        int restFrames = 0;
        for (int frame = 0; frame < 60 * 60 && restFrames < 60; ++frame) {
            if (frame == static_cast<int>(game.holdSeconds * 60)) {
                Engine::Input::Release();
            }
            RunFrames(1);
            if (const auto* hero = Hero(game.riderIsHero)) {
                Look(*hero, framing);
            }
            // A second after the run ends, at rest or in the sea, as the player sees it.
            const bool raceOver = CarTypeController::Instance() && !GameManager::inGameplay && frame > 60;
            restFrames += RearWheelDrive::carStopped || TriggerReset::isReseted || raceOver ? 1 : 0;
        }
        Engine::Input::Release();
        EXPECT_GE(restFrames, 60) << "the run came to its end";
        return framing;
    }
};

TEST_P(HeroInFrameTest, TheHeroStaysReadableAndInSightFromTheStartToRest) {
    const Framing framing = Play();
    const float share = 0.03f * static_cast<float>(framing.frames);  // A cut or a swing of the camera, no more.
    ASSERT_GT(framing.frames, 60);
    EXPECT_GE(framing.smallest, GetParam().minPixels) << "the hero is never a dot";
    EXPECT_LE(framing.outside, share) << framing.worst;
    EXPECT_LE(framing.cut, share) << framing.worst;
    EXPECT_LE(framing.hidden, share) << framing.worst;
    // A prop is never the picture: one that stands between the lens and where the hero comes down, or flies past
    // the lens after he breaks it, hides him for longer than a swing of the camera would.
    EXPECT_LE(framing.behindProp, 3) << framing.worst;
    std::printf(
        "%s: %d frames, smallest %.0f px, outside %d, cut %d, hidden %d (props %d), a quarter behind props %d "
        "(at most %.0f%%), rest at z %.1f\n",
        GetParam().label, framing.frames, framing.smallest, framing.outside, framing.cut, framing.hidden,
        framing.behindProp, framing.coveredByProp, framing.mostCovered * 100, framing.last.z);
}

INSTANTIATE_TEST_SUITE_P(PlayableGames, HeroInFrameTest,
                         ::testing::Values(Game{"Marvesh", "Marvesh", false, 30, 60},
                                           Game{"Corvanth", "Corvanth", false, 30, 60},
                                           // The winged vehicles steered in flight, and the mega-ramp van.
                                           Game{"Ostrevin", "Ostrevin", false, 30, 60},
                                           Game{"Feldrin", "Feldrin", false, 30, 60},
                                           Game{"Ulvarin", "Ulvarin", false, 30, 60},
                                           Game{"Wexlian", "Wexlian", false, 30, 60},
                                           Game{"Yarrowen", "Yarrowen", false, 30, 60},
                                           Game{"Gastellan", "Gastellan", false, 30, 60},
                                           Game{"Torvik", "Torvik", true, 30, 40},
                                           Game{"TorvikChinese", "TorvikChinese", true, 30, 40},
                                           Game{"Ruskell", "Ruskell", false, 30, 60},
                                           // The bike; its simple rider comes loose but is no ragdoll rider.
                                           Game{"Kaspern", "Kaspern", false, 30, 40},
                                           Game{"Brennick", "Brennick", false, 30, 60},
                                           Game{"Cadriel", "Cadriel", false, 30, 60},
                                           Game{"Lunaveth", "Lunaveth", false, 0.1, 60},
                                           // A short glide comes down on the first island, a long one in the sea.
                                           Game{"SorvaneIsland", "Sorvane", true, 3.5, 60},
                                           // A long glide ends under the sea's surface, where the run is meant to end.
                                           Game{"SorvaneSea", "Sorvane", true, 6.5, 35, -1, 0, 0, 0, "World/Sea"},
                                           // Seen from the helmet once it glides in; the follow camera frames the
                                           // flyer on its platform and where it comes down.
                                           Game{"SorvaneFPV", "SorvaneFPV", true, 3.5, 60},
                                           // A run along the headland to its edge, the leap and the glide.
                                           Game{"Nimbrel", "Nimbrel", true, 4, 40},
                                           // The throws at the ends of the meter, in the middle and between.
                                           Game{"TalvessaWeak", "Talvessa", true, 0.05, 60, 0},
                                           Game{"TalvessaFair", "Talvessa", true, 0.05, 60, 0.3f},
                                           Game{"TalvessaFull", "Talvessa", true, 0.05, 60, 0.5f},
                                           // The first upgrades' throws, which come down among the crate stacks.
                                           Game{"TalvessaEngine1", "Talvessa", true, 0.05, 60, 0.5f, 1},
                                           Game{"TalvessaEngine3", "Talvessa", true, 0.05, 60, 0.5f, 3},
                                           Game{"IstrandRange", "Istrand", true, 0.05, 60, 0.5f},
                                           // Talvessa's family, each thrown from its tower at the meter's middle;
                                           // the first level of Zephon and Olvenna throws at full power anyway.
                                           Game{"Mirobel", "Mirobel", true, 0.05, 60, 0.5f},
                                           Game{"Zephon", "Zephon", true, 0.05, 60, 0},
                                           Game{"Durnalt", "Durnalt", true, 0.05, 60, 0.3f},
                                           Game{"Olvenna", "Olvenna", true, 0.05, 60, 0},
                                           Game{"Hestrel", "Hestrel", true, 0.05, 60, 0.5f},
                                           Game{"Bralvin", "Bralvin", true, 0.05, 60, 0},
                                           Game{"Gravold", "Gravold", true, 0.05, 60, 0.3f},
                                           Game{"Pemvaro", "Pemvaro", true, 0.05, 60, 0.5f}),
                         [](const auto& info) { return std::string(info.param.label); });

/// A new player's first throws: no upgrades, the meter anywhere from its end to its middle, each on a few seeds,
/// since a body that tumbles over a crate comes down a metre or two elsewhere with the least change. In the quarry
/// they come down 32 to 55 m out, among the stacks; on the rooftops the stronger ones reach the third stack's roof.
class FirstThrowsTest : public HeroInFrameTest {};

std::vector<Game> FirstThrows() {
    static std::deque<std::string> labels;  // The cases' names, which the cases point at.
    std::vector<Game> throws;
    const auto add = [&](const char* level, int index, std::vector<float> meters, unsigned seeds) {
        for (const float meter : meters) {
            for (unsigned seed = 1; seed <= seeds; ++seed) {
                labels.push_back(std::string(level) + "Meter" + std::to_string(int(std::lround(meter * 100))) + "Seed" +
                                 std::to_string(seed));
                throws.push_back(Game{labels.back().c_str(), "Talvessa", true, 0.05, 60, meter, 0, index, seed});
            }
        }
    };
    add("Quarry", 0, {0, 0.1f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f}, 8);
    add("Rooftops", 1, {0.35f, 0.4f, 0.45f, 0.5f}, 4);
    return throws;
}

// A crate stack the landing view looks through, from the left and behind, hides him while he lies there and while
// he gets up and waves, for a second and more. A crate that flies past the lens after he breaks a stack passes in
// a few frames.
TEST_P(FirstThrowsTest, NoCrateStandsBetweenTheLensAndWhereHeComesDown) {
    const Framing framing = Play();
    ASSERT_GT(framing.frames, 60);
    EXPECT_LE(framing.coveredByProp, 3) << framing.worst << "; at most " << int(framing.mostCovered * 100)
                                        << "% of him hidden, at rest at z " << framing.last.z;
}

INSTANTIATE_TEST_SUITE_P(Talvessa, FirstThrowsTest, ::testing::ValuesIn(FirstThrows()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
