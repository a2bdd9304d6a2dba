#pragma once

#include "engine/Render/Image.h"
#include "engine/Render/Sprite.h"

#include <string_view>

namespace Mirefold::Engine {

/// The recipes of the interface's shapes under "UI/": "Panel", "PanelDark", "Button", "Tile",
/// "Frame", "Bar", "BarFill", "Circle", "Ring", "White", "Glow", "Badge", "Star", "Lock", "Check",
/// "Close", "Gear", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Shadow". Light shapes
/// are white or near white so the screens tint them.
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
