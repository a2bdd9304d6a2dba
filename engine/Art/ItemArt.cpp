/*
 * Turns an item id into a picture: Parse splits the text into slot, rarity and index, and
 * PaintItem or PaintIcon draws the result as vector shapes on a Sketch. Both take a box from
 * DesignBounds, set up a Sketch that maps design units to pixels, and hand over to PaintAny, which
 * builds one Palette and calls the painter of the slot. The painters share a design space whose
 * point (0, 0) becomes the pivot that GetLayout reports, so boxes and drawings must change
 * together. Shapes are layered in call order, and the outline width is state held by the Sketch:
 * PaintAny sets it to 2, and code that switches it off sets it back to 2.
 */
#include "engine/Art/ItemArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace Mirefold::Engine {
namespace {

using Shape = ItemArtId::WeaponShape;
using Slot = ItemArtId::Slot;

// GetLayout and PaintItem must both use this scale, or the reported size and pivot would no longer
// match the painted picture. Icons compute a scale of their own.
constexpr float DesignScale = 32.0f;  // pixels per design unit in play pictures

// A box in design units, y pointing up. The maxima must exceed the minima, because GetLayout
// divides by the differences.
struct Bounds {
    float minX, maxX, minY, maxY;
};

// The box sets the picture's size, pivot and icon framing, so a drawing that grows needs its box
// widened here too. The shape matters for weapons only; the other slots return before it is looked
// at.
Bounds DesignBounds(Slot slot, Shape shape) {
    switch (slot) {
        case Slot::Hat:
            return {-2.6f, 2.6f, -0.6f, 3.6f};
        case Slot::Accessory:
            return {-2.0f, 2.0f, -2.0f, 2.0f};
        case Slot::Cape:
            return {-2.6f, 2.6f, -6.2f, 1.0f};
        case Slot::Weapon:
            break;
    }
    switch (shape) {
        case Shape::Fist:
            return {-1.5f, 1.5f, -2.0f, 1.9f};
        case Shape::Dagger:
            return {-1.0f, 1.0f, -1.4f, 3.6f};
        case Shape::Axe:
            return {-2.1f, 2.1f, -1.8f, 6.2f};
        case Shape::Spear:
            return {-0.9f, 0.9f, -2.9f, 7.9f};
        case Shape::Sword1h:
            return {-1.3f, 1.3f, -1.5f, 6.0f};
        case Shape::Sword2h:
            return {-1.7f, 1.7f, -2.0f, 7.4f};
        case Shape::Revolver:
            return {-1.2f, 3.6f, -2.4f, 1.3f};
    }
    // Reached only by a shape value outside the enumeration. The box is not empty, so the
    // divisions in GetLayout and PaintIcon stay valid.
    return {-1, 1, -1, 1};
}

/// Colours of one item: metal, grip, accent and how ornate it is.
struct Palette {
    Color metalLight, metalDark, grip, accent, trim;
    // Clamped to 0 … 6 by MakePalette, so the painters can test for exactly 6 without missing
    // higher values.
    int rarity;
    // Copied unclamped from the id; the painters reduce it with % to choose variants.
    int index;
};

// Starts from plain steel and brown leather, then lets rarity override single colours. The order
// matters: the accent must be final before the grip is mixed from it, and the tests for rarity 4,
// 5 and 6 replace defaults set above them.
Palette MakePalette(const ItemArtId& id, bool alternate) {
    Palette p;
    p.rarity = std::clamp(id.rarity, 0, 6);
    p.index = id.index;
    p.accent = ItemArt::RarityColor(p.rarity);
    // Only the accent changes for the off-hand picture, but whatever is derived from it follows:
    // gems, auras, hat and cape cloth, and the grip at rarities 1 and 2.
    if (alternate) p.accent = Shade(p.accent, 0.85f);
    p.metalLight = Color::FromBytes(226, 231, 238);
    p.metalDark = Color::FromBytes(128, 138, 154);
    p.grip = Color::FromBytes(96, 62, 40);
    p.trim = Color::FromBytes(150, 150, 160);
    if (p.rarity >= 3) p.trim = Color::FromBytes(236, 190, 80);  // gold fittings from epic up
    if (p.rarity == 4) p.metalDark = Color::FromBytes(170, 140, 96);
    if (p.rarity == 5) {
        p.metalLight = Color::FromBytes(210, 255, 252);
        p.metalDark = Color::FromBytes(70, 170, 180);
    }
    if (p.rarity == 6) {
        p.metalLight = Color::FromBytes(255, 150, 130);
        p.metalDark = Color::FromBytes(80, 16, 24);
        p.grip = Color::FromBytes(40, 20, 24);
    }
    // Rarities 1 and 2 have no special metal or trim colours, so a grip tinted 35% towards the
    // accent helps to tell them from common items.
    if (p.rarity >= 1 && p.rarity < 3) p.grip = Shade(Color::Lerp(p.grip, p.accent, 0.35f), 0.8f);
    return p;
}

// A diamond 2r high and 1.6r wide, lit from the top left. It is drawn after the part it sits on,
// as it would otherwise be covered.
void Gem(Sketch& s, Vector2 c, float r, const Palette& p) {
    s.Polygon(
        {{c.x, c.y + r}, {c.x + r * 0.8f, c.y}, {c.x, c.y - r}, {c.x - r * 0.8f, c.y}},
        Fill::Linear(Tint(p.accent, 0.6f), Shade(p.accent, 0.7f), {c.x - r, c.y + r}, {c.x + r, c.y - r}));
}

// Both ends of the gradient share one y, so it runs straight across, light on the left and dark on
// the right, centred on x = 0 of the design and not on the shape being filled.
Fill Metal(const Palette& p, float halfWidth, float y) {
    return Fill::Linear(p.metalLight, p.metalDark, {-halfWidth, y}, {halfWidth, y});
}

void Pommel(Sketch& s, Vector2 c, float r, const Palette& p) {
    s.Circle(c, r,
             Fill::Linear(Tint(p.trim, 0.3f), Shade(p.trim, 0.6f), {c.x - r, c.y + r}, {c.x + r, c.y - r}));
    if (p.rarity >= 2) Gem(s, c, r * 0.55f, p);
}

// Draws the crosspiece centred on y. With the one-handed sword's numbers (y 0.45, half width 1.15,
// thickness 0.16) the plain bar spans 0.29 to 0.61, while the winged form lifts its tips to 0.45 +
// 0.352, about 0.80.
void Guard(Sketch& s, float y, float halfWidth, float thickness, const Palette& p) {
    const Fill trim =
        Fill::Linear(Tint(p.trim, 0.25f), Shade(p.trim, 0.55f), {0, y + thickness}, {0, y - thickness});
    if (p.rarity >= 3) {  // swept, winged guard
        s.Polygon({{-halfWidth, y + thickness * 2.2f},
                   {-halfWidth * 0.3f, y + thickness * 0.4f},
                   {0, y + thickness},
                   {halfWidth * 0.3f, y + thickness * 0.4f},
                   {halfWidth, y + thickness * 2.2f},
                   {halfWidth * 0.8f, y - thickness},
                   {-halfWidth * 0.8f, y - thickness}},
                  trim);
    } else {
        s.RoundRect({-halfWidth, y - thickness}, {halfWidth, y + thickness}, thickness, trim);
    }
    if (p.rarity >= 2) Gem(s, {0, y}, thickness * 1.3f, p);
}

// A rounded handle with slanted wraps every 0.3 units, each rising 0.12 from left to right. The
// loop stops 0.1 below the top so that no wrap sticks out: from -1.0 to 0.3 the wraps start at
// -0.75, -0.45, -0.15 and 0.15.
void Grip(Sketch& s, float y0, float y1, float halfWidth, const Palette& p) {
    s.RoundRect({-halfWidth, y0}, {halfWidth, y1}, halfWidth * 0.6f,
                Fill::Linear(Tint(p.grip, 0.2f), Shade(p.grip, 0.6f), {-halfWidth, 0}, {halfWidth, 0}));
    // The wraps are drawn without an outline; the width has to be restored after the loop because
    // the caller goes on drawing with the same Sketch.
    s.SetOutline(0, Ink);
    for (float y = y0 + 0.25f; y < y1 - 0.1f; y += 0.3f)  // wrapping
        s.Capsule({-halfWidth * 0.8f, y}, {halfWidth * 0.8f, y + 0.12f}, 0.03f, Shade(p.grip, 0.45f));
    s.SetOutline(2, Ink);
}

// Has to be called before the item's own shapes so that the glow lies behind them. Rarity 5 gets
// one glow in the accent colour; rarity 6 adds a second, red one at 60% of the radius.
void Aura(Sketch& s, const Palette& p, Vector2 c, float r) {
    if (p.rarity >= 5) s.Glow(c, r, p.accent.WithAlpha(0.55f));
    if (p.rarity == 6) s.Glow(c, r * 0.6f, Color::FromBytes(255, 90, 60, 150));
}

// Draws a blade from its foot at y0 to its point at y1, the last tipLength of which tapers. The
// filled contour comes first, then the groove and the accent line on top of it.
void Blade(Sketch& s, float y0, float y1, float halfWidth, float tipLength, const Palette& p) {
    std::vector<Vector2> blade = {{-halfWidth, y0},
                                  {halfWidth, y0},
                                  {halfWidth, y1 - tipLength},
                                  {0, y1},
                                  {-halfWidth, y1 - tipLength}};
    if (p.rarity == 6) {  // serrated artifact edge
        blade = {{-halfWidth, y0}, {halfWidth, y0}};
        // The contour is walked once around: up the right edge, over the point, down the left
        // edge. Each tooth sticks out to 1.25 times the half width. For the one-handed sword (y0
        // 0.6, y1 5.8, tip 0.8) the right side starts teeth at 1.1, 1.8 and so on to 4.6, which
        // makes six.
        for (float y = y0 + 0.5f; y < y1 - tipLength; y += 0.7f) {
            blade.push_back({halfWidth * 1.25f, y + 0.2f});
            blade.push_back({halfWidth, y + 0.45f});
        }
        blade.push_back({halfWidth, y1 - tipLength});
        blade.push_back({0, y1});
        blade.push_back({-halfWidth, y1 - tipLength});
        // The left edge runs downwards to keep the contour's direction, so y falls here. In the
        // same example it goes from 4.7 to 1.2, again six teeth.
        for (float y = y1 - tipLength - 0.3f; y > y0 + 0.4f; y -= 0.7f) {
            blade.push_back({-halfWidth, y});
            blade.push_back({-halfWidth * 1.25f, y - 0.25f});
        }
    }
    s.Polygon(blade, Metal(p, halfWidth, y0));
    s.SetOutline(0, Ink);
    // Fuller: the groove that catches the light.
    s.Capsule({0, y0 + 0.3f}, {0, y1 - tipLength - 0.2f}, halfWidth * 0.16f,
              Shade(p.metalDark, 0.8f).WithAlpha(0.8f));
    // The accent line is thinner than the groove and covers only the lower part of it, ending at
    // 45% of the blade's length.
    if (p.rarity >= 4)
        s.Capsule({0, y0 + 0.5f}, {0, y0 + (y1 - y0) * 0.45f}, halfWidth * 0.1f, Tint(p.accent, 0.3f));
    s.SetOutline(2, Ink);
}

// Weapons stand upright with the point or muzzle end away from the hand, which is near (0, 0).
// Rarity adds parts and the index changes proportions slightly.
void PaintWeapon(Sketch& s, Shape shape, const Palette& p) {
    // Gives 0.9, 1.0 or 1.1 for indices 0, 1 and 2, then repeats. It scales blade widths only: a
    // dagger's half width of 0.3 becomes 0.27, 0.30 or 0.33.
    const float vary = 0.9f + 0.1f * static_cast<float>(p.index % 3);
    switch (shape) {
        case Shape::Fist: {
            Aura(s, p, {0, 0.2f}, 1.6f);
            s.RoundRect({-0.75f, -1.9f}, {0.75f, -0.6f}, 0.25f,
                        Fill::Linear(p.grip, Shade(p.grip, 0.6f), {0, -0.6f}, {0, -1.9f}));
            s.RoundRect({-1.1f, -0.9f}, {1.1f, 0.9f}, 0.55f, Metal(p, 1.1f, 0));
            // Four knuckles at x = -0.78, -0.26, 0.26 and 0.78, symmetric about the middle. From
            // rarity 3 each carries a spike.
            for (int i = 0; i < 4; ++i) {
                const float x = -0.78f + i * 0.52f;
                s.Circle({x, 0.95f}, 0.3f, Metal(p, 0.3f, 0.95f));
                if (p.rarity >= 3)
                    s.Polygon({{x - 0.16f, 1.15f}, {x + 0.16f, 1.15f}, {x, 1.75f}}, Fill(p.trim));
            }
            s.RoundRect({-1.2f, -0.85f}, {1.2f, -0.45f}, 0.15f, Fill(p.trim));
            // The radius grows from 0.32 at rarity 1 to 0.52 at rarity 6.
            if (p.rarity >= 1) Gem(s, {0, -0.1f}, 0.28f + 0.04f * p.rarity, p);
            break;
        }
        case Shape::Dagger: {
            Aura(s, p, {0, 1.8f}, 1.8f);
            // Blade, guard, grip and pommel are drawn in this order in all three bladed cases, and
            // their ends overlap or meet, so that each later part hides the joint with the one
            // before.
            Blade(s, 0.35f, 3.4f, 0.3f * vary, 0.9f, p);
            Guard(s, 0.3f, 0.8f, 0.14f, p);
            Grip(s, -1.0f, 0.2f, 0.17f, p);
            Pommel(s, {0, -1.1f}, 0.24f, p);
            break;
        }
        case Shape::Sword1h: {
            Aura(s, p, {0, 3.0f}, 2.6f);
            Blade(s, 0.6f, 5.8f, 0.34f * vary, 0.8f, p);
            Guard(s, 0.45f, 1.15f, 0.16f, p);
            Grip(s, -1.0f, 0.3f, 0.18f, p);
            Pommel(s, {0, -1.15f}, 0.27f, p);
            break;
        }
        case Shape::Sword2h: {
            Aura(s, p, {0, 3.5f}, 3.0f);
            Blade(s, 0.8f, 7.2f, 0.5f * vary, 1.1f, p);
            Guard(s, 0.6f, 1.55f, 0.2f, p);
            Grip(s, -1.5f, 0.4f, 0.2f, p);
            Pommel(s, {0, -1.65f}, 0.3f, p);
            break;
        }
        case Shape::Axe: {
            Aura(s, p, {0.6f, 4.4f}, 2.2f);
            s.Capsule({0, -1.6f}, {0, 5.6f}, 0.16f,
                      Fill::Linear(Tint(p.grip, 0.25f), Shade(p.grip, 0.6f), {-0.16f, 0}, {0.16f, 0}));
            // Even indices reach 1.7 units from the shaft, odd ones 1.85; both stay within the
            // box's 2.1.
            const float reach = 1.7f + 0.15f * static_cast<float>(p.index % 2);
            // The side, 1 or -1, multiplies every x, gradient ends included, so the mirrored head
            // is also light at its cutting edge and dark at the shaft.
            auto head = [&](float side) {
                s.Polygon({{0.1f * side, 5.0f},
                           {reach * 0.85f * side, 5.8f},
                           {reach * side, 4.3f},
                           {reach * 0.85f * side, 2.8f},
                           {0.1f * side, 3.6f}},
                          Fill::Linear(p.metalLight, p.metalDark, {reach * side, 4.3f}, {0.1f * side, 4.3f}));
            };
            head(1);
            if (p.rarity >= 3) head(-1);  // double-bitted from epic up
            // The socket is wider than the shaft and reaches past the heads' inner edges at x =
            // 0.1, so it must come after them to cover the join.
            s.RoundRect({-0.28f, 3.4f}, {0.28f, 5.2f}, 0.12f, Fill(p.trim));
            if (p.rarity >= 2) Gem(s, {0, 4.3f}, 0.22f, p);
            if (p.rarity >= 4) s.Polygon({{-0.16f, 5.5f}, {0.16f, 5.5f}, {0, 6.1f}}, Metal(p, 0.2f, 5.8f));
            s.RoundRect({-0.22f, -1.0f}, {0.22f, 0.2f}, 0.1f, Shade(p.grip, 0.7f));
            break;
        }
        case Shape::Spear: {
            Aura(s, p, {0, 6.4f}, 1.8f);
            s.Capsule({0, -2.7f}, {0, 5.6f}, 0.13f,
                      Fill::Linear(Tint(p.grip, 0.3f), Shade(p.grip, 0.6f), {-0.13f, 0}, {0.13f, 0}));
            const float w = 0.45f * vary;
            // The head starts at 5.4, below the shaft's end at 5.6, and the binding from 5.1 to
            // 5.5 is drawn later to hide the overlap.
            s.Polygon({{0, 7.7f}, {w, 6.3f}, {0.16f, 5.4f}, {-0.16f, 5.4f}, {-w, 6.3f}}, Metal(p, w, 6.3f));
            if (p.rarity >= 3) {  // side prongs
                s.Polygon({{0.15f, 5.6f}, {0.8f, 6.0f}, {0.7f, 5.5f}, {0.15f, 5.35f}}, Metal(p, 0.8f, 5.6f));
                s.Polygon({{-0.15f, 5.6f}, {-0.8f, 6.0f}, {-0.7f, 5.5f}, {-0.15f, 5.35f}},
                          Metal(p, 0.8f, 5.6f));
            }
            s.RoundRect({-0.22f, 5.1f}, {0.22f, 5.5f}, 0.1f, Fill(p.trim));
            s.Polygon({{-0.1f, 5.1f}, {0.1f, 5.1f}, {0.35f, 4.0f}, {0, 4.3f}, {-0.35f, 4.0f}},
                      Fill(p.accent));  // tassel
            s.Circle({0, -2.75f}, 0.17f, Fill(p.trim));
            break;
        }
        case Shape::Revolver: {
            Aura(s, p, {1.2f, 0.3f}, 2.0f);
            // The barrel ends at 3.0 or 3.25 by the index's parity. The front sight and the trim
            // inlay are placed from this value, so they move with it.
            const float barrel = 3.0f + 0.25f * static_cast<float>(p.index % 2);
            s.RoundRect({0.2f, 0.45f}, {barrel, 0.95f}, 0.12f, Metal(p, 0.3f, 0.7f));
            s.RoundRect({-0.6f, -0.1f}, {1.1f, 1.1f}, 0.3f,
                        Fill::Linear(p.metalLight, p.metalDark, {0, 1.1f}, {0, -0.1f}));
            s.RoundRect({0.05f, 0.05f}, {1.0f, 0.95f}, 0.35f,
                        Fill::Linear(Tint(p.metalDark, 0.3f), Shade(p.metalDark, 0.7f), {0, 0.9f}, {0, 0}));
            s.Polygon({{-0.55f, 0.1f}, {0.15f, 0.0f}, {-0.15f, -2.2f}, {-1.1f, -2.0f}},
                      Fill::Linear(Tint(p.grip, 0.2f), Shade(p.grip, 0.6f), {-1, 0}, {0.2f, 0}));
            s.Ring({0.35f, -0.25f}, 0.3f, 0.1f, Fill(p.metalDark));                        // trigger guard
            s.Polygon({{-0.6f, 1.0f}, {-0.25f, 1.1f}, {-0.9f, 1.3f}}, Fill(p.metalDark));  // hammer
            s.RoundRect({barrel - 0.25f, 0.95f}, {barrel - 0.05f, 1.15f}, 0.05f, Fill(p.metalDark));
            if (p.rarity >= 3) s.Capsule({0.3f, 0.7f}, {barrel - 0.3f, 0.7f}, 0.06f, Fill(p.trim));
            if (p.rarity >= 1) Gem(s, {-0.55f, -1.1f}, 0.2f + 0.03f * p.rarity, p);
            break;
        }
    }
}

// The index picks one of six hats and rarity adds ornaments over any of them. Parts that should
// look tucked behind, such as the plume, the pom and the horns, are drawn before the dome.
void PaintHat(Sketch& s, const Palette& p) {
    const Color body =
        Color::Lerp(Shade(p.accent, 0.55f), Color::FromBytes(60, 56, 70), p.rarity == 0 ? 0.6f : 0.15f);
    const Fill bodyFill = Fill::Linear(Tint(body, 0.25f), Shade(body, 0.6f), {-2, 2}, {2, 0});
    Aura(s, p, {0, 1.5f}, 2.4f);
    switch (p.index % 6) {
        case 0:  // cap
            s.Ellipse({0, 0.4f}, {1.6f, 1.5f}, bodyFill);
            s.Polygon({{0.6f, 0.0f}, {2.5f, -0.15f}, {2.4f, 0.25f}, {0.6f, 0.5f}}, Fill(Shade(body, 0.7f)));
            s.RoundRect({-1.65f, -0.3f}, {1.65f, 0.3f}, 0.2f, Fill(Shade(body, 0.5f)));
            break;
        case 1:  // wizard cone
            s.Polygon({{-1.3f, 0.2f}, {1.3f, 0.2f}, {0.4f, 2.6f}, {1.3f, 3.4f}, {-0.2f, 2.9f}}, bodyFill);
            s.Ellipse({0, 0.1f}, {2.4f, 0.45f}, Fill(Shade(body, 0.7f)));
            if (p.rarity >= 2) s.Circle({0.2f, 1.6f}, 0.25f, Fill(p.trim));
            break;
        case 2:  // helmet with plume
            s.Polygon({{-0.3f, 2.0f}, {0.5f, 3.4f}, {1.3f, 3.2f}, {0.6f, 1.8f}}, Fill(p.accent));
            s.Ellipse({0, 0.7f}, {1.6f, 1.6f},
                      Fill::Linear(p.metalLight, p.metalDark, {-1.6f, 1}, {1.6f, 0}));
            s.RoundRect({-1.7f, -0.4f}, {1.7f, 0.5f}, 0.2f,
                        Fill::Linear(p.metalLight, p.metalDark, {0, 0.5f}, {0, -0.4f}));
            s.RoundRect({0.3f, -0.1f}, {1.4f, 0.15f}, 0.08f, Fill(Ink));
            break;
        case 3:  // top hat
            s.RoundRect({-1.1f, 0.1f}, {1.1f, 3.0f}, 0.2f, bodyFill);
            s.RoundRect({-1.12f, 0.5f}, {1.12f, 0.9f}, 0.05f,
                        Fill(p.rarity >= 2 ? p.accent : Shade(body, 0.5f)));
            s.Ellipse({0, 0.1f}, {2.1f, 0.35f}, Fill(Shade(body, 0.7f)));
            break;
        case 4:  // beanie with pom
            s.Circle({0, 2.35f}, 0.45f, Fill(Tint(p.accent, 0.3f)));
            s.Ellipse({0, 0.5f}, {1.6f, 1.7f}, bodyFill);
            s.RoundRect({-1.7f, -0.4f}, {1.7f, 0.4f}, 0.35f, Fill(Tint(body, 0.2f)));
            break;
        default:  // horned helm
            s.Polygon({{-1.2f, 0.9f}, {-2.4f, 2.0f}, {-2.2f, 3.2f}, {-1.7f, 2.1f}, {-0.9f, 1.5f}},
                      Fill(Color::FromBytes(236, 226, 200)));
            s.Polygon({{1.2f, 0.9f}, {2.4f, 2.0f}, {2.2f, 3.2f}, {1.7f, 2.1f}, {0.9f, 1.5f}},
                      Fill(Color::FromBytes(236, 226, 200)));
            s.Ellipse({0, 0.6f}, {1.5f, 1.5f},
                      Fill::Linear(p.metalLight, p.metalDark, {-1.5f, 1}, {1.5f, 0}));
            s.RoundRect({-1.6f, -0.4f}, {1.6f, 0.35f}, 0.2f, Fill(p.trim));
            break;
    }
    if (p.rarity >= 4) {  // a crown band of points and gems
        // Five points, 0.5 wide and 0.55 apart, centred at x = -1.1 to 1.1. They are highest in
        // the middle: 0.85 there, 0.75 beside it and 0.65 at the ends.
        for (int i = -2; i <= 2; ++i)
            s.Polygon({{i * 0.55f - 0.25f, 0.2f},
                       {i * 0.55f + 0.25f, 0.2f},
                       {i * 0.55f, 0.85f - 0.1f * std::abs(i)}},
                      Fill(p.trim));
        Gem(s, {0, 0.05f}, 0.28f, p);
    } else if (p.rarity >= 2) {
        Gem(s, {0, 0.0f}, 0.22f, p);
    }
}

// The index picks one of four kinds. The main gem's radius runs from 0.45 at rarity 0 to 0.81 at
// rarity 6, and the amulet's disc grows with it to keep a rim of 0.3.
void PaintAccessory(Sketch& s, const Palette& p) {
    Aura(s, p, {0, 0}, 1.9f);
    const float gem = 0.45f + 0.06f * p.rarity;
    switch (p.index % 4) {
        case 0:  // amulet on a chain
            s.SetOutline(0, Ink);
            // Eleven links on an arc from 0.1 to 0.9 of a half turn, which leaves the chain open
            // at the bottom where the pendant hangs.
            for (int i = 0; i <= 10; ++i) {
                const float a = 3.14159f * (0.1f + 0.8f * i / 10.0f);
                s.Ring({1.35f * std::cos(a), 0.4f + 1.4f * std::sin(a)}, 0.11f, 0.07f, Fill(p.trim));
            }
            s.SetOutline(2, Ink);
            s.Circle({0, -0.6f}, gem + 0.3f,
                     Fill::Linear(Tint(p.trim, 0.3f), Shade(p.trim, 0.6f), {-1, 0}, {1, -1}));
            Gem(s, {0, -0.6f}, gem, p);
            break;
        case 1:  // ring
            s.Ring({0, -0.4f}, 1.0f, 0.35f,
                   Fill::Linear(Tint(p.trim, 0.4f), Shade(p.trim, 0.6f), {-1, 0}, {1, 0}));
            s.RoundRect({-0.45f, 0.4f}, {0.45f, 0.8f}, 0.1f, Fill(p.trim));
            Gem(s, {0, 1.05f}, gem, p);
            break;
        case 2:  // bracelet
            s.Ring({0, 0}, 1.35f, 0.45f,
                   Fill::Linear(Tint(p.trim, 0.4f), Shade(p.trim, 0.6f), {-1, 1}, {1, -1}));
            // The integer division gives one gem at rarities 0 and 1, two at 2 and 3, three at 4
            // and 5, four at 6. The angle uses a float division instead, which centres even
            // rarities on the top: at rarity 4 the offsets are -0.9, 0 and 0.9 radians around
            // 1.57.
            for (int i = 0; i < 1 + p.rarity / 2; ++i) {
                const float a = 1.57f + (i - p.rarity / 4.0f) * 0.9f;
                Gem(s, {1.35f * std::cos(a), 1.35f * std::sin(a)}, 0.3f, p);
            }
            break;
        default:  // talisman orb
            s.Circle({0, 0}, 1.3f,
                     Fill::Linear(Tint(p.accent, 0.6f), Shade(p.accent, 0.5f), {-1, 1}, {1, -1}));
            s.SetOutline(0, Ink);
            s.Ring({0, 0}, 0.8f, 0.1f, Fill(Tint(p.accent, 0.8f).WithAlpha(0.8f)));
            s.Polygon({{0, 0.55f}, {0.45f, -0.3f}, {-0.45f, -0.3f}},
                      Fill(Tint(p.accent, 0.85f).WithAlpha(0.9f)));
            s.Circle({-0.45f, 0.5f}, 0.22f, Fill(Color(1, 1, 1, 0.7f)));
            s.SetOutline(2, Ink);
            break;
    }
}

// Cloth first, then shading, pattern and hem band without outlines, and last the collar and clasp
// with outlines again. Pattern and colour follow the index modulo 4 and the folds modulo 3, so
// capes of one rarity repeat after twelve indices.
void PaintCape(Sketch& s, const Palette& p) {
    const float hue = static_cast<float>(p.index % 4) * 0.08f;
    // Common capes are mixed halfway towards dark red; the others only by 0, 8, 16 or 24%, so
    // their rarity colour still dominates.
    const Color base =
        Color::Lerp(Shade(p.accent, 0.7f), Color::FromBytes(120, 30, 40), p.rarity == 0 ? 0.5f : hue);
    Aura(s, p, {0, -2.6f}, 3.0f);
    std::vector<Vector2> cape = {{-0.9f, 0.5f}, {0.9f, 0.5f}, {2.3f, -5.4f}};
    const int folds = 4 + p.index % 3;
    // Walks the hem from right to left, with odd points hanging 0.5 lower and 0.4 more for
    // artifacts. Four folds put x at 2.3, 1.15, 0, -1.15 and -2.3, with dips at 1.15 and -1.15.
    for (int i = 0; i <= folds; ++i) {
        const float x = 2.3f - 4.6f * i / folds;
        cape.push_back({x, -5.4f - ((i % 2) ? 0.5f : 0.0f) - (p.rarity == 6 && i % 2 ? 0.4f : 0.0f)});
    }
    // With five folds the last hem point is odd and hangs low, so this corner is needed to bring
    // the contour back to the same left edge as for the other counts.
    cape.push_back({-2.3f, -5.4f});
    s.Polygon(cape, Fill::Linear(Tint(base, 0.15f), Shade(base, 0.55f), {0, 0.5f}, {0, -5.8f}));
    s.SetOutline(0, Ink);
    for (int i = -1; i <= 1; ++i)  // folds
        s.Polygon({{i * 0.5f, 0.2f}, {i * 1.1f + 0.15f, -5.2f}, {i * 1.1f - 0.15f, -5.2f}},
                  Fill(Shade(base, 0.75f).WithAlpha(0.6f)));
    // The index picks a pattern, so capes of one rarity differ at a glance.
    const Color mark = Color::Lerp(base, p.trim, 0.55f).WithAlpha(0.85f);
    switch (p.index % 4) {
        case 1:  // a broad stripe down the middle
            s.Polygon({{-0.35f, 0.3f}, {0.35f, 0.3f}, {0.75f, -5.1f}, {-0.75f, -5.1f}}, Fill(mark));
            break;
        case 2:  // chevrons
            for (int k = 0; k < 2; ++k) {
                const float y = -3.2f - 0.9f * static_cast<float>(k);
                s.Polygon({{-1.9f, y + 0.5f},
                           {0, y - 0.3f},
                           {1.9f, y + 0.5f},
                           {1.9f, y + 0.1f},
                           {0, y - 0.7f},
                           {-1.9f, y + 0.1f}},
                          Fill(mark));
            }
            break;
        case 3:  // a disc low on the back
            s.Circle({0, -3.7f}, 0.8f, Fill(mark));
            break;
        default:
            break;
    }
    // The band's corners lie close to the slanted sides of the cape, which are about 2.18 from the
    // middle at y = -4.9; changing the cape's outline means recomputing them.
    if (p.rarity >= 2)
        s.Polygon({{-2.18f, -4.9f}, {2.18f, -4.9f}, {2.24f, -5.2f}, {-2.24f, -5.2f}}, Fill(p.trim));
    s.SetOutline(2, Ink);
    s.RoundRect({-1.1f, 0.2f}, {1.1f, 0.8f}, 0.3f, Fill(Shade(base, 0.6f)));
    if (p.rarity >= 3) {
        s.Circle({0, -2.2f}, 0.75f, Fill(p.trim));
        Gem(s, {0, -2.2f}, 0.5f, p);
    }
    s.Circle({0, 0.5f}, 0.28f, Fill(p.trim));
}

// The common entry of both pictures. The outline must be set before any painter runs, since they
// rely on it for their first shapes. The shape is passed on for weapons only.
void PaintAny(Sketch& s, const ItemArtId& id, Shape shape, bool alternate) {
    s.SetOutline(2, Ink);
    const Palette p = MakePalette(id, alternate);
    switch (id.slot) {
        case Slot::Weapon:
            PaintWeapon(s, shape, p);
            break;
        case Slot::Hat:
            PaintHat(s, p);
            break;
        case Slot::Accessory:
            PaintAccessory(s, p);
            break;
        case Slot::Cape:
            PaintCape(s, p);
            break;
    }
}

}  // namespace

