/*
 * Draws the interface's shapes in code, one recipe per name, and returns each with its nine-slice
 * insets. Paint compares the name with one recipe after another and returns from the first match.
 * Stretchable shapes go through a helper that works in pixels with y growing downwards, while
 * icons go through one that works in centred design units with y growing upwards; a few pictures
 * fill their image directly. Layers are painted back to front, typically shadow, dark rim, lower
 * lip, face and gloss, so the order of calls in a recipe is part of the picture. No state is kept
 * between calls apart from the constant list of names.
 */
#include "engine/Art/UiArt.h"

#include "engine/Art/Sketch.h"

#include <cmath>
#include <vector>

namespace Mirefold::Engine {
namespace {

// Makes a square picture with the same inset on all four sides and hands the recipe its side
// length as a float. For the corners to survive stretching, a recipe should keep its rounding
// inside the inset: in "Tile" the box starts at 2 with radius 18, so its corners end at 20, within
// the inset of 26.
UiArt::Picture Stretchable(int size, float inset, const std::function<void(Painter&, float)>& paint) {
    UiArt::Picture p{Image(size, size), {inset, inset, inset, inset}};
    Painter painter(p.image);
    paint(painter, static_cast<float>(size));
    return p;
}

// Makes a 128 px icon without insets. The origin sits at the centre and 5 units × 12.8 = 64 px, so
// the visible range is -5 to 5 on both axes, with positive y upwards. The recipe runs before this
// returns, so what it captures needs to live only as long as the call.
UiArt::Picture Icon(const std::function<void(Sketch&)>& paint) {
    UiArt::Picture p{Image(128, 128), {}};
    Sketch s(p.image, {64, 64}, 12.8f);  // 10 × 10 design units
    // Icons start without an outline; a recipe that wants one sets it, and it then holds for the
    // shapes that follow until it is set again.
    s.SetOutline(0, Ink);
    paint(s);
    return p;
}

/// A rounded box with square lower corners (the lower edge runs off the picture).
void FillTopRounded(Painter& p, float x, float y, float width, float height, float radius, Color color) {
    // The larger of two signed distances is the overlap of two shapes: here a rounded box and
    // everything above the cut at `y + height`. The box is made two radii taller so that its lower
    // corners fall below the cut. With height 92 and radius 24 it ends at 140, its lower corners
    // begin at 116, and the cut at 92 meets straight sides.
    p.FillDistance(
        x, y, x + width, y + height,
        [&](Vector2 q) {
            return std::max(Painter::RoundedRectDistance(x, y, width, height + radius * 2, radius, q),
                            q.y - (y + height));
        },
        [color](Vector2) { return color; });
}

// Rotates about the origin. With y upwards, as in the icons, positive degrees turn
// counter-clockwise: {4.6, 0} by 90 gives {0, 4.6}, straight up. In the painter's pixels, where y
// grows downwards, the same call turns clockwise.
Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

const std::vector<std::string_view>& UiArt::GetNames() {
    // Built once, on the first call. The views point at string literals, so they stay valid for
    // the whole run. The list and the branches of `Paint` are matched by hand: a new shape needs
    // an entry in both.
    static const std::vector<std::string_view> names = {
        "Panel",    "PanelDark",  "Button",    "Tile",      "Frame",      "Bar",         "BarFill",
        "Circle",   "Ring",       "White",     "Glow",      "Badge",      "Star",        "Lock",
        "Check",    "Close",      "Gear",      "ArrowLeft", "ArrowRight", "ArrowUp",     "ArrowDown",
        "Shadow",   "PopupFrame", "Header",    "Ribbon",    "ButtonFlat", "RoundButton", "Pill",
        "Knob",     "SwitchOn",   "SwitchOff", "Spinner",   "Play",       "Gift",        "Sound",
        "SoundOff", "Music",      "MusicOff",  "Vibrate",   "VibrateOff", "Highlight",   "Vignette",
        "Rays",     "Divider",    "Sparkle",   "Home",      "Screen",     "Globe",       "Sword",
        "Talent",   "Summon",     "Bag",       "Calendar"};
    return names;
}

// Names are compared exactly, including case, and without the "UI/" prefix. The picture is painted
// afresh on each call, so a caller that needs it often should keep the result.
UiArt::Picture UiArt::Paint(std::string_view name) {
    if (name == "Panel")
        return Stretchable(96, 32, [](Painter& p, float s) {
            // The shadow reaches y = 96 and the face below ends at 92, so a 4 px strip of shadow
            // shows under the panel.
            p.FillRoundedRect(2, 4, s - 4, s - 4, 22, Color(0, 0, 0, 0.35f));
            p.FillRoundedRect(2, 2, s - 4, s - 6, 22, Color::FromBytes(250, 246, 238));
            p.StrokeRoundedRect(3, 3, s - 6, s - 8, 21, 2.5f, Color::FromBytes(200, 190, 176));
        });
    if (name == "PanelDark")
        return Stretchable(96, 32, [](Painter& p, float s) {
            p.FillRoundedRect(1, 1, s - 2, s - 2, 22, Color::FromBytes(24, 26, 38, 235));
            p.StrokeRoundedRect(2, 2, s - 4, s - 4, 21, 2.5f, Color::FromBytes(90, 96, 130));
        });
    if (name == "Button")
        return Stretchable(96, 34, [](Painter& p, float s) {
            // Three boxes share the top at y = 2 or lie below it: the face ends at 84, the grey
            // body at 88 and the shadow at 94. What stays visible is a 4 px lip and 6 px of
            // shadow, which give the button its thickness.
            p.FillRoundedRect(2, 8, s - 4, s - 10, 24, Color(0, 0, 0, 0.45f));
            p.FillRoundedRect(2, 2, s - 4, s - 10, 24, Color::FromBytes(205, 205, 210));
            p.FillDistance(
                2, 2, s - 2, s - 12,
                [&](Vector2 q) { return Painter::RoundedRectDistance(2, 2, s - 4, s - 14, 24, q); },
                [&](Vector2 q) {
                    // The blend runs over the whole picture height, not the face, so the face ends
                    // at 84 / 96, about 0.88 of the way to the grey.
                    return Color::Lerp(Color(1, 1, 1), Color::FromBytes(226, 226, 232), q.y / s);
                });
            // The gloss spans y 8 to 18, wholly inside the 34 px top inset, so it keeps its height
            // when the button is stretched. Radius 5 is half its height, which rounds the ends
            // fully.
            p.FillRoundedRect(14, 8, s - 28, 10, 5, Color(1, 1, 1, 0.6f));
        });
    if (name == "Tile")
        return Stretchable(
            96, 26, [](Painter& p, float s) { p.FillRoundedRect(2, 2, s - 4, s - 4, 18, Color(1, 1, 1)); });
    if (name == "Frame")
        return Stretchable(96, 26, [](Painter& p, float s) {
            // Only the stroke is painted, so the middle stays clear and whatever lies behind the
            // frame shows through.
            p.StrokeRoundedRect(4, 4, s - 8, s - 8, 16, 6, Color(1, 1, 1));
        });
    if (name == "Bar")
        return Stretchable(64, 28, [](Painter& p, float s) {
            p.FillRoundedRect(1, 1, s - 2, s - 2, 28, Color::FromBytes(20, 22, 30, 230));
            p.StrokeRoundedRect(2, 2, s - 4, s - 4, 27, 2, Color::FromBytes(255, 255, 255, 120));
        });
    if (name == "BarFill")
        return Stretchable(64, 28, [](Painter& p, float s) {
            // The fill starts 5 px in, while "Bar" starts at 1. Drawn over the same rectangle, the
            // two leave a 4 px dark rim around the fill.
            p.FillRoundedRect(5, 5, s - 10, s - 10, 24, Color(1, 1, 1));
            p.FillRoundedRect(12, 9, s - 24, 8, 4, Color(1, 1, 1, 0.5f));
        });
    if (name == "PopupFrame")
        return Stretchable(128, 52, [](Painter& p, float s) {
            // From the outside in: shadow to y = 126, dark rim to 118, tan lip to 112, cream face
            // to 106. Each inner radius shrinks by the same amount as its box moves in (34 at 2,
            // 28 at 8, 25 at 11), which keeps the curves parallel and the rim evenly thick round
            // the corners.
            p.FillRoundedRect(3, 12, s - 6, s - 14, 34, Color(0, 0, 0, 0.4f));
            p.FillRoundedRect(2, 2, s - 4, s - 12, 34, Ink);
            p.FillRoundedRect(8, 8, s - 16, s - 24, 28, Color::FromBytes(222, 208, 186));
            p.FillRoundedRect(8, 8, s - 16, s - 30, 28, Color::FromBytes(250, 244, 232));
            p.StrokeRoundedRect(11, 11, s - 22, s - 36, 25, 2, Color(1, 1, 1, 0.7f));
        });
    if (name == "Header")
        return Stretchable(96, 30, [](Painter& p, float s) {
            FillTopRounded(p, 0, 0, s, s - 4, 24, Color::FromBytes(150, 150, 160));
            // The same cut as in `FillTopRounded`, written out because the face needs a gradient
            // and the helper takes one colour. The box is 136 px tall, so its lower corners start
            // at 112, well below the cut at 88. The grey layer behind ends at 92 and shows as a 4
            // px lip.
            p.FillDistance(
                0, 0, s, s - 8,
                [&](Vector2 q) {
                    return std::max(Painter::RoundedRectDistance(0, 0, s, s + 40, 24, q), q.y - (s - 8));
                },
                [&](Vector2 q) {
                    return Color::Lerp(Color(1, 1, 1), Color::FromBytes(208, 208, 216), q.y / s);
                });
            FillTopRounded(p, 16, 5, s - 32, 6, 3, Color(1, 1, 1, 0.45f));
        });
    if (name == "Ribbon") {
        // The side insets of 78 hold the tails and folds, which reach 74 px in from either edge.
        // Only the plain 100 px of band between them stretches sideways.
        UiArt::Picture pic{Image(256, 128), {78, 40, 78, 40}};
        Painter p(pic.image);
        const Color dark = Color::FromBytes(150, 150, 160), face = Color::FromBytes(236, 236, 240);
        // The tails behind, folded under the band.
        for (int side = 0; side < 2; ++side) {
            // Both tails use one set of numbers: `x0` is the outer edge and `m` the direction
            // inwards. An offset of 70 gives x = 70 on the left and 256 - 70 = 186 on the right.
            const float m = side == 0 ? 1.0f : -1.0f, x0 = side == 0 ? 0.0f : 256.0f;
            // The last point is the notch: it lies 22 px in, at y = 76, halfway between 42 and
            // 110, and makes the swallowtail.
            const std::vector<Vector2> tail = {
                {x0, 42}, {x0 + m * 70, 42}, {x0 + m * 70, 110}, {x0, 110}, {x0 + m * 22, 76}};
            p.FillPolygon(tail, Ink);
            const std::vector<Vector2> inner = {{x0 + m * 5, 48},
                                                {x0 + m * 66, 48},
                                                {x0 + m * 66, 104},
                                                {x0 + m * 5, 104},
                                                {x0 + m * 27, 76}};
            p.FillPolygon(inner, dark);
            // A small dark triangle under the band's lower edge, where the tail seems to bend
            // behind it. It must be painted before the band and its shadow, which overlap it.
            const std::vector<Vector2> fold = {{x0 + m * 50, 96}, {x0 + m * 74, 96}, {x0 + m * 74, 112}};
            p.FillPolygon(fold, Ink);
        }
        p.FillRoundedRect(40, 14, 176, 86, 10, Color(0, 0, 0, 0.35f));
        p.FillRoundedRect(38, 6, 180, 86, 12, Ink);
        // The face is 6 px inside the dark band on each side. Its gradient is measured from its
        // own top, so it runs from 0 at y = 12 to 1 at y = 86, though the darker strip painted
        // next hides the last 14 px.
        p.FillDistance(
            44, 12, 212, 86, [](Vector2 q) { return Painter::RoundedRectDistance(44, 12, 168, 74, 8, q); },
            [&](Vector2 q) { return Color::Lerp(Color(1, 1, 1), face, (q.y - 12) / 74); });
        p.FillRoundedRect(44, 72, 168, 14, 6, dark);
        p.FillRoundedRect(56, 18, 144, 8, 4, Color(1, 1, 1, 0.6f));
        return pic;
    }
    if (name == "ButtonFlat")
        return Stretchable(96, 34, [](Painter& p, float s) {
            // The same build as "Button" without gradient or gloss: the face ends at 86, the body
            // at 90 and the shadow at 94.
            p.FillRoundedRect(2, 6, s - 4, s - 8, 24, Color(0, 0, 0, 0.25f));
            p.FillRoundedRect(2, 2, s - 4, s - 8, 24, Color::FromBytes(196, 196, 202));
            p.FillRoundedRect(2, 2, s - 4, s - 12, 24, Color::FromBytes(226, 226, 230));
        });
    if (name == "RoundButton") {
        UiArt::Picture pic{Image(128, 128), {}};
        Painter p(pic.image);
        // The shadow's lower edge is 70 + 58 = 128, exactly the picture's edge; a larger offset or
        // radius would be cut off.
        p.FillCircle({64, 70}, 58, Color(0, 0, 0, 0.4f));
        p.FillCircle({64, 64}, 58, Ink);
        p.FillCircle({64, 66}, 52, Color::FromBytes(190, 190, 198));
        // The face is slightly flattened and raised: it ends at y = 110 while the grey circle
        // behind goes on to 118, leaving an 8 px lip at the bottom. The box passed first only has
        // to enclose the ellipse, which spans 12 to 116 by 10 to 110.
        p.FillDistance(
            10, 10, 118, 112,
            [](Vector2 q) {
                return Painter::EllipseDistance({64, 60}, {52, 50}, q);
            },
            [](Vector2 q) {
                return Color::Lerp(Color(1, 1, 1), Color::FromBytes(222, 222, 230), q.y / 112);
            });
        p.FillEllipse({64, 30}, {30, 10}, Color(1, 1, 1, 0.55f));
        return pic;
    }
    if (name == "Pill")
        return Stretchable(64, 30, [](Painter& p, float s) {
            // Both radii are half their box's height (31 of 62, 29 of 58), so the ends are half
            // circles. The white box is 4 px shorter, and the grey shows beneath it as a lip.
            p.FillRoundedRect(1, 1, s - 2, s - 2, 31, Color::FromBytes(200, 200, 208));
            p.FillRoundedRect(1, 1, s - 2, s - 6, 29, Color(1, 1, 1));
        });
    if (name == "SwitchOn" || name == "SwitchOff") {
        const bool on = name == "SwitchOn";
        return Stretchable(96, 46, [on](Painter& p, float s) {
            const Color base = on ? Color::FromBytes(70, 186, 96) : Color::FromBytes(118, 112, 134);
            const Color deep = on ? Color::FromBytes(40, 130, 62) : Color::FromBytes(78, 72, 94);
            p.FillRoundedRect(1, 1, s - 2, s - 2, 47, Ink);
            p.FillRoundedRect(5, 5, s - 10, s - 10, 43, deep);
            // The lighter colour starts 5 px below the darker one and both end at y = 91, so the
            // dark shows only along the top and the track looks hollowed out.
            p.FillRoundedRect(5, 10, s - 10, s - 15, 40, base);
        });
    }
    if (name == "Knob") {
        UiArt::Picture pic{Image(128, 128), {}};
        Painter p(pic.image);
        p.FillCircle({64, 70}, 56, Color(0, 0, 0, 0.35f));
        p.FillCircle({64, 64}, 56, Ink);
        p.FillCircle({64, 64}, 50, Color::FromBytes(214, 210, 222));
        // Radius 46 at y = 60 and radius 50 at y = 64 both touch y = 14, so the grey shows at the
        // sides and thickens to 8 px at the bottom.
        p.FillCircle({64, 60}, 46, Color(1, 1, 1));
        return pic;
    }
    if (name == "Spinner")
        return Icon([](Sketch& s) {
            // A comet's arc: a tail that fades towards its end.
            for (int i = 0; i < 10; ++i) {
                // The dots start at the left (90°) and run clockwise over the top to the bottom
                // (-180°), covering 270° and leaving a quarter open. Along the way the radius
                // falls from 0.95 to 0.5 and the opacity from 1 to about 0.24.
                const Vector2 at = Turn({0, 3.6f}, 90.0f - i * 30.0f);
                s.Circle(at, 0.95f - i * 0.05f, Fill(Color(1, 1, 1, 1.0f - i * 0.085f)));
            }
        });
    if (name == "Play")
        return Icon([](Sketch& s) {
            s.SetOutline(5, Ink);
            s.RoundRect({-4.6f, -3.4f}, {4.6f, 3.4f}, 1.2f, Fill(Color(1, 1, 1)));
            // The outline is for the white plate only; without this reset the triangle would get
            // one too.
            s.SetOutline(0, Ink);
            s.Polygon({{-1.3f, -2.0f}, {2.4f, 0}, {-1.3f, 2.0f}}, Fill(Color::FromBytes(150, 80, 230)));
        });
    if (name == "Gift")
        return Icon([](Sketch& s) {
            s.SetOutline(5, Ink);
            const Fill red = Fill::Linear(Color::FromBytes(255, 96, 96), Color::FromBytes(196, 40, 60),
                                          {0, 1}, {0, -4.5f});
            const Fill gold = Fill::Linear(Color::FromBytes(255, 230, 120), Color::FromBytes(230, 160, 30),
                                           {0, 2}, {0, -4});
            // The bows come first so that the lid covers their lower parts. The band and knot come
            // last, with the outline off, so that they lie across box and lid without a dark line
            // at the joint.
            s.Ellipse({-1.6f, 2.7f}, {1.7f, 1.2f}, gold);
            s.Ellipse({1.6f, 2.7f}, {1.7f, 1.2f}, gold);
            s.RoundRect({-3.8f, -4.4f}, {3.8f, 0.8f}, 0.5f, red);
            s.RoundRect({-4.4f, 0.4f}, {4.4f, 2.4f}, 0.5f, red);
            s.SetOutline(0, Ink);
            s.RoundRect({-0.8f, -4.4f}, {0.8f, 2.4f}, 0.1f, gold);
            s.Circle({0, 2.5f}, 0.9f, gold);
        });
    // Splits "SoundOff" into "Sound" and the crossed-out flag. "SwitchOff" never gets here, having
    // returned above. Later branches test the full `name`, so an unknown name ending in "Off"
    // matches none of them.
    const bool off = name.ends_with("Off");
    const std::string_view base = off ? name.substr(0, name.size() - 3) : name;
    if (base == "Sound" || base == "Music" || base == "Vibrate")
        return Icon([base, off](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            if (base == "Sound") {
                s.Polygon({{-4.2f, -1.5f},
                           {-2.2f, -1.5f},
                           {0.6f, -3.8f},
                           {0.6f, 3.8f},
                           {-2.2f, 1.5f},
                           {-4.2f, 1.5f}},
                          white);
                if (!off) {
                    for (int i = 0; i < 2; ++i) {
                        const float r = 2.2f + i * 1.7f;
                        // Each wave is an arc made of straight strokes. The four here cover -30°
                        // to 30° with 4° gaps, and the two after the loop extend it to 38° either
                        // way. At radius 3.9 a gap is about 0.27 units, less than the rounded ends
                        // of 0.5 on both sides, so the arc looks unbroken.
                        for (int k = -2; k < 2; ++k)
                            s.Capsule(Turn({r, 0}, k * 16.0f + 2), Turn({r, 0}, (k + 1) * 16.0f - 2), 0.5f,
                                      white);
                        s.Capsule(Turn({r, 0}, -38), Turn({r, 0}, -30), 0.5f, white);
                        s.Capsule(Turn({r, 0}, 30), Turn({r, 0}, 38), 0.5f, white);
                    }
                }
            } else if (base == "Music") {
                s.Circle({-2.6f, -2.8f}, 1.5f, white);
                s.Circle({2.4f, -1.9f}, 1.5f, white);
                s.Capsule({-1.3f, -2.6f}, {-1.3f, 3.0f}, 0.45f, white);
                s.Capsule({3.7f, -1.7f}, {3.7f, 3.9f}, 0.45f, white);
                // The beam runs from -1.75 to 4.15, which are the stems' outer edges (-1.3 - 0.45
                // and 3.7 + 0.45), so it ends flush with them.
                s.Polygon({{-1.75f, 2.2f}, {4.15f, 3.1f}, {4.15f, 4.6f}, {-1.75f, 3.7f}}, white);
            } else {
                s.SetOutline(0, Ink);
                s.RoundRect({-2.0f, -3.8f}, {2.0f, 3.8f}, 0.8f, white);
                s.RoundRect({-1.2f, -2.6f}, {1.2f, 2.6f}, 0.3f, Fill(Color(0.35f, 0.35f, 0.42f)));
                // The step of 2 gives just -1 and 1. Multiplying by `side` mirrors the zigzag: its
                // x goes between 3.3 and 4.1 on the right and between -3.3 and -4.1 on the left.
                for (int side = -1; side <= 1; side += 2) {
                    const float x = side * 3.3f;
                    s.Capsule({x, -2.0f}, {x + side * 0.8f, -0.7f}, 0.4f, white);
                    s.Capsule({x + side * 0.8f, -0.7f}, {x, 0.6f}, 0.4f, white);
                    s.Capsule({x, 0.6f}, {x + side * 0.8f, 1.9f}, 0.4f, white);
                }
            }
            if (off) {
                // The slash is drawn last, over the finished icon. The wider dark stroke goes
                // first and leaves a rim of 0.45 units, nearly 6 px, that separates the white
                // slash from the white shape.
                s.Capsule({-4.2f, -4.2f}, {4.2f, 4.2f}, 1.0f, Fill(Ink));
                s.Capsule({-4.2f, -4.2f}, {4.2f, 4.2f}, 0.55f, white);
            }
        });
    if (name == "Highlight")
        return Stretchable(96, 32, [](Painter& p, float s) {
            p.FillDistance(
                0, 0, s, s,
                [&](Vector2 q) { return Painter::RoundedRectDistance(2, 2, s - 4, s - 4, 22, q); },
                [&](Vector2 q) {
                    // Brighter at the rim, so the flash reads as light on the tile's edge.
                    const float d = -Painter::RoundedRectDistance(2, 2, s - 4, s - 4, 22, q);
                    // `d` is the depth in pixels inside the edge. Opacity is 1 at the rim, 0.775
                    // at 7 px and a steady 0.55 from 14 px inwards. The falloff thus ends well
                    // inside the 32 px inset, and the part that stretches is uniform. The clamp
                    // also covers points just outside the edge, where `d` is negative.
                    return Color(1, 1, 1, 0.55f + 0.45f * std::clamp(1.0f - d / 14.0f, 0.0f, 1.0f));
                });
        });
    if (name == "Vignette") {
        UiArt::Picture pic{Image(128, 128), {}};
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The half pixel samples pixel centres, which keeps the picture symmetric.
                // Dividing by √2 below makes `r` about 1 in the corners and 0.71 at the middle of
                // a side.
                const float dx = (x + 0.5f) / 64.0f - 1.0f, dy = (y + 0.5f) / 64.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy) / 1.4142f;
                // Nothing changes within the inner quarter of the radius. Beyond it the square
                // makes the rise gentle at first: opacity is 0.86 in the middle, about 0.91 at the
                // middle of a side and close to 1 in the corners.
                const float t = std::clamp((r - 0.25f) / 0.75f, 0.0f, 1.0f);
                pic.image.SetPixel(x, y, Color(1, 1, 1, 0.86f + 0.14f * t * t));
            }
        return pic;
    }
    if (name == "Rays") {
        UiArt::Picture pic{Image(256, 256), {}};
        Painter p(pic.image);
        for (int i = 0; i < 14; ++i) {
            const float a = i * 360.0f / 14.0f;
            const Vector2 c{128, 128};
            // Each ray is a triangle 14° wide. With 14 of them about 25.7° apart, the gaps are
            // nearly 12° wide. The tips lie 128 px from the centre, so they stay within the
            // picture at any angle.
            const Vector2 e1 = c + Turn({0, 128}, a - 7), e2 = c + Turn({0, 128}, a + 7);
            const std::vector<Vector2> ray = {c, e1, e2};
            p.FillDistance(
                0, 0, 256, 256, [&](Vector2 q) { return Painter::PolygonDistance(ray, q); },
                [c](Vector2 q) {
                    const float r = (q - c).Length() / 128.0f;
                    return Color(1, 1, 1, 0.8f * std::clamp(1.0f - r, 0.0f, 1.0f));
                });
        }
        p.FillDistance(
            0, 0, 256, 256,
            [](Vector2 q) {
                return Painter::EllipseDistance({128, 128}, {128, 128}, q);
            },
            [](Vector2 q) {
                const float r = (q - Vector2{128, 128}).Length() / 128.0f;
                // A soft core over the point where the rays meet. The factor 1.6 brings it to zero
                // at r = 0.625, which is 80 px from the centre.
                return Color(1, 1, 1, 0.5f * std::clamp(1.0f - r * 1.6f, 0.0f, 1.0f));
            });
        return pic;
    }
    if (name == "Divider") {
        UiArt::Picture pic{Image(96, 8), {40, 0, 40, 0}};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 96; ++x) {
                const float edge = std::clamp(std::min(x, 95 - x) / 40.0f, 0.0f, 1.0f);
                const float line = y >= 2 && y < 6 ? 1.0f : 0.0f;
                pic.image.SetPixel(x, y, Color(1, 1, 1, edge * line));
            }
        return pic;
    }
    if (name == "Sparkle")
        return Icon([](Sketch& s) {
            // Points at 4.8 on the axes alternate with points at 0.9 on the diagonals, which pulls
            // the sides inwards into a four-pointed star.
            s.Polygon({{0, 4.8f},
                       {0.9f, 0.9f},
                       {4.8f, 0},
                       {0.9f, -0.9f},
                       {0, -4.8f},
                       {-0.9f, -0.9f},
                       {-4.8f, 0},
                       {-0.9f, 0.9f}},
                      Fill(Color(1, 1, 1)));
        });
    // Radius 4.9 is 62.7 px, which leaves a little over 1 px before the picture's edge for the
    // smoothed rim.
    if (name == "Circle") return Icon([](Sketch& s) { s.Circle({0, 0}, 4.9f, Fill(Color(1, 1, 1))); });
    if (name == "Ring") return Icon([](Sketch& s) { s.Ring({0, 0}, 4.4f, 0.8f, Fill(Color(1, 1, 1))); });
    // Plain white looks the same at any stretch, so 8 px are enough.
    if (name == "White") return {Image(8, 8, Color::White()), {2, 2, 2, 2}};
    // Radius 5 is half the picture, so the glow has faded out when it reaches the edge and shows
    // no cut.
    if (name == "Glow") return Icon([](Sketch& s) { s.Glow({0, 0}, 5.0f, Color(1, 1, 1)); });
    if (name == "Shadow") return Icon([](Sketch& s) { s.Glow({0, 0}, 5.0f, Color(0, 0, 0, 0.8f)); });
    if (name == "Badge")
        return Icon([](Sketch& s) {
            // The circle's 51.2 px and the 5 px outline make about 56 px, within the 64 px
            // available.
            s.SetOutline(5, Color(1, 1, 1));
            s.Circle(
                {0, 0}, 4.0f,
                Fill::Linear(Color::FromBytes(255, 90, 80), Color::FromBytes(200, 30, 40), {0, 4}, {0, -4}));
        });
    if (name == "Star")
        return Icon([](Sketch& s) {
            std::vector<Vector2> pts;
            // Even points are tips at 4.8 and odd ones notches at 2.1; 36° apart, ten of them
            // close the circle, beginning with a tip straight up.
            for (int i = 0; i < 10; ++i) pts.push_back(Turn({0, i % 2 ? 2.1f : 4.8f}, 36.0f * i));
            s.Polygon(pts, Fill(Color(1, 1, 1)));
        });
    if (name == "Lock")
        return Icon([](Sketch& s) {
            // The ring is centred on the body's top edge, so the body painted over it hides the
            // lower half and leaves the shackle.
            s.Ring({0, 1.2f}, 2.2f, 0.9f, Fill(Color(1, 1, 1)));
            s.RoundRect({-3.3f, -4.2f}, {3.3f, 1.2f}, 0.8f, Fill(Color(1, 1, 1)));
            s.Circle({0, -1.3f}, 0.8f, Fill(Color(0.3f, 0.3f, 0.35f)));
        });
    if (name == "Check")
        return Icon([](Sketch& s) {
            // The two strokes share the point {-1.0, -2.4}, where their round ends form the joint.
            s.Capsule({-3.2f, 0.2f}, {-1.0f, -2.4f}, 0.8f, Fill(Color(1, 1, 1)));
            s.Capsule({-1.0f, -2.4f}, {3.6f, 3.0f}, 0.8f, Fill(Color(1, 1, 1)));
        });
    if (name == "Close")
        return Icon([](Sketch& s) {
            s.Capsule({-3, -3}, {3, 3}, 0.9f, Fill(Color(1, 1, 1)));
            s.Capsule({-3, 3}, {3, -3}, 0.9f, Fill(Color(1, 1, 1)));
        });
    if (name == "Home")
        return Icon([](Sketch& s) {
            // The roof's base at 0.4 lies below the top of the walls at 0.9; the overlap leaves no
            // seam.
            s.Polygon({{-4.8f, 0.4f}, {0, 4.8f}, {4.8f, 0.4f}}, Fill(Color(1, 1, 1)));
            s.RoundRect({-3.4f, -4.4f}, {3.4f, 0.9f}, 0.5f, Fill(Color(1, 1, 1)));
        });
    if (name == "Sword")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            s.Polygon({{-0.7f, -1.6f}, {0.7f, -1.6f}, {0.7f, 3.6f}, {0, 4.8f}, {-0.7f, 3.6f}}, white);
            s.Capsule({-2.4f, -1.8f}, {2.4f, -1.8f}, 0.6f, white);
            s.Capsule({0, -2.2f}, {0, -4.2f}, 0.55f, white);
            s.Circle({0, -4.6f}, 0.8f, white);
        });
    if (name == "Talent")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            // Two upward chevrons, one above the other, with their peaks at y = -0.2 and 3.2.
            for (float y : {-3.2f, 0.2f}) {
                s.Capsule({-3.6f, y}, {0, y + 3.0f}, 0.8f, white);
                s.Capsule({3.6f, y}, {0, y + 3.0f}, 0.8f, white);
            }
        });
    if (name == "Summon")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            s.Polygon({{0, 4.8f}, {3.4f, 1.2f}, {0, -4.8f}, {-3.4f, 1.2f}}, white);
            s.Circle({-3.8f, 3.8f}, 0.7f, white);
            s.Circle({3.9f, -2.6f}, 0.55f, white);
        });
    if (name == "Bag")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            s.RoundRect({-4.0f, -4.2f}, {4.0f, 1.8f}, 1.0f, white);
            // The handle is centred just above the bag's top at 1.8. Its lower part falls on the
            // body, white on white, so only the arch stands out.
            s.Ring({0, 2.0f}, 2.0f, 0.7f, white);
        });
    if (name == "Calendar")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            s.RoundRect({-4.2f, -4.0f}, {4.2f, 2.6f}, 0.8f, white);
            s.Capsule({-4.2f, 3.0f}, {4.2f, 3.0f}, 0.7f, white);
            s.Capsule({-2.2f, 3.2f}, {-2.2f, 4.6f}, 0.5f, white);
            s.Capsule({2.2f, 3.2f}, {2.2f, 4.6f}, 0.5f, white);
        });
    if (name == "Screen")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            // Four strokes with shared corners rather than a filled box, so the inside of the
            // screen stays clear.
            s.Capsule({-4.4f, 3.6f}, {4.4f, 3.6f}, 0.6f, white);
            s.Capsule({-4.4f, -1.8f}, {4.4f, -1.8f}, 0.6f, white);
            s.Capsule({-4.4f, 3.6f}, {-4.4f, -1.8f}, 0.6f, white);
            s.Capsule({4.4f, 3.6f}, {4.4f, -1.8f}, 0.6f, white);
            s.Capsule({0, -1.8f}, {0, -3.8f}, 0.6f, white);
            s.Capsule({-2.4f, -4.2f}, {2.4f, -4.2f}, 0.6f, white);
        });
    if (name == "Globe")
        return Icon([](Sketch& s) {
            const Fill white(Color(1, 1, 1));
            s.Ring({0, 0}, 4.2f, 0.9f, white);
            s.Capsule({-4.0f, 0}, {4.0f, 0}, 0.4f, white);
            s.Capsule({0, -4.0f}, {0, 4.0f}, 0.4f, white);
            // The upper and lower lines end about 3.9 units from the centre (3.2 across, 2.2 up),
            // which puts their ends on the ring.
            s.Capsule({-3.2f, 2.2f}, {3.2f, 2.2f}, 0.35f, white);
            s.Capsule({-3.2f, -2.2f}, {3.2f, -2.2f}, 0.35f, white);
        });
    if (name == "Gear")
        return Icon([](Sketch& s) {
            for (int i = 0; i < 8; ++i) {
                // A tooth starts at 3.0 and its round end reaches back to 2.2, so it overlaps the
                // ring painted at 2.4 and the teeth join it without gaps.
                const Vector2 a = Turn({0, 3.0f}, 45.0f * i), b = Turn({0, 4.6f}, 45.0f * i);
                s.Capsule(a, b, 0.8f, Fill(Color(1, 1, 1)));
            }
            s.Ring({0, 0}, 2.4f, 1.8f, Fill(Color(1, 1, 1)));
        });
    // One arrow pointing right is turned to the other directions. -1 means the name is no arrow; 0
    // is a real angle, so the test below has to include it.
    const float angle = name == "ArrowRight"  ? 0.0f
                        : name == "ArrowUp"   ? 90.0f
                        : name == "ArrowLeft" ? 180.0f
                        : name == "ArrowDown" ? 270.0f
                                              : -1.0f;
    if (angle >= 0)
        return Icon([angle](Sketch& s) {
            s.Polygon({Turn({4.6f, 0}, angle), Turn({-0.4f, 4.4f}, angle), Turn({-0.4f, 1.8f}, angle),
                       Turn({-4.4f, 1.8f}, angle), Turn({-4.4f, -1.8f}, angle), Turn({-0.4f, -1.8f}, angle),
                       Turn({-0.4f, -4.4f}, angle)},
                      Fill(Color(1, 1, 1)));
        });
    // Reached by a name that matched no recipe: the caller gets a default picture, not an error.
    return {};
}

}  // namespace Mirefold::Engine
