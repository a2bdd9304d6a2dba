/*
 * Turns a colour or a whole picture into an approximation of how a red-green colour-blind viewer
 * sees it, and optionally saves such copies beside a screenshot. A colour is decoded to linear
 * light, multiplied by the matrix for the chosen kind and encoded again; the picture version
 * repeats this per pixel. One process-wide flag decides whether the saving step does anything.
 */
#include "engine/Render/ColourVision.h"

#include <array>
#include <atomic>
#include <cmath>

namespace Mirefold::Engine {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Rows are output channels and columns input channels. In both matrices a row sums to 1 within
// rounding, so greys stay grey.
constexpr Matrix Deuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix Protanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}}};

// Atomic, so the switch may be flipped on one thread while another is saving.
std::atomic<bool> simulateScreenshots{false};

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToDisplay(float c) {
    // The matrices can leave [0, 1]: pure blue gives a red of -0.227968 under Deuteranopia, which
    // becomes 0 here.
    c = std::fmin(std::fmax(c, 0.0f), 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

std::string WithSuffix(const std::string& path, const char* suffix) {
    const std::string ending = ".png";
    const bool png =
        path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
    return (png ? path.substr(0, path.size() - ending.size()) : path) + "." + suffix + ".png";
}

}  // namespace

Color ColourVision::Simulate(Color colour, Kind kind) {
    const Matrix& m = kind == Kind::Deuteranopia ? Deuteranopia : Protanopia;
    const std::array<float, 3> linear = {ToLinear(colour.r), ToLinear(colour.g), ToLinear(colour.b)};
    std::array<float, 3> seen{};
    for (std::size_t row = 0; row < 3; ++row)
        seen[row] = m[row][0] * linear[0] + m[row][1] * linear[1] + m[row][2] * linear[2];
    return {ToDisplay(seen[0]), ToDisplay(seen[1]), ToDisplay(seen[2]), colour.a};
}

Image ColourVision::Simulate(const Image& image, Kind kind) {
    Image seen(image.GetWidth(), image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) seen.SetPixel(x, y, Simulate(image.GetPixel(x, y), kind));
    return seen;
}

void ColourVision::SetScreenshotSimulations(bool on) {
    simulateScreenshots = on;
}

bool ColourVision::SaveScreenshotSimulations(const Image& image, const std::string& path) {
    // Being switched off counts as success, so callers can treat false as a real write failure.
    if (!simulateScreenshots) return true;
    // Both results are computed before they are combined, so a failed first file does not stop the
    // second from being written.
    const bool deuteranopia =
        Simulate(image, Kind::Deuteranopia).TrySavePng(WithSuffix(path, "deuteranopia"));
    const bool protanopia = Simulate(image, Kind::Protanopia).TrySavePng(WithSuffix(path, "protanopia"));
    return deuteranopia && protanopia;
}

}  // namespace Mirefold::Engine
