/*
 * Drives the emoji bubbles through the same static events the game raises and reads the bubbles
 * back after stretches of simulated time. The first test draws emoji lists directly; the others
 * build a small scene through the fixture, whose manager owns the two bubbles while the rider and
 * the spectator ask for them. The fixture's pointers are null until Start has run, so each of
 * those tests calls it before anything that reads them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/bubbles/bubble_player.hpp"
#include "game/presentation/bubbles/bubbles_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "tests/game/presentation/presentation_test.hpp"

namespace {

using Engine::SceneObject;

// The maximum is exclusive: 10 names with 2 to 4 give two or three, not four. Three names with the
// same range give just two. When minimum and maximum are equal that number is taken, so 4 to 4
// gives four, and an empty list gives an empty result instead of failing.
TEST(BubbleChoice, TheCountLiesBelowTheMaximumAndRepeatsAreDropped) {
    struct Case {
        int names;
        int min;
        int max;
        std::set<size_t> counts;
    };
    for (const Case& c : {Case{10, 2, 4, {2, 3}}, Case{3, 2, 4, {2}}, Case{4, 4, 4, {4}}, Case{0, 2, 4, {0}}}) {
        std::vector<std::string> names;
        for (int i = 0; i < c.names; ++i) {
            names.push_back("e" + std::to_string(i));
        }
        std::set<size_t> seen;
        // The sets are compared for equality, so both possible counts must turn up, and a few
        // draws could miss one of them by chance.
        for (int draw = 0; draw < 200; ++draw) {
            seen.insert(Bubble::GetEmoji(names, c.min, c.max).size());
        }
        EXPECT_EQ(seen, c.counts) << c.names << " names, " << c.min << " to " << c.max;
    }
    // Repeats are dropped from the result, which can therefore be shorter than the minimum: three
    // asked for, one returned.
    EXPECT_EQ(Bubble::GetEmoji({"a", "a", "a"}, 3, 3), (std::vector<std::string>{"a"}));
}

/// A manager with a player bubble and one other bubble, a camera looking along +z, the rider and a spectator.
class BubblesTest : public PresentationTesting::PresentationTest {
protected:
    // Kept apart from SetUp so that a test can choose the game variant before the scene is built.
    // The closing frame lets the spectator's showOnStart take effect.
    void Start() {
        StartWithScene("Main", [this] {
            auto& view = SceneObject::Create("UiCamera");
            auto& camera = view.AddComponent<Engine::Camera>();
            auto& canvas = SceneObject::Create("Bubbles");
            manager = &canvas.AddComponent<BubblesManager>();
            manager->uiCamera = &camera;
            manager->playerBubble = &SceneObject::Create("PlayerBubble", &canvas).AddComponent<Bubble>();
            manager->otherBubbles = {&SceneObject::Create("OtherBubble", &canvas).AddComponent<Bubble>()};
            auto& rider = SceneObject::Create("Rider");
            player = &rider.AddComponent<BubblePlayer>();
            player->heads = {&SceneObject::Create("Head", &rider).transform()};
            player->jumpEmoji = {"wow", "yay", "omg"};
            player->hitEmoji = {"ouch"};
            auto& fan = SceneObject::Create("Fan");
            // Ten ahead of the camera, so in view; a test later moves it to -10, behind the lens.
            fan.transform().SetPosition({0, 0, 10});
            spectator = &fan.AddComponent<BubbleEnemy>();
            spectator->heads = {&fan.transform()};
            spectator->emoji = {"clap", "cheer"};
            spectator->showOnStart = true;
        });
        RunFrames(1);
    }
    Bubble& PlayerBubble() const { return *manager->playerBubble; }
    Bubble& OtherBubble() const { return *manager->otherBubbles[0]; }

    BubblesManager* manager = nullptr;
    BubblePlayer* player = nullptr;
    BubbleEnemy* spectator = nullptr;
};

TEST_F(BubblesTest, TheRiderListensOnceToEachEventAndLeavesThemWithItsObject) {
    Start();
    // Each round switches the listener off and on. Joining again without leaving would bring the
    // counts to 4 after three rounds, and leaving without joining again would bring them to 0.
    for (int i = 0; i < 3; ++i) {
        player->object().SetActive(false);
        RunFrames(1);
        player->object().SetActive(true);
        RunFrames(1);
    }
    EXPECT_EQ(RagdollController::OnStartJumpEvent.Count(), 1u);
    EXPECT_EQ(InjuryScript::OnBoneHit.Count(), 1u);
    EXPECT_EQ(SceneTarget::sceneWinEventStaticEvent.Count(), 1u);
    EXPECT_EQ(RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Count(), 1u);
    Engine::DestroyNow(player->object());
    EXPECT_EQ(RagdollController::OnStartJumpEvent.Count(), 0u);
    EXPECT_EQ(InjuryScript::OnBoneHit.Count(), 0u);
    EXPECT_EQ(SceneTarget::sceneWinEventStaticEvent.Count(), 0u);
    EXPECT_EQ(RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Count(), 0u);
    EXPECT_NO_THROW(RagdollController::OnStartJumpEvent.Raise());
}

TEST_F(BubblesTest, TheJumpBubbleClosesForLongerAndLongerAndAShowResetsThePause) {
    Start();
    RagdollController::OnStartJumpEvent.Raise();
    EXPECT_TRUE(player->isJumpEmoji);
    RunSeconds(0.6 + 0.05);  // the change closes the bubble first
    EXPECT_TRUE(PlayerBubble().isShowed);
    RunSeconds(0.1 + 1.5 + 0.01);
    EXPECT_FLOAT_EQ(PlayerBubble().intervalDuration, 1.7f);
    // Both moments count from the same point: 1.61 + 3.45 = 5.06 s. By then the pause has grown
    // twice by a factor of 1.7, from 1 to 1.7 to 2.89.
    RunSeconds(5.06 - 1.61);
    EXPECT_FLOAT_EQ(PlayerBubble().intervalDuration, 1.7f * 1.7f);
    PlayerBubble().Show({});
    EXPECT_FLOAT_EQ(PlayerBubble().intervalDuration, 1);
    EXPECT_TRUE(PlayerBubble().isCoro) << "a show during a sequence only resets the pause";
}

TEST_F(BubblesTest, TwoHitsWithinASecondShowOneReaction) {
    Start();
    RunSeconds(0.5);
    InjuryScript::OnBoneHit.Raise();
    // The gate is a moment on the clock, about a second after the hit: 0.5 + 1 = 1.5. The hit near
    // 1.0 falls before it and leaves it alone, while the one near 1.6 falls after it and moves it
    // on.
    const float gate = player->hitInterval;
    EXPECT_GT(gate, 1.4f);
    RunSeconds(0.5);
    InjuryScript::OnBoneHit.Raise();
    EXPECT_FLOAT_EQ(player->hitInterval, gate);
    RunSeconds(0.6);
    InjuryScript::OnBoneHit.Raise();
    EXPECT_GT(player->hitInterval, gate);
}

TEST_F(BubblesTest, ASpectatorLosesItsBubbleOutOfViewOnlyDuringARun) {
    Start();
    ASSERT_TRUE(OtherBubble().isShowed);
    EXPECT_EQ(OtherBubble().Placer(), spectator);
    spectator->transform().SetPosition({0, 0, -10});
    RunSeconds(0.5);
    EXPECT_TRUE(OtherBubble().isShowed) << "outside a run it keeps it";
    GameManager::inGameplay = true;
    RunFrames(2);
    EXPECT_FALSE(OtherBubble().isShowed);
}

TEST_F(BubblesTest, AGameWithoutBubblesShowsNone) {
    // Set before Start, so the manager already wakes up under this variant. Both ways to a bubble
    // are then covered: the jump event and the spectator's showOnStart.
    SetVariant("Hestrel");
    Start();
    EXPECT_FALSE(BubblesManager::bubblesEnabled);
    RagdollController::OnStartJumpEvent.Raise();
    RunSeconds(0.5);
    EXPECT_FALSE(PlayerBubble().isShowed);
    EXPECT_FALSE(OtherBubble().isShowed);
}

}  // namespace
