// The weapons of the pre-run board: which one is seen after a series of choices, when it comes up, and the shot at
// the run start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/modes/weapon_animation_controller.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

/// Two weapons, each with a rest clip, a show clip, a one-second hide clip and a shot clip.
class WeaponTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& [name, seconds] : std::vector<std::pair<std::string, float>>{
                 {"Rest", 0.2f}, {"Show", 0.2f}, {"Hide", 1.0f}, {"Shoot", 0.3f}}) {
            auto clip = std::make_unique<Engine::AnimationClip>();
            clip->SetName(name);
            clip->AddCurve("", "Transform", "localPosition.y", Engine::Curve::Linear(0, 0, seconds, 0.1f));
            clips.push_back(std::move(clip));
        }
        StartWithScene("Main", [this] {
            for (int i = 0; i < 2; ++i) {
                weapons.push_back(&MakeWeapon("Weapon " + std::to_string(i), i));
            }
        });
        RunFrames(1);
    }

    WeaponAnimationController& MakeWeapon(const std::string& name, int index) {
        auto& object = SceneObject::Create(name);
        object.SetActive(false);
        SceneObject::Create("Barrel", &object).AddComponent<Engine::MeshRenderer>();
        auto& player = object.AddComponent<Engine::AnimationPlayer>();
        player.playAutomatically = false;
        for (const auto& clip : clips) {
            player.clips.emplace_back(clip.get());
        }
        auto& weapon = object.AddComponent<WeaponAnimationController>();
        weapon.myIndex = index;
        weapon.awakeAnimLastFrame = 0;
        weapon.showAnimInfo.animSequence = {1};
        weapon.hideAnimInfo.animSequence = {2};
        weapon.shootAnimInfo.animSequence = {3};
        object.SetActive(true);
        return weapon;
    }

    static void Choose(int index) { PreGameplayBoard::OnButtonDownEvent.Raise(index); }

    std::vector<std::unique_ptr<Engine::AnimationClip>> clips;
    std::vector<WeaponAnimationController*> weapons;
};

TEST_F(WeaponTest, TheFirstChoiceShowsAtOnceAndALaterOneAfterAPause) {
    EXPECT_FALSE(weapons[0]->Visible());
    EXPECT_FALSE(weapons[1]->Visible());
    Choose(0);
    EXPECT_TRUE(weapons[0]->showed);
    EXPECT_TRUE(weapons[0]->Visible());

    Choose(1);
    EXPECT_FALSE(weapons[0]->showed);
    EXPECT_FALSE(weapons[1]->showed);
    RunSeconds(0.35);
    EXPECT_TRUE(weapons[1]->showed);
    EXPECT_TRUE(weapons[0]->Visible());  // Still going away: its hide clip lasts a second.
    RunSeconds(1);
    EXPECT_FALSE(weapons[0]->Visible());
    EXPECT_TRUE(weapons[1]->Visible());
    EXPECT_TRUE(weapons[1]->selected);
    EXPECT_FALSE(weapons[0]->selected);
}

// Choosing a weapon again while its hide was still to come used to leave it switched off under its show.
TEST_F(WeaponTest, AWeaponChosenAgainDuringItsHideStaysInSight) {
    Choose(0);
    Choose(1);
    RunSeconds(0.4);
    Choose(0);
    RunSeconds(2);
    EXPECT_TRUE(weapons[0]->showed);
    EXPECT_TRUE(weapons[0]->Visible());
    EXPECT_FALSE(weapons[1]->Visible());
}

TEST_F(WeaponTest, TheRunStartFiresTheChosenWeaponAndEndsTheChoosing) {
    Choose(1);
    RunFrames(2);
    WeaponAnimationController::playShoot = true;
    RunFrames(2);
    auto* player = weapons[1]->GetComponent<Engine::AnimationPlayer>();
    EXPECT_TRUE(player->IsPlaying("Shoot"));
    EXPECT_FALSE(weapons[0]->GetComponent<Engine::AnimationPlayer>()->IsPlaying("Shoot"));
    EXPECT_FALSE(weapons[0]->Enabled());
    EXPECT_FALSE(weapons[1]->Enabled());
}

}  // namespace
