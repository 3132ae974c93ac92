#pragma once
// Components that a scene holds once (managers, panels, popups) derive from SceneSingleton, so that any code can
// say `CameraFollow::Instance()` without wiring:
//
//     class CameraFollow : public SceneSingleton<CameraFollow> { ... };
//
// The object is found on first use and cached. A destroyed object reads as absent, so after a scene reload the new
// scene's object is found afresh.

#include <string>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

template <class T>
class SceneSingleton : public Engine::Component {
public:
    /// The scene's T: the cached one, else the first active object carrying a T in the loaded scenes. May be null.
    static T* Instance() {
        if (!instance_) {
            instance_ = Engine::SceneObject::FindFirst<T>(false);
        }
        return instance_.Get();
    }
    /// Searches like `Instance`, then tells whether an object was found.
    static bool IsInstanceExists() { return Instance() != nullptr; }
    /// Whether a live object is cached; never searches.
    static bool IsInstanceNotNull() { return static_cast<bool>(instance_); }

protected:
    /// Runs when the object is created. The first T created (or found) stays the answer; later ones are neither
    /// returned nor destroyed. Overrides call the base first.
    virtual void ClaimInstance() {
        if (!instance_) {
            instance_ = static_cast<T*>(this);
        }
    }

    /// Classes that override OnCreate call this first.
    void OnCreate() override { ClaimInstance(); }

private:
    static inline Engine::Ref<T> instance_;
};

/// One plain object of T for the process, made with T's default constructor on first use.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

/// The level scene that the first scene should open instead of the saved one; empty unless a developer sets it.
struct FirstSceneChecker {
    static inline std::string ForceLevelSceneName;
};
