/*
 * Checks the on-screen gauges (speedometer, distance bar, boost bar, speed lines) by building them
 * in a bare scene and reading back the text, positions and flags they leave. Most tests follow one
 * path: choose a variant if it matters, build the scene in a callback, run a frame so the
 * components start, then call a setter and inspect its effect. The scene owns the objects, and the
 * tests keep raw pointers captured from inside the callback, which are valid only while that scene
 * lives. The last test swaps the hand-wired objects for the real content templates and reaches the
 * gauges through their static instances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/device/device.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/presentation/hud/boost_bar.hpp"
#include "game/presentation/hud/distance_manager.hpp"
#include "game/presentation/hud/speed_particles_controller.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;

// Both helpers are public because the free function StartSpeedometerIn, which is not a member of
// the fixture, has to call them.
class HudTest : public PresentationTesting::PresentationTest {
public:
    static Engine::Text& MakeText(const char* name) { return SceneObject::Create(name).AddComponent<Engine::Text>(); }
    /// The scene "Main" built by `build`, one frame on.
    void Start(std::function<void()> build) {
        StartWithScene("Main", std::move(build));
        RunFrames(1);
    }
};

TEST_F(HudTest, TheSpeedShowsInTheGamesUnitWhileTheNeedleReadsTheSignedSpeed) {
    const struct {
        const char* game;
        float speed;
        const char* text;
        float shown;
    } cases[] = {
        {"Torvik", -100, "62 MPH", 62.1371f},
        {"Marvesh", 1234.6f, "1,235 km/h", 1234.6f},
    };
    for (const auto& c : cases) {
        // The variant is chosen before the scene is built, so the gauge starts under the game
        // whose unit is expected.
        SetVariant(c.game);
        Speedometer* gauge = nullptr;
        Engine::Transform* needle = nullptr;
        StartWithScene("Main", [&] {
            auto& object = SceneObject::Create("Speedometer");
            // The object stays inactive until its references are assigned, so whatever the
            // component runs on activation finds them set. The other hand-built gauges here follow
            // the same order.
            object.SetActive(false);
            gauge = &object.AddComponent<Speedometer>();
            gauge->speedometerTxt = &MakeText("Value");
            gauge->speedometerTxt2 = &MakeText("Mirror");
            needle = &SceneObject::Create("Needle").transform();
            gauge->indicatorParent = needle;
            // A straight line from 90 degrees at -200 to -90 at 200, that is -0.45 degrees per
            // unit: a speed of -100 gives 45.
            gauge->speedometerCurve = Engine::Curve::Linear(-200, 90, 200, -90);
            object.SetActive(true);
        });
        RunFrames(1);
        gauge->SetSpeed(c.speed);
        EXPECT_EQ(gauge->speedometerTxt->text, c.text) << c.game;
        EXPECT_EQ(gauge->speedometerTxt2->text, c.text) << c.game;
        EXPECT_NEAR(gauge->currentSpeed, c.shown, 1e-3f) << c.game;
        // std::fmod keeps the sign of its first argument, so 360 is added first to bring a
        // negative curve angle into the 0 to 360 range of the Euler angle. For example, -90
        // becomes 270, while 45 becomes 405 and then 45 again.
        EXPECT_NEAR(needle->LocalEulerAngles().z, std::fmod(gauge->speedometerCurve.Evaluate(c.speed) + 360, 360), 0.05f) << c.game;
    }
}

// Each setter is called twice with different values, and the first one has to win: 88.4 stays as
// 88 although 120 follows, and 1234 stays although 20 follows.
TEST_F(HudTest, TheTakeOffSpeedAndTheDistancesShowOnceARun) {
    Speedometer* gauge = nullptr;
    StartWithScene("Main", [&] {
        auto& object = SceneObject::Create("Speedometer");
        object.SetActive(false);
        gauge = &object.AddComponent<Speedometer>();
        gauge->speedometerTxt = &MakeText("Value");
        gauge->speedometerDistanceTxt = &MakeText("Landing");
        // With the running text off, SetSpeed(10) must leave the take-off speed in the same text
        // field untouched.
        gauge->showTxt = false;
        object.SetActive(true);
    });
    RunFrames(1);
    gauge->SetJumpSpeed(88.4f);
    gauge->SetJumpSpeed(120);
    gauge->SetSpeed(10);
    EXPECT_EQ(gauge->speedometerTxt->text, "88 km/h") << "the take-off speed stays while the text is off";
    gauge->SetLandingDistance(1234);
    gauge->SetLandingDistance(20);
    EXPECT_EQ(gauge->speedometerDistanceTxt->text, "1,234 m");
}

/// A speedometer on a framework that speaks only `language`, with the given translations of the units.
Speedometer* StartSpeedometerIn(HudTest& test, const std::filesystem::path& root, const char* language,
                                const char* languageEntry, const char* translations);

TEST_F(HudTest, TheUnitsAreInThePlayersLanguage) {
    Speedometer* gauge = StartSpeedometerIn(*this, root, "Russian", R"({"name": "Russian", "translatedName": "Русский"})",
                                            R"({"russian": {"unit_kmh": "км/ч", "unit_metres": "м"}})");
    // The helper returns null when the framework did not initialise, so the test has to stop here
    // before it dereferences the gauge.
    ASSERT_NE(gauge, nullptr);
    gauge->SetSpeed(72);
    EXPECT_EQ(gauge->speedometerTxt->text, "72 км/ч");
    gauge->SetLandingDistance(40);
    EXPECT_EQ(gauge->speedometerDistanceTxt->text, "40 м");
}

TEST_F(HudTest, InArabicTheNumberStandsOnTheRightOfItsJoinedUnit) {
    Speedometer* gauge =
        StartSpeedometerIn(*this, root, "Arabic", R"({"name": "Arabic", "translatedName": "العربية", "rightToLeft": true})",
                           R"({"arabic": {"unit_kmh": "كم/س", "unit_metres": "م"}})");
    ASSERT_NE(gauge, nullptr);
    gauge->SetSpeed(72);
    gauge->SetLandingDistance(40);
    const std::string speed = gauge->speedometerTxt->text;
    const std::string landing = gauge->speedometerDistanceTxt->text;
    // A plain text draws from the left, so the number read first comes last.
    EXPECT_EQ(speed, Core::Localization()->ApplyBiDi("72 كم/س"));
    // The expected strings come from the same ApplyBiDi as the framework offers, so equality alone
    // would not show which side the number lands on. The checks below pin that down separately.
    EXPECT_EQ(landing, Core::Localization()->ApplyBiDi("40 م"));
    ASSERT_GE(speed.size(), 2u);
    // Cutting by bytes works because the digits are ASCII, one byte each in UTF-8. The size check
    // above keeps size() - 2 from wrapping round on a shorter string.
    EXPECT_EQ(speed.substr(speed.size() - 2), "72");
    EXPECT_EQ(landing.substr(landing.size() - 2), "40");
    EXPECT_EQ(speed.find("\xD9\x83"), std::string::npos) << "the kaf is drawn in its joined form";
}

// The steps depend on their order: the system language and the config must be in place, and cached
// resources dropped, before the framework restarts, and the gauge is built only after that. The
// language given is both the default and the sole one listed, so there is no other to fall back
// to.
Speedometer* StartSpeedometerIn(HudTest& test, const std::filesystem::path& root, const char* language,
                                const char* languageEntry, const char* translations) {
    Engine::Device::SetSystemLanguage(language);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the framework is reset below.
    std::ofstream(root / "Core" / "config.json")
        << R"({"servicesFacade": {"remoteConfigHandlerTypeName": ""}, "localization": {"defaultLanguage": ")"
        << language << R"(", "languages": [)" << languageEntry << R"(], "languageTranslationsCollection":)"
        << translations << "}}";
    Engine::Resources::ClearCache();
    Core::ResetForTesting();
    if (!Core::IsInitialized()) {
        return nullptr;
    }
    Speedometer* gauge = nullptr;
    // The callback fills the local `gauge` by reference, so it must have run by the time Start
    // returns.
    test.Start([&] {
        auto& object = SceneObject::Create("Speedometer");
        object.SetActive(false);
        gauge = &object.AddComponent<Speedometer>();
        gauge->speedometerTxt = &HudTest::MakeText("Value");
        gauge->speedometerDistanceTxt = &HudTest::MakeText("Landing");
        object.SetActive(true);
    });
    return gauge;
}

// `bar` and `mark` point into the scene built by the latest StartBar and are replaced when it is
// called again.
class DistanceTest : public HudTest {
protected:
    void StartBar() {
        StartWithScene("Main", [this] {
            auto& object = SceneObject::Create("Distance");
            object.SetActive(false);
            bar = &object.AddComponent<DistanceManager>();
            bar->counterTxt = &MakeText("Counter");
            bar->startTrans = &SceneObject::Create("Start").transform();
            bar->endTrans = &SceneObject::Create("End").transform();
            // With the start left at the origin and the end at x = 100, a position on the bar
            // reads directly as a percentage of the way.
            bar->endTrans->SetLocalPosition({100, 0, 0});
            mark = &SceneObject::Create("Mark").transform();
            // The height of 5 is a tell-tale: a checkpoint found at y = 5 took its height from
            // this template.
            mark->SetLocalPosition({0, 5, 0});
            bar->marker = mark;
            bar->middleObjects.emplace_back(&SceneObject::Create("Player").transform());
            object.SetActive(true);
        });
        RunFrames(1);
    }
    DistanceManager* bar = nullptr;
    Engine::Transform* mark = nullptr;
};

// Three rules for the same calls: Gravold keeps the furthest distance (10, then 7, shows 10),
// Nimbrel shows a negative distance as 0, and Marvesh shows the latest value.
TEST_F(DistanceTest, TheCounterFollowsTheGamesRules) {
    const struct {
        const char* game;
        std::vector<int> distances;
        const char* shown;
    } cases[] = {
        {"Gravold", {10, 7}, "10"},
        {"Nimbrel", {-3}, "0"},
        {"Marvesh", {10, 7}, "7"},
    };
    for (const auto& c : cases) {
        SetVariant(c.game);
        StartBar();
        for (const int distance : c.distances) {
            // A total of -1 means the caller gives none; the bar then depends on the level's
            // finish distance, as a later test shows.
            bar->SetDistance(distance, -1);
        }
        EXPECT_EQ(bar->counterTxt->text, c.shown) << c.game;
    }
}

TEST_F(DistanceTest, ThePlayerMovesAlongTheBarAndCheckpointsStayOnIt) {
    StartBar();
    bar->SetDistance(25, 100);
    EXPECT_FLOAT_EQ(bar->middleObjects[0]->LocalPosition().x, 25);
    bar->SetDistance(300, 100);
    EXPECT_FLOAT_EQ(bar->middleObjects[0]->LocalPosition().x, 100) << "clamped at the end";

    // The last checkpoint lies beyond the total, so 150 of 100 is held at the end, x = 100.
    bar->SetMarkers({50, 100, 150}, 100);
    ASSERT_EQ(bar->markerList.size(), 3u);
    EXPECT_FLOAT_EQ(bar->markerList[0]->LocalPosition().x, 50);
    EXPECT_FLOAT_EQ(bar->markerList[2]->LocalPosition().x, 100);
    EXPECT_FLOAT_EQ(bar->markerList[2]->LocalPosition().y, 5) << "at the template's height";
    // A shorter list does not shrink markerList: the first marker is reused and the two left over
    // are switched off, which is why indices 1 and 2 can still be read.
    bar->SetMarkers({10}, 100);
    EXPECT_TRUE(bar->markerList[0]->object().ActiveSelf());
    EXPECT_FALSE(bar->markerList[1]->object().ActiveSelf());
    EXPECT_FALSE(bar->markerList[2]->object().ActiveSelf());
}

TEST_F(DistanceTest, AVehiclesRunFillsTheBarAgainstTheLevelsFinishDistance) {
    StartBar();
    bar->SetDistance(40, -1);
    EXPECT_FLOAT_EQ(bar->middleObjects[0]->LocalPosition().x, 0) << "no level: the counter alone";
    EXPECT_EQ(bar->counterTxt->text, "40");

    // The level appears after the bar has started, so the bar cannot have fixed its finish
    // distance at start-up. The object is kept inactive, and the bar still has to use its level.
    auto& levels = SceneObject::Create("Levels");
    levels.SetActive(false);
    levels.AddComponent<LevelSelectController>();  // A level of 500 m until one is chosen.
    // Against 500 m on a bar 100 long, 125 gives 0.25 and so x = 25; 900 passes the finish and is
    // held at 100.
    const struct {
        int distance;
        float x;
    } cases[] = {{125, 25}, {250, 50}, {900, 100}};
    for (const auto& c : cases) {
        bar->SetDistance(c.distance, -1);
        EXPECT_FLOAT_EQ(bar->middleObjects[0]->LocalPosition().x, c.x) << c.distance;
    }
}

TEST_F(DistanceTest, CallsAfterTheBarIsGoneAreIgnored) {
    StartBar();
    ASSERT_EQ(DistanceManager::Instance(), bar);
    Engine::Destroy(bar->object());
    // The instance is read after a frame has run, by when the destroyed bar must have withdrawn
    // itself. From here on `bar` must not be dereferenced.
    RunFrames(1);
    EXPECT_EQ(DistanceManager::Instance(), nullptr);
}

TEST_F(HudTest, BoostWarningsFireOnceAsTheBoostFallsThroughThem) {
    BoostBar* gauge = nullptr;
    std::vector<SceneObject*> warnings;
    StartWithScene("Main", [&] {
        auto& object = SceneObject::Create("Boost");
        object.SetActive(false);
        gauge = &object.AddComponent<BoostBar>();
        gauge->barImage = &SceneObject::Create("Fill").AddComponent<Engine::Image>();
        for (const float threshold : {0.25f, 0.1f}) {
            warnings.push_back(&SceneObject::Create("Warning"));
            BoostBarAnimation animation;
            animation.startOnBoostPercent = threshold;
            animation.enableWithAnim.emplace_back(warnings.back());
            // push_back stores a copy, so wasStarted has to be read from the gauge's own list and
            // not from the local animation.
            gauge->boostBarAnimations.push_back(animation);
        }
        object.SetActive(true);
    });
    RunFrames(1);
    EXPECT_FALSE(warnings[0]->ActiveSelf()) << "hidden until due";
    // 0.2 lies between the two thresholds, so the 0.25 warning fires and the 0.1 one waits.
    gauge->BarFillAmount(0.2f);
    EXPECT_FLOAT_EQ(gauge->barImage->fillAmount, 0.2f);
    EXPECT_TRUE(gauge->boostBarAnimations[0].wasStarted);
    EXPECT_FALSE(gauge->boostBarAnimations[1].wasStarted);
    EXPECT_TRUE(warnings[0]->ActiveSelf());
    // Landing exactly on the threshold counts as reaching it.
    gauge->BarFillAmount(0.1f);
    EXPECT_TRUE(gauge->boostBarAnimations[1].wasStarted);
    // Hidden by hand so that a second firing would be visible. The boost then refills to 1 and
    // drops to 0.05, passing both thresholds again, and the warning must stay hidden.
    warnings[0]->SetActive(false);
    gauge->BarFillAmount(1);
    gauge->BarFillAmount(0.05f);
    EXPECT_FALSE(warnings[0]->ActiveSelf()) << "a warning fires once a scene";
}

TEST_F(HudTest, SpeedLinesThickenWithSpeedAndFadeOut) {
    SpeedParticlesController* lines = nullptr;
    Engine::Body* body = nullptr;
    StartWithScene("Main", [&] {
        auto& car = SceneObject::Create("Car");
        body = &car.AddComponent<Engine::Body>();
        // Without gravity the body keeps the velocity set below, so the expected rate stays
        // steady.
        body->useGravity = false;
        auto& object = SceneObject::Create("Lines");
        object.AddComponent<Engine::ParticleSystem>();
        lines = &object.AddComponent<SpeedParticlesController>();
        lines->bodyRigid = body;
        lines->emissionFactor = 2;
    });
    RunFrames(1);
    EXPECT_FLOAT_EQ(lines->particle->rateOverTime, 0);
    body->SetVelocity({0, 0, 10});
    lines->ShowParticle();
    RunFrames(2);
    // The rate is the speed times emissionFactor: 10 × 2 = 20.
    EXPECT_NEAR(lines->particle->rateOverTime, 20, 0.5f);
    EXPECT_GT(lines->transform().Forward().z, 0.99f) << "the lines stream along the velocity";
    lines->FadeOutParticle();
    // Three seconds leave room for the fade to run out; by then the controller must also have
    // disabled itself.
    RunSeconds(3);
    EXPECT_FLOAT_EQ(lines->particle->rateOverTime, 0);
    EXPECT_FALSE(lines->Enabled());
}

// Nothing is wired by hand here, so the references the setters rely on must come from the
// templates themselves.
TEST_F(HudTest, TheGaugeTemplatesBuildOnACanvas) {
    Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
    Engine::Resources::SetVariant("Marvesh");
    StartWithScene("Main", [] {
        auto& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        for (const char* name : {"HUD/Speedometer", "HUD/BoostBar", "HUD/DistanceBar"}) {
            Engine::Resources::LoadTemplate(name)->Instantiate(&canvas);
        }
    });
    RunFrames(2);
    // These assertions end the test if a template brought no gauge, since the calls below
    // dereference the instances.
    ASSERT_NE(Speedometer::Instance(), nullptr);
    ASSERT_NE(BoostBar::Instance(), nullptr);
    ASSERT_NE(DistanceManager::Instance(), nullptr);
    Speedometer::Instance()->SetSpeed(72);
    EXPECT_EQ(Speedometer::Instance()->speedometerTxt->text, "72 km/h");
    // The counter shows the distance itself, 40, and not its share of the 200 given as the total.
    DistanceManager::Instance()->SetDistance(40, 200);
    EXPECT_EQ(DistanceManager::Instance()->counterTxt->text, "40");
    BoostBar::Instance()->BarFillAmount(0.2f);
    EXPECT_TRUE(SceneObject::FindNamed("Low") != nullptr) << "the low-boost warning shows";
}

}  // namespace
