/*
 * Turns frame durations into running average, highest and lowest rates. Update holds back until
 * the warm-up has passed, then feeds each frame to Sample, which updates the totals. Reports read
 * those totals through PeekFpsInfo, and GetFpsInfo also starts a new measuring period.
 */
#include "Utility/FPSRecorder.h"

#include "engine/Core/Time.h"

#include <cmath>

namespace Mirefold::Utilities {

void FPSRecorder::Initialize() {
    _startFrameCount = Engine::Time::GetFrameCount();
    Reset();
}

void FPSRecorder::Reset() {
    _totalFps = 0;
    _averageFPS = 0;
    _highestFPS = 0;
    _lowestFPS = INT_MAX;
    _frameCount = 0;
}

void FPSRecorder::Update() {
    // If the start frame is 50, sampling begins at frame 250. Reset keeps the start frame, so a
    // report does not bring the warm-up back.
    if (Engine::Time::GetFrameCount() < _startFrameCount + WarmUpFrames) return;
    _startedRecording = true;
    Sample(Engine::Time::GetUnscaledDeltaTime());
}

void FPSRecorder::Sample(float unscaledDeltaTime) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // durations.
    if (!(unscaledDeltaTime > 0.0f)) return;
    // A rate beyond the int range (a frame of a few nanoseconds) is clamped, not undefined.
    const double rate = std::floor(1.0 / static_cast<double>(unscaledDeltaTime));
    // A frame of 0.016 s gives 62.5, counted as 62.
    const int fps = rate >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
    ++_frameCount;
    _totalFps += fps;
    // Integer division truncates again: samples of 60 and 59 average to 59.
    _averageFPS = static_cast<int>(_totalFps / _frameCount);
    if (fps > _highestFPS) _highestFPS = fps;
    if (fps < _lowestFPS) _lowestFPS = fps;
}

std::optional<FPSRecorder::FpsInfo> FPSRecorder::PeekFpsInfo() const {
    if (!_startedRecording) return std::nullopt;
    return FpsInfo{_averageFPS, _highestFPS, _lowestFPS};
}

std::optional<FPSRecorder::FpsInfo> FPSRecorder::GetFpsInfo() {
    // The copy has to be taken before Reset wipes the fields it is built from.
    const std::optional<FpsInfo> info = PeekFpsInfo();
    Reset();
    return info;
}

std::string FPSRecorder::GetDeviceFpsString() {
    return FormatFpsInfo(GetFpsInfo());
}

std::string FPSRecorder::FormatFpsInfo(const std::optional<FpsInfo>& info) {
    if (!info) return "Average(null)-Highest(null)-Lowest(null)";
    return "Average(" + std::to_string(info->average) + ")-Highest(" + std::to_string(info->highest) +
           ")-Lowest(" + std::to_string(info->lowest) + ")";
}

}  // namespace Mirefold::Utilities
