/*
 * Turns a sprite or a flat colour into rectangles or triangles in the shared mesh. The setters
 * only store state, and of these the sprite and its size switch also mark the layout dirty, since
 * fill and slicing never change the measured size. Build works out the box and its texture
 * coordinates, then either hands a partial radial fill to BuildRadial or lays out up to nine cells
 * and cuts each to the filled span. Both paths end in one flush, because everything an image draws
 * shares one texture.
 */
#include "engine/UI/Graphic.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Engine::UI {
namespace {

constexpr float Pi = 3.14159265358979f;

// A piece of the picture with its texture coordinates. The v of `uv1` is usually smaller than that
// of `uv0`, since v falls as y rises; CutCell interpolates between them, so either direction
// works.
struct Cell {
    Rect box;
    Vector2 uv0, uv1;  // at the box's bottom-left and top-right
};

/// Cuts `cell` to `[lo, hi]` along x (`vertical` false) or y; false when nothing is left.
bool CutCell(Cell& cell, float lo, float hi, bool vertical) {
    const float a = vertical ? cell.box.y : cell.box.x;
    const float b = vertical ? cell.box.YMax() : cell.box.XMax();
    const float na = std::max(a, lo), nb = std::min(b, hi);
    // Also drops cells of zero size, so `span` below is above zero.
    if (nb <= na) return false;
    float& u0 = vertical ? cell.uv0.y : cell.uv0.x;
    float& u1 = vertical ? cell.uv1.y : cell.uv1.x;
    const float span = b - a;
    const float t0 = (na - a) / span, t1 = (nb - a) / span;
    // `u0` and `u1` refer into the cell, so the old values are copied before the first write. A
    // box from 0 to 100 with u from 0.2 to 0.6, cut to [0, 25], ends at u = 0.2 + 0.4 * 0.25 =
    // 0.3.
    const float w0 = u0, w1 = u1;
    u0 = w0 + (w1 - w0) * t0;
    u1 = w0 + (w1 - w0) * t1;
    if (vertical) {
        cell.box.y = na;
        cell.box.height = nb - na;
    } else {
        cell.box.x = na;
        cell.box.width = nb - na;
    }
    return true;
}

}  // namespace

void Image::SetSprite(Sprite sprite) {
    _sprite = std::move(sprite);
    if (_useSpriteSize) MarkLayoutDirty();
}

void Image::SetFill(FillMethod method, int origin, bool clockwise) {
    _fill = method;
    // The clamp keeps the origin a valid index into the four start angles of BuildRadial. Linear
    // fills only test for 1, so 2 and 3 act like 0 there.
    _fillOrigin = std::clamp(origin, 0, 3);
    _clockwise = clockwise;
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, so anything not finite becomes 0, positive infinity
    // included.
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetUseSpriteSize(bool use) {
    if (_useSpriteSize == use) return;
    _useSpriteSize = use;
    MarkLayoutDirty();
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRect();
    if (!rect || !_sprite.IsValid()) return;
    const PixelRect r = _sprite.GetRect();
    rect->SetSize({static_cast<float>(r.width), static_cast<float>(r.height)});
}

LayoutSizes Image::MeasureContent(int axis, float) {
    if (!_useSpriteSize || !_sprite.IsValid()) return {};
    const PixelRect r = _sprite.GetRect();
    return {0, static_cast<float>(axis == 0 ? r.width : r.height), 0};
}

void Image::Build(DrawContext& context, RectTransform& rect) {
    Rect box = rect.GetLocalRect();
    if (box.IsEmpty()) return;
    if (_fill != FillMethod::None && _fillAmount <= 0) return;
    UIMesh& mesh = context.mesh;

    // Texture rows count from the top while the box's y goes up, so the bottom-left corner has the
    // larger v. A 32 × 32 sprite at (0, 0) of a 64 × 64 texture gets uv0 = (0, 0.5) and uv1 =
    // (0.5, 0).
    Vector2 uv0{0, 1}, uv1{1, 0};
    const bool textured = _sprite.IsValid();
    SpriteBorder border;
    if (textured) {
        const PixelRect r = _sprite.GetRect();
        const float tw = static_cast<float>(std::max(_sprite.texture.GetWidth(), 1));
        const float th = static_cast<float>(std::max(_sprite.texture.GetHeight(), 1));
        uv0 = {r.x / tw, (r.y + r.height) / th};
        uv1 = {(r.x + r.width) / tw, r.y / th};
        if (_sliced) border = _sprite.border;
        if (_preserveAspect && border.IsZero() && r.width > 0 && r.height > 0) {
            const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
            // A box wider than the picture loses width, otherwise height. A square sprite in a 200
            // × 100 box becomes 100 wide and moves right by 50.
            if (box.width / box.height > aspect) {
                const float w = box.height * aspect;
                box.x += (box.width - w) * 0.5f;
                box.width = w;
            } else {
                const float h = box.width / aspect;
                box.y += (box.height - h) * 0.5f;
                box.height = h;
            }
        }
    }

    // Only a partial sweep goes this way, and it stretches the picture whole without its border. A
    // full one falls through and is drawn like an unfilled image, nine-sliced if it has a border.
    if (_fill == FillMethod::Radial) {
        if (_fillAmount < 1) {
            BuildRadial(context, box, uv0, uv1);
            return;
        }
    }

    Cell cells[9];
    int count = 0;
    if (border.IsZero()) {
        cells[count++] = {box, uv0, uv1};
    } else {
        const float tw = static_cast<float>(std::max(_sprite.texture.GetWidth(), 1));
        const float th = static_cast<float>(std::max(_sprite.texture.GetHeight(), 1));
        float l = border.left * _borderScale, r = border.right * _borderScale;
        float b = border.bottom * _borderScale, t = border.top * _borderScale;
        // Borders too wide for the box shrink in proportion instead of overlapping: 30 and 10 in a
        // width of 20 become 15 and 5, leaving no middle column.
        if (l + r > box.width && l + r > 0) {
            const float k = box.width / (l + r);
            l *= k;
            r *= k;
        }
        if (b + t > box.height && b + t > 0) {
            const float k = box.height / (b + t);
            b *= k;
            t *= k;
        }
        const float xs[4] = {box.x, box.x + l, box.XMax() - r, box.XMax()};
        const float ys[4] = {box.y, box.y + b, box.YMax() - t, box.YMax()};
        // The texture cuts use the border in picture pixels, untouched by `_borderScale` or the
        // shrinking above, so the same part of the picture lands in a smaller or larger cell.
        const float us[4] = {uv0.x, uv0.x + border.left / tw, uv1.x - border.right / tw, uv1.x};
        const float vs[4] = {uv0.y, uv0.y - border.bottom / th, uv1.y + border.top / th, uv1.y};
        // Columns and rows without size are skipped, so a sprite with only left and right borders
        // gives three cells, not nine.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    cells[count++] = {{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                      {us[i], vs[j]},
                                      {us[i + 1], vs[j + 1]}};
    }

    const bool cut = (_fill == FillMethod::Horizontal || _fill == FillMethod::Vertical) && _fillAmount < 1;
    const bool vertical = _fill == FillMethod::Vertical;
    const float span = vertical ? box.height : box.width;
    const float start = vertical ? box.y : box.x;
    // The fill reveals the picture rather than squeezing it. For a box from -100 to 100 filled to
    // 0.25, origin 0 keeps -100 to -50 and origin 1 keeps 50 to 100.
    const float lo = _fillOrigin == 1 ? start + span * (1 - _fillAmount) : start;
    const float hi = _fillOrigin == 1 ? start + span : start + span * _fillAmount;
    for (int i = 0; i < count; ++i) {
        Cell cell = cells[i];
        if (cut && !CutCell(cell, lo, hi, vertical)) continue;
        mesh.AddRect(cell.box, cell.uv0, cell.uv1);
    }
    mesh.Flush(context.list, context.key, textured ? _sprite.texture : Texture{});
}

