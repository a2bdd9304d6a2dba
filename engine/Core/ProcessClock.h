#pragma once

namespace Mirefold::Engine {

/// Seconds since the process started, for the start-up figures in the log. Where the system
/// tells when the process started (Linux), the time before `main` (loading the program and its
/// libraries) counts too, to the system's clock tick (10 ms); elsewhere it counts from the first call.
class ProcessClock {
public:
    static double GetSecondsSinceStart();
};

}  // namespace Mirefold::Engine
