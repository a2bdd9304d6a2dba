#pragma once

#include "engine/Render/Image.h"

#include <string>

namespace Mirefold::Engine {

/// The game's application icon (desktop menus, the window, the package): the hero's black
/// silhouette striking in front of the portal, with an enemy running in under its white mark, on
/// a tile of the dusk street. One recipe paints both forms, so they always show the same picture.
class AppIconArt {
public:
    /// The icon as a `size` × `size` picture; empty for a size below 1.
    static Image Paint(int size);
    /// The icon as a scalable SVG document.
    static std::string PaintSvg();
};

}  // namespace Mirefold::Engine
