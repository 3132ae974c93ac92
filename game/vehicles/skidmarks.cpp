/*
 * Keeps tyre marks as sections in a fixed ring and turns neighbouring sections into the quads of
 * one mesh. AddSkidMark returns an index that the caller passes back with its next point, which is
 * how sections link into a trail. Adding only flags the ring as changed; OnLateFrame or GetMesh
 * later does the rebuild and clears the flag. OnCreate must run first, since it sizes the buffers
 * and sets the renderer; before that the ring is empty and adding gives -1.
 */
#include "game/vehicles/skidmarks.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/loop.hpp"

ENGINE_TYPE(Skidmarks, Engine::Component,
            FIELDS(defaultUp, maxMarks, markWidth, groundOffset, minDistance, useFixedYPos, fixedYPos));

namespace {

// Gives a zero vector for a length near zero, where normalising would divide by almost nothing.
// This happens when a trail moves along its own normal.
Engine::Vec3 Direction(Engine::Vec3 v) {
    return v.Length() <= 0.00001f ? Engine::Vec3{} : v.Normalized();
}

}  // namespace

Skidmarks* Skidmarks::Instance() {
    // Looks the component up again once the cached reference no longer holds one.
    if (!instance_) {
        if (auto* found = Engine::SceneObject::FindFirst<Skidmarks>()) {
            instance_ = *found;
        } else {
            Engine::Console::Error("[Lumo] Skidmarks not found!");
            return nullptr;
        }
    }
    return instance_.Get();
}

void Skidmarks::OnCreate() {
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        renderer = &object().AddComponent<Engine::MeshRenderer>();
    }
    renderer_ = *renderer;
    renderer->OwnMesh().Clear();
    AllocateBuffers();
}

Engine::Mesh* Skidmarks::MarkMesh() const {
    auto* renderer = renderer_.Get();
    return renderer ? &renderer->OwnMesh() : nullptr;
}

// Rebuilds at once, even in a frame that is not drawn. The cleared flag then spares OnLateFrame
// the same work.
Engine::Mesh* Skidmarks::GetMesh() {
    if (updated && markWidth > 0) {
        RebuildMesh();
    }
    return MarkMesh();
}

// A section yields at most one quad, hence four vertices and six indices per slot. The minimum of
// one slot keeps the modulo by the ring size valid. Numbering starts again at 0, so indices handed
// out earlier no longer name their sections, and trails must begin anew with -1.
void Skidmarks::AllocateBuffers() {
    const auto ring = static_cast<size_t>(std::max(maxMarks, 1));
    skidmarks_.assign(ring, MarkSection{});
    vertices_.assign(4 * ring, {});
    colors_.assign(4 * ring, {});
    uvs_.assign(4 * ring, {});
    triangles_.assign(6 * ring, 0);
    numMarks = 0;
    updated = false;
}

int Skidmarks::AddSkidMark(Engine::Vec3 pos, float intensity, int lastIndex) {
    return AddSection(pos, defaultUp, intensity, lastIndex, true);
}

int Skidmarks::AddSkidMark(Engine::Vec3 pos, Engine::Vec3 normal, float intensity, int lastIndex) {
    return AddSection(pos, normal, intensity, lastIndex, false);
}

