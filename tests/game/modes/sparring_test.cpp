// The sparring pair: each attack of the partner is answered once, after its landing moment and only in range.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/modes/fight/opponent_controller.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;
using Info = OpponentController::AnimationInfo;
using State = OpponentController::State;

/// Two partners 1.9 m apart; hits land 0.3 s into their 1.2 s clips, the reactions last 0.2 s.
class SparringTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main", [this] {
            attacker = &MakePartner("Attacker", 0);
            defender = &MakePartner("Defender", 1.9f);
            attacker->targetOpponent = *defender;
            defender->targetOpponent = *attacker;
        });
        RunFrames(2);
    }

    Engine::AnimationClip& Clip(const std::string& name, float seconds) {
        auto clip = std::make_unique<Engine::AnimationClip>();
        clip->SetName(name);
        clip->AddCurve("", "Transform", "localScale.y", Engine::Curve::Linear(0, 1, seconds, 1));
        clips.push_back(std::move(clip));
        return *clips.back();
    }

    OpponentController& MakePartner(const std::string& name, float z) {
        auto& root = SceneObject::Create(name);
        root.transform().SetPosition({0, 0, z});
        auto& model = SceneObject::Create("Model", &root);
        auto& player = model.AddComponent<Engine::AnimationPlayer>();
        player.playAutomatically = false;
        auto& partner = root.AddComponent<OpponentController>();
        partner.anim = player;
        const auto info = [&](const std::string& clip, float seconds, float delay) {
            Info made;
            made.animClip = &Clip(name + clip, seconds);
            made.actionDelay = delay;
            return made;
        };
        for (int i = 0; i < 6; ++i) {
            partner.hitAnimInfo.push_back(info("Hit" + std::to_string(i), 1.2f, 0.3f));
        }
        for (int i = 0; i < 3; ++i) {
            partner.dodgeAnimInfo.push_back(info("Dodge" + std::to_string(i), 0.2f, 0));
        }
        partner.damageAnimInfo = {info("Damage0", 0.2f, 0), info("Damage1", 0.2f, 0)};
        partner.idleAnimInfo = info("Idle", 1, 0);
        return partner;
    }

    /// Runs frames and counts the defender's answers: each time it turns from idle to a flinch or a dodge.
    int Answers(double seconds) {
        int answers = 0;
        State before = defender->state;
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            RunFrames(1);
            const State now = defender->state;
            if (before == State::idle && (now == State::takingDamage || now == State::dodging)) {
                ++answers;
            }
            before = now;
        }
        return answers;
    }

    std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
    OpponentController* attacker = nullptr;
    OpponentController* defender = nullptr;
};

TEST_F(SparringTest, AnAttackIsAnsweredOnceAfterItLands) {
    attacker->DoAHit(0);
    EXPECT_EQ(Answers(0.25), 0) << "not before the landing moment";
    EXPECT_EQ(Answers(0.45), 1);
    EXPECT_EQ(Answers(0.4), 0) << "the same attack, still going on, is not answered twice";
    attacker->DoAHit(1);
    EXPECT_EQ(Answers(0.8), 1) << "a new attack is";
}

TEST_F(SparringTest, AnAttackOutOfRangeGoesUnanswered) {
    defender->transform().SetPosition({0, 0, 3});
    defender->optimalDistanceShiftSpeed = 0;  // It stays out of reach.
    attacker->optimalDistanceShiftSpeed = 0;
    attacker->DoAHit(0);
    EXPECT_EQ(Answers(1), 0);
}

// Each correction of the distance goes to the error log as the pair leaves its band, once, however long it stays
// out: the log once took a line every frame, eighty-five in a run whose clock a video had stopped.
TEST_F(SparringTest, LeavingTheDistanceBandIsLoggedOncePerLeaving) {
    using Engine::Console;
    using Engine::LogType;
    attacker->optimalDistanceShiftSpeed = 0;
    defender->optimalDistanceShiftSpeed = 0;
    const auto errorsOver = [this](double seconds) {
        const int before = Console::Count(LogType::Error);
        RunSeconds(seconds);
        return Console::Count(LogType::Error) - before;
    };
    EXPECT_EQ(errorsOver(0.5), 0) << "1.9 m apart is inside the band";
    defender->transform().SetPosition({0, 0, 3});
    EXPECT_EQ(errorsOver(1), 2) << "one line for each partner, too far";
    EXPECT_EQ(errorsOver(1), 0);
    defender->transform().SetPosition({0, 0, 1});
    EXPECT_EQ(errorsOver(1), 2) << "too close is another leaving";
    defender->transform().SetPosition({0, 0, 1.9f});
    RunFrames(2);
    defender->transform().SetPosition({0, 0, 1});
    EXPECT_EQ(errorsOver(0.5), 2) << "back in the band and out again";
}

}  // namespace
