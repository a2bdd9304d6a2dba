#pragma once

#include "engine/Core/Color.h"
#include "engine/Core/Vector.h"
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
    /// The sky: a quad of this many world units, wide and tall enough for any view of the street
    /// (a 4:1 window included); its picture has the same shape, so nothing on it is stretched.
    static constexpr float SkyWidth = 340.0f;
    static constexpr float SkyHeight = 150.0f;
    static constexpr int SkyPixelsWide = 2048;
    static constexpr int SkyPixelsHigh = 904;
    /// The sun's (or moon's) picture: its disc fills this share of the picture's width, the rest
    /// is its soft edge.
    static constexpr int SkyLightPixels = 256;
    static constexpr float SkyLightDiscShare = 0.875f;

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
    /// Where the sun (the moon on a night theme) hangs, in world units from the sky's centre, and
    /// its radius. It is a picture of its own, drawn round at any size of the view.
    Vector2 skyLightOffset;
    float skyLightRadius = 0;

    /// The theme `index mod 8` (negative indices wrap too).
    static const BackgroundTheme& Get(int index);

    /// Picture paths of this theme: "Background/<index>/Sky", ".../Layer<k>", ".../Ground",
    /// ".../Lamp", ".../House", ".../Wagon", ".../Locomotive", ".../Sun", ".../Moon".
    std::string GetPath(std::string_view part) const;
    /// "Moon" on a night theme, else "Sun": the part that lights this theme's sky.
    std::string_view GetSkyLightPart() const { return night ? "Moon" : "Sun"; }
    /// The picture for a part name ("Sky", "Layer0" … "Layer2", "Ground", "Lamp", "House",
    /// "Wagon", "Locomotive", "Sun", "Moon"); empty for any other part.
    Image Paint(std::string_view part) const;
    /// Pixel size of a part's picture, zero for an unknown part.
    static void GetSize(std::string_view part, int& width, int& height);
};

}  // namespace Mirefold::Engine
