/*
 * Files the materials of the mesh renderers under its object into lists grouped by shader, then by
 * material. Reset rebuilds all the lists, with Add doing the grouping and counting.
 * ReplaceStandardMaterial works from the standard list that the last Reset left, so it reaches
 * only the objects recorded there, and then calls Reset again.
 */
#include "game/flow/shader/material_finder.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_TYPE(MaterialFinder::MaterialEntry, Engine::NoBase, FIELDS(materialName, material, objects));
ENGINE_TYPE(MaterialFinder::ShaderParams, Engine::NoBase, FIELDS(displayName, shaderName, objectsCount, entries));
ENGINE_TYPE(MaterialFinder, Engine::Component,
            FIELDS(allShaders, standardShaders, visibleStandardShaders, objectsWithoutMaterial,
                   replaceStandardMaterial),
            Method<&MaterialFinder::Reset>("Reset"),
            Method<&MaterialFinder::ReplaceStandardMaterial>("ReplaceStandardMaterial"));

namespace {

constexpr const char* kNoMaterial = "none";

// Takes a copy because the name is lower-cased in place. The test is for a substring, so a custom
// shader with "Standard" anywhere in its name passes too.
bool IsStandardShader(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("standard") != std::string::npos || name.find("autodesk") != std::string::npos;
}

std::vector<Engine::MeshRenderer*> MeshRenderersBelow(Engine::SceneObject& root) {
    std::vector<Engine::MeshRenderer*> renderers;
    root.FindAllInChildren(renderers, true);
    return renderers;
}

}  // namespace

// Finds or creates the shader's group, then the material's entry in it, and appends the object
// without looking for duplicates. The count is therefore one of uses: an object with two materials
// of one shader adds 2.
void MaterialFinder::Add(std::vector<ShaderParams>& lists, const std::string& shaderName, Engine::Material* material,
                         Engine::SceneObject& object) {
    auto params = std::find_if(lists.begin(), lists.end(), [&](const auto& p) { return p.shaderName == shaderName; });
    if (params == lists.end()) {
        lists.push_back({});
        // Adding to the vector invalidates the old iterator, so it is taken again.
        params = lists.end() - 1;
        params->shaderName = shaderName;
    }
    const std::string materialName = material ? material->Name() : kNoMaterial;
    // The name alone would merge two different materials that are called the same.
    auto entry = std::find_if(params->entries.begin(), params->entries.end(), [&](const auto& e) {
        return e.material.Get() == material && e.materialName == materialName;
    });
    if (entry == params->entries.end()) {
        params->entries.push_back({materialName, material, {}});
        entry = params->entries.end() - 1;
    }
    entry->objects.emplace_back(&object);
    ++params->objectsCount;
    params->displayName = Engine::Format("[{0}] {1}", params->objectsCount, params->shaderName);
}

void MaterialFinder::Reset() {
    allShaders.clear();
    standardShaders.clear();
    visibleStandardShaders.clear();
    objectsWithoutMaterial.clear();
    for (auto* renderer : MeshRenderersBelow(object())) {
        std::vector<Engine::Material*> slots{renderer->SharedMaterial()};
        for (const auto& slot : renderer->materials) {
            slots.push_back(slot.Get());
        }
        // Empty slots are dropped first, so a renderer is listed as having no material only when
        // not one slot is filled.
        slots.erase(std::remove(slots.begin(), slots.end(), nullptr), slots.end());
        if (slots.empty()) {
            Add(objectsWithoutMaterial, kNoMaterial, nullptr, renderer->object());
            continue;
        }
        for (auto* material : slots) {
            const std::string shaderName = material->GetShader().Name();
            Add(allShaders, shaderName, material, renderer->object());
            if (!IsStandardShader(shaderName)) {
                continue;
            }
            Add(standardShaders, shaderName, material, renderer->object());
            if (renderer->object().ActiveInHierarchy() && renderer->Enabled()) {
                Add(visibleStandardShaders, shaderName, material, renderer->object());
            }
        }
    }
}

void MaterialFinder::ReplaceStandardMaterial() {
    auto* replacement = replaceStandardMaterial.Get();
    // Checked before anything is touched, so without a replacement both the materials and the
    // lists stay as they are.
    if (!replacement) {
        Engine::Console::Error("We don't have material for replace!");
        return;
    }
    for (const auto& params : standardShaders) {
        for (const auto& entry : params.entries) {
            for (const auto& listed : entry.objects) {
                // An object destroyed since the last Reset reads as empty.
                if (!listed) {
                    continue;
                }
                if (auto* renderer = listed->GetComponent<Engine::MeshRenderer>()) {
                    // Every slot gets the replacement, including slots whose own shader is not a
                    // standard one. A renderer with 3 materials receives 3 copies, and one that
                    // reports none still receives 1.
                    std::vector<Engine::Material*> slots(std::max<size_t>(renderer->Materials().size(), 1),
                                                         replacement);
                    renderer->SetMaterials(slots);
                }
            }
        }
    }
    // Must wait until the loops end, because Reset clears the list they iterate over.
    Reset();
}
