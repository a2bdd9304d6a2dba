/*
 * Holds the table of street themes and paints their pictures in code. MakeThemes fills the table
 * once, on the first Get; a theme then names its parts with GetPath, reports their pixel sizes
 * with GetSize and paints them with Paint, which picks one of the painters above it. The painters
 * take colours and flags from the theme and seed their random streams from its index, so themes
 * differ without any stored images. A picture's size is written both in its painter or a shared
 * constant and in GetSize, and the two must agree.
 */
#include "engine/Art/BackgroundTheme.h"

#include "engine/Art/Sketch.h"
#include "engine/Core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace Mirefold::Engine {
namespace {

// Shortens the colour table below. Arguments must lie in 0 to 255, since the casts wrap anything
// outside.
Color B(int r, int g, int b) {
    return Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b));
}

std::array<BackgroundTheme, BackgroundTheme::Count> MakeThemes() {
    std::array<BackgroundTheme, BackgroundTheme::Count> t;
    //          name              sky top          sky bottom       fog              ambient          ground
    //          far             near           windows       night  snow
    auto set = [&](int i, const char* name, Color top, Color bottom, Color fog, Color ambient, Color ground,
                   Color far, Color nearC, Color windows, bool night, bool snow) {
        BackgroundTheme& th = t[static_cast<std::size_t>(i)];
        // Has to be set before the layer loop, because GetPath builds the layer paths from it.
        th.index = i;
        th.name = name;
        th.skyTop = top, th.skyBottom = bottom, th.fogColor = fog, th.ambientColor = ambient;
        th.groundColor = ground, th.skylineFar = far, th.skylineNear = nearC, th.windowColor = windows;
        th.night = night, th.snow = snow;
        for (int k = 0; k < BackgroundTheme::LayerCount; ++k) {
            // From far to near the layers get parallax strengths 0.12, 0.34 and 0.56, depths 30,
            // 20 and 10, and bottoms -2, -1.5 and -1.
            BackgroundTheme::Layer layer;
            layer.path = th.GetPath("Layer" + std::to_string(k));
            layer.parallaxStrength = 0.12f + 0.22f * k;  // far layers drift slowly
            layer.z = 30.0f - 10.0f * k;
            layer.bottom = -2.0f + 0.5f * k;
            // Wide enough for a 4:1 view; the picture repeats every 30, 22.5 and 15 units.
            layer.width = 240.0f - 60.0f * k;
            layer.repeats = 8;
            // Appended in order of k, which BackgroundScene relies on when it indexes the layers
            // from far to near.
            th.layers.push_back(layer);
        }
        // The setting sun low on the left, behind the rooftops; the moon high on the right.
        th.skyLightOffset = night ? Vector2{60.0f, 22.0f} : Vector2{-48.0f, 10.0f};
        th.skyLightRadius = night ? 7.5f : 9.5f;
    };
    set(0, "Dusk Avenue", B(58, 44, 110), B(250, 150, 110), B(236, 140, 120), B(255, 214, 200), B(44, 34, 52),
        B(150, 86, 120), B(70, 40, 70), B(255, 214, 120), false, false);
    set(1, "Neon Night", B(8, 10, 36), B(62, 32, 110), B(54, 30, 96), B(170, 160, 230), B(20, 18, 34),
        B(70, 40, 120), B(30, 20, 60), B(255, 90, 200), true, false);
    set(2, "Misty Morning", B(150, 180, 205), B(226, 232, 236), B(214, 222, 228), B(236, 240, 245),
        B(70, 78, 88), B(170, 184, 198), B(110, 124, 140), B(255, 240, 190), false, false);
    set(3, "Sun-baked Town", B(90, 170, 230), B(255, 220, 150), B(250, 208, 150), B(255, 240, 210),
        B(120, 84, 50), B(220, 160, 100), B(170, 110, 70), B(255, 250, 200), false, false);
    set(4, "Frozen Harbour", B(110, 150, 200), B(230, 240, 250), B(210, 226, 240), B(230, 240, 255),
        B(200, 210, 225), B(150, 170, 200), B(90, 110, 150), B(255, 230, 160), false, true);
    set(5, "Furnace District", B(60, 12, 20), B(240, 90, 40), B(200, 70, 40), B(255, 190, 160), B(36, 20, 20),
        B(130, 40, 40), B(60, 20, 24), B(255, 170, 60), false, false);
    set(6, "Old Forest Road", B(60, 120, 110), B(200, 230, 170), B(170, 206, 160), B(220, 245, 210),
        B(44, 60, 36), B(90, 140, 100), B(40, 80, 50), B(255, 230, 140), false, false);
    set(7, "Toxic Ruins", B(30, 40, 20), B(170, 200, 60), B(130, 160, 50), B(210, 240, 170), B(30, 34, 20),
        B(80, 100, 40), B(40, 50, 24), B(200, 255, 90), true, false);
    return t;
}

