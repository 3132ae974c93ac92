/*
 * Swaps the rider's body for the chosen character's model. The roster's selection event starts a
 * template load, and the loaded root is then grafted in a fixed order: carried objects move to
 * safety, the previous model goes, recorded objects are re-attached to the new model, and its
 * parts move into the rider's holder. The roster hears of the result either way. A failed load
 * clears the current character and, one frame later, may select a free one, which comes back
 * through the same event.
 */
#include "game/characters/character_loader.hpp"

#include <fmt/format.h>

#include "engine/core/console.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/character_contaigner.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/template_loader.hpp"

using Game::Character::CharacterLoader;
using Game::Character::TransformValues;

ENGINE_TYPE(CharacterContaigner, Engine::Component,
            FIELDS(character, characterTpos, ragdollObject, ragdollMainRigid, ragdollChest, ragdollHead));
ENGINE_TYPE(Game::Character::CharacterLoader, Engine::Component, NAME("Game.Character.CharacterLoader"),
            FIELDS(editorCharacterTestName, animationContaigner, ragdollController, transformReparentHelper,
                   transformReparentObjectHelper));

namespace {

/// Effects attached to the rider carry this mark in their name or at the end of their tag; they outlive a swap.
bool IsRiderEffect(const Engine::SceneObject& object) {
    // The name may hold the mark anywhere, the tag only at its end: a tag "SparksCFXM" counts,
    // "CFXMSparks" does not.
    return object.Name().find("CFXM") != std::string::npos || object.Tag().ends_with("CFXM");
}

/// The world pose is kept while moving under `parent`; then the local place is that of `like`, scale unchanged.
void PutUnderLike(Engine::Transform& t, Engine::Transform& parent, const Engine::Transform& like) {
    t.SetParent(&parent, true);
    t.SetLocalPosition(like.LocalPosition());
    t.SetLocalRotation(like.LocalRotation());
}

// Puts one recorded object back inside `root`. With `useOrigin` the carried object itself is
// moved; when there is none, the like-named object already in the model is used.
bool TryReparent(Engine::SceneObject* root, const TransformValues& value, bool useOrigin) {
    if (!root) {
        return false;
    }
    Engine::Transform* target = useOrigin ? value.originTransform.Get() : nullptr;
    if (!target) {
        target = Extensions::FindChildRecursively(root->transform(), value.transName);
    }
    if (!target) {
        return false;
    }
    // The parent is looked up in the same model. If the name is missing there, nothing moves, so a
    // carried object stays under the loader, where SaveCarriedObjects left it.
    Engine::Transform* parent = Extensions::FindChildRecursively(root->transform(), value.parentName);
    if (!parent) {
        return false;
    }
    value.RestoreTransform(*target, *parent);
    return true;
}

}  // namespace

TransformValues::TransformValues(Engine::Transform& t, bool carried)
    : transName(t.object().Name()),
      parentName(t.Parent() ? t.Parent()->object().Name() : std::string()),
      localPosition(t.LocalPosition()),
      localRotation(t.LocalRotation()),
      localScale(t.LocalScale()) {
    if (carried) {
        originTransform = Engine::Ref<Engine::Transform>(t);
    }
}

void TransformValues::TrySafeParent(Engine::Transform& parent) const {
    if (auto* origin = originTransform.Get()) {
        origin->SetParent(&parent, true);
    }
}

void TransformValues::RestoreTransform(Engine::Transform& t, Engine::Transform& parent) const {
    // Reparenting with the world pose kept rewrites the local values, so the recorded ones have to
    // be set after it.
    t.SetParent(&parent, true);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
}

// Each record is applied twice: a carried object goes to the animated model, while the ragdoll
// model poses its own object of that name. Failures are ignored, so a model that lacks one name
// still gets the others.
void CharacterContaigner::TryCustomReparent(const std::vector<TransformValues>& values) {
    for (const auto& value : values) {
        TryReparent(character.Get(), value, true);
        TryReparent(characterTpos.Get(), value, false);
    }
}

