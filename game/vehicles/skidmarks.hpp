#pragma once
// The tyre marks of the scene: one mesh of mark sections in a ring that vehicles append to.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Mesh;
class MeshRenderer;
}  // namespace Engine

/// The dark trails a skidding or braking tyre leaves on the track. Vehicles add sections as they roll; the
/// oldest marks give way once the ring is full. It draws through the mesh renderer on its object, whose own
/// mesh it rebuilds at most once a frame, and only in frames that are drawn or when the mesh is asked for.
class Skidmarks : public Engine::Component {
public:
    /// One section of a trail.
    class MarkSection {
    public:
        Engine::Vec3 pos;  ///< The mark point, lifted by `groundOffset`.
        Engine::Vec3 normal;
        Engine::Vec4 tangent;  ///< Sideways direction and 1.
        Engine::Vec3 posl;
        Engine::Vec3 posr;
        float intensity = 0;  ///< Opacity 0..1.
        int lastIndex = 0;    ///< The previous section of the trail; -1 for a trail's start.
    };

    Engine::Vec3 defaultUp{0, -1, 0};  ///< Normal of marks added without one.
    int maxMarks = 1024;               ///< Ring size, in sections.
    float markWidth = 0.275f;          ///< Metres.
    float groundOffset = 0.02f;        ///< Metres along the normal.
    float minDistance = 0.1f;          ///< Metres between consecutive sections of a trail.
    bool useFixedYPos = false;
    float fixedYPos = 0;
    int indexShift = 0;

    // Texture corners of a segment.
    static constexpr Engine::Vec2 v200{0, 0};
    static constexpr Engine::Vec2 v201{0, 1};
    static constexpr Engine::Vec2 v210{1, 0};
    static constexpr Engine::Vec2 v211{1, 1};

    /// The scene's marks, found on first use; logs an error and gives null when there is none.
    static Skidmarks* Instance();

    /// Adds a section; the new section's index, `lastIndex` when too close to the previous one, -1 when nothing
    /// can be drawn. Pass -1 to start a trail.
    int AddSkidMark(Engine::Vec3 pos, float intensity, int lastIndex);
    /// The same with an explicit normal and no spacing test.
    int AddSkidMark(Engine::Vec3 pos, Engine::Vec3 normal, float intensity, int lastIndex);
    /// Removes every mark.
    void ClearSkidmarks();

    int NumMarks() const { return numMarks; }
    const std::vector<MarkSection>& Sections() const { return skidmarks_; }
    /// The mark mesh, brought up to date with the ring; null without a mesh renderer.
    Engine::Mesh* GetMesh();

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    int AddSection(Engine::Vec3 pos, Engine::Vec3 normal, float intensity, int lastIndex, bool spacingTest);
    void AllocateBuffers();
    void RebuildMesh();
    Engine::Mesh* MarkMesh() const;

    static inline Engine::Ref<Skidmarks> instance_;

    Engine::Ref<Engine::MeshRenderer> renderer_;
    std::vector<MarkSection> skidmarks_;
    int numMarks = 0;  ///< Sections added so far; a section's ring slot is its index modulo the ring size.
    std::vector<Engine::Vec3> vertices_;
    std::vector<Engine::Color> colors_;
    std::vector<Engine::Vec2> uvs_;
    std::vector<uint32_t> triangles_;
    bool updated = false;  ///< The ring changed since the last rebuild.
};
