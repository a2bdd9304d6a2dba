#include "engine/Art/SvgSketch.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Mirefold::Engine {
namespace {

/// A coordinate or length with two decimals at most, independent of the locale.
std::string Number(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer,
                                            std::round(value * 100.0f) / 100.0f, std::chars_format::fixed, 2);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

std::string Hex(Color c) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text = "#";
    for (float channel : {c.r, c.g, c.b}) {
        const int byte = static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        text += Digits[byte >> 4];
        text += Digits[byte & 15];
    }
    return text;
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Opacity(const char* name, float alpha) {
    return alpha < 1.0f ? Attribute(name, Number(std::clamp(alpha, 0.0f, 1.0f))) : "";
}

}  // namespace

SvgSketch::SvgSketch(int sizePx, Vector2 originPx, float pixelsPerUnit)
    : _size(sizePx), _origin(originPx), _scale(pixelsPerUnit) {}

Vector2 SvgSketch::ToPixel(Vector2 d) const {
    return {_origin.x + d.x * _scale, _origin.y - d.y * _scale};
}

std::string SvgSketch::Paint(const Fill& fill, const char* opacityAttribute) {
    if (!fill.gradient) return "\"" + Hex(fill.from) + "\"" + Opacity(opacityAttribute, fill.from.a);
    const std::string id = "g" + std::to_string(_nextId++);
    const Vector2 a = ToPixel(fill.start), b = ToPixel(fill.end);
    _body += "<defs><linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"" +
             Attribute("x1", Number(a.x)) + Attribute("y1", Number(a.y)) + Attribute("x2", Number(b.x)) +
             Attribute("y2", Number(b.y)) + ">";
    for (const auto& [offset, color] : {std::pair{"0", fill.from}, std::pair{"1", fill.to}}) {
        _body += std::string("<stop offset=\"") + offset + "\"" + Attribute("stop-color", Hex(color)) +
                 Opacity("stop-opacity", color.a) + "/>";
    }
    _body += "</linearGradient></defs>\n";
    return "\"url(#" + id + ")\"";
}

void SvgSketch::Emit(const std::string& element, const std::string& paint, const std::string& outline) {
    if (_outlineWidth > 0) _body += element + outline + "/>\n";
    _body += element + paint + "/>\n";
}

void SvgSketch::Polygon(std::span<const Vector2> points, const Fill& fill) {
    if (points.size() < 3) return;
    std::string list;
    for (Vector2 p : points) {
        const Vector2 q = ToPixel(p);
        list += (list.empty() ? "" : " ") + Number(q.x) + "," + Number(q.y);
    }
    // An area shape: its outline is the same shape stroked twice the outline's width, with round
    // joins, which is the band `Sketch` paints around it.
    const std::string ink = Hex(_outlineColor);
    Emit("<polygon" + Attribute("points", list), " fill=" + Paint(fill, "fill-opacity"),
         Attribute("fill", ink) + Opacity("fill-opacity", _outlineColor.a) + Attribute("stroke", ink) +
             Opacity("stroke-opacity", _outlineColor.a) +
             Attribute("stroke-width", Number(2 * _outlineWidth)) + Attribute("stroke-linejoin", "round"));
}

void SvgSketch::Ellipse(Vector2 center, Vector2 radii, const Fill& fill) {
    const Vector2 c = ToPixel(center);
    const std::string ink = Hex(_outlineColor);
    Emit("<ellipse" + Attribute("cx", Number(c.x)) + Attribute("cy", Number(c.y)) +
             Attribute("rx", Number(radii.x * _scale)) + Attribute("ry", Number(radii.y * _scale)),
         " fill=" + Paint(fill, "fill-opacity"),
         Attribute("fill", ink) + Opacity("fill-opacity", _outlineColor.a) + Attribute("stroke", ink) +
             Opacity("stroke-opacity", _outlineColor.a) +
             Attribute("stroke-width", Number(2 * _outlineWidth)));
}