// Strips the id from the left: "ITEM_WEAPON_EPIC_2" loses its prefix, then "WEAPON_" gives slot 0,
// "EPIC_" gives rarity 3, and "2" is left as the index. Matching is case-sensitive, and any
// leftover makes the whole id invalid.
std::optional<ItemArtId> ItemArtId::Parse(std::string_view id) {
    // The positions are cast to Slot and stored as the rarity, so both tables must keep the order
    // of the enumeration and of the colours in RarityColor.
    static constexpr std::array<std::string_view, 4> slots = {"WEAPON", "HAT", "ACCESSORY", "CAPE"};
    static constexpr std::array<std::string_view, 7> rarities = {"COMMON",    "UNCOMMON", "RARE",    "EPIC",
                                                                 "LEGENDARY", "MYTHIC",   "ARTIFACT"};
    if (!id.starts_with("ITEM_")) return std::nullopt;
    id.remove_prefix(5);
    ItemArtId out;
    bool found = false;
    // A name counts only when an underscore follows it. The size test comes first so that the
    // character after the name exists before it is read.
    for (std::size_t i = 0; i < slots.size() && !found; ++i)
        if (id.starts_with(slots[i]) && id.size() > slots[i].size() && id[slots[i].size()] == '_') {
            out.slot = static_cast<Slot>(i);
            id.remove_prefix(slots[i].size() + 1);
            found = true;
        }
    if (!found) return std::nullopt;
    found = false;
    for (std::size_t i = 0; i < rarities.size() && !found; ++i)
        if (id.starts_with(rarities[i]) && id.size() > rarities[i].size() && id[rarities[i].size()] == '_') {
            out.rarity = static_cast<int>(i);
            id.remove_prefix(rarities[i].size() + 1);
            found = true;
        }
    if (!found || id.empty()) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), out.index);
    // Rejects text that is no number or overflows an int, trailing characters such as "2x", and
    // negative values, which from_chars would accept.
    if (ec != std::errc() || ptr != id.data() + id.size() || out.index < 0) return std::nullopt;
    return out;
}

