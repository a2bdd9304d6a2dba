/*
 * Paints the street's small pictures in code, one private function per name, and looks them up by
 * that name. Paint compares the name and runs the matching function, which fills a fresh Image
 * through a Painter and returns it, so nothing is kept between calls. Coordinates are pixels with
 * y running downwards, and later shapes cover earlier ones, so the order of the draw calls
 * matters. The list of names, the sizes and the dispatch are kept separately, so a new picture
 * must be made known to all three.
 */
#include "engine/Art/GameplayArt.h"

#include "engine/Art/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr std::array<std::string_view, 8> Names = {"HitMark", "Arrow",     "Rune",     "Portal",
                                                   "Dust",    "MarkDodge", "MarkJump", "MarkBoss"};

Image PaintHitMark() {
    Image image(40, 40);
    Painter painter(image);
    const std::array<Vector2, 4> diamond = {Vector2{20, 3}, Vector2{36, 20}, Vector2{20, 37}, Vector2{4, 20}};
    painter.FillPolygon(diamond, Color::White());
    return image;
}

// The glyphs of the special enemies' marks: told apart by shape alone, whatever colours the player
// sees. Each is drawn on the mark's diamond, in the opposite shade.

/// Dodge: two bold chevrons stepping back.
Image PaintMarkDodge() {
    Image image(64, 64);
    Painter painter(image);
    // x is the chevron's left tip. The two span 13 to 35 and 30 to 52; their columns overlap, but
    // the slanted arms are 9 pixels wide and 17 apart, which leaves a gap of 8 between them.
    for (const float x : {13.0f, 30.0f}) {
        const std::array<Vector2, 6> chevron = {Vector2{x + 13, 14}, Vector2{x + 22, 14}, Vector2{x + 9, 32},
                                                Vector2{x + 22, 50}, Vector2{x + 13, 50}, Vector2{x, 32}};
        painter.FillPolygon(chevron, Color::White());
    }
    return image;
}

/// Jump: an arch over a bar, the leap over the hero.
Image PaintMarkJump() {
    Image image(64, 64);
    Painter painter(image);
    constexpr int Steps = 16;
    // Walks half an ellipse from (15, 40) over the top at (32, 21) to (49, 40). The sine is
    // subtracted because smaller y is higher, and the cast keeps step / Steps from being an
    // integer division.
    const auto at = [](int step) {
        const float t = static_cast<float>(step) / Steps * std::numbers::pi_v<float>;
        return Vector2{32.0f - std::cos(t) * 17.0f, 40.0f - std::sin(t) * 19.0f};
    };
    for (int a = 0; a < Steps; ++a) painter.FillCapsule(at(a), at(a + 1), 3.6f, Color::White());
    const std::array<Vector2, 4> bar = {Vector2{9, 44}, Vector2{55, 44}, Vector2{55, 51}, Vector2{9, 51}};
    painter.FillPolygon(bar, Color::White());
    return image;
}

/// Boss: a three-pointed crown.
Image PaintMarkBoss() {
    Image image(64, 64);
    Painter painter(image);
    // Pixel rows run downwards: the band at the bottom, the points up.
    const std::array<Vector2, 7> crown = {Vector2{11, 49}, Vector2{53, 49}, Vector2{53, 19}, Vector2{42, 33},
                                          Vector2{32, 14}, Vector2{22, 33}, Vector2{11, 19}};
    painter.FillPolygon(crown, Color::White());
    return image;
}

// The shaft runs from y = 2 to 34 and the head narrows from there to its tip at y = 62, so the
// arrow points down.
Image PaintArrow() {
    Image image(48, 64);
    Painter painter(image);
    const std::array<Vector2, 7> arrow = {Vector2{16, 2},  Vector2{32, 2}, Vector2{32, 34}, Vector2{46, 34},
                                          Vector2{24, 62}, Vector2{2, 34}, Vector2{16, 34}};
    painter.FillPolygon(arrow, Color::White());
    return image;
}

