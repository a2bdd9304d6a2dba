#pragma once

namespace Mirefold::Engine {

/// The clock's values, owned by the engine context and advanced by its frame loop.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    int frameCount = 0;

    /// Begins a frame of `unscaledDelta` seconds: clamps it to [0, maximumDeltaTime] and advances.
    void Advance(float unscaledDelta);
};

}  // namespace Mirefold::Engine
