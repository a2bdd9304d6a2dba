#pragma once

#include "engine/Core/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mirefold::Engine {

/// A CPU-side picture: RGBA, 8 bits per channel, straight alpha, row 0 at the top. Recipes paint
/// into it; a renderer uploads it lazily as a texture; screenshots read back into it.
class Image {
public:
    Image() = default;
    /// A `width` × `height` picture filled with `fill`.
    Image(int width, int height, Color fill = Color::Clear());

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }

    /// The pixel at (x, y); transparent outside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Paints `color` over the pixel with coverage `alpha` in [0, 1] (source-over blending).
    void BlendPixel(int x, int y, Color color, float alpha = 1.0f);

    /// Copies `source` with its top-left corner at (x, y), blending over what is there.
    void Draw(const Image& source, int x, int y);
    /// Copies `source` scaled to fit the `width` × `height` box at (x, y) (nearest sample), blending.
    void DrawScaled(const Image& source, int x, int y, int width, int height);

    /// Raw bytes, RGBA in memory order, `GetWidth() * 4` bytes per row.
    const std::uint8_t* GetData() const { return _pixels.data(); }
    std::uint8_t* GetData() { return _pixels.data(); }

    /// Writes a PNG. Returns false and logs the reason on failure.
    bool TrySavePng(const std::string& path) const;

    friend bool operator==(const Image&, const Image&) = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace Mirefold::Engine
