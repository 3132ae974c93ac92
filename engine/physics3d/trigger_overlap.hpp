#pragma once
// How a trigger finds out that a convex shape is inside it. Private to this folder: it includes Bullet.
//
// A trigger only needs to know whether it touches, never how deep or along which points, yet Bullet's general
// test finds the exact penetration of a small ball deep inside a large box (a car's wheel in a level's landing
// zone, a floating tyre in a mud pit's) at great cost, step after step. A pair of convex shapes where either side
// is a trigger is answered by the shapes' own distance instead (balls and boxes by their geometry, the others by
// Bullet's GJK alone); every other pair keeps Bullet's tests.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>

namespace Engine::Physics3D {

/// Signed distance between two convex shapes, metres (negative when they overlap), with the direction from b toward
/// a and the point on b's surface that is nearest to a. A box is Bullet's: rounded by its margin. Two boxes are
/// compared by their separating axes, which is exact across faces and may come up a few millimetres short across
/// edges; how deep shapes overlap is only roughly what Bullet finds. Two boxes found farther apart than `apart`
/// along one axis are reported as that far, without looking further; given an `apart`, two boxes of which one has
/// its centre inside the other are reported as deep as they could overlap at most (the outer box's face nearest
/// that centre and the inner box's reach in any direction), and so are two boxes whose inner balls overlap (by
/// their outer balls). Shapes other than balls and boxes (a capsule, a hull) are as far apart as Bullet finds them
/// where they are apart; where their cores (the shapes within their margins) overlap they are reported as deep as
/// their two margins, and given an `apart`, two whose bounding balls lie farther apart than that are reported as
/// that far.
struct ShapeDistance {
    float distance = 0;
    btVector3 normalOnB{0, 1, 0};
    btVector3 pointOnB{0, 0, 0};
};
ShapeDistance DistanceBetween(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                              const btTransform& poseB, float apart = INFINITY);
/// The same for a pair asked again and again: `partingAxis` names the axis of the two boxes that showed them
/// farther apart than `apart` at the last question (-1 for none), is tried first, and is set for the next. The
/// answer is as the other form gives it, but for the distance of boxes found apart, which may be another axis's.
ShapeDistance DistanceBetween(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                              const btTransform& poseB, float apart, int& partingAxis);

/// The trigger test for convex shapes, registered with a dispatcher for as long as it lives; the dispatcher's
/// configuration gives the tests that the same shapes keep when neither is a trigger.
class TriggerOverlaps {
public:
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* solid = nullptr;
        bool pooled = true;  ///< Whether the algorithm fits in one of the dispatcher's pooled blocks.
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

    TriggerOverlaps(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    std::array<CreateFunc, 15> funcs_;  ///< Every pair of the four convex shapes colliders make, but two balls.
};

}  // namespace Engine::Physics3D
