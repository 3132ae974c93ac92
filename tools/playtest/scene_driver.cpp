/*
 * Answers what is on show by walking the live scene tree, for a build that has no canvas to press
 * on. IsShown and TapPoint both go through FindShown, which searches one scene root after another.
 * TapPoint refuses every name and only tells apart the two reasons, and WriteShot likewise reports
 * a reason and returns false.
 */
#include "tools/playtest/scene_driver.hpp"

#include "engine/scene/component.hpp"
#include "engine/scene/scene.hpp"

namespace Playtest {
namespace {

// The character before the match must be a slash, so "Play" matches "Canvas/PlayMenu/Play" but not
// "Canvas/AutoPlay".
bool EndsWithPath(const std::string& path, const std::string& name) {
    return path == name ||
           (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
            path[path.size() - name.size() - 1] == '/');
}

Engine::SceneObject* Search(Engine::SceneObject& object, const std::string& name) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    // The last part of the name is compared first, so the whole path is checked only for objects
    // that could match. For a name with no slash, rfind gives npos, and npos + 1 wraps to 0, which
    // keeps the whole name.
    if (object.Name() == name.substr(name.rfind('/') + 1) && EndsWithPath(object.Path(), name)) {
        return &object;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* found = Search(object.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Engine::SceneObject* FindShown(const std::string& name) {
    std::vector<Engine::Scene*> scenes = Engine::Scenes::Loaded();
    // The kept scene is searched last, so an object in a loaded scene wins over one of the same
    // name there.
    scenes.push_back(&Engine::Scenes::Kept());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* root : scene->Roots()) {
            if (auto* found = Search(*root, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool SceneDriver::IsShown(const std::string& name) { return FindShown(name) != nullptr; }

std::optional<Engine::Vec2> SceneDriver::TapPoint(const std::string& name, std::string& whyNot) {
    whyNot = FindShown(name) ? "this build has no canvas to press on" : "it is not shown";
    return std::nullopt;
}

bool SceneDriver::WriteShot(const std::string&, std::string& error) {
    error = "this build draws no picture";
    return false;
}

}  // namespace Playtest
