#pragma once

namespace Mirefold::Engine {

/// The clock of the current engine context; the only place game code reads time from. Times are
/// seconds since the context was created, deltas are seconds of the current frame. Scaled values
/// follow `timeScale`; unscaled ones ignore it. Without an engine every value reads as at start.
class Time {
public:
    /// Scaled seconds since start, as of the beginning of the current frame.
    static double GetTime();
    /// Scaled seconds of the current frame (unscaled delta times the time scale).
    static float GetDeltaTime();
    static double GetUnscaledTime();
    /// Seconds of the current frame after the clamp, ignoring the time scale.
    static float GetUnscaledDeltaTime();
    /// 1 is real time, 0 stops scaled time. Negative and non-finite values are refused (logged).
    static float GetTimeScale();
    static void SetTimeScale(float timeScale);
    /// The number of frames begun: 0 before the first step, 1 during the first frame.
    static int GetFrameCount();
    /// Longest delta one frame may advance by (seconds); a longer frame (a stall, a debugger
    /// break) is clamped so that timers and physics do not jump. Default 1/3 s.
    static float GetMaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// The frame delta of the headless driver (seconds). Default 1/60 s.
    static float GetFixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
};

}  // namespace Mirefold::Engine