// Draws the sweep as a fan of triangles around the box's centre, with outer points on the box's
// edge. Build has already ruled out an empty box, which the divisions in `uvAt` rely on.
void Image::BuildRadial(DrawContext& context, const Rect& box, Vector2 uv0, Vector2 uv1) {
    const Vector2 c = box.Center();
    const float hw = box.width * 0.5f, hh = box.height * 0.5f;
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv0.x + (p.x - box.x) / box.width * (uv1.x - uv0.x),
                       uv0.y + (p.y - box.y) / box.height * (uv1.y - uv0.y)};
    };
    auto edgePoint = [&](float degrees) {
        const float r = degrees * Pi / 180.0f;
        const float dx = std::cos(r), dy = std::sin(r);
        // Distance along the ray to the vertical and the horizontal sides; the nearer one is where
        // it leaves the box. A ray almost parallel to a side gets a huge distance instead of a
        // division by nearly zero.
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    static constexpr float Starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = Starts[_fillOrigin];
    const float sweep = 360.0f * _fillAmount;
    // Angles grow counter-clockwise with y up, so a clockwise sweep counts down.
    const float direction = _clockwise ? -1.0f : 1.0f;
    const float corner = std::atan2(hh, hw) * 180.0f / Pi;
    const float corners[4] = {corner, 180.0f - corner, -180.0f + corner, -corner};

    // The angles met along the sweep: its start, the corners inside it in order, its end.
    float angles[6];
    int count = 0;
    angles[count++] = 0.0f;  // offsets from `start` along the sweep
    float inside[4];
    int n = 0;
    // A triangle spanning a corner would cut it off, so each corner inside the sweep becomes a
    // point of the fan. In a square box, a quarter clockwise from the top (90) meets the corner at
    // 45 with offset 45; the one at 135 gives -45, wrapped to 315, which is beyond the sweep of
    // 90.
    for (float a : corners) {
        float offset = std::fmod((a - start) * direction, 360.0f);
        if (offset < 0) offset += 360.0f;
        if (offset > 0 && offset < sweep) inside[n++] = offset;
    }
    // The corners are listed by angle, not by distance from the start, so they are sorted before
    // neighbouring points are joined.
    for (int i = 1; i < n; ++i)  // at most four
        for (int j = i; j > 0 && inside[j - 1] > inside[j]; --j) std::swap(inside[j - 1], inside[j]);
    for (int i = 0; i < n; ++i) angles[count++] = inside[i];
    angles[count++] = sweep;

    UIMesh& mesh = context.mesh;
    for (int i = 0; i + 1 < count; ++i) {
        const Vector2 p0 = edgePoint(start + direction * angles[i]);
        const Vector2 p1 = edgePoint(start + direction * angles[i + 1]);
        // Counter-clockwise winding is not needed: triangles are drawn both ways.
        const Vector2 points[3] = {c, p0, p1};
        const Vector2 uvs[3] = {uvAt(c), uvAt(p0), uvAt(p1)};
        mesh.AddPolygon(points, uvs);
    }
    mesh.Flush(context.list, context.key, _sprite.IsValid() ? _sprite.texture : Texture{});
}

}  // namespace Mirefold::Engine::UI
