#pragma once

#include "engine/Core/Component.h"

#include <string>

namespace Mirefold::Engine {
class TextLabel;
}

namespace Mirefold::Kavo2::Scenes {

class RunDirector;

/// What the director asks of the player (the menu's "tap to play" while the menus are not there
/// yet), in the top-left corner of the screen. The run itself is shown by the HUD.
class RunOverlay final : public Engine::Component {
public:
    /// Scene data.
    Engine::TextLabel* label = nullptr;
    const RunDirector* director = nullptr;

    /// The text as of the last frame.
    const std::string& GetText() const { return _text; }

    void LateUpdate() override;

private:
    void Place();

    std::string _text;
};

}  // namespace Mirefold::Kavo2::Scenes
