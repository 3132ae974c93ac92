// Bones that break when the rider slams into things, the skeleton overlay that shows them, the panel that counts
// them, and the overlay's build command.
#include <algorithm>
#include <string>

#include "engine/animation/animation_player.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/characters/broken_bone_hud.hpp"
#include "game/characters/character_loader.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/injury_script.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "tests/game/characters/rider_test.hpp"

namespace RiderTests {
namespace {

// Fixture for the injury tests. Its helpers go through controller, so a world has to be built
// before Skeleton, Bone or anything that uses them is called.
class BonesTest : public RiderTest {
protected:
    RagdollSkeleton* Skeleton() const { return controller->GetComponent<RagdollSkeleton>(); }

    // Matches the name of the body that carries the script, not the name of the bone mesh hanging
    // under it, and returns the first match. A misspelt name therefore ends the test with that
    // name in the exception instead of handing back a null to trip over later.
    InjuryScript& Bone(const char* body) const {
        for (auto& ref : Skeleton()->Injuries()) {
            if (ref->object().Name() == body) {
                return *ref;
            }
        }
        throw std::runtime_error(body);
    }

    /// Releases the rider and drops it from 3 m onto the ground during a run.
    void DropRider() {
        // The world comes first because it supplies the controller used below. The run flag is set
        // before the rider is let go, since hits outside a run are not counted.
        BuildWorld(0);
        GameManager::inGameplay = true;
        controller->object().transform().SetPosition({0, 3, 0});
        controller->EnableRagdoll(true);
    }
};

TEST_F(BonesTest, ElevenBonesCanBreakAndTheirOverlayIsHidden) {
    BuildWorld();
    ASSERT_NE(Skeleton(), nullptr);
    EXPECT_TRUE(RagdollSkeleton::isSkeleton);
    ASSERT_EQ(Skeleton()->Injuries().size(), 11u);
    std::vector<int> types;
    for (auto& injury : Skeleton()->Injuries()) {
        types.push_back(static_cast<int>(injury->boneType));
        // Fatal on purpose: the next line follows boneMesh, so a missing mesh must stop the test
        // here.
        ASSERT_NE(injury->boneMesh.Get(), nullptr) << injury->object().Name();
        EXPECT_FALSE(injury->boneMesh->object().ActiveSelf()) << "hidden until a bone flashes";
        EXPECT_EQ(injury->ragdollSkeleton.Get(), Skeleton());
    }
    // The order of the injuries is not part of the rule, so the types are sorted first. Eleven
    // sorted values equal to 1, 2, ... 11 leave no room for a gap or for two bones sharing a type.
    std::sort(types.begin(), types.end());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(types[static_cast<size_t>(i)], i + 1);
    }
}

TEST_F(BonesTest, LandingHardBreaksABoneWithTheSlowMotionOfTheFirstBreak) {
    int hits = 0;
    std::vector<BoneTypes> broken;
    InjuryScript::OnBoneHit.Add([&hits] { ++hits; });
    RagdollSkeleton::BoneInjuredEvent.Add([&broken](BoneTypes bone) { broken.push_back(bone); });
    DropRider();
    float slowest = 1;
    // Slow motion is temporary, so the time scale is sampled after every frame and the lowest
    // value kept. A single reading at the end could find time already back at 1 and miss it.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        slowest = std::min(slowest, Engine::Time::Scale());
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(InjuryScript::lastHitTime, 1.0f);
    ASSERT_FALSE(broken.empty());
    EXPECT_TRUE(RagdollSkeleton::WasSlowMotion);
    EXPECT_FLOAT_EQ(slowest, 0.05f);
    // Long enough for the slow motion and the blinks to run out, so the checks below see the state
    // the rider is left in.
    RunSeconds(5);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f) << "time comes back";
    // An upper limit rather than an exact count, because a fall may break one bone or two. The
    // lower limit was already set by the check that broken is not empty.
    EXPECT_LE(Skeleton()->injuriesCounter, 2) << "the third break needs the body at 5 m/s";
    for (auto& injury : Skeleton()->Injuries()) {
        EXPECT_FALSE(injury->isBlinking);
        EXPECT_FALSE(injury->boneMesh->object().ActiveSelf()) << "hidden again once every blink has ended";
    }
}

