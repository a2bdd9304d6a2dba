#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Render/Image.h"

namespace Mirefold::Engine {

/// One of the eight sceneries of the street: its colours and the recipes of its pictures (sky,
/// parallax skyline layers far to near, ground, props and the passing train). All pictures are
/// generated from the theme's index; the same index always paints the same pixels.
struct BackgroundTheme {
    static constexpr int Count = 8;
    static constexpr int LayerCount = 3;

    /// One parallax layer: its picture path, how strongly it follows the camera, and its depth.
    struct Layer {
        std::string path;
        float parallaxStrength = 0;
        float z = 0;        // world depth (the street is at 0, farther is larger)
        float y = 0;        // world height of the layer's centre
        float scale = 1;    // world size multiplier of the picture
    };

    int index = 0;
    std::string name;
    Color skyTop, skyBottom;
    Color fogColor;      // the camera's clear colour and the sky fog
    Color ambientColor;  // the scene's ambient light
    Color groundColor;
    Color skylineFar, skylineNear;
    Color windowColor;   // lit windows and lamps
    bool night = false;
    bool snow = false;
    std::vector<Layer> layers;

    /// The theme `index mod 8` (negative indices wrap too).
    static const BackgroundTheme& Get(int index);

    /// Picture paths of this theme: "Background/<index>/Sky", ".../Layer<k>", ".../Ground",
    /// ".../Lamp", ".../House", ".../Wagon", ".../Locomotive".
    std::string GetPath(std::string_view part) const;
    /// The picture for a part name ("Sky", "Layer0" … "Layer2", "Ground", "Lamp", "House",
    /// "Wagon", "Locomotive"); empty for any other part.
    Image Paint(std::string_view part) const;
    /// Pixel size of a part's picture, zero for an unknown part.
    static void GetSize(std::string_view part, int& width, int& height);
};

}  // namespace Mirefold::Engine
