#pragma once

#include <string>

namespace Mirefold::Engine {

class Backend;

/// What the game may ask of the desktop it runs on: the window's full-screen mode, a rumble of the
/// gamepads that have one, and opening a web address in the system's browser. A system of the
/// engine context (`Engine::GetSystem<DesktopControls>()`); the application loop attaches its
/// platform while it runs. Without one (tests, headless tools) every request is refused.
class DesktopControls {
public:
    void Attach(Backend* backend) { _backend = backend; }
    Backend* GetBackend() const { return _backend; }

    bool IsFullscreen() const;
    /// False when there is no window to change.
    bool SetFullscreen(bool fullscreen);
    /// Rumbles every connected gamepad that can, `strength` from 0 to 1 for `milliseconds`; false
    /// when none did.
    bool Rumble(float strength, int milliseconds);
    /// Opens `url` in the system's browser (SDL's opener, never a shell); false when it cannot.
    /// Checking what may be opened is the caller's job.
    bool OpenUrl(const std::string& url);

private:
    Backend* _backend = nullptr;
};

}  // namespace Mirefold::Engine
