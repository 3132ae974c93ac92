// The authoring commands of the skeleton overlay: hanging a skeleton model's bone meshes on the ragdoll's bodies,
// previewing the see-through body, and checking that two character models have the same bones.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/characters/ragdoll_skeleton.hpp"

namespace {

constexpr const char* kEffectMark = "CFXM";
// The leading space sets the mark off from the name: "Skull" becomes "Skull CFXM".
constexpr const char* kOverlayMark = " CFXM";

std::string Lower(std::string text) {
    // The cast to unsigned char is needed: tolower has undefined behaviour for negative values
    // other than EOF, which a plain char can hold for non-ASCII letters.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The mark makes IsEffect true for the bone, so CollectChildren passes over the overlay when
// models are compared. A name that has it already is left alone, so repeated calls add nothing.
void MarkAsOverlay(Engine::SceneObject& object) {
    if (!Contains(object.Name(), kEffectMark)) {
        object.SetName(object.Name() + kOverlayMark);
    }
}

std::string WithoutClone(std::string name) {
    const std::string clone = "(Clone)";
    // The search restarts from the beginning after each removal, so "Skull(Clone)(Clone)" ends as
    // "Skull".
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) {
        name.erase(at, clone.size());
    }
    return name;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position and would never move `from` on, so the loop
    // below would not end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    // The rest after the last separator is kept even when empty: "Arm_L_" gives "Arm", "L" and "".
    parts.push_back(text.substr(from));
    return parts;
}

bool IsEffect(const Engine::SceneObject& object) {
    const std::string& tag = object.Tag();
    // The name may hold the mark anywhere, the tag only at its end. The size test keeps size() - 4
    // from wrapping round on a short tag.
    return Contains(object.Name(), kEffectMark) ||
           (tag.size() >= 4 && tag.compare(tag.size() - 4, 4, kEffectMark) == 0);
}

/// The bodies below `root` in hierarchy order, inactive ones included.
template <class T>
std::vector<T*> AllBelow(Engine::SceneObject& root) {
    std::vector<T*> found;
    root.FindAllInChildren(found, true);
    return found;
}

}  // namespace

