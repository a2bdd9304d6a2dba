#pragma once

#include <cstdint>
#include <optional>

namespace Mirefold::Engine {

class Engine;

/// The display the game is shown on and what the game asks of it: its refresh rate as the
/// platform reports it, a resolution to render at and a target frame rate. A per-context system
/// (`Display::Get()`); the host reports the display before the first scene wakes, and the
/// application loop hands the requests to its backend. The screen's size is the render system's
/// (`RenderSystem::GetScreenWidth`).
class Display {
public:
    /// A refresh rate as a ratio (60000 / 1001 is 59.94 Hz).
    struct RefreshRate {
        std::uint32_t numerator = 60;
        std::uint32_t denominator = 1;
        /// numerator ÷ denominator; 0 for a zero denominator.
        double GetValue() const;
    };
    struct Resolution {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const Resolution&) const = default;
    };

    explicit Display(Engine& engine);

    /// The current context's display (made on first use).
    static Display& Get();

    /// Reported by the platform; 60 Hz until then.
    void SetRefreshRate(RefreshRate rate) { _refreshRate = rate; }
    RefreshRate GetRefreshRate() const { return _refreshRate; }

    /// Asks to render at `width` × `height`. Without a backend (a headless game stepped by hand)
    /// the render system's screen takes that size at once; otherwise the application loop hands
    /// the request to its backend at the next frame.
    void SetResolution(int width, int height, bool fullScreen);
    /// The last resolution asked for; none before any.
    std::optional<Resolution> GetRequestedResolution() const { return _requested; }
    /// The request not yet handed to a backend, once (the application loop takes it).
    std::optional<Resolution> TakeResolutionRequest();

    /// Frames per second the game wants; 0 until asked (the platform's own pacing).
    void SetTargetFrameRate(int framesPerSecond);
    int GetTargetFrameRate() const { return _targetFrameRate; }

private:
    RefreshRate _refreshRate;
    std::optional<Resolution> _requested;
    bool _requestPending = false;
    int _targetFrameRate = 0;
};

}  // namespace Mirefold::Engine
