// Copying a subtree: fields through the type registry, references into the subtree pointed at the copy.

#include <stdexcept>
#include <unordered_map>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"

namespace Engine {

namespace {

/// Originals (objects and components) to their copies.
using CopyMap = std::unordered_map<const Object*, Object*>;
using CopiedComponents = std::vector<std::pair<Component*, const Component*>>;

// Lets the walks below skip whole values: a list of 10,000 elements of another kind costs one
// test, not 10,000 calls. It has to name each kind RemapValue has a case for, or refs under that
// kind would keep naming originals.
bool MayHoldRefs(TypeKind kind) {
    return kind == TypeKind::Ref || kind == TypeKind::List || kind == TypeKind::Map || kind == TypeKind::Value ||
           kind == TypeKind::Optional;
}

/// Points every Ref reachable in the value at `address` (of type `type`) that names an original at its copy.
void RemapValue(const TypeInfo& type, void* address, const CopyMap& copies) {
    // Recurses through containers until it meets a Ref. With A copied to A2 and X outside the
    // subtree, a list of refs [A, X, null] becomes [A2, X, null]: X and null are not keys of the
    // map, so those refs stay as they are.
    switch (type.Kind()) {
        case TypeKind::Ref: {
            const auto found = copies.find(type.RefGet(address));
            if (found != copies.end()) {
                type.RefSet(address, found->second);
            }
            break;
        }
        case TypeKind::List: {
            const TypeInfo& element = type.Element();
            if (MayHoldRefs(element.Kind())) {
                const size_t size = type.ListSize(address);
                for (size_t i = 0; i < size; ++i) {
                    RemapValue(element, type.ListAt(address, i), copies);
                }
            }
            break;
        }
        case TypeKind::Map: {
            const TypeInfo& element = type.Element();
            if (MayHoldRefs(element.Kind())) {
                for (const auto& key : type.MapKeys(address)) {
                    RemapValue(element, type.MapAt(address, key), copies);
                }
            }
            break;
        }
        case TypeKind::Optional:
            // The test for a value comes first, so an empty optional stays empty and
            // OptionalEmplace is reached only when there is a value to give.
            if (type.OptionalHasValue(address) && MayHoldRefs(type.Element().Kind())) {
                RemapValue(type.Element(), type.OptionalEmplace(address), copies);  // Emplace gives the held value.
            }
            break;
        case TypeKind::Value:
            for (const FieldInfo* field : type.AllFields()) {
                if (MayHoldRefs(field->Type().Kind())) {
                    RemapValue(field->Type(), field->Address(address), copies);
                }
            }
            break;
        default:
            break;
    }
}

/// Walks the registered fields of `component` from its own class up through its bases.
void RemapComponent(Component& component, const CopyMap& copies) {
    // A class the registry does not know gives null here; the loop then does not run and the refs
    // stay as copied.
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(component)));
    // The start of the most derived object, which is what the type found by typeid describes; the
    // Component part may lie elsewhere in it.
    void* address = dynamic_cast<void*>(&component);
    while (type != nullptr && address != nullptr) {
        for (const FieldInfo& field : type->OwnFields()) {
            if (MayHoldRefs(field.Type().Kind())) {
                RemapValue(field.Type(), field.Address(address), copies);
            }
        }
        const TypeInfo* base = type->Base();
        // A base part can begin at another address than the derived object, so the address moves
        // up together with the type.
        address = base != nullptr ? type->Upcast(address, *base) : nullptr;
        type = base;
    }
}

}  // namespace

// Tries the registry first, then the copy constructor. A registered class that is not abstract
// does not fall back to clone_: if the object made is no Component, the copy stays null and this
// throws.
std::unique_ptr<Component> SceneWorld::CloneComponent(const Component& original) {
    std::unique_ptr<Component> copy;
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(original)));
    if (type != nullptr && !type->IsAbstract()) {
        auto made = type->CreateObject();
        if (auto* component = dynamic_cast<Component*>(made.get())) {
            made.release();
            copy.reset(component);
            type->CopyFields(dynamic_cast<const void*>(&original), dynamic_cast<void*>(component));
            copy->SetName(original.Name());
            copy->enabled_ = original.enabled_;
        }
    } else if (original.clone_ != nullptr) {
        copy = original.clone_(original);
    }
    if (!copy) {
        throw std::logic_error(
            fmt::format("{} cannot be copied: its class is neither registered nor copyable", original.Describe()));
    }
    // Of the same class: what is known of its hooks holds for the copy.
    ComponentAccess::SetQuiet(*copy, ComponentAccess::Quiet(original));
    copy->clone_ = original.clone_;
    return copy;
}

