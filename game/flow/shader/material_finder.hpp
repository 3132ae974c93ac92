#pragma once
// A developer's aid: lists the materials under an object by shader, spots those on the heavy standard shaders, and
// can put one replacement material on all of them.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Material;
class SceneObject;
}  // namespace Engine

/// Inventories the materials of its object and all below it.
class MaterialFinder : public Engine::Component {
public:
    /// One material of a shader and the objects that draw with it.
    struct MaterialEntry {
        std::string materialName;
        Engine::Ref<Engine::Material> material;
        std::vector<Engine::Ref<Engine::SceneObject>> objects;
    };
    /// One shader's materials.
    struct ShaderParams {
        std::string displayName;  ///< "[count] shader".
        std::string shaderName;
        int objectsCount = 0;
        std::vector<MaterialEntry> entries;
    };

    std::vector<ShaderParams> allShaders;
    std::vector<ShaderParams> standardShaders;         ///< Shader names with "standard" or "autodesk".
    std::vector<ShaderParams> visibleStandardShaders;  ///< Only active objects with an enabled renderer.
    std::vector<ShaderParams> objectsWithoutMaterial;
    Engine::Ref<Engine::Material> replaceStandardMaterial;

    /// Takes the inventory afresh.
    void Reset();
    /// Puts `replaceStandardMaterial` on every listed renderer, then takes the inventory again.
    void ReplaceStandardMaterial();

private:
    static void Add(std::vector<ShaderParams>& lists, const std::string& shaderName, Engine::Material* material,
                    Engine::SceneObject& object);
};
