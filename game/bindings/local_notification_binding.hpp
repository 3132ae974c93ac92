#pragma once
// TODO(unbuilt): local notifications and push registration; only what the game manager calls so far.

class LocalNotificationBinding {
public:
    static inline int registerRequests = 0;
    /// Registers for pushes when the remote switch asks for it and it has not happened yet.
    static void TryRegisterPush() { ++registerRequests; }
};
