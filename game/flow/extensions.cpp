/*
 * Shared helpers for number and date texts, vectors, transforms, physics bodies, animation lookup,
 * screen visibility, colours and curves. Overloads that take loose numbers pack them into a vector
 * and pass on to the vector version, so the work itself sits in one place. Nothing is kept between
 * calls here; results are returned or written to the object handed in.
 */
#include "game/flow/extensions.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/animation/animation_player.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

// The smallest positive float, about 1.4e-45, far below the smallest normal one.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

bool IsZero(float x) {
    const float magnitude = std::fabs(x);
    // The relative part is a millionth of the value and so never exceeds it; the fixed part
    // decides. Only magnitudes below about 1.1e-44 pass: 0 does, 1e-6 does not.
    return magnitude < std::max(1e-6f * magnitude, kTiny * 8);
}

}  // namespace

std::string Extensions::KiloFormat(int num) {
    // The tests run from the largest down, and the first that holds picks the unit. From 100 of a
    // unit upwards one decimal is shown, below that two. Dividing by a double keeps the fraction:
    // 1234567 / 1000000.0 is 1.234567, while integer division would leave 1.
    if (num > 99999999) {
        return Engine::ToString(num / 1000000.0, "0.#M");
    }
    if (num >= 1000000) {
        return Engine::ToString(num / 1000000.0, "0.##M");
    }
    if (num >= 100000) {
        return Engine::ToString(num / 1000.0, "0.#K");
    }
    if (num >= 10000) {
        return Engine::ToString(num / 1000.0, "0.##K");
    }
    // Negative numbers fail every test above, so -1234567 also ends here and is written in full,
    // without a unit.
    return Engine::ToString(num, "#,0");
}

std::string Extensions::ToFileName(Engine::DateTime dt) {
    // The invariant culture keeps the name the same whatever the device's language, unlike the
    // texts of KiloFormat.
    return Engine::ToString(dt, DATE_TIME_FILE_FORMAT, Engine::Culture::Invariant());
}

bool Extensions::IsVectorZero(Engine::Vec2 v) {
    return IsZero(v.x) && IsZero(v.y);
}

bool Extensions::IsVectorZero(Engine::Vec3 v) {
    return IsZero(v.x) && IsZero(v.y) && IsZero(v.z);
}

float Extensions::Random(Engine::Vec2 v) {
    return Engine::Random::Range(v.x, v.y);
}

Engine::Vec2 Extensions::Random(Engine::Vec2 v, Engine::Vec2 max) {
    // One draw a component, in a fixed order: with a repeatable random sequence, swapping the
    // lines would change the results.
    const float x = Engine::Random::Range(v.x, max.x);
    const float y = Engine::Random::Range(v.y, max.y);
    return {x, y};
}

Engine::Vec3 Extensions::Random(Engine::Vec3 v, Engine::Vec3 max) {
    const float x = Engine::Random::Range(v.x, max.x);
    const float y = Engine::Random::Range(v.y, max.y);
    const float z = Engine::Random::Range(v.z, max.z);
    return {x, y, z};
}

Engine::Vec2 Extensions::Random(Engine::Vec2 v, float max) {
    return Random(v, Engine::Vec2{max, max});
}

Engine::Vec3 Extensions::Random(Engine::Vec3 v, float max) {
    return Random(v, Engine::Vec3{max, max, max});
}

Engine::Vec3 Extensions::RoundZeroValues(Engine::Vec3 v) {
    // Negative components are cut to zero as well, not just tiny ones: (-2, 0.5, 0) becomes (0,
    // 0.5, 0).
    const auto round = [](float c) { return c > kTiny ? c : 0.0f; };
    return {round(v.x), round(v.y), round(v.z)};
}

void Extensions::CopyLocalValues(Engine::Transform& t, const Engine::Transform& copyFrom) {
    // Local values are relative to each transform's own parent, so under different parents the two
    // can still end up at different places in the world.
    t.SetLocalPosition(copyFrom.LocalPosition());
    t.SetLocalRotation(copyFrom.LocalRotation());
    t.SetLocalScale(copyFrom.LocalScale());
}