/// A tileable skyline: buildings (or trees for the forest) whose silhouettes wrap at the edges.
Image PaintSkyline(const BackgroundTheme& th, int layer) {
    // The same size as GetSize reports for the layers.
    const int w = 1024, h = 256;
    Image image(w, h);
    Painter painter(image);
    // Theme and layer choose the seed, so neighbouring layers get different buildings: theme 1,
    // layer 2 uses 131 + 34 + 5 = 170.
    RandomStream random(static_cast<std::uint64_t>(th.index * 131 + layer * 17 + 5));
    // Nearness: 0 for the farthest layer, 0.5 for the middle one, 1 for the nearest. It steers
    // colour, size, windows and fog below.
    const float k = static_cast<float>(layer) / (BackgroundTheme::LayerCount - 1);
    const Color body = Color::Lerp(Color::Lerp(th.skylineFar, th.fogColor, 0.35f), th.skylineNear, k);
    // Ties the trees to the position of "Old Forest Road" in MakeThemes; reordering the table
    // means changing this number too.
    const bool forest = th.index == 6;
    float x = 0;
    while (x < w) {
        // Buildings are 50 to 130 pixels wide on the far layer and 40 to 104 on the near one.
        const float bw =
            forest ? random.Range(40.0f, 90.0f) : random.Range(50.0f, 130.0f) * (1.0f - 0.2f * k);
        // Far buildings reach up to 0.95 × 256 = 243 pixels, near ones three quarters of that,
        // about 182, which lets the far rooftops show above the near ones.
        const float bh = random.Range(0.35f, 0.95f) * h * (0.75f + 0.25f * (1 - k));
        const float top = h - bh;
        // A building at x = 1000 that is 100 wide runs past the right edge at 1024; its copy at
        // -24 paints the missing part on the left. The random stream must not be used inside this
        // loop, or the copies would differ and the seam would show.
        for (int wrap = -1; wrap <= 1; ++wrap) {  // draw at the seam on both sides
            const float ox = x + wrap * w;
            if (forest) {
                // The foot is a tenth of the width broader on both sides, so neighbouring trees
                // can overlap. The continue below skips roofs, windows and snow for trees.
                const Vector2 tri[3] = {{ox + bw * 0.5f, top},
                                        {ox + bw * 1.1f, static_cast<float>(h)},
                                        {ox - bw * 0.1f, static_cast<float>(h)}};
                painter.FillPolygon(tri, body);
                continue;
            }
            // Four pixels narrower than its slot, which leaves a gap to the next building even
            // when the random gap is zero.
            painter.FillRoundedRect(ox, top, bw - 4, bh + 2, 3, body);
            // Taken from x and not from ox, so the wrapped copies get the same roof. 0 is a gable,
            // 1 an antenna, 2 and 3 stay flat; the first building, at x = 0, gets a gable.
            const std::uint32_t roof = (static_cast<std::uint32_t>(x) * 2654435761u) % 4;
            if (roof == 0) {
                // The wall is bw - 4 wide, so these corners overhang it by 2 pixels on both sides
                // and the peak sits over its middle.
                const Vector2 tri[3] = {
                    {ox - 2, top + 1}, {ox + bw - 2, top + 1}, {ox + bw * 0.5f - 2, top - bw * 0.35f}};
                painter.FillPolygon(tri, body);
            } else if (roof == 1) {
                painter.FillRoundedRect(ox + bw * 0.4f, top - 26, 5, 28, 2, body);  // antenna
            }
            // Windows: a grid lit at random, brighter and larger on near layers.
            const float cell = 16.0f + 4.0f * k;
            // Started again from x for each wrapped copy, so that the same windows are lit on both
            // sides of the seam.
            std::uint32_t seed = static_cast<std::uint32_t>(x * 7 + layer * 1000 + th.index);
            for (float wy = top + 12; wy < h - 20; wy += cell)
                for (float wx = ox + 8; wx < ox + bw - 16; wx += cell * 0.8f) {
                    // A linear congruential step that wraps at 32 bits. The test below uses the
                    // upper bits because the low bits of such a generator repeat quickly.
                    seed = seed * 1103515245u + 12345u;
                    // About 45 of 100 windows are lit at night and 18 by day. The dark ones are
                    // painted too, in a shade of the wall.
                    const bool lit = (seed >> 16) % 100 < static_cast<std::uint32_t>(th.night ? 45 : 18);
                    const Color c = lit ? th.windowColor.WithAlpha(0.55f + 0.35f * k) : Shade(body, 0.8f);
                    painter.FillRoundedRect(wx, wy, cell * 0.45f, cell * 0.55f, 1.5f, c);
                }
            // Starts 3 pixels above the wall's top and covers its first 4. It comes after the
            // roof, so it lies across a gable's foot.
            if (th.snow) painter.FillRoundedRect(ox, top - 3, bw - 4, 7, 3, Color(0.96f, 0.97f, 1.0f));
        }
        x += bw + random.Range(0.0f, 10.0f);
    }
    // A solid foot, so nothing of the sky shows between the buildings' bases.
    painter.FillRoundedRect(-4, h * 0.86f, w + 8.0f, h * 0.14f + 4, 0, body);
    // Fog: the far layers fade into the sky at their feet.
    for (int y = 0; y < h; ++y) {
        // Grows from nothing at the top to almost 0.5 at the foot of the far layer and 0.25 on the
        // middle one; the near layer, with k = 1, gets none.
        const float fog = (1.0f - k) * 0.5f * static_cast<float>(y) / h;
        // Transparent pixels are passed over, so the fog keeps to the silhouette and the gaps
        // above the roofs stay clear.
        for (int px = 0; px < w; ++px)
            if (image.GetPixel(px, y).a > 0) image.BlendPixel(px, y, th.fogColor, fog);
    }
    return image;
}

