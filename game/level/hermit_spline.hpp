#pragma once
// TODO(unbuilt): the path spline of a race path; only what the vehicle's steering calls so far.

#include "engine/core/math.hpp"

/// A smooth path through way points, walked by a parameter from 0 to 1 along its length.
class HermitSpline {
public:
    float delta = 0.001f;  ///< Parameter step of one sample.

    /// The parameter of the sample nearest to `worldPoint`, from `progress` up to `dist` samples ahead.
    float FindProgress(Engine::Vec3 /*worldPoint*/, float progress, float /*dist*/, bool /*eachDimension*/,
                       float /*precision*/) const {
        return progress;
    }
    /// The point at parameter `t`.
    Engine::Vec3 GetPoint(float /*t*/, float /*step*/ = 0.01f) const { return {}; }
};