// Builds the copy depth first and records each original with its copy in `copies`. The result has
// no scene, no parent and reads as inactive; SceneObject::Copy supplies the rest.
std::unique_ptr<SceneObject> SceneWorld::CopyTree(const SceneObject& original, CopyMap& copies,
                                                  CopiedComponents& components) {
    std::unique_ptr<SceneObject> copy(new SceneObject());
    copy->SetName(original.Name());
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copies[&original] = copy.get();
    copy->Reserve(original.components_.size(), original.children_.size());
    for (const auto& component : original.components_) {
        // What is ending gets no copy and no entry in the map, so a ref to it is not remapped.
        if (!component->IsAlive() || component->destroying_) {
            continue;
        }
        std::unique_ptr<Component> made;
        // The transform is made by hand from its local pose. It stays out of `components`, so it
        // gets neither RemapComponent nor OnCopied, but it is in `copies`, so refs to it are
        // remapped.
        if (component.get() == static_cast<const Component*>(original.transform_)) {
            auto transform = std::make_unique<Transform>();
            transform->localPosition_ = original.transform_->localPosition_;
            transform->localRotation_ = original.transform_->localRotation_;
            transform->localScale_ = original.transform_->localScale_;
            transform->SetName(original.transform_->Name());
            copy->transform_ = transform.get();
            made = std::move(transform);
        } else {
            made = CloneComponent(*component);
            components.emplace_back(made.get(), component.get());
        }
        made->object_ = copy.get();
        copies[component.get()] = made.get();
        copy->components_.push_back(std::move(made));
    }
    for (const auto& child : original.children_) {
        if (child->IsAlive() && !child->destroying_) {
            auto childCopy = CopyTree(*child, copies, components);
            childCopy->parent_ = copy.get();
            copy->children_.push_back(std::move(childCopy));
        }
    }
    return copy;
}

SceneObject& SceneObject::Copy(const SceneObject& original, SceneObject* parent) {
    if (!original.IsAlive()) {
        ThrowMissing(typeid(SceneObject).name());
    }
    if (parent != nullptr && (!parent->IsAlive() || parent->destroying_)) {
        ThrowMissing(typeid(SceneObject).name());
    }
    auto& world = SceneWorld::Get();
    CopyMap copies;
    CopiedComponents components;
    // Built apart from every scene, so that a copy that fails leaves nothing behind.
    auto owned = world.CopyTree(original, copies, components);
    // Only now, with the whole tree copied, is the map complete: a component of the first child
    // may refer to one of the last child.
    for (const auto& [copy, from] : components) {
        RemapComponent(*copy, copies);
    }

    SceneObject& copy = *owned;
    Scene* scene = parent != nullptr ? parent->scene_ : &Scenes::Active();
    SceneWorld::SetSceneOfTree(copy, scene);
    copy.parent_ = parent;
    copy.transform().Invalidate();  // Its world pose is found again under the new parent.
    (parent != nullptr ? parent->children_ : scene->roots_).push_back(std::move(owned));
    SceneWorld::StructureChanged();

    // The copy is already in its scene but still inactive while these hooks run. One hook may
    // destroy a component later in the list, hence the test before each call.
    for (const auto& [made, from] : components) {
        if (made->IsAlive()) {
            SceneWorld::CallHook(*made, "OnCopied", [&] { made->OnCopied(*from); });
        }
    }
    // A hook above may have destroyed the copy or switched it on already. The flag is set here
    // because ActivateTree marks only the descendants and leaves the object's own flag to its
    // caller.
    if (copy.IsAlive() && !copy.activeInHierarchy_ &&
        SceneWorld::WouldBeActive(copy.activeSelf_, copy.parent_, copy.scene_)) {
        copy.activeInHierarchy_ = true;
        world.ActivateTree(copy);
    }
    return copy;
}

}  // namespace Engine