// Rises from 0 at edge0 to 1 at edge1, level at both ends, with 0.5 halfway. The edges must
// differ, as their distance is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// A soft cloud of overlapping ellipses (pixels), one colour throughout: where they overlap it is
/// no denser, and its edge fades over `feather` of each radius, so it stays soft when magnified.
void PaintCloud(Image& image, std::span<const std::pair<Vector2, Vector2>> blobs, Color color,
                float feather) {
    // Starts inside out, so the first ellipse sets the box. With no ellipses the loops below do
    // not run.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const auto& [c, r] : blobs) {
        lo = {std::min(lo.x, c.x - r.x), std::min(lo.y, c.y - r.y)};
        hi = {std::max(hi.x, c.x + r.x), std::max(hi.y, c.y + r.y)};
    }
    // Clipped to the picture, since a cloud's centre may lie close enough to the border for its
    // ellipses to stick out.
    const int x0 = std::max(0, static_cast<int>(lo.x)),
              x1 = std::min(image.GetWidth() - 1, static_cast<int>(hi.x));
    const int y0 = std::max(0, static_cast<int>(lo.y)),
              y1 = std::min(image.GetHeight() - 1, static_cast<int>(hi.y));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float cover = 0.0f;
            for (const auto& [c, r] : blobs) {
                // Measured from the pixel's centre in units of the ellipse's radii, so 1 is its
                // edge. Both radii must be non-zero.
                const float dx = (x + 0.5f - c.x) / r.x, dy = (y + 0.5f - c.y) / r.y;
                // With a feather of 0.3 the cover is full up to 0.7 of the radius, half at 0.85
                // and zero at 1. Taking the maximum instead of a sum keeps overlaps even.
                cover =
                    std::max(cover, 1.0f - SmoothStep(1.0f - feather, 1.0f, std::sqrt(dx * dx + dy * dy)));
            }
            if (cover > 0.0f) image.BlendPixel(x, y, color, cover);
        }
}

