/*
 * Writes shapes as SVG text instead of pixels, using the same design units and outline idea as
 * `Sketch` but without rotation. Each shape method converts its geometry to pixels and passes an
 * unfinished element to Emit, which appends the outline, any gradient definition and then the
 * filled shape to the body. SVG paints in document order, so the order of calls is the stacking
 * order. GetDocument wraps the body gathered so far in the root element.
 */
#include "engine/Art/SvgSketch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Mirefold::Engine {
namespace {

/// A coordinate or length with two decimals at most, independent of the locale.
std::string Number(float value) {
    char buffer[32];
    // Rounds to hundredths first; to_chars then prints exactly two decimals for the trimming below
    // to shorten.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer,
                                            std::round(value * 100.0f) / 100.0f, std::chars_format::fixed, 2);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Trims "12.50" to "12.5" and "3.00" to "3." and then "3". The test for a point leaves other
    // text alone, such as the empty string that remains after an error.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    // Small negative values round to minus zero: -0.001 prints as "-0.00" and trims to "-0".
    return text == "-0" ? "0" : text;
}

std::string Hex(Color c) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text = "#";
    for (float channel : {c.r, c.g, c.b}) {
        // The clamp keeps both digit indexes in range. A channel of 0.5 becomes 127.5, rounds to
        // 128 and gives "80". Alpha is left out; callers write it as a separate opacity attribute.
        const int byte = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

}  // namespace

/// One SVG element, built attribute by attribute.
class SvgElement {
public:
    // The tag stays open in `_text`, so an element can be copied and given more attributes before
    // Close or GetOpenTag ends it.
    explicit SvgElement(std::string_view tag) {
        _text += '<';
        _text += tag;
    }
    // The value is written as it is, without escaping, so it must hold no quotes or markup.
    // Setting a name twice would write the attribute twice, which XML forbids.
    SvgElement& Set(std::string_view name, std::string_view value) {
        _text += ' ';
        _text += name;
        _text += "=\"";
        _text += value;
        _text += '"';
        return *this;
    }
    SvgElement& Set(std::string_view name, float value) { return Set(name, Number(value)); }
    /// An opacity below 1 (an opaque colour needs none).
    SvgElement& SetOpacity(std::string_view name, float alpha) {
        return alpha < 1.0f ? Set(name, std::clamp(alpha, 0.0f, 1.0f)) : *this;
    }
    /// Appends the element, closed, and a line break to `out`.
    void Close(std::string& out) const {
        out += _text;
        out += "/>\n";
    }
    // For elements with children: the caller appends the children and must write the end tag
    // itself.
    std::string GetOpenTag() const { return _text + ">"; }

private:
    std::string _text;
};

SvgSketch::SvgSketch(int sizePx, Vector2 originPx, float pixelsPerUnit)
    : _size(sizePx), _origin(originPx), _scale(pixelsPerUnit) {}

Vector2 SvgSketch::ToPixel(Vector2 d) const {
    return {_origin.x + d.x * _scale, _origin.y - d.y * _scale};
}

// Gradients are referenced by id across the whole document, so each needs its own.
std::string SvgSketch::NextId() {
    std::string id = "g";
    id += std::to_string(_nextId++);
    return id;
}

// Returns the value for a fill or stroke attribute. A gradient is also appended to the body as a
// side effect, so call this between whole elements, not in the middle of one. For a flat fill the
// alpha is not part of the result, and Emit adds it.
std::string SvgSketch::Paint(const Fill& fill) {
    if (!fill.gradient) return Hex(fill.from);
    const std::string id = NextId();
    const Vector2 a = ToPixel(fill.start), b = ToPixel(fill.end);
    _body += "<defs>";
    // With "userSpaceOnUse" the end points are picture coordinates rather than fractions of the
    // shape's box, which matches how `Sketch` places its gradients.
    _body += SvgElement("linearGradient")
                 .Set("id", id)
                 .Set("gradientUnits", "userSpaceOnUse")
                 .Set("x1", a.x)
                 .Set("y1", a.y)
                 .Set("x2", b.x)
                 .Set("y2", b.y)
                 .GetOpenTag();
    SvgElement("stop")
        .Set("offset", "0")
        .Set("stop-color", Hex(fill.from))
        .SetOpacity("stop-opacity", fill.from.a)
        .Close(_body);
    SvgElement("stop")
        .Set("offset", "1")
        .Set("stop-color", Hex(fill.to))
        .SetOpacity("stop-opacity", fill.to.a)
        .Close(_body);
    _body += "</linearGradient></defs>\n";
    return "url(#" + id + ")";
}

