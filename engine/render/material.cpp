/*
 * Builds a fixed table of shader descriptions on first lookup and keeps each material's values in
 * maps by property name. A material stores its shader as a name and finds the table entry when
 * asked, so the name can be changed at any time. Setters raise the version so that drawing notices
 * a change; writing the public fields directly does not. Textures are held as raw pointers beside
 * a shared life token, which is checked on reading.
 */
#include "engine/render/material.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"

namespace Engine {

// Filled once by its constructor and not changed after that, apart from the warned names. Each
// shader has its own allocation, so the references Find returns and the pointers materials cache
// stay valid while the table grows and after.
struct ShaderTable {
    std::vector<std::unique_ptr<Shader>> shaders;
    std::set<std::string, std::less<>> warned;

    ShaderTable() {
        const std::set<std::string, std::less<>> common = {"_Color",    "_MainTex",  "_Cutoff",
                                                           "_SrcBlend", "_DstBlend", "_ZWrite"};
        auto add = [&](std::string name, int queue, bool lit, bool blended, std::set<std::string, std::less<>> extra) {
            auto shader = std::make_unique<Shader>();
            shader->name_ = std::move(name);
            shader->queue_ = queue;
            shader->lit_ = lit;
            shader->blended_ = blended;
            // Looks at the stored name, because the parameter has been moved from. The prefix
            // alone decides on back faces: "Sprites/Arc" draws them, "Unlit/Transparent" does not.
            const std::string_view n = shader->name_;
            shader->doubleSided_ = n.starts_with("Sprites/") || n.starts_with("Particles/") || n.starts_with("UI/") ||
                                   n.starts_with("GUI/");
            shader->properties_ = common;
            shader->properties_.insert(extra.begin(), extra.end());
            shaders.push_back(std::move(shader));
        };
        // Must stay the first entry, since Find falls back to the front of the table.
        add(std::string(Shader::kUniversal), RenderQueue::kGeometry, true, false,
            {"_BumpMap", "_Cube", "_FeatureMask", "_LodLimit", "_LightMode", "_ColorMode", "_ReflMode", "_FogDisabled",
             "_BlendMode", "_EmissionColor"});
        add("Standard", RenderQueue::kGeometry, true, false, {"_BumpMap", "_EmissionColor", "_Glossiness"});
        add("Unlit/Color", RenderQueue::kGeometry, false, false, {});
        add("Unlit/Texture", RenderQueue::kGeometry, false, false, {});
        add("Unlit/Transparent", RenderQueue::kTransparent, false, true, {});
        add("Sprites/Default", RenderQueue::kTransparent, false, true, {});
        add("Sprites/Arc", RenderQueue::kTransparent, false, true, {"_Arc2"});
        add("Particles/Additive", RenderQueue::kTransparent, false, true, {"_TintColor"});
        add("Particles/Alpha Blended", RenderQueue::kTransparent, false, true, {"_TintColor"});
        add("UI/Default", RenderQueue::kTransparent, false, true, {});
        add("GUI/Text Shader", RenderQueue::kTransparent, false, true, {});
    }

