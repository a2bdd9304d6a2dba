#pragma once

#include "engine/Audio/AudioBackend.h"
#include "engine/Input/InputState.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Image.h"
#include "engine/Render/RenderTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// How to start the platform.
struct BackendOptions {
    bool headless = false;
    int width = 1280;  // window size in screen points, or the headless output in pixels
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Window: wait for the next frame's deadline in `Present` (off only for measuring frame costs).
    bool framePacing = true;
    std::string title = "Kavo2";
    /// Window: the icon the desktop shows for it (taskbar, switcher); empty = the system's.
    Image icon;
    /// Headless: the pixels per point reported as the display's scale.
    float headlessDpiScale = 1.0f;
};

/// Notices from the platform for the frame loop (application pause and quit).
struct PlatformEvent {
    enum class Type { Quit, Pause, Resume, Resized };
    Type type = Type::Quit;
    int width = 0;  // Resized: the new output size in pixels
    int height = 0;
};

/// The platform under the frame loop: a window with its renderer, or headless with nothing on
/// screen. Each frame the loop calls, in order:
///   `PollEvents` (before anything reads input) → update the game → `Render` → `Present`.
/// `Present` paces the frame (refresh rate, at least 60 Hz) in a window and returns at once headless.
/// It is the render target of the context's render system.
class Backend : public RenderTarget {
public:
    /// The window backend unless `options.headless`; when the window cannot start (no display:
    /// SDL would pick its invisible "offscreen" or "dummy" driver), logs why and returns the
    /// headless backend instead, which the caller can tell by `IsHeadless`. Never null.
    static std::unique_ptr<Backend> Create(const BackendOptions& options);
    static std::unique_ptr<Backend> CreateHeadless(const BackendOptions& options);

    virtual ~Backend() = default;

    virtual bool IsHeadless() const = 0;
    /// Waits until the output can be drawn on (a window's renderer starts on a thread of its own
    /// while the game loads); false, logged, when it cannot (the window then asks to quit).
    virtual bool FinishOpening() { return true; }
    /// While a window's renderer is still starting, `Render` leaves a frame undrawn when `allowed`
    /// says so (frames nobody would be shown: the first scene loads meanwhile) and otherwise waits
    /// for it. Null: every frame waits.
    virtual void SetUndrawnFrames(std::function<bool()> allowed) { (void)allowed; }
    /// Whether the last `Render` drew the frame; `Present` shows nothing after one that did not.
    virtual bool WasLastFrameDrawn() const { return true; }
    /// Begins the input frame and feeds it the platform's events; appends the notices to `events`.
    virtual void PollEvents(InputState& input, std::vector<PlatformEvent>& events) = 0;
    /// Draws the frame. Headless draws only when a screenshot is pending (offscreen, software).
    void Render(const DrawList& list, const Camera& camera) override = 0;
    /// Whether `Render` would draw this frame (headless: only with a screenshot pending), so that
    /// callers can skip building a frame nobody sees.
    bool WantsFrame() const override { return true; }
    /// Shows the frame and waits for the next one.
    virtual void Present() = 0;
    /// Saves the next rendered frame as a PNG at `path`.
    virtual void RequestScreenshot(std::string path) = 0;
    /// Whether the last requested screenshot was written.
    virtual bool WasScreenshotSaved() const = 0;

    /// The output in pixels (a high-DPI window's drawable size).
    int GetWidth() const override = 0;
    int GetHeight() const override = 0;
    /// Pixels per screen point (2 on a doubled display).
    virtual float GetDpiScale() const = 0;
    /// Dots per inch of the display (96 × the scale when the display does not say, as virtual ones do).
    virtual float GetDpi() const = 0;
    /// The display's refresh rate in hertz (60 when the display does not say).
    virtual int GetRefreshRate() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    /// Paces presented frames to `framesPerSecond` (0: the platform's own pacing). Headless
    /// frames are not paced.
    virtual void SetTargetFrameRate(int framesPerSecond) { (void)framesPerSecond; }
    /// Asked to render at `width` × `height` (`Display::SetResolution`). A desktop window and the
    /// headless output keep the size they were given (screenshots and scripts are sized by the
    /// launch); only a phone's screen would change mode.
    virtual void SetResolution(int width, int height, bool fullScreen) {
        (void)width;
        (void)height;
        (void)fullScreen;
    }
    /// "headless" or SDL's renderer name.
    virtual std::string GetRendererName() const = 0;

    /// The audio this platform plays through: SDL_mixer in a window (its dummy driver, or the
    /// recorder, when there is no sound device), the recorder headless.
    virtual std::unique_ptr<AudioBackend> CreateAudioBackend() = 0;

    /// Rumbles the connected gamepads that can, `strength` 0..1; false when none did (headless).
    virtual bool Rumble(float /*strength*/, int /*milliseconds*/) { return false; }
    /// Opens `url` in the system's browser; false when it cannot (headless).
    virtual bool OpenUrl(const std::string& /*url*/) { return false; }
};

}  // namespace Mirefold::Engine
