/*
 * Drives the engine one frame at a time on top of a platform backend. The constructor connects the
 * backend to the engine's systems, and the destructor undoes the links that would outlast the
 * loop. Each frame polls input and handles platform events, applies display requests, calls the
 * hook, steps the engine and then decides whether the picture is presented. `_stopped` ends
 * everything: once a quit or the frame limit has set it, RunFrame does no more work.
 */
#include "engine/Platform/ApplicationLoop.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/ProcessClock.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Backend.h"
#include "engine/Platform/DesktopControls.h"
#include "engine/Scene/AudioContext.h"
#include "engine/Scene/Display.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Scene/RenderSystem.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

std::string FormatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

ApplicationLoop::ApplicationLoop(Backend& backend, Engine& engine, ApplicationLoopSettings settings)
    : _backend(backend), _engine(engine), _settings(std::move(settings)) {
    engine.GetSystem<RenderSystem>().AttachBackend(&backend);
    engine.GetSystem<DesktopControls>().Attach(&backend);
    if (_settings.attachAudio) {
        // The platform's audio logs and degrades to its dummy driver or the recorder by itself.
        engine.GetSystem<AudioContext>().AttachBackend(backend.CreateAudioBackend());
    }
    // The frames that would not be shown need not wait for a window's renderer to start.
    backend.SetUndrawnFrames(
        [this] { return !_shown && !_engine.GetSystem<RenderSystem>().WasLastFrameComplete(); });
    engine.GetSystem<Display>().SetRefreshRate({static_cast<std::uint32_t>(backend.GetRefreshRate()), 1});
    // Requests made before the loop existed take effect ahead of the first frame.
    ApplyDisplayRequests();
}

void ApplicationLoop::ApplyDisplayRequests() {
    Display& display = _engine.GetSystem<Display>();
    if (const auto resolution = display.TakeResolutionRequest())
        _backend.SetResolution(resolution->width, resolution->height, resolution->fullScreen);
    // Compared with the value last passed on, so the backend hears of the rate only when it
    // changes.
    if (display.GetTargetFrameRate() != _targetFrameRate) {
        _targetFrameRate = display.GetTargetFrameRate();
        _backend.SetTargetFrameRate(_targetFrameRate);
    }
}

// The undrawn-frames callback captures `this` and has to go first. FindSystem may return null, and
// a system is detached only while it still holds this backend, so one that has since been given
// another is left alone.
ApplicationLoop::~ApplicationLoop() {
    _backend.SetUndrawnFrames(nullptr);
    if (auto* desktop = _engine.FindSystem<DesktopControls>(); desktop && desktop->GetBackend() == &_backend)
        desktop->Attach(nullptr);
    if (RenderSystem* render = _engine.FindSystem<RenderSystem>();
        render && render->GetBackend() == &_backend)
        render->AttachBackend(nullptr);
}

// RunFrame compares the frame number for equality, so a frame that has already run is not
// captured. Frames count from 1, and an empty path requests nothing.
void ApplicationLoop::RequestScreenshot(std::string path, int frame) {
    _settings.screenshotPath = std::move(path);
    _settings.screenshotFrame = frame;
}

bool ApplicationLoop::WasScreenshotSaved() const {
    return _backend.WasScreenshotSaved();
}

float ApplicationLoop::NextDelta() {
    const float fixed = _engine.GetTimeState().fixedDeltaTime;
    // Without a window, or on request, each frame advances by the fixed step, however long it
    // really took.
    if (_backend.IsHeadless() || _settings.fixedDelta) return fixed;
    const Clock::time_point now = Clock::now();
    // The first frame has nothing to measure against; the engine clamps long stalls itself.
    const float measured = _hasLast ? std::chrono::duration<float>(now - _last).count() : fixed;
    _last = now;
    _hasLast = true;
    return measured;
}

void ApplicationLoop::Quit() {
    _engine.NotifyApplicationQuit();
    _stopped = true;
}

bool ApplicationLoop::RunFrame() {
    if (_stopped) return false;
    // A negative limit means none; a limit of 0 stops before the first frame.
    if (_settings.maxFrames >= 0 && _frames >= _settings.maxFrames) {
        _stopped = true;
        return false;
    }

    std::vector<PlatformEvent> events;
    InputSystem& input = _engine.GetSystem<InputSystem>();
    input.BeginFrame([&](InputState& state) { _backend.PollEvents(state, events); });
    for (const PlatformEvent& event : events) {
        switch (event.type) {
            case PlatformEvent::Type::Quit:
                // Leaves at once: the remaining events are dropped, and this frame is neither
                // stepped nor counted.
                Quit();
                return false;
            case PlatformEvent::Type::Pause:
                // `_paused` keeps repeated events from notifying twice. Focus goes before the
                // pause and comes back after the resume, so the two notifications nest.
                if (!_paused) {
                    _paused = true;
                    _engine.NotifyApplicationFocus(false);
                    _engine.NotifyApplicationPause(true);
                }
                break;
            case PlatformEvent::Type::Resume:
                if (_paused) {
                    _paused = false;
                    _engine.NotifyApplicationPause(false);
                    _engine.NotifyApplicationFocus(true);
                }
                break;
            case PlatformEvent::Type::Resized:
                break;  // the render system reads the backend's size every frame
        }
    }

    ApplyDisplayRequests();
    const int frame = _frames + 1;
    if (_hook) _hook(frame, input.GetState());
    if (!_settings.screenshotPath.empty() && frame == _settings.screenshotFrame)
        _backend.RequestScreenshot(_settings.screenshotPath);

    _engine.Step(NextDelta());
    // A window shows nothing before its first whole picture: the frames in which the first scene
    // still loads or wakes are drawn but not shown (or not even drawn while its renderer starts).
    if (_backend.WasLastFrameDrawn() && (_shown || _backend.IsHeadless() || frame >= MaxUnshownFrames ||
                                         _engine.GetSystem<RenderSystem>().WasLastFrameComplete())) {
        if (!_shown && !_backend.IsHeadless())
            Log::Info("The window shows frame " + std::to_string(frame) + " first, " +
                      FormatSeconds(ProcessClock::GetSecondsSinceStart()) + " s after the process started");
        _shown = true;
        _backend.Present();
    }
    _frames = frame;

    if (_engine.IsQuitRequested()) {
        Quit();
        return false;
    }
    // Checked again here so that the call that runs the last allowed frame already returns false.
    if (_settings.maxFrames >= 0 && _frames >= _settings.maxFrames) {
        _stopped = true;
        return false;
    }
    return true;
}

// Counts through `_frames` because the final RunFrame can return false after a full frame: with a
// limit of 3 from a fresh start, the loop sees true twice, yet the result is 3.
int ApplicationLoop::Run() {
    const int before = _frames;
    while (RunFrame()) {
    }
    return _frames - before;
}

}  // namespace Mirefold::Engine
