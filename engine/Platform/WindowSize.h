#pragma once

namespace Mirefold::Engine {

/// A window's size in screen points.
struct WindowSize {
    int width = 0;
    int height = 0;

    bool operator==(const WindowSize&) const = default;
};

/// The smallest window the game lays its screens out for.
inline constexpr WindowSize MinimumWindowSize{480, 270};

/// The size a window asked to be `requested` opens at on a display whose usable area (the screen
/// less its panels) is `usable`: shrunk to fit that area, keeping its shape so that the view is
/// framed as asked, then grown to at least `MinimumWindowSize` on each side, though never past the
/// usable area. A usable area with a side of zero or less is unknown and bounds nothing; a
/// requested side of zero or less counts as the minimum.
WindowSize FitWindowSize(WindowSize requested, WindowSize usable);

}  // namespace Mirefold::Engine