void SvgSketch::Emit(const SvgElement& geometry, float lineWidth, const Fill& fill) {
    // `Sketch` paints the outline as a band around the shape, under it: for an area shape that is
    // the same shape stroked twice the outline's width with round joins; for a line shape (a
    // stroke of `lineWidth`), a wider stroke.
    const bool line = lineWidth > 0;
    const std::string ink = Hex(_outlineColor);
    if (_outlineWidth > 0) {
        SvgElement outline = geometry;
        outline.Set("fill", line ? "none" : ink)
            .SetOpacity("fill-opacity", line ? 1.0f : _outlineColor.a)
            .Set("stroke", ink)
            .SetOpacity("stroke-opacity", _outlineColor.a)
            .Set("stroke-width", lineWidth + 2 * _outlineWidth)
            .Set("stroke-linejoin", "round")
            .Set("stroke-linecap", "round")
            .Close(_body);
    }
    const std::string paint = Paint(fill);
    // A gradient carries its alpha in its stops, so applying one here as well would fade it twice.
    const float alpha = fill.gradient ? 1.0f : fill.from.a;
    SvgElement shape = geometry;
    if (line) {
        shape.Set("fill", "none")
            .Set("stroke", paint)
            .SetOpacity("stroke-opacity", alpha)
            .Set("stroke-width", lineWidth)
            .Set("stroke-linecap", "round");
    } else {
        shape.Set("fill", paint).SetOpacity("fill-opacity", alpha);
    }
    shape.Close(_body);
}

// Fewer than three points draw nothing, as in `Sketch`.
void SvgSketch::Polygon(std::span<const Vector2> points, const Fill& fill) {
    if (points.size() < 3) return;
    std::string list;
    for (Vector2 p : points) {
        const Vector2 q = ToPixel(p);
        if (!list.empty()) list += ' ';
        list += Number(q.x);
        list += ',';
        list += Number(q.y);
    }
    SvgElement polygon("polygon");
    polygon.Set("points", list);
    Emit(polygon, 0, fill);
}

void SvgSketch::Ellipse(Vector2 center, Vector2 radii, const Fill& fill) {
    const Vector2 c = ToPixel(center);
    SvgElement ellipse("ellipse");
    ellipse.Set("cx", c.x).Set("cy", c.y).Set("rx", radii.x * _scale).Set("ry", radii.y * _scale);
    Emit(ellipse, 0, fill);
}

void SvgSketch::RoundRect(Vector2 min, Vector2 max, float radius, const Fill& fill) {
    // SVG places a rectangle by its top-left corner with y down, which in y-up design units is
    // min.x and max.y. With origin (50, 50) and scale 10, a box from (-2, -1) to (2, 1) starts at
    // (30, 40) and measures 40 by 20.
    const Vector2 topLeft = ToPixel({min.x, max.y});
    SvgElement rect("rect");
    rect.Set("x", topLeft.x)
        .Set("y", topLeft.y)
        .Set("width", (max.x - min.x) * _scale)
        .Set("height", (max.y - min.y) * _scale)
        .Set("rx", radius * _scale);
    Emit(rect, 0, fill);
}

void SvgSketch::Capsule(Vector2 a, Vector2 b, float radius, const Fill& fill) {
    const Vector2 p = ToPixel(a), q = ToPixel(b);
    SvgElement line("line");
    line.Set("x1", p.x).Set("y1", p.y).Set("x2", q.x).Set("y2", q.y);
    // A stroke twice the radius wide with round caps covers the same area as the capsule.
    Emit(line, 2 * radius * _scale, fill);
}

void SvgSketch::Ring(Vector2 center, float radius, float thickness, const Fill& fill) {
    const Vector2 c = ToPixel(center);
    SvgElement circle("circle");
    circle.Set("cx", c.x).Set("cy", c.y).Set("r", radius * _scale);
    // The stroke is centred on the circle, so it reaches half the thickness to each side of the
    // radius.
    Emit(circle, thickness * _scale, fill);
}

void SvgSketch::Glow(Vector2 center, float radius, Color color) {
    // `Sketch` fades the glow with the square of the distance left; a few stops follow that curve.
    const std::string id = NextId();
    const Vector2 c = ToPixel(center);
    _body += "<defs>";
    _body += SvgElement("radialGradient")
                 .Set("id", id)
                 .Set("gradientUnits", "userSpaceOnUse")
                 .Set("cx", c.x)
                 .Set("cy", c.y)
                 .Set("r", radius * _scale)
                 .GetOpenTag();
    for (int stop = 0; stop <= 4; ++stop) {
        const float t = static_cast<float>(stop) / 4.0f;
        SvgElement("stop")
            .Set("offset", t)
            .Set("stop-color", Hex(color))
            .Set("stop-opacity", color.a * (1 - t) * (1 - t))
            .Close(_body);
    }
    _body += "</radialGradient></defs>\n";
    SvgElement("circle")
        .Set("cx", c.x)
        .Set("cy", c.y)
        .Set("r", radius * _scale)
        .Set("fill", "url(#" + id + ")")
        .Close(_body);
}

// Leaves the body unchanged, so it can be called again after more shapes are added. The viewBox
// equals the pixel size, so one SVG unit is one pixel as computed by ToPixel.
std::string SvgSketch::GetDocument() const {
    const std::string size = std::to_string(_size);
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    document += SvgElement("svg")
                    .Set("xmlns", "http://www.w3.org/2000/svg")
                    .Set("width", size)
                    .Set("height", size)
                    .Set("viewBox", "0 0 " + size + " " + size)
                    .GetOpenTag();
    document += '\n';
    document += _body;
    document += "</svg>\n";
    return document;
}

}  // namespace Mirefold::Engine