Image PaintRune() {
    Image image(64, 80);
    Painter painter(image);
    const Vector2 centre{32, 42};
    // A soft halo, then the stone, then its carved sign.
    painter.FillDistance(
        0, 0, 64, 80,
        [centre](Vector2 p) {
            return Painter::EllipseDistance(centre, {31, 37}, p);
        },
        [centre](Vector2 p) {
            // d is 0 at the centre and 1 on the ellipse. Squaring the falloff lets the glow reach
            // zero gently at the rim: halfway out, alpha is 0.55 * 0.25, about 0.14.
            const float d = std::hypot((p.x - centre.x) / 31.0f, (p.y - centre.y) / 37.0f);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            return Color{0.45f, 0.85f, 1.0f, 0.55f * a * a};
        });
    const std::array<Vector2, 6> stone = {Vector2{32, 10}, Vector2{50, 24}, Vector2{48, 66},
                                          Vector2{32, 76}, Vector2{16, 66}, Vector2{14, 24}};
    painter.FillPolygon(stone, Color{0.08f, 0.1f, 0.14f, 1.0f});
    painter.StrokePolygon(stone, 2.5f, Color{0.5f, 0.9f, 1.0f, 1.0f});
    const std::array<Vector2, 3> sign = {Vector2{32, 26}, Vector2{41, 52}, Vector2{23, 52}};
    painter.StrokePolygon(sign, 3.0f, Color{0.7f, 0.97f, 1.0f, 1.0f});
    return image;
}

Image PaintPortal() {
    constexpr int W = 220, H = 360;
    Image image(W, H);
    Painter painter(image);
    const Vector2 centre{W * 0.5f, H * 0.5f};
    const Vector2 outer{W * 0.47f, H * 0.47f};
    painter.FillDistance(
        0, 0, W, H, [=](Vector2 p) { return Painter::EllipseDistance(centre, outer, p); },
        [=](Vector2 p) {
            const float dx = (p.x - centre.x) / outer.x, dy = (p.y - centre.y) / outer.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Five arms, twisted further as r grows. The factor on the angle has to stay a whole
            // number, or the jump of atan2 from pi to -pi would show as a seam on the left side.
            const float swirl = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 5.0f + r * 14.0f);
            // Zero up to r = 0.72, then rising to 1 at the edge; r = 0.86 gives 0.5. The weights
            // below add up to at most 1 per channel inside the ellipse.
            const float rim = std::clamp((r - 0.72f) / 0.28f, 0.0f, 1.0f);
            const float core = 1.0f - r;
            return Color{0.35f + 0.55f * rim + 0.1f * swirl, 0.05f + 0.25f * rim * swirl,
                         0.45f + 0.45f * core + 0.1f * swirl, 0.92f};
        });
    // Three rings at 0.82, 0.62 and 0.42 of the outer ellipse, laid over the swirl. The 48 corners
    // stop one step short of the full turn, so the first is not repeated.
    for (int i = 0; i < 3; ++i) {
        const float k = 0.82f - 0.2f * static_cast<float>(i);
        std::vector<Vector2> ring;
        for (int a = 0; a < 48; ++a) {
            const float t = static_cast<float>(a) / 48.0f * 2.0f * std::numbers::pi_v<float>;
            ring.push_back({centre.x + std::cos(t) * outer.x * k, centre.y + std::sin(t) * outer.y * k});
        }
        painter.StrokePolygon(ring, 2.0f, Color{1.0f, 0.55f, 0.95f, 0.5f});
    }
    return image;
}

Image PaintDust() {
    Image image(48, 48);
    Painter painter(image);
    const Vector2 centre{24, 24};
    painter.FillDistance(
        0, 0, 48, 48,
        [centre](Vector2 p) {
            return Painter::EllipseDistance(centre, {23, 23}, p);
        },
        [centre](Vector2 p) {
            // Alpha falls in a straight line from 1 at the centre to 0 at 23 pixels, so the puff
            // has no visible edge.
            const float d = std::hypot(p.x - centre.x, p.y - centre.y) / 23.0f;
            return Color{1, 1, 1, std::clamp(1.0f - d, 0.0f, 1.0f)};
        });
    return image;
}

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const std::string_view> GameplayArt::GetNames() {
    return Names;
}

bool GameplayArt::IsName(std::string_view name) {
    return std::find(Names.begin(), Names.end(), name) != Names.end();
}

void GameplayArt::GetSize(std::string_view name, int& width, int& height) {
    width = height = 0;
    if (name == "HitMark" || name.starts_with("Mark")) width = height = 40;
    if (name == "Arrow") width = 48, height = 64;
    if (name == "Rune") width = 64, height = 80;
    if (name == "Portal") width = 220, height = 360;
    if (name == "Dust") width = height = 48;
}

// Matching is exact and case-sensitive; a name that matches nothing gives an empty Image.
Image GameplayArt::Paint(std::string_view name) {
    if (name == "HitMark") return PaintHitMark();
    if (name == "Arrow") return PaintArrow();
    if (name == "Rune") return PaintRune();
    if (name == "Portal") return PaintPortal();
    if (name == "Dust") return PaintDust();
    if (name == "MarkDodge") return PaintMarkDodge();
    if (name == "MarkJump") return PaintMarkJump();
    if (name == "MarkBoss") return PaintMarkBoss();
    return {};
}

}  // namespace Mirefold::Engine
