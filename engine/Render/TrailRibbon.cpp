/*
 * Keeps a short history of a moving point and turns it into a strip of quads in the xy plane. Step
 * ages the points, drops expired ones and, while emitting, adds or moves the newest; Submit
 * rebuilds the mesh from what remains. Both rely on the points staying ordered oldest first.
 */
#include "engine/Render/TrailRibbon.h"

#include <algorithm>

namespace Mirefold::Engine {

void TrailRibbon::Activate() {
    _points.clear();
    _emitting = true;
}

void TrailRibbon::Clear() {
    _points.clear();
    _emitting = false;
}

void TrailRibbon::Step(float dt, Vector3 head) {
    dt = std::max(dt, 0.0f);
    for (Point& p : _points) p.age += dt;
    std::erase_if(_points, [&](const Point& p) { return p.age >= _settings.time; });
    if (!_emitting) return;
    if (_points.empty() || (head - _points.back().position).Length() >= _settings.minVertexDistance)
        _points.push_back({head, 0});
    else
        _points.back() = {head, 0};  // the head follows the point between recorded steps
}

void TrailRibbon::Submit(DrawList& list, const DrawKey& key) const {
    if (_points.size() < 2) return;
    _vertices.clear();
    _indices.clear();
    const std::size_t n = _points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // An end point stands in for its own missing neighbour, so its direction comes from one
        // segment; inner points span both.
        const std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
        Vector2 dir = (_points[b].position - _points[a].position).XY();
        const float len = dir.Length();
        dir = len > 1e-6f ? dir / len : Vector2{1, 0};
        const Vector2 normal{-dir.y, dir.x};
        // Head is the newest point; a fading trail also thins with the age of its points.
        const float t = std::clamp(_points[i].age / _settings.time, 0.0f, 1.0f);
        const float along = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
        // With five points, i = 1 gives along = 1 - 1/4 = 0.75; an age of 0.9 lifetimes raises u
        // to 0.9.
        const float u = std::max(t, along);
        const float half = 0.5f * _settings.width * _settings.widthOverLength.Evaluate(u);
        const Color c = _settings.color.Evaluate(u);
        _vertices.push_back({_points[i].position + Vector3(normal * half), {u, 0}, c});
        _vertices.push_back({_points[i].position - Vector3(normal * half), {u, 1}, c});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t v = i * 2;
        // Point i owns vertices 2i and 2i + 1, so i = 1 gives triangles 2, 3, 5 and 2, 5, 4.
        _indices.insert(_indices.end(), {v, v + 1, v + 3, v, v + 3, v + 2});
    }
    DrawKey k = key;
    k.blend = _settings.blend;
    list.AddMesh(k, {}, _vertices, _indices);
}

}  // namespace Mirefold::Engine
