/*
 * Runs a particle emitter on the frame's time and turns its live particles into one mesh of quads.
 * OnFrame calls Simulate, which advances the cycle, works out how many particles are owed, has
 * Spawn add them and then lets Age move and remove them; Collect later rebuilds mesh_ from what is
 * left. Positions are kept in the emitter's space or the world's, as simulationSpace says, and
 * spawning, gravity, drawing and bounds must agree on which. The frame hook sleeps when nothing
 * plays or lives, so Play and Spawn have to wake it.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_item.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

ENGINE_ENUM(SimulationSpace, Local, World);
ENGINE_ENUM(EmitterShape, Cone, Sphere);
ENGINE_TYPE(ParticleSystem, Renderer,
            FIELDS(duration, looping, startLifetime, startSpeed, startSize, startColor, gravityModifier, maxParticles,
                   simulationSpace, playOnAwake, emissionEnabled, rateOverTime, rateOverDistance, shape, angle, radius,
                   fadeOut));

namespace {
constexpr float kGravity = 9.81f;  ///< m/s².

constexpr int kPuffSide = 64;  ///< Pixels of the particles' picture.

/// A soft round puff, white, its alpha falling from the middle to nothing at the rim: particles are drawn as quads,
/// and a quad without a picture is a flat square.
Texture2D& Puff() {
    static const auto puff = [] {
        auto texture = std::make_unique<Texture2D>(kPuffSide, kPuffSide, Color32{255, 255, 255, 0});
        const float middle = (kPuffSide - 1) * 0.5f;
        for (int y = 0; y < kPuffSide; ++y) {
            for (int x = 0; x < kPuffSide; ++x) {
                // Distances run from the middle of the pixel grid, 31.5 for a side of 64: the
                // pixel at (31, 31) gets alpha 252, while a corner lies at 1.39 and is clamped to
                // 0.
                const float r = std::hypot(float(x) - middle, float(y) - middle) / (middle + 0.5f);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                texture->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(255 * std::sqrt(a)))});
            }
        }
        texture->Apply();
        return texture;
    }();
    return *puff;
}

Material& ParticleMaterial() {
    // Built on first use and shared by the systems without a material of their own. Puff()
    // finishes its own static during this initialisation, so the texture is destroyed after the
    // material that points to it.
    static Material material = [] {
        Material made(Shader::Find("Particles/Alpha Blended"));
        made.SetMainTexture(&Puff());
        return made;
    }();
    return material;
}
}  // namespace

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    lastPosition_ = transform().Position();
    // started_ limits this to the first enabling: switching the object off and on does not restart
    // the effect. Children are left out, as each follows its own playOnAwake.
    if (playOnAwake && !started_) {
        started_ = true;
        Play(false);
    }
}

namespace {
/// Runs `call` on each particle system below `self` (not `self`).
template <class Call>
void ForChildren(ParticleSystem& self, Call call) {
    std::vector<ParticleSystem*> all;
    self.object().FindAllInChildren(all, true);
    for (ParticleSystem* system : all) {
        if (system != &self) {
            call(*system);
        }
    }
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // The search has already gathered the systems below, so each is called without its
        // children; otherwise deeper ones would be reached again.
        ForChildren(*this, [](ParticleSystem& child) { child.Play(false); });
    }
    if (!playing_) {
        // A paused system resumes where its cycle stood; a stopped one begins at 0.
        time_ = paused_ ? time_ : 0;
    }
    playing_ = true;
    emitting_ = true;
    paused_ = false;
    lastPosition_ = transform().Position();
    SetFrameHookIdle(false);
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    if (withChildren) {
        ForChildren(*this, [behavior](ParticleSystem& child) { child.Stop(false, behavior); });
    }
    // Particles already flying are not frozen: with paused_ false, Simulate goes on ageing them
    // until they die, and StillRunning() holds till then.
    emitting_ = false;
    playing_ = false;
    paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    if (withChildren) {
        ForChildren(*this, [](ParticleSystem& child) { child.Pause(false); });
    }
    paused_ = true;
    playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        ForChildren(*this, [](ParticleSystem& child) { child.Clear(false); });
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    // With maxParticles at 1000 the capacity goes 64, 128, 256, 512, 1000; with 10 it is 10 at
    // once.
    if (particles_.size() == particles_.capacity()) {
        // Room for a burst or a steady stream at once, rather than a string of growths while it plays.
        constexpr size_t kFirstRoom = 64;
        particles_.reserve(
            std::min(static_cast<size_t>(maxParticles), std::max(kFirstRoom, 2 * particles_.capacity())));
    }
    Vec3 direction;
    Vec3 offset;
    if (shape == EmitterShape::Sphere) {
        direction = Random::OnUnitSphere();
        offset = direction * (radius * Random::Value());
    } else {
        // Within the cone around +z, from a disc of the radius.
        const float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * kDegToRad);
        // One disc point sets both the start and the heading, so paths fan out without crossing:
        // at 25 degrees a particle from the rim leaves at the full 25, one from halfway out at
        // about 13, and one from the middle straight ahead. The clamp to 89 keeps the tangent from
        // running away near 90.
        const Vec2 disc = Random::InsideUnitCircle();
        offset = Vec3(disc.x * radius, disc.y * radius, 0);
        direction = Vec3(disc.x * spread, disc.y * spread, 1).Normalized();
    }
    Particle p;
    p.position = offset;
    p.velocity = direction * startSpeed;
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.age = 0;
    // The floor keeps Collect's division by the lifetime valid.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
    SetFrameHookIdle(false);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) {
        return;
    }
    if (playing_) {
        time_ += seconds;
        if (time_ >= duration) {
            if (looping) {
                time_ = std::fmod(time_, std::max(duration, 0.001f));
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
        if (emitting_ && emissionEnabled) {
            // Fractions of a particle carry over between frames: at 10 a second and steps of 0.016
            // s each frame owes 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. Time
            // and distance keep separate remainders.
            owedTime_ += rateOverTime * seconds;
            const Vec3 here = transform().Position();
            owedDistance_ += rateOverDistance * Vec3::Distance(here, lastPosition_);
            lastPosition_ = here;
            const int count = static_cast<int>(owedTime_) + static_cast<int>(owedDistance_);
            owedTime_ -= std::floor(owedTime_);
            owedDistance_ -= std::floor(owedDistance_);
            Emit(count);
        }
        // A one-shot system counts as playing until its last particle is gone. Age runs further
        // down, so this is noticed on the step after.
        if (!looping && !emitting_ && particles_.empty()) {
            playing_ = false;
        }
    }
    if (!paused_) {
        Age(seconds);
    }
    // Neither playing nor holding a particle, it has nothing to do until it is played or emits: the frame hook
    // passes it over till then.
    SetFrameHookIdle(!playing_ && particles_.empty());
}

void ParticleSystem::Age(float seconds) {
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) {
        // Local particles are turned with the emitter when drawn, so gravity is turned back here
        // to keep pointing down in the world.
        gravity = transform().InverseTransformDirection(gravity);
    }
    for (auto& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::OnFrame() {
    Simulate(Time::Delta());
}

void ParticleSystem::Collect(std::vector<DrawItem>& out) {
    if (particles_.empty()) {
        return;
    }
    const Camera* camera = Camera::Main();
    Vec3 right = Vec3::Right();
    Vec3 up = Vec3::Up();
    if (camera) {
        right = camera->transform().Right();
        up = camera->transform().Up();
        // The model matrix will turn local quads with the emitter; taking that turn out of the
        // camera's axes first leaves them facing the camera.
        if (simulationSpace == SimulationSpace::Local) {
            right = transform().InverseTransformDirection(right);
            up = transform().InverseTransformDirection(up);
        }
    }
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> triangles;
    vertices.reserve(particles_.size() * 4);
    for (const auto& p : particles_) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const Vec3 r = right * (p.size * 0.5f);
        const Vec3 u = up * (p.size * 0.5f);
        // Corners go bottom left, top left, top right, bottom right, clockwise to the viewer and
        // in the order of the uvs below. The second particle has base 4 and so the triangles 4, 5,
        // 6 and 4, 6, 7.
        vertices.insert(vertices.end(),
                        {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
        Color c = p.color;
        if (fadeOut) {
            c.a *= 1 - p.age / p.lifetime;
        }
        colors.insert(colors.end(), {c, c, c, c});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_.Clear();
    mesh_.SetVertices(std::move(vertices));
    mesh_.SetColors(std::move(colors));
    mesh_.SetUvs(std::move(uvs));
    mesh_.SetTriangles(std::move(triangles));
    DrawItem item;
    // The item points at mesh_ itself, so it holds only until the next Collect rewrites that mesh.
    item.mesh = &mesh_;
    Material* own = SharedMaterial();
    item.material = own ? own : &ParticleMaterial();
    item.model = WorldSpace() ? Mat4::Identity() : transform().LocalToWorld();
    item.sortingOrder = sortingOrder;
    item.castShadows = false;
    item.receiveShadows = false;
    item.renderer = this;
    out.push_back(item);
}

Bounds ParticleSystem::LocalBounds() const {
    if (particles_.empty()) {
        return {WorldSpace() ? transform().Position() : Vec3{}, {radius, radius, radius}};
    }
    Bounds bounds{particles_.front().position, {}};
    for (const auto& p : particles_) {
        bounds.Encapsulate(p.position);
    }
    // The box so far encloses centres only. A quad's corner lies about 0.71 of its size from its
    // centre, so a whole startSize on each side covers it.
    bounds.extents += Vec3(startSize, startSize, startSize);
    return bounds;
}

}  // namespace Engine
