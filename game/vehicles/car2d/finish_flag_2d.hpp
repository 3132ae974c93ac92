#pragma once
// TODO(unbuilt): the 2D finish flag; only what the result page reads so far.

class FinishFlag2D {
public:
    static inline int ReachedStars = 0;  ///< Stars reached in this run.
};