void RagdollSkeleton::AddSkelleton() {
    // Must come first: it destroys the old bones and also fetches ragdollController_, which is
    // read below and is not yet set when OnCreate has not run. The old overlay is gone even if the
    // source turns out to be missing.
    RemoveSkeleton();
    if (!skeletonSource) {
        Engine::Console::Error("NO SkeletonSource!!!");
        return;
    }
    bones.clear();
    tPoseGO =
        ragdollController_ && ragdollController_->ragdollObject ? ragdollController_->ragdollObject.Get() : nullptr;
    const std::vector<Engine::Body*> bodies = tPoseGO ? AllBelow<Engine::Body>(*tPoseGO) : std::vector<Engine::Body*>{};
    // Done before any bone is hung on the ragdoll; otherwise the fallback search for any renderer
    // could pick a bone mesh as the body.
    FillBodyLook();
    Engine::SceneObject& copy = Engine::SceneObject::Copy(skeletonSource->object());
    copy.SetName(skeletonSource->object().Name() + "(Clone)");
    copy.SetActive(true);
    // Collected once, before the meshes are moved about, so matching below follows the source's
    // order.
    const std::vector<Engine::MeshRenderer*> meshes = AllBelow<Engine::MeshRenderer>(copy);
    for (auto* mesh : meshes) {
        Engine::SceneObject& bone = mesh->object();
        MarkAsOverlay(bone);
        // The copy cannot become its own child. Meshes named with "dlon" or "stopa" keep their
        // place, so they travel with whatever they hang under, yet they can still be matched to a
        // body.
        if (&bone == &copy || Contains(bone.Name(), "dlon") || Contains(bone.Name(), "stopa")) {
            continue;
        }
        bone.SetParent(&copy, true);
        // After SetParent the bone is counted among the children, so ChildCount() - 1 is the last
        // place. The others go to the front.
        bone.SetSiblingIndex(Contains(bone.Name(), "przedramie") ? copy.ChildCount() - 1 : 0);
    }
    for (auto* body : bodies) {
        const BonesJoin* row = MatchRow(body->object().Name());
        if (!row) {
            Engine::Console::Error("No bJoin: {}", body->object().Name());
            continue;
        }
        const std::string wanted = Lower(row->skeletonBoneName);
        Engine::MeshRenderer* match = nullptr;
        for (auto* mesh : meshes) {
            const std::string name = Lower(mesh->object().Name());
            const bool found = Contains(name, wanted);
            Engine::Console::Error("{}   {}    {}", name, wanted, found ? "True" : "False");
            // The first mesh that fits is taken; the loop goes on so that the log shows every
            // comparison for this body.
            if (found && !match) {
                match = mesh;
            }
        }
        if (!match) {
            Engine::Console::Error("Bone is missing in object: {}!!!", body->object().Name());
            continue;
        }
        Engine::SceneObject& bone = match->object();
        // Matters when the matched mesh is the copy's own root: "Skull(Clone) CFXM" becomes "Skull
        // CFXM".
        bone.SetName(WithoutClone(bone.Name()));
        bones.emplace_back(&bone);
        MarkAsOverlay(bone);
        bone.SetParent(&body->object(), true);
        bone.SetSiblingIndex(0);
        // RemoveSkeleton destroys bone meshes, not injury scripts on the bodies, so a rebuild
        // finds the script again and only points it at the new mesh.
        auto* injury = body->GetComponent<InjuryScript>();
        if (!injury) {
            injury = &body->object().AddComponent<InjuryScript>();
        }
        injury->ragdollSkeleton = this;
        injury->boneMesh = match;
        if (Contains(bone.Name(), "miednica") || Contains(bone.Name(), "klata")) {
            injury->probability = 0.5f;
        }
    }
    // Missing parts of the look are only reported; the bones are already in place and stay.
    if (!bodyStandardMaterial) {
        Engine::Console::Error("bodyStandardMaterial is missing in RagdolSkeleton!!!");
    }
    if (!bodyTransparentMaterial) {
        Engine::Console::Error("bodyTransparentMaterial is missing in RagdolSkeleton!!!");
    }
    if (!bodyMesh) {
        Engine::Console::Error("bodyMesh is missing in RagdolSkeleton!!!");
    }
    // Also reaches injuries on bodies that found no bone in this build.
    ApplyRagdollSkeletonScript();
}

// The last match wins, as the break leaves only the names of one row. For "Arm_Hand" a row with
// "hand" beats one with "arm", and for the single fragment "Forearm" the later of the rows "arm"
// and "forearm" is chosen. The pointer refers into bonesJoin and holds only until that vector
// changes.
const RagdollSkeleton::BonesJoin* RagdollSkeleton::MatchRow(const std::string& bodyName) const {
    const BonesJoin* chosen = nullptr;
    for (const auto& fragment : Split(bodyName, separator)) {
        const std::string lower = Lower(fragment);
        for (const auto& row : bonesJoin) {
            for (const auto& name : row.ragdollBoneNames) {
                // An empty name would be found in every fragment.
                if (!name.empty() && Contains(lower, Lower(name))) {
                    chosen = &row;
                    break;
                }
            }
        }
    }
    return chosen;
}

// Fills only what is empty, so values set by hand survive. A skinned mesh is preferred to any
// other renderer, and the standard materials are those the body wears now. The see-through ones
// are never derived.
void RagdollSkeleton::FillBodyLook() {
    if (!bodyMesh && tPoseGO) {
        bodyMesh = tPoseGO->FindInChildren<Engine::SkinnedMeshRenderer>(true);
        if (!bodyMesh) {
            bodyMesh = tPoseGO->FindInChildren<Engine::Renderer>(true);
        }
    }
    if (!bodyMesh) {
        return;
    }
    const std::vector<Engine::Material*> slots = bodyMesh->Materials();
    if (!bodyStandardMaterial && !slots.empty()) {
        bodyStandardMaterial = slots[0];
    }
    if (replace2Materials && !bodyStandardMaterial2 && slots.size() > 1) {
        bodyStandardMaterial2 = slots[1];
    }
}

