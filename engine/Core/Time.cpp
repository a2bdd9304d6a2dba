/*
 * Reads and changes the `TimeState` of the current engine, and holds the step that advances it.
 * Getters fall back to a constant default state without an engine, while setters check their value
 * first and then store it only if an engine exists. New settings affect later steps, not the
 * deltas already computed for this frame.
 */
#include "engine/Core/Time.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/TimeState.h"

#include <cmath>
#include <string>

namespace Mirefold::Engine {

namespace {

const TimeState& Read() {
    static const TimeState atStart;
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetTimeState() : atStart;
}

TimeState* Write() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->GetTimeState() : nullptr;
}

bool IsValidDuration(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f;
}

}  // namespace

void TimeState::Advance(float unscaledDelta) {
    // NaN fails every ordered comparison, so without the finite check it would pass both clamps
    // and stay in the accumulated times for good.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    if (unscaledDelta > maximumDeltaTime) unscaledDelta = maximumDeltaTime;
    unscaledDeltaTime = unscaledDelta;
    // The clamp comes before scaling: with a maximum of 1/3 and a scale of 0.5, a 1 s stall gives
    // an unscaled delta of 1/3 and a scaled one of 1/6. A scale above 1 can therefore exceed the
    // maximum.
    deltaTime = unscaledDelta * timeScale;
    // The totals are doubles, so small float deltas still count after a long run.
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

double Time::GetTime() {
    return Read().time;
}
float Time::GetDeltaTime() {
    return Read().deltaTime;
}
double Time::GetUnscaledTime() {
    return Read().unscaledTime;
}
float Time::GetUnscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}
float Time::GetTimeScale() {
    return Read().timeScale;
}
int Time::GetFrameCount() {
    return Read().frameCount;
}
float Time::GetMaximumDeltaTime() {
    return Read().maximumDeltaTime;
}
float Time::GetFixedDeltaTime() {
    return Read().fixedDeltaTime;
}

void Time::SetTimeScale(float timeScale) {
    // Zero is accepted and stops scaled time, unlike the durations below, which must be greater
    // than zero.
    if (!std::isfinite(timeScale) || timeScale < 0.0f) {
        Log::Error("Time scale must be a finite value of at least 0, got " + std::to_string(timeScale));
        return;
    }
    if (TimeState* state = Write()) state->timeScale = timeScale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!IsValidDuration(seconds)) {
        Log::Error("Maximum frame delta must be positive, got " + std::to_string(seconds));
        return;
    }
    if (TimeState* state = Write()) state->maximumDeltaTime = seconds;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!IsValidDuration(seconds)) {
        Log::Error("Fixed frame delta must be positive, got " + std::to_string(seconds));
        return;
    }
    if (TimeState* state = Write()) state->fixedDeltaTime = seconds;
}

}  // namespace Mirefold::Engine
