#pragma once

#include "engine/Platform/Backend.h"
#include "engine/Render/Renderer.h"

#include <memory>

namespace Mirefold::Engine {

/// No window: input only from injection, nothing drawn unless a screenshot is asked for, then
/// the frame is drawn by SDL's software renderer into a picture of the configured size.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(const BackendOptions& options);
    ~HeadlessBackend() override;

    bool IsHeadless() const override { return true; }
    void PollEvents(InputState& input, std::vector<PlatformEvent>& events) override;
    void Render(const DrawList& list, const Camera& camera) override;
    bool WantsFrame() const override { return !_screenshotPath.empty(); }
    void Present() override {}
    void RequestScreenshot(std::string path) override { _screenshotPath = std::move(path); }
    bool WasScreenshotSaved() const override { return _screenshotSaved; }
    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    float GetDpiScale() const override { return _dpiScale; }
    float GetDpi() const override { return 96.0f * _dpiScale; }
    int GetRefreshRate() const override { return 60; }
    void SetFullscreen(bool) override {}
    bool IsFullscreen() const override { return false; }
    std::string GetRendererName() const override { return "headless"; }
    std::unique_ptr<AudioBackend> CreateAudioBackend() override;

    /// The offscreen renderer, made by the first screenshot; null before.
    Renderer* GetOffscreenRenderer() { return _renderer.get(); }

private:
    int _width, _height;
    float _dpiScale;
    std::string _screenshotPath;
    bool _screenshotSaved = false;
    std::unique_ptr<Renderer> _renderer;
};

}  // namespace Mirefold::Engine