// Paints the gradient, then stars and a faint glow at night, or a wide glow and clouds by day.
// Just the light's glow belongs to this picture; the discs come from PaintSun and PaintMoon, so
// the glow has to sit at the theme's skyLightOffset to match them.
Image PaintSky(const BackgroundTheme& th) {
    const int w = BackgroundTheme::SkyPixelsWide, h = BackgroundTheme::SkyPixelsHigh;
    Image image(w, h);
    Painter painter(image);
    painter.FillVerticalGradient(th.skyTop, th.skyBottom);
    // Design units are world units from the sky's centre, y up: what is round here is round on screen.
    const float perUnit = static_cast<float>(w) / BackgroundTheme::SkyWidth;
    Sketch s(image, {w * 0.5f, h * 0.5f}, perUnit);
    const Vector2 light = th.skyLightOffset;
    if (th.night) {
        RandomStream random(static_cast<std::uint64_t>(th.index + 99));
        for (int i = 0; i < 300; ++i) {
            // Above the skyline only: below it the sky shows between the houses' feet and the kerb.
            const Vector2 p{random.Range(-0.5f, 0.5f) * BackgroundTheme::SkyWidth,
                            random.Range(0.0f, 0.5f) * BackgroundTheme::SkyHeight};
            // A star is a soft point a few pixels across: crisp at any magnification.
            s.Glow(p, random.Range(0.25f, 0.55f), Color(1, 1, 1, random.Range(0.35f, 0.95f)));
        }
        s.Glow(light, th.skyLightRadius * 4.0f, Color(1, 1, 0.9f, 0.35f));
    } else {
        // For the sun's radius of 9.5 the glow reaches 52.25 units. It is painted before the
        // clouds, which therefore lie over it.
        s.Glow(light, th.skyLightRadius * 5.5f, Color(1, 0.95f, 0.8f, 0.55f));
        RandomStream random(static_cast<std::uint64_t>(th.index + 7));
        const Color cloud = Color::Lerp(th.skyBottom, Color(1, 1, 1), 0.5f).WithAlpha(0.55f);
        for (int i = 0; i < 8; ++i) {  // soft clouds
            const Vector2 c{random.Range(-0.5f, 0.5f) * BackgroundTheme::SkyWidth,
                            random.Range(-0.05f, 0.35f) * BackgroundTheme::SkyHeight};
            // Four ellipses 10 units apart, at -15, -5, 5 and 15 from the centre, every second one
            // raised by 3.5. With radii of 13 a cloud is 56 units wide. PaintCloud works in
            // pixels, hence the conversions.
            std::array<std::pair<Vector2, Vector2>, 4> blobs;
            for (int j = 0; j < 4; ++j)
                blobs[static_cast<std::size_t>(j)] = {
                    s.ToPixel({c.x + (j - 1.5f) * 10.0f, c.y + (j % 2) * 3.5f}),
                    Vector2{13.0f, 7.0f} * perUnit};
            PaintCloud(image, blobs, cloud, 0.3f);
        }
    }
    return image;
}

/// The sun: a bright disc with a soft edge, warmed by its theme's sky.
Image PaintSun(const BackgroundTheme& th) {
    const int size = BackgroundTheme::SkyLightPixels;
    Image image(size, size, Color(0, 0, 0, 0));
    // The disc fills only a share of the picture; the rest is room for the halo.
    const float c = size * 0.5f, radius = c * BackgroundTheme::SkyLightDiscShare;
    const Color rim = Color::Lerp(th.skyBottom, Color(1, 1, 0.92f), 0.7f);
    const Color core = Color::Lerp(rim, Color(1, 1, 0.96f), 0.6f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre in disc radii: 1 is the disc's edge and 1 /
            // SkyLightDiscShare the middle of a picture side.
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / radius;
            // The edge fades over 1.5 pixels to either side of the radius, which smooths the
            // outline whatever the picture's size.
            const float disc = 1.0f - SmoothStep(1.0f - 1.5f / radius, 1.0f + 1.5f / radius, d);
            // Falls from 0.35 at the disc's edge to zero where the circle touches the picture's
            // sides, so no square border shows. This needs a disc share below 1.
            const float halo =
                (1.0f - SmoothStep(1.0f, 1.0f / BackgroundTheme::SkyLightDiscShare, d)) * 0.35f;
            // The larger of the two, so the halo does not add to the disc and takes over where the
            // disc's edge has faded below it.
            const float alpha = std::max(disc, halo);
            if (alpha <= 0.0f) continue;
            image.SetPixel(x, y, Color::Lerp(core, rim, std::clamp(d, 0.0f, 1.0f)).WithAlpha(alpha));
        }
    return image;
}

