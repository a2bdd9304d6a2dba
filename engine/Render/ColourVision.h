#pragma once

#include "engine/Render/Image.h"

#include <string>

namespace Mirefold::Engine {

/// How a picture looks to a player with red-green colour blindness, to check that the game's cues
/// do not rest on colour alone. Full-strength dichromacy by the matrices of Machado, Oliveira and
/// Fernandes (2009), applied to linear light.
class ColourVision {
public:
    enum class Kind { Deuteranopia, Protanopia };

    static Color Simulate(Color colour, Kind kind);
    static Image Simulate(const Image& image, Kind kind);

    /// While on, every screenshot the backends write ("shot.png") is also written as seen with each
    /// kind ("shot.deuteranopia.png", "shot.protanopia.png"). Off by default; `--colour-vision-shots`.
    static void SetScreenshotSimulations(bool on);
    /// Writes the simulations of `image` next to `path` when they are on; false when one failed.
    static bool SaveScreenshotSimulations(const Image& image, const std::string& path);
};

}  // namespace Mirefold::Engine