    static ShaderTable& Get() {
        static ShaderTable table;
        return table;
    }
};

bool Shader::Declares(std::string_view property) const {
    return properties_.find(property) != properties_.end();
}

const Shader& Shader::Find(std::string_view name) {
    auto& table = ShaderTable::Get();
    for (const auto& shader : table.shaders) {
        if (shader->name_ == name) {
            return *shader;
        }
    }
    // The insertion succeeds only for a name not yet in the set, which limits the warning to the
    // first request.
    if (table.warned.insert(std::string(name)).second) {
        Console::Warning("The shader \"{}\" is unknown; the universal shader draws in its place.", name);
    }
    return *table.shaders.front();
}

ENGINE_TYPE(Material, Object, FIELDS(shader, colors, floats, keywords, renderQueue));

Material::Material() : Material(Shader::Universal()) {}

// Takes the name from the shader found, so a material built from an unknown name's fallback stores
// the universal name. Blended shaders start with factors 5 and 10 and no depth writing.
Material::Material(const Shader& shaderToUse) : shader(shaderToUse.Name()) {
    colors["_Color"] = Color::White();
    if (shaderToUse.Blended()) {
        floats["_SrcBlend"] = static_cast<float>(BlendFactor::SrcAlpha);
        floats["_DstBlend"] = static_cast<float>(BlendFactor::OneMinusSrcAlpha);
        floats["_ZWrite"] = 0;
    }
    // Has to come after the blended defaults, as it replaces the destination factor 10 with 1: the
    // picture behind is kept whole and the source is added to it.
    if (shaderToUse.Name() == "Particles/Additive") {
        floats["_DstBlend"] = static_cast<float>(BlendFactor::One);
        colors["_TintColor"] = {0.5f, 0.5f, 0.5f, 0.5f};
    }
}

// The version and the cached shader are left out: a copy starts at version 1 and looks its shader
// up itself. Versions therefore compare only within one material.
Material::Material(const Material& other)
    : Object(other),
      shader(other.shader),
      colors(other.colors),
      floats(other.floats),
      keywords(other.keywords),
      renderQueue(other.renderQueue),
      textures_(other.textures_),
      tags_(other.tags_) {}

Material& Material::operator=(const Material& other) {
    Object::operator=(other);
    shader = other.shader;
    colors = other.colors;
    floats = other.floats;
    keywords = other.keywords;
    renderQueue = other.renderQueue;
    textures_ = other.textures_;
    tags_ = other.tags_;
    // Raises this material's own version instead of taking the other's. If both stood at 5, a
    // copied number would look like no change.
    Changed();
    return *this;
}

const Shader& Material::GetShader() const {
    // The name is a public field that may change without SetShader, so it is compared on each
    // call. The cache keeps the name asked for, not the one found, so an unknown name is not
    // searched for again each time.
    if (!resolved_ || resolvedName_ != shader) {
        resolved_ = &Shader::Find(shader);
        resolvedName_ = shader;
    }
    return *resolved_;
}

void Material::SetShader(const Shader& value) {
    // Only the name changes; blend floats and other values set earlier stay.
    shader = value.Name();
    Changed();
}

bool Material::HasProperty(std::string_view name) const {
    return GetShader().Declares(name) || colors.contains(name) || floats.contains(name) || textures_.contains(name);
}

bool Material::HasValue(std::string_view name) const {
    // A texture slot counts even without a texture, for instance after only an offset was set.
    return colors.contains(name) || floats.contains(name) || textures_.contains(name);
}

Color Material::GetColor(std::string_view name) const {
    const auto found = colors.find(name);
    return found != colors.end() ? found->second : Color::Clear();
}

void Material::SetColor(std::string_view name, Color value) {
    const auto found = colors.find(name);
    if (found != colors.end()) {
        // Setting the same value again leaves the version alone, so code may do it every frame
        // without seeming to change the material.
        if (found->second == value) {
            return;
        }
        found->second = value;
    } else {
        colors.emplace(std::string(name), value);
    }
    Changed();
}

float Material::GetFloat(std::string_view name) const {
    const auto found = floats.find(name);
    return found != floats.end() ? found->second : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    const auto found = floats.find(name);
    if (found != floats.end()) {
        // NaN never equals itself, so setting it counts as a change each time.
        if (found->second == value) {
            return;
        }
        found->second = value;
    } else {
        floats.emplace(std::string(name), value);
    }
    Changed();
}

Texture* Material::GetTexture(std::string_view name) const {
    const auto found = textures_.find(name);
    // The token can be asked even when the texture is gone, so the raw pointer is never followed
    // here. A texture no longer alive reads as null.
    if (found == textures_.end() || !found->second.life || !found->second.life->alive) {
        return nullptr;
    }
    return found->second.texture;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    auto found = textures_.find(name);
    if (found == textures_.end()) {
        found = textures_.emplace(std::string(name), TextureSlot{}).first;
    }
    // Only the texture and its token are replaced; the slot's offset and scale remain, also when
    // null clears the texture.
    found->second.texture = texture;
    found->second.life = texture ? texture->Life() : nullptr;
    Changed();
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const auto found = textures_.find(name);
    return found != textures_.end() ? found->second.offset : Vec2{};
}

void Material::SetTextureOffset(std::string_view name, Vec2 offset) {
    auto found = textures_.find(name);
    if (found == textures_.end()) {
        // A new slot starts with a scale of one and no texture, so offset, scale and texture may
        // be set in any order.
        found = textures_.emplace(std::string(name), TextureSlot{}).first;
    }
    found->second.offset = offset;
    Changed();
}

Vec2 Material::GetTextureScale(std::string_view name) const {
    const auto found = textures_.find(name);
    return found != textures_.end() ? found->second.scale : Vec2::One();
}

void Material::SetTextureScale(std::string_view name, Vec2 scale) {
    auto found = textures_.find(name);
    if (found == textures_.end()) {
        found = textures_.emplace(std::string(name), TextureSlot{}).first;
    }
    found->second.scale = scale;
    Changed();
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) {
        keywords.emplace_back(keyword);
        Changed();
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    // Removes every occurrence, as a list filled directly may hold a keyword twice; EnableKeyword
    // does not add a second.
    if (std::erase(keywords, keyword) > 0) {
        Changed();
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::SetRenderQueue(int queue) {
    if (renderQueue != queue) {
        renderQueue = queue;
        Changed();
    }
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    tags_[std::string(tag)] = std::string(value);
    Changed();
}

std::string Material::GetTag(std::string_view tag) const {
    const auto found = tags_.find(tag);
    return found != tags_.end() ? found->second : std::string();
}

Material& Material::Default() {
    // One changeable object for everyone: a setter called on it alters everything drawn with it.
    static Material material;
    return material;
}

}  // namespace Engine
