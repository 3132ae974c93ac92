#pragma once
// Turning parsed content into objects: templates resolved into one tree, then built into scene objects with
// their fields and references. Private to the content loader.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_node.hpp"
#include "engine/core/object.hpp"

namespace Engine {
class Component;
class SceneObject;
class TypeInfo;
}  // namespace Engine

namespace Engine::Content {

/// The parsed file at a resource path, from the cache; null when no folder has it.
const Node* ParsedResource(std::string_view path);
/// Reads the files of a list's assets not loaded yet and leaves their parsing to the workers, before the list's
/// entries are loaded one by one: a rider's fifteen clips were parsed on the main thread one after another.
void ReadAheadAssets(const Node& list, const TypeInfo& expected);
/// The same for every asset that the fields written for a `type` name, in its lists and in the values held in
/// its fields: before an object's components are assigned, so that a fighter's clips, written one to an entry of
/// its lists of moves, are parsed side by side instead of one after another as each entry is loaded.
void ReadAheadAssetsIn(const Node& fields, const TypeInfo& type);

/// A template file with its extensions and overrides applied, cached per path. `chain` holds the templates
/// being resolved, to refuse one that extends itself; `at` is where the path was written.
std::shared_ptr<const Node> ResolvedTemplate(const std::string& path, const Node& at, std::vector<std::string>& chain);
/// The same tree as a value of its own: a copy of the cached one, or resolved afresh and not cached. The templates
/// inside a scene or another template are taken so, since a cache of each of them beside the trees that hold
/// them would keep every copy at once.
Node TemplateTree(const std::string& path, const Node& at, std::vector<std::string>& chain);

/// An object entry resolved as ResolveObject does. While a scene is built, the tree is kept with that scene by
/// the entry it was written at and the templates being resolved around it: parsed content does not change, so
/// the scene built again (the menu's after every run) resolves nothing it resolved before. What resolving throws
/// is thrown again each time.
std::shared_ptr<const Node> ResolvedEntry(const Node& entry, std::vector<std::string>& chain);

/// Whether a key of an object entry is one of the object's own properties (name, layer, transform...).
bool IsObjectProperty(std::string_view key);
/// Applies one of an entry's `overrides` to a tree of its own: `path` from `from` on names an object under
/// `root` and what to set on it, `Body/Lamp.intensity` or `Body/position`. Messages give the whole path.
void Override(Node& root, const std::string& path, size_t from, const Node& value);
/// One object entry, with `template:` (or `extends:`), overlays and overrides applied; its children too.
Node ResolveObject(const Node& entry, std::vector<std::string>& chain);
/// Whether an entry is already what resolving it would give, its children aside: a map of an object's own
/// properties, components and children, with no template, extension or overrides.
bool ResolvesToItself(const Node& entry);
/// The parsed file of the template an entry names, when the entry adds nothing to it but an object's own
/// properties and overrides that rename no object, and the file resolves to itself, so that it can be built where
/// it was parsed; null otherwise, and when the template is among `chain`, the templates being built around it.
const Node* TemplateAsWritten(const Node& entry, const std::vector<std::string>& chain);

/// Builds resolved objects. Objects are created inactive and switched on only once every field and reference
/// of the batch is set, so that no component meets a hook half made.
class Builder {
public:
    /// Builds one resolved tree; references are paths from its root.
    SceneObject& BuildInstance(const Node& root, SceneObject* parent);
    /// Builds the `objects:` of a scene file into the active scene; references start with a root's name.
    void BuildScene(const Node& file);

private:
    struct Scope {
        SceneObject* root = nullptr;  ///< Null for a scene's scope.
        std::vector<const std::string*> files;
    };
    struct PendingRef {
        void* address;
        const TypeInfo* type;
        Node node;  ///< `{ref: path, component: Type}`, kept so that the tree it came from may go first.
        /// The root of the scope its path starts from, chosen where it was written (see ScopeOf), null for a
        /// scene's; none when no scope stood around it.
        std::optional<SceneObject*> scopeRoot;
    };

    /// An override of an entry built in place, on its way down to its object: `path` from `at` on is what is
    /// left of it below the object it has reached.
    struct PendingOverride {
        const std::string* path;
        size_t at;
        const Node* value;
    };
    using Overrides = std::vector<PendingOverride>;

    /// What an entry that names a template built in place sets over the template's own root.
    struct Overlay {
        const Node* own = nullptr;               ///< The entry: its object properties come first.
        std::string name;                        ///< When neither names the object: the template's file name.
        const std::string* scopeFile = nullptr;  ///< The template's file, whose references are paths from it.
    };
    /// An object's property, from the overlay's entry first.
    struct Properties {
        const Node& node;
        const Node* own = nullptr;
        const Node* Find(std::string_view key) const;
    };

    /// Builds a resolved tree, or an entry as written when `resolved` is false: each of its children is then
    /// read in place when it resolves to itself, and resolved first when not. `overrides`, in the order they
    /// apply, reach this object or its children as written.
    SceneObject& BuildObject(const Node& node, SceneObject* parent, bool top, bool resolved = true,
                             const Overlay* overlay = nullptr, const Overrides& overrides = {});
    /// One object entry of a scene, or of a tree read in place: read where it was parsed when that gives the same
    /// objects, else resolved into a tree of its own first. `overrides` come from the entries around it.
    SceneObject& BuildEntry(const Node& entry, SceneObject* parent, bool top, const Overrides& overrides = {});
    /// An object's children; each override that goes below it reaches the first child of its name, as resolving
    /// would find it.
    void BuildChildren(const Node& children, SceneObject& object, bool resolved, const Overrides& below);
    void BuildComponents(const Node& list, SceneObject& object);
    void BuildTransform(const Properties& node, SceneObject& object);
    void ResolveReferences();
    /// The scope a reference's `path` starts from: the innermost around it written in the same file as the
    /// reference, else the innermost; null when none stands around it.
    const Scope* ScopeOf(const Node& path) const;
    SceneObject& FindReferenced(const Node& path, std::optional<SceneObject*> scopeRoot) const;
    void Finish();
    /// Runs the content checks of the batch's components; the first fault fails it.
    void RunChecks();
    void Abandon();

    friend void Assign(const Node& node, const TypeInfo& type, void* address, Builder* builder);

    std::vector<Scope> scopes_;
    std::vector<PendingRef> references_;
    /// Built components whose type carries a ContentCheck, with where they were written.
    std::vector<std::pair<Component*, Node>> checks_;
    std::vector<std::pair<SceneObject*, bool>> tops_;  ///< With the active flag the file gives them.
    /// The batch's components with the entry they were written at, for their content tools.
    struct BuiltComponent {
        Ref<Component> component;
        const std::string* file;
        int line;
    };
    std::vector<BuiltComponent> built_;
    std::vector<SceneObject*> sceneRoots_;
    std::vector<std::string> chain_;  ///< The templates being resolved for a scene's entries.
};

/// Sets a value from content. `builder` takes references to objects; without one (assets) they are refused.
void Assign(const Node& node, const TypeInfo& type, void* address, Builder* builder);
/// Sets the fields of `self`, an instance of `type`, from a map of field names.
void AssignFields(const Node& fields, const TypeInfo& type, void* self, Builder* builder);
/// A registered type that is a `base`, by full or short name; null when there is none.
const TypeInfo* FindNamedType(const std::string& name, const TypeInfo& base, const Node& at);

}  // namespace Engine::Content
