// The skeleton overlay in play: which hits break bones, the slow motion of the first break and the red flashes.
#include "game/characters/ragdoll_skeleton.hpp"

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_variants.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/sfx_manager.hpp"

// The nested row type is registered on its own, with NoBase, as it is a plain struct and no
// component.
ENGINE_TYPE(RagdollSkeleton::BonesJoin, Engine::NoBase, FIELDS(ragdollBoneNames, skeletonBoneName));
ENGINE_TYPE(RagdollSkeleton, Engine::Component,
            FIELDS(skeletonSource, separator, bonesJoin, tPoseGO, bones, bodyMesh, bodyStandardMaterial,
                   bodyTransparentMaterial, replace2Materials, bodyStandardMaterial2, bodyTransparentMateria2,
                   disableSkeleton1, boneColor),
            METHODS(StartSlowMotion, AddSkelleton, RemoveSkeleton, Clear, ChangeMaterials, ApplyRagdollSkeletonScript));
ENGINE_TYPE(CheckModelChilds, Engine::Component, FIELDS(model1, model2));

using namespace RagdollVariants;
using enum MultiProject::MultiProjectTypeEnum;
using MultiProject::IsCurrent;
using MultiProject::VariantSet;

namespace {

/// The break's slow motion plays only on the intro's paced starts.
constexpr VariantSet kPacedSlowMotion{Olvenna, Hestrel, Gravold};

constexpr float kSlowMotionFloor = 0.05f;  ///< Time scale.
// Falling from 1 to 0.05 at this rate takes 0.95 / 60, about 0.016 real seconds, so roughly one
// frame at 60 frames a second.
constexpr float kSlowMotionFall = 60;      ///< Time scale per real second.
constexpr float kSlowMotionRise = 15;      ///< Time scale per real second.
constexpr float kSlowMotionRiseFloor = 0.2f;
constexpr double kSlowMotionHold = 1.5;  ///< Real seconds.
constexpr float kSkeletonZoom = 0.4f;    ///< The camera's offset during the slow motion.
// Start value of a blink's clock. Each flash takes 2.2 intervals off it and waits 2.3, so a blink
// lasts a little over two real seconds.
constexpr float kFlashClock = 2;
constexpr float kBlinkVolume = 0.5f;
const Engine::Color kRed{1, 0, 0, 1};

// Break delays run on the real clock, so the slow motion that a break starts does not stretch
// them.
float Real() {
    return static_cast<float>(Engine::Time::RealTime());
}

// Flashes quicken as the clock t runs down: t = 2 gives a share of 1/3 and about 0.117 s, t = 0 a
// share of 1 and 0.05 s. Above t = 3 the share turns negative and the interval stays at 0.15 s.
float FlashInterval(float t) {
    const float share = 1 - t / 3;
    return share < 0 ? 0.15f : 0.15f - 0.1f * std::min(1.0f, share);
}

void Colour(Engine::Renderer& renderer, Engine::Color colour) {
    renderer.GetMaterial().SetColor("_Color", colour);
}

}  // namespace

void RagdollSkeleton::OnCreate() {
    // The flag is static, so each skeleton created clears it, and the next accepted break may slow
    // time again.
    WasSlowMotion = false;
    ++living_;
    GatherInjuries(object());
    ragdollController_ = GetComponent<RagdollController>();
    isSkeleton = true;
    CharacterManager::CharacterLoadedEvent.Add(*this, &RagdollSkeleton::CharacterLoaded);
    if (IsCurrent(Talvessa)) {
        // Must follow the assignment of isSkeleton above, which would overwrite the answer. The
        // event repeats the reading once the plugins have initialized.
        ReadReviewState();
        QSPluginsBinding::InitializationEvent.Add(*this, &RagdollSkeleton::ReadReviewState);
    }
}

void RagdollSkeleton::OnDestroy() {
    // A character model carries a skeleton of its own, and goes when another is chosen; the rider's stays.
    if (--living_ == 0) {
        isSkeleton = false;
    }
    CharacterManager::CharacterLoadedEvent.Remove(*this, &RagdollSkeleton::CharacterLoaded);
    QSPluginsBinding::InitializationEvent.Remove(*this, &RagdollSkeleton::ReadReviewState);
}

