#pragma once

#include "engine/Render/Image.h"

#include <span>
#include <string_view>

namespace Mirefold::Engine {

/// The pictures of the street's own objects, at "Gameplay/<name>": "HitMark" (the diamond over a
/// reachable enemy, painted white so that its colour shows as tinted), "Arrow" (the tutorial's
/// pointer, white), "Rune" (the glowing stone that feeds the stagger gauge), "Portal" (the rift the
/// run is about) and "Dust" (a soft puff, white, for landings and pick-ups).
class GameplayArt {
public:
    static std::span<const std::string_view> GetNames();
    static bool IsName(std::string_view name);
    /// Size in pixels (100 per world unit) of the picture `name`; 0 × 0 for an unknown one.
    static void GetSize(std::string_view name, int& width, int& height);
    static Image Paint(std::string_view name);
};

}  // namespace Mirefold::Engine