/// The rider as the roster's characters ride it: the chosen model is grafted onto it on the first frames.
class RosterBonesTest : public BonesTest {
protected:
    // Both store entries are written before the world is built, so they are already in place when
    // the roster object comes up. The callback then adds the roster and the loader while the world
    // is being put together, and the four frames give the graft time to finish. Callers can read
    // controller->ragdollObject as the chosen model's as soon as this returns.
    void BuildRosterWorld(const std::string& chosen) {
        Engine::Store::SetInt("char_u_" + chosen, 1);
        Engine::Store::SetString("char_s", chosen);
        BuildWorld(0, [](SceneObject& rider) {
            Engine::Resources::LoadTemplate("Characters/CharacterRoster")->Instantiate();
            auto* ragdoll = rider.GetComponent<RagdollController>();
            ragdoll->useCharacterManager = true;
            auto& loader = rider.AddComponent<Game::Character::CharacterLoader>();
            // The loader is wired to the rider's existing Model child and to the same ragdoll
            // controller that has just been switched to the character manager.
            loader.animationContaigner = Engine::Ref<Engine::Transform>(rider.Find("Model")->transform());
            loader.ragdollController = ragdoll;
        });
        RunFrames(4);
    }

    /// The skeleton's bones are the chosen model's eleven, each pointing back at the rider's skeleton.
    void ExpectBonesOf(SceneObject& ragdoll) {
        // A failed ASSERT leaves this helper but not the test that called it. The count matters as
        // much as the loop: together they show that all eleven bones sit under the given ragdoll
        // and none is left over from another model.
        ASSERT_EQ(Skeleton()->Injuries().size(), 11u);
        for (auto& injury : Skeleton()->Injuries()) {
            ASSERT_TRUE(injury);
            EXPECT_TRUE(injury->object().IsChildOf(ragdoll)) << injury->object().Path();
            EXPECT_EQ(injury->ragdollSkeleton.Get(), Skeleton());
        }
    }
};

TEST_F(RosterBonesTest, TheOverlayFollowsEverySwappedInCharacterAndStaysOn) {
    // Same kind of entry as the helper writes for the racer, stored before the roster exists so
    // that the astronaut can be picked later in the test.
    Engine::Store::SetInt("char_u_astronaut", 1);
    BuildRosterWorld("racer");
    // Kept to be compared with the astronaut after the swap. Past the swap the pointer must not be
    // followed, because the racer's model is gone by then.
    SceneObject* racer = controller->ragdollObject.Get();
    ASSERT_NE(racer, nullptr);
    ExpectBonesOf(*racer);
    EXPECT_EQ(Skeleton()->bodyMesh->object().Path(), racer->Find("Pelvis/Chest/Chest Skin")->Path());
    EXPECT_EQ(Skeleton()->bodyTransparentMaterial->Name(), "RacerSuitXRay");
    EXPECT_TRUE(RagdollSkeleton::isSkeleton);

    auto& roster = *CharacterManager::Instance();
    // The reference in the loop matters: SelectCharacter gets the address of the roster's own
    // entry, while a copy would give it the address of a loop variable.
    for (auto& character : roster.Characters()) {
        if (character.prefsName == "astronaut") {
            roster.SelectCharacter(&character);
        }
    }
    RunFrames(4);
    SceneObject* astronaut = controller->ragdollObject.Get();
    ASSERT_NE(astronaut, racer);
    ExpectBonesOf(*astronaut);
    EXPECT_EQ(Skeleton()->bodyTransparentMaterial->Name(), "AstroSuitXRay");
    EXPECT_TRUE(RagdollSkeleton::isSkeleton) << "the racer's model went, the rider's skeleton stays";
    RunFrames(1);
    int ragdolls = 0;
    for (size_t i = 0; i < controller->object().ChildCount(); ++i) {
        // Looks at direct children of the rider, so a Ragdoll nested deeper inside a model would
        // not be counted.
        ragdolls += controller->object().Child(i).Name() == "Ragdoll" ? 1 : 0;
    }
    EXPECT_EQ(ragdolls, 1) << "the rider's own ragdoll gives way to the model's";

    GameManager::inGameplay = true;
    // Marks the one slow motion of the scene as used, so the injury below changes the material
    // without slowing time as well.
    RagdollSkeleton::WasSlowMotion = true;
    auto* chest = astronaut->Find("Pelvis/Chest/Chest Skin")->GetComponent<Engine::Renderer>();
    // Reports the injury straight to the skeleton, so the result does not depend on how a fall
    // turns out.
    Skeleton()->WasInjury(*astronaut->Find("Pelvis/Chest/Head")->GetComponent<InjuryScript>());
    EXPECT_EQ(chest->SharedMaterial()->Name(), "AstroSuitXRay") << "the astronaut turns see-through";
}

