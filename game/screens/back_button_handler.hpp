#pragma once
// TODO(unbuilt): the system back key; only what the economy calls so far.

class BackButtonHandler {
public:
    static inline bool IsWaitingScreen = false;  ///< While set the back key is ignored.
};