Color ItemArt::RarityColor(int rarity) {
    static constexpr std::array<Color, 7> colors = {
        Color::FromBytes(183, 183, 183), Color::FromBytes(147, 196, 125), Color::FromBytes(109, 158, 235),
        Color::FromBytes(204, 94, 203),  Color::FromBytes(251, 155, 56),  Color::FromBytes(102, 201, 201),
        Color::FromBytes(224, 102, 102)};
    // Checked before the cast, as a negative value would turn into a huge array index. The
    // fallback equals the Common colour.
    if (rarity < 0 || rarity >= 7) return Color::FromBytes(183, 183, 183);
    return colors[static_cast<std::size_t>(rarity)];
}

// Only the slot and, for weapons, the shape count, so items of all rarities and indices share one
// size and pivot. A one-handed sword is 2.6 by 7.5 units, which gives 84 by 240 pixels and a pivot
// of (0.5, 0.2).
ItemArt::Layout ItemArt::GetLayout(const ItemArtId& id, Shape shape) {
    const Bounds b = DesignBounds(id.slot, shape);
    Layout l;
    l.width = static_cast<int>(std::ceil((b.maxX - b.minX) * DesignScale));
    l.height = static_cast<int>(std::ceil((b.maxY - b.minY) * DesignScale));
    l.pivot = {-b.minX / (b.maxX - b.minX), -b.minY / (b.maxY - b.minY)};
    // Four design units make a world unit: a sword is about 1.9 units long beside a 2-unit hero.
    l.pixelsPerUnit = DesignScale * 4.0f;
    return l;
}

