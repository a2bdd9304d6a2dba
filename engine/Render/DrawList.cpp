/*
 * Collects a frame's geometry as items over shared vertex and index arrays, then works out the
 * order to draw them in. Ready-made meshes are appended whole, while sprites, lines and filled
 * shapes open an item, append geometry and close it, which fills in counts and depth. Filled
 * outlines are built in a shared scratch buffer and turned into a triangle fan. Indices are stored
 * relative to their item's first vertex, so whoever draws an item must add that offset. Only one
 * item can be open at a time, and it is the last in the list.
 */
#include "engine/Render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Mirefold::Engine {
namespace {

constexpr float Pi = 3.14159265358979f;

/// One cell of a sprite: a local rectangle and its texture coordinates.
struct Cell {
    float x0, y0, x1, y1;  // local, y up
    float u0, v0, u1, v1;  // v0 at y0 (bottom)
};

/// Cuts a cell at the fill limit; false when nothing of it shows.
bool ClipCell(Cell& c, float limit, bool vertical) {
    float& lo = vertical ? c.y0 : c.x0;
    float& hi = vertical ? c.y1 : c.x1;
    float& tlo = vertical ? c.v0 : c.u0;
    float& thi = vertical ? c.v1 : c.u1;
    if (lo >= limit) return false;
    if (hi > limit) {
        // This must come before hi is changed, since it divides by the uncut length. That length
        // is positive here because lo < limit < hi.
        thi = tlo + (thi - tlo) * (limit - lo) / (hi - lo);
        hi = limit;
    }
    return true;
}

/// The cells of a sprite drawn at `size` with its bottom-left at `origin`; `borderScale` turns
/// border pixels into local units.
struct Cells {
    // Nine is enough: a sprite yields either one cell or at most a 3 by 3 grid. Push does no
    // bounds check.
    Cell cells[9];
    int count = 0;
    void Push(const Cell& c) { cells[count++] = c; }
};

Cells SpriteCells(const Sprite& sprite, Vector2 origin, Vector2 size, float borderScale) {
    Cells out;
    const PixelRect r = sprite.GetRect();
    // At least 1, so the divisions below stay defined for a texture reporting zero size.
    const float tw = static_cast<float>(std::max(sprite.texture.GetWidth(), 1));
    const float th = static_cast<float>(std::max(sprite.texture.GetHeight(), 1));
    const float u0 = r.x / tw, u1 = (r.x + r.width) / tw;
    // Texture rows count down from the top while local y goes up, so the bottom edge has the
    // larger v.
    const float vTop = r.y / th, vBottom = (r.y + r.height) / th;
    if (sprite.border.IsZero()) {
        out.Push({origin.x, origin.y, origin.x + size.x, origin.y + size.y, u0, vBottom, u1, vTop});
        return out;
    }

    const SpriteBorder& b = sprite.border;
    float l = b.left * borderScale, rt = b.right * borderScale, bt = b.bottom * borderScale,
          tp = b.top * borderScale;
    // Borders wider than the drawn size shrink together, keeping their proportion. Borders of 30
    // and 90 on a width of 60 give k = 0.5, so 15 and 45, and the middle column vanishes.
    if (l + rt > size.x && l + rt > 0) {
        const float k = size.x / (l + rt);
        l *= k;
        rt *= k;
    }
    if (bt + tp > size.y && bt + tp > 0) {
        const float k = size.y / (bt + tp);
        bt *= k;
        tp *= k;
    }
    const float xs[4] = {origin.x, origin.x + l, origin.x + size.x - rt, origin.x + size.x};
    const float ys[4] = {origin.y, origin.y + bt, origin.y + size.y - tp, origin.y + size.y};
    // Texture cuts use the unscaled border pixels, so shrunken borders show their whole artwork
    // squeezed instead of cropped.
    const float us[4] = {u0, u0 + b.left / tw, u1 - b.right / tw, u1};
    const float vs[4] = {vBottom, vBottom - b.bottom / th, vTop + b.top / th, vTop};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                out.Push({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
    return out;
}

}  // namespace

// The scratch buffer is left out because the shapes that use it clear it first.
void DrawList::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

// Indices are copied unchanged and so stay relative to the item's first vertex. The spans must not
// point into this list's own arrays, which may reallocate while being appended to.
void DrawList::AddMesh(const DrawKey& key, const Texture& texture, std::span<const DrawVertex> vertices,
                       std::span<const std::uint32_t> indices) {
    // Also keeps the depth average below from dividing by zero.
    if (vertices.empty() || indices.empty()) return;
    DrawItem item;
    item.key = key;
    item.texture = texture;
    item.sequence = static_cast<std::uint32_t>(_items.size());
    item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    item.vertexCount = static_cast<std::uint32_t>(vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(_indices.size());
    item.indexCount = static_cast<std::uint32_t>(indices.size());
    float z = 0;
    for (const DrawVertex& v : vertices) z += v.position.z;
    item.depth = z / static_cast<float>(vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    _items.push_back(std::move(item));
}

// Opens an item by recording where its geometry will start. Nothing else may be added to the list
// until EndItem, because PushQuad and EndItem both act on the last item.
void DrawList::BeginItem(const DrawKey& key, const Texture& texture) {
    DrawItem item;
    item.key = key;
    item.texture = texture;
    item.sequence = static_cast<std::uint32_t>(_items.size());
    item.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    item.firstIndex = static_cast<std::uint32_t>(_indices.size());
    _items.push_back(std::move(item));
}

void DrawList::PushQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    // Relative to the open item: if it starts at vertex 100 and already has one quad, base is 4
    // and the indices are 4, 5, 6, 4, 6, 7.
    const std::uint32_t base = static_cast<std::uint32_t>(_vertices.size()) - _items.back().firstVertex;
    _vertices.insert(_vertices.end(), {a, b, c, d});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawList::EndItem() {
    DrawItem& item = _items.back();
    item.vertexCount = static_cast<std::uint32_t>(_vertices.size()) - item.firstVertex;
    item.indexCount = static_cast<std::uint32_t>(_indices.size()) - item.firstIndex;
    // A sprite whose cells were all clipped away, for example at a fill of 0, leaves no item
    // behind. PushQuad adds vertices and indices together, so no stray vertices remain either.
    if (item.indexCount == 0) {
        _items.pop_back();
        return;
    }
    float z = 0;
    for (std::uint32_t i = 0; i < item.vertexCount; ++i) z += _vertices[item.firstVertex + i].position.z;
    item.depth = z / static_cast<float>(item.vertexCount);
}

void DrawList::AddQuad(const DrawKey& key, const Texture& texture, const Vector3 (&corners)[4],
                       const Vector2 (&uvs)[4], const Color (&colors)[4]) {
    const DrawVertex v[4] = {{corners[0], uvs[0], colors[0]},
                             {corners[1], uvs[1], colors[1]},
                             {corners[2], uvs[2], colors[2]},
                             {corners[3], uvs[3], colors[3]}};
    // Splits the quad along the diagonal from corner 0 to corner 2, as PushQuad does.
    static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    AddMesh(key, texture, v, quad);
}

void DrawList::AddSprite(const DrawKey& key, const Sprite& sprite, const Transform2D& world,
                         const SpriteStyle& style) {
    if (!sprite.IsValid()) return;
    const Vector2 own = sprite.GetWorldSize();
    // Both components must be positive for the override to apply; setting just one falls back to
    // the sprite's own size.
    const Vector2 size = (style.size.x > 0 && style.size.y > 0) ? style.size : own;
    // Puts the pivot at local (0, 0), so the transform positions and rotates around it and the
    // flips below mirror about it.
    const Vector2 origin{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
    Cells cells = SpriteCells(sprite, origin, size, 1.0f / sprite.pixelsPerUnit);
    // The cut is measured across the whole sprite, not per cell. A width of 2 with a centred pivot
    // and a fill of 0.25 gives -1 + 0.5 = -0.5.
    const float limit =
        style.fillVertical ? origin.y + size.y * style.fillAmount : origin.x + size.x * style.fillAmount;
    const float fx = style.flipX ? -1.0f : 1.0f, fy = style.flipY ? -1.0f : 1.0f;

    BeginItem(key, sprite.texture);
    for (int i = 0; i < cells.count; ++i) {
        Cell c = cells.cells[i];
        // Clipping runs on unflipped coordinates, so flipX also mirrors the filled part, which
        // then grows from the right.
        if (style.fillAmount < 1.0f && !ClipCell(c, limit, style.fillVertical)) continue;
        PushQuad({world.Apply({c.x0 * fx, c.y0 * fy}), {c.u0, c.v0}, style.color},
                 {world.Apply({c.x1 * fx, c.y0 * fy}), {c.u1, c.v0}, style.color},
                 {world.Apply({c.x1 * fx, c.y1 * fy}), {c.u1, c.v1}, style.color},
                 {world.Apply({c.x0 * fx, c.y1 * fy}), {c.u0, c.v1}, style.color});
    }
    EndItem();
}

void DrawList::AddScreenSprite(const DrawKey& key, const Sprite& sprite, const ScreenRect& rect,
                               const SpriteStyle& style) {
    if (!sprite.IsValid()) return;
    Cells cells = SpriteCells(sprite, {rect.x, rect.y}, {rect.width, rect.height}, style.borderScale);
    const float limit =
        style.fillVertical ? rect.y + rect.height * style.fillAmount : rect.x + rect.width * style.fillAmount;
    const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
    // Mirrors about the rectangle's centre, so a flipped sprite still covers the same rectangle:
    // with x = 10 and width 20, the edge at 10 maps to 30 and back.
    auto map = [&](float x, float y) {
        return Vector3{style.flipX ? 2 * cx - x : x, style.flipY ? 2 * cy - y : y, 0};
    };
    // The space is forced on a copy, so a key made for the world still lands on the screen.
    DrawKey screenKey = key;
    screenKey.space = DrawSpace::Screen;
    BeginItem(screenKey, sprite.texture);
    for (int i = 0; i < cells.count; ++i) {
        Cell c = cells.cells[i];
        if (style.fillAmount < 1.0f && !ClipCell(c, limit, style.fillVertical)) continue;
        PushQuad({map(c.x0, c.y0), {c.u0, c.v0}, style.color}, {map(c.x1, c.y0), {c.u1, c.v0}, style.color},
                 {map(c.x1, c.y1), {c.u1, c.v1}, style.color}, {map(c.x0, c.y1), {c.u0, c.v1}, style.color});
    }
    EndItem();
}

void DrawList::AddScreenRect(const DrawKey& key, const ScreenRect& rect, Color color) {
    DrawKey screenKey = key;
    screenKey.space = DrawSpace::Screen;
    const Vector3 corners[4] = {{rect.x, rect.y, 0},
                                {rect.x + rect.width, rect.y, 0},
                                {rect.x + rect.width, rect.y + rect.height, 0},
                                {rect.x, rect.y + rect.height, 0}};
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Color colors[4] = {color, color, color, color};
    AddQuad(screenKey, {}, corners, uvs, colors);
}

// Builds a ribbon with two vertices per point, one on either side of the path. Distances are
// measured in 3D, but the ribbon is widened only in the XY plane. Colour and width are sampled
// only at the points, so a two-point line shows just the values at t = 0 and t = 1 however many
// keys lie between.
void DrawList::AddLine(const DrawKey& key, std::span<const Vector3> points, float width,
                       const ColorGradient& gradient, const FloatCurve& widthCurve, const Texture& texture) {
    if (points.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).Length();
    // When all points coincide, this avoids dividing by zero and t stays 0.
    if (total <= 0) total = 1.0f;

    BeginItem(key, texture);
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // An end point has one segment, which stands in for both directions, so the ribbon ends
        // square to it.
        const Vector2 prev = (i > 0 ? points[i] - points[i - 1] : points[i + 1] - points[i]).XY();
        const Vector2 next =
            (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]).XY();
        auto unit = [](Vector2 d) {
            const float l = d.Length();
            // Repeated points, or segments running only along z, have no direction in XY; a fixed
            // one avoids dividing by nearly zero.
            return l > 1e-6f ? d / l : Vector2{1, 0};
        };
        // The sum of the two unit directions bisects the bend. When the path turns straight back
        // they cancel, and the fallback direction is used.
        const Vector2 dir = unit(unit(prev) + unit(next));
        Vector2 normal{-dir.y, dir.x};
        // Miter: keep the band's width constant through bends, capped so sharp turns stay sane.
        const float cosHalf = Vector2::Dot(normal, Vector2{-unit(next).y, unit(next).x});
        const float miter = 1.0f / std::max(cosHalf, 0.5f);
        if (i > 0) along += (points[i] - points[i - 1]).Length();
        const float t = along / total;
        const float half = 0.5f * width * widthCurve.Evaluate(t) * miter;
        const Color color = gradient.Evaluate(t);
        _vertices.push_back({points[i] + Vector3(normal * half), {t, 0}, color});
        _vertices.push_back({points[i] - Vector3(normal * half), {t, 1}, color});
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        const std::uint32_t a = i * 2;
        // Point i owns vertices 2i and 2i + 1, so the segment from point 1 to point 2 gives 2, 3,
        // 5 and 2, 5, 4. These are already relative to the item, whose vertices start with this
        // line.
        _indices.insert(_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    EndItem();
}

// Joins the average of the outline points to each edge. That covers the shape correctly for convex
// outlines, in either winding; an outline that folds back past the average would give overlapping
// triangles.
void DrawList::AddFan(const DrawKey& key, std::span<const Vector2> outline, const Transform2D& transform,
                      Color color) {
    if (outline.size() < 3) return;
    Vector2 centre{0, 0};
    for (Vector2 p : outline) centre += p;
    centre = centre / static_cast<float>(outline.size());
    BeginItem(key, {});
    _vertices.push_back({transform.Apply(centre), {0.5f, 0.5f}, color});
    for (Vector2 p : outline) _vertices.push_back({transform.Apply(p), {0.5f, 0.5f}, color});
    const std::uint32_t n = static_cast<std::uint32_t>(outline.size());
    // Vertex 0 is the centre, so outline point i is vertex 1 + i. The modulo closes the shape:
    // with four points the last triangle is 0, 4, 1.
    for (std::uint32_t i = 0; i < n; ++i) _indices.insert(_indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    EndItem();
}

void DrawList::AddConvexPolygon(const DrawKey& key, std::span<const Vector2> points,
                                const Transform2D& transform, Color color) {
    AddFan(key, points, transform, color);
}

void DrawList::AddEllipse(const DrawKey& key, Vector2 center, Vector2 radii, const Transform2D& transform,
                          Color color, int segments) {
    _scratch.clear();
    // AddFan drops outlines with fewer than 3 points.
    segments = std::max(segments, 3);
    // The point at a full turn is left out because the fan closes the loop itself.
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Pi * i / segments;
        _scratch.push_back({center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)});
    }
    AddFan(key, _scratch, transform, color);
}

void DrawList::AddCapsule(const DrawKey& key, Vector2 a, Vector2 b, float radius,
                          const Transform2D& transform, Color color, int segmentsPerCap) {
    _scratch.clear();
    const Vector2 d = b - a;
    // Coinciding ends have no direction; any angle works then, since the two half circles form a
    // full one.
    const float base = d.Length() > 1e-6f ? std::atan2(d.y, d.x) : 0.0f;
    // With one segment a cap would have only its two side points and end flat; two add the tip.
    segmentsPerCap = std::max(segmentsPerCap, 2);
    // Each half circle includes both its ends. The second starts at the angle where the first
    // stopped, so the jumps between the caps form the straight sides. Twelve segments per cap give
    // 26 points.
    for (int i = 0; i <= segmentsPerCap; ++i) {  // cap around b, then around a
        const float t = base - Pi / 2 + Pi * i / segmentsPerCap;
        _scratch.push_back({b.x + radius * std::cos(t), b.y + radius * std::sin(t)});
    }
    for (int i = 0; i <= segmentsPerCap; ++i) {
        const float t = base + Pi / 2 + Pi * i / segmentsPerCap;
        _scratch.push_back({a.x + radius * std::cos(t), a.y + radius * std::sin(t)});
    }
    AddFan(key, _scratch, transform, color);
}

void DrawList::AddRoundedRect(const DrawKey& key, Vector2 min, Vector2 max, float radius,
                              const Transform2D& transform, Color color, int segmentsPerCorner) {
    _scratch.clear();
    // At most half the shorter side, so corner arcs cannot overlap: a 10 by 4 rectangle with
    // radius 3 gets 2. max must not be below min on either axis, because std::clamp needs an upper
    // bound of at least 0.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
    // Bottom-right, top-right, top-left, bottom-left. This order must match the arcs below, where
    // corner c starts at -90 + 90c degrees, so the outline runs round once without crossing
    // itself.
    const Vector2 centres[4] = {{max.x - radius, min.y + radius},
                                {max.x - radius, max.y - radius},
                                {min.x + radius, max.y - radius},
                                {min.x + radius, min.y + radius}};
    segmentsPerCorner = std::max(segmentsPerCorner, 1);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float t = -Pi / 2 + Pi / 2 * c + Pi / 2 * i / segmentsPerCorner;
            _scratch.push_back({centres[c].x + radius * std::cos(t), centres[c].y + radius * std::sin(t)});
        }
    AddFan(key, _scratch, transform, color);
}

// Sorts indices and leaves the items in place. Blend mode, lighting and texture play no part in
// the order. Layers outrank depth: a world item on layer 1 is drawn after one on layer 0 even when
// it is farther away.
std::vector<std::uint32_t> DrawList::GetDrawOrder() const {
    std::vector<std::uint32_t> order(_items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = _items[ia];
        const DrawItem& b = _items[ib];
        if (a.key.space != b.key.space) return a.key.space == DrawSpace::World;
        if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
        if (a.key.sortingOrder != b.key.sortingOrder) return a.key.sortingOrder < b.key.sortingOrder;
        // Screen items skip the depth test, so within the same layer and order they keep
        // submission order.
        if (a.key.space == DrawSpace::World && a.depth != b.depth)
            return a.depth > b.depth;  // farthest first
        return a.sequence < b.sequence;
    });
    return order;
}

}  // namespace Mirefold::Engine
