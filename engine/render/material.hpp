#pragma once
// Materials: a shader by name, and the colours, floats, textures (with offset and scale) and keywords that it
// reads. Renderers share materials; a renderer's own copy is made on first request.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

class Texture;

/// Render queues: lower draws first.
namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
}  // namespace RenderQueue

/// Blend factors, numbered as the "_SrcBlend" and "_DstBlend" properties store them.
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

/// A shader: its name, the queue it draws in by default, and whether it is lit.
class Shader {
public:
    /// The game's configurable lit shader.
    static constexpr std::string_view kUniversal = "CustomMobile/Universal";

    const std::string& Name() const { return name_; }
    int RenderQueue() const { return queue_; }
    bool Lit() const { return lit_; }
    /// Blends by default (sprites, particles, UI).
    bool Blended() const { return blended_; }
    /// Draws back faces too (sprites, particles, lines, UI).
    bool DoubleSided() const { return doubleSided_; }
    /// Whether materials of this shader have the property (set or not).
    bool Declares(std::string_view property) const;

    /// A known shader by name; unknown names give the universal shader, with a warning once per name.
    static const Shader& Find(std::string_view name);
    static const Shader& Universal() { return Find(kUniversal); }

private:
    friend struct ShaderTable;
    std::string name_;
    int queue_ = RenderQueue::kGeometry;
    bool lit_ = true;
    bool blended_ = false;
    bool doubleSided_ = false;
    std::set<std::string, std::less<>> properties_;
};

class Material : public Object {
public:
    // Authored in content: `{Material: {shader: "Unlit/Color", colors: {_Color: "#FF8800"}}}`.
    std::string shader = std::string(Shader::kUniversal);
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
    std::vector<std::string> keywords;
    int renderQueue = -1;  ///< -1 draws in the shader's queue.

    Material();
    explicit Material(const Shader& shader);
    Material(const Material& other);
    Material& operator=(const Material& other);

    const Shader& GetShader() const;
    void SetShader(const Shader& shader);

    bool HasProperty(std::string_view name) const;
    /// A value was set for it (a declared property that was never set reads as its default).
    bool HasValue(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Texture* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    Vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vec2 offset);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vec2 scale);

    /// "_Color" and "_MainTex", the ones most code reads.
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color value) { SetColor("_Color", value); }
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// -1 uses the shader's queue.
    int RenderQueueOverride() const { return renderQueue; }
    void SetRenderQueue(int queue);
    /// The queue it draws in.
    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : GetShader().RenderQueue(); }
    bool IsTransparent() const { return RenderQueue() > 2500; }
    /// Whether what it draws goes into the sun's shadow map: it is opaque and lit.
    bool CastsShadows() const { return !IsTransparent() && GetShader().Lit(); }

    void SetOverrideTag(std::string_view tag, std::string_view value);
    std::string GetTag(std::string_view tag) const;

    /// Grows on every change; drawing compares it.
    uint64_t Version() const { return version_; }

    /// A material shared by everything that names no material: white, lit.
    static Material& Default();

private:
    struct TextureSlot {
        Texture* texture = nullptr;
        std::shared_ptr<LifeToken> life;
        Vec2 offset;
        Vec2 scale = Vec2::One();
    };
    void Changed() { ++version_; }

    mutable const Shader* resolved_ = nullptr;
    mutable std::string resolvedName_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, std::string, std::less<>> tags_;
    uint64_t version_ = 1;
};

}  // namespace Engine