Image ItemArt::PaintItem(const ItemArtId& id, Shape shape, bool alternate) {
    const Layout l = GetLayout(id, shape);
    const Bounds b = DesignBounds(id.slot, shape);
    Image image(l.width, l.height);
    // Puts the design's (0, 0) where the pivot says. Its row is counted from the top: for the
    // one-handed sword 6.0 * 32 = 192 of 240, which is 48 pixels or 0.2 from the bottom.
    Sketch s(image, {-b.minX * DesignScale, b.maxY * DesignScale}, DesignScale);
    PaintAny(s, id, shape, alternate);
    return image;
}

Image ItemArt::PaintIcon(const ItemArtId& id, Shape shape) {
    const Bounds b = DesignBounds(id.slot, shape);
    // Long weapons are laid along the diagonal, where they can be drawn larger; fists, revolvers
    // and the other slots stay upright.
    const bool tall = id.slot == Slot::Weapon && shape != Shape::Fist && shape != Shape::Revolver;
    const float angle = tall ? -45.0f : 0.0f;
    // Fit the (turned) design box into the icon with a margin.
    const float c = std::abs(std::cos(angle * 3.14159f / 180)),
                sn = std::abs(std::sin(angle * 3.14159f / 180));
    const float w = b.maxX - b.minX, h = b.maxY - b.minY;
    // Width and height of the upright rectangle around the turned box. For a spear of 1.8 by 10.8
    // units at 45 degrees both are about 8.91, so the scale is 192 * 0.8 / 8.91, about 17.2 pixels
    // per unit. Without a turn they are simply w and h.
    const float fitW = w * c + h * sn, fitH = w * sn + h * c;
    const float scale = (IconSize * 0.8f) / std::max(fitW, fitH);
    Image image(IconSize, IconSize);
    // Centre the design box's middle on the icon's middle.
    const Vector2 mid{(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
    // Used only for measuring: with its origin at zero it tells where scale and turn alone take
    // the box's middle. The second Sketch then shifts its origin by the difference to the icon's
    // centre, so both need the same scale and angle.
    Sketch probe(image, {0, 0}, scale, angle);
    const Vector2 at = probe.ToPixel(mid);
    Sketch s(image, {IconSize * 0.5f - at.x, IconSize * 0.5f - at.y}, scale, angle);
    PaintAny(s, id, shape, false);
    return image;
}

}  // namespace Mirefold::Engine
