#pragma once
// The requests to end the process from outside (SIGTERM, SIGINT, SIGHUP). A program that catches them ends its
// frame loop at the next frame, as a closed window does: Frame::Run quits instead of running. A program that waits
// for children of its own has them told too, so that none outlives it. A program that does not catch the signals
// ends at once, as the system ends it.

#include <sys/types.h>

namespace Engine {

class Termination {
public:
    /// From now on the three signals are caught.
    static void Catch();
    /// The signal caught, or 0.
    static int Caught();
    /// What a program ended by a caught signal exits with: 128 + its number, as a shell reports it.
    static int ExitStatus();
    /// A child this process started: a signal caught is sent on to it, also one caught before it started.
    /// Catches the signals. Up to 64 children at once; Forget them as they end.
    static void Watch(pid_t child);
    static void Forget(pid_t child);
};

}  // namespace Engine