void RagdollSkeleton::GatherInjuries(Engine::SceneObject& root) {
    injuries.clear();
    std::vector<InjuryScript*> found;
    // The search takes inactive objects too, so injuries on a model that is switched off are still
    // found.
    root.FindAllInChildren(found, true);
    for (auto* injury : found) {
        injuries.emplace_back(injury);
    }
}

void RagdollSkeleton::CharacterLoaded(CharacterContaigner* model) {
    if (model && ragdollController_ && ragdollController_->useCharacterManager) {
        FollowModel(*model);
    }
}

// Order matters: TakeBodyLook may search tPoseGO for a mesh, and ApplyRagdollSkeletonScript walks
// it, so it is set first. Afterwards the model's injuries report to this skeleton and no longer to
// the model's own.
void RagdollSkeleton::FollowModel(CharacterContaigner& model) {
    // The T-pose object wins when the model has one; with neither object the rider keeps its
    // present look and injuries.
    Engine::SceneObject* ragdoll = model.characterTpos ? model.characterTpos.Get() : model.ragdollObject.Get();
    if (!ragdoll) {
        return;
    }
    tPoseGO = Engine::Ref<Engine::SceneObject>(*ragdoll);
    TakeBodyLook(model.GetComponent<RagdollSkeleton>());
    GatherInjuries(*ragdoll);
    ApplyRagdollSkeletonScript();
    SetBonesVisible(!disableSkeleton1);
}

void RagdollSkeleton::TakeBodyLook(const RagdollSkeleton* look) {
    if (!look) {
        // A model without a look of its own: its first mesh, in whatever it wears.
        bodyMesh = nullptr;
        // FillBodyLook fills only empty fields, so the old model's materials have to go first. The
        // see-through ones stay empty, and SetBodyLook then leaves the body's material as it is
        // during a blink.
        bodyStandardMaterial = bodyTransparentMaterial = nullptr;
        bodyStandardMaterial2 = bodyTransparentMateria2 = nullptr;
        bones.clear();
        FillBodyLook();
        return;
    }
    bodyMesh = look->bodyMesh;
    bodyStandardMaterial = look->bodyStandardMaterial;
    bodyTransparentMaterial = look->bodyTransparentMaterial;
    replace2Materials = look->replace2Materials;
    bodyStandardMaterial2 = look->bodyStandardMaterial2;
    bodyTransparentMateria2 = look->bodyTransparentMateria2;
    bones = look->bones;
}

void RagdollSkeleton::ReadReviewState() {
    if (IsCurrent(Talvessa)) {
        isSkeleton = !QSPluginsBinding::isInReview;
    }
}

RagdollSkeleton::Limits RagdollSkeleton::LimitsOfVariant() {
    // Virelle is asked first, so its row holds whatever kThrown contains.
    if (IsCurrent(Virelle)) {
        return {3, 3.5f, 6};
    }
    if (kThrown.HasCurrent()) {
        return {3, 2, 10000};
    }
    return {2, 5, 6};
}

// Variants outside the paced set always play it; those inside ask the intro.
bool RagdollSkeleton::PlaysSlowMotion() const {
    return !kPacedSlowMotion.HasCurrent() || AnimationBeginningGame::SlowMotionEnabled();
}