void CharacterContaigner::TrySaveCustomReparentes(const std::vector<TransformValues>& values,
                                                  Engine::Transform& safeParent) {
    for (const auto& value : values) {
        value.TrySafeParent(safeParent);
    }
}

void CharacterLoader::OnCreate() {
    templateLoader_ =
        Engine::Ref<GameCore::Utils::TemplateLoader>(object().AddComponent<GameCore::Utils::TemplateLoader>());
    // Places are recorded once, while the default rider is still whole. Every later model is posed
    // from these values, not from the model before it.
    for (auto& helper : transformReparentHelper) {
        if (helper) {
            recordedValues_.emplace_back(*helper, false);
        }
    }
    for (auto& helper : transformReparentObjectHelper) {
        if (helper) {
            recordedValues_.emplace_back(*helper, true);
        }
    }
    CharacterManager::CharacterSelectedStateEvent.Add(*this, &CharacterLoader::CharacterSelected);
}

void CharacterLoader::OnStart() {
    if (auto* roster = CharacterManager::Instance()) {
        // Forced, because an unforced choice of the character already current raises no event, and
        // without the event nothing is loaded.
        roster->SelectCharacter(roster->GetSelectedCharacter(), true);
    }
}

void CharacterLoader::OnDestroy() {
    CharacterManager::CharacterSelectedStateEvent.Remove(*this, &CharacterLoader::CharacterSelected);
}

void CharacterLoader::CharacterSelected(CharacterManager::CharaterParameters& character, bool selected) {
    // The event for the character that stops riding is ignored: its parts stay in the holder until
    // the next template has loaded.
    if (selected) {
        LoadCharacter(character);
    }
}

void CharacterLoader::LoadCharacter(CharacterManager::CharaterParameters& character) {
    auto& loader = *templateLoader_;
    if (loader.IsLoading() || loader.IsLoaded()) {
        loader.Unload();
    }
    // Set before the load starts, so TemplateLoadedFail knows which character failed even if the
    // report comes from inside Load. The name "skater" gives the path "Characters/skater".
    currentCharacterParameters = &character;
    loader.SetTemplatePath(fmt::format(CharacterManager::TemplatePathScheme, character.name));
    loader.Load([this](Engine::SceneObject& root) { TemplateLoaded(root); }, [this] { TemplateLoadedFail(); });
}

void CharacterLoader::TemplateLoaded(Engine::SceneObject& root) {
    // Carried objects hang among the old body parts, so they must leave before anything is
    // destroyed. Re-attaching them comes before MoveBodyIn, which empties and destroys the model
    // root that the names are searched in.
    SaveCarriedObjects();
    DestroyPreviousModel();
    auto* container = root.GetComponent<CharacterContaigner>();
    if (!container) {
        Engine::Console::Error("The character template {} has no CharacterContaigner at its root", root.Name());
        // A template without its container counts as a failed load, so the fallback gets its turn.
        TemplateLoadedFail();
        return;
    }
    currentCharacterContaigner = Engine::Ref<CharacterContaigner>(*container);
    isCharacterContaignerLoaded = true;
    container->TryCustomReparent(recordedValues_);
    AlignNewBody(*container);
    ClearAnimationContainer();
    MoveBodyIn(*container);
    PlaceRagdollModel(*container);
    // The roster is told last, so its subscribers find the new parts already under the rider.
    if (auto* roster = CharacterManager::Instance()) {
        roster->CharacterLoaded(container);
    }
}

void CharacterLoader::SaveCarriedObjects() {
    for (const auto& value : recordedValues_) {
        value.TrySafeParent(transform());
    }
}

void CharacterLoader::DestroyPreviousModel() {
    if (auto* previous = currentCharacterContaigner.Get()) {
        DestroyObject(previous->character.Get());
        DestroyObject(previous->characterTpos.Get());
        DestroyObject(&previous->object());
    }
    currentCharacterContaigner = {};
    // The previous template's root went with its unload, but its ragdoll model had moved under the rider.
    DestroyObject(placedRagdoll_.Get());
    placedRagdoll_ = {};
}

