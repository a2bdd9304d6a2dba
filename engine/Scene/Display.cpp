/*
 * Keeps what the game asks of the display until something collects it. `SetResolution` either
 * applies the size at once or marks it pending, and `TakeResolutionRequest` hands a pending one
 * out a single time.
 */
#include "engine/Scene/Display.h"

#include "engine/Core/Engine.h"
#include "engine/Scene/RenderSystem.h"

#include <algorithm>

namespace Mirefold::Engine {

double Display::RefreshRate::GetValue() const {
    return denominator == 0 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator);
}

Display::Display(Engine&) {}

Display& Display::Get() {
    return Engine::Current().GetSystem<Display>();
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    // A second request before the first is taken replaces it. Sizes below 1 are raised, so 0 × -5
    // becomes 1 × 1.
    _requested = Resolution{std::max(width, 1), std::max(height, 1), fullScreen};
    RenderSystem& render = RenderSystem::Get();
    if (!render.GetBackend()) {
        render.SetScreenSize(_requested->width, _requested->height);
        _requestPending = false;
        return;
    }
    _requestPending = true;
}

std::optional<Display::Resolution> Display::TakeResolutionRequest() {
    if (!_requestPending) return std::nullopt;
    // Only the flag is cleared; `GetRequestedResolution` still reports the size afterwards.
    _requestPending = false;
    return _requested;
}

void Display::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = std::max(framesPerSecond, 0);
}

}  // namespace Mirefold::Engine
