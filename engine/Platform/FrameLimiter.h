#pragma once

#include <chrono>

namespace Mirefold::Engine {

/// Paces frames to a target rate by sleeping until each frame's deadline; a late frame moves the
/// schedule instead of rushing to catch up. Used where vsync is missing or only simulated.
class FrameLimiter {
public:
    explicit FrameLimiter(double framesPerSecond = 60.0) { SetTargetRate(framesPerSecond); }
    /// Frames per second; 0 or less turns pacing off.
    void SetTargetRate(double framesPerSecond);
    double GetTargetRate() const { return _rate; }
    /// Sleeps until the next frame is due.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    double _rate = 60.0;
    Clock::duration _period{};
    Clock::time_point _next{};
    bool _started = false;
};

}  // namespace Mirefold::Engine
