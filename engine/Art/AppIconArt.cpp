#include "engine/Art/AppIconArt.h"

#include "engine/Art/Sketch.h"
#include "engine/Art/SvgSketch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr float AppPi = 3.14159265f;
// The colours of the first street, the one every new player starts on.
const Color AppInk = Color::FromBytes(18, 14, 26);
const Color SkyTop = Color::FromBytes(58, 44, 110);
const Color SkyBottom = Color::FromBytes(250, 150, 110);
const Color Skyline = Color::FromBytes(150, 86, 120);
const Color Ground = Color::FromBytes(44, 34, 52);
const Color PortalCore = Color::FromBytes(120, 40, 190);
const Color PortalRim = Color::FromBytes(255, 140, 240);
const Color RiftLight = Color::FromBytes(255, 226, 250);
const Color Cape = Color::FromBytes(214, 40, 52);
const Color BladeColour = Color::FromBytes(236, 244, 255);

/// A figure's design, drawn `scale` times larger with its feet (design y = -2.25) at `feet`.
struct Pose {
    Vector2 feet;
    float scale;
    Vector2 operator()(Vector2 p) const { return {feet.x + p.x * scale, feet.y + (p.y + 2.25f) * scale}; }
};

/// The enemy running in from the left, marked as reachable.
template <class Canvas>
void Enemy(Canvas& s, float street) {
    const Pose enemy{{-3.2f, street}, 1.1f};
    s.Circle(enemy({0, -0.35f}), 0.36f * enemy.scale, Fill(AppInk));
    s.Capsule(enemy({-0.15f, -1.45f}), enemy({0.05f, -0.75f}), 0.34f * enemy.scale, Fill(AppInk));
    s.Capsule(enemy({-0.15f, -1.55f}), enemy({-0.7f, -2.25f}), 0.17f * enemy.scale, Fill(AppInk));
    s.Capsule(enemy({-0.15f, -1.55f}), enemy({0.45f, -2.25f}), 0.17f * enemy.scale, Fill(AppInk));
    s.Polygon({enemy({0, 0.85f}), enemy({0.3f, 0.5f}), enemy({0, 0.15f}), enemy({-0.3f, 0.5f})},
              Fill(Color::White()));
}

/// The hero: a lunge to the right, cape flying, blade raised through its slash.
template <class Canvas>
void Hero(Canvas& s, float street) {
    const Pose hero{{0.1f, street}, 1.35f};
    std::vector<Vector2> slash;
    for (int i = 0; i <= 12; ++i) {
        const float a = (80.0f - 110.0f * static_cast<float>(i) / 12.0f) * AppPi / 180.0f;
        slash.push_back(hero({0.3f + 2.9f * std::cos(a), -0.2f + 2.9f * std::sin(a)}));
    }
    for (int i = 12; i >= 0; --i) {
        const float a = (80.0f - 110.0f * static_cast<float>(i) / 12.0f) * AppPi / 180.0f;
        const float r = 2.9f - 0.45f * std::sin(AppPi * static_cast<float>(i) / 12.0f);
        slash.push_back(hero({0.3f + r * std::cos(a), -0.2f + r * std::sin(a)}));
    }
    s.Polygon(slash, Fill(BladeColour.WithAlpha(0.85f)));
    s.Polygon({hero({0.1f, 0.1f}), hero({-1.4f, -0.2f}), hero({-2.1f, -1.0f}), hero({-1.2f, -0.9f}),
               hero({-0.2f, -0.7f})},
              Fill(Cape));
    const float k = hero.scale;
    s.Capsule(hero({-0.1f, -1.1f}), hero({-1.1f, -2.25f}), 0.24f * k, Fill(AppInk));
    s.Capsule(hero({-0.1f, -1.1f}), hero({0.8f, -1.45f}), 0.25f * k, Fill(AppInk));
    s.Capsule(hero({0.8f, -1.45f}), hero({1.0f, -2.25f}), 0.22f * k, Fill(AppInk));
    s.Capsule(hero({-0.1f, -1.0f}), hero({0.25f, -0.05f}), 0.5f * k, Fill(AppInk));
    s.Circle(hero({0.45f, 0.75f}), 0.5f * k, Fill(AppInk));
    s.Capsule(hero({0.35f, -0.1f}), hero({1.35f, 0.35f}), 0.2f * k, Fill(AppInk));
    s.Capsule(hero({1.35f, 0.35f}), hero({2.85f, 2.0f}), 0.13f * k,
              Fill::Linear(BladeColour, Color::FromBytes(160, 180, 220), hero({1.35f, 0.35f}),
                           hero({2.85f, 2.0f})));
    s.Capsule(hero({1.1f, 0.65f}), hero({1.6f, 0.05f}), 0.09f * k, Fill(AppInk));
}

