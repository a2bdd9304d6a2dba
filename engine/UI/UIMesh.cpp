/*
 * Turns convex polygons into clipped screen triangles. AddPolygon maps local points through the
 * current matrix, and AddRect feeds it four corners, while AddScreenRect skips the mapping. All of
 * them end in Emit, which cuts against the clip rectangle and appends vertices and indices. Begin
 * sets the matrix, clip and tint that later shapes use, and Flush hands over what has gathered.
 */
#include "engine/UI/UIMesh.h"

#include <algorithm>

namespace Mirefold::Engine::UI {
namespace {

constexpr int MaxPoints = 16;  // a convex polygon of up to 8 corners cut by 4 edges stays below this

/// Cuts the convex polygon (`p`, `uv`, `n` points) by one edge of the clip rectangle.
int ClipEdge(const Vector2* p, const Vector2* uv, int n, int edge, float bound, Vector2* outP,
             Vector2* outUv) {
    // Points exactly on the bound count as inside, so a polygon touching the edge keeps its
    // corners.
    auto inside = [&](Vector2 q) {
        switch (edge) {
            case 0:
                return q.x >= bound;
            case 1:
                return q.x <= bound;
            case 2:
                return q.y >= bound;
            default:
                return q.y <= bound;
        }
    };
    int m = 0;
    // The limit on m leaves room for the two points one step can write, a kept corner and a
    // crossing.
    for (int i = 0; i < n && m < MaxPoints - 1; ++i) {
        const int j = (i + 1) % n;
        const bool a = inside(p[i]), b = inside(p[j]);
        if (a) {
            outP[m] = p[i];
            outUv[m++] = uv[i];
        }
        if (a != b) {
            const float pa = edge < 2 ? p[i].x : p[i].y, pb = edge < 2 ? p[j].x : p[j].y;
            // One end is inside and the other is not, so pa and pb differ and the division is
            // defined. From 10 to 30 with a bound of 15, t is 0.25, and the texture coordinate
            // moves by the same quarter.
            const float t = (bound - pa) / (pb - pa);
            outP[m] = p[i] + (p[j] - p[i]) * t;
            outUv[m++] = uv[i] + (uv[j] - uv[i]) * t;
        }
    }
    return m;
}

}  // namespace

// The clip rectangle is copied, so the pointer need not outlive the call. Triangles already
// gathered are kept until Flush.
void UIMesh::Begin(const Affine& toScreen, const Rect* clip, Color tint) {
    _matrix = toScreen;
    _hasClip = clip != nullptr;
    if (clip) _clip = *clip;
    _tint = tint;
}

void UIMesh::AddPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs) {
    // Corners past the eighth are dropped, which bounds the buffers: four cuts add at most one
    // corner each, giving 12.
    const int n = static_cast<int>(std::min<std::size_t>({points.size(), uvs.size(), 8}));
    if (n < 3) return;
    Vector2 screen[MaxPoints], uv[MaxPoints];
    for (int i = 0; i < n; ++i) {
        screen[i] = _matrix.Apply(points[i]);
        uv[i] = uvs[i];
    }
    Emit(screen, uv, n);
}

void UIMesh::AddRect(const Rect& local, Vector2 uv0, Vector2 uv1) {
    if (local.width <= 0 || local.height <= 0) return;
    const Vector2 points[4] = {
        {local.x, local.y}, {local.XMax(), local.y}, {local.XMax(), local.YMax()}, {local.x, local.YMax()}};
    // Same corner order as the points: bottom-left, bottom-right, top-right, top-left.
    const Vector2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    AddPolygon(points, uvs);
}

void UIMesh::AddScreenRect(const Rect& r, Vector2 uv0, Vector2 uv1) {
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 screen[4] = {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
    Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    Emit(screen, uv, 4);
}

void UIMesh::Emit(const Vector2* screenIn, const Vector2* uvIn, int n) {
    Vector2 bufA[MaxPoints], uvA[MaxPoints], bufB[MaxPoints], uvB[MaxPoints];
    const Vector2* p = screenIn;
    const Vector2* uv = uvIn;
    if (_hasClip) {
        // The bounding box settles the common cases: wholly outside, or merely touching an edge,
        // emits nothing, and wholly inside skips the cutting.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, p[i].x);
            x1 = std::max(x1, p[i].x);
            y0 = std::min(y0, p[i].y);
            y1 = std::max(y1, p[i].y);
        }
        if (x1 <= _clip.x || x0 >= _clip.XMax() || y1 <= _clip.y || y0 >= _clip.YMax()) return;
        const bool inside = x0 >= _clip.x && x1 <= _clip.XMax() && y0 >= _clip.y && y1 <= _clip.YMax();
        if (!inside) {
            // The order is left, right, bottom, top and must match the edge numbers ClipEdge
            // switches on.
            const float bounds[4] = {_clip.x, _clip.XMax(), _clip.y, _clip.YMax()};
            std::copy(p, p + n, bufA);
            std::copy(uv, uv + n, uvA);
            for (int edge = 0; edge < 4 && n >= 3; ++edge) {
                n = ClipEdge(bufA, uvA, n, edge, bounds[edge], bufB, uvB);
                std::copy(bufB, bufB + n, bufA);
                std::copy(uvB, uvB + n, uvA);
            }
            if (n < 3) return;
            p = bufA;
            uv = uvA;
        }
    }
    // Indices are offset by the vertices already present, so several shapes can share one mesh.
    const std::uint32_t base = static_cast<std::uint32_t>(_vertices.size());
    for (int i = 0; i < n; ++i) _vertices.push_back({{p[i].x, p[i].y, 0}, uv[i], _tint});
    // A fan from the first corner, valid because the polygon is convex: five corners give (0,1,2),
    // (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < n; ++i) {
        _indices.push_back(base);
        _indices.push_back(base + static_cast<std::uint32_t>(i));
        _indices.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
}

void UIMesh::Flush(DrawList& list, const DrawKey& key, const Texture& texture) {
    if (!_indices.empty()) list.AddMesh(key, texture, _vertices, _indices);
    // Clearing keeps the capacity for the next element.
    _vertices.clear();
    _indices.clear();
}

}  // namespace Mirefold::Engine::UI