int Skidmarks::AddSection(Engine::Vec3 pos, Engine::Vec3 normal, float intensity, int lastIndex, bool spacingTest) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0 || markWidth <= 0 || skidmarks_.empty()) {
        return -1;
    }
    if (useFixedYPos) {
        pos.y = fixedYPos;
    }
    const int ring = static_cast<int>(skidmarks_.size());
    // The index grows without regard to the ring and the modulo picks the slot: with 1024 slots,
    // section 1030 goes to slot 6 and overwrites section 6.
    auto& section = skidmarks_[static_cast<size_t>(numMarks % ring)];
    const auto lifted = pos + normal * groundOffset;
    if (lastIndex == -1) {
        section.pos = lifted;
        section.intensity = intensity;
        section.normal = normal;
        section.lastIndex = -1;
    } else {
        auto& previous = skidmarks_[static_cast<size_t>(lastIndex % ring)];
        const auto dir = lifted - previous.pos;
        // Returns before anything is written. The distance is measured from the last section kept,
        // so slow movement adds up: at a minimum of 0.1, a point 0.06 away is dropped, and one
        // 0.12 away is stored.
        if (spacingTest && dir.Length() < minDistance) {
            return lastIndex;
        }
        section.pos = lifted;
        section.intensity = intensity;
        section.normal = normal;
        section.lastIndex = lastIndex;
        // The cross product points sideways to both the travel and the normal. Each edge lies half
        // the width from the middle, 0.1375 at the default 0.275.
        const auto x = Direction(Engine::Vec3::Cross(dir, normal));
        section.posl = section.pos + x * (markWidth * 0.5f);
        section.posr = section.pos - x * (markWidth * 0.5f);
        section.tangent = {x.x, x.y, x.z, 1};
        // A trail's start has no direction of its own, so it takes its edges from the section that
        // follows. Otherwise its corners would be whatever the slot held before.
        if (previous.lastIndex == -1) {
            previous.tangent = section.tangent;
            previous.posl = section.posl;
            previous.posr = section.posr;
        }
    }
    ++numMarks;
    updated = true;
    return numMarks - 1;
}

void Skidmarks::ClearSkidmarks() {
    AllocateBuffers();
    // AllocateBuffers resets the changed flag, so no rebuild would follow to empty the mesh; it
    // has to be cleared here.
    if (auto* mesh = MarkMesh()) {
        mesh->Clear();
    }
}

void Skidmarks::OnLateFrame() {
    // A frame without a picture leaves the mesh to the next one drawn, or to whoever asks for it.
    if (updated && markWidth > 0 && Engine::Frame::Drawing()) {
        RebuildMesh();
    }
}

void Skidmarks::RebuildMesh() {
    updated = false;
    auto* mesh = MarkMesh();
    if (!mesh) {
        return;
    }
    mesh->Clear();
    const int ring = static_cast<int>(skidmarks_.size());
    const int count = std::min(numMarks, ring);
    // Counts the quads written, apart from the slot number, so skipped sections leave no gaps in
    // the arrays.
    size_t segment = 0;
    for (int slot = 0; slot < count; ++slot) {
        const auto& section = skidmarks_[static_cast<size_t>(slot)];
        if (section.lastIndex == -1 || section.lastIndex <= numMarks - ring) {
            continue;  // A trail's start, or its predecessor has left the ring.
        }
        const auto& previous = skidmarks_[static_cast<size_t>(section.lastIndex % ring)];
        if (previous.intensity <= 0 && section.intensity <= 0) {
            // Clear at both ends, it shows nothing: a wheel in the air trails such segments behind the vehicle,
            // near the camera, where blending them took about as many pixels as the marks that show.
            continue;
        }
        const size_t v = 4 * segment;
        vertices_[v] = previous.posl;
        vertices_[v + 1] = previous.posr;
        vertices_[v + 2] = section.posl;
        vertices_[v + 3] = section.posr;
        colors_[v] = colors_[v + 1] = {0, 0, 0, previous.intensity};
        colors_[v + 2] = colors_[v + 3] = {0, 0, 0, section.intensity};
        uvs_[v] = v200;
        uvs_[v + 1] = v210;
        uvs_[v + 2] = v201;
        uvs_[v + 3] = v211;
        const size_t t = 6 * segment;
        const auto base = static_cast<uint32_t>(v);
        // Two triangles with the same winding share the edge between corners 1 and 2. Segment 2
        // starts at vertex 8 and gives 8, 10, 9 and 10, 11, 9.
        triangles_[t] = base;
        triangles_[t + 1] = base + 2;
        triangles_[t + 2] = base + 1;
        triangles_[t + 3] = base + 2;
        triangles_[t + 4] = base + 3;
        triangles_[t + 5] = base + 1;
        ++segment;
    }
    // Segments no longer drawn leave no stale triangles behind.
    std::fill(triangles_.begin() + static_cast<std::ptrdiff_t>(6 * segment), triangles_.end(), 0u);
    mesh->SetVertices(vertices_);
    mesh->SetColors(colors_);
    mesh->SetUvs(uvs_);
    mesh->SetTriangles(triangles_);
    mesh->RecalculateBounds();
}