// Gives the new body the holder's local position and rotation under the rider. MoveBodyIn keeps
// world poses, so the parts land correctly only if this ran first.
void CharacterLoader::AlignNewBody(CharacterContaigner& container) {
    if (auto* body = container.character.Get(); body && animationContaigner) {
        PutUnderLike(body->transform(), RiderTransform(), *animationContaigner);
    }
}

void CharacterLoader::ClearAnimationContainer() {
    auto* holder = animationContaigner.Get();
    if (!holder) {
        return;
    }
    // Detaching a child shifts the rest down, so the index moves on only past an effect. With
    // effect, arm, leg: the effect is kept and index becomes 1, arm goes, leg slides to 1 and goes
    // too, and the loop ends with one child left.
    size_t index = 0;
    while (index < holder->ChildCount()) {
        auto& child = holder->Child(index).object();
        if (IsRiderEffect(child)) {
            ++index;
            continue;
        }
        child.SetParent(nullptr, true);
        child.SetActive(false);
        Engine::Destroy(child);
    }
}

void CharacterLoader::MoveBodyIn(CharacterContaigner& container) {
    auto* body = container.character.Get();
    auto* holder = animationContaigner.Get();
    if (!body || !holder) {
        return;
    }
    // Each move shortens the list, so child 0 is the next one every time. The holder must be
    // cleared beforehand, or these new parts would be destroyed with the old.
    while (body->ChildCount() > 0) {
        body->Child(0).transform().SetParent(holder, true);
    }
    body->SetActive(false);
    Engine::Destroy(*body);
}

void CharacterLoader::PlaceRagdollModel(CharacterContaigner& container) {
    // The ragdoll model goes beside the holder rather than into it, so ClearAnimationContainer
    // does not reach it and `placedRagdoll_` has to remember it.
    if (auto* ragdoll = container.characterTpos.Get(); ragdoll && animationContaigner) {
        PutUnderLike(ragdoll->transform(), RiderTransform(), *animationContaigner);
        placedRagdoll_ = Engine::Ref<Engine::SceneObject>(*ragdoll);
    }
}

Engine::Transform& CharacterLoader::RiderTransform() {
    return ragdollController ? ragdollController->transform() : transform();
}

void CharacterLoader::TemplateLoadedFail() {
    // Copied before the field is cleared below, since both the message and the fallback still need
    // it.
    auto* failed = currentCharacterParameters;
    Engine::Console::Error("The character template \"{}\" could not be loaded",
                           fmt::format(CharacterManager::TemplatePathScheme, failed ? failed->name : std::string()));
    isCharacterContaignerLoaded = false;
    currentCharacterContaigner = {};
    currentCharacterParameters = nullptr;
    if (auto* roster = CharacterManager::Instance()) {
        roster->CharacterLoadedFail();
    }
    // A lost template would hold every run at its start, so the first free character rides instead. The template
    // loader forgets everything once this report returns, hence the next frame.
    StartRoutine(FallBackToDefault(failed), "FallBackToDefault");
}

Engine::Routine CharacterLoader::FallBackToDefault(CharacterManager::CharaterParameters* failed) {
    co_await Engine::NextFrame();
    auto* roster = CharacterManager::Instance();
    auto* fallback = roster ? roster->FirstDefaultUnlocked() : nullptr;
    // A fallback equal to the failed character is not tried again, so a broken default ends the
    // chain instead of looping. A current character means another choice was made during the wait,
    // and that choice stands.
    if (fallback && fallback != failed && !roster->CurrentCharacterParameters()) {
        roster->SelectCharacter(fallback, true);
    }
}

// Accepts null, so callers can pass a reference's target without checking it.
void CharacterLoader::DestroyObject(Engine::SceneObject* object) {
    if (object) {
        Engine::Destroy(*object);
    }
}