TEST_F(BonesTest, HitsOutsideARunOrAgainstTheVehicleBreakNothing) {
    int hits = 0;
    InjuryScript::OnBoneHit.Add([&hits] { ++hits; });
    DropRider();
    // The same 3 m drop that breaks a bone during a run. The flag goes off after the release but
    // before the first frame, so the run state is the one difference by the time the body lands.
    GameManager::inGameplay = false;
    RunSeconds(2);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Skeleton()->injuriesCounter, 0);
}

TEST_F(BonesTest, ATumblingBodyHitsNothingUntilItMeetsSomethingElse) {
    // Thrown high above the ground, each time in a different spin: limbs fling against each other, but the body's
    // own parts are never a hit.
    UseVariant(MultiProjectTypeEnum::Talvessa);
    const Vec3 spins[] = {{0, 0, 0}, {12, 0, 0}, {0, 14, 6}, {-9, 4, 15}, {20, -18, 11}};
    for (const Vec3& spin : spins) {
        int hits = 0;
        InjuryScript::OnBoneHit.Add([&hits] { ++hits; });
        BuildWorld(0);
        GameManager::inGameplay = true;
        // High enough to keep the ground out of it. With ordinary gravity, two seconds at 8 m/s
        // upward end about 4 m lower than they began: 8 * 2 - 9.81 * 2 * 2 / 2 = -3.6.
        controller->object().transform().SetPosition({0, 300, 0});
        controller->EnableRagdoll(true);
        // Set after the ragdoll is enabled. Every body gets the same spin about its own centre, so
        // the joints have to drag the limbs round and they are flung against each other.
        for (auto& body : controller->ragdollChildsRigids) {
            body->SetVelocity({0, 8, 20});
            body->SetAngularVelocity(spin);
        }
        RunSeconds(2);
        EXPECT_EQ(hits, 0) << "spin " << spin.x << " " << spin.y << " " << spin.z;
        EXPECT_EQ(Skeleton()->injuriesCounter, 0);
        // The handler refers to this pass's hits, which ends with the pass. Without clearing, the
        // next pass would still call it through a dead reference.
        InjuryScript::OnBoneHit.Clear();
    }
}

// Each refusal is set up so that one rule alone can cause it: first the two running blinks, then
// the rest after a blink, then the speed of the body. The last call meets all three and is
// accepted, which shows that the earlier refusals left nothing behind on the shin.
TEST_F(BonesTest, BreakDecisionFollowsTheLimitsOfTheGame) {
    BuildWorld();
    GameManager::inGameplay = true;
    RagdollSkeleton::WasSlowMotion = true;  // Another effect has already slowed time in this scene.
    auto* skeleton = Skeleton();
    skeleton->WasInjury(Bone("Head"));
    skeleton->WasInjury(Bone("Chest"));
    EXPECT_EQ(skeleton->activeInjuries, 2);
    skeleton->WasInjury(Bone("LeftShin"));
    EXPECT_EQ(skeleton->activeInjuries, 2) << "two blinks at most at once";
    EXPECT_FALSE(Bone("LeftShin").isBroken) << "and the refused hit is not remembered";
    EXPECT_EQ(Engine::Time::Scale(), 1.0f) << "no second slow motion in a scene";
    // Lets both blinks end. The next attempt follows at once and so falls inside the second of
    // rest; the 1.1 s after it step just past that second.
    RunSeconds(2.5);
    EXPECT_EQ(skeleton->activeInjuries, 0);
    skeleton->WasInjury(Bone("LeftShin"));
    EXPECT_FALSE(Bone("LeftShin").isBlinking) << "a second of rest after a blink";
    RunSeconds(1.1);
    skeleton->WasInjury(Bone("LeftShin"));
    EXPECT_FALSE(Bone("LeftShin").isBlinking) << "the third break needs the body at 5 m/s";
    controller->EnableRagdoll(true);
    // 6 m/s is above the 5 m/s the third break asks for. The ragdoll is enabled first, so the
    // speed is given to a released body.
    controller->ragdollMainRigid->SetVelocity({0, 0, 6});
    skeleton->WasInjury(Bone("LeftShin"));
    EXPECT_TRUE(Bone("LeftShin").isBlinking);
}

