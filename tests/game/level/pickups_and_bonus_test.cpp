/*
 * Checks what a run can collect and how it ends: slow motion before the finish, bonus coins and
 * the caterpillar, points pickups, unlock crates and level versions, and last the shipped bonus
 * level as a whole. Most tests build a scene from zones, run a frame or more, then set a body
 * moving and read the counters. Many of these are static or kept in Engine::Store and so do not
 * belong to a scene; the fixtures and tests set the ones they depend on before the step that reads
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/bonus_caterpillar.hpp"
#include "game/level/bonus_level_coin.hpp"
#include "game/level/finish_slow_motion_trigger.hpp"
#include "game/level/finish_target.hpp"
#include "game/level/level_variants.hpp"
#include "game/level/pickups.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "tests/game/level/level_test.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec3;
using LevelTesting::LevelTest;

/// Sets the scene's car rolling along +z; a body takes a velocity only once the scene runs.
void Drive(float speed) {
    // The whole velocity is replaced, so any sideways or vertical motion is lost. The scene must
    // hold an object named "Car" with a body.
    SceneObject::FindNamed("Car")->GetComponent<Engine::Body>()->SetVelocity({0, 0, speed});
}

class FinishSlowMotionTest : public LevelTest {
protected:
    /// Runs real seconds until `done`, or fails after `limit`.
    bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        // The condition is tested before each frame, so one that already holds costs no time. The
        // default limit of 5 s is about 300 frames, and the test after the loop covers the last of
        // them.
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (done()) {
                return true;
            }
            RunFrames(1);
        }
        return done();
    }
};

TEST_F(FinishSlowMotionTest, TheStretchBeforeTheFinishRunsAtAFifthWhileTheVehicleIsInside) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 0});
        Zone<FinishSlowMotionTrigger>("Stretch", {0, 0, 10}, {6, 4, 6});
        Crate("Debris", {0, 0, 14}).useGravity = false;  // Inside from the start: no vehicle, no slow motion.
        SceneObject::Create("Camera").AddComponent<CameraMove>();
    });
    auto& zone = *SceneObject::FindFirst<FinishSlowMotionTrigger>();
    auto& camera = *CameraMove::Instance();
    RunFrames(3);
    Drive(20);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1) << "debris in the zone does not slow time";
    ASSERT_TRUE(RunUntil([&] { return zone.slowMoEnabled; }));
    // slowMoEnabled changes at the switch, but the scale follows over the next frames. A drop of
    // 80 per second is 1.33 in a frame, more than the 0.8 from 1 to 0.2, so it ends at the floor.
    RunFrames(3);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 0.2f) << "one real frame at 80 a second takes it to the floor";
    EXPECT_EQ(camera.cameraState, CameraMove::State::closeToTarget);
    // The limit is doubled because the car is slowed too: 20 m/s at a fifth is 4 m per real
    // second, so the 6 m zone alone takes 1.5 s.
    ASSERT_TRUE(RunUntil([&] { return !zone.slowMoEnabled; }, 10)) << "the vehicle leaves the zone";
    EXPECT_EQ(camera.cameraState, CameraMove::State::landing) << "set at the switch, before the easing ends";
    // Coming back over 0.8 in 0.2 s is 4 per second: 0.15 s brings the scale to about 0.8, and
    // 0.25 s is past the end.
    RunSeconds(0.15);
    EXPECT_LT(Engine::Time::Scale(), 1) << "the return takes a fifth of a second";
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

TEST_F(FinishSlowMotionTest, AFinishHitEasesTimeBackOverASecondAndSpendsTheZone) {
    StartWithScene("Main", [] {
        Vehicle({0, 0, 10});
        Zone<FinishSlowMotionTrigger>("Stretch", {0, 0, 10}, {6, 4, 6});
    });
    auto& zone = *SceneObject::FindFirst<FinishSlowMotionTrigger>();
    RunFrames(4);
    ASSERT_TRUE(zone.slowMoEnabled);
    ASSERT_FLOAT_EQ(Engine::Time::Scale(), 0.2f);
    // The event is raised by hand, with no target in the scene. No frame runs before the next two
    // checks, so the zone has to react within the call.
    FinishTarget::OnFinishTriggerEvent.Raise();
    EXPECT_TRUE(zone.finishedLevel);
    EXPECT_FALSE(zone.slowMoEnabled);
    RunSeconds(0.5);
    // The scale climbs by about 1 per second here: 0.2 + 0.5 = 0.7. After 0.9 s it would be 1.1,
    // and it is held at 1.
    EXPECT_NEAR(Engine::Time::Scale(), 0.7f, 0.05f);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
    zone.EnableSlowMotion();
    RunFrames(3);
    EXPECT_FALSE(zone.slowMoEnabled) << "after the finish the zone never slows time again";
    EXPECT_FLOAT_EQ(Engine::Time::Scale(), 1);
}

class BonusLevelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameManager::liveOps = false;
    }
    static BonusLevelCoin& Coin(const std::string& name, float z) {
        return Zone<BonusLevelCoin>(name, {0, 0, z}, {2, 2, 1});
    }
    static BonusCaterpillarTrigger& Segment(float z, int multiplier) {
        // The multiplier is part of the name, so segments with different multipliers can be told
        // apart in one scene.
        auto& segment = Zone<BonusCaterpillarTrigger>("Segment " + std::to_string(multiplier), {0, 0, z}, {6, 4, 1});
        segment.multiplier = multiplier;
        return segment;
    }
};

TEST_F(BonusLevelTest, EachCoinIsWorthAHundredMoreThanTheLastAndAnyBodyCollectsIt) {
    StartWithScene("Main", [] {
        Coin("Coin 1", 5);
        Coin("Coin 2", 10);
        Coin("Coin 3", 15);
        Crate("Debris", {0, 0, 0}).useGravity = false;
        // What the coins touch from the start: the ground under them, the level's brake zone around them, and the
        // camera's lens volume on its kinematic rig.
        auto& ground = SceneObject::Create("Ground");
        ground.transform().SetPosition({0, -1.5f, 10});
        // The ground's top is at -1.5 + 1 = -0.5 and the coins reach down to -1, so they overlap
        // by half a metre from the first frame.
        ground.AddComponent<Engine::BoxCollider>().size = {10, 2, 40};
        auto& brake = SceneObject::Create("Brake");
        brake.transform().SetPosition({0, 0, 10});
        auto& volume = brake.AddComponent<Engine::BoxCollider>();
        volume.size = {10, 10, 40};
        volume.trigger = true;
        auto& lens = SceneObject::Create("Lens");
        lens.transform().SetPosition({0, 0, 10});
        lens.AddComponent<Engine::SphereCollider>().trigger = true;
        // Like the debris, the lens has a body, so having one cannot be what earns a coin. It
        // differs in being kinematic and in having a trigger for a collider.
        lens.AddComponent<Engine::Body>().kinematic = true;
    });
    RunFrames(3);
    EXPECT_EQ(BonusLevelCoin::coinsMultiplier, 0) << "neither the ground, a zone nor the camera takes a coin";
    EXPECT_FLOAT_EQ(BonusLevelCoin::rotationOffset, 60) << "three coins, each turned 20 degrees from the last";
    SceneObject::FindNamed("Debris")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 30});
    // At 30 m/s the debris covers 18 m, past the coin at z = 15. Each pickup raises the count
    // first and pays 100 times it, hence 100, 200 and 300.
    RunSeconds(0.6);
    EXPECT_EQ(BonusLevelCoin::coinsMultiplier, 3);
    EXPECT_EQ(BonusLevelCoin::totalCoinsReward, 100 + 200 + 300);
    auto& last = *SceneObject::FindNamed("Coin 3");
    EXPECT_TRUE(last.GetComponent<BonusLevelCoin>()->pickup);
    EXPECT_GT(last.transform().LocalScale().x, 1) << "a collected coin swells as it fades";
    RunSeconds(1.1);
    EXPECT_FALSE(last.ActiveSelf()) << "gone about a second after the pickup";
    // The test destroys just this one coin, and both static totals must still be back at zero
    // after the next frame.
    Engine::Destroy(last);
    RunFrames(1);
    EXPECT_EQ(BonusLevelCoin::totalCoinsReward, 0) << "the level's coins going clears the reward";
    EXPECT_EQ(BonusLevelCoin::coinsMultiplier, 0);
}

TEST_F(BonusLevelTest, TheLastSegmentTouchedSetsTheMultiplierAndTheHeadEndsTheRun) {
    // Declared outside the callback, so that the clip lives until the end of the test and not just
    // while the scene is built.
    Engine::AnimationClip wriggle;
    wriggle.length = 2;
    StartWithScene("Main", [&] {
        Vehicle({0, 0, 0});
        // The multipliers stand in the order 2, 5, 3 on purpose: the last is 3, the highest 5 and
        // the sum 10, so the result tells which rule is at work.
        Segment(6, 2);
        Segment(10, 5);
        Segment(14, 3);
        auto& head = Zone<BonusCaterpillarController>("Head", {0, 0, 20}, {6, 4, 1});
        head.speedAnimation = 1.5f;
        auto& player = head.object().AddComponent<Engine::AnimationPlayer>();
        player.AddClip(wriggle, "Anim");
        player.Play("Anim");
    });
    RunFrames(1);
    auto& head = *SceneObject::FindFirst<BonusCaterpillarController>();
    EXPECT_EQ(BonusCaterpillarController::multiplier, 0) << "nothing touched yet";
    EXPECT_FLOAT_EQ(head.anim->State("Anim")->speed, 1.5f);
    // The head is switched off before anything reaches it, and a touch must still end the run from
    // that state.
    EXPECT_FALSE(head.Enabled());
    Drive(20);
    RunSeconds(1.2);
    EXPECT_EQ(BonusCaterpillarController::multiplier, 3);
    EXPECT_TRUE(SceneObject::FindNamed("Car")->GetComponent<RearWheelDrive>()->isEnded);
    // With its collider off the head cannot be touched a second time.
    EXPECT_FALSE(head.coll->Enabled());
    RunSeconds(2);
    EXPECT_FLOAT_EQ(head.anim->State("Anim")->speed, 0) << "the wriggle runs down to rest";
}

TEST_F(BonusLevelTest, TheRiderAloneReachingTheHeadEndsTheRunThroughItsVehicle) {
    StartWithScene("Main", [] {
        // The vehicle stands 30 m back and is given no speed, so only the rider can touch the
        // zones. Its rearWheelDrive link is what ties it to the vehicle whose run must end.
        auto& vehicle = Vehicle({0, 0, -30});
        auto& rider = SceneObject::Create("Rider");
        rider.AddComponent<Engine::SphereCollider>();
        rider.AddComponent<Engine::Body>().useGravity = false;
        rider.AddComponent<RagdollController>().rearWheelDrive = &vehicle;
        Zone<BonusCaterpillarController>("Head", {0, 0, 5}, {6, 4, 1});
        Segment(3, 4);
    });
    RunFrames(1);
    SceneObject::FindNamed("Rider")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 20});
    // In 0.6 s the rider covers 12 m, through the segment at z = 3 as well as the head at z = 5.
    RunSeconds(0.6);
    EXPECT_TRUE(SceneObject::FindNamed("Car")->GetComponent<RearWheelDrive>()->isEnded);
    EXPECT_EQ(BonusCaterpillarController::multiplier, 0) << "only the car's layer counts for a segment";
}

class PickupsTest : public LevelTest {
protected:
    static PointsManager& Points() {
        auto& points = SceneObject::Create("Points").AddComponent<PointsManager>();
        // Round brackets matter here: they make kKinds entries of 1, so each kind of points is on.
        // Braces would make a list of just two values.
        points.enabledPointsType = std::vector<uint8_t>(PointsManager::kKinds, 1);
        return points;
    }
    static int HitPoints() {
        // Reads the running PointsManager, so the scene must have been given one by Points()
        // first.
        return PointsManager::Instance()->currentPoints[static_cast<size_t>(PointsManager::PointsType::hit)];
    }
};

TEST_F(PickupsTest, APointsPickupPaysTheCarOnceDuringARunAndIgnoresEverythingElse) {
    StartWithScene("Main", [] {
        Points();
        Vehicle({0, 0, 0});
        auto& pickup = Zone<CoinsTriggerAdd>("Pickup", {0, 0, 10}, {6, 4, 2});
        pickup.pointsToAdd = {1000, 1500};
        auto& look = SceneObject::Create("Look", &pickup.object());
        pickup.disableOnCollect = {&look};
        auto& rider = SceneObject::Create("Rider");
        rider.transform().SetPosition({0, 0, 4});
        rider.AddComponent<Engine::SphereCollider>();
        rider.AddComponent<Engine::Body>().useGravity = false;
    });
    auto& pickup = *SceneObject::FindFirst<CoinsTriggerAdd>();
    EXPECT_EQ(pickup.object().Tag(), "hitPointAdded");
    EXPECT_TRUE(pickup.collTab.at(0)->IsTrigger());
    GameManager::inGameplay = false;
    auto* car = SceneObject::FindNamed("Car")->GetComponent<Engine::Body>();
    car->SetVelocity({0, 0, 20});
    RunSeconds(0.6);
    EXPECT_FALSE(pickup.pointsAdded) << "crossed before the run: still there";
    EXPECT_TRUE(pickup.Enabled());

    // The car goes back to its start and stands still while the rider crosses, so any points paid
    // in that stretch would be the rider's.
    car->SetVelocity({});
    car->transform().SetPosition({0, 0, 0});
    RunFrames(2);
    GameManager::inGameplay = true;
    SceneObject::FindNamed("Rider")->GetComponent<Engine::Body>()->SetVelocity({0, 0, 20});
    RunSeconds(0.6);
    EXPECT_FALSE(pickup.pointsAdded) << "the rider is not on the car's layer";
    car->SetVelocity({0, 0, 20});
    RunSeconds(0.6);
    ASSERT_TRUE(pickup.pointsAdded);
    // The amount is not fixed, only its range: 1000 can come up and 1500 cannot. That is why the
    // last check compares with the amount actually paid.
    EXPECT_GE(HitPoints(), 1000);
    EXPECT_LT(HitPoints(), 1500);
    EXPECT_FALSE(pickup.disableOnCollect[0]->ActiveSelf());
    EXPECT_FALSE(pickup.collTab.at(0)->Enabled());
    const int paid = HitPoints();
    // A direct call needs no collider, so it is the pickup's own record of having paid that must
    // stop a second payment.
    pickup.AddPoints({});
    EXPECT_EQ(HitPoints(), paid);
}

TEST_F(PickupsTest, APickupWithoutAPositiveRangeStillVanishesButPaysNothing) {
    StartWithScene("Main", [] {
        Points();
        Vehicle({0, 0, 0});
        auto& pickup = Zone<CoinsTriggerAdd>("Pickup", {0, 0, 10}, {6, 4, 2});
        // The range starts at 0, which is enough to count as not positive, although 500 as the
        // upper end would allow a payment.
        pickup.pointsToAdd = {0, 500};
        pickup.disableOnCollect = {&SceneObject::Create("Look", &pickup.object())};
    });
    GameManager::inGameplay = true;
    RunFrames(1);
    Drive(20);
    RunSeconds(0.6);
    EXPECT_FALSE(SceneObject::FindFirst<CoinsTriggerAdd>()->disableOnCollect[0]->ActiveSelf());
    // pointsAdded records a payment and not a touch: the look above is hidden, yet this stays
    // false.
    EXPECT_FALSE(SceneObject::FindFirst<CoinsTriggerAdd>(true)->pointsAdded);
    EXPECT_EQ(HitPoints(), 0);
}

class UnlockCrateTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Both values are static, so they are read before being overwritten and TearDown can put
        // them back. The HUD is switched on last, after the review and run flags are off.
        hudWasEnabled_ = DebugController::GetDebugValue(DebugValueType::HUD_ENABLED);
        wasInReview_ = QSPluginsBinding::isInReview;
        QSPluginsBinding::isInReview = false;
        GameManager::inGameplay = false;
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, true);
    }
    void TearDown() override {
        // Back to what the process had: a switched-off HUD would leave the next test's launch meter dead.
        DebugController::SetDebugValue(DebugValueType::HUD_ENABLED, hudWasEnabled_);
        QSPluginsBinding::isInReview = wasInReview_;
        LevelTest::TearDown();
    }
    void Level(int crateIndex) {
        StartWithScene("Level " + std::to_string(crateIndex), [crateIndex] {
            SceneObject::Create("Board").AddComponent<PreGameplayBoard>();
            auto& crate = SceneObject::Create("Crate");
            crate.AddComponent<UnlockHitCrate>().hitIndex = crateIndex;
            crate.SetActive(true);
            auto& glow = SceneObject::Create("Glow", &crate);
            crate.GetComponent<UnlockHitCrate>()->glowParticles = &glow;
            auto& burst = SceneObject::Create("Burst", &crate);
            // The burst starts switched off, so finding it active after Collect shows that Collect
            // switched it on.
            burst.SetActive(false);
            crate.GetComponent<UnlockHitCrate>()->hitParticles = &burst;
        });
        RunFrames(1);
    }
    // The search includes inactive objects, as the tests must also find a crate that has switched
    // itself off.
    static SceneObject& Crate() { return SceneObject::FindFirst<UnlockHitCrate>(true)->object(); }

private:
    bool hudWasEnabled_ = true;
    bool wasInReview_ = true;
};

TEST_F(UnlockCrateTest, CollectingTheCrateOpensItsOptionForGoodAndTheCrateIsGoneNextTime) {
    Level(1);
    ASSERT_TRUE(Crate().ActiveSelf()) << "its option is still locked";
    auto& crate = *Crate().GetComponent<UnlockHitCrate>();
    crate.Collect();
    // The second call must leave things as the first did: the glow off, the burst on and the
    // option open.
    crate.Collect();
    EXPECT_TRUE(crate.collected);
    EXPECT_FALSE(crate.glowParticles->ActiveSelf());
    EXPECT_TRUE(crate.hitParticles->ActiveSelf());
    // The crate's index is the number after the "h": index 1 writes "h1l0", and the test with
    // index 2 opens "h2l0".
    EXPECT_EQ(Engine::Store::GetInt("h1l0"), 1);
    // The stored value outlives the scene, so the same crate made again finds its option open and
    // goes away.
    Level(1);
    EXPECT_FALSE(Crate().ActiveSelf());
}

TEST_F(UnlockCrateTest, ACrateWhoseOptionIsAlwaysOpenIsGone) {
    Level(0);
    EXPECT_FALSE(Crate().ActiveSelf()) << "the first option is never locked";
    // Set before the level starts, because the crate decides at its start whether to stay. Index 2
    // is still locked in the store here, so the review flag alone removes it.
    QSPluginsBinding::isInReview = true;
    Level(2);
    EXPECT_FALSE(Crate().ActiveSelf()) << "under store review every option is open";
}

TEST_F(UnlockCrateTest, AnOptionOpenedOnTheBoardBeforeTheRunTakesTheCrateAway) {
    Level(2);
    ASSERT_TRUE(Crate().ActiveSelf());
    Engine::Store::SetInt("h2l0", 1);
    RunFrames(1);
    // Opening the option is not enough while the board is up: the crate stays until the first
    // frame of the run, when it looks again.
    EXPECT_TRUE(Crate().ActiveSelf());
    GameManager::inGameplay = true;
    RunFrames(1);
    EXPECT_FALSE(Crate().ActiveSelf());
}

class LevelVariantsTest : public LevelTest {
protected:
    /// A level whose holder has `count` versions, with the stored version `stored` and a counter text.
    void Level(int count, int stored) {
        // Stored before the scene starts, since the version to show is chosen while it starts up.
        Engine::Store::SetInt("currentVariantID_0", stored);
        StartWithScene("Level " + std::to_string(count) + " " + std::to_string(stored), [count] {
            auto& levels = SceneObject::Create("Levels").AddComponent<LevelSelectController>();
            levels.levelParameters = {{"Level1", 0}};
            auto& counter = SceneObject::Create("Counter");
            counter.AddComponent<LevelVariantText>().variantTxt = &counter.AddComponent<Engine::Text>();
            auto& holder = SceneObject::Create("Variants");
            // The holder stays inactive until its parent link is set and its children exist;
            // switched on earlier, it could start with no versions to count.
            holder.SetActive(false);
            auto& variants = holder.AddComponent<LevelVariants>();
            variants.variantParent = &holder.transform();
            for (int i = 0; i < count; ++i) {
                SceneObject::Create("Variant " + std::to_string(i), &holder);
            }
            holder.SetActive(true);
        });
        RunFrames(1);
    }
    static std::vector<bool> Shown() {
        std::vector<bool> shown;
        // The order is that of the holder's own list, so entry 1 stands for the second version.
        for (const auto& variant : LevelVariants::Instance()->variants) {
            shown.push_back(variant->ActiveSelf());
        }
        return shown;
    }
};

TEST_F(LevelVariantsTest, TheStoredVersionIsShownWithinTheVersionsThereAre) {
    struct Case {
        int count, stored, current;
        std::vector<bool> shown;
        const char* text;
    };
    // Stored values are held within the versions there are: 7 of 3 becomes 2, the last, and -4
    // becomes 0. The text counts from one, so version 1 of 3 reads "2/3". With no versions the
    // current one is 0, not -1.
    const Case cases[] = {
        {3, 1, 1, {false, true, false}, "TARGET 2/3"},
        {3, 7, 2, {false, false, true}, "TARGET 3/3"},
        {3, -4, 0, {true, false, false}, "TARGET 1/3"},
        {0, 0, 0, {}, ""},
    };
    for (const Case& c : cases) {
        Level(c.count, c.stored);
        const auto* variants = LevelVariants::Instance();
        ASSERT_NE(variants, nullptr);
        EXPECT_EQ(variants->VariantCount(), c.count) << c.stored;
        EXPECT_EQ(variants->CurrentVariant(), c.current) << c.stored;
        EXPECT_EQ(Shown(), c.shown) << c.stored;
        // The counter is compared only when there are versions; the empty text in the last row is
        // not checked.
        if (c.count > 0) {
            EXPECT_EQ(SceneObject::FindNamed("Counter")->GetComponent<Engine::Text>()->text, c.text);
        }
    }
}

TEST_F(LevelVariantsTest, ACounterMadeAfterTheFirstFrameWaitsForTheNextLoad) {
    Level(3, 1);
    auto& late = SceneObject::Create("Late Counter");
    late.AddComponent<LevelVariantText>().variantTxt = &late.AddComponent<Engine::Text>();
    // Two frames pass without the text being filled in: the counter is not refreshed from frame to
    // frame.
    RunFrames(2);
    EXPECT_EQ(late.GetComponent<Engine::Text>()->text, "");
}

}  // namespace

namespace {

/// The shipped bonus level, with a car driven along its landing strip into the caterpillar.
class ShippedBonusLevelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The content root is set after the base class's set-up, so the shipped content is the one
        // in force when the scene loads.
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant("Marvesh");
        GameManager::liveOps = false;
    }
};

TEST_F(ShippedBonusLevelTest, ACarDrivenDownTheStripCollectsRisingCoinsAndTheCaterpillarEndsTheRun) {
    StartWithScene("Main", [] {
        Engine::Resources::LoadTemplate("Levels/BonusLevel")->Instantiate();
        Vehicle({0, 1.6f, 196});
    });
    RunFrames(2);
    EXPECT_GE(SceneObject::FindAll<BonusLevelCoin>().size(), 10u);
    auto segments = SceneObject::FindAll<BonusCaterpillarTrigger>();
    ASSERT_GE(segments.size(), 3u);
    // Sorted along the road, so the checks below do not depend on the order in which the search
    // returns the segments.
    std::sort(segments.begin(), segments.end(), [](auto* a, auto* b) {
        return a->transform().Position().z < b->transform().Position().z;
    });
    for (size_t i = 1; i < segments.size(); ++i) {
        EXPECT_GT(segments[i]->multiplier, segments[i - 1]->multiplier) << "the farther segment pays more";
    }
    auto& vehicle = *SceneObject::FindNamed("Car")->GetComponent<RearWheelDrive>();
    // The limit is 15 s, or 300 m at 20 m/s. The speed is set again each frame, so that drag or a
    // bump cannot leave the car short of the head.
    for (int frame = 0; frame < 60 * 15 && !vehicle.isEnded; ++frame) {
        vehicle.rigid->SetVelocity({0, 0, 20});
        RunFrames(1);
    }
    EXPECT_TRUE(vehicle.isEnded) << "the head ends the run";
    // The farthest segment is the last one touched before the head, so its multiplier is the one
    // that stays.
    EXPECT_EQ(BonusCaterpillarController::multiplier, segments.back()->multiplier);
    const int n = BonusLevelCoin::coinsMultiplier;
    EXPECT_GE(n, 3) << "the coins over the strip";
    // The sum of 100, 200 and so on up to 100 times n: three coins give 100 * 3 * 4 / 2 = 600.
    EXPECT_EQ(BonusLevelCoin::totalCoinsReward, 100 * n * (n + 1) / 2);
    auto* state = SceneObject::FindFirst<BonusCaterpillarController>()->anim->State("Anim");
    ASSERT_NE(state, nullptr);
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(state->speed, 0) << "the wriggle has run down";
}

}  // namespace
