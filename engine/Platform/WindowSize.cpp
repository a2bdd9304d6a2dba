/*
 * Scales an oversized request down by a single factor, then applies a per-side floor, which can
 * alter the shape the scaling kept.
 */
#include "engine/Platform/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {

WindowSize FitWindowSize(WindowSize requested, WindowSize usable) {
    WindowSize size{std::max(requested.width, 1), std::max(requested.height, 1)};
    const bool bounded = usable.width > 0 && usable.height > 0;
    if (bounded && (size.width > usable.width || size.height > usable.height)) {
        // The tighter side sets the factor: 1920x1080 in a 1280x1000 area gives min(0.667, 0.926),
        // so 1280x720.
        const double scale = std::min(static_cast<double>(usable.width) / size.width,
                                      static_cast<double>(usable.height) / size.height);
        // Clamped too, so that a rounding never takes a side past the area.
        size.width = std::clamp(static_cast<int>(std::lround(size.width * scale)), 1, usable.width);
        size.height = std::clamp(static_cast<int>(std::lround(size.height * scale)), 1, usable.height);
    }
    // The floor itself shrinks to the usable area, so raising a side below cannot push it outside:
    // a 400-wide area lowers the 480 minimum to 400.
    const int minWidth = bounded ? std::min(MinimumWindowSize.width, usable.width) : MinimumWindowSize.width;
    const int minHeight =
        bounded ? std::min(MinimumWindowSize.height, usable.height) : MinimumWindowSize.height;
    return {std::max(size.width, minWidth), std::max(size.height, minHeight)};
}

}  // namespace Mirefold::Engine
