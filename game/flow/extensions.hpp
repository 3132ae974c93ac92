#pragma once
// Small helpers the game code shares: short number texts for prices and scores, random draws within authored
// ranges, transform copying and search, pushes in world or local space, clip lookup, colour comparison and
// straight curves.

#include <string>
#include <string_view>

#include "engine/core/color.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/math.hpp"
#include "engine/physics3d/physics_types.hpp"

namespace Engine {
class AnimationPlayer;
class Body;
class Camera;
class Curve;
class RectTransform;
class Transform;
}  // namespace Engine

class Extensions {
public:
    static constexpr std::string_view DATE_TIME_FILE_FORMAT = "yyyy-MM-dd-HHmmss";

    /// 123456789 → "123.5M", 1234567 → "1.23M", 123456 → "123.5K", 12340 → "12.34K", 9999 → "9,999", with the
    /// current culture's separators.
    static std::string KiloFormat(int num);
    static std::string ToFileName(Engine::DateTime dt);

    /// Every component is (in effect exactly) zero.
    static bool IsVectorZero(Engine::Vec2 v);
    static bool IsVectorZero(Engine::Vec3 v);

    /// A float in [v.x, v.y].
    static float Random(Engine::Vec2 v);
    /// Per component in [v.c, max.c], drawn x, y, z.
    static Engine::Vec2 Random(Engine::Vec2 v, Engine::Vec2 max);
    static Engine::Vec3 Random(Engine::Vec3 v, Engine::Vec3 max);
    /// Per component in [v.c, max].
    static Engine::Vec2 Random(Engine::Vec2 v, float max);
    static Engine::Vec3 Random(Engine::Vec3 v, float max);
    /// Components that are not above zero become exactly zero.
    static Engine::Vec3 RoundZeroValues(Engine::Vec3 v);

    static void CopyLocalValues(Engine::Transform& t, const Engine::Transform& copyFrom);
    /// The first of that name depth first (each child, then its subtree); `t` itself first when `includeParent`.
    static Engine::Transform* FindChildRecursively(Engine::Transform& t, std::string_view childName,
                                                   bool includeParent = false);

    /// In the body's own frame when `relative`, else in world space.
    static void AddForce(Engine::Body& r, Engine::Vec3 force, Engine::ForceKind mode = Engine::ForceKind::Force,
                         bool relative = false);
    static void AddForce(Engine::Body& r, float x, float y, float z, Engine::ForceKind mode = Engine::ForceKind::Force,
                         bool relative = false);
    static void AddTorque(Engine::Body& r, Engine::Vec3 torque, Engine::ForceKind mode = Engine::ForceKind::Force,
                          bool relative = false);
    static void AddTorque(Engine::Body& r, float x, float y, float z, Engine::ForceKind mode = Engine::ForceKind::Force,
                          bool relative = false);

    static bool HasAnimation(Engine::AnimationPlayer& a, std::string_view animName);

    /// How many of the rectangle's four corners fall on the screen, seen through `camera` (the corners are screen
    /// points already when there is none).
    static int IsVisibleCorners(const Engine::RectTransform& rt, const Engine::Camera* camera);
    /// Active and with all four corners on the screen.
    static bool IsFullyVisible(const Engine::RectTransform& rt, const Engine::Camera* camera);

    /// Exact equality of the channels, alpha left out when `ignoreAlpha`.
    static bool Equals(Engine::Color a, Engine::Color other, bool ignoreAlpha = false);

    /// Straight segments between the keys: each inner tangent is the slope to its neighbour. A curve of fewer
    /// than two keys stays as it is.
    static void MakeLinear(Engine::Curve& curve);
    static void DoLinear(Engine::Curve& curve) { MakeLinear(curve); }
    static Engine::Curve& AsLinear(Engine::Curve& curve);
};
