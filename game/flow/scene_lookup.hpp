#pragma once
// The lazy lookup of a scene's one T for classes that are not a SceneSingleton, for instance because their object
// may start switched off:
//
//     Speedometer* Speedometer::Instance() { return SceneLookup<Speedometer, true>::Find(); }
//
// The object is found on first use and cached. A destroyed object reads as absent, so after a scene reload the new
// scene's object is found afresh.

#include "engine/core/object.hpp"
#include "engine/scene/scene_object.hpp"

template <class T, bool IncludeInactive = false>
class SceneLookup {
public:
    /// The cached T, else the first object carrying a T in the loaded scenes (inactive ones too when
    /// `IncludeInactive`). May be null.
    static T* Find() {
        if (!cached_) {
            cached_ = Engine::SceneObject::FindFirst<T>(IncludeInactive);
        }
        return cached_.Get();
    }
    /// Makes `found` the answer until it is destroyed or replaced.
    static void Remember(T* found) { cached_ = found; }

private:
    static inline Engine::Ref<T> cached_;
};
