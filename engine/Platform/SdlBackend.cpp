// Backend file: the window, its renderer and input through SDL2.
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Backend.h"
#include "engine/Platform/FrameLimiter.h"
#include "engine/Platform/SdlAudioBackend.h"
#include "engine/Platform/SdlRenderer.h"
#include "engine/Platform/WindowSize.h"
#include "engine/Render/ColourVision.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace Mirefold::Engine {
namespace {

std::string ToText(WindowSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

/// The whole of display `display` and the part of it windows may use (the screen less its panels);
/// sides of zero when SDL cannot tell.
void GetDisplayAreas(int display, SDL_Rect& whole, SDL_Rect& usable) {
    whole = usable = SDL_Rect{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &whole) != 0) whole = SDL_Rect{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = whole;
}

/// `requested` with the window's size fitted to the first display (its usable area, and the
/// smallest window the game lays out for); full screen, the whole display: without a window
/// manager nobody acts on the full-screen request, and a smaller window would keep its size and
/// show the middle of a screen-sized picture.
BackendOptions FitToDisplay(const BackendOptions& requested, WindowSize& windowed) {
    SDL_Rect whole, usable;
    GetDisplayAreas(0, whole, usable);
    const WindowSize asked{requested.width, requested.height};
    windowed = FitWindowSize(asked, {usable.w, usable.h});
    if (!(windowed == asked))
        Log::Warning("A window of " + ToText(asked) + " does not suit the screen's " +
                     ToText({usable.w, usable.h}) + " (the smallest is " + ToText(MinimumWindowSize) +
                     "); it opens at " + ToText(windowed));
    BackendOptions options = requested;
    const bool screenSized = requested.fullscreen && whole.w > 0 && whole.h > 0;
    options.width = screenSized ? whole.w : windowed.width;
    options.height = screenSized ? whole.h : windowed.height;
    return options;
}

void SetWindowIcon(SDL_Window* window, const Image& icon) {
    // SDL copies the pixels, so the surface only wraps the picture for the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.GetData()), icon.GetWidth(),
                                           icon.GetHeight(), 32, icon.GetWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("Cannot set the window's icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

Key TranslateKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // Android's back button too
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftCtrl;
        case SDLK_RCTRL:
            return Key::RightCtrl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

bool TranslateButton(Uint8 button, GamepadButton& out) {
    static const std::map<Uint8, GamepadButton> map = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
        {SDL_CONTROLLER_BUTTON_GUIDE, GamepadButton::Guide},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadButton::LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::DPadRight}};
    const auto it = map.find(button);
    if (it == map.end()) return false;
    out = it->second;
    return true;
}

/// What starting a window's renderer left: the renderer, null when none could be made, and the
/// lines to log on the thread that takes it.
struct RendererStart {
    SDL_Renderer* renderer = nullptr;
    std::string warning;
    std::string error;
};

/// The default (GPU) renderer where it starts, else the software one. Runs on any thread; the
/// renderer's GL context is left current on none, so the frame loop's thread takes it over.
RendererStart StartRenderer(SDL_Window* window, bool vsync) {
    RendererStart start;
    start.renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!start.renderer) {
        start.warning = std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software";
        start.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!start.renderer) start.error = std::string("Cannot create a renderer (") + SDL_GetError() + ")";
    SDL_GL_MakeCurrent(window, nullptr);
    return start;
}

class SdlBackend final : public Backend {
public:
    SdlBackend(SDL_Window* window, std::future<RendererStart> renderer, bool fullscreen, bool framePacing,
               WindowSize windowed)
        : _window(window),
          _starting(std::move(renderer)),
          _fullscreen(fullscreen),
          _framePacing(framePacing),
          _windowed(windowed) {
        _limiter.SetTargetRate(framePacing ? std::max(GetRefreshRate(), 60) : 0);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    }

    ~SdlBackend() override {
        FinishOpening();  // the renderer's thread uses the window until it is done
        for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
        _renderer.reset();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    bool IsHeadless() const override { return false; }

    void PollEvents(InputState& input, std::vector<PlatformEvent>& events) override {
        input.BeginFrame();
        if (_failed && !std::exchange(_quitSent, true)) {
            // A window that cannot draw would leave the game running unseen.
            events.push_back({PlatformEvent::Type::Quit});
        }
        // Controllers opened with the window are announced with the first frame's input.
        for (const auto& [id, controller] : _controllers) input.OnGamepadConnected(static_cast<int>(id));
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, input, events);
    }

