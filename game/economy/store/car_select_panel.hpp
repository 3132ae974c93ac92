#pragma once
// TODO(unbuilt): the store's vehicle tab; only what the vehicle roster needs so far.

/// The vehicles of the store, one slide each.
class CarSelectPanel {
public:
    static inline int ShowSliderOnID = -1;  ///< Vehicle the tab scrolls to when it opens next; -1 none.
};
