/*
 * Paces a loop by deadlines one period apart, which `Wait` sleeps towards and `SetTargetRate`
 * restarts.
 */
#include "engine/Platform/FrameLimiter.h"

#include <thread>

namespace Mirefold::Engine {

void FrameLimiter::SetTargetRate(double framesPerSecond) {
    _rate = framesPerSecond;
    _period = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration::zero();
    _started = false;
}

void FrameLimiter::Wait() {
    if (_period == Clock::duration::zero()) return;
    const Clock::time_point now = Clock::now();
    if (!_started || now > _next + _period) {  // first frame, or more than a frame late: restart the schedule
        _started = true;
        _next = now + _period;
        return;
    }
    std::this_thread::sleep_until(_next);
    // Counts from the deadline, not the wake-up, so oversleeping does not add up: at 50 per
    // second, waking at 103 ms for 100 still gives 120.
    _next += _period;
}

}  // namespace Mirefold::Engine
