#pragma once
// Flat pictures in the world (2D games, markers, decals) and strips along points: lines that code sets, and
// trails that follow a moving object for a while. All blend, and sort among themselves by sorting order.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace Engine {

class Texture;

class SpriteRenderer : public Renderer {
public:
    Color color = Color::White();
    Vec2 size{1, 1};  ///< Metres.
    bool flipX = false;
    bool flipY = false;
    std::string picture;   ///< An SVG of the content, without ".svg", drawn into the sprite when it is created.
    int pixelWidth = 256;  ///< The picture is drawn this many pixels wide.

    Texture* GetSprite() const { return sprite_; }
    void SetSprite(Texture* texture);
    /// A content SVG drawn at that width, shared by every renderer that shows it; null when it cannot be read.
    static Texture* LoadPicture(const std::string& picture, int pixelWidth);

    void Collect(std::vector<DrawItem>& out) override;
    bool DrawsShadow() const override { return false; }
    Bounds LocalBounds() const override;

protected:
    void OnCreate() override;

private:
    Texture* sprite_ = nullptr;
    std::shared_ptr<LifeToken> spriteLife_;
};

/// A strip through points, as wide as its widths say, turned towards the main camera.
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;  ///< Metres.
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> points);
    /// Drops points that lie within `tolerance` metres of the line through their neighbours.
    void Simplify(float tolerance);

    void Collect(std::vector<DrawItem>& out) override;
    /// Without a material of its own it draws with one that casts nothing.
    bool DrawsShadow() const override { return SharedMaterial() && Renderer::DrawsShadow(); }
    Bounds LocalBounds() const override;
    bool WorldSpace() const override { return useWorldSpace; }
    uint64_t DrawVersion() const override { return mesh_.Version(); }

private:
    Mesh mesh_;
};

/// A fading strip behind a moving object: points older than `time` seconds of game time fall off.
class TrailRenderer : public Renderer {
public:
    float time = 1;                  ///< Seconds a point stays.
    float minVertexDistance = 0.1f;  ///< Metres between recorded points.
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool emitting = true;

    void Clear() { points_.clear(); }
    int PositionCount() const { return static_cast<int>(points_.size()); }

    void Collect(std::vector<DrawItem>& out) override;
    bool DrawsShadow() const override { return false; }
    Bounds LocalBounds() const override;
    bool WorldSpace() const override { return true; }

protected:
    void OnLateFrame() override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::deque<Point> points_;
    Mesh mesh_;
};

/// Builds a camera-facing strip through `points` into `mesh`.
void BuildStrip(Mesh& mesh, const std::vector<Vec3>& points, const std::vector<float>& widths,
                const std::vector<Color>& colors, Vec3 eye, bool closed);

}  // namespace Engine