// The checks run from cheap refusals to effects: an inactive rider, the delay and the two caps,
// then speed. Slow motion is settled before the body mesh is looked at, so a rider without one can
// still slow time but never blinks, counts a break or raises the event.
void RagdollSkeleton::WasInjury(InjuryScript& injury) {
    if (!object().ActiveInHierarchy()) {
        return;
    }
    const Limits limits = LimitsOfVariant();
    if (Real() < injuriesDelay || injuriesCounter >= limits.mostBreaks || activeInjuries == limits.mostBlinks) {
        return;
    }
    const auto* rider = ragdollController_.Get();
    const float speed = rider && rider->ragdollMainRigid ? rider->ragdollMainRigid->Velocity().Length() : 0;
    // Speed matters only once as many bones have broken as may blink together. With limits {2, 5,
    // 6} a hit at speed 3 can break the first and second bone, while the third to sixth need at
    // least 5. A rider without a main body counts as standing still.
    if (speed < limits.minimumSpeed && injuriesCounter >= limits.mostBlinks) {
        return;
    }
    if (!WasSlowMotion) {
        if (PlaysSlowMotion()) {
            StartSlowMotion();
        }
        // Set even when the intro refused the slow motion, so a later break does not make up for
        // it.
        WasSlowMotion = true;
    }
    if (!bodyMesh || (IsCurrent(Talvessa) && !isSkeleton)) {
        return;
    }
    // isBlinking is taken back at the end of the blink; isBroken stays set.
    injury.isBlinking = true;
    injury.isBroken = true;
    StartRoutine(BlinkigCoro(&injury), "BlinkigCoro");
    if (BoneInjuredEvent.Count() > 0) {
        BoneInjuredEvent.Raise(injury.boneType);
    }
}

// Neither asks PlaysSlowMotion nor sets WasSlowMotion; WasInjury does both around this call.
void RagdollSkeleton::StartSlowMotion() {
    StartRoutine(SlowMotionCoro(), "SlowMotionCoro");
}

// Drops the time scale, holds it, then raises it to 1. Every wait and step uses unscaled time, as
// the routine itself slows the scaled clock.
Engine::Routine RagdollSkeleton::SlowMotionCoro() {
    float scale = Engine::Time::Scale();
    if (!GameManager::win) {
        if (auto* sounds = SfxManager::Instance()) {
            sounds->PlaySound(Engine::Random::Value() < 0.5f ? SfxManager::ClipType::brokenBone1
                                                             : SfxManager::ClipType::brokenBone2);
        }
    }
    const bool zoom = kThrown.HasCurrent();
    if (zoom) {
        CameraMove::ZoomIn = kSkeletonZoom;
    }
    // The clamp returns the floor itself once the fall passes it, which is what ends the loop. The
    // body runs at least once, so a scale already at the floor still waits one frame.
    do {
        co_await Engine::NextFrame();
        scale = Engine::Math::Clamp(scale - kSlowMotionFall * Engine::Time::UnscaledDelta(), kSlowMotionFloor, 1.0f);
        Engine::Time::SetScale(scale);
    } while (scale > kSlowMotionFloor);
    Engine::Time::SetScale(kSlowMotionFloor);
    co_await Engine::RealSeconds{kSlowMotionHold};
    if (zoom) {
        CameraMove::ZoomIn = 1;
    }
    // Read again because other code may have set the scale during the hold; at 1 or more the rise
    // is skipped.
    scale = Engine::Time::Scale();
    while (scale < 1) {
        scale =
            Engine::Math::Clamp(scale + kSlowMotionRise * Engine::Time::UnscaledDelta(), kSlowMotionRiseFloor, 1.0f);
        Engine::Time::SetScale(scale);
        co_await Engine::NextFrame();
    }
    Engine::Time::SetScale(1);
}