    bool FinishOpening() override {
        if (_starting.valid()) {
            RendererStart start = _starting.get();
            _failed = !start.renderer;
            if (!start.warning.empty()) Log::Warning(start.warning);
            if (!start.renderer) {
                Log::Error(start.error);
            } else {
                auto impl = std::make_unique<Renderer::Impl>();
                impl->renderer = start.renderer;
                impl->ownsRenderer = true;
                SDL_RendererInfo info{};
                impl->clipToOutput =
                    SDL_GetRendererInfo(start.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
                _renderer = std::make_unique<Renderer>(std::move(impl));
            }
        }
        return _renderer != nullptr;
    }

    void Render(const DrawList& list, const Camera& camera) override {
        // Frames nobody would be shown yet step undrawn until the renderer has started: the
        // loading goes on meanwhile. Any other frame, and a screenshot, waits for it.
        _skipped = _starting.valid() && _screenshotPath.empty() && _undrawnAllowed && _undrawnAllowed() &&
                   _starting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        if (_skipped || !FinishOpening()) return;
        _renderer->Draw(list, camera);
        if (_screenshotPath.empty()) return;
        const Image shot = _renderer->ReadPixels();
        _screenshotSaved = shot.TrySavePng(_screenshotPath) &&
                           ColourVision::SaveScreenshotSimulations(shot, _screenshotPath);
        if (_screenshotSaved) Log::Info("Screenshot written to " + _screenshotPath);
        _screenshotPath.clear();
    }

    void SetUndrawnFrames(std::function<bool()> allowed) override { _undrawnAllowed = std::move(allowed); }
    bool WasLastFrameDrawn() const override { return !_skipped; }

    void Present() override {
        if (_skipped || !FinishOpening()) return;
        Show();
        SDL_RenderPresent(_renderer->GetImpl().renderer);
        _limiter.Wait();  // vsync may be missing or simulated (virtual displays): pace ourselves too
    }

    void RequestScreenshot(std::string path) override {
        Show();  // the pixels of a window not shown may not be kept
        _screenshotPath = std::move(path);
        _screenshotSaved = false;
    }
    bool WasScreenshotSaved() const override { return _screenshotSaved; }

    int GetWidth() const override { return _renderer ? _renderer->GetWidth() : GetWindowPixels().width; }
    int GetHeight() const override { return _renderer ? _renderer->GetHeight() : GetWindowPixels().height; }

    float GetDpiScale() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        return w > 0 ? static_cast<float>(GetWidth()) / static_cast<float>(w) : 1.0f;
    }

    float GetDpi() const override {
        float dpi = 0;
        const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
        if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 96.0f * GetDpiScale();
        return dpi;
    }

    int GetRefreshRate() const override {
        SDL_DisplayMode mode{};
        const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
        if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
        return mode.refresh_rate;
    }

    void SetFullscreen(bool fullscreen) override {
        if (fullscreen == _fullscreen) return;
        const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
        SDL_Rect whole, usable;
        GetDisplayAreas(display, whole, usable);
        if (fullscreen) {
            SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
            // Covering the screen first makes the window full screen with or without a window
            // manager to act on the request.
            if (whole.w > 0 && whole.h > 0) {
                SDL_SetWindowPosition(_window, whole.x, whole.y);
                SDL_SetWindowSize(_window, whole.w, whole.h);
            }
        }
        if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Error(std::string("Cannot change full-screen mode: ") + SDL_GetError());
            return;
        }
        _fullscreen = fullscreen;
        if (!fullscreen) {
            const WindowSize size = FitWindowSize(_windowed, {usable.w, usable.h});
            SDL_SetWindowSize(_window, size.width, size.height);
            SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }
    bool IsFullscreen() const override { return _fullscreen; }
    void SetTargetFrameRate(int framesPerSecond) override {
        if (_framePacing && framesPerSecond > 0) _limiter.SetTargetRate(framesPerSecond);
    }
    void SetResolution(int width, int height, bool) override {
        // The desktop's window belongs to the player: its size and the monitor's mode stay theirs.
        Log::Info("The game would render at " + std::to_string(width) + "x" + std::to_string(height) +
                  "; the window keeps its size");
    }
    std::string GetRendererName() const override {
        return const_cast<SdlBackend*>(this)->FinishOpening() ? _renderer->GetName() : std::string("none");
    }

    std::unique_ptr<AudioBackend> CreateAudioBackend() override {
        if (auto audio = CreateSdlAudioBackend()) return audio;
        return std::make_unique<RecordingAudioBackend>();
    }

    bool Rumble(float strength, int milliseconds) override {
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
        const auto duration = static_cast<Uint32>(std::max(milliseconds, 0));
        bool any = false;
        for (auto& [id, controller] : _controllers)
            if (SDL_GameControllerRumble(controller, level, level, duration) == 0) any = true;
        return any;
    }

    bool OpenUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::Error(std::string("Cannot open the link: ") + SDL_GetError());
        return false;
    }

private:
    /// The window's size in pixels, what its renderer will draw on (read before it has started).
    WindowSize GetWindowPixels() const {
        WindowSize size;
        SDL_GetWindowSizeInPixels(_window, &size.width, &size.height);
        return size;
    }

    /// The window opens hidden and shows with its first presented frame.
    void Show() {
        if (_shown) return;
        SDL_ShowWindow(_window);
        _shown = true;
    }

