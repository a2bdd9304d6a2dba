#include "engine/Art/UiArt.h"

#include "engine/Art/Sketch.h"

#include <cmath>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr Color Ink = Color(0.07f, 0.07f, 0.10f, 1.0f);

UiArt::Picture Stretchable(int size, float inset, const std::function<void(Painter&, float)>& paint) {
    UiArt::Picture p{Image(size, size), {inset, inset, inset, inset}};
    Painter painter(p.image);
    paint(painter, static_cast<float>(size));
    return p;
}

UiArt::Picture Icon(const std::function<void(Sketch&)>& paint) {
    UiArt::Picture p{Image(128, 128), {}};
    Sketch s(p.image, {64, 64}, 12.8f);  // 10 × 10 design units
    s.SetOutline(0, Ink);
    paint(s);
    return p;
}

Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

const std::vector<std::string_view>& UiArt::GetNames() {
    static const std::vector<std::string_view> names = {
        "Panel", "PanelDark", "Button",     "Tile",    "Frame",     "Bar",   "BarFill", "Circle",
        "Ring",  "White",     "Glow",       "Badge",   "Star",      "Lock",  "Check",   "Close",
        "Gear",  "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Shadow"};
    return names;
}

UiArt::Picture UiArt::Paint(std::string_view name) {
    if (name == "Panel")
        return Stretchable(96, 32, [](Painter& p, float s) {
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
            p.FillRoundedRect(2, 8, s - 4, s - 10, 24, Color(0, 0, 0, 0.45f));
            p.FillRoundedRect(2, 2, s - 4, s - 10, 24, Color::FromBytes(205, 205, 210));
            p.FillDistance(
                2, 2, s - 2, s - 12,
                [&](Vector2 q) { return Painter::RoundedRectDistance(2, 2, s - 4, s - 14, 24, q); },
                [&](Vector2 q) {
                    return Color::Lerp(Color(1, 1, 1), Color::FromBytes(226, 226, 232), q.y / s);
                });
            p.FillRoundedRect(14, 8, s - 28, 10, 5, Color(1, 1, 1, 0.6f));
        });
    if (name == "Tile")
        return Stretchable(
            96, 26, [](Painter& p, float s) { p.FillRoundedRect(2, 2, s - 4, s - 4, 18, Color(1, 1, 1)); });
    if (name == "Frame")
        return Stretchable(96, 26, [](Painter& p, float s) {
            p.StrokeRoundedRect(4, 4, s - 8, s - 8, 16, 6, Color(1, 1, 1));
        });
    if (name == "Bar")
        return Stretchable(64, 28, [](Painter& p, float s) {
            p.FillRoundedRect(1, 1, s - 2, s - 2, 28, Color::FromBytes(20, 22, 30, 230));
            p.StrokeRoundedRect(2, 2, s - 4, s - 4, 27, 2, Color::FromBytes(255, 255, 255, 120));
        });
    if (name == "BarFill")
        return Stretchable(64, 28, [](Painter& p, float s) {
            p.FillRoundedRect(5, 5, s - 10, s - 10, 24, Color(1, 1, 1));
            p.FillRoundedRect(12, 9, s - 24, 8, 4, Color(1, 1, 1, 0.5f));
        });
    if (name == "Circle") return Icon([](Sketch& s) { s.Circle({0, 0}, 4.9f, Fill(Color(1, 1, 1))); });
    if (name == "Ring") return Icon([](Sketch& s) { s.Ring({0, 0}, 4.4f, 0.8f, Fill(Color(1, 1, 1))); });
    if (name == "White") return {Image(8, 8, Color::White()), {2, 2, 2, 2}};
    if (name == "Glow") return Icon([](Sketch& s) { s.Glow({0, 0}, 5.0f, Color(1, 1, 1)); });
    if (name == "Shadow") return Icon([](Sketch& s) { s.Glow({0, 0}, 5.0f, Color(0, 0, 0, 0.8f)); });
    if (name == "Badge")
        return Icon([](Sketch& s) {
            s.SetOutline(5, Color(1, 1, 1));
            s.Circle(
                {0, 0}, 4.0f,
                Fill::Linear(Color::FromBytes(255, 90, 80), Color::FromBytes(200, 30, 40), {0, 4}, {0, -4}));
        });
    if (name == "Star")
        return Icon([](Sketch& s) {
            std::vector<Vector2> pts;
            for (int i = 0; i < 10; ++i) pts.push_back(Turn({0, i % 2 ? 2.1f : 4.8f}, 36.0f * i));
            s.Polygon(pts, Fill(Color(1, 1, 1)));
        });
    if (name == "Lock")
        return Icon([](Sketch& s) {
            s.Ring({0, 1.2f}, 2.2f, 0.9f, Fill(Color(1, 1, 1)));
            s.RoundRect({-3.3f, -4.2f}, {3.3f, 1.2f}, 0.8f, Fill(Color(1, 1, 1)));
            s.Circle({0, -1.3f}, 0.8f, Fill(Color(0.3f, 0.3f, 0.35f)));
        });
    if (name == "Check")
        return Icon([](Sketch& s) {
            s.Capsule({-3.2f, 0.2f}, {-1.0f, -2.4f}, 0.8f, Fill(Color(1, 1, 1)));
            s.Capsule({-1.0f, -2.4f}, {3.6f, 3.0f}, 0.8f, Fill(Color(1, 1, 1)));
        });
    if (name == "Close")
        return Icon([](Sketch& s) {
            s.Capsule({-3, -3}, {3, 3}, 0.9f, Fill(Color(1, 1, 1)));
            s.Capsule({-3, 3}, {3, -3}, 0.9f, Fill(Color(1, 1, 1)));
        });
    if (name == "Gear")
        return Icon([](Sketch& s) {
            for (int i = 0; i < 8; ++i) {
                const Vector2 a = Turn({0, 3.0f}, 45.0f * i), b = Turn({0, 4.6f}, 45.0f * i);
                s.Capsule(a, b, 0.8f, Fill(Color(1, 1, 1)));
            }
            s.Ring({0, 0}, 2.4f, 1.8f, Fill(Color(1, 1, 1)));
        });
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
    return {};
}

}  // namespace Mirefold::Engine
