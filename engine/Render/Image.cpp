/*
 * Pixel access and source-over painting on a byte buffer with four bytes per pixel. Colours are
 * clamped and rounded to bytes on writing, and positions outside the picture read as clear or are
 * ignored on writing. Both picture-copying methods go through the single-pixel blend, so they
 * inherit that clipping.
 */
#include "engine/Render/Image.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine {
namespace {

std::uint8_t ToByte(float v) {
    // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height, Color fill)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4) {
    const std::uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (std::size_t i = 0; i < _pixels.size(); i += 4) std::copy(c, c + 4, _pixels.begin() + i);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Image::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Image::BlendPixel(int x, int y, Color color, float alpha) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const float sa = std::clamp(color.a * alpha, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    const float da = p[3] / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    // Dividing by the resulting alpha returns the weighted sum to straight alpha; it is above zero
    // because sa is. Half-transparent red over opaque blue gives 0.5 red, 0.5 blue and alpha 1.
    auto mix = [&](float s, std::uint8_t d) { return (s * sa + d / 255.0f * da * (1.0f - sa)) / outA; };
    p[0] = ToByte(mix(color.r, p[0]));
    p[1] = ToByte(mix(color.g, p[1]));
    p[2] = ToByte(mix(color.b, p[2]));
    p[3] = ToByte(outA);
}

void Image::Draw(const Image& source, int x, int y) {
    for (int sy = 0; sy < source._height; ++sy)
        for (int sx = 0; sx < source._width; ++sx) BlendPixel(x + sx, y + sy, source.GetPixel(sx, sy));
}

void Image::DrawScaled(const Image& source, int x, int y, int width, int height) {
    if (source.IsEmpty() || width <= 0 || height <= 0) return;
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            BlendPixel(x + dx, y + dy,
                       source.GetPixel(dx * source._width / width, dy * source._height / height));
}

}  // namespace Mirefold::Engine
