// A fight between the player's fighter and the opponent: what each hit, block and special hit takes off whose
// life, the opponent's counter-attack, the knock-out, and the fight buttons' cool-down and block.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/fight/fighter_button.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/modes/fight/fighter_life_controller.hpp"
#include "game/modes/fight/fighter_parameters.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Info = FighterController::AnimationInfo;

/// Two fighters two metres apart, each a model with a fist, a one-body ragdoll and a life bar. The player's hits
/// land 0.1 s into their clip, the opponent's 0.3 s; every clip lasts 0.6 s, the idle one too.
class FightTest : public Engine::Testing::EngineTest {
protected:
    // The base set-up runs first, since the scene is started through it. The fighters are made
    // before the parameters and the buttons, and the player alone gets a FighterParameters, so the
    // muscle and height that the tests change belong to the player.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main", [this] {
            SceneObject::Create("GameManager").AddComponent<GameManager>();
            SceneObject::Create("Tuning").AddComponent<GlobalPlayerFighterParameters>();
            player = &MakeFighter("Player", 0, 0.1f, "PlayerBar");
            opponent = &MakeFighter("Opponent", 2, 0.3f, "OpponentBar");
            auto& parameters = player->object().AddComponent<FighterParameters>();
            player->fighterParameters = parameters;
            button = &MakeButton("Hit", FighterButton::Action::hit);
            block = &MakeButton("Block", FighterButton::Action::block);
        });
        // The frames come before the chance is zeroed, so nothing the opponent does while starting
        // up can overwrite the zero.
        RunFrames(3);
        opponent->autoDodgeChance = 0;  // Every roll passes: the opponent always flinches.
    }

    // The clip's one curve moves "Fist" from 0 to 0.4 over 0.6 s, and that curve's end is where
    // the 0.6 s length comes from. The returned reference stays good as more clips are added: the
    // vector may move its pointers, but the clips themselves stay where they are.
    Engine::AnimationClip& Clip(const std::string& name) {
        auto clip = std::make_unique<Engine::AnimationClip>();
        clip->SetName(name);
        clip->AddCurve("Fist", "Transform", "localPosition.z", Engine::Curve::Linear(0, 0, 0.6f, 0.4f));
        clips.push_back(std::move(clip));
        return *clips.back();
    }

    // Builds one fighter standing at `z`, with `landing` as the delay in seconds before its
    // punches count. The life bar is a separate object in the scene, and the life controller is
    // given its name, not a reference, so `bar` has to match on both sides.
    FighterController& MakeFighter(const std::string& name, float z, float landing, const std::string& bar) {
        SceneObject::Create(bar).AddComponent<Engine::Image>().fillAmount = 1;
        auto& root = SceneObject::Create(name);
        root.transform().SetPosition({0, 0, z});
        auto& model = SceneObject::Create("Model", &root);
        auto& fist = SceneObject::Create("Fist", &model);
        fist.transform().SetLocalPosition({0, 1.5f, 0.3f});
        // Within this function `player` is the animation player and hides the fixture's field of
        // the same name.
        auto& player = model.AddComponent<Engine::AnimationPlayer>();
        player.playAutomatically = false;
        auto& ragdoll = SceneObject::Create("Ragdoll", &root);
        auto& pelvis = SceneObject::Create("Fist", &ragdoll);
        pelvis.AddComponent<Engine::BoxCollider>();
        auto& body = pelvis.AddComponent<Engine::Body>();
        auto& fighter = root.AddComponent<FighterController>();
        fighter.anim = player;
        fighter.ragdollObject = ragdoll;
        fighter.ragdollMainRigid = body;
        // Makes one entry from a clip named after the fighter, such as "PlayerHit0". The landing
        // delay goes to hits alone; other actions carry 0. It captures by reference and is used up
        // before the function returns.
        const auto info = [&](const std::string& clip, bool hit) {
            Info made;
            made.animClip = &Clip(name + clip);
            made.actionPosition = &fist.transform();
            made.actionDelay = hit ? landing : 0;
            made.isAHit = hit;
            return made;
        };
        // The number ends the clip's name because a test reads the entry back from the last
        // character. One digit is all it reads, so an eleventh entry, "Hit10", would pass for
        // entry 0.
        for (int i = 0; i < 6; ++i) {
            fighter.hitAnimInfo.push_back(info("Hit" + std::to_string(i), true));
        }
        for (int i = 0; i < 3; ++i) {
            fighter.dodgeAnimInfo.push_back(info("Dodge" + std::to_string(i), false));
        }
        fighter.damageAnimInfo = {info("Damage0", false), info("Damage1", false)};
        fighter.idleAnimInfo = info("Idle", false);
        fighter.winAnimInfo = info("Win", false);
        fighter.blockEnableAnimInfo = info("BlockOn", false);
        fighter.blockDisableAnimInfo = info("BlockOff", false);
        // Not marked as a hit and without a delay, unlike the six punches above.
        fighter.specialHitAnimInfo = info("Special", false);
        auto& life = root.AddComponent<FighterLifeController>();
        life.healthBarName = bar;
        fighter.fighterHealthController = life;
        return fighter;
    }

    // The button is not handed a fighter here; the tests see its effect on the player.
    FighterButton& MakeButton(const std::string& name, FighterButton::Action action) {
        auto& object = SceneObject::Create(name);
        auto& made = object.AddComponent<FighterButton>();
        made.action = action;
        made.highlightTime = 0.25f;
        return made;
    }

    // The flag is static and set directly, without going through the menu. The two frames let the
    // components notice the running game before a test acts.
    void StartRun() {
        GameManager::inGameplay = true;
        RunFrames(2);
    }

    float Life(FighterController& fighter) { return fighter.fighterHealthController->currentHealth; }

    // Owns the clips that the fighters' entries point at. TearDown does not empty it, so clips of
    // an earlier scene outlive that scene; a test that sets up again adds another 32, 16 for each
    // fighter.
    std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
    FighterController* player = nullptr;
    FighterController* opponent = nullptr;
    FighterButton* button = nullptr;
    FighterButton* block = nullptr;
};