/// The moon: a pale disc with a few soft seas, and a faint halo.
Image PaintMoon(const BackgroundTheme& th) {
    // The sun serves as a stencil: its alpha gives the moon the same disc, soft edge and halo, and
    // the colours are replaced below.
    Image image = PaintSun(th);
    const float size = static_cast<float>(BackgroundTheme::SkyLightPixels);
    const Color face(1.0f, 0.98f, 0.9f);
    // One unit is the disc's radius, so the seas are placed as shares of the disc.
    Sketch s(image, {size * 0.5f, size * 0.5f}, size * 0.5f * BackgroundTheme::SkyLightDiscShare);
    // Recoloured in place: the sun's disc and edge, in the moon's white.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Color p = image.GetPixel(x, y);
            if (p.a > 0.0f) image.SetPixel(x, y, face.WithAlpha(p.a));
        }
    const Color sea = Color(0.78f, 0.78f, 0.8f, 0.45f);
    // The seas lie well within the disc by centre and radius; this one reaches farthest, to about
    // 0.39 + 0.32 = 0.71 of the radius.
    s.Glow({-0.3f, 0.25f}, 0.32f, sea);
    s.Glow({0.25f, 0.1f}, 0.22f, sea);
    s.Glow({0.05f, -0.4f}, 0.26f, sea);
    s.Glow({0.4f, -0.2f}, 0.12f, sea);
    return image;
}

// Paints the street from its upper edge down: kerb, then road. The picture is repeated sideways,
// so whatever is added must meet itself at the left and right edges.
Image PaintGround(const BackgroundTheme& th) {
    const int w = 512, h = 128;
    Image image(w, h);
    Painter painter(image);
    painter.FillVerticalGradient(Color::Lerp(th.groundColor, th.fogColor, 0.15f),
                                 Shade(th.groundColor, 0.7f));
    painter.FillRoundedRect(0, 0, static_cast<float>(w), 10, 0, Shade(th.groundColor, 1.25f));  // kerb
    // One dash per 128 pixels, four in 512. The first starts at 24 and the last ends at 488, so
    // the gap across the seam is 48 pixels like the others.
    for (int i = 0; i < 4; ++i)  // road markings, tileable
        painter.FillRoundedRect(i * 128.0f + 24, 70, 80, 8, 4,
                                Color::Lerp(th.groundColor, Color(1, 1, 1), 0.35f));
    // Painted last and 16 pixels deep, so it hides the 10 pixel kerb.
    if (th.snow) painter.FillRoundedRect(0, 0, static_cast<float>(w), 16, 6, Color(0.95f, 0.97f, 1.0f));
    return image;
}

// The sketch's origin is the lower left corner with one unit per pixel and y up, so heights count
// from the lamp's foot. PaintHouse and PaintWagon are set up the same way.
Image PaintLamp(const BackgroundTheme& th) {
    Image image(96, 320);
    Sketch s(image, {0, 320}, 1.0f);
    const Color post = Color::FromBytes(16, 16, 22);
    // Painted first, so that the post and the shade stand dark in front of the light.
    s.Glow({70, 262}, 40, th.windowColor.WithAlpha(th.night ? 0.8f : 0.45f));
    s.RoundRect({-7 + 48, 0}, {7 + 48, 14}, 3, Fill(post));
    s.RoundRect({-4 + 48, 10}, {4 + 48, 270}, 2, Fill(post));
    s.Capsule({48, 270}, {70, 278}, 4, Fill(post));
    s.Polygon({{60, 278}, {80, 278}, {76, 266}, {64, 266}}, Fill(post));
    s.Ellipse({70, 264}, {7, 4}, Fill(th.windowColor));
    return image;
}

Image PaintHouse(const BackgroundTheme& th) {
    Image image(320, 300);
    Sketch s(image, {0, 300}, 1.0f);
    const Color wall = Color::FromBytes(14, 14, 20);
    // The eaves at 200 lie below the wall's top at 205, so roof and wall overlap without a gap.
    s.Polygon({{10, 200}, {160, 290}, {310, 200}}, Fill(wall));
    s.RoundRect({30, 0}, {290, 205}, 2, Fill(wall));
    // The roof falls 0.6 per pixel from its ridge, to 254 at x = 220 and 239 at x = 245, so the
    // chimney rises 21 to 36 pixels above it.
    s.RoundRect({220, 210}, {245, 275}, 2, Fill(wall));  // chimney
    for (int i = 0; i < 3; ++i)
        s.RoundRect({50.0f + i * 85, 110}, {95.0f + i * 85, 165}, 3, Fill(th.windowColor.WithAlpha(0.85f)));
    s.RoundRect({135, 0}, {185, 80}, 3, Fill(Shade(th.windowColor, 0.6f)));
    // A band along both slopes, its outer edge a few pixels above the roof. Coming after the
    // chimney, it covers the chimney's foot.
    if (th.snow)
        s.Polygon({{6, 198}, {160, 294}, {314, 198}, {300, 192}, {160, 280}, {20, 192}},
                  Fill(Color(0.95f, 0.97f, 1)));
    return image;
}

