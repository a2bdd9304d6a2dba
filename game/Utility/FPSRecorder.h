#pragma once

#include "Extensions/Singleton.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace Mirefold::Utilities {

/// Measures the frame rate the device achieves: from the 200th frame after it woke it samples
/// every frame's rate (1 ÷ the frame's real duration, truncated) and reports the average, highest
/// and lowest rate since its last report. A single-instance service.
class FPSRecorder final : public Extensions::Singleton<FPSRecorder> {
public:
    /// Frames after wake-up that are never sampled (loading hitches).
    static constexpr int WarmUpFrames = 200;

    /// Average, highest and lowest sampled rate, in frames per second.
    struct FpsInfo {
        int average = 0;
        int highest = 0;
        int lowest = INT_MAX;
        friend bool operator==(const FpsInfo&, const FpsInfo&) = default;
    };

    /// Clears the statistics (not the start frame).
    void Reset();
    /// The statistics since the last report, or none before sampling began; clears them either way.
    std::optional<FpsInfo> GetFpsInfo();
    /// The statistics since the last report, or none before sampling began, without clearing them
    /// (a live read-out that must not steal the next report's samples).
    std::optional<FpsInfo> PeekFpsInfo() const;
    /// `info` in the words of `GetDeviceFpsString`.
    static std::string FormatFpsInfo(const std::optional<FpsInfo>& info);
    /// "Average(a)-Highest(h)-Lowest(l)", or "Average(null)-Highest(null)-Lowest(null)" before
    /// sampling began; clears the statistics.
    std::string GetDeviceFpsString();

    /// Samples one frame that took `unscaledDeltaTime` seconds of real time. A frame of no
    /// measurable length is skipped (it has no rate).
    void Sample(float unscaledDeltaTime);

    void Update() override;

protected:
    void Initialize() override;

private:
    int _averageFPS = 0;
    int _highestFPS = 0;
    int _lowestFPS = INT_MAX;
    int _frameCount = 0;
    /// Wide, so hours of frames at high rates cannot overflow it.
    std::int64_t _totalFps = 0;
    int _startFrameCount = 0;
    bool _startedRecording = false;
};

}  // namespace Mirefold::Utilities
