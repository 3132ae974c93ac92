#pragma once
// TODO(unbuilt): the level's finish target; only what the economy calls so far.

class FinishTarget {
public:
    static inline bool IsDone = false;  ///< Hit in this run.
};