/// The design: 10 × 10 units centred on the icon, y up. `unit` is the pixels per design unit,
/// which outlines are measured in; a `small` icon leaves out what its few pixels cannot show.
template <class Canvas>
void Draw(Canvas& s, float unit, bool small) {
    constexpr float Edge = 4.6f, Corner = 1.5f, Street = -2.7f;
    // At least a pixel wide, so that the smallest icons keep their edge on a light panel.
    s.SetOutline(std::max(0.22f * unit, 1.0f), AppInk);
    s.RoundRect({-Edge, -Edge}, {Edge, Edge}, Corner,
                Fill::Linear(SkyTop, SkyBottom, {0, Edge}, {0, Street}));
    s.SetOutline(0, AppInk);

    // Far roofs at both sides, the portal between them.
    if (!small) {
        s.Polygon({{-Edge, Street},
                   {-Edge, 0.2f},
                   {-3.9f, 0.2f},
                   {-3.9f, 1.0f},
                   {-3.1f, 1.0f},
                   {-3.1f, -0.6f},
                   {-2.5f, -0.6f},
                   {-2.5f, Street}},
                  Fill(Skyline));
        s.Polygon({{2.6f, Street},
                   {2.6f, 0.4f},
                   {3.2f, 0.4f},
                   {3.2f, -0.4f},
                   {3.9f, -0.4f},
                   {3.9f, 1.6f},
                   {Edge, 1.6f},
                   {Edge, Street}},
                  Fill(Skyline));
    }
    const Vector2 portal{0.4f, 0.5f};
    s.Glow(portal, 3.3f, PortalRim);
    // A bright rift, so that the black silhouette in front of it reads at any size.
    s.Ellipse(portal, {2.2f, 3.2f}, Fill::Linear(PortalRim, PortalCore, {portal.x, portal.y + 3.2f}, portal));
    s.Ellipse({portal.x, portal.y - 0.2f}, {1.4f, 2.4f},
              Fill::Linear(RiftLight, PortalRim, {portal.x, portal.y}, {portal.x, portal.y - 2.6f}));

    // The street, shaped like the tile's lower corners: the corners' arcs are sampled on a
    // slightly larger circle, so that the polygon covers the tile there without a seam.
    std::vector<Vector2> street = {{-Edge, Street}, {Edge, Street}};
    constexpr int Steps = 12;
    const float reach = Corner / std::cos(AppPi / 4.0f / Steps);
    for (Vector2 centre : {Vector2{Edge - Corner, -Edge + Corner}, Vector2{-Edge + Corner, -Edge + Corner}}) {
        const float from = centre.x > 0 ? 0.0f : -AppPi / 2;
        for (int i = 0; i <= Steps; ++i) {
            const float a = from - AppPi / 2 * static_cast<float>(i) / Steps;
            street.push_back({centre.x + reach * std::cos(a), centre.y + reach * std::sin(a)});
        }
    }
    s.Polygon(street, Fill(Ground));

    if (!small) Enemy(s, Street);
    Hero(s, Street);
}

}  // namespace

Image AppIconArt::Paint(int size) {
    if (size < 1) return {};
    Image image(size, size);
    const float unit = static_cast<float>(size) / 10.0f;
    Sketch sketch(image, {size * 0.5f, size * 0.5f}, unit);
    // Below 32 pixels the enemy and the roofs would be a blur beside the hero.
    Draw(sketch, unit, size < 32);
    return image;
}

std::string AppIconArt::PaintSvg() {
    constexpr int Size = 256;
    constexpr float Unit = Size / 10.0f;
    SvgSketch sketch(Size, {Size * 0.5f, Size * 0.5f}, Unit);
    Draw(sketch, Unit, false);
    return sketch.GetDocument();
}

}  // namespace Mirefold::Engine
