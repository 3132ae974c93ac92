#pragma once
// An object template read from a content file: an object with its components and children, ready to be made as
// often as needed. It may extend another template and override fields by path:
//
//     extends: Cars/Base
//     name: Sedan
//     components:
//       - Horn: {pitch: 1.2}
//     overrides:
//       Body/MeshRenderer.material: Red
//       Body/Wheel FL/position: [-0.8, 0.3, 1.2]
//       Body/Light/components: [Blinker: {rate: 2}]    # added to the object's components
//
// References between the template's objects are written `{ref: Body/Light, component: Light}`, by a path from
// the template's root (an empty path is the root itself); `component` may be left out when the field's type
// says which one, and a handle to any object without it names the scene object itself.

#include <memory>
#include <string>

namespace Engine {

class SceneObject;

namespace Content {
struct Node;
}

class Template {
public:
    explicit Template(std::string path, std::shared_ptr<const Content::Node> root);
    ~Template();

    /// The resource path it was loaded from, "Cars/Sedan".
    const std::string& Path() const { return path_; }
    /// The name its objects get.
    const std::string& Name() const;

    /// Makes one object from the template, a child of `parent` or a root of the active scene. It is created
    /// (and its components meet OnCreate) only once all its fields and references are set. Throws ContentError
    /// for a field or reference the file gets wrong.
    SceneObject& Instantiate(SceneObject* parent = nullptr) const;

    /// The resolved tree, extensions and overrides applied.
    const Content::Node& Root() const { return *root_; }

private:
    std::string path_;
    std::shared_ptr<const Content::Node> root_;
};

}  // namespace Engine