TEST_F(FightTest, EachActionTakesItsShareOfTheRightLife) {
    struct Case {
        const char* name;
        float muscle;
        float height;
        std::function<void()> act;
        float playerLoss;       // Off the player's life, exactly.
        float opponentLossMin;  // Off the opponent's life of 1, with the spread of the hit.
        float opponentLossMax;
    };
    // The actions capture `this`, not the fighters, so they look up `player` and `opponent` when
    // called and reach the pair made by the latest SetUp.
    const Case cases[] = {
        {"a weak player's hit", 0, 0, [this] { player->Button_DoAHit(); }, 0, 0.045f, 0.055f},
        {"a strong player's hit", 1, 0, [this] { player->Button_DoAHit(); }, 0, 0.18f, 0.22f},
        {"an opponent's hit", 0, 0.5f, [this] { opponent->DoAHit(0); }, 0.5f, 0, 0},
        {"an opponent's hit on the block",
         0, 1,
         [this] {
             // The block is entered on the next frame, so one must pass before the opponent
             // strikes.
             player->Button_DoABlockStart();
             RunFrames(1);
             opponent->DoAHit(0);
         },
         0.2f, 0, 0},
        {"the special hit", 1, 0, [this] { player->DoASpecialHit(); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already set up one scene before the test body, so each round takes the
        // old one down first. The last scene is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // Both factors are set before the run starts, so the life read after it already includes
        // the height: 3 for a height of 0.5, 4 for 1.
        player->fighterParameters->muscleFactor = c.muscle;
        player->fighterParameters->heightFactor = c.height;
        StartRun();
        const float startLife = Life(*player);
        EXPECT_FLOAT_EQ(startLife, 2 + 2 * c.height) << "the player's life grows with its height";
        c.act();
        // Longer than the later of the two landings, 0.3 s, so the blow has counted whichever
        // fighter struck.
        RunSeconds(0.4);
        EXPECT_NEAR(startLife - Life(*player), c.playerLoss, 1e-5f);
        // With both bounds at 0 this pair of checks demands an untouched opponent.
        EXPECT_GE(1 - Life(*opponent), c.opponentLossMin - 1e-5f);
        EXPECT_LE(1 - Life(*opponent), c.opponentLossMax + 1e-5f);
    }
}

// The same attack is made twice, once on the block and once after it, so the flinch at the end
// shows that the block was what held the first one off.
TEST_F(FightTest, ABlockedHitNeitherFlinchesNorEndsTheBlock) {
    StartRun();
    player->Button_DoABlockStart();
    RunFrames(1);
    EXPECT_EQ(player->state, FighterController::State::block);
    opponent->DoAHit(0);
    RunSeconds(0.4);
    EXPECT_EQ(player->state, FighterController::State::block);
    player->Button_DoABlockEnd();
    // Checked without a frame in between: letting go ends the block at once.
    EXPECT_EQ(player->state, FighterController::State::idle);
    opponent->DoAHit(1);
    // The blow lands at 0.3 s and the flinch clip lasts 0.6 s, so at 0.4 s the reaction is still
    // playing.
    RunSeconds(0.4);
    EXPECT_EQ(player->state, FighterController::State::takingDamage);
}

// Five hits get flinches; the sixth makes the opponent hit back, and a hit that meets that attack glances off.
TEST_F(FightTest, TheSixthHitInARowBringsTheCounterAttackThatTakesNoLife) {
    // The punches go straight to the fighter, not through the button, so the button's cool-down
    // does not hold them back. They come 0.15 s apart, each 0.05 s after the previous one landed.
    StartRun();
    for (int i = 0; i < 5; ++i) {
        player->Button_DoAHit();
        RunSeconds(0.15);
        EXPECT_EQ(opponent->state, FighterController::State::takingDamage) << "hit " << i + 1;
        EXPECT_FALSE(opponent->forcedHit);
    }
    player->Button_DoAHit();
    RunSeconds(0.15);
    EXPECT_TRUE(opponent->forcedHit);
    // The count starts over once the counter-attack is due.
    EXPECT_EQ(opponent->forceHitCounter, 0);

    opponent->DoAHit(0);  // The counter-attack, as its auto play would start it.
    const float before = Life(*opponent);
    // This punch lands at 0.1 s, ahead of the opponent's own at 0.3 s, so it meets an attack still
    // on its way.
    player->Button_DoAHit();
    RunSeconds(0.15);
    EXPECT_FLOAT_EQ(Life(*opponent), before);
    EXPECT_FLOAT_EQ(opponent->shiftFactor, 0.33f);
    EXPECT_EQ(opponent->state, FighterController::State::attacking);
}

TEST_F(FightTest, TheFirstLifeToRunOutKnocksItsFighterOutAndEndsTheFight) {
    StartRun();
    // Less than the weakest punch can take, 0.045, so one hit ends the fight whatever its spread.
    opponent->fighterHealthController->currentHealth = 0.01f;
    player->Button_DoAHit();
    // Past the landing at 0.1 s but before the punch clip ends at 0.6 s, so the win animation is
    // so far merely asked for.
    RunSeconds(0.2);
    EXPECT_TRUE(GameManager::win);
    EXPECT_FALSE(GameManager::inGameplay);
    EXPECT_TRUE(opponent->physicRagdollEnabled);
    EXPECT_TRUE(opponent->ragdollObject->ActiveInHierarchy());
    // The animated model gives way to the ragdoll, whose body must stop being kinematic to fall.
    EXPECT_FALSE(opponent->anim->object().ActiveInHierarchy());
    EXPECT_FALSE(opponent->ragdollMainRigid->Kinematic());
    EXPECT_TRUE(player->forceWinAnim);

    const float playerLife = Life(*player);
    player->fighterHealthController->DecLife(100, 0);
    EXPECT_FLOAT_EQ(Life(*player), playerLife) << "after the fight no life is taken";
    // Brings the time since the punch to 0.8 s, beyond its 0.6 s clip, so the win animation has
    // taken over.
    RunSeconds(0.6);
    EXPECT_TRUE(player->currentAnimInfo == player->winAnimInfo) << "the win follows the last punch";
    EXPECT_FALSE(player->Enabled());
}

// The hit check fixes the parity, not the entry: the first press may give 0, 2 or 4, the second 1,
// 3 or 5. The two damage reactions, in contrast, must come in strict order.
TEST_F(FightTest, ButtonHitsAlternateEvenAndOddEntriesAndTwoReactionsTakeTurns) {
    StartRun();
    for (int press = 0; press < 6; ++press) {
        player->Button_DoAHit();
        const std::string name = player->lastHitAnimInfo.Name();
        const int entry = name.back() - '0';
        EXPECT_EQ(entry % 2, press % 2) << "press " << press;
        // Longer than the 0.6 s clip, so each punch is over before the next press.
        RunSeconds(0.7);
    }
    std::vector<int> reactions;
    for (int i = 0; i < 4; ++i) {
        opponent->DoADamage();
        reactions.push_back(opponent->currentAnimInfo.Name().back() - '0');
        RunSeconds(0.7);
    }
    EXPECT_EQ(reactions, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(FightTest, PressesDuringTheCoolDownMakeOneMoreHitAtItsEnd) {
    StartRun();
    ASSERT_FLOAT_EQ(button->coolDownTimer, 0.4f) << "the player's hit interval at muscle 0";
    int hits = 0;
    float lastStart = -1;
    // Tells hits apart by their start time, so repeated calls during one punch count it once. It
    // has to be called often enough to see each start: two punches begun between calls would count
    // as one.
    const auto count = [&] {
        if (player->startCurrentAnimInfo != lastStart && player->currentAnimInfo.isAHit) {
            lastStart = player->startCurrentAnimInfo;
            ++hits;
        }
    };
    // Three presses close together: the first one strikes, and the other two merge into a single
    // waiting hit.
    for (int i = 0; i < 3; ++i) {
        button->ButtonAction();
        count();
        RunFrames(2);
    }
    EXPECT_EQ(hits, 1);
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        count();
    }
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(button->coolingDown) << "the carried-out press ran its own cool-down to the end";
}

// A short tap on the block button once stopped the cool-down with the block, and the button never blocked again.
TEST_F(FightTest, TheBlockButtonStillBlocksAfterAShortTap) {
    StartRun();
    block->ButtonAction();
    // No frame runs between press and release, so the block is still pending when it is withdrawn.
    block->ButtonUpAction();
    EXPECT_FALSE(player->IsBlocking()) << "a release before the block was entered cancels it";
    RunSeconds(0.6);
    EXPECT_FALSE(block->coolingDown);
    block->ButtonAction();
    RunFrames(1);
    EXPECT_EQ(player->state, FighterController::State::block);
    // Twice the button's highlight time of 0.25 s, so the block is shown to outlast the highlight.
    RunSeconds(0.5);
    EXPECT_EQ(player->state, FighterController::State::block) << "held: the block stays";
    block->ButtonUpAction();
    EXPECT_EQ(player->state, FighterController::State::idle);
}

}  // namespace
