#pragma once

#include "engine/Render/Image.h"
#include "engine/Render/Sprite.h"

#include <string_view>

namespace Mirefold::Engine {

/// The recipes of the interface's shapes under "UI/" (`GetNames` lists them): panels and the popup
/// frame with its header and ribbon, chunky buttons (and the flat disabled one, the round one),
/// pills, the settings switch's tracks and knob, tiles, frames, bars, badges, the loading spinner,
/// the advert and gift icons, the sound, music and vibration icons (and their "Off" forms), marks
/// and arrows, and the backdrop's vignette, rays and sparkles. Light shapes are white or near white
/// so the screens tint them.
class UiArt {
public:
    struct Picture {
        Image image;
        SpriteBorder border;  // nine-slice insets for stretchable shapes
    };
    /// The picture of `name` (the part after "UI/"); an empty image for an unknown name.
    static Picture Paint(std::string_view name);
    /// Every name `Paint` knows, for galleries and tests.
    static const std::vector<std::string_view>& GetNames();
};

}  // namespace Mirefold::Engine