// Both vehicles share the canvas and the wheels, so they stand on the same rail line when placed
// at one height. The locomotive's nose points right; BackgroundScene mirrors it with a negative x
// scale because its train runs left.
Image PaintWagon(const BackgroundTheme& th, bool locomotive) {
    Image image(420, 180);
    Sketch s(image, {0, 180}, 1.0f);
    const Color body = Color::FromBytes(16, 16, 22);
    if (locomotive) {
        s.RoundRect({10, 34}, {330, 150}, 14, Fill(body));
        s.Polygon({{330, 34}, {410, 34}, {410, 90}, {330, 140}}, Fill(body));
        s.RoundRect({240, 150}, {270, 178}, 4, Fill(body));
        s.Glow({404, 70}, 40, th.windowColor.WithAlpha(0.7f));
    } else {
        s.RoundRect({10, 34}, {410, 160}, 12, Fill(body));
    }
    // Windows are 62 pixels apart. Three end at x = 200, short of the chimney at 240; six end at
    // 386, inside the wagon's body.
    const int windows = locomotive ? 3 : 6;
    for (int i = 0; i < windows; ++i)
        s.RoundRect({30.0f + i * 62, 90}, {76.0f + i * 62, 138}, 5, Fill(th.windowColor.WithAlpha(0.9f)));
    for (float x : {60.0f, 130.0f, 290.0f, 360.0f}) {
        s.Circle({x, 30}, 24, Fill(body));
        s.Circle({x, 30}, 8, Fill(Shade(th.windowColor, 0.3f)));
    }
    return image;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// themes may be kept. Out-of-range indices wrap around: -1 gives the last theme and Count the
// first.
const BackgroundTheme& BackgroundTheme::Get(int index) {
    static const std::array<BackgroundTheme, Count> themes = MakeThemes();
    return themes[static_cast<std::size_t>(((index % Count) + Count) % Count)];
}

// For theme 5 and "Lamp" this gives "Background/5/Lamp". The index keeps the same part of
// different themes apart.
std::string BackgroundTheme::GetPath(std::string_view part) const {
    return "Background/" + std::to_string(index) + "/" + std::string(part);
}

// Gives a picture's size without painting it. An unknown part leaves both at 0, matching the empty
// image from Paint.
void BackgroundTheme::GetSize(std::string_view part, int& width, int& height) {
    width = height = 0;
    if (part == "Sky")
        width = SkyPixelsWide, height = SkyPixelsHigh;
    else if (part == "Sun" || part == "Moon")
        width = height = SkyLightPixels;
    else if (part == "Layer0" || part == "Layer1" || part == "Layer2")
        width = 1024, height = 256;
    else if (part == "Ground")
        width = 512, height = 128;
    else if (part == "Lamp")
        width = 96, height = 320;
    else if (part == "House")
        width = 320, height = 300;
    else if (part == "Wagon" || part == "Locomotive")
        width = 420, height = 180;
}

// Paints afresh on each call and keeps nothing. Names must match exactly. A further skyline layer
// needs an entry both here and in GetSize, because MakeThemes generates layer paths from
// LayerCount by itself.
Image BackgroundTheme::Paint(std::string_view part) const {
    if (part == "Sky") return PaintSky(*this);
    if (part == "Sun") return PaintSun(*this);
    if (part == "Moon") return PaintMoon(*this);
    if (part == "Layer0") return PaintSkyline(*this, 0);
    if (part == "Layer1") return PaintSkyline(*this, 1);
    if (part == "Layer2") return PaintSkyline(*this, 2);
    if (part == "Ground") return PaintGround(*this);
    if (part == "Lamp") return PaintLamp(*this);
    if (part == "House") return PaintHouse(*this);
    if (part == "Wagon") return PaintWagon(*this, false);
    if (part == "Locomotive") return PaintWagon(*this, true);
    return {};
}

}  // namespace Mirefold::Engine
