#pragma once
// The lookup templates of SceneObject and Component. Included by scene_object.hpp; do not include it yourself.

#include <functional>
#include <vector>

namespace Engine {

namespace Detail {
template <class T>
bool IsComponentOf(const Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
}

/// Visits every object of the loaded scenes and of the kept objects, depth first, until `visit` says stop.
void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);
}  // namespace Detail

template <class T>
T* SceneObject::GetComponent() const {
    return dynamic_cast<T*>(FindComponent(*this, &Detail::IsComponentOf<T>));
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components_) {
        if (component->IsAlive()) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
    }
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (T* found = child->FindInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::FindAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    std::vector<T*> own;
    const std::function<void(const SceneObject&)> collect = [&](const SceneObject& object) {
        if (!object.IsAlive() || (!includeInactive && !object.activeInHierarchy_)) {
            return;
        }
        object.GetComponents(own);
        out.insert(out.end(), own.begin(), own.end());
        for (const auto& child : object.children_) {
            collect(*child);
        }
    };
    collect(*this);
}

template <class T>
T* SceneObject::FindInParents(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) {
            continue;
        }
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindFirst(bool includeInactive) {
    // The same search finds the same answer, or the same absence, while nothing it could see has changed.
    struct Memo {
        uint64_t version = 0;
        Ref<T> found;
    };
    static Memo memos[2];
    Memo& memo = memos[includeInactive ? 1 : 0];
    const uint64_t version = StructureVersion();
    if (memo.version == version) {
        return memo.found.Get();
    }
    T* found = nullptr;
    Detail::VisitSceneObjects(includeInactive, [&](SceneObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    });
    memo.version = version;
    memo.found = found;
    return found;
}

template <class T>
std::vector<T*> SceneObject::FindAll(bool includeInactive) {
    std::vector<T*> all;
    std::vector<T*> own;
    Detail::VisitSceneObjects(includeInactive, [&](SceneObject& object) {
        object.GetComponents(own);
        all.insert(all.end(), own.begin(), own.end());
        return true;
    });
    return all;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
T* Component::FindInParents(bool includeInactive) const {
    return object_->FindInParents<T>(includeInactive);
}

template <class T>
T* Component::FindInChildren(bool includeInactive) const {
    return object_->FindInChildren<T>(includeInactive);
}

}  // namespace Engine
