#pragma once
// TODO(unbuilt): drag-to-steer of a vehicle; only what the follow camera and the vehicle read so far.

/// Steers the vehicle by dragging while it is in steer mode.
class RigidMoveOnInput {
public:
    static inline bool CanMove = false;  ///< The vehicle is in drag-to-steer mode.
};
