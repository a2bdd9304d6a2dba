#pragma once

#include "engine/Core/Color.h"
#include "engine/Render/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// One of the eight sceneries of the street: its colours and the recipes of its pictures (sky,
/// parallax skyline layers far to near, ground, props and the passing train). All pictures are
/// generated from the theme's index; the same index always paints the same pixels.
struct BackgroundTheme {
    static constexpr int Count = 8;
    static constexpr int LayerCount = 3;

    /// One parallax layer: its picture path, where its quad stands, and how fast its picture
    /// slides as the camera travels (world units of slide per unit of travel).
    struct Layer {
        std::string path;
        float parallaxStrength = 0;
        float z = 0;        // world depth (the street is at 0, farther is larger)
        float bottom = 0;   // world height of the quad's lower edge
        float width = 0;    // world width of the quad
        float repeats = 1;  // copies of the picture across it
    };

    int index = 0;
    std::string name;
    Color skyTop, skyBottom;
    Color fogColor;      // the camera's clear colour and the sky fog
    Color ambientColor;  // the scene's ambient light
    Color groundColor;
    Color skylineFar, skylineNear;
    Color windowColor;  // lit windows and lamps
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