void RagdollSkeleton::RemoveSkeleton() {
    for (auto& bone : bones) {
        if (bone) {
            // Destroyed at once, so that a rebuild in the same call no longer finds the old meshes
            // under the ragdoll.
            Engine::DestroyNow(*bone);
        }
    }
    bones.clear();
    ragdollController_ = GetComponent<RagdollController>();
}

void RagdollSkeleton::Clear() {
    skeletonSource = nullptr;
    tPoseGO = nullptr;
    bodyMesh = nullptr;
    bodyStandardMaterial = nullptr;
    bodyTransparentMaterial = nullptr;
    bodyStandardMaterial2 = nullptr;
    bodyTransparentMateria2 = nullptr;
    // The bone meshes stay in the scene, but RemoveSkeleton no longer knows them; run it before
    // this to have them destroyed. bonesJoin and the separator are kept.
    bones.clear();
}

void RagdollSkeleton::ChangeMaterials() {
    FillBodyLook();
    if (!bodyMesh) {
        return;
    }
    std::vector<Engine::Material*> slots = bodyMesh->Materials();
    if (slots.empty()) {
        return;
    }
    // Anything but the standard material in slot 0 counts as see-through, so the toggle then goes
    // back to standard.
    const bool standard = slots[0] == bodyStandardMaterial.Get();
    SetBodyLook(standard);
    if (replace2Materials && slots.size() > 1) {
        // The second slot is judged by what it holds itself.
        std::vector<Engine::Material*> now = bodyMesh->Materials();
        // The choice is made from `slots`, read before SetBodyLook, but written into a fresh list;
        // writing `slots` back would undo the change of slot 0.
        now[1] = slots[1] == bodyStandardMaterial2.Get() ? bodyTransparentMateria2.Get() : bodyStandardMaterial2.Get();
        bodyMesh->SetMaterials(now);
    }
}

void RagdollSkeleton::ApplyRagdollSkeletonScript() {
    if (!tPoseGO) {
        return;
    }
    for (auto* injury : AllBelow<InjuryScript>(*tPoseGO)) {
        injury->ragdollSkeleton = this;
    }
}

// Comparing two models

void CheckModelChilds::CollectChildren(std::vector<Engine::Transform*>& list, Engine::Transform& node) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Engine::Transform& child = node.Child(i);
        // Skipping before the recursion drops everything below an effect as well.
        if (IsEffect(child.object())) {
            continue;
        }
        list.push_back(&child);
        CollectChildren(list, child);
    }
}

bool CheckModelChilds::CheckModels(Engine::Transform& model1, Engine::Transform& model2, bool debugOnlyFail) {
    if (!debugOnlyFail) {
        Engine::Console::Error("##############################");
    }
    std::vector<Engine::Transform*> first;
    std::vector<Engine::Transform*> second;
    CollectChildren(first, model1);
    CollectChildren(second, model2);
    std::string report;
    bool differs = false;
    // Rows are paired by position, with "---" filling the shorter list. Hips, Spine, Head against
    // Hips, Head gives Spine beside Head and Head beside "---", so one extra bone makes the later
    // rows differ too. The two roots are not compared.
    for (size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        const std::string a = i < first.size() ? first[i]->object().Name() : "---";
        const std::string b = i < second.size() ? second[i]->object().Name() : "---";
        differs = differs || a != b;
        report += "\t" + a + " (model1)\t\t" + b + " (model2)\t\t" + (a == b ? "True" : "False") + "\n";
    }
    const std::string counts = "model1Childs.Count = " + std::to_string(first.size()) +
                               ", model2Childs.Count = " + std::to_string(second.size());
    if (differs) {
        Engine::Console::Error("{}", counts);
        Engine::Console::Error("{}", report);
        Engine::Console::Error("FAIL! {} and {}", model1.object().Name(), model2.object().Name());
        return false;
    }
    // With debugOnlyFail a match leaves nothing in the log.
    if (!debugOnlyFail) {
        Engine::Console::Error("{}", counts);
        Engine::Console::Error("{}", report);
        Engine::Console::Error("GOOD! {} and {}", model1.object().Name(), model2.object().Name());
    }
    return true;
}
