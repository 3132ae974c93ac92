#pragma once
// The lookup templates of SceneObject and Component. Included by scene_object.hpp; do not include it yourself.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

namespace Detail {

/// Which concrete component classes are of one asked type. Lookups by type run many times a frame, mostly over
/// components of another type, and each failed dynamic_cast walks the whole class tree; the answer for a class
/// never changes, so it is worked out once.
class KindAnswers {
public:
    enum class Answer : uint8_t { Unknown, Yes, No };

    Answer Find(const std::type_info* concrete) const {
        for (size_t i = Slot(concrete), probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
            if (classes_[i] == concrete) {
                return answers_[i];
            }
            if (classes_[i] == nullptr) {
                break;
            }
        }
        return Answer::Unknown;
    }

    /// Past its room it remembers nothing more, and those classes are cast every time.
    void Remember(const std::type_info* concrete, bool yes) {
        for (size_t i = Slot(concrete), probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
            if (classes_[i] == nullptr) {
                classes_[i] = concrete;
                answers_[i] = yes ? Answer::Yes : Answer::No;
                return;
            }
        }
    }

private:
    static constexpr size_t kSlots = 128;
    static size_t Slot(const std::type_info* concrete) {
        return (reinterpret_cast<uintptr_t>(concrete) >> 4) % kSlots;
    }

    const std::type_info* classes_[kSlots] = {};
    Answer answers_[kSlots] = {};
};

/// Set on the thread that starts the program, which builds and runs the scenes. A table of answers for every
/// asked type on every thread would put a kilobyte for each type, hundreds of them, into every thread's
/// static storage (the parsers, the HTTP workers, the loopback server's), where the C library clears it as the
/// thread starts: a third of a megabyte a thread, resident for nothing.
inline thread_local bool onSceneThread = false;

template <class T>
bool IsComponentOf(const Component& component) {
    static KindAnswers answers;  // The scene thread's; any other thread casts every time.
    if (!onSceneThread) {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
    const std::type_info* concrete = &typeid(component);
    switch (answers.Find(concrete)) {
        case KindAnswers::Answer::Yes:
            return true;
        case KindAnswers::Answer::No:
            return false;
        case KindAnswers::Answer::Unknown:
            break;
    }
    const bool yes = dynamic_cast<const T*>(&component) != nullptr;
    answers.Remember(concrete, yes);
    return yes;
}

/// `component`, known to be a T.
template <class T>
T* AsKnownKind(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);  // An interface beside Component.
    }
}

/// Visits every object of the loaded scenes and of the kept objects, depth first, until `visit` says stop.
void VisitSceneObjects(bool includeInactive, const std::function<bool(SceneObject&)>& visit);

/// The answer that a search of the active objects for one kind of component last found, and when.
struct SearchMemo {
    bool (*isOfKind)(const Component&) = nullptr;  ///< Set once the search is listed.
    uint64_t version = 0;                          ///< The search version it was found at; 0 once forgotten.
    uint64_t gainVersion = 0;                      ///< The gain version it was found at.
    bool foundNothing = false;                     ///< Which no destruction can change.
};
/// Lists `memo` so that switching objects that carry its kind on or off makes it forget; once for each memo.
void ListSearch(SearchMemo& memo, bool (*isOfKind)(const Component&));
uint64_t SearchVersion();
uint64_t GainVersion();
bool Remembered(const SearchMemo& memo);
}  // namespace Detail

template <class T>
T* SceneObject::GetComponent() const {
    Component* found = FindComponent(*this, &Detail::IsComponentOf<T>);
    return found != nullptr ? Detail::AsKnownKind<T>(found) : nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components_) {
        if (component->IsAlive() && Detail::IsComponentOf<T>(*component)) {
            out.push_back(Detail::AsKnownKind<T>(component.get()));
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
    // The same search finds the same answer, or the same absence, while nothing it could see has changed. A
    // search that takes in the inactive objects does not care what is switched on, so only the other one is
    // listed to hear of it.
    struct Memo : Detail::SearchMemo {
        Ref<T> found;
    };
    static Memo memos[2];
    Memo& memo = memos[includeInactive ? 1 : 0];
    if (Detail::Remembered(memo)) {
        return memo.found.Get();
    }
    T* found = nullptr;
    Detail::VisitSceneObjects(includeInactive, [&](SceneObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
    });
    if (!includeInactive && memo.isOfKind == nullptr) {
        Detail::ListSearch(memo, &Detail::IsComponentOf<T>);
    }
    memo.version = Detail::SearchVersion();
    memo.gainVersion = Detail::GainVersion();
    memo.foundNothing = found == nullptr;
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