// One blink of one bone. Several may run at once and share the body look and the counters, so only
// the last to end restores the body. The injury is held by Ref and tested again after the waits.
Engine::Routine RagdollSkeleton::BlinkigCoro(Engine::Ref<InjuryScript> injury) {
    if (!GameManager::win) {
        if (auto* sounds = SfxManager::Instance()) {
            sounds->PlayRagdollHit(kBlinkVolume);
        }
    }
    ++injuriesCounter;
    ++activeInjuries;
    float t = kFlashClock;
    Engine::Ref<Engine::Renderer> bone = injury && injury->boneMesh ? injury->boneMesh.Get() : nullptr;
    if (bone) {
        bone->GetMaterial();  // A copy of its own, so that no other bone changes colour.
    }
    SetBodyLook(true);
    SetBonesVisible(true);
    // A win is looked for before and after each wait. Every way out is a break, so the clean-up
    // below the loop runs in each case.
    while (true) {
        const float interval = FlashInterval(t);
        if (bone) {
            Colour(*bone, kRed);
        }
        SetBodyLook(true);
        if (GameManager::win) {
            break;
        }
        // Red is held 1.3 times as long as the bone's own colour.
        co_await Engine::RealSeconds{1.3 * interval};
        if (bone) {
            Colour(*bone, boneColor);
        }
        if (GameManager::win) {
            break;
        }
        co_await Engine::RealSeconds{interval};
        // From t = 2 the first flash takes off 2.2 * 0.117, about 0.26, leaving 1.74.
        t -= 2.2f * interval;
        if (GameManager::win || t <= 0) {
            break;
        }
    }
    if (bone) {
        Colour(*bone, boneColor);
    }
    --activeInjuries;
    if (activeInjuries <= 0) {
        SetBodyLook(false);
        if (disableSkeleton1) {
            SetBonesVisible(false);
        }
    }
    if (injury) {
        injury->isBlinking = false;
    }
    // The pause counts from the end of a blink, not from the hit, and grows to two seconds from
    // the fourth break on. Before the first blink has ended the delay holds nothing back, so
    // blinks can overlap up to their cap.
    injuriesDelay = Real() + (injuriesCounter >= 4 ? 2.0f : 1.0f);
}

// The body mesh comes first and is taken whatever it wears; without it the list is empty.
std::vector<Engine::Renderer*> RagdollSkeleton::BodyRenderers() const {
    std::vector<Engine::Renderer*> body;
    if (!bodyMesh) {
        return body;
    }
    body.push_back(bodyMesh.Get());
    // A body of separate pieces: every piece that wears one of the body's looks changes with it.
    Engine::SceneObject* model =
        tPoseGO ? tPoseGO.Get()
                : (ragdollController_ && ragdollController_->ragdollObject ? ragdollController_->ragdollObject.Get()
                                                                           : nullptr);
    if (!model) {
        return body;
    }
    std::vector<Engine::Renderer*> pieces;
    model->FindAllInChildren(pieces, true);
    for (auto* piece : pieces) {
        // Shared materials are compared because a renderer's own copy would not be the same object
        // as the look.
        if (piece != bodyMesh.Get() && BodyLookSlot(piece->SharedMaterial()) >= 0) {
            body.push_back(piece);
        }
    }
    return body;
}

// Both the standard and the see-through material match, so a piece is recognised in either state.
// Null is refused first, or a piece without a material would match a look that is not set.
int RagdollSkeleton::BodyLookSlot(const Engine::Material* material) const {
    if (!material) {
        return -1;
    }
    if (material == bodyStandardMaterial.Get() || material == bodyTransparentMaterial.Get()) {
        return 0;
    }
    if (replace2Materials && (material == bodyStandardMaterial2.Get() || material == bodyTransparentMateria2.Get())) {
        return 1;
    }
    return -1;
}

void RagdollSkeleton::SetBodyLook(bool seeThrough) {
    Engine::Material* first = seeThrough ? bodyTransparentMaterial.Get() : bodyStandardMaterial.Get();
    Engine::Material* second = seeThrough ? bodyTransparentMateria2.Get() : bodyStandardMaterial2.Get();
    for (auto* renderer : BodyRenderers()) {
        std::vector<Engine::Material*> slots = renderer->Materials();
        if (slots.empty()) {
            continue;
        }
        // The body mesh changes by slot position. A separate piece changes only its slot 0, by
        // whichever look it wears there, so a piece in the second look gets the second material.
        if (renderer == bodyMesh.Get()) {
            if (first) {
                slots[0] = first;
            }
            if (replace2Materials && second && slots.size() > 1) {
                slots[1] = second;
            }
        } else {
            Engine::Material* look = BodyLookSlot(slots[0]) == 0 ? first : second;
            if (look) {
                slots[0] = look;
            }
        }
        renderer->SetMaterials(slots);
    }
}

// Works through the injuries and not through `bones`, so a bone mesh shows only if an injury
// points at it.
void RagdollSkeleton::SetBonesVisible(bool visible) {
    for (auto& injury : injuries) {
        if (injury && injury->boneMesh) {
            injury->boneMesh->object().SetActive(visible);
        }
    }
}
