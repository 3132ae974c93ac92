/*
 * Picks at random which authored scene objects are shown and moves the losers under an inactive
 * holder. One component draws from a weighted list once, at creation; the other draws among its
 * own children, and its flags decide which lifecycle callback starts the draw. Both classes reach
 * their own holder through a file-level reference that their instances share.
 */
#include "game/level/random_choice.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(EnableObjectsByProbability::ObjectProbability, Engine::NoBase, FIELDS(targetObject, probability));
ENGINE_TYPE(EnableObjectsByProbability, Engine::Component, FIELDS(objects));
ENGINE_TYPE(EnableRandomChild, Engine::Component,
            FIELDS(bypassFirstChild, includeOnlyFirstXChilds, shuffleOnEnable, runOnAwake, destroyUnusedChilds,
                   runCount));

namespace {

/// A hidden holder: found again by its name while it lasts, made anew once it has gone with its scene.
Engine::SceneObject& Holder(Engine::Ref<Engine::SceneObject>& cache, const char* name) {
    if (!cache) {
        auto& holder = Engine::SceneObject::Create(name);
        holder.transform().SetPose(Engine::Vec3::Zero(), Engine::Quat::Identity());
        holder.transform().SetLocalScale(Engine::Vec3::One());
        holder.SetActive(false);
        cache = &holder;
    }
    return *cache;
}

Engine::Ref<Engine::SceneObject> probabilityTrash;
Engine::Ref<Engine::SceneObject> randomChildTrash;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Weighted list

Engine::SceneObject& EnableObjectsByProbability::TrashParent() {
    return Holder(probabilityTrash, kTrashName);
}

// Weights are thresholds, not shares, and need not add up to 1. With {0.2, 0.5}, r = 0.4 leaves
// only entry 1; r = 0.8 leaves none, so both become fallbacks and pick = 0.6 gives index 1 (0.6 *
// 2 = 1.2, cut to 1).
int EnableObjectsByProbability::Choose(const std::vector<float>& probabilities, float r, float pick) {
    if (probabilities.empty()) {
        return -1;
    }
    std::vector<int> candidates;
    std::vector<int> fallbacks;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        if (r <= probabilities[i]) {
            candidates.push_back(static_cast<int>(i));
        }
        if (probabilities[i] >= 1) {
            fallbacks.push_back(static_cast<int>(i));
        }
    }
    if (candidates.empty() && fallbacks.empty()) {
        for (size_t i = 0; i < probabilities.size(); ++i) {
            fallbacks.push_back(static_cast<int>(i));
        }
    }
    const std::vector<int>& pool = candidates.empty() ? fallbacks : candidates;
    // The min covers pick = 1, where the product equals the pool size and would index one past the
    // end.
    const auto at = std::min(pool.size() - 1, static_cast<size_t>(pick * static_cast<float>(pool.size())));
    return pool[at];
}

void EnableObjectsByProbability::OnCreate() {
    if (objects.empty()) {
        return;
    }
    std::vector<float> probabilities;
    for (const auto& entry : objects) {
        probabilities.push_back(entry.probability);
        if (entry.targetObject) {
            entry.targetObject->SetActive(false);
        }
    }
    const float r = Engine::Random::Range(0.0f, 1.0f);
    const int chosen = Choose(probabilities, r, Engine::Random::Value());
    if (chosen >= 0 && objects[static_cast<size_t>(chosen)].targetObject) {
        objects[static_cast<size_t>(chosen)].targetObject->SetActive(true);
    }
    for (const auto& entry : objects) {
        // Testing the live state rather than the index keeps an object listed twice in place when
        // either of its entries wins.
        if (entry.targetObject && !entry.targetObject->ActiveSelf()) {
            entry.targetObject->SetParent(&TrashParent(), true);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Random child

Engine::SceneObject& EnableRandomChild::TrashParent() {
    return Holder(randomChildTrash, kTrashName);
}

void EnableRandomChild::OnCreate() {
    if (!shuffleOnEnable && runOnAwake) {
        EnableRandom();
    }
}

void EnableRandomChild::OnEnable() {
    if (shuffleOnEnable && !destroyUnusedChilds) {
        EnableRandom();
    }
}

void EnableRandomChild::OnStart() {
    if (!shuffleOnEnable && !runOnAwake) {
        EnableRandom();
    }
}

// Several draws only switch children on, so everything after a bypassed first child is cleared
// beforehand. With runCount 0 or less the draw sets each child in its range itself.
void EnableRandomChild::EnableRandom() {
    if (runCount > 0) {
        const size_t start = bypassFirstChild ? 1 : 0;
        for (size_t i = start; i < object().ChildCount(); ++i) {
            object().Child(i).SetActive(false);
        }
    }
    EnableRandom(runCount);
}

// Calls itself until drawsLeft is used up. The draws are independent, so one child can come up
// twice and runCount = 3 may show fewer than three.
void EnableRandomChild::EnableRandom(int drawsLeft) {
    const int count = static_cast<int>(object().ChildCount());
    const int start = bypassFirstChild ? 1 : 0;
    // One past the last eligible index: with bypassFirstChild, a limit of 3 and 10 children, min(3
    // + 1, 10) = 4, so children 1 to 3 take part.
    const int end = includeOnlyFirstXChilds == -1 ? count : std::min(includeOnlyFirstXChilds + start, count);
    if (end <= start) {
        return;
    }
    randIndex = Engine::Random::Range(start, end);
    for (int i = start; i < end && i < count; ++i) {
        if (drawsLeft <= 0) {
            object().Child(static_cast<size_t>(i)).SetActive(i == randIndex);
        } else if (i == randIndex) {
            object().Child(static_cast<size_t>(i)).SetActive(true);
        }
    }
    if (drawsLeft > 1) {
        EnableRandom(drawsLeft - 1);
        return;
    }
    if (!destroyUnusedChilds) {
        return;
    }
    // Collected first, because reparenting takes a child out of the list and would shift the
    // indexes of this loop.
    std::vector<Engine::SceneObject*> unused;
    for (int i = start; i < end; ++i) {
        Engine::SceneObject& child = object().Child(static_cast<size_t>(i));
        if (!child.ActiveSelf()) {
            unused.push_back(&child);
        }
    }
    for (Engine::SceneObject* child : unused) {
        child->SetActive(false);
        child->SetParent(&TrashParent(), true);
    }
}