TEST_F(BonesTest, AWinEndsTheFlashingAndRestoresTheBody) {
    BuildWorld();
    GameManager::inGameplay = true;
    RagdollSkeleton::WasSlowMotion = true;
    auto* chest = controller->ragdollObject->Find("Pelvis/Chest/Chest Skin")->GetComponent<Engine::Renderer>();
    // Remembered before the injury, so that the end of the test can ask for the very same material
    // object and not just one that looks alike.
    const auto* standard = chest->SharedMaterial();
    Skeleton()->WasInjury(Bone("Head"));
    EXPECT_NE(chest->SharedMaterial(), standard) << "see-through while the bone flashes";
    EXPECT_TRUE(Bone("Head").boneMesh->object().ActiveSelf());
    EXPECT_EQ(Bone("Head").boneMesh->GetMaterial().MainColor(), (Engine::Color{1, 0, 0, 1}));
    // The win arrives while the head is still flashing. Body material, visibility of the bone and
    // its colour are checked one by one, because the flash changes all three and each has to be
    // put back.
    GameManager::win = true;
    RunSeconds(0.3);
    EXPECT_EQ(chest->SharedMaterial(), standard);
    EXPECT_FALSE(Bone("Head").boneMesh->object().ActiveSelf());
    EXPECT_EQ(Bone("Head").boneMesh->GetMaterial().MainColor(), Skeleton()->boneColor);
}

TEST_F(BonesTest, ABlinkLeavesEverySlotOfTheRiderFilledAndTheBoneItsOwnColour) {
    BuildWorld();
    GameManager::inGameplay = true;
    RagdollSkeleton::WasSlowMotion = true;
    std::vector<Engine::Renderer*> renderers;
    // Gathered before the blink starts, so the same renderers are followed through every frame,
    // including any whose materials are swapped on the way.
    controller->object().FindAllInChildren(renderers, true);
    Skeleton()->WasInjury(Bone("Head"));
    Skeleton()->WasInjury(Bone("Chest"));
    auto& head = *Bone("Head").boneMesh;
    const Engine::Material* ownCopy = &head.GetMaterial();
    bool sawRed = false;
    bool sawBoneColour = false;
    // Ends when the last blink does. The limit of 200 frames keeps a blink that never ends from
    // hanging the test; the check of activeInjuries after the loop tells the two endings apart.
    for (int frame = 0; frame < 200 && Skeleton()->activeInjuries > 0; ++frame) {
        RunFrames(1);
        for (auto* renderer : renderers) {
            for (auto* slot : renderer->Materials()) {
                ASSERT_NE(slot, nullptr) << renderer->object().Path() << " at frame " << frame;
            }
        }
        ASSERT_EQ(head.Materials()[0], ownCopy) << "the flashing bone keeps the copy it flashes in";
        // The bone alternates between two colours and one frame shows just one of them, so each
        // flag stays set once its colour has been seen.
        sawRed = sawRed || ownCopy->MainColor() == Engine::Color{1, 0, 0, 1};
        sawBoneColour = sawBoneColour || ownCopy->MainColor() == Skeleton()->boneColor;
    }
    EXPECT_EQ(Skeleton()->activeInjuries, 0);
    EXPECT_TRUE(sawRed && sawBoneColour);
    EXPECT_EQ(Bone("Chest").boneMesh->SharedMaterial(), head.SharedMaterial()) << "the bones' shared look is one";
    // Sharing one look must not mean sharing one copy: if the chest used the head's, colouring one
    // bone would colour the other.
    EXPECT_NE(Bone("Chest").boneMesh->Materials()[0], ownCopy);
}

TEST_F(BonesTest, LastHitTimeStartsAgainWithTheNextLevel) {
    // A leftover from an earlier level, set before the world is built so that building it has
    // something to reset.
    InjuryScript::lastHitTime = 42;
    BuildWorld();
    EXPECT_EQ(InjuryScript::lastHitTime, 0.0f) << "a time of the last level would hold the next one's braking";
}

