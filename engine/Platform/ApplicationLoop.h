#pragma once

#include "engine/Input/InputState.h"

#include <chrono>
#include <functional>
#include <string>

namespace Mirefold::Engine {

class Backend;
class Engine;

/// How the application loop runs.
struct ApplicationLoopSettings {
    /// Frames to run before stopping; negative = until a quit.
    int maxFrames = -1;
    /// Step with `Time::GetFixedDeltaTime()` even in a window (replays that must match a headless
    /// run). Headless always steps with the fixed delta.
    bool fixedDelta = false;
    /// Plays sound through the backend's audio (a failed start falls back to silence).
    bool attachAudio = true;
    /// Writes frame `screenshotFrame` (1 = the first) as a PNG at `screenshotPath`.
    std::string screenshotPath;
    int screenshotFrame = -1;
};

/// Drives an engine context with a platform backend, frame after frame:
///   poll the backend's events into the `InputSystem` (quit → quit notice and stop; pause and
///   resume → pause and focus notices) → the display's requests (`Display`: resolution, target
///   frame rate) to the backend → the host's frame hook (scripted input) → request the
///   screenshot of this frame → `Engine::Step` (measured delta in a window, the fixed delta
///   headless; the `RenderSystem` draws through the backend at the render stage; the audio
///   advances at the end of the frame) → present. A window presents from its first complete
///   frame on (`RenderSystem::WasLastFrameComplete`, at the latest the `MaxUnshownFrames`th), so
///   that it never shows a blank or half-built picture while the first scene loads and wakes.
/// The loop attaches the backend to the context's render system and its audio to the context's
/// audio while it lives, and detaches the renderer when it is destroyed. Borrows both: they must
/// outlive it. A quit requested by the game (`Engine::RequestQuit`) also ends the loop.
class ApplicationLoop {
public:
    /// A window whose scene never settles still shows its frames from this one on.
    static constexpr int MaxUnshownFrames = 60;

    /// Called each frame after the events are polled and before the frame steps, with the frame's
    /// number (1 = the first) and the input state: the place to inject scripted input.
    using FrameHook = std::function<void(int frame, InputState& input)>;

    ApplicationLoop(Backend& backend, Engine& engine, ApplicationLoopSettings settings = {});
    ~ApplicationLoop();
    ApplicationLoop(const ApplicationLoop&) = delete;
    ApplicationLoop& operator=(const ApplicationLoop&) = delete;

    void SetFrameHook(FrameHook hook) { _hook = std::move(hook); }
    /// Writes frame `frame` (counted like `GetFrameCount` + 1 for the next one) to `path`.
    void RequestScreenshot(std::string path, int frame);

    /// Runs one frame; false once the loop has stopped (quit, or the frame count reached).
    bool RunFrame();
    /// Runs frames until the loop stops; returns how many ran.
    int Run();

    /// Frames run so far.
    int GetFrameCount() const { return _frames; }
    bool IsStopped() const { return _stopped; }
    /// Whether the last requested screenshot was written.
    bool WasScreenshotSaved() const;

private:
    using Clock = std::chrono::steady_clock;
    float NextDelta();
    void Quit();
    /// Hands the display's new resolution and target frame rate to the backend.
    void ApplyDisplayRequests();

    Backend& _backend;
    Engine& _engine;
    ApplicationLoopSettings _settings;
    FrameHook _hook;
    int _frames = 0;
    bool _stopped = false;
    bool _paused = false;
    bool _shown = false;       // a frame was presented
    int _targetFrameRate = 0;  // as last handed to the backend
    Clock::time_point _last{};
    bool _hasLast = false;
};

}  // namespace Mirefold::Engine
