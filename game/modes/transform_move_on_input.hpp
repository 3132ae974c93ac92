#pragma once
// TODO(unbuilt): drag steering of the path racer; only what the follow camera and the vehicle read so far.

/// Moves the racer sideways by dragging while it is in drag mode.
class TransformMoveOnInput {
public:
    static inline bool CanMove = false;  ///< The racer is in drag mode.
};