Engine::Transform* Extensions::FindChildRecursively(Engine::Transform& t, std::string_view childName,
                                                    bool includeParent) {
    if (includeParent && t.object().Name() == childName) {
        return &t;
    }
    Engine::SceneObject& object = t.object();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        // Passing true lets each child test its own name; the caller's includeParent matters for
        // the starting object alone.
        if (auto* found = FindChildRecursively(object.Child(i).transform(), childName, true)) {
            return found;
        }
    }
    return nullptr;
}

void Extensions::AddForce(Engine::Body& r, Engine::Vec3 force, Engine::ForceKind mode, bool relative) {
    if (relative) {
        r.AddRelativeForce(force, mode);
    } else {
        r.AddForce(force, mode);
    }
}

void Extensions::AddForce(Engine::Body& r, float x, float y, float z, Engine::ForceKind mode, bool relative) {
    AddForce(r, Engine::Vec3{x, y, z}, mode, relative);
}

void Extensions::AddTorque(Engine::Body& r, Engine::Vec3 torque, Engine::ForceKind mode, bool relative) {
    if (relative) {
        r.AddRelativeTorque(torque, mode);
    } else {
        r.AddTorque(torque, mode);
    }
}

void Extensions::AddTorque(Engine::Body& r, float x, float y, float z, Engine::ForceKind mode, bool relative) {
    AddTorque(r, Engine::Vec3{x, y, z}, mode, relative);
}

bool Extensions::HasAnimation(Engine::AnimationPlayer& a, std::string_view animName) {
    return a.State(animName) != nullptr;
}

int Extensions::IsVisibleCorners(const Engine::RectTransform& rt, const Engine::Camera* camera) {
    const Engine::Rect screen{0, 0, static_cast<float>(Engine::Screen::Width()),
                              static_cast<float>(Engine::Screen::Height())};
    Engine::Vec3 corners[4];
    rt.GetWorldCorners(corners);
    int visible = 0;
    for (const auto& corner : corners) {
        // Only x and y are compared with the screen; the point's depth plays no part.
        const Engine::Vec3 point = camera ? camera->WorldToScreenPoint(corner) : corner;
        if (screen.Contains(Engine::Vec2{point.x, point.y})) {
            ++visible;
        }
    }
    return visible;
}

bool Extensions::IsFullyVisible(const Engine::RectTransform& rt, const Engine::Camera* camera) {
    // The active test comes first, so an inactive rectangle is answered without computing its
    // corners.
    return rt.object().ActiveInHierarchy() && IsVisibleCorners(rt, camera) == 4;
}

bool Extensions::Equals(Engine::Color a, Engine::Color other, bool ignoreAlpha) {
    return a.r == other.r && a.g == other.g && a.b == other.b && (ignoreAlpha || a.a == other.a);
}

void Extensions::MakeLinear(Engine::Curve& curve) {
    const auto& keys = curve.keys;
    if (keys.size() < 2) {
        return;
    }
    // Value change over time change between two keys. For keys (0, 0), (1, 2) and (3, 3) the
    // slopes are 2 and 0.5, so the middle key gets 2 as its in tangent and 0.5 as its out tangent.
    const auto slope = [&](size_t from, size_t to) {
        const double dv = static_cast<double>(keys[to].value) - keys[from].value;
        const double dt = static_cast<double>(keys[to].time) - keys[from].time;
        return dt == 0 ? 0.0f : static_cast<float>(dv / dt);  // Two keys at one time: a flat step, not infinity.
    };
    // The new tangents go into a copy, as keys refers to the curve's own list; that list is
    // replaced in one step at the end.
    std::vector<Engine::Keyframe> straight = keys;
    const size_t last = keys.size() - 1;
    // The first key's in tangent and the last key's out tangent have no neighbour to aim at and
    // stay as they were.
    straight[0].outTangent = slope(0, 1);
    straight[last].inTangent = slope(last - 1, last);
    for (size_t i = 1; i < last; ++i) {
        straight[i].inTangent = slope(i - 1, i);
        straight[i].outTangent = slope(i, i + 1);
    }
    curve.keys = std::move(straight);
}

Engine::Curve& Extensions::AsLinear(Engine::Curve& curve) {
    MakeLinear(curve);
    // The same curve, changed in place, is returned so that calls can be chained; no copy is made.
    return curve;
}