void SvgSketch::RoundRect(Vector2 min, Vector2 max, float radius, const Fill& fill) {
    const Vector2 topLeft = ToPixel({min.x, max.y});
    const std::string ink = Hex(_outlineColor);
    Emit("<rect" + Attribute("x", Number(topLeft.x)) + Attribute("y", Number(topLeft.y)) +
             Attribute("width", Number((max.x - min.x) * _scale)) +
             Attribute("height", Number((max.y - min.y) * _scale)) + Attribute("rx", Number(radius * _scale)),
         " fill=" + Paint(fill, "fill-opacity"),
         Attribute("fill", ink) + Opacity("fill-opacity", _outlineColor.a) + Attribute("stroke", ink) +
             Opacity("stroke-opacity", _outlineColor.a) +
             Attribute("stroke-width", Number(2 * _outlineWidth)) + Attribute("stroke-linejoin", "round"));
}

void SvgSketch::Capsule(Vector2 a, Vector2 b, float radius, const Fill& fill) {
    // A line shape: the capsule is a round-capped stroke, its outline a wider one under it.
    const Vector2 p = ToPixel(a), q = ToPixel(b);
    const std::string ink = Hex(_outlineColor);
    Emit("<line" + Attribute("x1", Number(p.x)) + Attribute("y1", Number(p.y)) +
             Attribute("x2", Number(q.x)) + Attribute("y2", Number(q.y)) +
             Attribute("stroke-linecap", "round"),
         Attribute("stroke-width", Number(2 * radius * _scale)) + " stroke=" + Paint(fill, "stroke-opacity"),
         Attribute("stroke-width", Number(2 * (radius * _scale + _outlineWidth))) + Attribute("stroke", ink) +
             Opacity("stroke-opacity", _outlineColor.a));
}

void SvgSketch::Ring(Vector2 center, float radius, float thickness, const Fill& fill) {
    const Vector2 c = ToPixel(center);
    const std::string ink = Hex(_outlineColor);
    Emit("<circle" + Attribute("cx", Number(c.x)) + Attribute("cy", Number(c.y)) +
             Attribute("r", Number(radius * _scale)) + Attribute("fill", "none"),
         Attribute("stroke-width", Number(thickness * _scale)) + " stroke=" + Paint(fill, "stroke-opacity"),
         Attribute("stroke-width", Number(thickness * _scale + 2 * _outlineWidth)) +
             Attribute("stroke", ink) + Opacity("stroke-opacity", _outlineColor.a));
}

void SvgSketch::Glow(Vector2 center, float radius, Color color) {
    // `Sketch` fades the glow with the square of the distance left; a few stops follow that curve.
    const std::string id = "g" + std::to_string(_nextId++);
    const Vector2 c = ToPixel(center);
    _body += "<defs><radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\"" +
             Attribute("cx", Number(c.x)) + Attribute("cy", Number(c.y)) +
             Attribute("r", Number(radius * _scale)) + ">";
    for (int stop = 0; stop <= 4; ++stop) {
        const float t = static_cast<float>(stop) / 4.0f;
        _body += "<stop" + Attribute("offset", Number(t)) + Attribute("stop-color", Hex(color)) +
                 Attribute("stop-opacity", Number(color.a * (1 - t) * (1 - t))) + "/>";
    }
    _body += "</radialGradient></defs>\n";
    _body += "<circle" + Attribute("cx", Number(c.x)) + Attribute("cy", Number(c.y)) +
             Attribute("r", Number(radius * _scale)) + Attribute("fill", "url(#" + id + ")") + "/>\n";
}

std::string SvgSketch::GetDocument() const {
    const std::string size = std::to_string(_size);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"" +
           Attribute("width", size) + Attribute("height", size) +
           Attribute("viewBox", "0 0 " + size + " " + size) + ">\n" + _body + "</svg>\n";
}

}  // namespace Mirefold::Engine
