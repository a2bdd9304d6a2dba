/*
 * Forwards the game's desktop requests to the attached backend; with none attached, each returns
 * false.
 */
#include "engine/Platform/DesktopControls.h"

#include "engine/Platform/Backend.h"

namespace Mirefold::Engine {

bool DesktopControls::IsFullscreen() const {
    return _backend && _backend->IsFullscreen();
}

bool DesktopControls::SetFullscreen(bool fullscreen) {
    if (!_backend || _backend->IsHeadless()) return false;
    _backend->SetFullscreen(fullscreen);
    // Reads the mode back because the setter reports nothing: true means the backend now has the
    // requested mode.
    return _backend->IsFullscreen() == fullscreen;
}

bool DesktopControls::Rumble(float strength, int milliseconds) {
    return _backend && _backend->Rumble(strength, milliseconds);
}

bool DesktopControls::OpenUrl(const std::string& url) {
    return _backend && _backend->OpenUrl(url);
}

}  // namespace Mirefold::Engine