    /// Window points (top-left origin) to output pixels from the bottom-left corner.
    Vector2 ToOutput(float x, float y) const {
        const float scale = GetDpiScale();
        return {x * scale, static_cast<float>(GetHeight()) - y * scale};
    }

    /// Opens the controller at device `index`; its instance id, or -1 when it is none.
    int OpenController(int index) {
        if (!SDL_IsGameController(index)) return -1;
        SDL_GameController* c = SDL_GameControllerOpen(index);
        if (!c) return -1;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL announces the controllers present at start-up too: one handle each.
        if (!_controllers.emplace(id, c).second) SDL_GameControllerClose(c);
        return static_cast<int>(id);
    }

    void Handle(const SDL_Event& e, InputState& input, std::vector<PlatformEvent>& events) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back({PlatformEvent::Type::Quit});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                events.push_back({PlatformEvent::Type::Pause});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.push_back({PlatformEvent::Type::Resume});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    events.push_back({PlatformEvent::Type::Pause});
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    events.push_back({PlatformEvent::Type::Resume});
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    events.push_back({PlatformEvent::Type::Resized, GetWidth(), GetHeight()});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    SetFullscreen(!_fullscreen);
                input.OnKey(TranslateKey(e.key.keysym.sym), down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;  // touches come as fingers
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.OnPointerDown(
                        ToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                else
                    input.OnPointerUp(
                        ToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.OnPointerMove(
                        ToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (_primaryFinger >= 0 && e.tfinger.fingerId != _primaryFinger)
                    break;  // only the first touch is primary
                const Vector2 p{e.tfinger.x * GetWidth(), (1.0f - e.tfinger.y) * GetHeight()};
                if (e.type == SDL_FINGERDOWN) {
                    _primaryFinger = e.tfinger.fingerId;
                    input.OnPointerDown(p);
                } else if (e.type == SDL_FINGERUP) {
                    _primaryFinger = -1;
                    input.OnPointerUp(p);
                } else {
                    input.OnPointerMove(p);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (const int id = OpenController(e.cdevice.which); id >= 0) input.OnGamepadConnected(id);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = _controllers.find(e.cdevice.which); it != _controllers.end()) {
                    SDL_GameControllerClose(it->second);
                    _controllers.erase(it);
                }
                input.OnGamepadDisconnected(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton b;
                if (TranslateButton(e.cbutton.button, b))
                    input.OnGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which);
                break;
            }
            default:
                break;
        }
    }

    SDL_Window* _window;
    std::future<RendererStart> _starting;  // until `FinishOpening` has taken it
    std::unique_ptr<Renderer> _renderer;
    bool _fullscreen;
    bool _framePacing;
    WindowSize _windowed;  // the size to go back to when full screen ends
    FrameLimiter _limiter;
    std::function<bool()> _undrawnAllowed;
    bool _skipped = false;  // the last `Render` left its frame undrawn
    bool _failed = false;   // no renderer could be made
    bool _quitSent = false;
    std::string _screenshotPath;
    bool _screenshotSaved = false;
    bool _shown = false;
    SDL_FingerID _primaryFinger = -1;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
};

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& requested) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(std::string("Cannot start the video system (") + SDL_GetError() + "); running headless");
        return nullptr;
    }
    // Without a display SDL falls back on drivers that show nothing: a window there is never seen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        Log::Error(std::string("No display to open a window on (SDL's video driver is '") + driver + "')");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    WindowSize windowed;
    const BackendOptions options = FitToDisplay(requested, windowed);
    // Hidden until the first frame is presented: no blank window while the first scene loads.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    PrepareWindowSurfaceAttributes();
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window (") + SDL_GetError() + "); running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, MinimumWindowSize.width, MinimumWindowSize.height);
    if (!options.icon.IsEmpty()) SetWindowIcon(window, options.icon);
    // Making the renderer (for OpenGL, loading the driver and making its context) is the slowest
    // step of opening the window: it runs on a thread of its own while the game loads its
    // content, where the platform lets a context move between threads.
    const bool vsync = options.vsync;
    auto start = [window, vsync] { return StartRenderer(window, vsync); };
    std::future<RendererStart> renderer;
    if (driver && std::string_view(driver) == "x11") {
        try {
            renderer = std::async(std::launch::async, start);
        } catch (const std::system_error&) {
        }  // no thread to spare: made here and now
    }
    if (!renderer.valid()) {
        RendererStart made = start();
        if (!made.renderer) {
            if (!made.warning.empty()) Log::Warning(made.warning);
            Log::Error(made.error + "; running headless");
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
            return nullptr;
        }
        std::promise<RendererStart> promise;
        promise.set_value(std::move(made));
        renderer = promise.get_future();
    }
    return std::make_unique<SdlBackend>(window, std::move(renderer), options.fullscreen, options.framePacing,
                                        windowed);
}

}  // namespace

std::unique_ptr<Backend> Backend::Create(const BackendOptions& options) {
    if (!options.headless)
        if (auto window = CreateWindowBackend(options)) return window;
    return CreateHeadless(options);
}

}  // namespace Mirefold::Engine
