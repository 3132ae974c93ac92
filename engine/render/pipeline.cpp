// The drawing of the world: culling, the sun's shadow map, the sky, then opaque batches (one instanced draw per
// mesh and material) and blended items back to front, per camera in depth order. Each material is drawn by a build
// of the lit shader with only the features it uses, and each frame ends by handing its picture over and waiting
// for the one before.

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/shadow_footprints.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {

namespace {

// The lit shader is built once for each set of features that some material uses (see `Features`): the software
// rasteriser runs every instruction of a shader for every pixel, branches on uniforms included, so what a
// material does not use is left out of its program rather than skipped at run time. For the same reason what
// can be worked out at the vertices is: the sun's light on a face (the meshes are low-poly, their faces flat), the
// point's place in the shadow map (the sun's view is orthographic) and how clear of fog it is; a pixel takes the
// shadow map's lookups and mixes.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
out vec4 vColor;
#ifdef TEXTURED
uniform vec4 uUvTransform;
out vec2 vUv;
#endif
#ifdef LIT
uniform vec3 uSunDirection;
out float vSun;
#endif
#if SHADOWS > 0
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
#ifdef FOG
uniform vec4 uFogPlane;
out float vFog;
#endif
#ifdef ARC
out vec2 vArcUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vColor = aColor * aTint;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef LIT
    vSun = max(dot(normalize(mat3(model) * aNormal), uSunDirection), 0.0);
#endif
#if SHADOWS > 0
    vShadow = (uShadowMatrix * world).xyz;
#endif
#ifdef FOG
    vFog = dot(world.xyz, uFogPlane.xyz) + uFogPlane.w;
#endif
#ifdef ARC
    vArcUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(
precision highp float;
precision highp sampler2DShadow;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef LIT
// How squarely the face meets the sun: one value to interpolate, where its colour would be three.
in float vSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#endif
#if SHADOWS > 0
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
#endif
#ifdef FOG
in float vFog;
uniform vec3 uFogColor;
#endif
#ifdef ALPHA_TEST
uniform float uCutoff;
#endif
#ifdef ARC
in vec2 vArcUv;
uniform float uArc;
#endif

#if SHADOWS > 0
float Lightness() {
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
#if SHADOWS == 1
    return texture(uShadowMap, p);
#else
    // Two filtered lookups half a texel either side of the point along the map's diagonal: each already weighs the
    // four texels around it, so an edge fades over about three texels, where four lookups three quarters of a texel
    // either side faded it over three and a half at twice the cost of every shadowed pixel. One lookup on a map of
    // half the side fades as wide, but breaks the shadow of anything thinner than its texel (a rail) into dashes.
    vec3 along = vec3(0.5, 0.5, 0.0) * uShadowTexel;
    return 0.5 * (texture(uShadowMap, p - along) + texture(uShadowMap, p + along));
#endif
}
#endif

void main() {
#ifdef ARC
    // A ring round the quad's middle, drawn clockwise from the top as far as the arc's degrees.
    vec2 d = vArcUv - 0.5;
    float r = length(d) * 2.0;
    float a = degrees(atan(d.x, d.y));
    a = a < 0.0 ? a + 360.0 : a;
    if (r > 1.0 || r < ARC_INNER || a > uArc) {
        discard;
    }
#endif
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
#else
    vec4 base = uColor * vColor;
#endif
#ifdef ALPHA_TEST
    if (base.a < uCutoff) {
        discard;
    }
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#if SHADOWS > 0
    float light = mix(1.0, Lightness(), uShadowStrength);
#else
    float light = 1.0;
#endif
    rgb = rgb * (uAmbient + uSunColor * (vSun * light));
#endif
    rgb += uEmission;
#ifdef FOG
    rgb = mix(uFogColor, rgb, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// The shadow pass needs depth only: the least work a vertex, none a pixel.
constexpr const char* kDepthVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragmentShader = R"(#version 300 es
precision lowp float;
void main() {}
)";

// The view ray is affine in the screen's coordinates for perspective and orthographic views alike, so it is
// found at the three corners and interpolated: a pixel only normalises it.
constexpr const char* kSkyVertexShader = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float h = normalize(vRay).y;
    // One power for either half of the sky: the rasteriser works out both sides of a choice for every pixel.
    bool up = h > 0.0;
    vec3 rgb = mix(uHorizon, up ? uTop : uBottom, pow(abs(h), up ? 0.6 : 0.4));
    fragColor = vec4(rgb, 1.0);
}
)";

/// What a material asks of the lit shader; each set has a program of its own.
struct Features {
    bool textured = false;
    bool lit = false;
    int shadows = 0;  ///< 0 none, 1 one filtered lookup (hard, or soft where a texel is smaller than a pixel), 2 two.
    bool fog = false;
    bool alphaTest = false;
    bool arc = false;  ///< The material's "_Arc2" cuts a ring out of the quad (the progress ring round a tool).

    int Key() const {
        return (textured ? 1 : 0) | (lit ? 2 : 0) | shadows << 2 | (fog ? 16 : 0) | (alphaTest ? 32 : 0) |
               (arc ? 64 : 0);
    }

    std::string Defines() const {
        std::string defines = "#version 300 es\n";
        if (textured) {
            defines += "#define TEXTURED\n";
        }
        if (lit) {
            defines += "#define LIT\n";
        }
        defines += "#define SHADOWS " + std::to_string(shadows) + "\n";
        if (fog) {
            defines += "#define FOG\n";
        }
        if (alphaTest) {
            defines += "#define ALPHA_TEST\n";
        }
        if (arc) {
            defines += "#define ARC\n#define ARC_INNER 0.74\n";
        }
        return defines;
    }
};

/// One build of the lit shader and where its uniforms sit (-1 for those its features leave out).
struct Program {
    GLuint id = 0;
    GLint viewProjection, shadowMatrix, uvTransform, color, mainTex, shadowMap, sunDirection, sunColor, ambient,
        shadowStrength, shadowTexel, fogColor, fogPlane, cutoff, emission, arc;
    uint64_t cameraStamp = 0;  ///< The camera's uniforms were set for this drawing of a camera.

    void Find() {
        auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
        viewProjection = at("uViewProjection");
        shadowMatrix = at("uShadowMatrix");
        uvTransform = at("uUvTransform");
        color = at("uColor");
        mainTex = at("uMainTex");
        shadowMap = at("uShadowMap");
        sunDirection = at("uSunDirection");
        sunColor = at("uSunColor");
        ambient = at("uAmbient");
        shadowStrength = at("uShadowStrength");
        shadowTexel = at("uShadowTexel");
        fogColor = at("uFogColor");
        fogPlane = at("uFogPlane");
        cutoff = at("uCutoff");
        emission = at("uEmission");
        arc = at("uArc");
    }
};

/// What one camera's drawing sets in every program it uses: its view, the sun, the ambient light and the fog.
struct CameraUniforms {
    uint64_t stamp = 0;
    Mat4 viewProjection;
    Mat4 shadowLookup;
    float fogPlane[4] = {};  ///< How clear of fog a point is, as a plane's distance (see DrawCamera).
    Vec3 toSun;
    Color sunColor;
    float shadowStrength = 0;
    float shadowTexel = 0;
};

/// Where the sun's box stands: its turn and size, and its centre in steps along the sun's own axes.
struct ShadowPlace {
    Quat rotation;
    float radius = 0;
    int size = 0;
    Vec3Int step;

    bool operator==(const ShadowPlace&) const = default;
};

struct Gpu {
    bool ready = false;
    bool failed = false;
    std::unordered_map<int, Program> programs;  ///< By `Features::Key`; id 0 where the build failed.
    CameraUniforms camera;
    uint64_t cameraDrawings = 0;
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    GLuint skyProgram = 0;
    GLuint skyArray = 0;
    GLuint instanceBuffer = 0;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    GLuint spareShadowTexture = 0;  ///< A quarter of the map, through which a scroll copies it piece by piece.
    GLuint spareShadowFramebuffer = 0;
    int shadowSize = 0;
    ShadowPlace shadowPlace;            ///< Where the sun's box stood when the map was last brought up to date.
    ShadowFootprints shadowFootprints;  ///< What the map holds, by caster.
    std::vector<float> instanceData;
    GLsync frameBefore = nullptr;  ///< Signalled once the last frame's picture is finished.
    bool windowCleared = false;    ///< The window was cleared for this frame's picture.
};

Gpu& GpuState() {
    static Gpu gpu;
    return gpu;
}

struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int windowClears = 0;
};
Stats& FrameStats() {
    static Stats stats;
    return stats;
}

bool PrepareGpu() {
    auto& gpu = GpuState();
    if (gpu.ready || gpu.failed) {
        return gpu.ready;
    }
    gpu.depthProgram = Gl::BuildProgram(kDepthVertexShader, kDepthFragmentShader, "the shadow shader");
    gpu.skyProgram = Gl::BuildProgram(kSkyVertexShader, kSkyFragmentShader, "the sky shader");
    if (!gpu.depthProgram || !gpu.skyProgram) {
        gpu.failed = true;
        return false;
    }
    gpu.depthViewProjection = glGetUniformLocation(gpu.depthProgram, "uViewProjection");
    glGenVertexArrays(1, &gpu.skyArray);
    glGenBuffers(1, &gpu.instanceBuffer);
    gpu.ready = true;
    return true;
}

/// Uploads a mesh when it changed since its last upload. Vertex layout: position, normal, colour, uv.
void Upload(const Mesh& mesh) {
    auto& state = mesh.GpuState();
    if (state.vertexArray && state.version == mesh.Version()) {
        return;
    }
    if (!state.vertexArray) {
        glGenVertexArrays(1, &state.vertexArray);
        glGenBuffers(1, &state.vertexBuffer);
        glGenBuffers(1, &state.indexBuffer);
    }
    const size_t count = mesh.VertexCount();
    std::vector<float> data;
    data.reserve(count * 12);
    const auto vertices = mesh.Vertices();
    const auto normals = mesh.Normals();
    const auto colors = mesh.Colors();
    const auto uvs = mesh.Uvs();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 n = i < normals.size() ? normals[i] : Vec3::Up();
        const Color c = i < colors.size() ? colors[i] : Color::White();
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        data.insert(data.end(),
                    {vertices[i].x, vertices[i].y, vertices[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    glBindVertexArray(state.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, state.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indexBuffer);
    const auto triangles = mesh.Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    for (GLuint location = 4; location <= 8; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    state.indexCount = static_cast<int>(triangles.size());
    state.version = mesh.Version();
}

/// Points the instance attributes of the bound vertex array at `first` in the instance buffer.
void PointInstances(size_t first) {
    constexpr GLsizei stride = 20 * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, GpuState().instanceBuffer);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((first * 20 + column * 4) * sizeof(float)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>((first * 20 + 16) * sizeof(float)));
}

void AppendInstance(std::vector<float>& data, const DrawItem& item) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            data.push_back(item.model.m[c][r]);
        }
    }
    data.insert(data.end(), {item.tint.r, item.tint.g, item.tint.b, item.tint.a});
}

GLenum ToGl(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

/// The six planes of a view-projection, pointing inwards (a, b, c, d with ax + by + cz + d >= 0 inside).
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        auto row = [&](int r) { return Vec4(m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }

    bool Intersects(const Bounds& box) const {
        for (const Vec4& p : planes) {
            const float reach =
                std::abs(p.x) * box.extents.x + std::abs(p.y) * box.extents.y + std::abs(p.z) * box.extents.z;
            if (p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w + reach < 0) {
                return false;
            }
        }
        return true;
    }
};

bool Sees(const Camera& camera, const Frustum& frustum, Renderer& renderer) {
    if ((camera.cullingMask & (1u << renderer.object().Layer())) == 0) {
        return false;
    }
    return frustum.Intersects(renderer.WorldBounds());
}

struct Overlays {
    std::vector<std::function<void()>> draws;
};
Overlays& OverlayState() {
    static Overlays overlays;
    return overlays;
}

/// The sun's view for the shadow map: an orthographic box around the part of the view within the shadow distance.
struct ShadowView {
    bool active = false;
    ShadowPlace place;
    Mat4 viewProjection;
    Mat4 lookup;  ///< World to shadow-map coordinates 0..1.
    int mode = 0;
    float strength = 0;
};

/// The sun's box moves in steps of a thirty-second of its side, along the sun's own axes: between steps its texels
/// stay where they were on the ground, so shadow edges do not crawl as the camera glides, and the map is drawn again
/// only where a caster moved. The box lags the camera by at most half a step, and is made larger by as much.
constexpr int kShadowStepsAcross = 32;

/// The texels of one step of the sun's box.
int ShadowStepTexels(int mapSize) {
    return std::max(1, mapSize / kShadowStepsAcross);
}

/// The length of one step of the sun's box, in metres.
float ShadowStepLength(const ShadowPlace& place) {
    const float texel = 2.0f * place.radius / static_cast<float>(place.size);
    return texel * static_cast<float>(ShadowStepTexels(place.size));
}

/// The box's centre nearest `centre` in whole steps, and those steps in `place`.
void SnapShadowPlace(Vec3 centre, ShadowPlace& place) {
    const float step = ShadowStepLength(place);
    const Vec3 local = place.rotation.Inverse() * centre;
    auto steps = [step](float value) {
        const float n = std::round(value / step);
        return std::isfinite(n) ? static_cast<int>(std::clamp(n, -1e9f, 1e9f)) : 0;  // A lost camera: 0.
    };
    place.step = {steps(local.x), steps(local.y), steps(local.z)};
}

/// The centre of the box at the steps of `place`.
Vec3 ShadowCentre(const ShadowPlace& place) {
    const float step = ShadowStepLength(place);
    const auto at = [step](int steps) { return static_cast<float>(steps) * step; };
    return place.rotation * Vec3{at(place.step.x), at(place.step.y), at(place.step.z)};
}

/// How far the map's depths reach before the box's centre and beyond it along the sun's rays: about three radii,
/// set so that a step of the box along the rays is a whole 683 units of the 16-bit depth. The depths of a map kept
/// a few steps behind the box (see `KeepsShadowDepth`) are then those of a map drawn whole where the box stands,
/// moved by whole units and so rounded alike; with three radii exactly they rounded otherwise, and the shadows'
/// edges on the casters' own faces came out otherwise too.
float ShadowDepthReach(const ShadowPlace& place) {
    return ShadowStepLength(place) * (0.5f * 65535.0f / 683.0f);
}

/// Whether the map may keep the depths of a box `held` steps along the sun's rays from where `place` stands, and
/// still show what a map drawn whole at `place` shows. The two depth frames cover the same square across the rays
/// and differ only in where they begin and end: what lies between their near planes, or between their far planes,
/// is in the one and cut off from the other. So none may lie there of what casts into the map or of what the
/// camera sees receive shadows, with a step's margin either side for the depth offset of the casters' faces; what
/// lies wholly before or beyond both is cut off from both alike. Everything else is drawn at the same place across
/// the rays and at depths that differ by the same length, which the lit shader's lookup in the map's own frame
/// takes back: the same shadows but for a rounding of the 16-bit depth.
bool KeepsShadowDepth(const Camera& camera, const std::vector<Renderer*>& visible, const ShadowPlace& place, int held) {
    const float step = ShadowStepLength(place);
    const Vec3 centre = ShadowCentre(place);
    SunSquare square{place.rotation * Vec3::Right(), place.rotation * Vec3::Up(), place.rotation * Vec3::Forward()};
    const float across = Vec3::Dot(centre, square.right);
    const float upwards = Vec3::Dot(centre, square.up);
    square.x0 = across - place.radius;
    square.x1 = across + place.radius;
    square.y0 = upwards - place.radius;
    square.y1 = upwards + place.radius;
    const float depth = ShadowDepthReach(place);
    const float nearer = static_cast<float>(std::min(held, place.step.z)) * step;
    const float farther = static_cast<float>(std::max(held, place.step.z)) * step;
    // How far a box reaches along an axis: from its centre's place less this to it plus this.
    auto reach = [](const Bounds& box, Vec3 axis) {
        return Vec3::Dot(box.extents, Vec3{std::abs(axis.x), std::abs(axis.y), std::abs(axis.z)});
    };
    auto clear = [&](const Bounds& box) {
        if (!box.center.IsFinite() || !box.extents.IsFinite()) {
            return false;
        }
        const float x = Vec3::Dot(box.center, square.right);
        const float y = Vec3::Dot(box.center, square.up);
        const float xReach = reach(box, square.right);
        const float yReach = reach(box, square.up);
        if (x + xReach < square.x0 || x - xReach > square.x1 || y + yReach < square.y0 || y - yReach > square.y1) {
            return true;  // Beside the map.
        }
        // The box's own depths first: only a box that reaches a slab is cut down to the square.
        const float middle = Vec3::Dot(box.center, square.forward);
        const float zReach = reach(box, square.forward);
        DepthRange range{middle - zReach, middle + zReach};
        for (const float plane : {-depth, depth}) {
            if (range.Overlaps(nearer + plane - step, farther + plane + step)) {
                range = DepthWithin(box, square);
                break;
            }
        }
        return !range.Overlaps(nearer - depth - step, farther - depth + step) &&
               !range.Overlaps(nearer + depth - step, farther + depth + step);
    };
    for (Renderer* renderer : RenderWorld::Renderers()) {
        if (renderer->DrawsShadow() && (camera.cullingMask & (1u << renderer->object().Layer())) &&
            !clear(renderer->WorldBounds())) {
            return false;
        }
    }
    return std::all_of(visible.begin(), visible.end(),
                       [&](Renderer* renderer) { return !renderer->receiveShadows || clear(renderer->WorldBounds()); });
}

ShadowView ShadowFor(const Camera& camera, const Light* sun, const std::vector<Renderer*>& visible) {
    ShadowView view;
    if (!sun || sun->shadows == LightShadows::None || QualitySettings::Shadows() == ShadowQuality::Disable) {
        return view;
    }
    const float reach = std::max(1.0f, QualitySettings::ShadowDistance() * 0.5f);
    const float radius = reach * kShadowStepsAcross / (kShadowStepsAcross - 1);
    const Quat sunRotation = sun->transform().Rotation();
    view.place = {sunRotation, radius, QualitySettings::ShadowMapSize(), {}};
    SnapShadowPlace(camera.transform().Position() + camera.transform().Forward() * reach, view.place);
    // A step along the sun's rays changes every depth in the map, and drawing it whole costs eight screens of
    // texels at the high level: the depths stay where they were for as long as that shows the same shadows.
    const ShadowPlace& before = GpuState().shadowPlace;
    if (GpuState().shadowFramebuffer && before.step.z != view.place.step.z && before.size == view.place.size &&
        before.radius == view.place.radius && before.rotation == view.place.rotation &&
        KeepsShadowDepth(camera, visible, view.place, before.step.z)) {
        view.place.step.z = before.step.z;
    }
    const Vec3 centre = ShadowCentre(view.place);
    const Vec3 direction = sun->transform().Forward();
    const Mat4 lightView =
        Mat4::TRS(centre - direction * ShadowDepthReach(view.place), sunRotation, Vec3::One()).Inverse();
    const Mat4 projection =
        Mat4::Orthographic(-radius, radius, -radius, radius, 0.0f, 2 * ShadowDepthReach(view.place));
    view.viewProjection = projection * lightView;
    Mat4 bias = Mat4::Translate({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f});
    view.lookup = bias * view.viewProjection;
    view.mode = sun->shadows == LightShadows::Hard || QualitySettings::Shadows() == ShadowQuality::HardOnly ? 1 : 2;
    view.strength = sun->shadowStrength;
    view.active = true;
    return view;
}

/// Makes a depth map of `size` texels a side that the lit shader can compare against, and its framebuffer.
bool MakeShadowTarget(GLuint& texture, GLuint& framebuffer, int size) {
    if (texture) {
        glDeleteTextures(1, &texture);
        glDeleteFramebuffers(1, &framebuffer);
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool PrepareShadowMap(int size) {
    auto& gpu = GpuState();
    if (gpu.shadowFramebuffer && gpu.shadowSize == size) {
        return true;
    }
    if (gpu.spareShadowTexture) {
        glDeleteTextures(1, &gpu.spareShadowTexture);
        glDeleteFramebuffers(1, &gpu.spareShadowFramebuffer);
        gpu.spareShadowTexture = gpu.spareShadowFramebuffer = 0;
    }
    gpu.shadowSize = size;
    const bool complete = MakeShadowTarget(gpu.shadowTexture, gpu.shadowFramebuffer, size);
    if (!complete) {
        Console::Error("The shadow map of {} pixels cannot be drawn into; shadows are off.", size);
    }
    return complete;
}

/// Moves the map's texels with the sun's box when the box stepped only sideways since the map was last brought up
/// to date, so that only the strips it uncovered are drawn; a step along the sun's rays that the map's depths could
/// not stay through (see `KeepsShadowDepth`) changes every depth, and a turn or a new size every texel, so those
/// draw the map whole. A copy of the map costs far less than drawing it: on the software rasteriser the whole map
/// is eight times the screen's pixels. The map moves within itself, through a spare of half its side, a quarter at a
/// time: the quarter whose texels move farthest along the step first, so that no quarter is written over before it
/// is read. A spare of the whole map was 8 MB at 2048 a side.
void ScrollShadowMap(const ShadowView& shadow) {
    auto& gpu = GpuState();
    const ShadowPlace before = gpu.shadowPlace;
    const ShadowPlace& place = shadow.place;
    gpu.shadowPlace = place;
    const int size = place.size;
    if (!gpu.shadowFramebuffer || gpu.shadowSize != size || before.size != size ||
        !(before.rotation == place.rotation) || before.radius != place.radius || before.step.z != place.step.z) {
        return;
    }
    const int stepTexels = ShadowStepTexels(size);
    const long long dx = -(static_cast<long long>(place.step.x) - before.step.x) * stepTexels;
    const long long dy = -(static_cast<long long>(place.step.y) - before.step.y) * stepTexels;
    if ((dx == 0 && dy == 0) || std::abs(dx) >= size || std::abs(dy) >= size) {
        return;
    }
    const int half = (size + 1) / 2;
    if (!gpu.spareShadowFramebuffer && !MakeShadowTarget(gpu.spareShadowTexture, gpu.spareShadowFramebuffer, half)) {
        // Never scrolled into: the map is drawn whole, and the spare is tried again at the next scroll.
        glDeleteTextures(1, &gpu.spareShadowTexture);
        glDeleteFramebuffers(1, &gpu.spareShadowFramebuffer);
        gpu.spareShadowTexture = gpu.spareShadowFramebuffer = 0;
        return;
    }
    const int x = static_cast<int>(dx);
    const int y = static_cast<int>(dy);
    // The software rasteriser makes a copy on this thread at once, without waiting for the drawing still queued
    // into the map: after a frame that drew the map whole (a step along the sun's rays), the copy read texels that
    // drawing had not reached yet, the map of a step before, and low shadows (a crate pile's, a house's at its foot)
    // fell a step deeper than their casters and were lost. So all that is queued is finished first; the frame before
    // is then done, which the end of this frame waits for anyway.
    glFinish();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Where the texels go: the map less the strips they leave, split into at most two by two pieces.
    const int x0 = std::max(0, x), x1 = size - std::max(0, -x);
    const int y0 = std::max(0, y), y1 = size - std::max(0, -y);
    const int xSplit = std::min(x1, x0 + half), ySplit = std::min(y1, y0 + half);
    // Along the step first: where texels move right, the right-hand pieces, whose sources lie left of them.
    const int columns[2][2] = {{x0, xSplit}, {xSplit, x1}};
    const int rows[2][2] = {{y0, ySplit}, {ySplit, y1}};
    for (int c = 0; c < 2; ++c) {
        const auto& column = columns[x > 0 ? 1 - c : c];
        for (int r = 0; r < 2; ++r) {
            const auto& row = rows[y > 0 ? 1 - r : r];
            const int w = column[1] - column[0];
            const int h = row[1] - row[0];
            if (w <= 0 || h <= 0) {
                continue;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.shadowFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.spareShadowFramebuffer);
            glBlitFramebuffer(column[0] - x, row[0] - y, column[1] - x, row[1] - y, 0, 0, w, h, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.spareShadowFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.shadowFramebuffer);
            glBlitFramebuffer(0, 0, w, h, column[0], row[0], column[1], row[1], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
    }
    gpu.shadowFootprints.Scroll(shadow.viewProjection, x, y);
}

/// Groups items that share a mesh and a material into runs, each drawn with one instanced call.
struct Run {
    const Mesh* mesh;
    const Material* material;
    bool receiveShadows;
    bool beyondTexels;  ///< Wholly where a texel of the shadow map is smaller than a pixel (see `BeyondTexelsDepth`).
    bool turned;        ///< Its items are turned inside out, mirrored by their scale (see `Turned`).
    size_t first;
    size_t count;
};

/// Whether a model matrix mirrors what it places (an odd number of negative scales): its triangles then wind the
/// other way round on the screen, and the faces that face the eye are the ones that seem to face away.
bool Turned(const Mat4& model) {
    const Vec3 x{model.m[0][0], model.m[0][1], model.m[0][2]};
    const Vec3 y{model.m[1][0], model.m[1][1], model.m[1][2]};
    const Vec3 z{model.m[2][0], model.m[2][1], model.m[2][2]};
    return Vec3::Dot(Vec3::Cross(x, y), z) < 0;
}

/// The winding of the faces that face the eye, for a run seen through a picture that is or is not mirrored.
GLenum FrontWinding(bool mirroredPicture, bool turnedRun) {
    return mirroredPicture != turnedRun ? GL_CCW : GL_CW;
}

/// `beyond` says of an item whether it lies wholly beyond the texels.
template <class Beyond>
std::vector<Run> MakeRuns(const std::vector<const DrawItem*>& items, std::vector<float>& instances,
                          const Beyond& beyond) {
    std::vector<Run> runs;
    for (const DrawItem* item : items) {
        const bool beyondTexels = beyond(item);
        const bool turned = Turned(item->model);
        if (!runs.empty() && runs.back().mesh == item->mesh && runs.back().material == item->material &&
            runs.back().receiveShadows == item->receiveShadows && runs.back().beyondTexels == beyondTexels &&
            runs.back().turned == turned) {
            ++runs.back().count;
        } else {
            runs.push_back(
                {item->mesh, item->material, item->receiveShadows, beyondTexels, turned, instances.size() / 20, 1});
        }
        AppendInstance(instances, *item);
    }
    return runs;
}

void UploadInstances(const std::vector<float>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, GpuState().instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
}

void DrawRun(const Run& run) {
    Upload(*run.mesh);
    const auto& state = run.mesh->GpuState();
    if (state.indexCount == 0) {
        return;
    }
    glBindVertexArray(state.vertexArray);
    PointInstances(run.first);
    glDrawElementsInstanced(GL_TRIANGLES, state.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    ++FrameStats().drawCalls;
    FrameStats().triangles += state.indexCount / 3 * static_cast<int>(run.count);
}

/// Draws the casters' depth into the part `region` of the map; false when there is no map to draw into.
bool DrawShadowMap(const ShadowView& shadow, const std::vector<DrawItem>& items, const TexelRect& region) {
    auto& gpu = GpuState();
    if (!PrepareShadowMap(QualitySettings::ShadowMapSize())) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.shadowFramebuffer);
    glViewport(0, 0, gpu.shadowSize, gpu.shadowSize);
    const bool whole = region.x0 <= 0 && region.y0 <= 0 && region.x1 >= gpu.shadowSize && region.y1 >= gpu.shadowSize;
    if (!whole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    }
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Closed shapes cast from their back faces: half the triangles to fill, and no acne on lit faces.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(gpu.depthProgram);
    glUniformMatrix4fv(gpu.depthViewProjection, 1, GL_FALSE, &shadow.viewProjection.m[0][0]);
    std::vector<const DrawItem*> casters;
    for (const auto& item : items) {
        if (item.castShadows && item.material->CastsShadows()) {
            casters.push_back(&item);
        }
    }
    SortStable(casters, [](const DrawItem* a, const DrawItem* b) {
        return a->mesh != b->mesh ? a->mesh < b->mesh : a->material < b->material;
    });
    gpu.instanceData.clear();
    auto runs = MakeRuns(casters, gpu.instanceData, [](const DrawItem*) { return false; });
    UploadInstances(gpu.instanceData);
    for (const auto& run : runs) {
        glFrontFace(FrontWinding(false, run.turned));
        DrawRun(run);
    }
    glFrontFace(GL_CW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    return true;
}

/// The view depth from which a texel of the shadow map, `texel` metres across, is smaller than a pixel of the
/// `rows` rows that `projection` spreads the view over; infinite where it is nowhere. There one filtered lookup
/// shows what the soft shadow's two do: an edge fades over two texels where two lookups fade it over three, a pixel
/// or two either way, and one lookup's stair steps are smaller than a pixel. The rasteriser runs both sides of a
/// branch, so the choice goes by the draw: an item whose box lies wholly beyond this depth takes the one-lookup
/// program of its features.
float BeyondTexelsDepth(const Mat4& projection, float rows, float texel) {
    // A pixel's height at view depth z is 2 (z |w per z| + w at 0) / (|y scale| rows), perspective or orthographic.
    const float yScale = std::abs(projection.Get(1, 1));
    const float wPerDepth = std::abs(projection.Get(3, 2));
    const float wAtEye = projection.Get(3, 3);
    if (!(rows > 0) || !(texel > 0) || !(yScale > 0)) {
        return INFINITY;
    }
    const float w = 0.5f * texel * yScale * rows;  // The w at which a pixel is a texel high.
    if (wPerDepth <= 0) {
        return wAtEye > w ? -INFINITY : INFINITY;
    }
    return (w - wAtEye) / wPerDepth;
}

/// The lit shader's build for a set of features, made on first use; null where it does not build.
Program* ProgramFor(const Features& features) {
    auto [found, made] = GpuState().programs.try_emplace(features.Key());
    Program& program = found->second;
    if (made) {
        const std::string defines = features.Defines();
        program.id = Gl::BuildProgram(defines + kVertexShader, defines + kFragmentShader, "the lit shader");
        if (program.id) {
            program.Find();
            glUseProgram(program.id);
            glUniform1i(program.mainTex, 0);
            glUniform1i(program.shadowMap, 1);
        }
    }
    return program.id ? &program : nullptr;
}

/// Gives a program the camera's view, sun, ambient light and fog, once for each drawing of a camera.
void SetCameraUniforms(Program& p) {
    const CameraUniforms& c = GpuState().camera;
    if (p.cameraStamp == c.stamp) {
        return;
    }
    p.cameraStamp = c.stamp;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &c.viewProjection.m[0][0]);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &c.shadowLookup.m[0][0]);
    glUniform1f(p.shadowStrength, c.shadowStrength);
    glUniform1f(p.shadowTexel, c.shadowTexel);
    glUniform3f(p.sunDirection, c.toSun.x, c.toSun.y, c.toSun.z);
    glUniform3f(p.sunColor, c.sunColor.r, c.sunColor.g, c.sunColor.b);
    const Color ambient = RenderSettings::AmbientLight();
    glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
    const Color fog = RenderSettings::FogColor();
    glUniform3f(p.fogColor, fog.r, fog.g, fog.b);
    glUniform4fv(p.fogPlane, 1, c.fogPlane);
}

/// Sets what a material asks of the pipeline and the shader; false when its shader cannot be built.
/// `beyondTexels`: the run lies wholly where a texel of the map is smaller than a pixel, so that a soft shadow takes
/// one filtered lookup there (see `BeyondTexelsDepth`).
bool ApplyMaterial(const Material& material, bool receiveShadows, bool beyondTexels, const ShadowView& shadow) {
    Features features;
    Texture* texture = material.MainTexture();
    glActiveTexture(GL_TEXTURE0);
    const uint32_t handle = texture ? texture->NativeHandle() : 0;
    features.textured = handle != 0;
    features.lit =
        material.GetShader().Lit() && !(material.HasProperty("_LightMode") && material.GetFloat("_LightMode") == 0 &&
                                        material.IsKeywordEnabled("LIGHTING_UNLIT"));
    features.shadows = shadow.active && receiveShadows && features.lit ? shadow.mode : 0;
    if (beyondTexels && features.shadows == 2) {
        features.shadows = 1;
    }
    const bool fogOff = material.IsKeywordEnabled("DISABLE_FOG") || material.GetFloat("_FogDisabled") != 0;
    features.fog = RenderSettings::Fog() && !fogOff;
    features.alphaTest = material.IsKeywordEnabled("_ALPHATEST_ON");
    features.arc = material.GetShader().Declares("_Arc2");
    Program* program = ProgramFor(features);
    if (!program) {
        return false;
    }
    const Program& p = *program;
    glUseProgram(p.id);
    SetCameraUniforms(*program);
    const Color color =
        material.MainColor() * (material.HasValue("_TintColor") ? material.GetColor("_TintColor") * 2 : Color::White());
    glUniform4f(p.color, color.r, color.g, color.b, color.a);
    if (features.textured) {
        glBindTexture(GL_TEXTURE_2D, handle);
        const Vec2 offset = material.GetTextureOffset("_MainTex");
        const Vec2 scale = material.GetTextureScale("_MainTex");
        glUniform4f(p.uvTransform, scale.x, scale.y, offset.x, offset.y);
    }
    const Color emission = material.GetColor("_EmissionColor");
    glUniform3f(p.emission, emission.r, emission.g, emission.b);
    if (features.arc) {
        glUniform1f(p.arc, material.HasValue("_Arc2") ? material.GetFloat("_Arc2") : 360.0f);
    }
    if (features.alphaTest) {
        glUniform1f(p.cutoff, material.HasProperty("_Cutoff") && material.GetFloat("_Cutoff") > 0
                                  ? material.GetFloat("_Cutoff")
                                  : 0.5f);
    }

    const bool blended = material.IsTransparent() || material.GetShader().Blended();
    if (blended) {
        glEnable(GL_BLEND);
        const auto src = static_cast<BlendFactor>(material.GetInt("_SrcBlend"));
        const auto dst = static_cast<BlendFactor>(material.GetInt("_DstBlend"));
        const bool authored = material.HasValue("_SrcBlend") && material.HasValue("_DstBlend") &&
                              (src != BlendFactor::One || dst != BlendFactor::Zero);
        glBlendFuncSeparate(authored ? ToGl(src) : GL_SRC_ALPHA, authored ? ToGl(dst) : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    const bool zWrite = blended ? material.HasValue("_ZWrite") && material.GetFloat("_ZWrite") != 0 : true;
    glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    if (!material.GetShader().DoubleSided()) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    return true;
}

void DrawSky(const Mat4& viewProjection) {
    auto& gpu = GpuState();
    glUseProgram(gpu.skyProgram);
    const Mat4 inverse = viewProjection.Inverse();
    glUniformMatrix4fv(glGetUniformLocation(gpu.skyProgram, "uInverseViewProjection"), 1, GL_FALSE, &inverse.m[0][0]);
    auto set = [&](const char* name, Color c) {
        glUniform3f(glGetUniformLocation(gpu.skyProgram, name), c.r, c.g, c.b);
    };
    set("uTop", RenderSettings::SkyTop());
    set("uHorizon", RenderSettings::SkyHorizon());
    set("uBottom", RenderSettings::SkyBottom());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // At the far plane: only where nothing was drawn.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(gpu.skyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++FrameStats().drawCalls;
}

using SeenList = std::vector<std::pair<Renderer*, std::shared_ptr<LifeToken>>>;

/// What each camera saw in the last culling, by camera. The lists keep their storage from frame to frame; a
/// camera's list counts only when it was filled by the latest culling.
struct CullState {
    struct Sighting {
        uint64_t culling = 0;
        SeenList renderers;
    };
    std::unordered_map<const Camera*, Sighting> seen;
    uint64_t culling = 0;
    std::vector<Renderer*> visible;                           ///< Scratch of one camera's culling.
    SeenList changed;                                         ///< Scratch of the renderers whose visibility changed.
    std::vector<std::pair<const Camera*, Frustum>> frustums;  ///< Scratch of a culling without a picture.
    /// The renderers someone watched when the list was last taken from the renderers at their version
    /// `watchedOf` and the scene's structure version `watchedVersion`, in the renderers' order. A renderer comes to
    /// be watched only by a component that joins its object, which changes the structure, so the list holds while
    /// neither changes.
    std::vector<Renderer*> watched;
    uint64_t watchedOf = 0;
    uint64_t watchedVersion = 0;
    bool watchedKnown = false;
};

CullState& Culling() {
    static CullState state;
    return state;
}

void CullFor(const Camera& camera, std::vector<Renderer*>& visible) {
    visible.clear();
    const Frustum frustum(camera.ViewProjection());
    for (Renderer* renderer : RenderWorld::Renderers()) {
        if (Sees(camera, frustum, *renderer)) {
            visible.push_back(renderer);
        }
    }
}

}  // namespace

std::vector<Renderer*>& RenderWorld::Renderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

namespace {
uint64_t& RenderersChanges() {
    static uint64_t changes = 0;
    return changes;
}
}  // namespace

void RenderWorld::AddRenderer(Renderer* renderer) {
    Renderers().push_back(renderer);
    ++RenderersChanges();
}

void RenderWorld::RemoveRenderer(const Renderer* renderer) {
    // A scene's renderers leave in about the order they came, so the search from the front is short.
    auto& renderers = Renderers();
    if (const auto found = std::find(renderers.begin(), renderers.end(), renderer); found != renderers.end()) {
        renderers.erase(found);
        ++RenderersChanges();
    }
}

uint64_t RenderWorld::RenderersVersion() {
    return RenderersChanges();
}

std::vector<Camera*>& RenderWorld::Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void RenderWorld::AddOverlay(std::function<void()> draw) {
    OverlayState().draws.push_back(std::move(draw));
}
int RenderWorld::DrawCalls() {
    return FrameStats().drawCalls;
}
int RenderWorld::Triangles() {
    return FrameStats().triangles;
}
int RenderWorld::WindowClears() {
    return FrameStats().windowClears;
}

namespace {

/// Whether some component of the renderer's object may hear it come into or go out of view.
bool Watched(const Renderer& renderer) {
    const SceneObject& object = renderer.object();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (ComponentAccess::MayHear(component, kQuietBecameVisible) ||
            ComponentAccess::MayHear(component, kQuietBecameInvisible)) {
            return true;
        }
    }
    return false;
}

/// Tells the renderer's object that it came into or went out of view.
void TellVisibility(Renderer& renderer, bool visible) {
    SceneObject& object = renderer.object();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        Guard(
            [&] { visible ? ComponentAccess::BecameVisible(component) : ComponentAccess::BecameInvisible(component); },
            [&] { return component.Describe(); });
    }
}

}  // namespace

uint64_t RenderWorld::Cullings() {
    return Culling().culling;
}

bool RenderWorld::SeenByAnyCamera(const Renderer& renderer) {
    for (const Camera* camera : Cameras()) {
        if (Sees(*camera, Frustum(camera->ViewProjection()), const_cast<Renderer&>(renderer))) {
            return true;
        }
    }
    return false;
}

void RenderWorld::Cull() {
    auto& state = Culling();
    ++state.culling;
    auto& changed = state.changed;
    changed.clear();
    if (Frame::Drawing()) {
        CullEveryCamera();
    } else {
        CullWatched();
    }
    // Tell objects whose visibility changed. Handlers may switch renderers on or off, so walk a copy.
    for (const auto& [renderer, life] : changed) {
        if (life->alive) {
            TellVisibility(*renderer, renderer->visible_);
        }
    }
    changed.clear();
}

void RenderWorld::CullEveryCamera() {
    auto& state = Culling();
    for (Renderer* renderer : Renderers()) {
        renderer->seenThisFrame_ = false;
    }
    const auto& cameras = Cameras();
    for (Camera* camera : cameras) {
        auto& sighting = state.seen[camera];
        sighting.culling = state.culling;
        sighting.renderers.clear();
        CullFor(*camera, state.visible);
        for (Renderer* renderer : state.visible) {
            renderer->seenThisFrame_ = true;
            sighting.renderers.emplace_back(renderer, renderer->Life());
        }
    }
    // Cameras gone since: their lists would hold on to the renderers' lives.
    if (state.seen.size() > cameras.size()) {
        std::erase_if(state.seen, [&](const auto& entry) { return entry.second.culling != state.culling; });
    }
    for (Renderer* renderer : Renderers()) {
        const bool known = renderer->visibleAsOf_ + 1 == state.culling;
        renderer->visibleAsOf_ = state.culling;
        if (renderer->seenThisFrame_ != renderer->visible_) {
            renderer->visible_ = renderer->seenThisFrame_;
            // A renderer no one watched since before the last culling had no state to change from.
            if (known) {
                state.changed.emplace_back(renderer, renderer->Life());
            }
        }
    }
}

void RenderWorld::CullWatched() {
    auto& state = Culling();
    const auto& cameras = Cameras();
    auto& frustums = state.frustums;
    frustums.clear();
    for (const Camera* camera : cameras) {
        frustums.emplace_back(camera, Frustum(camera->ViewProjection()));
    }
    const auto& renderers = Renderers();
    if (!state.watchedKnown || state.watchedVersion != SceneObject::StructureVersion() ||
        state.watchedOf != RenderersVersion()) {
        state.watchedKnown = true;
        state.watchedVersion = SceneObject::StructureVersion();
        state.watchedOf = RenderersVersion();
        state.watched.clear();
        for (Renderer* renderer : renderers) {
            if (Watched(*renderer)) {
                state.watched.push_back(renderer);
            }
        }
    }
    for (Renderer* renderer : state.watched) {
        if (!Watched(*renderer)) {
            continue;  // Looked at when asked.
        }
        bool seen = false;
        for (const auto& [camera, frustum] : frustums) {
            if (Sees(*camera, frustum, *renderer)) {
                seen = true;
                break;
            }
        }
        const bool known = renderer->visibleAsOf_ + 1 == state.culling;
        renderer->visibleAsOf_ = state.culling;
        if (seen != renderer->visible_) {
            renderer->visible_ = seen;
            if (known) {
                state.changed.emplace_back(renderer, renderer->Life());
            }
        }
    }
}

namespace {

/// Clears the bound window, whole, once a frame: where no camera draws, the picture is black. It waits for the
/// first camera that draws into the window, after that camera's shadow map is brought up to date, so that it goes
/// with the picture: the software rasteriser ends a batch of work at each change of the target drawn into, and a
/// clear made before the shadow map was a batch of its own every frame. When that camera covers the whole window
/// and clears it itself (`coveredByCamera`), nothing is cleared here: a camera with a sky writes every pixel, the
/// sky where its opaque items left the far plane, and one with a colour clears colour, depth and stencil, so that
/// a clear of the window's colour here would only be written over.
void ClearWindow(bool coveredByCamera = false) {
    auto& gpu = GpuState();
    if (gpu.windowCleared) {
        return;
    }
    gpu.windowCleared = true;
    if (coveredByCamera) {
        return;
    }
    ++FrameStats().windowClears;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, Graphics::Width(), Graphics::Height());
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

/// Brings the sun's shadow map up to date for a camera's box.
void UpdateShadowMap(const Camera& camera, const ShadowView& shadow) {
    // Casters outside the view still throw shadows into it. The map is drawn again only where a caster moved,
    // came or went, and whole when the sun's box moved: scenery that stands still costs nothing after its first
    // frame.
    auto& gpu = GpuState();
    const Frustum sunFrustum(shadow.viewProjection);
    auto& footprints = gpu.shadowFootprints;
    ScrollShadowMap(shadow);
    footprints.Begin(shadow.viewProjection, QualitySettings::ShadowMapSize());
    std::vector<Renderer*> casting;
    for (Renderer* renderer : RenderWorld::Renderers()) {
        if (renderer->DrawsShadow() && (camera.cullingMask & (1u << renderer->object().Layer())) &&
            sunFrustum.Intersects(renderer->WorldBounds())) {
            casting.push_back(renderer);
            const uint64_t version =
                (renderer->transform().Version() * 1099511628211ull) ^ renderer->DrawVersion() ^ renderer->ShadowLook();
            footprints.Caster(renderer->InstanceId(), version, renderer->WorldBounds());
        }
    }
    footprints.End();
    const bool whole = footprints.Whole() || !gpu.shadowFramebuffer;
    const std::vector<TexelRect> regions =
        whole ? std::vector<TexelRect>{{0, 0, INT_MAX, INT_MAX}} : footprints.Regions();
    // Each part by itself, with the casters whose shadows reach into it: a scroll's strips lie along two edges.
    std::vector<DrawItem> casters;
    for (const TexelRect& region : regions) {
        casters.clear();
        for (Renderer* renderer : casting) {
            if (whole || footprints.Touches(renderer->InstanceId(), region)) {
                Guard([&] { renderer->Collect(casters); }, [&] { return renderer->Describe(); });
            }
        }
        if (!DrawShadowMap(shadow, casters, region)) {
            footprints.Forget();
            return;
        }
    }
}

}  // namespace

void RenderWorld::DrawCamera(Camera& camera) {
    if (!PrepareGpu()) {
        return;
    }
    auto& gpu = GpuState();
    // The renderers this camera sees: from the frame's culling when there was one, else now.
    std::vector<Renderer*> visible;
    const auto& state = Culling();
    const auto found = state.seen.find(&camera);
    if (found != state.seen.end() && found->second.culling == state.culling) {
        for (const auto& [renderer, life] : found->second.renderers) {
            if (life->alive) {
                visible.push_back(renderer);
            }
        }
    } else {
        CullFor(camera, visible);
    }
    std::vector<DrawItem> items;
    for (Renderer* renderer : visible) {
        Guard([&] { renderer->Collect(items); }, [&] { return renderer->Describe(); });
    }

    const Mat4 viewProjection = camera.ViewProjection();
    const Vec3 eye = camera.transform().Position();
    const Light* sun = RenderSettings::Sun();
    ShadowView shadow = ShadowFor(camera, sun, visible);
    if (shadow.active) {
        UpdateShadowMap(camera, shadow);
    }

    RenderTexture* target = camera.targetTexture.Get();
    Rect pixels = camera.PixelRect();
    if (!target && Graphics::Width() > 0 && Screen::Width() > 0) {
        // The window may be larger than the screen the game sees (a high-density display).
        const float sx = static_cast<float>(Graphics::Width()) / static_cast<float>(Screen::Width());
        const float sy = static_cast<float>(Graphics::Height()) / static_cast<float>(Screen::Height());
        pixels = {pixels.x * sx, pixels.y * sy, pixels.width * sx, pixels.height * sy};
    }
    const GLint x = static_cast<GLint>(std::lround(pixels.x));
    const GLint y = static_cast<GLint>(std::lround(pixels.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(pixels.width));
    const GLsizei h = static_cast<GLsizei>(std::lround(pixels.height));
    if (target) {
        target->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const bool clearsItself =
            camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor;
        const bool coversWindow = x <= 0 && y <= 0 && x + w >= Graphics::Width() && y + h >= Graphics::Height();
        ClearWindow(clearsItself && coversWindow);
    }
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClear::Skybox:
            // The sky is drawn after the opaque objects, only where they left the far plane.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                         camera.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Opaque by queue, material and mesh, so that equal neighbours form one run; blended far to near.
    std::vector<const DrawItem*> opaque;
    std::vector<std::pair<float, const DrawItem*>> blended;
    // How far each opaque item reaches from the eye: the farthest corner of its renderer's box. What stands on a
    // road or a ground goes before it, and a road before the wider ground under it, so that the depth test spares
    // the shading of what they cover. By their origins the ground, whose origin may be nearer than the road's,
    // came first and the road was shaded over it, half the screen twice in a crash; by the nearest point the road
    // under the camera came before the car on it.
    std::vector<float> reach(items.size(), 0.0f);
    // Which items lie wholly beyond the depth at which the shadow map's texels are smaller than pixels.
    std::vector<char> beyond(items.size(), 0);
    const Vec3 forward = camera.transform().Forward();
    float beyondDepth = INFINITY;
    if (shadow.active && shadow.mode == 2 && shadow.place.size > 0) {
        const float texel = 2.0f * shadow.place.radius / static_cast<float>(shadow.place.size);
        beyondDepth = BeyondTexelsDepth(camera.ProjectionMatrix(), static_cast<float>(h), texel);
    }
    for (const auto& item : items) {
        const bool isBlended = item.material->IsTransparent() || item.material->GetShader().Blended();
        if (isBlended) {
            const Vec3 centre(item.model.m[3][0], item.model.m[3][1], item.model.m[3][2]);
            blended.emplace_back((centre - eye).SquaredLength(), &item);
        } else {
            opaque.push_back(&item);
            if (item.renderer) {
                const Bounds box = item.renderer->WorldBounds();
                const Vec3 corner = Vec3::Max(box.Max() - eye, eye - box.Min());
                reach[static_cast<size_t>(&item - items.data())] = corner.SquaredLength();
                const float nearest =
                    Vec3::Dot(box.center - eye, forward) -
                    Vec3::Dot(box.extents, {std::abs(forward.x), std::abs(forward.y), std::abs(forward.z)});
                beyond[static_cast<size_t>(&item - items.data())] = nearest >= beyondDepth;
            }
        }
    }
    auto reachOf = [&](const DrawItem* item) { return reach[static_cast<size_t>(item - items.data())]; };
    auto beyondOf = [&](const DrawItem* item) { return beyond[static_cast<size_t>(item - items.data())]; };
    SortStable(opaque, [&eye, &reachOf, &beyondOf](const DrawItem* a, const DrawItem* b) {
        const int qa = a->material->RenderQueue();
        const int qb = b->material->RenderQueue();
        if (qa != qb) {
            return qa < qb;
        }
        if (a->material != b->material) {
            return a->material < b->material;
        }
        if (a->receiveShadows != b->receiveShadows) {
            return a->receiveShadows < b->receiveShadows;
        }
        if (beyondOf(a) != beyondOf(b)) {
            return beyondOf(a) < beyondOf(b);
        }
        if (a->mesh != b->mesh) {
            return a->mesh < b->mesh;
        }
        // Near to far within a run, so that the depth test spares the shading of what is hidden.
        const float na = reachOf(a);
        const float nb = reachOf(b);
        if (na != nb) {
            return na < nb;
        }
        const Vec3 pa(a->model.m[3][0], a->model.m[3][1], a->model.m[3][2]);
        const Vec3 pb(b->model.m[3][0], b->model.m[3][1], b->model.m[3][2]);
        return (pa - eye).SquaredLength() < (pb - eye).SquaredLength();
    });
    SortStable(blended, [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) {
            return a.second->sortingOrder < b.second->sortingOrder;
        }
        const int qa = a.second->material->RenderQueue();
        const int qb = b.second->material->RenderQueue();
        if (qa != qb) {
            return qa < qb;
        }
        return a.first > b.first;
    });
    std::vector<const DrawItem*> ordered = opaque;
    for (const auto& [distance, item] : blended) {
        ordered.push_back(item);
    }

    auto& uniforms = gpu.camera;
    uniforms.stamp = ++gpu.cameraDrawings;
    uniforms.viewProjection = viewProjection;
    uniforms.shadowLookup = shadow.lookup;
    // How clear of fog a point is: 1 up to the fog's start, 0 from its end, by its depth along the view. That is
    // a plane's distance, so the vertices work it out and the pixels only clamp what the rasteriser interpolates.
    const float fogStart = RenderSettings::FogStart();
    const float fogEnd = RenderSettings::FogEnd();
    const float fogScale = 1.0f / std::max(fogEnd - fogStart, 0.0001f);
    const Vec3 fogNormal = forward * -fogScale;
    uniforms.fogPlane[0] = fogNormal.x;
    uniforms.fogPlane[1] = fogNormal.y;
    uniforms.fogPlane[2] = fogNormal.z;
    uniforms.fogPlane[3] = (fogEnd + Vec3::Dot(eye, forward)) * fogScale;
    uniforms.shadowStrength = shadow.strength;
    uniforms.shadowTexel = gpu.shadowSize > 0 ? 1.0f / static_cast<float>(gpu.shadowSize) : 0.0f;
    uniforms.toSun = sun ? sun->transform().Forward() * -1.0f : Vec3::Up();
    uniforms.sunColor = sun ? sun->color * sun->intensity : Color(0, 0, 0, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.active ? gpu.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const bool mirrored = camera.PictureMirrored();

    gpu.instanceData.clear();
    auto runs = MakeRuns(ordered, gpu.instanceData, beyondOf);
    UploadInstances(gpu.instanceData);
    // Opaque runs by queue, then by their first item's reach, nearest first; blended runs keep their back-to-front
    // order.
    size_t opaqueRuns = 0;
    for (size_t counted = 0; opaqueRuns < runs.size() && counted < opaque.size(); ++opaqueRuns) {
        counted += runs[opaqueRuns].count;
    }
    auto origin = [&](const Run& run) {
        const DrawItem* first = ordered[run.first];
        return (Vec3(first->model.m[3][0], first->model.m[3][1], first->model.m[3][2]) - eye).SquaredLength();
    };
    std::vector<Run> opaqueOrder(runs.begin(), runs.begin() + static_cast<ptrdiff_t>(opaqueRuns));
    SortStable(opaqueOrder, [&](const Run& a, const Run& b) {
        const int qa = a.material->RenderQueue();
        const int qb = b.material->RenderQueue();
        if (qa != qb) {
            return qa < qb;
        }
        const float na = reachOf(ordered[a.first]);
        const float nb = reachOf(ordered[b.first]);
        return na != nb ? na < nb : origin(a) < origin(b);
    });
    std::copy(opaqueOrder.begin(), opaqueOrder.end(), runs.begin());
    const Material* applied = nullptr;
    uint64_t appliedVersion = 0;
    bool appliedShadows = false;
    bool appliedBeyond = false;
    bool drawable = false;
    for (size_t i = 0; i <= runs.size(); ++i) {
        if (i == opaqueRuns && camera.clearFlags == CameraClear::Skybox) {
            DrawSky(viewProjection);
            applied = nullptr;  // The sky changed the program, the blend and the depth state.
        }
        if (i == runs.size()) {
            break;
        }
        const Run& run = runs[i];
        if (run.material != applied || run.material->Version() != appliedVersion ||
            run.receiveShadows != appliedShadows || run.beyondTexels != appliedBeyond) {
            drawable = ApplyMaterial(*run.material, run.receiveShadows, run.beyondTexels, shadow);
            applied = run.material;
            appliedVersion = run.material->Version();
            appliedShadows = run.receiveShadows;
            appliedBeyond = run.beyondTexels;
        }
        if (drawable) {
            glFrontFace(FrontWinding(mirrored, run.turned));
            DrawRun(run);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

namespace {

/// Sends the frame's picture to be drawn and waits for the one before it, as a display's two buffers would: one
/// frame is drawn while the next is made. Without a display nothing else ends a frame, and the software
/// rasteriser would gather frame after frame, with every buffer they used, until something read the picture.
void HandOverFrame() {
    auto& gpu = GpuState();
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (gpu.frameBefore) {
        constexpr GLuint64 kPatienceNs = 2'000'000'000;  // A frame this slow is a fault; the loop goes on.
        glClientWaitSync(gpu.frameBefore, 0, kPatienceNs);
        glDeleteSync(gpu.frameBefore);
    }
    gpu.frameBefore = drawn;
}

}  // namespace

void RenderWorld::Draw() {
    FrameStats() = {};
    if (!Graphics::IsOpen() || !PrepareGpu()) {
        return;
    }
    GpuState().windowCleared = false;
    // Cameras that draw into a texture go first, so that the window's cameras may show their pictures.
    auto cameras = Camera::AllCameras();
    SortStable(cameras, [](Camera* a, Camera* b) { return a->targetTexture.Get() && !b->targetTexture.Get(); });
    for (Camera* camera : cameras) {
        DrawCamera(*camera);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ClearWindow();
    glViewport(0, 0, Graphics::Width(), Graphics::Height());
    for (const auto& overlay : OverlayState().draws) {
        Guard(overlay, [] { return std::string("drawing an overlay"); });
    }
    HandOverFrame();
}

ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::Layout, "culling", [] { RenderWorld::Cull(); });
    Frame::AddSystem(FramePhase::Draw, "drawing", [] { RenderWorld::Draw(); });
}

}  // namespace Engine
