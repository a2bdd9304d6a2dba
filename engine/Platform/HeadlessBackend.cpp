/*
 * Runs the platform without a window: frames pass undrawn until a screenshot path is pending, then
 * `Render` draws one frame offscreen, saves it and ends the request.
 */
#include "engine/Platform/HeadlessBackend.h"

#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Core/Log.h"
#include "engine/Render/ColourVision.h"

namespace Mirefold::Engine {

HeadlessBackend::HeadlessBackend(const BackendOptions& options)
    : _width(std::max(options.width, 1)),
      _height(std::max(options.height, 1)),
      _dpiScale(options.headlessDpiScale) {}

HeadlessBackend::~HeadlessBackend() = default;

std::unique_ptr<Backend> Backend::CreateHeadless(const BackendOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

void HeadlessBackend::PollEvents(InputState& input, std::vector<PlatformEvent>&) {
    input.BeginFrame();
}

void HeadlessBackend::Render(const DrawList& list, const Camera& camera) {
    if (_screenshotPath.empty()) return;
    const std::string path = std::move(_screenshotPath);
    // A moved-from string's content is unspecified; clearing it makes `WantsFrame` false again.
    _screenshotPath.clear();
    _screenshotSaved = false;
    // Kept for later screenshots; if creation fails, the request is already spent and
    // `WasScreenshotSaved` stays false.
    if (!_renderer) _renderer = Renderer::CreateOffscreen(_width, _height);
    if (!_renderer) return;
    _renderer->Draw(list, camera);
    const Image shot = _renderer->ReadPixels();
    // The simulations are attempted only once the PNG is written, and both must succeed.
    _screenshotSaved = shot.TrySavePng(path) && ColourVision::SaveScreenshotSimulations(shot, path);
    if (_screenshotSaved) Log::Info("Screenshot written to " + path);
}

std::unique_ptr<AudioBackend> HeadlessBackend::CreateAudioBackend() {
    return std::make_unique<RecordingAudioBackend>();
}

}  // namespace Mirefold::Engine