TEST_F(BonesTest, BuildCommandHangsTheSkeletonModelOnTheRagdollsBodies) {
    BuildWorld();
    // What the shipped rider carries, bone by bone.
    std::vector<std::pair<std::string, Vec3>> shipped;
    for (auto& injury : Skeleton()->Injuries()) {
        // Names and positions are copied out because the build replaces these meshes. They are
        // stored in the order of Injuries(), and the comparison below walks the same order by
        // index.
        shipped.emplace_back(injury->boneMesh->object().Name(), injury->boneMesh->transform().LocalPosition());
    }
    // The skeleton model is authored in the ragdoll's rest pose and place.
    auto& source = Engine::Resources::LoadTemplate("Characters/Rider/Skeleton")->Instantiate();
    // With the source placed exactly over the ragdoll, each bone hung under its body should get
    // the same local position as the shipped one, to within 1e-4.
    source.transform().SetPose(controller->ragdollObject->transform().Position(),
                               controller->ragdollObject->transform().Rotation());
    Skeleton()->skeletonSource = &source.transform();
    std::vector<std::string> log;
    Engine::Console::MessageLogged().Add(
        [&log](const std::string& text, const std::string&, Engine::LogType) { log.push_back(text); });
    Skeleton()->AddSkelleton();
    RunFrames(1);
    ASSERT_EQ(Skeleton()->bones.size(), 11u);
    size_t i = 0;
    for (auto& injury : Skeleton()->Injuries()) {
        Engine::SceneObject& bone = injury->boneMesh->object();
        EXPECT_EQ(bone.Name(), shipped[i].first);
        EXPECT_LT(Vec3::Distance(bone.transform().LocalPosition(), shipped[i].second), 1e-4f) << bone.Name();
        EXPECT_EQ(bone.Parent(), &injury->object()) << "under its body";
        EXPECT_EQ(injury->object().Child(0).Name(), bone.Name()) << "as its first child";
        ++i;
    }
    EXPECT_EQ(Bone("Pelvis").probability, 0.5f);
    EXPECT_EQ(Bone("Chest").probability, 0.5f);
    EXPECT_EQ(Bone("Head").probability, 1.0f);
    EXPECT_NE(Bone("LeftForeArm").boneMesh->object().Find("dlon_L CFXM"), nullptr) << "the hand hangs on the forearm";
    // Passes when no logged line mentions a missing part or a body without a join row, so the
    // build has to be complete as well as correct in place.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("missing") != std::string::npos || line.find("No bJoin") != std::string::npos;
    }));

    Skeleton()->AddSkelleton();  // A rebuild leaves one set.
    RunFrames(1);
    int meshes = 0;
    for (auto& injury : Skeleton()->Injuries()) {
        for (size_t c = 0; c < injury->object().ChildCount(); ++c) {
            // Counts the marked meshes directly under each body. One set gives 11; if the rebuild
            // had left the first set hanging, the count would be 22.
            meshes += injury->object().Child(c).Name().find("CFXM") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_EQ(meshes, 11);
}

TEST_F(BonesTest, BuildWithoutSourceSaysSoAndAnUnknownBodyIsReportedAndSkipped) {
    BuildWorld();
    std::vector<std::string> log;
    Engine::Console::MessageLogged().Add(
        [&log](const std::string& text, const std::string&, Engine::LogType) { log.push_back(text); });
    Skeleton()->AddSkelleton();
    EXPECT_NE(std::find(log.begin(), log.end(), "NO SkeletonSource!!!"), log.end());
    EXPECT_TRUE(Skeleton()->bones.empty());

    // Emptied so that the search below can match messages of the second build alone.
    log.clear();
    // Without the pelvis row the build still goes through the other bodies: 11 - 1 = 10 bones.
    Skeleton()->bonesJoin.erase(Skeleton()->bonesJoin.begin());  // No row for the pelvis.
    auto& source = Engine::Resources::LoadTemplate("Characters/Rider/Skeleton")->Instantiate();
    Skeleton()->skeletonSource = &source.transform();
    Skeleton()->AddSkelleton();
    EXPECT_NE(std::find(log.begin(), log.end(), "No bJoin: Pelvis"), log.end());
    EXPECT_EQ(Skeleton()->bones.size(), 10u);
}

TEST_F(BonesTest, ModelAndRagdollCompareAsTheSameHierarchy) {
    BuildWorld();
    std::vector<std::string> log;
    Engine::Console::MessageLogged().Add(
        [&log](const std::string& text, const std::string&, Engine::LogType) { log.push_back(text); });
    EXPECT_TRUE(
        CheckModelChilds::CheckModels(controller->anim->transform(), controller->ragdollObject->transform(), false))
        << "the overlay marked CFXM is no difference";
    // The verdict is expected as the last message, after any details of the comparison.
    EXPECT_NE(log.back().find("GOOD! Model and Ragdoll"), std::string::npos);
    // A mismatch made on purpose: the whole model against the ragdoll from its pelvis down, so the
    // two trees start at different levels.
    EXPECT_FALSE(CheckModelChilds::CheckModels(controller->anim->transform(),
                                               controller->ragdollObject->Find("Pelvis")->transform(), true));
    EXPECT_NE(log.back().find("FAIL! Model and Pelvis"), std::string::npos);
}

class BrokenBonePanelTest : public RiderTest {
protected:
    void BuildPanel(int pictures) {
        StartWithScene("Panel", [this, pictures] {
            auto& panel = SceneObject::Create("Panel");
            hud = &panel.AddComponent<BrokenBoneHud>();
            for (int i = 0; i < pictures; ++i) {
                auto& picture = SceneObject::Create("Bone", &panel);
                // The remainder keeps the type within 1 to 11. With 12 pictures, picture 11 gets 1
                // + 11 % 11 = 1, the same bone as picture 0, which gives the tests a bone drawn
                // twice.
                hud->bones.push_back({&picture.AddComponent<Engine::Image>(), static_cast<BoneTypes>(1 + i % 11)});
            }
            hud->damageValueText = &SceneObject::Create("Damage", &panel).AddComponent<Engine::Text>();
            // The bonus text has a parent of its own, so the whole line can be hidden without
            // touching the panel.
            auto& line = SceneObject::Create("BonusLine", &panel);
            hud->bonusValueText = &SceneObject::Create("Bonus", &line).AddComponent<Engine::Text>();
        });
        RunFrames(1);
    }
    BrokenBoneHud* hud = nullptr;
};

TEST_F(BrokenBonePanelTest, BrokenBonesTurnRedAndCountAsDamageOnce) {
    BuildPanel(12);
    EXPECT_EQ(hud->damageValueText->text, "0%");
    EXPECT_EQ(hud->damageValueText->color, Engine::Color::White());
    EXPECT_FALSE(hud->bonusValueText->object().Parent()->ActiveSelf()) << "no bonus, no line";
    const uint64_t drawnSkull = hud->bones[0].image->Version();
    RagdollSkeleton::BoneInjuredEvent.Raise(BoneTypes::Skull);
    RagdollSkeleton::BoneInjuredEvent.Raise(BoneTypes::Chest);
    // The chest is reported twice on purpose; the second report must not raise the count.
    RagdollSkeleton::BoneInjuredEvent.Raise(BoneTypes::Chest);
    RunSeconds(1.5);
    EXPECT_EQ(BrokenBoneHud::damagedBones.size(), 2u);
    // The divisor is the number of pictures, not of different bones: 2 * 100 / 12 = 16.67, shown
    // as 16. Dividing by the 11 bones would give 18.
    EXPECT_EQ(hud->damageValueText->text, "16%") << "2 of 12, cut toward zero";
    EXPECT_EQ(hud->damageValueText->color, hud->brokenBoneColor);
    EXPECT_EQ(hud->bones[0].image->color, hud->brokenBoneColor);
    EXPECT_GT(hud->bones[0].image->Version(), drawnSkull) << "the red is drawn on the panel, not only stored";
    EXPECT_EQ(hud->bones[11].image->color, Engine::Color::White()) << "only the first picture of a bone flashes";
    hud->Refreshe();
    EXPECT_EQ(hud->bones[11].image->color, hud->brokenBoneColor) << "a refresh paints all of them";
    // Picture 2 has type 3, which none of the events named, so even a full refresh leaves it
    // white.
    EXPECT_EQ(hud->bones[2].image->color, Engine::Color::White());
}

TEST_F(BrokenBonePanelTest, HiddenPanelNeitherFlashesNorCounts) {
    BuildPanel(11);
    hud->object().SetActive(false);
    RagdollSkeleton::BoneInjuredEvent.Raise(BoneTypes::Pelvis);
    RunSeconds(1.5);
    // Shown again before reading, so that a panel which merely put the event off would be caught
    // here.
    hud->object().SetActive(true);
    EXPECT_TRUE(BrokenBoneHud::damagedBones.empty());
    EXPECT_EQ(hud->damageValueText->text, "0%");
}

TEST_F(BrokenBonePanelTest, PanelWithoutPicturesReadsNoDamage) {
    // No pictures means a total of zero, from which no share can be worked out; the text must
    // still read 0%.
    BuildPanel(0);
    RagdollSkeleton::BoneInjuredEvent.Raise(BoneTypes::Pelvis);
    RunFrames(2);
    EXPECT_EQ(hud->damageValueText->text, "0%");
}

}  // namespace
}  // namespace RiderTests
